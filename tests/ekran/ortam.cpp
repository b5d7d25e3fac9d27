// What each round of scenes is rendered in: the language, and the token set in force (the theme is installed on the
// first round and then switched by forcing the scheme, as the user's choice does).

#include "ormivast/arayuz/tema.h"
#include "ormivast/ceviri.h"
#include "sahne.h"

#include <QApplication>

namespace ormivast::ekran {

void ortami_kur(const Ortam& ortam) {
    ceviri::yukle(ortam.dil);
    arayuz::tema::tercih_uygula(*qApp, ortam.koyu ? QStringLiteral("koyu") : QStringLiteral("acik"));
}

} // namespace ormivast::ekran
