// The tray controller behind the start-up's seam.

#include "ormivast/main.h"

#include <stdexcept>

namespace ormivast::main::detail {

std::unique_ptr<TepsiDenetcisi> gercek_denetci(const std::filesystem::path&) {
    throw std::logic_error("the tray controller is not part of this build yet");
}

} // namespace ormivast::main::detail
