#pragma once

// Page 1 of the settings window, Detection: one row per detection type with an on/off switch. Every flip reports the
// whole set of switched-off type ids.

#include "ormivast/arayuz/ayarlar_iskelet.h"
#include "ormivast/cekirdek/ayarlar.h"

#include <QStringList>

namespace ormivast::arayuz {

class AlgilamaSayfasi : public iskelet::Sayfa {
    Q_OBJECT
public:
    explicit AlgilamaSayfasi(const cekirdek::ayarlar::Ayarlar& ayarlar);

    // Shows a settings record changed outside the window: the type switches, signals blocked.
    void ayarlari_goster(const cekirdek::ayarlar::Ayarlar& ayarlar);

signals:
    void kapali_turler_degisti(const QStringList& turler);
};

} // namespace ormivast::arayuz
