#pragma once

// Page 1 of the settings window, Detection: one row per detection type, in the engine's order, with its name, a
// short example of its form in fixed-pitch type and an on/off switch. Every flip reports the whole set of
// switched-off type ids; values from outside are set with the switches' signals blocked.

#include "ormivast/arayuz/ayarlar_iskelet.h"
#include "ormivast/cekirdek/ayarlar.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace ormivast::arayuz {

namespace bilesenler {
class Anahtar;
}

class AlgilamaSayfasi : public iskelet::Sayfa {
    Q_OBJECT
public:
    // Type id and switch, in the engine's order of types (a list, not a sorted map: the order is what goes out).
    using Anahtarlar = std::vector<std::pair<QString, bilesenler::Anahtar*>>;

    explicit AlgilamaSayfasi(const cekirdek::ayarlar::Ayarlar& ayarlar);

    const Anahtarlar& tur_anahtarlari() const noexcept { return tur_anahtarlari_; }

    // Shows a settings record changed outside the window: the type switches, signals blocked. Safe to call while a
    // switch's own toggled is still being delivered (the tray controller answers a flip this way).
    void ayarlari_goster(const cekirdek::ayarlar::Ayarlar& ayarlar);

signals:
    // The ids whose switch is off, in the engine's order; empty when every type is on.
    void kapali_turler_degisti(const QStringList& turler);

private:
    void turler_degisti();

    Anahtarlar tur_anahtarlari_;
};

} // namespace ormivast::arayuz
