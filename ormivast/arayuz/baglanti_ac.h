#pragma once

// The one road from the tray role's windows to the outside: web pages, the support mail link, the Windows settings
// pages ("ms-settings:") and folders all open through `baglanti_ac`, which hands them to the desktop's URL handling.
// Its result is not looked at: a missing browser or mail program shows nothing.
//
// Tests (and the screenshot tool) install a replacement, so that nothing they run starts a browser, a mail program
// or a file manager.

#include <functional>

class QUrl;

namespace ormivast::arayuz {

// Opens `adres` with the desktop's URL handling, or hands it to the replacement when one is installed.
void baglanti_ac(const QUrl& adres);

// Installs `yerine` in place of the desktop's URL handling; an empty function removes it again. UI thread only.
void baglanti_ac_yerine(std::function<void(const QUrl&)> yerine);

} // namespace ormivast::arayuz
