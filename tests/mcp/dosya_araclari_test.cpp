#include "ormivast/cekirdek/olaylar.h"
#include "ormivast/isletim.h"
#include "ormivast/mcp/dosya_araclari.h"
#include "ormivast/mcp/dosya_sistemi.h"
#include "ormivast/mcp/yol.h"
#include "ormivast/mcp_protokol/json_metni.h"
#include "tests/gecici_klasor.h"
#include "tests/mcp/arac_testi.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ormivast::mcp {
namespace {

namespace fs = std::filesystem;
using test::ret;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::string_view EPOSTA = "ali@firma.com.tr";
constexpr std::string_view IBAN = "TR33 0006 1005 1978 6457 8413 26";

class DosyaAraclari : public test::GunlukluTest {
protected:
    // The allowed folder lies one level down, so what lands beside it can be seen.
    void SetUp() override { fs::create_directory(kok); }

    // The resolved text of a name in the allowed folder, or of a whole path.
    std::string yazi(const char* ad) const { return yol::yazi(kok / ad); }
    static std::string yazi(const fs::path& p) { return yol::yazi(p); }

    std::set<std::string> adlar(const fs::path& klasor) const {
        std::set<std::string> s;
        for (const auto& g : fs::directory_iterator(klasor))
            s.insert(g.path().filename().string());
        return s;
    }

    std::vector<cekirdek::olaylar::Kayit> olaylar() const { return cekirdek::olaylar::oku(oturum.olay_yolu()); }

    Json oku(const char* ad) { return read_file_masked(oturum, yazi(ad)); }
    Json yaz(const char* ad, std::string_view icerik, bool overwrite = false) {
        return write_file_restored(oturum, yazi(ad), icerik, overwrite);
    }

    // `icerik` masked through "kaynak.txt".
    std::string oku_metni(const std::string& icerik) {
        test::dosya_yaz(kok / "kaynak.txt", icerik);
        return oku("kaynak.txt")["content"];
    }

    test::GeciciKlasor dizin;
    test::GeciciKlasor taban;
    const fs::path kok = taban / "izinli";
    Oturum oturum{{kok.string()}, dizin.yol(), {0x4F, 0x2A, 0x1B}};
};

TEST_F(DosyaAraclari, OkurMaskelerOlayYazarGunluge) {
    test::dosya_yaz(kok / ".env", "MAIL=" + std::string(EPOSTA) + "\r\nIBAN=" + std::string(IBAN) + "\r\n");
    const Json r = oku(".env");
    EXPECT_EQ(r.dump(), R"({"path":)" + Json(yazi(".env")).dump() +
                            R"(,"content":"MAIL=[ZV4F2A1B_EMAIL_1]\nIBAN=[ZV4F2A1B_IBAN_1]\n",)"
                            R"("counts":{"eposta":1,"iban":1}})");
    const auto k = olaylar();
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].olay, "maskele");
    EXPECT_EQ(k[0].hedef(), "mcp");
    EXPECT_EQ(k[0].turler(), (cekirdek::olaylar::Sayimlar{{"eposta", 1}, {"iban", 1}}));
    EXPECT_THAT(gunluk_metni(), HasSubstr("INFO ormivast.mcp: read_file_masked: {'eposta': 1, 'iban': 1}\r\n"));

    // Nothing found: no event, and an empty pair of braces in the log.
    test::dosya_yaz(kok / "duz.txt", "plain");
    EXPECT_EQ(oku("duz.txt")["content"], "plain");
    EXPECT_EQ(olaylar().size(), 1u);
    EXPECT_THAT(gunluk_metni(), HasSubstr("read_file_masked: {}\r\n"));
    EXPECT_THAT(gunluk_metni(), Not(HasSubstr(std::string(EPOSTA))));
}

