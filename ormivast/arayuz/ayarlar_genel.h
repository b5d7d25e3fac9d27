#pragma once

// Page 0 of the settings window, General: alert everywhere, start with Windows, pause, the clipboard-history state,
// language, theme, information balloons and the log folder. Every control gets its value before its signal is
// connected, so building the page emits nothing and writes nothing; later values from the tray controller are set
// by the window with the control's signals blocked.
//
// The start-with-Windows switch is the one control that does its own work: it writes or removes the Run value
// through the Windows layer and emits nothing. When that write fails, the switch goes back (signals blocked) to what
// the Run value then says, so the page never claims the program starts with Windows when it does not.

#include "ormivast/arayuz/ayarlar_iskelet.h"
#include "ormivast/cekirdek/ayarlar.h"

#include <QString>
#include <string_view>
#include <utility>
#include <vector>

class QComboBox;

namespace ormivast::arayuz {

namespace bilesenler {
class Anahtar;
class AyarSatiri;
class Panel;
} // namespace bilesenler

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
    bilesenler::AyarSatiri* gecmis_satiri() const noexcept { return gecmis_satiri_; }
    QComboBox* dil() const noexcept { return dil_; }
    QComboBox* tema() const noexcept { return tema_; }

    // Puts the current Windows clipboard-history state into its row; the window calls it on every show, and until
    // then the row has no texts. A failing registry read reaches the caller and changes nothing.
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
    using Secenekler = std::vector<std::pair<QString, QString>>; // (code, shown text), in the order offered

    // A choice box showing `secili` (the first item when no item has that code) that emits `sinyal` with the code
    // whenever the selected item changes.
    QComboBox* secim(const Secenekler& secenekler, const QString& secili, void (GenelSayfasi::*sinyal)(const QString&));
    // A new panel at the bottom of the page, under a section heading unless `bolum_anahtari` is empty.
    bilesenler::Panel* panel(std::string_view bolum_anahtari);
    // A switch set to `acik`, then connected to `sinyal` (when given), so that setting it emitted nothing.
    bilesenler::Anahtar* anahtar(bool acik, void (GenelSayfasi::*sinyal)(bool));
    void baslangici_ayarla(bool acik);

    bilesenler::Anahtar* her_yerde_;
    bilesenler::Anahtar* baslangic_;
    bilesenler::Anahtar* duraklat_;
    bilesenler::AyarSatiri* gecmis_satiri_;
    QComboBox* dil_;
    QComboBox* tema_;
    bilesenler::Anahtar* bildirimler_;
};

} // namespace ormivast::arayuz
