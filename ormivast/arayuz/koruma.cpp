#include "ormivast/arayuz/koruma.h"

#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"

#include <exception>

namespace ormivast::arayuz::detail {

void yakalandi() noexcept {
    try {
        const char* tur = "unknown";
        try {
            throw;
        } catch (const std::exception& e) {
            tur = hata_turu(e);
        } catch (...) {
        }
        gunluk::detail::istisna(tur, gunluk::detail::yigin_al(1));
    } catch (...) {
        // Logging itself failed (no memory): nothing is left to report it to.
    }
}

} // namespace ormivast::arayuz::detail