// The answer written straight into the line is the result object written as a string, byte for byte: nothing
// found, several types, escapes and non-ASCII in the text and the path, an empty file, and a warm session.
TEST_F(DosyaAraclari, YazilanCevapSonucNesnesininMetnidir) {
    Oturum ikinci{{kok.string()}, dizin.yol(), {0x4F, 0x2A, 0x1B}};
    const std::string dolu = "MAIL=" + std::string(EPOSTA) + "\r\nIBAN=" + std::string(IBAN) +
                             "\r\n\"q\" \\ \t \x01 \xC3\xA9 \xF0\x9F\x98\x80 password=hunter2hunter2 " +
                             std::string(EPOSTA);
    for (const std::string& icerik : {std::string("plain"), std::string(), dolu, dolu}) {
        test::dosya_yaz(kok / "\xC3\xA7 \xC5\x9F.txt", icerik);
        std::string beklenen = "onceki", yazilan = "onceki";
        json_metni::metin_olarak_yaz(beklenen, oku("\xC3\xA7 \xC5\x9F.txt"), 2);
        read_file_masked_yaz(yazilan, ikinci, yazi("\xC3\xA7 \xC5\x9F.txt"));
        EXPECT_EQ(yazilan, beklenen) << icerik;
    }
    std::string cikis;
    EXPECT_EQ(ret([&] { read_file_masked_yaz(cikis, ikinci, yazi("yok.txt")); }), "Not a file: " + yazi("yok.txt"));
    EXPECT_EQ(cikis, "");
}

TEST_F(DosyaAraclari, IkiMilyonBaytOkunurBirFazlasiReddedilir) {
    test::dosya_yaz(kok / "tam.txt", std::string(2000000, 'a'));
    EXPECT_EQ(oku("tam.txt")["content"].get_ref<const std::string&>().size(), 2000000u);
    test::dosya_yaz(kok / "fazla.txt", std::string(2000001, 'a'));
    EXPECT_EQ(ret([&] { oku("fazla.txt"); }), "File is larger than 2000000 bytes");
}

// The decoded text's buffer is kept from one read to the next: a shorter file after a longer one is read as it
// is, and after the buffer is given back a read works as before.
TEST_F(DosyaAraclari, KisaDosyaUzunundanSonraKendisiOkunur) {
    const std::string uzun = std::string(300000, 'a') + " " + std::string(EPOSTA) + "\n", kisa = "kisa metin\n";
    test::dosya_yaz(kok / "uzun.txt", uzun);
    test::dosya_yaz(kok / "kisa.txt", kisa);
    const Json ilk = oku("uzun.txt");
    EXPECT_EQ(oku("kisa.txt")["content"], kisa);
    EXPECT_EQ(oku("uzun.txt"), ilk);
    oturum.tamponu_birak();
    EXPECT_TRUE(oturum.metin_tamponu().metin.empty());
    EXPECT_EQ(oku("uzun.txt"), ilk);
    EXPECT_EQ(oku("kisa.txt")["content"], kisa);
}

TEST_F(DosyaAraclari, BomVeSatirSonlariOkurkenDuzelir) {
    const std::vector<std::pair<std::string, std::string>> durumlar = {
        {"\xEF\xBB\xBF"
         "a\r\nb",
         "a\nb"},
        {"a\rb\r\n\r\nc\n", "a\nb\n\nc\n"},
        {"\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx"}, // only the leading mark is dropped
        {"\xEF\xBB\xBF", ""},
        {"\r\r\n", "\n\n"},
        {"a\r", "a\n"},
        {"\xEF\xBB\xBF\r\nx\r\r", "\nx\n\n"},
    };
    for (const auto& [bayt, icerik] : durumlar) {
        test::dosya_yaz(kok / "f.txt", bayt);
        EXPECT_EQ(oku("f.txt")["content"], icerik) << testing::PrintToString(bayt);
    }
}

TEST_F(DosyaAraclari, Utf8OlmayanReddedilir) {
    for (const std::string bayt : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "ok\xE2\x82", "\xFF", "a\x80"}) {
        test::dosya_yaz(kok / "b.bin", bayt);
        EXPECT_EQ(ret([&] { oku("b.bin"); }), "Not a UTF-8 text file") << testing::PrintToString(bayt);
    }
}

