#include "ormivast/sistem/baslangic.h"
#include "ormivast/sistem/derleme.h"
#include "tests/sistem/ortam.h"

namespace ormivast::sistem {
namespace {

using masaustu::KayitTuru;
using Baslangic = test::Masaustu;

const std::u16string RUN(masaustu::RUN_ANAHTARI);
const std::u16string EXE = u"C:\\Program Files\\Vantorel\\Vantorel.exe";

// Stores data directly, going round ayarla, so that a test can plant types and texts that ayarla
// itself would not write.
void kaydet(KayitTuru tur, const std::u16string& veri) {
    masaustu::duzenle([&](masaustu::Masaustu& m) { m.kayit[RUN][u"Vantorel"] = {tur, veri, 0}; });
}

TEST_F(Baslangic, TheCommandIsTheQuotedExecutablePath) {
    EXPECT_EQ(baslangic::komut(), u"\"" + EXE + u"\"");
}

TEST_F(Baslangic, StoredDataIsOnExactlyWhenItEqualsTheCommandIgnoringCase) {
    struct Ornek {
        KayitTuru tur;
        std::u16string veri;
        bool acik;
    };
    // The whole text has to match apart from letter case: missing quotes, an added argument, a
    // leading space or a short 8.3 folder name all read as off, even where Windows would start the
    // same program. An expandable string counts like a plain one.
    const Ornek ornekler[] = {
        {KayitTuru::Sz, u"\"" + EXE + u"\"", true},
        {KayitTuru::Sz, u"\"c:\\PROGRAM FILES\\vantorel\\VANTOREL.EXE\"", true},
        {KayitTuru::GenisletilebilirSz, u"\"" + EXE + u"\"", true},
        {KayitTuru::Sz, EXE, false},
        {KayitTuru::Sz, u"\"" + EXE + u"\" --tray", false},
        {KayitTuru::Sz, u" \"" + EXE + u"\"", false},
        {KayitTuru::Sz, u"\"C:\\PROGRA~1\\Vantorel\\Vantorel.exe\"", false},
        {KayitTuru::Sz, u"\"D:\\Apps\\Vantorel\\Vantorel.exe\"", false},
        {KayitTuru::Dword, u"", false},
    };
    for (const auto& o : ornekler) {
        kaydet(o.tur, o.veri);
        EXPECT_EQ(baslangic::acik_mi(), o.acik);
    }
}

TEST_F(Baslangic, LetterCaseIsComparedByFullUnicodeLowerCasing) {
    duzenle([](masaustu::Masaustu& m) { m.exe_yolu = u"C:\\Kullanıcılar\\ÇAĞRI\\Ürün\\Vantorel.exe"; });
    // Both paths lower to the same text. Ç, Ğ and Ü must fold as the ASCII letters do, while ı is
    // lower case already and stays different from i.
    kaydet(KayitTuru::Sz, u"\"c:\\KULLANıCıLAR\\çAğRI\\üRÜN\\vantorel.exe\"");
    EXPECT_TRUE(baslangic::acik_mi());
    // Dotted capital I lowers to i and a combining dot, so it does not match a plain i.
    duzenle([](masaustu::Masaustu& m) { m.exe_yolu = u"C:\\İ\\Vantorel.exe"; });
    kaydet(KayitTuru::Sz, u"\"C:\\i\\Vantorel.exe\"");
    EXPECT_FALSE(baslangic::acik_mi());
    kaydet(KayitTuru::Sz, u"\"C:\\i\u0307\\Vantorel.exe\"");
    EXPECT_TRUE(baslangic::acik_mi());
}

TEST_F(Baslangic, SwitchingOnAndOffWritesAndDeletesTheValue) {
    EXPECT_FALSE(baslangic::acik_mi());
    baslangic::ayarla(true);
    // Switching on twice must leave a single value, as the size check below shows.
    baslangic::ayarla(true);
    const auto m = masaustu::durum();
    ASSERT_EQ(m.kayit.at(RUN).size(), 1u);
    EXPECT_EQ(m.kayit.at(RUN).at(u"Vantorel"), (masaustu::KayitDegeri{KayitTuru::Sz, u"\"" + EXE + u"\"", 0}));
    EXPECT_TRUE(baslangic::acik_mi());
    // Data of another form is replaced by the current command.
    kaydet(KayitTuru::Dword, u"");
    baslangic::ayarla(true);
    EXPECT_TRUE(baslangic::acik_mi());
    baslangic::ayarla(false);
    EXPECT_FALSE(baslangic::acik_mi());
    // Deleting a value that is already gone is not an error, so switching off can be repeated.
    EXPECT_NO_THROW(baslangic::ayarla(false));
    EXPECT_TRUE(masaustu::durum().kayit.at(RUN).empty());
}

TEST_F(Baslangic, AMissingRunKeyReadsAsOffButCannotBeWritten) {
    duzenle([](masaustu::Masaustu& m) { m.kayit.clear(); });
    EXPECT_FALSE(baslangic::acik_mi());
    // Both directions fail with code 2, file not found. A missing key is thus an error even for
    // switching off, unlike a missing value under an existing key.
    for (bool acik : {true, false}) {
        try {
            baslangic::ayarla(acik);
            ADD_FAILURE() << "no error";
        } catch (const OsHatasi& e) {
            EXPECT_EQ(e.kod(), 2);
        }
    }
    EXPECT_TRUE(masaustu::durum().kayit.empty()) << "the key must not be created";
}

TEST_F(Baslangic, OtherRegistryFailuresReachTheCaller) {
    // First the key itself cannot be opened, which stops reading as well. Further down the key
    // opens again and the calls that set and delete the value fail.
    duzenle([](masaustu::Masaustu& m) { m.anahtar_hatalari[RUN] = 5; });
    EXPECT_THROW(baslangic::acik_mi(), OsHatasi);
    EXPECT_THROW(baslangic::ayarla(true), OsHatasi);
    EXPECT_THROW(baslangic::ayarla(false), OsHatasi);
    duzenle([](masaustu::Masaustu& m) {
        m.anahtar_hatalari.clear();
        m.hatalar = {{"RegSetValueExW", 5}, {"RegDeleteValueW", 5}};
    });
    EXPECT_THROW(baslangic::ayarla(true), OsHatasi);
    EXPECT_THROW(baslangic::ayarla(false), OsHatasi);
}

TEST_F(Baslangic, TheExecutablePathFitsUpTo32767Units) {
    // The prefix takes 3 units, so 32764 letters bring the path to exactly 32767. The extra b
    // below makes it 32768, which must be refused rather than cut short.
    const std::u16string uzun = u"C:\\" + std::u16string(32767 - 3, u'a');
    duzenle([&](masaustu::Masaustu& m) { m.exe_yolu = uzun; });
    EXPECT_EQ(derleme::exe_yolu(), uzun);
    duzenle([&](masaustu::Masaustu& m) { m.exe_yolu = uzun + u"b"; });
    EXPECT_THROW(derleme::exe_yolu(), OsHatasi);
    // With a value stored, reading the switch needs the path too; without one it does not.
    EXPECT_FALSE(baslangic::acik_mi());
    kaydet(KayitTuru::Sz, u"\"x\"");
    EXPECT_THROW(baslangic::acik_mi(), OsHatasi);
    EXPECT_THROW(baslangic::ayarla(true), OsHatasi);
    // Switching off needs no command to compare or write, so it works even when the path cannot be
    // read.
    EXPECT_NO_THROW(baslangic::ayarla(false));
}

TEST(Derleme, TheProgramAlwaysRunsBuilt) {
    // Checked while compiling: a false result stops the build, and the test does nothing when run.
    static_assert(derleme::derlenmis());
}

} // namespace
} // namespace ormivast::sistem
