#pragma once

// The surroundings of a settings-window test: an empty stand-in desktop, the English texts, a diagnostic log of its
// own, a temporary folder for the event log, and every link captured instead of opened.

#include "ormivast/arayuz/baglanti_ac.h"
#include "ormivast/ceviri.h"
#include "ormivast/gunluk.h"
#include "ormivast/sistem/masaustu.h"
#include "tests/gecici_klasor.h"

#include <QUrl>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace ormivast::arayuz::test {

class AyarlarOrtami : public ::testing::Test {
protected:
    void SetUp() override {
        sistem::masaustu::kur({});
        ceviri::yukle("en", std::filesystem::path(ORMIVAST_KAYNAK) / "ormivast" / "diller");
        isleyici_ = gunluk::kur(klasor_ / "uygulama.log");
        baglanti_ac_yerine([this](const QUrl& u) { acilan_.push_back(u); });
    }
    void TearDown() override {
        baglanti_ac_yerine({});
        if (isleyici_)
            gunluk::birak(isleyici_);
        ceviri::detail::sifirla();
        sistem::masaustu::kur({});
    }

    std::filesystem::path olay_yolu() const { return klasor_ / "olaylar.jsonl"; }

    // The diagnostic log so far (the handler is closed, so every record is on disk).
    std::string gunluk_metni() {
        gunluk::birak(isleyici_);
        isleyici_.reset();
        return ormivast::test::dosya_oku(klasor_ / "uygulama.log");
    }

    ormivast::test::GeciciKlasor klasor_;
    std::shared_ptr<gunluk::Isleyici> isleyici_;
    std::vector<QUrl> acilan_;
};

} // namespace ormivast::arayuz::test
