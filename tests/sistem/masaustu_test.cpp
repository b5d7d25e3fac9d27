#include "ormivast/sistem/masaustu.h"
#include "ormivast/sistem/pano.h"
#include "ormivast/sistem/pencere.h"
#include "tests/sistem/ortam.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace ormivast::sistem {
namespace {

namespace fs = std::filesystem;

class TaklitDosyasi : public test::Masaustu {
protected:
    void SetUp() override {
        test::Masaustu::SetUp();
        // The process id in the name keeps test processes that run side by side from sharing a
        // file.
        yol_ = fs::temp_directory_path() / ("ormivast-taklit-" + std::to_string(::getpid()) + ".json");
        ::setenv("ORMIVAST_TAKLIT", yol_.c_str(), 1);
    }
    // The variable goes before the file and the final reset, so later tests in this process are
    // not tied to the file.
    void TearDown() override {
        ::unsetenv("ORMIVAST_TAKLIT");
        fs::remove(yol_);
        test::Masaustu::TearDown();
    }
    // Writes the file and moves its time on, so a rewrite within the clock's resolution is still seen.
    void yaz(const std::string& metin) {
        std::ofstream(yol_, std::ios::binary) << metin;
        // The step grows with each write: the first is dated one second ahead, the second two.
        fs::last_write_time(yol_, fs::file_time_type::clock::now() + std::chrono::seconds(++adim_));
    }
    fs::path yol_;
    int adim_ = 0;
};

TEST_F(TaklitDosyasi, TheFileSetsTheDesktopAndIsReadAgainWhenItChanges) {
    yaz(R"({"on_plan": 4242,
            "pencereler": [{"hwnd": 4242, "yol": "C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe",
                            "baslik": "Claude – Google Chrome", "adres": "claude.ai/new"}],
            "pano": "copied",
            "kayit": {"Software\\Microsoft\\Clipboard": {"EnableClipboardHistory": 1}}})");
    EXPECT_EQ(pencere::on_plan(), (pencere::OnPlan{u"C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe",
                                                   u"Claude – Google Chrome", 4242}));
    EXPECT_EQ(masaustu::durum().pencereler.at(4242).adres, u"claude.ai/new");
    EXPECT_EQ(pano::oku(), u"copied");
    EXPECT_TRUE(pencere::pano_gecmisi_acik());

    // A new file replaces the whole state, so the window and clipboard text it leaves out are
    // gone. The text "1" does not count as the number 1, and the injected error outweighs
    // "animasyon": false, so animations read as on.
    yaz(R"({"kayit": {"Software\\Microsoft\\Clipboard": {"EnableClipboardHistory": {"tur": "REG_SZ", "deger": "1"}}},
            "hatalar": {"SystemParametersInfoW": 5}, "animasyon": false})");
    EXPECT_EQ(pencere::on_plan(), (pencere::OnPlan{u"", u"", 0}));
    EXPECT_EQ(pano::oku(), std::nullopt);
    EXPECT_FALSE(pencere::pano_gecmisi_acik());
    EXPECT_TRUE(pencere::animasyonlar_acik());
}

TEST_F(TaklitDosyasi, ABrokenFileLeavesTheDesktopAsItWas) {
    yaz(R"({"pano": "kept"})");
    EXPECT_EQ(pano::oku(), u"kept");
    // The text breaks off inside a string and cannot be parsed.
    yaz(R"({"pano": "half-writ)");
    EXPECT_EQ(pano::oku(), u"kept");
    // Called directly, json_den throws on a type name it does not accept.
    EXPECT_THROW(masaustu::json_den(R"({"kayit": {"K": {"V": {"tur": "REG_NONE", "deger": 1}}}})"), DegerHatasi);
}

TEST_F(TaklitDosyasi, SettingTheStateInProcessHoldsUntilTheFileChanges) {
    yaz(R"({"pano": "from the file"})");
    // This read takes in the file first; otherwise its content could still be pending when duzenle
    // sets the text.
    EXPECT_EQ(pano::oku(), u"from the file");
    duzenle([](masaustu::Masaustu& m) { m.pano = u"from the test"; });
    EXPECT_EQ(pano::oku(), u"from the test");
    yaz(R"({"pano": "changed file"})");
    EXPECT_EQ(pano::oku(), u"changed file");
}

} // namespace
} // namespace ormivast::sistem
