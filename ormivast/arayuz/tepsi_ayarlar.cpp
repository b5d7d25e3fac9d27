// The tray controller's settings changes: each change of the user's is saved after taking in what another process
// wrote, under the settings lock, and changes made outside are noticed through the folder watcher and taken over.

#include "ormivast/arayuz/tepsi_ayarlar.h"

#include "ormivast/arayuz/tema.h"
#include "ormivast/arayuz/tepsi.h"
#include "ormivast/arayuz/tepsi_ic.h"
#include "ormivast/ceviri.h"
#include "ormivast/hatalar.h"

#include <QApplication>
#include <cerrno>

namespace ormivast::arayuz::tepsi {

namespace {

std::vector<std::string> listeye(const QStringList& l) {
    std::vector<std::string> v;
    v.reserve(static_cast<std::size_t>(l.size()));
    for (const QString& s : l)
        v.push_back(s.toStdString());
    return v;
}

} // namespace

void Denetci::kilitli(const std::function<void()>& adimlar) {
    if (kilit_) {
        adimlar();
        return;
    }
    kilit_ = std::make_unique<AyarKilidi>(ayar_yolu_);
    struct Birak {
        std::unique_ptr<AyarKilidi>& kilit;
        ~Birak() { kilit.reset(); }
    } birak{kilit_};
    adimlar();
}

template <class T> void Denetci::tercih(T cekirdek::ayarlar::Ayarlar::*alan, T deger) {
    kilitli([&] {
        dis_degisikligi_al();
        if (ayarlar_.*alan == deger)
            return;
        ayarlar_.*alan = std::move(deger);
        kaydet();
    });
}
template void Denetci::tercih(bool cekirdek::ayarlar::Ayarlar::*, bool);
template void Denetci::tercih(std::string cekirdek::ayarlar::Ayarlar::*, std::string);

void Denetci::tema_degisti(const QString& deger) {
    tercih(&cekirdek::ayarlar::Ayarlar::tema, deger.toStdString());
    if (auto* uygulama = qobject_cast<QApplication*>(QCoreApplication::instance()))
        tema::tercih_uygula(*uygulama, deger);
}

void Denetci::bildirimler_degisti(bool acik) {
    tercih(&cekirdek::ayarlar::Ayarlar::bildirimler, acik);
    esitle();
    if (pencere_)
        pencere_->ayarlari_goster(ayarlar_);
}

void Denetci::kapali_turler_degisti(const QStringList& turler) {
    const std::vector<std::string> pencere = listeye(turler);
    kilitli([&] {
        const std::vector<std::string> cevrilen = cevrilen_turler(ayarlar_.kapali_turler, pencere);
        dis_degisikligi_al();
        ayarlar_.kapali_turler = kapali_turleri_birlestir(cevrilen, ayarlar_.kapali_turler, pencere);
        if (pencere_)
            pencere_->ayarlari_goster(ayarlar_);
        kurallari_yenile();
        kaydet();
    });
}

void Denetci::sozluk_degisti(const QStringList& terimler) {
    const std::vector<std::string> pencere = listeye(terimler);
    kilitli([&] {
        const std::vector<std::string> bilinen = ayarlar_.sozluk;
        const bool alindi = dis_degisikligi_al();
        ayarlar_.sozluk = sozlugu_birlestir(bilinen, ayarlar_.sozluk, pencere);
        kurallari_yenile();
        const bool kaydedildi = kaydet();
        if (!pencere_)
            return;
        if (!kaydedildi)
            pencere_->sozluk_kaydedilemedi();
        // The window was handed the record read from the file, without the user's latest terms, or the merge
        // added terms it does not show: it gets the list now in force.
        if (alindi || ayarlar_.sozluk != pencere)
            pencere_->ayarlari_goster(ayarlar_);
    });
}

bool Denetci::dis_degisikligi_al() {
    return imza() != ayar_imzasi_ && ayar_dosyasi_degisti();
}

bool Denetci::ayar_dosyasi_degisti() {
    // The logs and the event log live in the same folder: this status read is all their writes cost.
    if (imza() == ayar_imzasi_)
        return false;
    bool alindi = false;
    // Under the lock, so a broken file is moved aside and written back without another process in between.
    kilitli([&] {
        ayar_imzasi_ = imza();
        cekirdek::ayarlar::Yukleme y = cekirdek::ayarlar::yukle(ayar_yolu_);
        if (y.bozuk) {
            uyari_balonu(ceviri::D("hata.ayarlar_bozuk"));
            // The settings in force are the last good ones: written back at once, so the next unrelated save
            // cannot put the defaults over the user's terms and switched-off types.
            kaydet();
            return;
        }
        if (y.ayarlar == ayarlar_)
            return;
        detail::tepsi_log().info("settings changed outside the app, reloaded");
        // Pause lives in memory only; a new theme or language waits for the next start.
        ayarlar_ = std::move(y.ayarlar);
        her_yerde_ = ayarlar_.her_yerde;
        esitle();
        if (pencere_)
            pencere_->ayarlari_goster(ayarlar_);
        kurallari_yenile();
        alindi = true;
    });
    return alindi;
}

void Denetci::kurallari_yenile() {
    kurallar_ = kurallari_kur();
    pano_degisti();
}

bool Denetci::kaydet() {
    try {
        if (!kilit_ || !kilit_->tutuluyor())
            throw OsHatasi(ETIMEDOUT, "settings lock not taken");
        cekirdek::ayarlar::kaydet(ayarlar_, ayar_yolu_);
    } catch (const OsHatasi& e) {
        detail::tepsi_log().error("settings not saved: %s", e.what());
        uyari_balonu(ceviri::D("hata.ayarlar_kaydedilemedi"));
        return false;
    }
    // The file read back tells the controller's own write from one that landed right after it.
    try {
        const Imza once = imza();
        const cekirdek::ayarlar::Tercih okunan = cekirdek::ayarlar::oku_tercih(ayar_yolu_);
        ayar_imzasi_ = kayit_sonrasi_imza(once, okunan.okunabilir && okunan.ayarlar == ayarlar_, imza());
    } catch (const OsHatasi& e) {
        detail::tepsi_log().warning("settings saved, signature unknown: %s", e.what());
        ayar_imzasi_ = BILINMEYEN_IMZA;
    }
    return true;
}

} // namespace ormivast::arayuz::tepsi
