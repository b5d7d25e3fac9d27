// Windows tells every top-level window of a change of the light/dark setting with WM_SETTINGCHANGE and the text
// "ImmersiveColorSet". A hidden window of our own makes sure the process has one even when only the tray icon
// shows; each window gets its own copy of the broadcast, so the copies are folded into one notification.

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include "ormivast/arayuz/draventi_tema/platform.h"
#include "ormivast/arayuz/gorunum.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QTimer>
#include <QWindow>
#include <cwchar>
#include <windows.h>

namespace ormivast::arayuz::gorunum::detail {

namespace {

class Dinleyici : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& tur, void* ileti, qintptr*) override {
        if (tur != "windows_generic_MSG")
            return false;
        const MSG* m = static_cast<const MSG*>(ileti);
        if (m->message != WM_SETTINGCHANGE || m->lParam == 0 ||
            std::wcscmp(reinterpret_cast<const wchar_t*>(m->lParam), L"ImmersiveColorSet") != 0)
            return false;
        if (!bekliyor_) {
            bekliyor_ = true;
            QTimer::singleShot(0, QCoreApplication::instance(), [this] {
                bekliyor_ = false;
                draventi_tema::RenkSemasi::nesne().sistem_degisti();
            });
        }
        return false; // Qt's own windows still see the message
    }

private:
    bool bekliyor_ = false;
};

} // namespace

void dinle() {
    static Dinleyici dinleyici;
    QCoreApplication::instance()->installNativeEventFilter(&dinleyici);
    auto* pencere = new QWindow; // never shown; lives as long as the process
    pencere->create();
}

} // namespace ormivast::arayuz::gorunum::detail
