#include "gecici_klasor.h"
#include "ormivast/isletim.h"
#include "ormivast/urun.h"
#include "ormivast/yollar.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using ormivast::yollar::veri_dizini;
using ormivast::yollar::VeriDiziniHatasi;

// Sets (or, with nullopt, removes) an environment variable for the life of the object.
class OrtamDegiskeni {
public:
    OrtamDegiskeni(const char* ad, std::optional<std::string> deger) : ad_(ad) {
        if (const char* eski = std::getenv(ad))
            eski_ = eski;
        ata(deger);
    }
    ~OrtamDegiskeni() { ata(eski_); }

private:
    void ata(const std::optional<std::string>& deger) { ormivast::test::ortam_ata(ad_, deger); }
    const char* ad_;
    std::optional<std::string> eski_;
};

TEST(VeriDizini, TakesLocalAppDataOrElseTheHomeFolder) {
    const ormivast::test::GeciciKlasor yerel, ev;
    const std::string y = yerel.yol().string(), e = ev.yol().string();
    struct Durum {
        std::optional<std::string> localappdata;
        std::string beklenen_taban;
    } durumlar[] = {
        {y, y},            // set: used as it stands
        {std::nullopt, e}, // unset: the home folder
        {"", e},           // set but empty: like unset, never the relative "Vantorel"
        {"goreli/yol", e}, // relative: would follow the working directory, so like unset
    };
    const OrtamDegiskeni home(ormivast::isletim::EV_DEGISKENI, e);
    for (const auto& d : durumlar) {
        const OrtamDegiskeni lad("LOCALAPPDATA", d.localappdata);
        const fs::path sonuc = veri_dizini();
        EXPECT_EQ(sonuc, fs::path(d.beklenen_taban) / "Vantorel") << d.localappdata.value_or("(unset)");
        EXPECT_TRUE(sonuc.is_absolute());
    }
}

TEST(VeriDizini, RaisesWhenNoAbsoluteFolderIsKnown) {
    const OrtamDegiskeni lad("LOCALAPPDATA", "");
    for (const std::optional<std::string>& home :
         {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("goreli")}) {
        const OrtamDegiskeni h(ormivast::isletim::EV_DEGISKENI, home);
        EXPECT_THROW(veri_dizini(), VeriDiziniHatasi) << home.value_or("(unset)");
    }
}

TEST(VeriDizini, ReadsTheEnvironmentEachCallAndCreatesNothing) {
    const ormivast::test::GeciciKlasor a, b;
    const fs::path eksik = a / "yok";
    {
        const OrtamDegiskeni lad("LOCALAPPDATA", eksik.string());
        EXPECT_EQ(veri_dizini(), eksik / "Vantorel");
    }
    EXPECT_FALSE(fs::exists(eksik));
    const OrtamDegiskeni lad("LOCALAPPDATA", b.yol().string());
    EXPECT_EQ(veri_dizini(), b / "Vantorel");
    EXPECT_FALSE(fs::exists(b / "Vantorel"));
}

TEST(Urun, NameAndVersionAreFixedTexts) {
    EXPECT_EQ(ormivast::AD, "Vantorel");
    EXPECT_EQ(ormivast::SURUM, "1.0.2");
    // The version is compared as text only: a stored "1.0.2" is the same version, "1.0.2.0" is not.
    EXPECT_EQ(std::string("1.0.2"), ormivast::SURUM);
    EXPECT_NE(std::string("1.0.2.0"), ormivast::SURUM);
}

} // namespace
