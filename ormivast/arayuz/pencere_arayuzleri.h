#pragma once

// What the tray controller needs of the windows it opens: the settings window, the help window, the About box and
// the first-start windows. The controller holds them through these interfaces and makes them through the makers
// the start-up installs, so it builds and runs before those windows exist, and tests put simple doubles in their
// place.

#include "ormivast/cekirdek/ayarlar.h"

#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

namespace ormivast::arayuz {

// The main settings window. The object behind `pencere()` is the QWidget that emits the window's signals
// (her_yerde_degisti, duraklat_degisti, kapali_turler_degisti, sozluk_degisti, dil_degisti, tema_degisti,
// bildirimler_degisti, geri_coz_istendi, yardim_istendi, hakkinda_istendi, cikis_istendi, konum_degisti); the
// controller connects them.
class AyarlarPenceresiArayuzu {
public:
    virtual ~AyarlarPenceresiArayuzu() = default;
    virtual QWidget* pencere() = 0;
    // These set what the window shows with its signals blocked, so nothing comes back.
    virtual void durum_ayarla(bool duraklatildi, bool her_yerde) = 0;
    virtual void ayarlari_goster(const cekirdek::ayarlar::Ayarlar& ayarlar) = 0;
    virtual void sozluk_kaydedilemedi() = 0;
    // Reads the event log again and rebuilds the Activity page.
    virtual void olaylari_yenile() = 0;
    virtual void konum_yukle(const QString& kayit) = 0;
    virtual void sayfa_goster(int i) = 0;
};

// The offline help window.
class YardimPenceresiArayuzu {
public:
    virtual ~YardimPenceresiArayuzu() = default;
    virtual QWidget* pencere() = 0;
    virtual void konu_ac(const QString& stem) = 0;
};

// Makers of the windows, installed once by the start-up. An empty maker means the window is not available.
struct PencereUreticileri {
    std::function<std::unique_ptr<AyarlarPenceresiArayuzu>(const cekirdek::ayarlar::Ayarlar& ayarlar,
                                                           const std::filesystem::path& olay_yolu, bool duraklatildi)>
        ayarlar{};
    std::function<std::unique_ptr<YardimPenceresiArayuzu>()> yardim{};
    // Makes and runs the About box modally (its `exec`), returning when it closes.
    std::function<void(const std::filesystem::path& log_klasoru, QWidget* ebeveyn)> hakkinda{};
    // The introduction and the What's-new window (given the version), each without parent and not yet shown.
    std::function<std::unique_ptr<QWidget>()> tanitim{};
    std::function<std::unique_ptr<QWidget>(const QString& surum)> yenilikler{};
};

// Replaces the makers in force; the controller reads them when it first needs a window.
void pencere_ureticilerini_kur(PencereUreticileri ureticiler);
const PencereUreticileri& pencere_ureticileri();

} // namespace ormivast::arayuz
