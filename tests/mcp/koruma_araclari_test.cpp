#include "ormivast/cekirdek/ayarlar.h"
#include "ormivast/cekirdek/olaylar.h"
#include "ormivast/mcp/koruma_araclari.h"
#include "ormivast/mcp/metin_araclari.h"
#include "ormivast/sistem/masaustu.h"
#include "ormivast/sistem/pano.h"
#include "tests/gecici_klasor.h"
#include "tests/mcp/arac_testi.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace ormivast::mcp {
namespace {

namespace fs = std::filesystem;
namespace masaustu = sistem::masaustu;
using test::ret;
using ::testing::HasSubstr;
using ::testing::Not;

class KorumaAraclari : public test::GunlukluTest {
protected:
#ifndef _WIN32 // the stand-in desktop; on Windows the system's own clipboard serves
    void SetUp() override {
        masaustu::Masaustu m;
        m.pano_var = true;
        masaustu::kur(m);
    }
#endif
    static std::u16string pano() { return sistem::pano::oku().value_or(u"(no text)"); }

    void ayar_yaz(const cekirdek::ayarlar::Ayarlar& a) const { cekirdek::ayarlar::kaydet(a, oturum.ayar_yolu()); }
    cekirdek::ayarlar::Ayarlar ayar() const { return cekirdek::ayarlar::yukle(oturum.ayar_yolu()).ayarlar; }
    std::string ayar_baytlari() const { return test::dosya_oku(oturum.ayar_yolu()); }
    // The settings file's identity in its file system (inode, file index): a save puts a new file in place.
    unsigned long long inode() const {
#ifdef _WIN32
        const HANDLE h =
            CreateFileW(oturum.ayar_yolu().c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        BY_HANDLE_FILE_INFORMATION b{};
        GetFileInformationByHandle(h, &b);
        CloseHandle(h);
        return (static_cast<unsigned long long>(b.nFileIndexHigh) << 32) | b.nFileIndexLow;
#else
        struct stat d {};
        ::stat(oturum.ayar_yolu().c_str(), &d);
        return d.st_ino;
#endif
    }
    std::size_t olay_sayisi() const { return cekirdek::olaylar::oku(oturum.olay_yolu()).size(); }

    test::GeciciKlasor dizin;
    Oturum oturum{{}, dizin.yol(), {0x4F, 0x2A, 0x1B}};
};

TEST_F(KorumaAraclari, PanoyaGercekDegerGider) {
    mask_text(oturum, "ali@firma.com.tr");
    const Json r =
        copy_restored_to_clipboard(oturum, "to [ZV4F2A1B_EMAIL_1], [ZV4F2A1B_EMAIL_1] [ZV4F2A1B_IBAN_7] [X_1]");
    EXPECT_EQ(r.dump(), R"({"restored":2,"unknown_placeholders":["[ZV4F2A1B_IBAN_7]"]})");
    EXPECT_EQ(pano(), u"to ali@firma.com.tr, ali@firma.com.tr [ZV4F2A1B_IBAN_7] [X_1]");
    const auto k = cekirdek::olaylar::oku(oturum.olay_yolu());
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0].olay, "geri_coz");
    EXPECT_EQ(k[0].hedef(), "mcp");
    EXPECT_TRUE(k[0].turler().empty());

    // Without placeholders: the text goes as it is, and the restore is still recorded.
    EXPECT_EQ(copy_restored_to_clipboard(oturum, "düz 😀").dump(), R"({"restored":0,"unknown_placeholders":[]})");
    EXPECT_EQ(pano(), u"düz 😀");
    EXPECT_EQ(olay_sayisi(), 3u);
    EXPECT_THAT(gunluk_metni(), Not(HasSubstr("ali@")));
}

#ifndef _WIN32 // failures played by the stand-in desktop
TEST_F(KorumaAraclari, PanoYazilamazsaHataTuruVeOlayYok) {
    masaustu::duzenle([](masaustu::Masaustu& m) { m.pano_mesgul = true; });
    EXPECT_EQ(ret([&] { copy_restored_to_clipboard(oturum, "x"); }), "Clipboard not available: PanoMesgul");
    masaustu::duzenle([](masaustu::Masaustu& m) {
        m.pano_mesgul = false;
        m.hatalar["SetClipboardData"] = 5;
    });
    EXPECT_EQ(ret([&] { copy_restored_to_clipboard(oturum, "x"); }), "Clipboard not available: OSError");
    EXPECT_EQ(olay_sayisi(), 0u);
}
#endif

TEST_F(KorumaAraclari, TerimSinirlari) {
    EXPECT_EQ(ret([&] { add_custom_terms(oturum, std::vector<std::string>(501, "a")); }), "At most 500 terms per call");
    // Counted in code points on the entry as passed: blanks that cleaning would drop count too.
    EXPECT_EQ(ret([&] {
                  add_custom_terms(oturum, {"ok", "x" + std::string(200, ' ')});
              }),
              "A term may have at most 200 characters");
    EXPECT_FALSE(fs::exists(oturum.ayar_yolu())); // refused calls save nothing

    std::vector<std::string> terimler;
    for (int i = 0; i < 500; ++i)
        terimler.push_back("terim " + std::to_string(i));
    terimler[0] = std::string(200, 'x');
    std::string yuz_kod_noktasi; // 200 code points, 400 bytes
    for (int i = 0; i < 200; ++i)
        yuz_kod_noktasi += "ş";
    terimler[1] = yuz_kod_noktasi;
    EXPECT_EQ(add_custom_terms(oturum, terimler).dump(), R"({"added":500,"total":500})");
    EXPECT_EQ(ayar().sozluk.size(), 500u);
}

