// The windows the tray controller opens, how it hears them, and its exit.

#include "ormivast/arayuz/tepsi_pencereler.h"

#include "ormivast/arayuz/ayarlar_penceresi.h"
#include "ormivast/arayuz/hakkinda.h"
#include "ormivast/arayuz/tanitim.h"
#include "ormivast/arayuz/tepsi.h"
#include "ormivast/arayuz/tepsi_ic.h"
#include "ormivast/arayuz/yardim.h"
#include "ormivast/gunluk.h"
#include "ormivast/urun.h"

#include <QCoreApplication>

namespace ormivast::arayuz::tepsi {

namespace {

// Holds the window by value, so the window lives exactly as long as this adapter. The pointer from
// pencere() is for use only: deleting it, or giving the window a Qt parent that deletes it, would
// destroy the member twice.
class GercekAyarlarPenceresi : public AyarlarPenceresiArayuzu {
public:
    GercekAyarlarPenceresi(const cekirdek::ayarlar::Ayarlar& a, const std::filesystem::path& olay_yolu, bool d)
        : p_(a, olay_yolu, d) {}
    QWidget* pencere() override { return &p_; }
    void durum_ayarla(bool duraklatildi, bool her_yerde) override { p_.durum_ayarla(duraklatildi, her_yerde); }
    void ayarlari_goster(const cekirdek::ayarlar::Ayarlar& a) override { p_.ayarlari_goster(a); }
    void sozluk_kaydedilemedi() override { p_.sozluk_kaydedilemedi(); }
    void olaylari_yenile() override { p_.olaylari_yenile(); }
    void konum_yukle(const QString& kayit) override { p_.konum_yukle(kayit); }
    void sayfa_goster(int i) override { p_.sayfa_goster(i); }

private:
    AyarlarPenceresi p_;
};

// Owns the help window in the same way, as a member that goes with the adapter.
class GercekYardimPenceresi : public YardimPenceresiArayuzu {
public:
    QWidget* pencere() override { return &p_; }
    void konu_ac(const QString& stem) override { p_.konu_ac(stem); }

private:
    yardim::YardimPenceresi p_;
};

// showNormal also brings back a minimized window, which raise alone would not do. It takes a
// maximized window back to its normal size too.
void one_al(QWidget* w) {
    w->showNormal();
    w->raise();
    w->activateWindow();
}

} // namespace

PencereUreticileri gercek_pencere_ureticileri() {
    PencereUreticileri u;
    u.ayarlar = [](const cekirdek::ayarlar::Ayarlar& a, const std::filesystem::path& olay_yolu, bool d) {
        return std::make_unique<GercekAyarlarPenceresi>(a, olay_yolu, d);
    };
    u.yardim = [] { return std::make_unique<GercekYardimPenceresi>(); };
    // Unlike the other makers this one returns no window: the box lives on the stack and exec
    // blocks in its own event loop until it is closed.
    u.hakkinda = [](const std::filesystem::path& log_klasoru, QWidget* ebeveyn) {
        hakkinda::HakkindaPenceresi kutu(log_klasoru, ebeveyn);
        kutu.exec();
    };
    u.tanitim = [] { return std::make_unique<tanitim::TanitimPenceresi>(); };
    u.yenilikler = [](const QString& surum) { return std::make_unique<yardim::YeniliklerPenceresi>(surum); };
    return u;
}

// Makes the window on the first call and reuses it afterwards, so its connections are made once.
// Without a page the window stays on the one it last showed: one_getir passes nullopt, the tray
// menu's settings entry passes 0.
void Denetci::ayarlari_ac(std::optional<int> sayfa) {
    if (!pencere_) {
        const PencereUreticileri& u = pencere_ureticileri();
        // With no maker in place pencere_ stays null, which is why esitle and hakkinda test it
        // before use.
        if (!u.ayarlar)
            return;
        pencere_ = u.ayarlar(ayarlar_, olay_yolu_, duraklatildi_);
        pencereyi_bagla();
        pencere_->konum_yukle(QString::fromStdString(ayarlar_.pencere));
    }
    if (sayfa)
        pencere_->sayfa_goster(*sayfa);
    one_al(pencere_->pencere());
}

void Denetci::pencereyi_bagla() {
    // The window's reports come only by its signals; a double that is not the real window reports nothing.
    auto* p = qobject_cast<AyarlarPenceresi*>(pencere_->pencere());
    if (!p)
        return;
    connect(p, &AyarlarPenceresi::her_yerde_degisti, this, koru(&Denetci::her_yerde_degisti));
    connect(p, &AyarlarPenceresi::duraklat_degisti, this, koru(&Denetci::duraklat_degisti));
    connect(p, &AyarlarPenceresi::kapali_turler_degisti, this, koru(&Denetci::kapali_turler_degisti));
    connect(p, &AyarlarPenceresi::sozluk_degisti, this, koru(&Denetci::sozluk_degisti));
    // toStdString gives UTF-8, the form the setting is kept in; the member pointer tells tercih
    // which setting to write.
    connect(p, &AyarlarPenceresi::dil_degisti, this, [this](const QString& kod) {
        korumali([&] { tercih(&cekirdek::ayarlar::Ayarlar::dil, kod.toStdString()); });
    });
    connect(p, &AyarlarPenceresi::tema_degisti, this, koru(&Denetci::tema_degisti));
    connect(p, &AyarlarPenceresi::bildirimler_degisti, this, koru(&Denetci::bildirimler_degisti));
    connect(p, &AyarlarPenceresi::geri_coz_istendi, this, koru(&Denetci::geri_coz));
    connect(p, &AyarlarPenceresi::yardim_istendi, this, [this](const QString& konu) { yardim_ac(konu); });
    connect(p, &AyarlarPenceresi::hakkinda_istendi, this, koru(&Denetci::hakkinda));
    connect(p, &AyarlarPenceresi::cikis_istendi, this, [this] { cik("pencere_menusu"); });
    // The window's position travels as an opaque text: stored here as UTF-8, and handed back
    // through konum_yukle when ayarlari_ac next builds the window.
    connect(p, &AyarlarPenceresi::konum_degisti, this, [this](const QString& kayit) {
        korumali([&] { tercih(&cekirdek::ayarlar::Ayarlar::pencere, kayit.toStdString()); });
    });
}

void Denetci::one_getir() {
    korumali([this] { ayarlari_ac(std::nullopt); });
}

void Denetci::yardim_ac(const QString& konu) {
    korumali([&] {
        // The window is kept after the first call, so a later request only changes the topic and
        // brings it to the front. The return below leaves just the lambda.
        if (!yardim_) {
            const PencereUreticileri& u = pencere_ureticileri();
            if (!u.yardim)
                return;
            yardim_ = u.yardim();
        }
        yardim_->konu_ac(konu);
        one_al(yardim_->pencere());
    });
}

void Denetci::hakkinda() {
    // The settings window becomes the parent if it has been made; otherwise the box has none. With
    // the real maker this call returns only once the box is closed.
    if (const PencereUreticileri& u = pencere_ureticileri(); u.hakkinda)
        u.hakkinda(veri_dizini_, pencere_ ? pencere_->pencere() : nullptr);
}

// Shows at most one welcome window. An unseen introduction wins, even if the stored version
// differs too; after that, a stored version that is neither empty nor equal to SURUM brings the
// What's-new window. An empty one shows nothing.
void Denetci::ilk_acilis() {
    const PencereUreticileri& u = pencere_ureticileri();
    std::unique_ptr<QWidget> pencere;
    if (!ayarlar_.tanitim_goruldu) {
        if (u.tanitim)
            pencere = u.tanitim();
    } else if (!ayarlar_.son_surum.empty() && ayarlar_.son_surum != SURUM) {
        if (u.yenilikler)
            pencere = u.yenilikler(detail::qmetin(SURUM));
    }
    // Both marks before the window shows, so a crash or a sign-out while it is open never brings it back.
    tercih(&cekirdek::ayarlar::Ayarlar::tanitim_goruldu, true);
    // Must come after the comparison above, which needs the previous value; from here on the
    // stored version equals SURUM and the next start shows nothing.
    tercih(&cekirdek::ayarlar::Ayarlar::son_surum, std::string(SURUM));
    if (!pencere)
        return;
    // The member keeps the window alive after this function returns; left in the local pointer, it
    // would be destroyed at once.
    karsilama_ = std::move(pencere);
    karsilama_->show();
}

void Denetci::cik(std::string_view sebep) {
    korumali([&] {
        // Set before the exit is requested, so code that still runs while the event loop winds
        // down can see it. QCoreApplication::exit only tells the loop to end and then returns
        // here.
        cikiliyor_ = true;
        gunluk::cikis(sebep);
        // Not quit(): a visible window may veto it, and here the program must end.
        QCoreApplication::exit(0);
    });
}

} // namespace ormivast::arayuz::tepsi