TEST_F(DosyaAraclari, DosyaOlmayanHicbirSeyOkunmaz) {
    fs::create_directory(kok / "klasor");
    for (const char* ad : {"klasor", "yok.txt"})
        EXPECT_EQ(ret([&] { oku(ad); }), "Not a file: " + yazi(ad)) << ad;
    EXPECT_EQ(ret([&] { read_file_masked(oturum, yazi(kok)); }), "Not a file: " + yazi(kok));
#ifndef _WIN32 // FIFOs and symbolic links
    // A FIFO nobody writes to would block a plain open for ever.
    ASSERT_EQ(::mkfifo((kok / "boru").c_str(), 0600), 0);
    EXPECT_EQ(ret([&] { oku("boru"); }), "Not a file: " + yazi("boru"));
    // A link out of the folder is refused by the sandbox; one inside it is read at its target.
    test::dosya_yaz(taban / "disari.txt", std::string(EPOSTA));
    fs::create_symlink(taban / "disari.txt", kok / "kacis");
    EXPECT_THAT(ret([&] { oku("kacis"); }), ::testing::StartsWith("Path is outside the allowed folders: "));
    test::dosya_yaz(kok / "ic.txt", "x");
    fs::create_symlink(kok / "ic.txt", kok / "bag");
    EXPECT_EQ(oku("bag")["path"], yazi("ic.txt"));
#endif
}

#ifndef _WIN32 // access is a matter of file modes here, of access lists on Windows
TEST_F(DosyaAraclari, OkunamayanDosyaGenelHatadir) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    test::dosya_yaz(kok / "gizli.txt", "x");
    fs::permissions(kok / "gizli.txt", fs::perms::none);
    EXPECT_THROW(oku("gizli.txt"), OsHatasi);
    // The size on disk comes first: a file over the limit says so even when it cannot be read.
    test::dosya_yaz(kok / "gizli_buyuk.txt", std::string(2000001, 'x'));
    fs::permissions(kok / "gizli_buyuk.txt", fs::perms::none);
    EXPECT_EQ(ret([&] { oku("gizli_buyuk.txt"); }), "File is larger than 2000000 bytes");
}
#endif

TEST_F(DosyaAraclari, YeniDosyaLfVeBomsuzYazilir) {
    const std::string maskeli = oku_metni("MAIL=" + std::string(EPOSTA) + "\n");
    const Json r = yaz("yeni.txt", maskeli + "[ZV4F2A1B_EMAIL_9] [ZV4F2A1B_EMAIL_9] [ZZ_EMAIL_1]\n");
    EXPECT_EQ(r.dump(), R"({"path":)" + Json(yazi("yeni.txt")).dump() +
                            R"(,"restored":1,"unknown_placeholders":["[ZV4F2A1B_EMAIL_9]"]})");
    EXPECT_EQ(test::dosya_oku(kok / "yeni.txt"),
              "MAIL=" + std::string(EPOSTA) + "\n[ZV4F2A1B_EMAIL_9] [ZV4F2A1B_EMAIL_9] [ZZ_EMAIL_1]\n");
    EXPECT_EQ(olaylar().front().olay, "geri_coz");
    EXPECT_THAT(gunluk_metni(), HasSubstr("INFO ormivast.mcp: write_file_restored: 1 restored, 1 unknown\r\n"));
    EXPECT_EQ(adlar(kok), (std::set<std::string>{"kaynak.txt", "yeni.txt"}));

    // Every occurrence is counted; a text without placeholders still writes the event.
    EXPECT_EQ(yaz("uc.txt", "[ZV4F2A1B_EMAIL_1][ZV4F2A1B_EMAIL_1] [ZV4F2A1B_EMAIL_1]")["restored"], 3);
    const std::size_t once = olaylar().size();
    EXPECT_EQ(yaz("bos.txt", "")["restored"], 0);
    EXPECT_EQ(olaylar().size(), once + 1);
    EXPECT_EQ(test::dosya_oku(kok / "bos.txt"), "");
}

