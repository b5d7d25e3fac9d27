#include "ormivast/arayuz/tema.h"

#include "ormivast/arayuz/draventi_tema/tema.h"
#include "ormivast/arayuz/gorunum.h"

#include <QApplication>

namespace ormivast::arayuz::tema {

namespace dt = draventi_tema;

namespace {

bool kurulu = false; // set once the shared theme's installation has begun; never cleared

dt::Sema sema(const QString& tercih) {
    if (tercih == QLatin1String("acik"))
        return dt::Sema::Acik;
    if (tercih == QLatin1String("koyu"))
        return dt::Sema::Koyu;
    return dt::Sema::Bilinmiyor;
}

} // namespace

void tercih_uygula(QApplication& uygulama, const QString& tercih) {
    gorunum::baglan();
    // The scheme first, so that the first palette follows it and a forced dark never shows light first.
    dt::RenkSemasi::nesne().zorla(sema(tercih));
    if (kurulu)
        return;
    kurulu = true; // before installing: a failed installation is not tried again
    dt::uygula(uygulama);
}

void stili_uygula(QApplication& uygulama) {
    tercih_uygula(uygulama);
}

QColor golge() {
    QColor renk = dt::renk(dt::ACIK.metin);
    renk.setAlpha(70);
    return renk;
}

} // namespace ormivast::arayuz::tema
