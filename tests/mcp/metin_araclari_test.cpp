#include "ormivast/cekirdek/ayarlar.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/cekirdek/paralel.h"
#include "ormivast/mcp/metin_araclari.h"
#include "ormivast/mcp_protokol/json_metni.h"
#include "tests/gecici_klasor.h"

#include <gtest/gtest.h>

namespace ormivast::mcp {
namespace {

class MetinAraclari : public ::testing::Test {
protected:
    test::GeciciKlasor dizin;
    Oturum oturum{{}, dizin.yol(), {0x4F, 0x2A, 0x1B}};
    std::size_t olay_sayisi() const { return cekirdek::olaylar::oku(oturum.olay_yolu()).size(); }
};

TEST_F(MetinAraclari, BosMetin) {
    EXPECT_EQ(scan_text(oturum, "").dump(), R"({"findings":[],"counts":{}})");
    EXPECT_EQ(mask_text(oturum, "").dump(), R"({"masked":"","counts":{}})");
    EXPECT_EQ(mask_text(oturum, "plain words").dump(), R"({"masked":"plain words","counts":{}})");
    EXPECT_EQ(olay_sayisi(), 0u);
    EXPECT_TRUE(oturum.eslesme().empty());
}

TEST_F(MetinAraclari, KonumlarKodNoktasiSayar) {
    // U+1F600 is one code point (two UTF-16 units, four UTF-8 bytes).
    EXPECT_EQ(scan_text(oturum, "😀 ali@firma.com.tr é ali@firma.com.tr").dump(),
              R"({"findings":[{"type":"eposta","start":2,"end":18},{"type":"eposta","start":21,"end":37}],)"
              R"("counts":{"eposta":2}})");
    EXPECT_TRUE(oturum.eslesme().empty()); // scanning issues nothing
}

TEST_F(MetinAraclari, MaskelemeAyniDegereAyniYerTutucuVeOlay) {
    EXPECT_EQ(mask_text(oturum, "ali@firma.com.tr, ali@firma.com.tr").dump(),
              R"({"masked":"[ZV4F2A1B_EMAIL_1], [ZV4F2A1B_EMAIL_1]","counts":{"eposta":2}})");
    const auto kayitlar = cekirdek::olaylar::oku(oturum.olay_yolu());
    ASSERT_EQ(kayitlar.size(), 1u);
    EXPECT_EQ(kayitlar[0].olay, "maskele");
    EXPECT_EQ(kayitlar[0].hedef(), "mcp");
    EXPECT_EQ(kayitlar[0].turler(), (cekirdek::olaylar::Sayimlar{{"eposta", 2}}));
}

TEST_F(MetinAraclari, MaskelenmisDegerUzunKelimedeIlkTuruyleBulunur) {
    cekirdek::ayarlar::Ayarlar a;
    a.sozluk = {"Kartal"};
    cekirdek::ayarlar::kaydet(a, oturum.ayar_yolu());
    mask_text(oturum, "Kartal");
    EXPECT_EQ(scan_text(oturum, "SuperKartalX").dump(),
              R"({"findings":[{"type":"ozel","start":5,"end":11}],"counts":{"ozel":1}})");
    // Switched off while running: the next call no longer finds new values of the type.
    a.kapali_turler = {"eposta"};
    cekirdek::ayarlar::kaydet(a, oturum.ayar_yolu());
    EXPECT_EQ(scan_text(oturum, "ali@firma.com.tr").dump(), R"({"findings":[],"counts":{}})");
}

// The text of a call is decoded into the session's buffer: a short text after a long one, and one with a byte that
// is not UTF-8 (decoded the lenient way: one U+FFFD for it), are scanned and masked as they are.
TEST_F(MetinAraclari, TampondaCozulenMetinKendisidir) {
    EXPECT_EQ(scan_text(oturum, std::string(100000, 'a') + " ali@firma.com.tr")["findings"][0]["start"], 100001);
    const Json bozuk = scan_text(oturum, "\xFF ali@firma.com.tr");
    ASSERT_EQ(bozuk["findings"].size(), 1u);
    EXPECT_EQ(bozuk["findings"][0]["start"], 2);
    EXPECT_EQ(bozuk["findings"][0]["end"], 18);
    const std::string maskeli = mask_text(oturum, "x ali@firma.com.tr")["masked"];
    EXPECT_TRUE(maskeli.starts_with("x [")) << maskeli;
    EXPECT_EQ(maskeli.find("ali@"), std::string::npos) << maskeli;
}

// The server writes scan_text's result straight into the answer line: byte for byte what the JSON object would give.
TEST_F(MetinAraclari, ScanTextYazisiNesneninYazisidir) {
    cekirdek::ayarlar::Ayarlar a;
    a.sozluk = {"Proje Kartal"};
    cekirdek::ayarlar::kaydet(a, oturum.ayar_yolu());
    for (const std::string_view metin :
         {"", "plain words", "ali@firma.com.tr", "😀 ali@firma.com.tr é veli@firma.com.tr", "\xFF ali@firma.com.tr \xC3",
          "IBAN TR330006100519786457841326, password = \"hunter2hunter2\" ve Proje Kartal; ali@firma.com.tr\n"
          "AKIAIOSFODNN7EXAMPLE kart 4111 1111 1111 1111 ali@firma.com.tr"}) {
        std::string beklenen = "onceki", yazilan = "onceki";
        json_metni::metin_olarak_yaz(beklenen, scan_text(oturum, metin), 2);
        scan_text_yaz(yazilan, oturum, metin);
        EXPECT_EQ(yazilan, beklenen) << metin;
    }
    // A long text with many findings, its decoding and its list of findings split among threads in stretches; some
    // types come first in later stretches, one only in the last ones.
    std::string uzun;
    for (int i = 0; uzun.size() < 60000; ++i) {
        uzun += "satir " + std::to_string(i) + ": ali" + std::to_string(i % 700) + "@firma.com.tr é 😀";
        if (i % 97 == 13)
            uzun += " IBAN TR330006100519786457841326";
        if (i > 1100 && i % 50 == 0)
            uzun += " AKIAIOSFODNN7EXAMPLE";
        uzun += "\n";
    }
    std::string beklenen = "onceki", yazilan = "onceki"; // written after what the line holds already
    {
        const cekirdek::paralel::detail::AyarKapsami tek({1, 0});
        json_metni::metin_olarak_yaz(beklenen, scan_text(oturum, uzun), 2);
    }
    const cekirdek::paralel::detail::AyarKapsami parcali({4, 512});
    scan_text_yaz(yazilan, oturum, uzun);
    EXPECT_EQ(yazilan, beklenen);
    const Json sonuc = scan_text(oturum, uzun);
    EXPECT_GT(sonuc["findings"].size(), 1000u);
    EXPECT_EQ(sonuc["counts"].size(), 3u) << sonuc["counts"];
}

// A long text's code points decoded while its message is read are those of the text: scanning and masking with
// them give what they give without; they are handed out once, only for that text's own buffer, and not after the
// next message is read.
TEST_F(MetinAraclari, OkurkenCozulenMetinMetninKendisidir) {
    const cekirdek::paralel::detail::AyarKapsami parcali({4, 512});
    std::string uzun;
    for (int i = 0; uzun.size() < 40000; ++i)
        uzun += "satir " + std::to_string(i) + ": ali" + std::to_string(i % 300) + "@firma.com.tr \"é\" 😀 ğ\t" +
                (i % 41 == 7 ? "IBAN TR330006100519786457841326" : "") + "\n";
    for (const std::string& metin : {uzun, "\xF4\x8F\xBF\xBF" + uzun}) { // the second starts with U+10FFFF
        std::string ileti;
        json_metni::yaz(ileti, Json{{"text", metin}});
        MetinHazirligi hazirlik;
        Json okunan = json_metni::oku(ileti, &hazirlik);
        const std::string& text = okunan["text"].get_ref<const std::string&>();
        ASSERT_EQ(text, metin);
        EXPECT_FALSE(hazirlik.al(std::string(text))); // the same bytes elsewhere
        {
            std::optional<MetinHazirligi::Hazir> hazir = hazirlik.al(text);
            ASSERT_TRUE(hazir);
            EXPECT_TRUE(hazir->metin == cekirdek::metin::utf8_den(metin));
            EXPECT_NE(hazir->dar, nullptr); // well-formed text narrows
            EXPECT_FALSE(hazirlik.al(text));
        }
        std::string beklenen, yazilan;
        scan_text_yaz(beklenen, oturum, metin);
        okunan = json_metni::oku(ileti, &hazirlik);
        scan_text_yaz(yazilan, oturum, okunan["text"].get_ref<const std::string&>(), &hazirlik);
        EXPECT_EQ(yazilan, beklenen);
        const std::string maskeli = mask_text(oturum, metin).dump();
        okunan = json_metni::oku(ileti, &hazirlik);
        EXPECT_EQ(mask_text(oturum, okunan["text"].get_ref<const std::string&>(), &hazirlik).dump(), maskeli);
        // For a tool that only wants the code points: the decoded ones when they stand, else its own decoding.
        okunan = json_metni::oku(ileti, &hazirlik);
        std::u32string yedek;
        EXPECT_TRUE(MetinHazirligi::kod_noktalari(&hazirlik, okunan["text"].get_ref<const std::string&>(), yedek) ==
                    cekirdek::metin::utf8_den(metin));
        EXPECT_TRUE(yedek.empty());
        EXPECT_TRUE(MetinHazirligi::kod_noktalari(&hazirlik, okunan["text"].get_ref<const std::string&>(), yedek) ==
                    cekirdek::metin::utf8_den(metin));
        EXPECT_FALSE(yedek.empty());
        okunan = json_metni::oku(ileti, &hazirlik);
        json_metni::oku(R"({"a":1})", &hazirlik);
        EXPECT_FALSE(hazirlik.al(okunan["text"].get_ref<const std::string&>()));
    }
}

} // namespace
} // namespace ormivast::mcp
