/*
 * Checks that korumali() runs the body it is given and returns true, or catches what the body
 * throws, logs its type and returns false. Each test releases the log handler before it reads the
 * file.
 */
#include "ormivast/arayuz/koruma.h"
#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"
#include "tests/gecici_klasor.h"

#include <gtest/gtest.h>

namespace ormivast::arayuz {
namespace {

TEST(Korumali, BasariliGovdeDogruDonerVeHicbirSeyYazmaz) {
    test::GeciciKlasor klasor;
    auto isleyici = gunluk::kur(klasor.yol() / "uygulama.log");
    int calisti = 0;
    EXPECT_TRUE(korumali([&] { ++calisti; }));
    gunluk::birak(isleyici);
    EXPECT_EQ(calisti, 1);
    EXPECT_EQ(test::dosya_oku(klasor.yol() / "uygulama.log").find("ormivast.hata"), std::string::npos);
}

TEST(Korumali, HataTurAdiylaYazilirMesajiAsla) {
    test::GeciciKlasor klasor;
    auto isleyici = gunluk::kur(klasor.yol() / "uygulama.log");
    EXPECT_FALSE(korumali([] { throw OsHatasi(5, "C:\\Users\\gizli\\dosya"); }));
    // An int has no exception class to name, so the log says "unknown".
    EXPECT_FALSE(korumali([] { throw 42; }));
    gunluk::birak(isleyici);
    const std::string log = test::dosya_oku(klasor.yol() / "uygulama.log");
    EXPECT_NE(log.find("ormivast.hata"), std::string::npos);
    EXPECT_NE(log.find("OsHatasi"), std::string::npos);
    EXPECT_NE(log.find("unknown"), std::string::npos);
    // The message quotes a path, and no part of it may reach the log.
    EXPECT_EQ(log.find("gizli"), std::string::npos);
}

} // namespace
} // namespace ormivast::arayuz
