/*
 * Shows the controller's state as a tray icon, menu and balloons, and passes the user's clicks
 * back as signals. The free functions make the decisions without touching a widget: tepsi_durumu
 * turns the state into the record that goster displays, and geri_cozum restores masked text. The
 * view acts on no menu choice itself; the controller answers the signals and then pushes the new
 * state in through goster and isaretle.
 */
#include "ormivast/arayuz/tepsi_menu.h"

#include "ormivast/arayuz/tepsi.h"
#include "ormivast/arayuz/tepsi_ic.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/ceviri.h"
#include "ormivast/urun.h"

#include <QAction>
#include <QMenu>
#include <QSignalBlocker>

namespace ormivast::arayuz::tepsi {

// Pausing hides the count but not the pending alert: with 3 findings while paused, `sayi` keeps
// its default, yet `uyari_gorunur` is true and the menu entry stays reachable.
TepsiDurumu tepsi_durumu(bool duraklatildi, std::optional<std::size_t> bekleyen_bulgu, std::size_t eslesme) {
    TepsiDurumu d;
    d.durum = durum_adi(duraklatildi, bekleyen_bulgu.has_value());
    if (!duraklatildi && bekleyen_bulgu)
        d.sayi = static_cast<int>(*bekleyen_bulgu);
    d.uyari_gorunur = bekleyen_bulgu.has_value();
    d.eslesme_var = eslesme > 0;
    d.eslesme = static_cast<int>(eslesme);
    return d;
}

// Switching notifications off silences information balloons only; warnings and critical messages
// still pass.
bool balon_gosterilsin(QSystemTrayIcon::MessageIcon tur, bool bildirimler) {
    return tur == QSystemTrayIcon::Warning || tur == QSystemTrayIcon::Critical || bildirimler;
}

GeriCozum geri_cozum(const QString& metin, const cekirdek::maskele::Eslesme& eslesme) {
    // Converted to UTF-32 first, because the walk's `bas` and `son` index into this same string.
    // `son` is exclusive: a placeholder from 4 to 12 is looked up as 8 characters.
    const std::u32string m = cekirdek::metin::utf16_den(
        {reinterpret_cast<const char16_t*>(metin.utf16()), static_cast<std::size_t>(metin.size())});
    GeriCozum g;
    cekirdek::maskele::detail::yer_tutuculari_gez(m, [&](std::size_t bas, std::size_t son) {
        if (eslesme.iceriyor_mu(std::u32string_view(m).substr(bas, son - bas)))
            ++g.sayi;
    });
    // Placeholders the mapping does not hold are not counted, and with none known `metin` stays at
    // its default, so a caller can go by `sayi`.
    if (g.sayi > 0)
        g.metin = QString::fromStdU16String(cekirdek::metin::utf16_ya(cekirdek::maskele::geri_coz(m, eslesme)));
    return g;
}

// The icon is a child of this object, while the menu has no QObject parent and belongs to the
// unique_ptr; the destructor depends on this split.
TepsiGorunumu::TepsiGorunumu(bool bildirimler, bool her_yerde, QObject* ebeveyn)
    : QObject(ebeveyn), menu_(std::make_unique<QMenu>()), simge_(new QSystemTrayIcon(this)) {
    menu_->setObjectName(QStringLiteral("tepsi_menusu"));

    ac_ = menu_->addAction(ceviri::D("menu.ac"), this, &TepsiGorunumu::ac_istendi);
    QFont kalin = ac_->font();
    kalin.setBold(true);
    ac_->setFont(kalin);
    menu_->setDefaultAction(ac_);

    menu_->addSeparator();
    goster_ = menu_->addAction(ceviri::D("menu.uyariyi_goster"), this, &TepsiGorunumu::uyari_istendi);
    geri_coz_ = menu_->addAction(ceviri::D("menu.geri_coz"), this, &TepsiGorunumu::geri_coz_istendi);
    // Its text carries the mapping's size: the first `goster` gives it.
    unut_ = menu_->addAction(QString(), this, &TepsiGorunumu::unut_istendi);

    menu_->addSeparator();
    // Pause starts unmarked whatever the settings say, while the other two switches start from the
    // values passed in.
    duraklat_ = anahtar("menu.duraklat", false, &TepsiGorunumu::duraklat_degisti);
    bildirim_ = anahtar("menu.bildirimler", bildirimler, &TepsiGorunumu::bildirimler_degisti);
    her_yerde_ = anahtar("menu.her_yerde", her_yerde, &TepsiGorunumu::her_yerde_degisti);

    menu_->addSeparator();
    ayarlar_ = menu_->addAction(ceviri::D("menu.ayarlar"), this, &TepsiGorunumu::ayarlar_istendi);
    cikis_ = menu_->addAction(ceviri::D("menu.cikis"), this, &TepsiGorunumu::cikis_istendi);

    // The icon does not take ownership of its context menu, so the menu must outlive it.
    simge_->setContextMenu(menu_.get());
    connect(simge_, &QSystemTrayIcon::activated, this, &TepsiGorunumu::tiklandi);
}

TepsiGorunumu::~TepsiGorunumu() {
    // Members are destroyed before QObject deletes its children, so without this the menu would go
    // while the icon still used it. Deleting a child also detaches it from its parent, so it is
    // not deleted twice.
    delete simge_;
    simge_ = nullptr;
}

QAction* TepsiGorunumu::anahtar(std::string_view anahtar, bool isaretli, void (TepsiGorunumu::*sinyal)(bool)) {
    auto* e = new QAction(ceviri::D(anahtar), menu_.get());
    e->setCheckable(true);
    e->setChecked(isaretli);
    // Connected only once the mark is set.
    connect(e, &QAction::toggled, this, sinyal);
    menu_->addAction(e);
    return e;
}

void TepsiGorunumu::goster(const TepsiDurumu& d, const QIcon& simge) {
    simge_->setIcon(simge);
    // The state name completes the text key, so each name that durum_adi returns needs its own
    // tooltip text.
    simge_->setToolTip(ceviri::D(("tepsi.ipucu." + d.durum).toStdString(), {ceviri::Alan("sayi", d.sayi)}));
    goster_->setVisible(d.uyari_gorunur);
    geri_coz_->setText(ceviri::D("menu.geri_coz"));
    geri_coz_->setEnabled(d.eslesme_var);
    unut_->setText(ceviri::D("menu.eslemeyi_unut", {ceviri::Alan("sayi", d.eslesme)}));
    unut_->setEnabled(d.eslesme_var);
}

void TepsiGorunumu::isaretle(bool duraklatildi, bool bildirimler, bool her_yerde) {
    for (auto [e, deger] :
         {std::pair{her_yerde_, her_yerde}, std::pair{duraklat_, duraklatildi}, std::pair{bildirim_, bildirimler}}) {
        // setChecked emits `toggled` when the mark changes, which would reach the controller as if
        // the user had clicked. The blocker lasts for one pass, so later clicks are heard again.
        const QSignalBlocker engel(e);
        e->setChecked(deger);
    }
}

// Shows the balloon without consulting balon_gosterilsin; that check is left to the caller.
void TepsiGorunumu::balon(const QString& metin, QSystemTrayIcon::MessageIcon tur) {
    simge_->showMessage(detail::qmetin(AD), metin, tur);
}

void TepsiGorunumu::balon(const QString& metin, const QIcon& simge) {
    simge_->showMessage(detail::qmetin(AD), metin, simge);
}

} // namespace ormivast::arayuz::tepsi
