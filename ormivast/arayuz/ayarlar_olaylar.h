#pragma once

// Page 3 of the settings window, Activity: counts of the last seven days on three cards, the most frequent types of
// that period's alerts as badges, and a table of the newest events, read from the event log at every `yenile`
// (there is no timer and no watch on the file). The log holds kinds, targets and counts only, so nothing here can
// show a value.

#include "ormivast/arayuz/ayarlar_iskelet.h"

#include <filesystem>

class QLabel;
class QTreeWidget;

namespace ormivast::arayuz {

class AkisDuzeni;

namespace bilesenler {
class OzetKarti;
}

class OlaylarSayfasi : public iskelet::Sayfa {
    Q_OBJECT
public:
    explicit OlaylarSayfasi(std::filesystem::path olay_yolu);

    // Reads the event log again and shows it. Everything is worked out before the first widget changes, so a log
    // that cannot be read (or a text that cannot be filled) raises and the page keeps what it showed. Records of
    // another shape than the program writes are passed over and counted in one warning.
    void yenile();

    bilesenler::OzetKarti* kart_uyari() const noexcept { return kart_uyari_; }
    bilesenler::OzetKarti* kart_maskele() const noexcept { return kart_maskele_; }
    bilesenler::OzetKarti* kart_yoksay() const noexcept { return kart_yoksay_; }
    // The badge row: it wraps onto further rows rather than widen the page.
    AkisDuzeni* rozetler() const noexcept { return rozetler_; }
    QTreeWidget* tablo() const noexcept { return tablo_; }
    QLabel* bos() const noexcept { return bos_; }

private:
    std::filesystem::path olay_yolu_;
    bilesenler::OzetKarti* kart_uyari_;
    bilesenler::OzetKarti* kart_maskele_;
    bilesenler::OzetKarti* kart_yoksay_;
    AkisDuzeni* rozetler_;
    QTreeWidget* tablo_;
    QLabel* bos_;
};

} // namespace ormivast::arayuz