TEST_F(DosyaAraclari, SatirSonuVeBomKorunur) {
    // CR LF and a mark: read as LF, written back byte for byte.
    const std::string ozgun = "\xEF\xBB\xBF"
                              "a=" +
                              std::string(EPOSTA) + "\r\nb=2\r\n";
    test::dosya_yaz(kok / "crlf.txt", ozgun);
    const std::string maskeli = oku("crlf.txt")["content"];
    EXPECT_EQ(maskeli, "a=[ZV4F2A1B_EMAIL_1]\nb=2\n");
    yaz("crlf.txt", maskeli, true);
    EXPECT_EQ(test::dosya_oku(kok / "crlf.txt"), ozgun);

    // One CR LF anywhere makes every line end CR LF; a CR LF in the text never becomes CR CR LF.
    test::dosya_yaz(kok / "karisik.txt", "a\nb\r\nc\n");
    yaz("karisik.txt", "a\nb\r\nc\n", true);
    EXPECT_EQ(test::dosya_oku(kok / "karisik.txt"), "a\r\nb\r\nc\r\n");

    // No CR LF and no mark: LF, and a mark inside the old file is not a leading one.
    test::dosya_yaz(kok / "lf.txt", "x\n\xEF\xBB\xBF\r");
    yaz("lf.txt", "a\r\nb\n", true);
    EXPECT_EQ(test::dosya_oku(kok / "lf.txt"), "a\nb\n");
}

TEST_F(DosyaAraclari, YazilacakBaytlar) {
    using detail::Bicim;
    const std::vector<std::tuple<std::string, Bicim, std::string>> durumlar = {
        {"a\nb", {}, "a\nb"},
        {"a\nb\n", {true, false}, "a\r\nb\r\n"},
        {"a\r\nb", {true, false}, "a\r\nb"},
        {"a\r\r\nb", {true, false}, "a\r\n\r\nb"}, // a lone CR is a line end of its own
        {"a\rb", {}, "a\nb"},
        {"", {false, true}, "\xEF\xBB\xBF"},
        {"\xE2\x82\xAC\n", {true, true}, "\xEF\xBB\xBF\xE2\x82\xAC\r\n"},
    };
    for (const auto& [metin, bicim, bayt] : durumlar)
        EXPECT_EQ(detail::dosya_baytlari(metin, bicim), bayt) << testing::PrintToString(metin);
}

TEST_F(DosyaAraclari, BicimParcaParcaOkunurVeErkenDurur) {
    struct Durum {
        std::string bayt;
        bool crlf, bom;
        long long kalinan; // where reading stopped, pieces of 4 bytes
    };
    const std::string uzun(1000, 'x');
    for (const Durum& d : std::vector<Durum>{
             {"abc\r\n" + uzun, true, false, 8}, // the pair spans two pieces
             {"\xEF\xBB\xBF\r\n" + uzun, true, true, 8},
             {"\r\n" + uzun, true, false, 4}, // both known after the first piece
             {"\xEF\xBB", false, false, 2},
             {"a\rb\n" + uzun, false, false, 1004}, // no pair: read to the end
             {"", false, false, 0},
         }) {
        test::dosya_yaz(kok / "b", d.bayt);
        const int fd = isletim::beklemeden_ac(kok / "b");
        ASSERT_GE(fd, 0);
        const detail::Bicim b = detail::bicim_oku(fd, 4);
        EXPECT_EQ(b.crlf, d.crlf) << testing::PrintToString(d.bayt.substr(0, 6));
        EXPECT_EQ(b.bom, d.bom) << testing::PrintToString(d.bayt.substr(0, 6));
#ifdef _WIN32
        EXPECT_EQ(_lseeki64(fd, 0, SEEK_CUR), d.kalinan) << testing::PrintToString(d.bayt.substr(0, 6));
#else
        EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), d.kalinan) << testing::PrintToString(d.bayt.substr(0, 6));
#endif
        isletim::kapat(fd);
    }
}

