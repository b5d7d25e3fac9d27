#pragma once

// The two ways Windows asks the tray process to close, heard so that such an exit still leaves its reason in the
// log. The session end (sign-out, restart, shutdown, or an installer through the Restart Manager) reaches every
// top-level window, the toolkit's own first, and the toolkit ends the event loop after the first: so an
// application-wide filter hears it. An installer's polite close (taskkill without /F) reaches only the process's
// first visible top-level window in z-order: so a shown, fully transparent, one-pixel, off-screen tool window kept
// on top receives it. Nobody can click that window, so a close request there is the installer's.
//
// Both read native messages as Windows MSG structures, which they are only on Windows: elsewhere `kur` installs
// nothing.

#include <QAbstractNativeEventFilter>
#include <QWidget>
#include <memory>

class QApplication;

namespace ormivast::arayuz::kapanis {

// Records "kurulum" or "oturum_kapanisi" for a confirmed session end; never handles a message, so it goes on to
// its window and to the toolkit, which ends the event loop.
class OturumSuzgeci : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& tur, void* mesaj, qintptr* sonuc) override;
};

// The listener window. Made without a parent and not shown by its constructor.
class KapanisDinleyici : public QWidget {
public:
    KapanisDinleyici();
    // A close request records "kurulum", ends the event loop with status 0 and is answered as handled, so the
    // toolkit never closes or hides the window; every other message passes on unhandled.
    bool nativeEvent(const QByteArray& tur, void* mesaj, qintptr* sonuc) override;
};

// The pair the caller keeps until the event loop has returned: destroying the filter takes it off the application,
// destroying the window ends the listening. Both are empty where nothing was installed.
struct Dinleyiciler {
    std::unique_ptr<OturumSuzgeci> suzgec;
    std::unique_ptr<KapanisDinleyici> pencere;
};

// Installs the filter on `uygulama` and shows the listener window; called once, before the event loop runs. On
// systems other than Windows it installs nothing.
Dinleyiciler kur(QApplication& uygulama);

} // namespace ormivast::arayuz::kapanis
