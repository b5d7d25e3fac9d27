/*
 * Builds both listeners on the heap, so the raw filter pointer given to the application stays
 * valid when ownership moves to the caller.
 */
#include "ormivast/arayuz/kapanis.h"

#include <QApplication>

namespace ormivast::arayuz::kapanis {

Dinleyiciler kur(QApplication& uygulama) {
    Dinleyiciler d;
    d.suzgec = std::make_unique<OturumSuzgeci>();
    uygulama.installNativeEventFilter(d.suzgec.get());
    d.pencere = std::make_unique<KapanisDinleyici>();
    d.pencere->show();
    return d;
}

} // namespace ormivast::arayuz::kapanis
