#include "gecici_klasor.h"
#include "ormivast/isletim.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <thread>
#include <unistd.h>
#include <vector>
#ifndef _WIN32
#include <sys/stat.h>
#endif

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
    EXPECT_EQ(isletim::yerine_yaz(yol, "ilk", ".tmp"), std::nullopt);
    EXPECT_EQ(dosya_oku(yol), "ilk");
    dosya_yaz(yol, std::string(10000, 'x'));
    EXPECT_EQ(isletim::yerine_yaz(yol, std::string("k\0sa\r\n", 6), ".tmp"), std::nullopt);
    EXPECT_EQ(dosya_oku(yol), std::string("k\0sa\r\n", 6));
    EXPECT_THAT(adlar(klasor.yol()), ::testing::ElementsAre("a.json"));
}

// A target whose name is at or near the system's limit still gets a temporary name that fits, cut between characters.
#ifndef _WIN32 // a 255-character name in the temporary folder passes MAX_PATH, which needs long-path support
TEST(YerineYaz, ALongTargetNameStillFitsItsTemporaryName) {
    ormivast::test::GeciciKlasor klasor;
    std::string iki_baytli;
    for (int i = 0; i < 127; ++i)
        iki_baytli += "\xc5\x9f"; // 254 bytes of "ş"
    for (const std::string& ad : {std::string(255, 'a'), std::string(240, 'b') + ".json", iki_baytli + "c"}) {
        const fs::path yol = klasor / ad;
        EXPECT_EQ(isletim::yerine_yaz(yol, "ilk", ".tmp"), std::nullopt) << ad.size();
        EXPECT_EQ(isletim::yerine_yaz(yol, "ikinci", ".tmp"), std::nullopt) << ad.size();
        EXPECT_EQ(dosya_oku(yol), "ikinci");
        EXPECT_THAT(adlar(klasor.yol()), ::testing::ElementsAre(ad));
        fs::remove(yol);
    }
    fs::path gecici;
    const int fd = isletim::gecici_olustur(klasor / iki_baytli, ".tmp", ".x", 0600, gecici);
    ASSERT_GE(fd, 0);
    isletim::kapat(fd);
    const std::string ad = gecici.filename().string();
    EXPECT_LE(ad.size(), 255u);
    EXPECT_TRUE(ad.ends_with(".x"));
    EXPECT_EQ(ad.find(".tmp.") % 2, 0u) << "cut between two-byte characters";
    EXPECT_TRUE(iki_baytli.starts_with(ad.substr(0, ad.find(".tmp."))));
}
#endif

TEST(YerineYaz, AFailureNamesItsStepAndLeavesTheTargetAsItWas) {
    ormivast::test::GeciciKlasor klasor;
    // No folder: the temporary file cannot be made.
    const auto yok = isletim::yerine_yaz(klasor / "yok" / "a.json", "x", ".tmp");
    ASSERT_TRUE(yok);
    EXPECT_EQ(yok->adim, Adim::olustur);
    EXPECT_EQ(yok->kod, ENOENT);
    // A non-empty folder in the target's place: the rename fails, and the written temporary file goes.
    fs::create_directories(klasor / "a.json" / "ic");
    const auto klasor_yerinde = isletim::yerine_yaz(klasor / "a.json", "x", ".tmp");
    ASSERT_TRUE(klasor_yerinde);
    EXPECT_EQ(klasor_yerinde->adim, Adim::degistir);
    EXPECT_NE(klasor_yerinde->kod, 0);
    EXPECT_TRUE(fs::is_directory(klasor / "a.json" / "ic"));
    EXPECT_THAT(adlar(klasor.yol()), ::testing::ElementsAre("a.json"));
}

TEST(GeciciOlustur, NamesItsFileUniquelyBesideTheTargetAndNeverWritesThroughWhatIsThere) {
    ormivast::test::GeciciKlasor klasor;
    const fs::path hedef = klasor / "a.txt";
    fs::path ilk, ikinci;
    const int fd1 = isletim::gecici_olustur(hedef, ".on", ".son", 0640, ilk);
    const int fd2 = isletim::gecici_olustur(hedef, ".on", ".son", 0600, ikinci);
    ASSERT_GE(fd1, 0);
    ASSERT_GE(fd2, 0);
    EXPECT_NE(ilk, ikinci);
    // std::regex, since GoogleTest's own expressions on Windows have no bracket classes.
    EXPECT_TRUE(std::regex_match(ilk.filename().string(), std::regex(R"(a\.txt\.on\.[0-9a-f]+\.son)"))) << ilk;
    EXPECT_EQ(ilk.parent_path(), klasor.yol());
    const std::optional<isletim::Bilgi> b = isletim::bilgi(fd1);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->duzenli);
    EXPECT_EQ(b->boyut, 0);
