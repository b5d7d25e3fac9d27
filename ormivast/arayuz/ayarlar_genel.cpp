// Placeholder until the General page is built: the page title and the four switches the window sets, made with
// their values before their signals are connected and not yet laid out in rows.

#include "ormivast/arayuz/ayarlar_genel.h"

#include "ormivast/arayuz/bilesenler.h"
#include "ormivast/arayuz/koruma.h"
#include "ormivast/ceviri.h"
#include "ormivast/sistem/baslangic.h"
#include "ormivast/sistem/pencere.h"

#include <QSignalBlocker>

namespace ormivast::arayuz {

namespace {
bilesenler::Anahtar* anahtar(QWidget* sayfa, bool acik) {
    auto* a = new bilesenler::Anahtar(sayfa);
    a->setChecked(acik);
    a->hide();
    return a;
}
} // namespace

GenelSayfasi::GenelSayfasi(const cekirdek::ayarlar::Ayarlar& ayarlar, bool duraklatildi)
    : Sayfa(ceviri::D("ayarlar.genel")) {
    bool baslangicta = false;
    korumali([&] { baslangicta = sistem::baslangic::acik_mi(); });
    her_yerde_ = anahtar(this, ayarlar.her_yerde);
    baslangic_ = anahtar(this, baslangicta);
    duraklat_ = anahtar(this, duraklatildi);
    bildirimler_ = anahtar(this, ayarlar.bildirimler);
    connect(her_yerde_, &bilesenler::Anahtar::toggled, this, &GenelSayfasi::her_yerde_degisti);
    connect(duraklat_, &bilesenler::Anahtar::toggled, this, &GenelSayfasi::duraklat_degisti);
    connect(bildirimler_, &bilesenler::Anahtar::toggled, this, &GenelSayfasi::bildirimler_degisti);
    bitir();
}

void GenelSayfasi::gecmisi_yenile() {
    static_cast<void>(sistem::pencere::pano_gecmisi_acik());
}

void GenelSayfasi::ayarlari_goster(const cekirdek::ayarlar::Ayarlar& ayarlar) {
    const QSignalBlocker sus(bildirimler_);
    bildirimler_->setChecked(ayarlar.bildirimler);
}

} // namespace ormivast::arayuz
