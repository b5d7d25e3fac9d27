#include "ormivast/arayuz/pencere_arayuzleri.h"

#include "ormivast/arayuz/tepsi_pencereler.h"

#include <utility>

namespace ormivast::arayuz {

namespace {
// UI thread only, like the windows themselves. The program's own windows until something else is installed.
PencereUreticileri& ureticiler() {
    static PencereUreticileri u = tepsi::gercek_pencere_ureticileri();
    return u;
}
} // namespace

void pencere_ureticilerini_kur(PencereUreticileri yeni) {
    ureticiler() = std::move(yeni);
}

const PencereUreticileri& pencere_ureticileri() {
    return ureticiler();
}

} // namespace ormivast::arayuz