#ifndef _WIN32 // file modes and symbolic links
    EXPECT_EQ(b->kip & 0600u, 0600u);
    EXPECT_EQ(b->kip & 0007u, 0u);
    EXPECT_EQ(isletim::kip_ver(fd1, 0604), 0);
    EXPECT_EQ(isletim::bilgi(fd1)->kip, 0604u);
#endif
    EXPECT_EQ(isletim::kapat(fd1), 0);
    EXPECT_EQ(isletim::kapat(fd2), 0);
    // What is there already is never opened: creating over it fails.
    dosya_yaz(klasor / "tuzak", "");
    errno = 0;
    EXPECT_EQ(isletim::olustur(klasor / "tuzak", 0600), -1);
    EXPECT_EQ(errno, EEXIST);
#ifndef _WIN32
    // Nor is a link planted under a name followed.
    fs::create_symlink(klasor / "tuzak", klasor / "bag");
    errno = 0;
    EXPECT_EQ(isletim::olustur(klasor / "bag", 0600), -1);
    EXPECT_EQ(errno, EEXIST);
#endif
    // No folder: the error comes through.
    fs::path yok;
    EXPECT_EQ(isletim::gecici_olustur(klasor / "yok" / "a.txt", "", "", 0600, yok), -1);
    EXPECT_EQ(errno, ENOENT);
}

#ifndef _WIN32 // FIFOs and symbolic links
TEST(BeklemedenAc, OpensAFifoWithoutBlockingAndTellsItIsNoFile) {
    ormivast::test::GeciciKlasor klasor;
    const fs::path fifo = klasor / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int fd = isletim::beklemeden_ac(fifo);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(isletim::bilgi(fd));
    EXPECT_FALSE(isletim::bilgi(fd)->duzenli);
    isletim::kapat(fd);
    dosya_yaz(klasor / "a", "abc");
    fs::create_symlink(klasor / "a", klasor / "bag");
    EXPECT_EQ(isletim::beklemeden_ac(klasor / "bag"), -1); // a last link is not followed
    const int dosya = isletim::beklemeden_ac(klasor / "a");
    char tampon[8];
    EXPECT_EQ(isletim::oku(dosya, tampon, sizeof tampon), 3);
    EXPECT_EQ(isletim::oku(dosya, tampon, sizeof tampon), 0);
    EXPECT_EQ(isletim::bilgi(dosya)->boyut, 3);
    isletim::kapat(dosya);
}
#endif

TEST(RastgeleBaytlar, FillsEveryByteAndDiffersBetweenDraws) {
    std::vector<unsigned char> a(4096), b(4096);
    ASSERT_EQ(isletim::rastgele_baytlar(a.data(), a.size()), 0);
    ASSERT_EQ(isletim::rastgele_baytlar(b.data(), b.size()), 0);
    EXPECT_NE(a, b);
    // Some part left unfilled shows as zeros: 16 are expected in 4096 random bytes, 64 are some 12 deviations away.
    EXPECT_LT(std::count(a.begin(), a.end(), 0), 64);
    EXPECT_LT(std::count(b.begin(), b.end(), 0), 64);
}

#ifndef _WIN32 // on Windows a stream counts as quiet at once
// The wait for quiet lasts only while the input stays quiet: input that is already there ends it at once.
TEST(Bellek, BostaBeklemesiGirdiVarkenHemenBiter) {
    int uclar[2];
    ASSERT_EQ(::pipe(uclar), 0);
    const auto sure = [&](std::chrono::milliseconds bekleme, bool bosta) {
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(isletim::bosta_mi(uclar[0], bekleme), bosta);
        return std::chrono::steady_clock::now() - t0;
    };
    EXPECT_GE(sure(30ms, true), 30ms);
    ASSERT_EQ(::write(uclar[1], "x", 1), 1);
    EXPECT_LT(sure(10s, false), 5s);
    ::close(uclar[0]);
    ::close(uclar[1]);
}
#endif

} // namespace
