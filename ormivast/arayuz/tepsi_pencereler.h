#pragma once

// The real windows behind the tray controller's window makers: the settings window, the help window, the About box,
// the introduction and the What's-new window. They are the makers in force until `pencere_ureticilerini_kur` puts
// others in place (tests, with doubles of their own).

#include "ormivast/arayuz/pencere_arayuzleri.h"

namespace ormivast::arayuz::tepsi {

PencereUreticileri gercek_pencere_ureticileri();

} // namespace ormivast::arayuz::tepsi
