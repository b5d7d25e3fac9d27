#include "ormivast/sistem/oturum.h"

namespace ormivast::sistem::oturum {

namespace {

// The structure at the address the toolkit handed over, read in place.
const Mesaj& msg(const void* mesaj) noexcept {
    return *static_cast<const Mesaj*>(mesaj);
}

} // namespace

std::optional<std::string_view> oturum_sonu(const void* mesaj) noexcept {
    const Mesaj& m = msg(mesaj);
    if (m.message != WM_ENDSESSION || m.wParam == 0)
        return std::nullopt;
    return (static_cast<std::uintptr_t>(m.lParam) & ENDSESSION_CLOSEAPP) ? "kurulum" : "oturum_kapanisi";
}

bool kapat_istegi(const void* mesaj) noexcept {
    return msg(mesaj).message == WM_CLOSE;
}

} // namespace ormivast::sistem::oturum
