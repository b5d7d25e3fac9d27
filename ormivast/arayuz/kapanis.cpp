#include "ormivast/arayuz/kapanis.h"

#include "ormivast/gunluk.h"
#include "ormivast/sistem/oturum.h"
#include "ormivast/urun.h"

#include <QCoreApplication>

namespace ormivast::arayuz::kapanis {

namespace oturum = sistem::oturum;

// The event type is not looked at: where this is installed, every native message is a MSG.
bool OturumSuzgeci::nativeEventFilter(const QByteArray&, void* mesaj, qintptr* sonuc) {
    if (const auto sebep = oturum::oturum_sonu(mesaj))
        gunluk::cikis(*sebep);
    if (sonuc)
        *sonuc = 0;
    return false;
}

KapanisDinleyici::KapanisDinleyici()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QString::fromUtf8(AD.data(), static_cast<qsizetype>(AD.size())));
    setWindowOpacity(0.0);
    setGeometry(-32000, -32000, 1, 1);
}

bool KapanisDinleyici::nativeEvent(const QByteArray&, void* mesaj, qintptr* sonuc) {
    if (sonuc)
        *sonuc = 0;
    if (!oturum::kapat_istegi(mesaj))
        return false;
    gunluk::cikis("kurulum");
    // Not quit(): a window that ignores its close event would veto that; the installer's request must end the loop.
    QCoreApplication::exit(0);
    return true;
}

} // namespace ormivast::arayuz::kapanis
