#include "ormivast/sistem/adres.h"
#include "tests/sistem/ortam.h"

namespace ormivast::sistem {
namespace {

using Adres = test::Masaustu;

int com_sayaci() {
    return masaustu::durum().com_sayaci;
}

// One com_bitir undoes all the starts at once: the counter goes 0, 1, 2 and straight back to 0.
// The second call finds nothing left to undo and must not push it to -1.
TEST_F(Adres, LoadingAndComBaslatAreBothBalancedByComBitir) {
    auto katman = adres::yukle();
    EXPECT_EQ(com_sayaci(), 1);
    katman->com_baslat();
    EXPECT_EQ(com_sayaci(), 2);
    katman->com_bitir();
    EXPECT_EQ(com_sayaci(), 0);
    katman->com_bitir();
    EXPECT_EQ(com_sayaci(), 0);
}

TEST_F(Adres, DroppingTheLayerBalancesWhatIsLeft) {
    // The layer is a temporary that dies at the end of this statement, so its destructor has to
    // undo both starts without any com_bitir.
    adres::yukle()->com_baslat();
    EXPECT_EQ(com_sayaci(), 0);
}

TEST_F(Adres, AThreadInAnotherModeIsUsableAndNothingIsCounted) {
    // This is the code COM gives when the thread already runs in another mode. COM is usable then,
    // but a start that failed must not be balanced later, so it is not counted.
    duzenle([](masaustu::Masaustu& m) { m.hatalar["CoInitializeEx"] = 0x80010106L; });
    auto katman = adres::yukle();
    EXPECT_NO_THROW(katman->com_baslat());
    EXPECT_EQ(com_sayaci(), 0);
}

TEST_F(Adres, OtherComFailuresReachTheCaller) {
    duzenle([](masaustu::Masaustu& m) { m.hatalar["CoInitializeEx"] = 0x8007000EL; });
    try {
        adres::yukle();
        ADD_FAILURE() << "no error";
    } catch (const adres::ComHatasi& e) {
        EXPECT_STREQ(e.tur_adi(), "ComHatasi");
        // The mask keeps the low 32 bits, since widening a negative 32-bit code would fill the
        // upper bits with ones.
        EXPECT_EQ(static_cast<unsigned long>(e.kod()) & 0xFFFFFFFFUL, 0x8007000EUL);
    }
    // With the error cleared the load succeeds and counts 1; the com_baslat that then fails adds
    // nothing, so 1 remains.
    duzenle([](masaustu::Masaustu& m) { m.hatalar.clear(); });
    auto katman = adres::yukle();
    duzenle([](masaustu::Masaustu& m) { m.hatalar["CoInitializeEx"] = 0x8007000EL; });
    EXPECT_THROW(katman->com_baslat(), adres::ComHatasi);
    EXPECT_EQ(com_sayaci(), 1);
}

TEST_F(Adres, TheReaderGivesTheFirstEditValueOrNothing) {
    // Window 2 has an empty edit value and window 3 has none, and the reader must keep the two
    // apart.
    duzenle([](masaustu::Masaustu& m) {
        m.pencereler[1] = {u"", u"", u"https://claude.ai/new", 0};
        m.pencereler[2] = {u"", u"", u"", 0};
        m.pencereler[3] = {u"", u"", std::nullopt, 0};
    });
    auto katman = adres::yukle();
    auto okuyucu = katman->okuyucu_yap();
    EXPECT_EQ(okuyucu->oku(1), u"https://claude.ai/new");
    EXPECT_EQ(okuyucu->oku(2), u"");
    EXPECT_EQ(okuyucu->oku(3), std::nullopt);
}

TEST_F(Adres, FailingReadsReachTheCallerAsUiaHatasi) {
    duzenle([](masaustu::Masaustu& m) { m.pencereler[1] = {u"", u"", u"x", 0x80004005L}; });
    auto katman = adres::yukle();
    auto okuyucu = katman->okuyucu_yap();
    EXPECT_THROW(okuyucu->oku(1), adres::UiaHatasi);
    // A window that has closed.
    try {
        okuyucu->oku(99);
        ADD_FAILURE() << "no error";
    } catch (const adres::UiaHatasi& e) {
        EXPECT_STREQ(e.tur_adi(), "UiaHatasi");
    }
}

TEST_F(Adres, NoReaderWhenTheClientCannotBeMade) {
    // Loading still works with this error; it surfaces when the reader is made.
    duzenle([](masaustu::Masaustu& m) { m.hatalar["CoCreateInstance"] = 0x80040154L; });
    auto katman = adres::yukle();
    EXPECT_THROW(katman->okuyucu_yap(), adres::UiaHatasi);
}

} // namespace
} // namespace ormivast::sistem
