/*
 * Builds one switch per detection type and turns the switches' positions into the list of types
 * that are off. The constructor and `ayarlari_goster` carry settings into the switches; a flip
 * goes the other way, through `turler_degisti`, which reads them all again. Both directions walk
 * `tur_anahtarlari_`, filled once in the constructor.
 */
#include "ormivast/arayuz/ayarlar_algilama.h"

#include "ormivast/arayuz/bilesenler.h"
#include "ormivast/cekirdek/desenler.h"
#include "ormivast/ceviri.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

namespace ormivast::arayuz {

namespace {

// Settings list only the types that are off, so a type they don't mention counts as on.
bool acik_mi(const QString& tur, const cekirdek::ayarlar::Ayarlar& ayarlar) {
    return std::find(ayarlar.kapali_turler.begin(), ayarlar.kapali_turler.end(), tur.toStdString()) ==
           ayarlar.kapali_turler.end();
}

} // namespace

AlgilamaSayfasi::AlgilamaSayfasi(const cekirdek::ayarlar::Ayarlar& ayarlar)
    : Sayfa(ceviri::D("ayarlar.algilama"), ceviri::D("ayarlar.algilama.aciklama")) {
    auto* panel = new bilesenler::Panel;
    for (const std::string& tur : cekirdek::desenler::TURLER()) {
        const QString id = QString::fromStdString(tur);
        auto* anahtar = new bilesenler::Anahtar;
        // Set before connecting, so the starting positions are not reported as changes.
        anahtar->setChecked(acik_mi(id, ayarlar));
        connect(anahtar, &bilesenler::Anahtar::toggled, this, &AlgilamaSayfasi::turler_degisti);
        auto* satir = new bilesenler::AyarSatiri(ceviri::D("tur." + tur), ceviri::D("ornek." + tur), anahtar);
        satir->aciklama()->setFont(iskelet::es_aralikli(satir->aciklama()->font()));
        panel->ekle(satir);
        tur_anahtarlari_.emplace_back(id, anahtar);
    }
    duzen()->addWidget(panel);
    bitir();
}

void AlgilamaSayfasi::turler_degisti() {
    QStringList kapali;
    for (const auto& [tur, anahtar] : tur_anahtarlari_)
        if (!anahtar->isChecked())
            kapali.append(tur);
    emit kapali_turler_degisti(kapali);
}

void AlgilamaSayfasi::ayarlari_goster(const cekirdek::ayarlar::Ayarlar& ayarlar) {
    for (const auto& [tur, anahtar] : tur_anahtarlari_) {
        // Unblocked, each changed switch would report a set mixing new positions with old ones not
        // yet updated.
        const QSignalBlocker sus(anahtar);
        anahtar->setChecked(acik_mi(tur, ayarlar));
    }
}

} // namespace ormivast::arayuz
