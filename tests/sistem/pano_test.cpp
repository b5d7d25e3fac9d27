#include "ormivast/sistem/pano.h"
#include "tests/sistem/ortam.h"

#include <chrono>

namespace ormivast::sistem {
namespace {

using Pano = test::Masaustu;
using namespace std::chrono_literals;

void pano_ac(masaustu::Masaustu& m) {
    m.pano_var = true;
}

TEST_F(Pano, TextComesBackUnchanged) {
    duzenle(pano_ac);
    const std::u16string ornekler[] = {u"", u"emoji 😀 世界", std::u16string(u"lone \xD800 surrogate"),
                                       u"  spaces \r\nand CR LF\r\n"};
    for (const auto& metin : ornekler) {
        pano::yaz(metin);
        EXPECT_EQ(pano::oku(), metin);
    }
    // The length 8 carries the embedded zero and the text after it into yaz. Clipboard text ends
    // at the first zero, so 3 units come back.
    pano::yaz(std::u16string(u"cut\0here", 8));
    EXPECT_EQ(pano::oku(), u"cut");
}

TEST_F(Pano, WithoutAClipboardWritingFailsAndReadingGivesNothing) {
    EXPECT_EQ(pano::oku(), std::nullopt);
    // A missing clipboard must be told apart from a busy one: it carries a nonzero error code,
    // while PanoMesgul has 0.
    try {
        pano::yaz(u"x");
        ADD_FAILURE() << "no error";
    } catch (const pano::PanoMesgul&) {
        ADD_FAILURE() << "not a busy clipboard";
    } catch (const OsHatasi& e) {
        EXPECT_NE(e.kod(), 0);
    }
}

TEST_F(Pano, ABusyClipboardGivesPanoMesgulAfterTenAttemptsAndStaysUnchanged) {
    duzenle([](masaustu::Masaustu& m) {
        m.pano_var = true;
        m.pano = u"kept";
        m.pano_mesgul = true;
    });
    const auto bas = std::chrono::steady_clock::now();
    try {
        pano::yaz(u"lost");
        ADD_FAILURE() << "no error";
    } catch (const pano::PanoMesgul& e) {
        EXPECT_STREQ(e.what(), "clipboard is locked by another process");
        EXPECT_STREQ(e.tur_adi(), "PanoMesgul");
        EXPECT_EQ(e.kod(), 0);
    }
    // The lower bound shows that the attempts are spread over time instead of made back to back.
    EXPECT_GE(std::chrono::steady_clock::now() - bas, 450ms);
    EXPECT_THROW(pano::oku(), pano::PanoMesgul);
    duzenle([](masaustu::Masaustu& m) { m.pano_mesgul = false; });
    EXPECT_EQ(pano::oku(), u"kept");
}

TEST_F(Pano, OpeningIsRetriedWithAWaitAfterEveryFailedAttempt) {
    int denemeler = 0;
    // Two attempts fail and the third succeeds, after which ac must stop trying.
    EXPECT_NO_THROW(pano::detail::ac([&] { return ++denemeler == 3; }));
    EXPECT_EQ(denemeler, 3);
    denemeler = 0;
    // The comma counts the attempt and then reports failure; the 4 limits the number of attempts.
    EXPECT_THROW(pano::detail::ac([&] { return ++denemeler, false; }, 4), pano::PanoMesgul);
    EXPECT_EQ(denemeler, 4);
}

TEST_F(Pano, FailuresBeforeTheHandOverLeaveTheClipboardAloneAndAfterEmptyingLeaveItEmpty) {
    // Both calls happen before the clipboard is emptied, so a failure in either must leave the old
    // text in place.
    for (const char* cagri : {"GlobalAlloc", "GlobalLock"}) {
        duzenle([&](masaustu::Masaustu& m) {
            m.pano_var = true;
            m.pano = u"kept";
            m.hatalar = {{cagri, 8}};
        });
        try {
            pano::yaz(u"new");
            ADD_FAILURE() << cagri;
        } catch (const OsHatasi& e) {
            EXPECT_EQ(e.kod(), 8);
        }
        EXPECT_EQ(masaustu::durum().pano, u"kept") << cagri;
    }
    // By the time SetClipboardData fails the clipboard has been emptied, so the old text is lost
    // and nothing replaces it.
    duzenle([](masaustu::Masaustu& m) { m.hatalar = {{"SetClipboardData", 1418}}; });
    EXPECT_THROW(pano::yaz(u"new"), OsHatasi);
    EXPECT_EQ(masaustu::durum().pano, std::nullopt);
    // A block that cannot be locked for reading gives nothing.
    duzenle([](masaustu::Masaustu& m) {
        m.pano = u"text";
        m.hatalar = {{"GlobalLock", 8}};
    });
    EXPECT_EQ(pano::oku(), std::nullopt);
}

} // namespace
} // namespace ormivast::sistem
