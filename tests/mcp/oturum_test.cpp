#include "ormivast/cekirdek/metin.h"
#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"
#include "ormivast/mcp/oturum.h"
#include "tests/gecici_klasor.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <thread>

namespace ormivast::mcp {
namespace {

namespace fs = std::filesystem;
namespace ayar = cekirdek::ayarlar;
using cekirdek::metin::utf8_den;
using cekirdek::metin::utf8_ya;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Sayimlar = cekirdek::olaylar::Sayimlar;

constexpr Oturum::Baytlar ORNEK{0x4F, 0x2A, 0x1B};
constexpr std::string_view IBAN = "TR330006100519786457841326";

class OturumTest : public ::testing::Test {
protected:
    Oturum yeni() { return Oturum({}, dizin.yol(), ORNEK); }
    void ayarla(std::vector<std::string> kapali, std::vector<std::string> sozluk) {
        ayar::Ayarlar a;
        a.kapali_turler = std::move(kapali);
        a.sozluk = std::move(sozluk);
        ayar::kaydet(a, dizin / "ayarlar.json");
    }
    // Masks a UTF-8 text and returns the masked text in UTF-8.
    static std::string maske(Oturum& o, std::string_view metin) { return utf8_ya(o.maskele(utf8_den(metin)).metin); }

