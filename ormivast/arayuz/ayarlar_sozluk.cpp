// Placeholder until the Custom terms page is built: the page frame, the hand-over timer and the list last taken from
// the settings, which is what a hand-over gives back while there is no editor.

#include "ormivast/arayuz/ayarlar_sozluk.h"

#include "ormivast/arayuz/koruma.h"
#include "ormivast/ceviri.h"

#include <QTimer>

namespace ormivast::arayuz {

namespace {
QStringList listesi(const std::vector<std::string>& terimler) {
    QStringList l;
    for (const auto& t : terimler)
        l.append(QString::fromStdString(t));
    return l;
}
} // namespace

SozlukSayfasi::SozlukSayfasi(const cekirdek::ayarlar::Ayarlar& ayarlar)
    : Sayfa(ceviri::D("ayarlar.sozluk"), ceviri::D("ayarlar.sozluk.aciklama")), kaydet_(new QTimer(this)),
      bilinen_sozluk_(listesi(ayarlar.sozluk)) {
    kaydet_->setSingleShot(true);
    kaydet_->setInterval(iskelet::KAYDETME_MS);
    connect(kaydet_, &QTimer::timeout, this, [this] { korumali([this] { sozlugu_kaydet(); }); });
    // Until the editor takes the free height, the title and description stay at the top.
    bitir();
}

void SozlukSayfasi::sozlugu_kaydet() {
    emit sozluk_degisti(bilinen_sozluk_);
}

void SozlukSayfasi::ayarlari_goster(const cekirdek::ayarlar::Ayarlar& ayarlar) {
    if (!kaydet_->isActive())
        bilinen_sozluk_ = listesi(ayarlar.sozluk);
}

void SozlukSayfasi::sozluk_kaydedilemedi() {}

} // namespace ormivast::arayuz
