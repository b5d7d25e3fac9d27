#pragma once

// Page 0 of the settings window, General: alert everywhere, start with Windows, pause, the clipboard-history state,
// language, theme, information balloons and the log folder. Every control gets its value before its signal is
// connected, so building the page emits nothing and writes nothing; later values from the tray controller are set
// by the window with the control's signals blocked.

#include "ormivast/arayuz/ayarlar_iskelet.h"
#include "ormivast/cekirdek/ayarlar.h"

#include <QString>

namespace ormivast::arayuz {

namespace bilesenler {
class Anahtar;
}

class GenelSayfasi : public iskelet::Sayfa {
    Q_OBJECT
public:
    GenelSayfasi(const cekirdek::ayarlar::Ayarlar& ayarlar, bool duraklatildi);

    // The switches the window sets from outside: pause and alert everywhere (`durum_ayarla`), start with Windows
    // (on every show), notifications (`ayarlari_goster`).
    bilesenler::Anahtar* her_yerde() const noexcept { return her_yerde_; }
    bilesenler::Anahtar* baslangic() const noexcept { return baslangic_; }
    bilesenler::Anahtar* duraklat() const noexcept { return duraklat_; }
    bilesenler::Anahtar* bildirimler() const noexcept { return bildirimler_; }

    // Puts the current Windows clipboard-history state into its row; the window calls it on every show. A failing
    // registry read reaches the caller.
    void gecmisi_yenile();

    // Shows a settings record changed outside the window: the notifications switch, signals blocked.
    void ayarlari_goster(const cekirdek::ayarlar::Ayarlar& ayarlar);

signals:
    void her_yerde_degisti(bool acik);
    void duraklat_degisti(bool acik);
    void dil_degisti(const QString& kod);
    void tema_degisti(const QString& kod);
    void bildirimler_degisti(bool acik);
    // The log-folder button: the window opens the folder, the same one as its Help menu's entry.
    void log_klasoru_istendi();

private:
    bilesenler::Anahtar* her_yerde_;
    bilesenler::Anahtar* baslangic_;
    bilesenler::Anahtar* duraklat_;
    bilesenler::Anahtar* bildirimler_;
};

} // namespace ormivast::arayuz
