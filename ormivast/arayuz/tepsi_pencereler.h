#pragma once

// The real windows behind the tray controller's window makers: the settings window, the help window, the About box,
// the introduction and the What's-new window. The start-up installs them with `pencere_ureticilerini_kur`; tests
// install them too, or doubles of their own.

#include "ormivast/arayuz/pencere_arayuzleri.h"

namespace ormivast::arayuz::tepsi {

PencereUreticileri gercek_pencere_ureticileri();

} // namespace ormivast::arayuz::tepsi
