#pragma once

// The tray icon and its menu: what they show for each state of the tray controller, as plain decisions, and the
// thin view that owns the QSystemTrayIcon and the QMenu. The view decides nothing: the controller hands it the
// state to show and hears the user's choices from its signals.

#include "ormivast/cekirdek/maskele.h"

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

class QAction;
class QMenu;

namespace ormivast::arayuz::tepsi {

// ---- Decisions ----

// What the icon, its tooltip and the state-dependent menu entries show.
struct TepsiDurumu {
    QString durum;              // "duraklatildi", "bulgu" or "etkin": the icon and the tooltip key's last part
    int sayi = 0;               // the tooltip's field: the pending findings in "bulgu", else 0
    bool uyari_gorunur = false; // the show-again entry: only while an alert is pending
    bool eslesme_var = false;   // restore and forget: enabled only while the mapping holds an entry
    int eslesme = 0;            // the forget entry's field: the entries in the mapping

    friend bool operator==(const TepsiDurumu&, const TepsiDurumu&) = default;
};

// Pause goes before a pending alert; every finding counts, also repeats of one value. `bekleyen_bulgu` is the
// number of findings of the pending alert, none when nothing is pending.
TepsiDurumu tepsi_durumu(bool duraklatildi, std::optional<std::size_t> bekleyen_bulgu, std::size_t eslesme);

// Whether a balloon shows: a warning always, information only while notifications are on.
bool balon_gosterilsin(QSystemTrayIcon::MessageIcon tur, bool bildirimler);

// What the restore does with the clipboard text `metin`: the placeholders the mapping knows, counted with repeats,
// and the text with each of them replaced by its value in one pass (set only when the count is not 0).
struct GeriCozum {
    std::size_t sayi = 0;
    QString metin;
};
GeriCozum geri_cozum(const QString& metin, const cekirdek::maskele::Eslesme& eslesme);

// ---- The view ----

class TepsiGorunumu : public QObject {
    Q_OBJECT

public:
    // Builds the hidden icon and its menu, texts looked up once. The notifications and alert-everywhere entries
    // start checked as given and pause unchecked, set before anything is connected, so building runs no handler.
    TepsiGorunumu(bool bildirimler, bool her_yerde, QObject* ebeveyn = nullptr);
    ~TepsiGorunumu() override;

    // The icon, tooltip and state-dependent entries for `d`; the restore and forget texts are looked up again.
    void goster(const TepsiDurumu& d, const QIcon& simge);
    // The three check marks, set with each entry's signals blocked, so nothing comes back.
    void isaretle(bool duraklatildi, bool bildirimler, bool her_yerde);
    // A balloon with the product's name as its title and the toolkit's default display time.
    void balon(const QString& metin, QSystemTrayIcon::MessageIcon tur);
    void balon(const QString& metin, const QIcon& simge);

    QSystemTrayIcon* simge() const noexcept { return simge_; }
    QMenu* menu() const noexcept { return menu_.get(); }
    QAction* ac_eylem() const noexcept { return ac_; }
    QAction* goster_eylem() const noexcept { return goster_; }
    QAction* geri_coz_eylem() const noexcept { return geri_coz_; }
    QAction* unut_eylem() const noexcept { return unut_; }
    QAction* duraklat_eylem() const noexcept { return duraklat_; }
    QAction* bildirim_eylem() const noexcept { return bildirim_; }
    QAction* her_yerde_eylem() const noexcept { return her_yerde_; }
    QAction* ayarlar_eylem() const noexcept { return ayarlar_; }
    QAction* cikis_eylem() const noexcept { return cikis_; }

signals:
    void ac_istendi();
    void uyari_istendi();
    void geri_coz_istendi();
    void unut_istendi();
    void duraklat_degisti(bool acik);
    void bildirimler_degisti(bool acik);
    void her_yerde_degisti(bool acik);
    void ayarlar_istendi();
    void cikis_istendi();
    void tiklandi(QSystemTrayIcon::ActivationReason neden);

private:
    QAction* anahtar(std::string_view anahtar, bool isaretli, void (TepsiGorunumu::*sinyal)(bool));

    // The icon refers to the menu and does not own it: the menu is released after the icon.
    std::unique_ptr<QMenu> menu_;
    QSystemTrayIcon* simge_;
    QAction* ac_ = nullptr;
    QAction* goster_ = nullptr;
    QAction* geri_coz_ = nullptr;
    QAction* unut_ = nullptr;
    QAction* duraklat_ = nullptr;
    QAction* bildirim_ = nullptr;
    QAction* her_yerde_ = nullptr;
    QAction* ayarlar_ = nullptr;
    QAction* cikis_ = nullptr;
};

} // namespace ormivast::arayuz::tepsi