TEST_F(DosyaAraclari, RetlerHicbirSeyYazmaz) {
    test::dosya_yaz(kok / "var.txt", "eski");
    EXPECT_EQ(ret([&] { yaz("var.txt", "yeni"); }),
              "File exists: " + yazi("var.txt") + ". Pass overwrite=true to replace it.");
    EXPECT_EQ(test::dosya_oku(kok / "var.txt"), "eski");
    EXPECT_EQ(ret([&] { yaz("alt/yeni.txt", "x", true); }), "Folder does not exist: " + yazi("alt"));
    EXPECT_FALSE(fs::exists(kok / "alt"));
    EXPECT_EQ(adlar(kok), (std::set<std::string>{"var.txt"}));
    EXPECT_TRUE(olaylar().empty());
}

TEST_F(DosyaAraclari, KlasorHedefGeciciDosyaBirakmaz) {
    fs::create_directory(kok / "alt");
    EXPECT_EQ(ret([&] { yaz("alt", "x"); }), "File exists: " + yazi("alt") + ". Pass overwrite=true to replace it.");
    EXPECT_THROW(yaz("alt", "x", true), OsHatasi);
    // The allowed folder itself: its parent is outside, and nothing may be made there.
    EXPECT_THROW(write_file_restored(oturum, yazi(kok), "x", true), OsHatasi);
    EXPECT_EQ(adlar(kok), (std::set<std::string>{"alt"}));
    EXPECT_TRUE(fs::is_empty(kok / "alt"));
    EXPECT_EQ(adlar(taban.yol()), (std::set<std::string>{"izinli"}));
    EXPECT_TRUE(olaylar().empty());
}

#ifdef _WIN32
// A replacement that fails halfway, as ReplaceFileW may when another program holds the new file for a moment: the old
// file has left the target's name (deleted, or moved aside) and the new one did not take it. The new one takes it
// the plain way; where that fails too, it stays beside the target, never deleted with the only copy of the content.
TEST_F(DosyaAraclari, YarimKalanDegistirmeYazilaniKaybetmez) {
    enum class Yarim { silindi, tasindi, yer_tutuldu };
    static Yarim yarim;
    struct Geri {
        ~Geri() { dosya_sistemi::detail::degistirme_denemesi = nullptr; }
    } geri;
    dosya_sistemi::detail::degistirme_denemesi = [](const fs::path& hedef, const fs::path&) {
        std::error_code ec;
        if (yarim == Yarim::tasindi)
            fs::rename(hedef, fs::path(hedef).concat(".kenara"), ec);
        else
            fs::remove(hedef, ec);
        if (yarim == Yarim::yer_tutuldu)
            fs::create_directory(hedef, ec); // the name taken before the new file can have it
        SetLastError(yarim == Yarim::tasindi ? ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 : ERROR_UNABLE_TO_MOVE_REPLACEMENT);
        return false;
    };
    const auto gecici_dosyalar = [&] {
        std::vector<std::string> g;
        for (const std::string& ad : adlar(kok))
            if (ad.ends_with(detail::GECICI_EK))
                g.push_back(ad);
        return g;
    };
    for (const Yarim y : {Yarim::silindi, Yarim::tasindi}) {
        yarim = y;
        test::dosya_yaz(kok / "a.txt", "eski");
        EXPECT_EQ(yaz("a.txt", "yeni", true)["restored"], 0);
        EXPECT_EQ(test::dosya_oku(kok / "a.txt"), "yeni");
        EXPECT_TRUE(gecici_dosyalar().empty());
        fs::remove(kok / "a.txt.kenara");
    }
    yarim = Yarim::yer_tutuldu;
    test::dosya_yaz(kok / "b.txt", "eski");
    EXPECT_THROW(yaz("b.txt", "yeni", true), OsHatasi);
    const std::vector<std::string> kalan = gecici_dosyalar();
    ASSERT_EQ(kalan.size(), 1u);
    EXPECT_EQ(test::dosya_oku(kok / kalan[0]), "yeni");
}
#endif

TEST_F(DosyaAraclari, HenuzOlmayanIzinliKlasorDisariYazdirmaz) {
    Oturum o{{(taban / "gelecek").string()}, dizin.yol(), {0x4F, 0x2A, 0x1B}};
    EXPECT_THROW(write_file_restored(o, yazi(taban / "gelecek"), "x", false), OsHatasi);
    EXPECT_EQ(adlar(taban.yol()), (std::set<std::string>{"izinli"}));
}

