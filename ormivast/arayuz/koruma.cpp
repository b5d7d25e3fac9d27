#include "ormivast/arayuz/koruma.h"

#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"

#include <exception>

namespace ormivast::arayuz::detail {

void yakalandi() noexcept {
    try {
        gunluk::detail::istisna(yakalanan_tur(), gunluk::detail::yigin_al(1));
    } catch (...) {
        // Logging itself failed (no memory): nothing is left to report it to.
    }
}

} // namespace ormivast::arayuz::detail
