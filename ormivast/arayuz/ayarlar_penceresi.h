#pragma once

// The program's main window: a menu bar across the top, a sidebar with the product's brand, one entry per page and
// the status line, and the four pages (General, Detection, Custom terms, Activity) at the right.
//
// It holds no state of its own. It shows the settings record and the pause state the tray controller gives it,
// reports every change by one of its twelve signals (emitted on the UI thread, connected by the tray controller
// only), writes only the start-with-Windows value itself and reads the event log itself for its Activity page.
// Values that come in later are set with each control's signals blocked, so they never go out again as a user's
// change. Closing the window hands over pending custom terms and the geometry, then only hides it.

#include "ormivast/cekirdek/ayarlar.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <filesystem>
#include <string_view>

class QAction;
class QButtonGroup;
class QLabel;
class QMenuBar;
class QStackedWidget;

namespace ormivast::arayuz {

namespace iskelet {
class KenarCubugu;
}
class GenelSayfasi;
class AlgilamaSayfasi;
class SozlukSayfasi;
class OlaylarSayfasi;

// The help topic of each page, by page index: what F1 and the guide entry ask for. Custom terms and Activity share
// one topic.
inline constexpr std::array<std::string_view, 4> YARDIM_KONUSU = {"01-baslarken", "03-veri-turleri",
                                                                  "04-sozluk-ve-olaylar", "04-sozluk-ve-olaylar"};

class AyarlarPenceresi : public QWidget {
    Q_OBJECT
public:
    // Builds the hidden window on page 0, showing `ayarlar` and `duraklatildi`; the record is not kept. Emits
    // nothing, reads neither the event log nor the clipboard-history setting.
    AyarlarPenceresi(const cekirdek::ayarlar::Ayarlar& ayarlar, std::filesystem::path olay_yolu, bool duraklatildi);

    // Page `i` (0 General, 1 Detection, 2 Custom terms, 3 Activity) becomes current and its entry the checked one;
    // the Activity page re-reads the event log. Any other index is ignored.
    void sayfa_goster(int i);

    // Shows the protection state without reporting it back: the pause and alert-everywhere switches and the Tools
    // menu's pause entry (signals blocked), the brand icon and the status line.
    void durum_ayarla(bool duraklatildi, bool her_yerde);

    // Takes back the geometry that `konum_degisti` reported (Base64 of saveGeometry). An empty or unusable text, or
    // a geometry whose centre lies on no screen (a monitor since disconnected), puts the window in the middle of the
    // primary screen's work area, shrunk to it where larger but never below the minimum size.
    void konum_yukle(const QString& kayit);

    // Reads the event log again and rebuilds the Activity page; a log that cannot be read is logged and changes
    // nothing.
    void olaylari_yenile();

    // Shows a settings record changed outside the window (type switches, notifications switch, term editor), signals
    // blocked.
    void ayarlari_goster(const cekirdek::ayarlar::Ayarlar& ayarlar);

    // The custom terms last handed over could not be stored: the Custom terms page says so.
    void sozluk_kaydedilemedi();

    // The parts of the window, for the tray controller's tests and the window's own.
    const std::filesystem::path& olay_yolu() const noexcept { return olay_yolu_; }
    QStackedWidget* yigin() const noexcept { return yigin_; }
    QButtonGroup* gezinme() const noexcept { return gezinme_; }
    iskelet::KenarCubugu* kenar_cubugu() const noexcept { return kenar_cubugu_; }
    QLabel* marka_simge() const noexcept { return marka_simge_; }
    QLabel* durum() const noexcept { return durum_; }
    QMenuBar* menu_cubugu() const noexcept { return menu_cubugu_; }
    QAction* geri_coz_eylem() const noexcept { return geri_coz_eylem_; }
    QAction* duraklat_eylem() const noexcept { return duraklat_eylem_; }
    GenelSayfasi* genel() const noexcept { return genel_; }
    AlgilamaSayfasi* algilama() const noexcept { return algilama_; }
    SozlukSayfasi* sozluk() const noexcept { return sozluk_; }
    OlaylarSayfasi* olaylar() const noexcept { return olaylar_; }

signals:
    void her_yerde_degisti(bool acik);
    void duraklat_degisti(bool duraklatildi);
    void kapali_turler_degisti(const QStringList& turler);
    void sozluk_degisti(const QStringList& terimler);
    void dil_degisti(const QString& kod);
    void tema_degisti(const QString& kod);
    void bildirimler_degisti(bool acik);
    void geri_coz_istendi();
    void yardim_istendi(const QString& konu);
    void hakkinda_istendi();
    void cikis_istendi();
    void konum_degisti(const QString& kayit);

protected:
    // Re-reads what can change outside the window: the clipboard-history row, the start-with-Windows switch and,
    // on the Activity page, the event log. Each step that fails is logged on its own; the base class always runs.
    void showEvent(QShowEvent* olay) override;
    // Hands over terms still waiting for their timer, then the geometry; the window is hidden, not destroyed.
    void closeEvent(QCloseEvent* olay) override;

private:
    QMenuBar* menu_cubugu_kur();
    void yardim();
    void log_klasorunu_ac();
    void sayfa_degisti(int i);

    std::filesystem::path olay_yolu_;
    QStackedWidget* yigin_;
    GenelSayfasi* genel_;
    AlgilamaSayfasi* algilama_;
    SozlukSayfasi* sozluk_;
    OlaylarSayfasi* olaylar_;
    iskelet::KenarCubugu* kenar_cubugu_;
    QLabel* marka_simge_;
    QButtonGroup* gezinme_;
    QLabel* durum_;
    QMenuBar* menu_cubugu_ = nullptr;
    QAction* geri_coz_eylem_ = nullptr;
    QAction* duraklat_eylem_ = nullptr;
};

} // namespace ormivast::arayuz