#ifndef _WIN32 // file modes; the rest is kept by ReplaceFileW on Windows
TEST_F(DosyaAraclari, IzinlerKorunur) {
    for (const fs::perms kip : {fs::perms::owner_read | fs::perms::owner_write,
                                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read}) {
        test::dosya_yaz(kok / ".env", "A=1\n");
        fs::permissions(kok / ".env", kip);
        yaz(".env", "A=2\n", true);
        EXPECT_EQ(fs::status(kok / ".env").permissions(), kip);
        EXPECT_EQ(test::dosya_oku(kok / ".env"), "A=2\n");
    }
}
#endif

TEST_F(DosyaAraclari, GeciciAdiniTasiyanlaraDokunulmaz) {
    // A link planted under the temporary name does not send the values out, and a user's file of that name stays.
    test::dosya_yaz(kok / "b.txt.omtmp", "kullanicinin");
    const std::string maskeli = oku_metni(std::string(EPOSTA));
    yaz("b.txt", maskeli);
    EXPECT_EQ(test::dosya_oku(kok / "b.txt.omtmp"), "kullanicinin");
#ifndef _WIN32 // symbolic links
    test::dosya_yaz(taban / "tuzak", "");
    fs::create_symlink(taban / "tuzak", kok / "a.txt.omtmp");
    yaz("a.txt", maskeli);
    EXPECT_EQ(test::dosya_oku(taban / "tuzak"), "");
    EXPECT_TRUE(fs::is_symlink(kok / "a.txt.omtmp"));
    EXPECT_EQ(test::dosya_oku(kok / "a.txt"), EPOSTA);
    EXPECT_FALSE(fs::is_symlink(kok / "a.txt"));
    EXPECT_EQ(adlar(kok), (std::set<std::string>{"kaynak.txt", "a.txt", "a.txt.omtmp", "b.txt", "b.txt.omtmp"}));
#endif
}

#ifndef _WIN32 // a file size limit
TEST_F(DosyaAraclari, BasarisizYazmaGeciciDosyayiSiler) {
    // The file size limit makes the write of the temporary file fail half way.
    test::dosya_yaz(kok / "hedef.txt", "eski");
    const std::string maskeli = oku_metni(std::string(EPOSTA));
    const auto eski_sinyal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit eski{};
    ::getrlimit(RLIMIT_FSIZE, &eski);
    rlimit dar = eski;
    dar.rlim_cur = 8;
    ::setrlimit(RLIMIT_FSIZE, &dar);
    EXPECT_THROW(yaz("hedef.txt", maskeli + std::string(100, 'x'), true), OsHatasi);
    ::setrlimit(RLIMIT_FSIZE, &eski);
    std::signal(SIGXFSZ, eski_sinyal);
    EXPECT_EQ(test::dosya_oku(kok / "hedef.txt"), "eski");
    EXPECT_EQ(adlar(kok), (std::set<std::string>{"kaynak.txt", "hedef.txt"}));
    EXPECT_EQ(olaylar().size(), 1u); // the masking's alone
}
#endif

TEST_F(DosyaAraclari, DegistirmeyenTasimaSonradanGelenDosyayaDokunmaz) {
    test::dosya_yaz(kok / "g", "yeni");
    test::dosya_yaz(kok / "h", "baskasinin");
    EXPECT_EQ(detail::tasi(kok / "g", kok / "h", false), detail::HEDEF_VAR);
    EXPECT_EQ(test::dosya_oku(kok / "h"), "baskasinin");
    EXPECT_EQ(test::dosya_oku(kok / "g"), "yeni");
    EXPECT_EQ(detail::tasi(kok / "g", kok / "i", false), 0);
    EXPECT_EQ(test::dosya_oku(kok / "i"), "yeni");
    EXPECT_FALSE(fs::exists(kok / "g"));
    EXPECT_EQ(detail::tasi(kok / "i", kok / "h", true), 0);
    EXPECT_EQ(test::dosya_oku(kok / "h"), "yeni");
}

} // namespace
} // namespace ormivast::mcp
