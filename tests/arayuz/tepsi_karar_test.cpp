// The plain decisions of the tray controller: counts, the clipboard and result rules, the AI target of the window
// in front, and the Windows settings read on the tray path.

#include "ormivast/arayuz/tepsi.h"
#include "ormivast/gunluk.h"
#include "ormivast/sistem/masaustu.h"
#include "tests/gecici_klasor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

namespace ar = ormivast::arayuz;
namespace tepsi = ormivast::arayuz::tepsi;
namespace masaustu = ormivast::sistem::masaustu;
using ormivast::cekirdek::olaylar::Sayimlar;
using ormivast::cekirdek::tespit::Bulgu;
using ormivast::sistem::pencere::OnPlan;

namespace {

// The expected counts follow from the type and the list order alone; the positions only make the
// findings distinct, and each covers one character, from bas up to bas + 1.
Bulgu bulgu(const char* tur, std::size_t bas) {
    return {tur, "X", bas, bas + 1};
}

// The order is that of first appearance, neither alphabetical nor by size. In the third row token,
// eposta, token, iban, eposta gives token 2, eposta 2, iban 1, although eposta sorts before token.
TEST(TurSayimlari, TurlerIlkGoruldukleriSiradaSayilir) {
    struct Durum {
        std::vector<Bulgu> bulgular;
        Sayimlar sayimlar;
        std::string metin;
    };
    const std::vector<Durum> durumlar = {
        {{}, {}, "{}"},
        {{bulgu("eposta", 0), bulgu("eposta", 5), bulgu("iban", 9)},
         {{"eposta", 2}, {"iban", 1}},
         "{'eposta': 2, 'iban': 1}"},
        {{bulgu("token", 0), bulgu("eposta", 3), bulgu("token", 6), bulgu("iban", 8), bulgu("eposta", 9)},
         {{"token", 2}, {"eposta", 2}, {"iban", 1}},
         "{'token': 2, 'eposta': 2, 'iban': 1}"},
    };
    for (const Durum& d : durumlar) {
        const Sayimlar s = tepsi::tur_sayimlari(d.bulgular);
        EXPECT_EQ(s, d.sayimlar);
        // The text is built from the computed counts, not from the expected ones, so it also shows
        // the order in which tur_sayimlari put them.
        EXPECT_EQ(tepsi::sayim_metni(s), d.metin);
    }
}

// The first argument is the text now on the clipboard, the second the last text the controller
// wrote; nullopt means no text on the clipboard, or nothing written yet.
TEST(PanoKarari, KendiYazisiBosMetinVeYeniMetin) {
    using K = tepsi::PanoKarari;
    const std::optional<QString> yok;
    const QString a = QStringLiteral("a@b.example"), bos;
    EXPECT_EQ(tepsi::pano_karari(a, a), K::yok_say);
    EXPECT_EQ(tepsi::pano_karari(a, QStringLiteral("başka")), K::tara);
    EXPECT_EQ(tepsi::pano_karari(a, yok), K::tara);
    // With no text on the clipboard there is nothing to scan, whatever was written before, so the
    // pending state is cleared.
    EXPECT_EQ(tepsi::pano_karari(yok, a), K::temizle);
    EXPECT_EQ(tepsi::pano_karari(yok, yok), K::temizle);
    EXPECT_EQ(tepsi::pano_karari(bos, yok), K::temizle);
    // The controller wrote the empty text itself: its own write, no job.
    EXPECT_EQ(tepsi::pano_karari(bos, bos), K::yok_say);
}

// The arguments are the result's job number, the latest job number, whether the controller is
// paused, and whether there are findings. A result has to pass the number and pause checks before
// its findings count.
TEST(SonucKarari, EskiVeDuraklatilmisSonuclarDuser) {
    using K = tepsi::SonucKarari;
    EXPECT_EQ(tepsi::sonuc_karari(1, 2, false, true), K::dusur);
    // A number above the latest is dropped as well, so the rule is equality and not "older than".
    EXPECT_EQ(tepsi::sonuc_karari(3, 2, false, false), K::dusur);
    EXPECT_EQ(tepsi::sonuc_karari(2, 2, true, true), K::dusur);
    EXPECT_EQ(tepsi::sonuc_karari(2, 2, false, false), K::temizle);
    EXPECT_EQ(tepsi::sonuc_karari(2, 2, false, true), K::bekle);
}

TEST(AiHedefi, TarayicidaAdresKararVerirBaslikYalnizcaOkunamayincaSayilir) {
    const std::u16string chrome = u"C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe";
    const std::u16string claude = u"C:\\Users\\u\\AppData\\Local\\AnthropicClaude\\app-1.0\\claude.exe";
    const std::u16string notepad = u"C:\\Windows\\System32\\notepad.exe";
    // The first flag says an answer has come, the second that the address could be read, and the
    // text names the AI found in it. A default answer therefore means "still waiting", which is
    // not the same as "unreadable".
    const ar::AdresCevabi bilinmiyor{}, okunamadi{true, false, {}}, baska{true, true, {}},
        chatgpt{true, true, "chatgpt"};
    struct Durum {
        OnPlan p;
        ar::AdresCevabi cevap;
        tepsi::AiHedefi beklenen;
        // How often the address callback must be called: 0 for a desktop program, an ordinary
        // program or a browser without a handle, 1 for a browser with one.
        int sorular;
    };
    // The four rows with the same Chrome title differ only in the answer: waiting gives no target
    // but a pending flag, a read address decides even against the title, and an unreadable one
    // falls back to the title.
    const std::vector<Durum> durumlar = {
        {{claude, u"Claude", 4}, bilinmiyor, {"claude", false}, 0},
        {{notepad, u"Claude - Notepad", 5}, bilinmiyor, {{}, false}, 0},
        {{u"", u"", 0}, bilinmiyor, {{}, false}, 0},
        {{chrome, u"Claude - Google Chrome", 7}, bilinmiyor, {{}, true}, 1},
        {{chrome, u"Claude - Google Chrome", 7}, chatgpt, {"chatgpt", false}, 1},
        {{chrome, u"Claude - Google Chrome", 7}, baska, {{}, false}, 1},
        {{chrome, u"Claude - Google Chrome", 7}, okunamadi, {"claude", false}, 1},
        // Without a handle there is nothing to ask: the title decides.
        {{chrome, u"Claude - Google Chrome", 0}, bilinmiyor, {"claude", false}, 0},
    };
    for (const Durum& d : durumlar) {
        int sorular = 0;
        // The callback stands in for the address query and also checks that the handle and title
        // reach it unchanged.
        const tepsi::AiHedefi h = tepsi::ai_hedefi(d.p, [&](std::uintptr_t hwnd, const std::u16string& baslik) {
            ++sorular;
            EXPECT_EQ(hwnd, d.p.hwnd);
            EXPECT_EQ(baslik, d.p.baslik);
            return d.cevap;
        });
        EXPECT_EQ(h, d.beklenen) << std::string(d.p.baslik.begin(), d.p.baslik.end());
        EXPECT_EQ(sorular, d.sorular);
    }
}

// The second argument is the alert-everywhere setting. It adds an alert where no target was found,
// but a pending address answer still holds the alert back, or a browser would be reported before
// its page is known.
TEST(UyarilsinMi, HerYerdeBeklenenAdresiBekler) {
    EXPECT_TRUE(tepsi::uyarilsin_mi({"claude", false}, false));
    EXPECT_TRUE(tepsi::uyarilsin_mi({"claude", false}, true));
    EXPECT_FALSE(tepsi::uyarilsin_mi({{}, false}, false));
    EXPECT_TRUE(tepsi::uyarilsin_mi({{}, false}, true));
    EXPECT_FALSE(tepsi::uyarilsin_mi({{}, true}, true));
    EXPECT_FALSE(tepsi::uyarilsin_mi({{}, true}, false));
}

// All four combinations are covered: paused hides the findings state, so (true, true) and (true,
// false) give the same name.
TEST(TepsiDurumu, DuraklatmaBulgudanOnceGelir) {
    EXPECT_EQ(tepsi::durum_adi(false, false), QStringLiteral("etkin"));
    EXPECT_EQ(tepsi::durum_adi(false, true), QStringLiteral("bulgu"));
    EXPECT_EQ(tepsi::durum_adi(true, true), QStringLiteral("duraklatildi"));
    EXPECT_EQ(tepsi::durum_adi(true, false), QStringLiteral("duraklatildi"));
}

TEST(WindowsAyarlari, KayitHatasiTepsiYolundaBirKezYazilirVeVarsayilanVerir) {
    ormivast::test::GeciciKlasor klasor;
    // The log has to be set up before the settings are read, because the warnings counted at the
    // end are looked up in this file.
    const auto isleyici = ormivast::gunluk::kur(klasor / "uygulama.log");
    masaustu::Masaustu m;
    // Both values are set to the opposite of the fallback: history on where the default is off,
    // light theme where the default is dark. A default returned later cannot be mistaken for a
    // value that was read.
    m.kayit[u"Software\\Microsoft\\Clipboard"][u"EnableClipboardHistory"] = {masaustu::KayitTuru::Dword, {}, 1};
    m.kayit[u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"][u"SystemUsesLightTheme"] = {
        masaustu::KayitTuru::Dword, {}, 1};
    masaustu::kur(m);
    EXPECT_TRUE(tepsi::pano_gecmisi_acik());
    EXPECT_FALSE(tepsi::gorev_cubugu_koyu_mu());

    // Access denied on both keys: the Windows layer raises, the tray path does not.
    m.anahtar_hatalari[u"Software\\Microsoft\\Clipboard"] = 5;
    m.anahtar_hatalari[u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"] = 5;
    // Installs the edited desktop, so the calls from here on meet the errors.
    masaustu::kur(m);
    EXPECT_THROW(ormivast::sistem::pencere::pano_gecmisi_acik(), ormivast::OsHatasi);
    // Three rounds, because the defaults must come back on every call while the warning is logged
    // on the first one only.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(tepsi::pano_gecmisi_acik());
        EXPECT_TRUE(tepsi::gorev_cubugu_koyu_mu());
    }
    ormivast::gunluk::birak(isleyici);
    masaustu::kur({});
    const std::string gunluk = ormivast::test::dosya_oku(klasor / "uygulama.log");
    // Counts the places where the given text starts in the log; the search moves on by one
    // character after each hit.
    auto say = [&](std::string_view parca) {
        int n = 0;
        for (auto i = gunluk.find(parca); i != std::string::npos; i = gunluk.find(parca, i + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(say("WARNING ormivast.arayuz.tepsi: clipboard history setting unreadable (OsHatasi), default used"), 1);
    EXPECT_EQ(say("WARNING ormivast.arayuz.tepsi: taskbar theme setting unreadable (OsHatasi), default used"), 1);
}

} // namespace
