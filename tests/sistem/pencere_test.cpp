#include "ormivast/sistem/pencere.h"
#include "tests/sistem/ortam.h"

namespace ormivast::sistem {
namespace {

using masaustu::KayitDegeri;
using masaustu::KayitTuru;
using Pencere = test::Masaustu;

constexpr char16_t PANO[] = u"Software\\Microsoft\\Clipboard";
constexpr char16_t TEMA[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

TEST_F(Pencere, OnPlanIsEmptyWithoutAForegroundWindow) {
    EXPECT_EQ(pencere::on_plan(), (pencere::OnPlan{u"", u"", 0}));
}

TEST_F(Pencere, OnPlanGivesPathTitleAndHandleOfTheWindowInFront) {
    // The second window is there to show that the handle in on_plan picks the entry.
    duzenle([](masaustu::Masaustu& m) {
        m.pencereler[0x30AB2] = {u"C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe", u"Claude 😀", {}, 0};
        m.pencereler[0x1001] = {u"", u"elevated", {}, 0};
        m.on_plan = 0x30AB2;
    });
    EXPECT_EQ(pencere::on_plan(),
              (pencere::OnPlan{u"C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe", u"Claude 😀", 0x30AB2}));
    // A process that cannot be opened keeps its title and handle.
    duzenle([](masaustu::Masaustu& m) { m.on_plan = 0x1001; });
    EXPECT_EQ(pencere::on_plan(), (pencere::OnPlan{u"", u"elevated", 0x1001}));
    // A window that closed while it was read.
    duzenle([](masaustu::Masaustu& m) { m.on_plan = 0x5555; });
    EXPECT_EQ(pencere::on_plan(), (pencere::OnPlan{u"", u"", 0x5555}));
}

// One stored value with the three answers it must lead to, since the test writes the same value
// under all three names.
struct KayitOrnegi {
    std::optional<KayitDegeri> deger; // nothing: the value is missing
    bool gecmis;                      // pano_gecmisi_acik with this EnableClipboardHistory
    bool koyu;                        // gorev_cubugu_koyu_mu with this SystemUsesLightTheme
    bool uygulama_koyu;               // uygulamalar_koyu_mu with this AppsUseLightTheme
};

// Numbers count in both widths, text and binary data do not. The history is on for exactly 1 and
// apps are dark for exactly 0. The taskbar is dark for 0 and also when the value is missing, yet a
// value of the wrong type makes it light, so wrong and missing are different cases.
TEST_F(Pencere, RegistrySettingsCountOnlyTheRightNumber) {
    const KayitOrnegi ornekler[] = {
        {std::nullopt, false, true, false},
        {KayitDegeri{KayitTuru::Dword, u"", 0}, false, true, true},
        {KayitDegeri{KayitTuru::Dword, u"", 1}, true, false, false},
        {KayitDegeri{KayitTuru::Dword, u"", 2}, false, false, false},
        {KayitDegeri{KayitTuru::Qword, u"", 1}, true, false, false},
        {KayitDegeri{KayitTuru::Qword, u"", 0}, false, true, true},
        {KayitDegeri{KayitTuru::Sz, u"1", 0}, false, false, false},
        {KayitDegeri{KayitTuru::Sz, u"0", 0}, false, false, false},
        {KayitDegeri{KayitTuru::Ikili, u"", 1}, false, false, false},
    };
    for (const auto& o : ornekler) {
        // Clearing removes the previous row's values and also creates the keys, so the first row
        // tests a missing value under an existing key. The missing keys have their own test below.
        duzenle([&](masaustu::Masaustu& m) {
            m.kayit[PANO].clear();
            m.kayit[TEMA].clear();
            if (o.deger) {
                m.kayit[PANO][u"EnableClipboardHistory"] = *o.deger;
                m.kayit[TEMA][u"SystemUsesLightTheme"] = *o.deger;
                m.kayit[TEMA][u"AppsUseLightTheme"] = *o.deger;
            }
        });
        EXPECT_EQ(pencere::pano_gecmisi_acik(), o.gecmis) << static_cast<int>(o.deger ? o.deger->tur : KayitTuru{});
        EXPECT_EQ(pencere::gorev_cubugu_koyu_mu(), o.koyu);
        EXPECT_EQ(pencere::uygulamalar_koyu_mu(), o.uygulama_koyu);
    }
}

TEST_F(Pencere, MissingKeysGiveTheDefaultsAndOtherFailuresReachTheCaller) {
    // The fresh desktop has no keys at all, and the answers equal those for a missing value.
    EXPECT_FALSE(pencere::pano_gecmisi_acik());
    EXPECT_TRUE(pencere::gorev_cubugu_koyu_mu());
    EXPECT_FALSE(pencere::uygulamalar_koyu_mu());
    EXPECT_EQ(pencere::windows_derlemesi(), 0u); // the stand-in is no Windows build
    duzenle([](masaustu::Masaustu& m) {
        // A key that exists but cannot be opened must not pass for a missing one, or the defaults
        // would hide the error.
        m.anahtar_hatalari[PANO] = 5;
        m.anahtar_hatalari[TEMA] = 5;
    });
    try {
        pencere::pano_gecmisi_acik();
        ADD_FAILURE() << "no error";
    } catch (const OsHatasi& e) {
        EXPECT_EQ(e.kod(), 5);
    }
    EXPECT_THROW(pencere::gorev_cubugu_koyu_mu(), OsHatasi);
    EXPECT_THROW(pencere::uygulamalar_koyu_mu(), OsHatasi);
    duzenle([](masaustu::Masaustu& m) {
        m.anahtar_hatalari.clear();
        // With the key open and a valid value in place, the failing query is the one thing left
        // that can throw.
        m.kayit[TEMA][u"SystemUsesLightTheme"] = {KayitTuru::Dword, u"", 1};
        m.hatalar["RegQueryValueExW"] = 1018;
    });
    EXPECT_THROW(pencere::gorev_cubugu_koyu_mu(), OsHatasi);
}

TEST_F(Pencere, AnimationsFollowTheSettingAndCountAsOnWhenItCannotBeRead) {
    EXPECT_TRUE(pencere::animasyonlar_acik());
    duzenle([](masaustu::Masaustu& m) { m.animasyon = false; });
    EXPECT_FALSE(pencere::animasyonlar_acik());
    // The setting is still false from the step above, so the answer true can come only from the
    // failed read.
    duzenle([](masaustu::Masaustu& m) { m.hatalar["SystemParametersInfoW"] = 87; });
    EXPECT_TRUE(pencere::animasyonlar_acik());
}

TEST_F(Pencere, ForegroundPermissionIsHandedOver) {
    pencere::one_gecmeye_izin_ver();
    EXPECT_TRUE(masaustu::durum().one_gecme_izni);
}

} // namespace
} // namespace ormivast::sistem
