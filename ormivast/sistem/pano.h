#pragma once

// Unicode text on the Windows clipboard, for a process without the UI toolkit. The text may hold restored secrets:
// the clipboard is opened before any memory is allocated, a block that does not reach the clipboard is zeroed
// before it is freed, and the local copy is zeroed once the clipboard is closed.

#include "ormivast/hatalar.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ormivast::sistem::pano {

// Another process holds the clipboard open. Carries no Windows error code.
class PanoMesgul : public OsHatasi {
public:
    PanoMesgul() : OsHatasi(0, "clipboard is locked by another process") {}
    const char* tur_adi() const noexcept override { return "PanoMesgul"; }
};

// Puts `metin` on the clipboard as its only content (CF_UNICODETEXT). Raises PanoMesgul when the clipboard stays
// busy, OsHatasi when allocating, locking or handing over the block fails.
void yaz(std::u16string_view metin);

// The clipboard's Unicode text up to its first zero unit; nothing when it holds no Unicode text or the block cannot
// be locked. Raises PanoMesgul when the clipboard stays busy.
std::optional<std::u16string> oku();

namespace detail {
inline constexpr int DENEME = 10;
inline constexpr int BEKLEME_MS = 50;
// Calls `dene` up to `deneme` times, waiting BEKLEME_MS on the calling thread after every failed attempt (the last
// one included), and raises PanoMesgul when none succeeded.
void ac(const std::function<bool()>& dene, int deneme = DENEME);
} // namespace detail

} // namespace ormivast::sistem::pano
