#include "gecici_klasor.h"
#include "ormivast/isletim.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace isletim = ormivast::isletim;
using ormivast::test::dosya_oku;
using ormivast::test::dosya_yaz;
using namespace std::chrono_literals;
using Adim = isletim::Aksama::Adim;

std::vector<std::string> adlar(const fs::path& klasor) {
    std::vector<std::string> sonuc;
    for (const auto& g : fs::directory_iterator(klasor))
        sonuc.push_back(g.path().filename().string());
    std::sort(sonuc.begin(), sonuc.end());
    return sonuc;
}

TEST(DosyaKilidi, ASecondHolderWaitsOnlyTheGivenTimeAndThenGoesWithout) {
    ormivast::test::GeciciKlasor klasor;
    const fs::path yol = klasor / "a.lock";
    const isletim::DosyaKilidi ilk(yol, 0ms);
    ASSERT_TRUE(ilk.tutuluyor());
    EXPECT_TRUE(fs::exists(yol)) << "the lock file is created";

    const auto bas = std::chrono::steady_clock::now();
    const isletim::DosyaKilidi ikinci(yol, 150ms); // another open of the same file, in the same process
    EXPECT_FALSE(ikinci.tutuluyor());
    EXPECT_GE(std::chrono::steady_clock::now() - bas, 150ms) << "gave up before its time";
}

TEST(DosyaKilidi, AWaiterTakesTheLockOnceTheHolderLetsGo) {
    ormivast::test::GeciciKlasor klasor;
    const fs::path yol = klasor / "a.lock";
    std::optional<isletim::DosyaKilidi> ilk(std::in_place, yol, 0ms);
    ASSERT_TRUE(ilk->tutuluyor());
    std::thread birakan([&] {
        std::this_thread::sleep_for(100ms);
        ilk.reset();
    });
    const isletim::DosyaKilidi ikinci(yol, 10s);
    birakan.join();
    EXPECT_TRUE(ikinci.tutuluyor()) << "the lock is released when its holder is destroyed";
}

TEST(DosyaKilidi, ALockFileThatCannotBeOpenedIsNotWaitedFor) {
    ormivast::test::GeciciKlasor klasor;
    const auto bas = std::chrono::steady_clock::now();
    const isletim::DosyaKilidi kilit(klasor / "yok" / "a.lock", 30s);
    EXPECT_FALSE(kilit.tutuluyor());
    EXPECT_LT(std::chrono::steady_clock::now() - bas, 30s);
    EXPECT_FALSE(fs::exists(klasor / "yok"));
}

TEST(YerineYaz, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    ormivast::test::GeciciKlasor klasor;
    const fs::path yol = klasor / "a.json";
    EXPECT_EQ(isletim::yerine_yaz(yol, "ilk"), std::nullopt);
    EXPECT_EQ(dosya_oku(yol), "ilk");
    dosya_yaz(yol, std::string(10000, 'x'));
    EXPECT_EQ(isletim::yerine_yaz(yol, std::string("k\0sa\r\n", 6)), std::nullopt);
    EXPECT_EQ(dosya_oku(yol), std::string("k\0sa\r\n", 6));
    EXPECT_THAT(adlar(klasor.yol()), ::testing::ElementsAre("a.json"));
}

TEST(YerineYaz, AFailureNamesItsStepAndLeavesTheTargetAsItWas) {
    ormivast::test::GeciciKlasor klasor;
    // No folder: the temporary file cannot be made.
    const auto yok = isletim::yerine_yaz(klasor / "yok" / "a.json", "x");
    ASSERT_TRUE(yok);
    EXPECT_EQ(yok->adim, Adim::olustur);
    EXPECT_EQ(yok->kod, ENOENT);
    // A non-empty folder in the target's place: the rename fails, and the written temporary file goes.
    fs::create_directories(klasor / "a.json" / "ic");
    const auto klasor_yerinde = isletim::yerine_yaz(klasor / "a.json", "x");
    ASSERT_TRUE(klasor_yerinde);
    EXPECT_EQ(klasor_yerinde->adim, Adim::degistir);
    EXPECT_NE(klasor_yerinde->kod, 0);
    EXPECT_TRUE(fs::is_directory(klasor / "a.json" / "ic"));
    EXPECT_THAT(adlar(klasor.yol()), ::testing::ElementsAre("a.json"));
}

} // namespace
