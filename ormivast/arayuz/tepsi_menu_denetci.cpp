// The tray controller's menu, status and switches, and the restore the menu offers.

#include "ormivast/arayuz/tepsi.h"
#include "ormivast/arayuz/tepsi_menu.h"
#include "ormivast/ceviri.h"

namespace ormivast::arayuz::tepsi {

// The view starts from the same three values esitle later shows, so menu and controller agree from
// the first moment. It is a child of the controller, and durum_guncelle and esitle use it without
// a null test, so this must run before either of them.
void Denetci::menu_kur() {
    tepsi_ = new TepsiGorunumu(ayarlar_.bildirimler, her_yerde_, this);
    connect(tepsi_, &TepsiGorunumu::ac_istendi, this, &Denetci::one_getir);
    connect(tepsi_, &TepsiGorunumu::uyari_istendi, this, koru(&Denetci::uyariyi_ac));
    connect(tepsi_, &TepsiGorunumu::geri_coz_istendi, this, koru(&Denetci::geri_coz));
    connect(tepsi_, &TepsiGorunumu::unut_istendi, this, koru(&Denetci::eslemeyi_unut));
    connect(tepsi_, &TepsiGorunumu::duraklat_degisti, this, koru(&Denetci::duraklat_degisti));
    connect(tepsi_, &TepsiGorunumu::bildirimler_degisti, this, koru(&Denetci::bildirimler_degisti));
    connect(tepsi_, &TepsiGorunumu::her_yerde_degisti, this, koru(&Denetci::her_yerde_degisti));
    connect(tepsi_, &TepsiGorunumu::ayarlar_istendi, this, [this] { korumali([this] { ayarlari_ac(0); }); });
    connect(tepsi_, &TepsiGorunumu::cikis_istendi, this, [this] { cik("tepsi_menusu"); });
    connect(tepsi_, &TepsiGorunumu::tiklandi, this, koru(&Denetci::tepsi_tiklandi));
}

void Denetci::durum_guncelle() {
    // No pending alert gives nullopt, which tepsi_durumu tells apart from a pending alert with
    // zero findings.
    const TepsiDurumu d = tepsi_durumu(
        duraklatildi_, bekleyen_ ? std::optional(bekleyen_->bulgular.size()) : std::nullopt, eslesme_.size());
    tepsi_->goster(d, simgeler_[d.durum]);
}

void Denetci::geri_coz() {
    const std::optional<QString> metin = pano_metni();
    // An empty or unreadable clipboard ends here without a notice; only a text holding no known
    // placeholder gets the "geri_coz.yok" message.
    if (!metin || metin->isEmpty())
        return;
    const GeriCozum g = geri_cozum(*metin, eslesme_);
    if (g.sayi == 0) {
        bildir(ceviri::D("geri_coz.yok"));
        return;
    }
    yaz(g.metin);
    olay("geri_coz", ai_hedefi(sistem::pencere::on_plan()).ai);
    bildir(ceviri::D("geri_coz.tamam", {ceviri::Alan("sayi", g.sayi)}));
}

void Denetci::eslemeyi_unut() {
    // The status is refreshed after clearing, so that the restore and forget entries go disabled
    // with a mapping size of 0.
    eslesme_ = {};
    orijinal_.reset();
    durum_guncelle();
}

void Denetci::her_yerde_degisti(bool acik) {
    kilitli([&] {
        // Runs before the two assignments, so the user's new choice is the last value written
        // before kaydet.
        dis_degisikligi_al();
        her_yerde_ = acik;
        ayarlar_.her_yerde = acik;
        kaydet();
    });
    esitle();
    // A pending alert that waited for an AI chat shows now, in whatever window is in front.
    if (acik)
        hedefi_denetle();
}

void Denetci::duraklat_degisti(bool acik) {
    // Set before the branch, so temizle and pano_degisti already run under the new state.
    duraklatildi_ = acik;
    if (acik)
        temizle();
    else
        pano_degisti();
    esitle();
    durum_guncelle();
}

// Both the menu and the settings window can send a switch change, so each is set here whichever
// one it came from. The menu's signals stay blocked in isaretle, so this starts no second round.
void Denetci::esitle() {
    tepsi_->isaretle(duraklatildi_, ayarlar_.bildirimler, her_yerde_);
    if (pencere_)
        pencere_->durum_ayarla(duraklatildi_, her_yerde_);
}

} // namespace ormivast::arayuz::tepsi