TEST_F(KorumaAraclari, TerimlerTemizlenipSonaEklenir) {
    cekirdek::ayarlar::Ayarlar a;
    a.sozluk = {"Proje Kartal", "İstanbul Ofisi"};
    a.kapali_turler = {"iban"};
    a.tema = "koyu";
    ayar_yaz(a);
    EXPECT_EQ(
        add_custom_terms(oturum, {"  yeni   terim ", "PROJE KARTAL", "Gizli Müşteri", "gizli müşteri", " "}).dump(),
        R"({"added":2,"total":4})");
    a.sozluk = {"Proje Kartal", "İstanbul Ofisi", "yeni terim", "Gizli Müşteri"};
    EXPECT_EQ(ayar(), a); // every other field as it was
    EXPECT_THAT(gunluk_metni(), HasSubstr("INFO ormivast.mcp: add_custom_terms: 2 added\r\n"));
    EXPECT_THAT(gunluk_metni(), Not(HasSubstr("Kartal")));
    EXPECT_EQ(olay_sayisi(), 0u);
}

TEST_F(KorumaAraclari, BosTerimListesiDeKaydeder) {
    EXPECT_EQ(add_custom_terms(oturum, {}).dump(), R"({"added":0,"total":0})");
    EXPECT_TRUE(fs::exists(oturum.ayar_yolu()));
    const auto dugum = inode();
    EXPECT_EQ(add_custom_terms(oturum, {}).dump(), R"({"added":0,"total":0})");
    EXPECT_NE(inode(), dugum);
    // A broken file is set aside; the defaults with the change are saved.
    test::dosya_yaz(oturum.ayar_yolu(), "{bozuk");
    EXPECT_EQ(add_custom_terms(oturum, {"Kartal"}).dump(), R"({"added":1,"total":1})");
    EXPECT_EQ(ayar().sozluk, std::vector<std::string>{"Kartal"});
    EXPECT_TRUE(fs::exists(oturum.ayar_yolu().string() + ".bozuk"));
    EXPECT_THAT(gunluk_metni(), HasSubstr("WARNING ormivast.mcp: settings file was unreadable; defaults in use"));
}

TEST_F(KorumaAraclari, TurlerYalnizcaAcilir) {
    cekirdek::ayarlar::Ayarlar a;
    a.kapali_turler = {"iban", "elle", "eposta", "tckn"};
    a.sozluk = {"Kartal"};
    ayar_yaz(a);
    EXPECT_EQ(enable_detection_types(oturum, {"eposta", "token", "eposta", "iban"}).dump(),
              R"({"enabled":["eposta","token","eposta","iban"],"still_disabled":["elle","tckn"]})");
    a.kapali_turler = {"elle", "tckn"};
    EXPECT_EQ(ayar(), a);
    // Nothing named: saved all the same (a new file took the old one's place), with the same bytes.
    const std::string once = ayar_baytlari();
    const auto dugum = inode();
    EXPECT_EQ(enable_detection_types(oturum, {}).dump(), R"({"enabled":[],"still_disabled":["elle","tckn"]})");
    EXPECT_EQ(ayar_baytlari(), once);
    EXPECT_NE(inode(), dugum);
    EXPECT_EQ(olay_sayisi(), 0u);
}

TEST_F(KorumaAraclari, BilinmeyenTurButunCagriyiReddeder) {
    cekirdek::ayarlar::Ayarlar a;
    a.kapali_turler = {"iban"};
    ayar_yaz(a);
    const std::string once = ayar_baytlari();
    EXPECT_EQ(ret([&] {
                  enable_detection_types(oturum, {"iban", "elle", "it's", "elle"});
              }),
              "Unknown types ['elle', \"it's\", 'elle']; valid: ['ozel_anahtar', 'api_anahtari', 'token', 'gizli', "
              "'iban', 'kredi_karti', 'tckn', 'eposta', 'ozel']");
    EXPECT_EQ(ayar_baytlari(), once);
    EXPECT_EQ(ayar().kapali_turler, std::vector<std::string>{"iban"});
}

TEST(ListeYazisi, TirnakVeKacislar) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> durumlar = {
        {{}, "[]"},
        {{"a", "b"}, "['a', 'b']"},
        {{"it's"}, "[\"it's\"]"},
        {{"a'\"b"}, "['a\\'\"b']"},
        {{"\"q\""}, "['\"q\"']"},
        {{"x\\y\n\t\r\x01\x7f"}, "['x\\\\y\\n\\t\\r\\x01\\x7f']"},
        {{"é\u2028"}, "['é\\u2028']"},
    };
    for (const auto& [ogeler, yazi] : durumlar)
        EXPECT_EQ(detail::liste_yazisi(ogeler), yazi);
}

} // namespace
} // namespace ormivast::mcp