    test::GeciciKlasor dizin;
};

TEST(OturumOnek, BaytlardanOnek) {
    EXPECT_EQ(detail::onek_yap(ORNEK), U"ZV4F2A1B_");
    EXPECT_EQ(detail::onek_yap({0x00, 0xA0, 0xFF}), U"ZV00A0FF_");
    test::GeciciKlasor d;
    const Oturum o({}, d.yol());
    ASSERT_EQ(o.onek().size(), 9u);
    EXPECT_TRUE(o.onek().starts_with(U"ZV") && o.onek().ends_with(U"_"));
    EXPECT_EQ(o.onek().find_first_not_of(U"0123456789ABCDEF", 2), 8u);
}

TEST_F(OturumTest, KurucuDosyaOkumazYazmaz) {
    const Oturum o({"a", "b"}, dizin.yol() / "veri", ORNEK);
    EXPECT_EQ(o.ayar_yolu(), dizin.yol() / "veri" / "ayarlar.json");
    EXPECT_EQ(o.olay_yolu(), dizin.yol() / "veri" / "olaylar.jsonl");
    EXPECT_EQ(o.kokler().size(), 2u);
    EXPECT_FALSE(fs::exists(dizin.yol() / "veri"));
}

TEST_F(OturumTest, BilinenDegerYokkenKurallarEtkinKurallardir) {
    ayarla({"eposta"}, {"Proje Kartal"});
    Oturum o = yeni();
    // Built-in rules are shared objects; the custom-term rule is made anew, so compare it by type and label.
    const auto turler = [](const std::vector<cekirdek::desenler::Kural>& k) {
        std::vector<std::pair<std::string, std::string>> t;
        for (const auto& kural : k)
            t.emplace_back(kural.tur, kural.etiket);
        return t;
    };
    const auto beklenen =
        cekirdek::desenler::kurallari_kur(std::vector<std::string>{"eposta"}, std::vector<std::string>{"Proje Kartal"});
    const auto kurallar = o.kurallar();
    EXPECT_EQ(turler(kurallar), turler(beklenen));
    EXPECT_TRUE(std::equal(kurallar.begin(), kurallar.end() - 1, beklenen.begin()));
    const Oturum::GeriCozum g = o.geri_coz(U"[ZV4F2A1B_EMAIL_1] [ZV4F2A1B_TERM_2]");
    EXPECT_EQ(g.sayi, 0u);
    EXPECT_THAT(g.bilinmeyen, ElementsAre(U"[ZV4F2A1B_EMAIL_1]", U"[ZV4F2A1B_TERM_2]"));
}

// The rules are made again only when the settings file changes; a call with many custom terms then costs no build.
TEST_F(OturumTest, KurallarAyarDosyasiDegisinceYenidenKurulur) {
    Oturum o = yeni();
    const auto son = [&] { return o.kurallar().back(); };
    ayarla({}, {"Proje Kartal"});
    const cekirdek::desenler::Kural ilk = son();
    EXPECT_EQ(ilk.tur, "ozel");
    EXPECT_EQ(son(), ilk); // the same rule object: nothing was made again
    ayarla({}, {"Proje Atlas"});
    const cekirdek::desenler::Kural ikinci = son();
    EXPECT_NE(ikinci, ilk);
    EXPECT_EQ(o.maskele(U"Proje Atlas, Proje Kartal").metin, U"[ZV4F2A1B_TERM_1], Proje Kartal");
    fs::remove(o.ayar_yolu());
    EXPECT_EQ(o.kurallar().size(), 1 + cekirdek::desenler::KURALLAR().size()); // the known value, the defaults
    EXPECT_EQ(o.ayarlar(), ayar::Ayarlar{});
}

// The file is what counts, not its time and size: a change within one tick of the clock, to a file of the same size,
// is seen too, a type switched back on among it.
TEST_F(OturumTest, AyniBoyVeZamandaDegisenAyarGorulur) {
    Oturum o = yeni();
    ayarla({"eposta"}, {"Proje Kartal"});
    EXPECT_EQ(maske(o, "ali@firma.com.tr Proje Kurtal"), "ali@firma.com.tr Proje Kurtal");
    const auto boy = fs::file_size(o.ayar_yolu());
    const auto zaman = fs::last_write_time(o.ayar_yolu());
    ayarla({"iban__"}, {"Proje Kurtal"});
    fs::last_write_time(o.ayar_yolu(), zaman);
    ASSERT_EQ(fs::file_size(o.ayar_yolu()), boy);
    EXPECT_EQ(maske(o, "ali@firma.com.tr Proje Kurtal"), "[ZV4F2A1B_EMAIL_1] [ZV4F2A1B_TERM_1]");
}

// Calls share the session from several threads: each value still gets one placeholder, and none is lost.
TEST_F(OturumTest, EszamanliCagrilarEslesmeyiBozmaz) {
    Oturum o = yeni();
    std::vector<std::thread> isciler;
    for (int t = 0; t < 4; ++t)
        isciler.emplace_back([&o, t] {
            for (int i = 0; i < 20; ++i) {
                const std::string kendi = "k" + std::to_string(t) + "x" + std::to_string(i) + "@firma.com.tr";
                o.maskele(utf8_den("ortak@firma.com.tr " + kendi));
                o.kurallar();
                o.geri_coz(U"[ZV4F2A1B_EMAIL_1]");
            }
        });
    for (auto& i : isciler)
        i.join();
    EXPECT_EQ(o.yer_tutucu_sayisi(), 81u);
    std::set<std::u32string> degerler;
    for (const auto& [yer_tutucu, deger] : o.eslesme())
        degerler.emplace(deger);
    EXPECT_EQ(degerler.size(), 81u);
}

TEST_F(OturumTest, SayimlarBulgulariIlkGorulmeSirasiylaSayar) {
    Oturum o = yeni();
    const Oturum::Maskeleme m =
        o.maskele(utf8_den("IBAN " + std::string(IBAN) + " ali@firma.com.tr, ali@firma.com.tr"));
    EXPECT_EQ(utf8_ya(m.metin), "IBAN [ZV4F2A1B_IBAN_1] [ZV4F2A1B_EMAIL_1], [ZV4F2A1B_EMAIL_1]");
    EXPECT_EQ(m.sayimlar, (Sayimlar{{"iban", 1}, {"eposta", 2}}));
    EXPECT_EQ(o.turu(U"[ZV4F2A1B_EMAIL_1]"), (std::pair<std::string, std::string>{"eposta", "EMAIL"}));
    // The same value in a later call keeps its placeholder; counts count findings, not new placeholders.
    const Oturum::Maskeleme ikinci = o.maskele(U"ali@firma.com.tr");
    EXPECT_EQ(ikinci.metin, U"[ZV4F2A1B_EMAIL_1]");
    EXPECT_EQ(ikinci.sayimlar, (Sayimlar{{"eposta", 1}}));
    EXPECT_EQ(o.eslesme().size(), 2u);
    // Nothing found: unchanged text, empty counts, mapping kept.
    const Oturum::Maskeleme bos = o.maskele(U"nothing to see");
    EXPECT_EQ(bos.metin, U"nothing to see");
    EXPECT_TRUE(bos.sayimlar.empty());
    EXPECT_EQ(o.eslesme().size(), 2u);
    EXPECT_EQ(o.maskele(U"").metin, U"");
}

// A value found once in a text is masked wherever it stands there, so a second read of the same file in the same
// session gives what the first gave, counts included.
TEST_F(OturumTest, AyniMetinIkinciKezAyniMaskelenir) {
    const std::string metin = "password=Xq7#kT29Lm\nlogin: alice Xq7#kT29Lm\n" + std::string(IBAN) +
                              " paid by ali@firma.com.tr (ali@firma.com.tr)\nagain Xq7#kT29Lm";
    Oturum o = yeni();
    const Oturum::Maskeleme ilk = o.maskele(utf8_den(metin));
    EXPECT_EQ(utf8_ya(ilk.metin), "password=[ZV4F2A1B_SECRET_1]\nlogin: alice [ZV4F2A1B_SECRET_1]\n[ZV4F2A1B_IBAN_1] "
                                  "paid by [ZV4F2A1B_EMAIL_1] ([ZV4F2A1B_EMAIL_1])\nagain [ZV4F2A1B_SECRET_1]");
    EXPECT_EQ(ilk.sayimlar, (Sayimlar{{"gizli", 3}, {"iban", 1}, {"eposta", 2}}));
    const Oturum::Maskeleme ikinci = o.maskele(utf8_den(metin));
    EXPECT_EQ(ikinci.metin, ilk.metin);
    EXPECT_EQ(ikinci.sayimlar, ilk.sayimlar);
    EXPECT_EQ(o.eslesme().size(), 3u);
}

TEST_F(OturumTest, BilinenDegerlerHerYerdeVeHarfDuyarliBulunur) {
    ayarla({}, {"Kartal", "Kartal Holding"});
    Oturum o = yeni();
    EXPECT_EQ(maske(o, "Kartal"), "[ZV4F2A1B_TERM_1]");
    EXPECT_EQ(maske(o, "Kartal Holding"), "[ZV4F2A1B_TERM_2]");
    // The user removes the terms and switches the type off: the known values are still masked, even glued.
    ayarla({"ozel"}, {});
    EXPECT_EQ(maske(o, "xKartal Holdingx and yKartaly"), "x[ZV4F2A1B_TERM_2]x and y[ZV4F2A1B_TERM_1]y");
    EXPECT_EQ(maske(o, "xkartal holdingx"), "xkartal holdingx");
    EXPECT_EQ(o.kurallar().size(), cekirdek::desenler::kurallari_kur(std::vector<std::string>{"ozel"}).size() + 1);
}

// The known-value rules of one call share one pass over the text. Each must still give what the exact finder of its
// own group's values gives, in whatever order the rules run, run twice or on another text in between.
TEST_F(OturumTest, BilinenKurallarOrtakGecisteGrupBulucusuGibiBulur) {
    ayarla({}, {"Kartal", "Kartal Holding"});
    Oturum o = yeni();
    maske(o, "ali@firma.com.tr Kartal veli@firma.com.tr " + std::string(IBAN) + " Kartal Holding");
    std::vector<std::pair<std::string, std::vector<std::u32string>>> gruplar;
    for (const auto& [yer_tutucu, deger] : o.eslesme()) {
        const auto t = o.turu(yer_tutucu);
        ASSERT_TRUE(t);
        auto g = std::find_if(gruplar.begin(), gruplar.end(), [&](const auto& x) { return x.first == t->first; });
        if (g == gruplar.end())
            g = gruplar.insert(g, {t->first, {}});
        g->second.emplace_back(deger);
    }
    ASSERT_EQ(gruplar.size(), 3u);
    const std::u32string metin = utf8_den("xali@firma.com.trx Kartal Holding Kartal " + std::string(IBAN) +
                                          " Kartal HoldingKartal veli@firma.com.tr");
    const std::u32string baska = U"Kartal " + utf8_den(IBAN);
    EXPECT_TRUE(o.kurallar().front().bul(std::u32string_view{}).empty());
    const auto kurallar = o.kurallar();
    for (std::size_t g : {2u, 0u, 2u, 1u}) {
        ASSERT_EQ(kurallar[g].tur, gruplar[g].first);
        const auto bul = detail::birebir_bulucu(gruplar[g].second);
        EXPECT_EQ(kurallar[g].bul(metin), bul(metin)) << g;
        EXPECT_FALSE(kurallar[g].bul(metin).empty()) << g;
        EXPECT_EQ(kurallar[g].bul(baska), bul(baska)) << g;
    }
    // Longest value first, each value's hits left to right, a value found inside longer text too.
    EXPECT_EQ(kurallar[1].bul(metin),
              (std::vector<cekirdek::desenler::Aralik>{{19, 33}, {68, 82}, {19, 25}, {34, 40}, {68, 74}, {82, 88}}));
}

// A scan matches a text with lone surrogates on a copy holding U+FFFD in their place; a known value holding U+FFFD
// is still found only where it stands in the text itself.
TEST_F(OturumTest, YerineKarakterliBilinenDegerYalnizMetindekiYerindeBulunur) {
    ayarla({}, {"Ka\xEF\xBF\xBDrtal"});
    Oturum o = yeni();
    EXPECT_EQ(maske(o, "Ka\xEF\xBF\xBDrtal"), "[ZV4F2A1B_TERM_1]");
    ayarla({"ozel"}, {});
    const std::u32string metin = U"Ka\uFFFDrtal Ka" + std::u32string(1, char32_t{0xD800}) + U"rtal";
    EXPECT_EQ(o.maskele(metin).metin, U"[ZV4F2A1B_TERM_1] Ka" + std::u32string(1, char32_t{0xD800}) + U"rtal");
}

// Rules taken from the session keep finding the values they were made with after later calls have grown the
// mapping, and moved its buffer, many times over.
TEST_F(OturumTest, AlinanBilinenKurallarEslesmeBuyudukceGecerliKalir) {
    Oturum o = yeni();
    maske(o, "ali@firma.com.tr");
    const auto kurallar = o.kurallar();
    std::string cok;
    for (int i = 0; i < 2000; ++i)
        cok += "k" + std::to_string(i) + "@firma.com.tr ";
    maske(o, cok);
    ASSERT_EQ(o.eslesme().size(), 2001u);
    EXPECT_EQ(kurallar.front().bul(U"x ali@firma.com.tr"), (std::vector<cekirdek::desenler::Aralik>{{2, 18}}));
}

TEST_F(OturumTest, KapatilanTurunDegeriIlkTuruyleMaskelenir) {
    Oturum o = yeni();
    EXPECT_EQ(maske(o, "ali@firma.com.tr"), "[ZV4F2A1B_EMAIL_1]");
    ayarla({"eposta"}, {});
    const Oturum::Maskeleme m = o.maskele(U"to: ali@firma.com.tr, veli@firma.com.tr");
    EXPECT_EQ(utf8_ya(m.metin), "to: [ZV4F2A1B_EMAIL_1], veli@firma.com.tr");
    EXPECT_EQ(m.sayimlar, (Sayimlar{{"eposta", 1}}));
}

TEST_F(OturumTest, YabanciOwnPrefixYerTutucuAyrilirVeVerilmez) {
    Oturum o = yeni();
    EXPECT_EQ(maske(o, "[ZV4F2A1B_EMAIL_1] ali@firma.com.tr [EMAIL_1] [ZV000000_EMAIL_1]"),
              "[ZV4F2A1B_EMAIL_1] [ZV4F2A1B_EMAIL_2] [EMAIL_1] [ZV000000_EMAIL_1]");
    EXPECT_THAT(o.ayrilmis(), ElementsAre(U"[ZV4F2A1B_EMAIL_1]"));
    EXPECT_EQ(maske(o, "veli@firma.com.tr"), "[ZV4F2A1B_EMAIL_3]");
}

TEST_F(OturumTest, GeriCozme) {
    Oturum o = yeni();
    maske(o, "ali@firma.com.tr");
    const Oturum::GeriCozum g = o.geri_coz(
        U"[ZV4F2A1B_EMAIL_1] [ZV4F2A1B_EMAIL_9] [ZV4F2A1B_EMAIL_1] [EMAIL_1] [ZV000000_EMAIL_1] [ZV4F2A1B_EMAIL_9] "
        U"[ZV4F2A1B_EMAIL_1]");
    EXPECT_EQ(utf8_ya(g.metin), "ali@firma.com.tr [ZV4F2A1B_EMAIL_9] ali@firma.com.tr [EMAIL_1] [ZV000000_EMAIL_1] "
                                "[ZV4F2A1B_EMAIL_9] ali@firma.com.tr");
    EXPECT_EQ(g.sayi, 3u);
    EXPECT_THAT(g.bilinmeyen, ElementsAre(U"[ZV4F2A1B_EMAIL_9]"));
    EXPECT_THAT(o.ayrilmis(), ElementsAre(U"[ZV4F2A1B_EMAIL_9]"));
    // Each unknown one once, in the order first seen, however they repeat.
    EXPECT_THAT(o.geri_coz(U"[ZV4F2A1B_IBAN_3][ZV4F2A1B_EMAIL_9] [ZV4F2A1B_IBAN_3] [ZV4F2A1B_TERM_2][ZV4F2A1B_EMAIL_9]"
                           U"[ZV4F2A1B_EMAIL_1][ZV4F2A1B_TERM_2]")
                    .bilinmeyen,
                ElementsAre(U"[ZV4F2A1B_IBAN_3]", U"[ZV4F2A1B_EMAIL_9]", U"[ZV4F2A1B_TERM_2]"));

    const Oturum::GeriCozum bos = o.geri_coz(U"");
    EXPECT_EQ(bos.metin, U"");
    EXPECT_EQ(bos.sayi, 0u);
    EXPECT_TRUE(bos.bilinmeyen.empty());
}

TEST(OturumBulucu, EnUzunDegerOnceOrtusmeyenIsabetler) {
    const auto bul = detail::birebir_bulucu({U"aa", U"aaa", U"", U"aa"});
    EXPECT_EQ(bul(U"aaaaa"), (std::vector<cekirdek::desenler::Aralik>{{0, 3}, {0, 2}, {2, 4}}));
    EXPECT_TRUE(bul(U"AAA").empty());
}

TEST(OturumBulucu, TekTekAramaylaAyniSonuc) {
    // The finder against the plain definition: each value, longest first, searched again after each hit.
    std::mt19937 rastgele(7);
    const auto metin_uret = [&](std::size_t n) {
        std::u32string s;
        for (std::size_t i = 0; i < n; ++i)
            s += U"abc\U0001F600"[rastgele() % 4];
        return s;
    };
    for (int tur = 0; tur < 200; ++tur) {
        std::vector<std::u32string> degerler;
        for (int i = 0; i < 1 + static_cast<int>(rastgele() % 6); ++i)
            degerler.push_back(metin_uret(1 + rastgele() % 4));
        const std::u32string metin = metin_uret(rastgele() % 40);
        std::vector<std::u32string> sirali = degerler;
        std::sort(sirali.begin(), sirali.end());
        sirali.erase(std::unique(sirali.begin(), sirali.end()), sirali.end());
        std::stable_sort(sirali.begin(), sirali.end(),
                         [](const auto& a, const auto& b) { return a.size() > b.size(); });
        std::vector<cekirdek::desenler::Aralik> beklenen;
        for (const auto& d : sirali)
            for (std::size_t i = metin.find(d); i != std::u32string::npos; i = metin.find(d, i + d.size()))
                beklenen.emplace_back(i, i + d.size());
        EXPECT_EQ(detail::birebir_bulucu(degerler)(metin), beklenen);
    }
}

// The log is process-wide, so the tests that read it share one file.
class OturumGunlugu : public OturumTest {
protected:
    static void SetUpTestSuite() {
        gunluk_klasoru = new test::GeciciKlasor;
        isleyici = gunluk::kur(*gunluk_klasoru / "mcp.log");
    }
    static void TearDownTestSuite() {
        gunluk::birak(isleyici);
        delete gunluk_klasoru;
    }
    static std::string gunluk_metni() { return test::dosya_oku(*gunluk_klasoru / "mcp.log"); }

