#pragma once

// Catches every link the windows open for the life of the object, so that no test starts a browser, a mail
// program or a file manager.

#include "ormivast/arayuz/baglanti_ac.h"

#include <QUrl>
#include <vector>

namespace ormivast::arayuz::test {

class BaglantiYakalayici {
public:
    BaglantiYakalayici() {
        baglanti_ac_yerine([this](const QUrl& adres) { acilanlar.push_back(adres); });
    }
    ~BaglantiYakalayici() { baglanti_ac_yerine({}); }
    BaglantiYakalayici(const BaglantiYakalayici&) = delete;
    BaglantiYakalayici& operator=(const BaglantiYakalayici&) = delete;

    std::vector<QUrl> acilanlar;
};

} // namespace ormivast::arayuz::test
