#include "ormivast/arayuz/gorunum.h"

#include "ormivast/arayuz/draventi_tema/platform.h"
#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"
#include "ormivast/sistem/pencere.h"

#include <utility>

namespace ormivast::arayuz::gorunum {

namespace dt = draventi_tema;

namespace {

// An unreadable setting counts as unknown (the light set) and is logged once by its error's type name.
dt::Sema sistem_semasi() {
    try {
        return sistem::pencere::uygulamalar_koyu_mu() ? dt::Sema::Koyu : dt::Sema::Acik;
    } catch (const std::exception& e) {
        static bool yazildi = false;
        if (!std::exchange(yazildi, true))
            gunluk::Gunlukcu("ormivast.arayuz.gorunum").warning("app theme not read: %s", hata_turu(e));
        return dt::Sema::Bilinmiyor;
    }
}

} // namespace

void baglan() {
    static bool bagli = false;
    if (std::exchange(bagli, true))
        return;
    dt::platform_ayarla(
        {.windows_derlemesi = [] { return sistem::pencere::windows_derlemesi(); }, .sema = sistem_semasi});
    detail::dinle();
}

} // namespace ormivast::arayuz::gorunum
