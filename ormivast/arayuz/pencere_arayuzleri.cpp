#include "ormivast/arayuz/pencere_arayuzleri.h"

#include <utility>

namespace ormivast::arayuz {

namespace {
// UI thread only, like the windows themselves.
PencereUreticileri& ureticiler() {
    static PencereUreticileri u;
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
