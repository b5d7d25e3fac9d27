#pragma once

// Page 3 of the settings window, Activity: counts of the last seven days, the most frequent types and the newest
// events, read from the event log at every `yenile` (there is no timer and no watch on the file).

#include "ormivast/arayuz/ayarlar_iskelet.h"

#include <filesystem>

namespace ormivast::arayuz {

class OlaylarSayfasi : public iskelet::Sayfa {
    Q_OBJECT
public:
    explicit OlaylarSayfasi(std::filesystem::path olay_yolu);

    // Reads the event log again and shows it. A log that cannot be read raises, and the page keeps what it showed.
    void yenile();

private:
    std::filesystem::path olay_yolu_;
};

} // namespace ormivast::arayuz
