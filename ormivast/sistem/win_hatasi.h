#pragma once

// Shared by the Windows implementations only: Windows error codes as OsHatasi with the system's message text, and
// the UTF-8 form of a UTF-16 text for messages.

#include "ormivast/hatalar.h"

#include <string>
#include <string_view>

namespace ormivast::sistem::detail {

// The system's message text for a Windows error code or HRESULT, in UTF-8 without the trailing line end; a fixed
// text naming the code when Windows has none.
std::string win_mesaji(unsigned long kod);

// The error for a Windows call that failed with `kod`, captured right after that call.
inline OsHatasi win_hatasi(unsigned long kod) {
    return OsHatasi(static_cast<long>(kod), win_mesaji(kod));
}

} // namespace ormivast::sistem::detail