    static inline test::GeciciKlasor* gunluk_klasoru = nullptr;
    static inline std::shared_ptr<gunluk::Isleyici> isleyici;
};

TEST_F(OturumGunlugu, BozukAyarDosyasiBirKezUyarir) {
    test::dosya_yaz(dizin / "ayarlar.json", "{not json");
    Oturum o = yeni();
    EXPECT_EQ(maske(o, "ali@firma.com.tr"), "[ZV4F2A1B_EMAIL_1]");
    EXPECT_EQ(maske(o, "veli@firma.com.tr"), "[ZV4F2A1B_EMAIL_2]");
    const std::string gunluk = gunluk_metni();
    const std::string uyari = "WARNING ormivast.mcp: settings file was unreadable; defaults in use";
    ASSERT_THAT(gunluk, HasSubstr(uyari));
    EXPECT_EQ(gunluk.find(uyari), gunluk.rfind(uyari));
}

TEST_F(OturumGunlugu, YazilamayanOlayGunluklenirCagriSurer) {
    fs::create_directory(dizin / "olaylar.jsonl"); // a folder where the file should be
    Oturum o = yeni();
    o.olay("maskele", {{"eposta", 1}});
    EXPECT_THAT(gunluk_metni(), HasSubstr("ERROR ormivast.mcp: event not written: OsHatasi"));
    EXPECT_THROW(o.olay("bilinmeyen"), DegerHatasi);
}

TEST_F(OturumGunlugu, OlayHedefiMcp) {
    Oturum o = yeni();
    o.olay("maskele", {{"iban", 2}});
    const auto kayitlar = cekirdek::olaylar::oku(o.olay_yolu());
    ASSERT_EQ(kayitlar.size(), 1u);
    EXPECT_EQ(kayitlar[0].olay, "maskele");
    EXPECT_EQ(kayitlar[0].hedef(), "mcp");
    EXPECT_EQ(kayitlar[0].turler(), (Sayimlar{{"iban", 2}}));
}

} // namespace
} // namespace ormivast::mcp
