#include "ormivast/arayuz/kapanis.h"

namespace ormivast::arayuz::kapanis {

// Native messages here are the window system's own events, not MSG structures: nothing may read them as such.
Dinleyiciler kur(QApplication&) {
    return {};
}

} // namespace ormivast::arayuz::kapanis
