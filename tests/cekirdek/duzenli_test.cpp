/*
 * Checks the regular-expression wrapper: a Desen is compiled from a UTF-8 pattern, a Konu is
 * prepared from UTF-32 text, and a search gives an optional match whose offsets count code points.
 * baslar and eslesir wrap this for the tests, which cover whitespace, caseless letters, end
 * anchors, lone surrogates, character classes, syntax, groups and sharing among threads. The last
 * test looks at the narrowed bytes a Konu keeps beside its text.
 */
#include "ormivast/cekirdek/duzenli.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/hatalar.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace d = ormivast::cekirdek::duzenli;
namespace m = ormivast::cekirdek::metin;

namespace {

// Every start offset of the non-overlapping matches, as a scan would find them.
std::vector<std::size_t> baslar(const d::Desen& desen, std::u32string_view metin) {
    const d::Konu konu(metin);
    std::vector<std::size_t> sonuc;
    std::size_t i = 0;
    while (auto e = desen.ara(konu, i)) {
        sonuc.push_back(e->bas());
        // After an empty match the next search starts one further on; from the same place it would
        // find the same empty match for ever.
        i = e->son() > e->bas() ? e->son() : e->son() + 1;
    }
    return sonuc;
}

bool eslesir(const char* desen, std::u32string_view metin) {
    const d::Konu konu(metin);
    return d::Desen(desen).ara(konu).has_value();
}

// Surrogates are left out, so from U+E000 on an index is 2048 less than its code point. The text
// holds 0x110000 - 2048 = 1112064 characters.
std::u32string tum_kod_noktalari() {
    std::u32string s;
    for (char32_t c = 0; c <= 0x10FFFF; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            s.push_back(c);
    return s;
}

} // namespace

TEST(DuzenliBosluk, BackslashSMatchesExactlyTheTwentyNineCodePoints) {
    const std::u32string hepsi = tum_kod_noktalari();
    const auto bulunan = baslar(d::Desen(R"(\s)"), hepsi);
    std::vector<std::size_t> beklenen;
    for (std::size_t i = 0; i < hepsi.size(); ++i)
        if (m::bosluk_mu(hepsi[i]))
            beklenen.push_back(i);
    // Pins the size of the set itself; without it a change made to both bosluk_mu and the pattern
    // engine would go unnoticed.
    ASSERT_EQ(beklenen.size(), 29u);
    EXPECT_EQ(bulunan, beklenen);
    EXPECT_TRUE(eslesir(R"(\s)", U"\x1c"));
    EXPECT_TRUE(eslesir(R"(\s)", U"\x1f"));
    EXPECT_FALSE(eslesir(R"(\s)", U"\u180e"));
    EXPECT_FALSE(eslesir(R"(\s)", U"\u200b"));
}

TEST(DuzenliBosluk, NegatedAndMixedClassesAreComplements) {
    const std::u32string hepsi = tum_kod_noktalari();
    const d::Konu konu(hepsi);
    // Runs of non-whitespace cover every code point except the 29.
    for (const char* kaynak : {R"(\S+)", R"([^\s]+)", R"([\S]+)"}) {
        const d::Desen desen(kaynak);
        std::size_t kapsanan = 0;
        // A run is never empty, so starting again at its end always moves forward. The character
        // found there has to be whitespace, or the run stopped too early.
        for (auto e = desen.ara(konu); e; e = desen.ara(konu, e->son())) {
            kapsanan += e->son() - e->bas();
            if (e->son() < hepsi.size()) {
                EXPECT_TRUE(m::bosluk_mu(hepsi[e->son()])) << kaynak;
            }
        }
        EXPECT_EQ(kapsanan, hepsi.size() - 29) << kaynak;
    }
    // Four matches for four characters: the newline and U+001C count as whitespace, U+180E does
    // not, and the class takes them all.
    EXPECT_EQ(baslar(d::Desen(R"([\s\S])"), U"a\n\x1c\u180e").size(), 4u);
}

TEST(DuzenliHarf, CaselessJoinsTheDottedAndDotlessI) {
    for (std::u32string_view s : {U"i", U"I", U"\u0130", U"\u0131"}) {
        EXPECT_TRUE(eslesir("(?i)i", s));
        EXPECT_TRUE(eslesir("(?i)\u0130", s));
        EXPECT_TRUE(eslesir("(?i)[a-z]", s));
        EXPECT_TRUE(eslesir("(?i)[A-Z]", s));
        EXPECT_TRUE(eslesir("(?i)[hij]", s));
        // The negated class must leave out all four forms of the letter, even the two that are not
        // ASCII.
        EXPECT_FALSE(eslesir("(?i)[^a-z]", s));
    }
    // The long s and the Kelvin sign fold to s and k, so they also fall into a caseless [a-z]
    // below.
    EXPECT_TRUE(eslesir("(?i)s", U"\u017f"));
    EXPECT_TRUE(eslesir("(?i)k", U"\u212a"));
    EXPECT_TRUE(eslesir("(?i)[a-z]", U"\u017f"));
    EXPECT_TRUE(eslesir("(?i)[a-z]", U"\u212a"));
    EXPECT_TRUE(eslesir("(?i)\u015fifre", U"\u015e\u0130FRE"));
    // Without the flag, nothing is joined, and ranges stay ASCII.
    EXPECT_FALSE(eslesir("i", U"I"));
    EXPECT_FALSE(eslesir("[a-z]", U"\u0131"));
    // Letters inside escapes are never rewritten.
    EXPECT_TRUE(eslesir(R"((?i)\p{Latin})", U"q"));
    EXPECT_TRUE(eslesir(R"((?i)\x{69})", U"\u0130"));
}

TEST(DuzenliSon, BackslashZMatchesOnlyAtTheVeryEnd) {
    // In many engines \Z also matches before a final newline; here it must not.
    EXPECT_FALSE(eslesir(R"(abc\Z)", U"abc\n"));
    EXPECT_TRUE(eslesir(R"(abc\Z)", U"abc"));
    // In a limited search, the end of the range is the end.
    const d::Konu konu(U"xabcdef");
    const d::Desen desen(R"(abc\Z)");
    EXPECT_FALSE(desen.ara(konu).has_value());
    // The range covers "xabc" alone, so the pattern ends at 4 although "def" follows in the text.
    auto e = desen.ara(konu, 0, 4);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->bas(), 1u);
    EXPECT_EQ(e->son(), 4u);
}

TEST(DuzenliVekil, LoneSurrogateDoesNotStopMatchingElsewhere) {
    const std::u32string metin = std::u32string(U"a") + char32_t{0xD800} + U" key " + char32_t{0xDFFF} + U"key";
    // Each surrogate takes one place: a is 0, the first surrogate 1, the space 2, so the keys
    // start at 3 and 8.
    EXPECT_EQ(baslar(d::Desen("key"), metin), (std::vector<std::size_t>{3, 8}));
    // The surrogate itself is one code point wide and matches as a replacement character.
    EXPECT_EQ(baslar(d::Desen("a.\\s"), metin), (std::vector<std::size_t>{0}));
}

TEST(DuzenliSinif, DigitsWordsAndBoundariesAreUnicode) {
    EXPECT_TRUE(eslesir(R"(^\d\d\d$)", U"\u0661\u0662\u0663"));
    EXPECT_FALSE(eslesir(R"([0-9])", U"\u0661"));
    EXPECT_TRUE(eslesir(R"(^\w+$)", U"a\u00b2\u2160_\u00e9"));
    EXPECT_FALSE(eslesir(R"(\w)", U"\u0301"));
    EXPECT_FALSE(eslesir(R"(abc\b)", U"abc\u00e9"));
    EXPECT_TRUE(eslesir(R"(abc\b)", U"abc."));
    EXPECT_TRUE(eslesir(R"(\babc\b)", U"abc"));
    // An empty text has no word character, so it has no boundary either.
    EXPECT_FALSE(eslesir(R"(\b)", U""));
    EXPECT_TRUE(eslesir(R"(x\B)", U"xy"));
}

TEST(DuzenliSinif, LookBehindAtTheStartSucceedsAndSeesBeforeTheSearchStart) {
    // At 0 only one character precedes the look-behind, which needs two, so the negative test
    // succeeds and "12" matches. In "-34" it sees "-3" and fails; before the 6 it sees " 5" and
    // "56" matches at 7.
    EXPECT_EQ(baslar(d::Desen(R"(\d(?<![\d-]\d)\d)"), U"12 -34 56"), (std::vector<std::size_t>{0, 7}));
    const d::Konu konu(U"a1");
    // The search starts at 1 but the look-behind still sees the letter at 0, so the digit is
    // refused.
    EXPECT_FALSE(d::Desen(R"((?<![a-z])\d)").ara(konu, 1).has_value());
}

TEST(DuzenliSozdizimi, RewritesAndLiterals) {
    // A missing lower bound counts as zero, so {,2} means at most two.
    EXPECT_TRUE(eslesir(R"(^a{,2}$)", U"aa"));
    EXPECT_FALSE(eslesir(R"(^a{,2}$)", U"aaa"));
    // There is no POSIX class here: the set holds [, :, a, l, p and h, and the second ] is a
    // literal that must follow.
    EXPECT_TRUE(eslesir(R"(^[[:alpha:]]$)", U":]"));
    EXPECT_FALSE(eslesir(R"(^[[:alpha:]]$)", U"x"));
    EXPECT_TRUE(eslesir(R"([]x])", U"]"));
    EXPECT_THROW(d::Desen("(abc"), ormivast::DegerHatasi);
    // An option setting in the middle of a pattern is refused with the same error as an unclosed
    // group.
    EXPECT_THROW(d::Desen("a(?s)b"), ormivast::DegerHatasi);
    const std::u32string ozel = U"a.b*c(d)[e]{f}|g\\h^$+?";
    // The anchors surround the escaped text, so any metacharacter left active would change what
    // matches.
    EXPECT_TRUE(d::Desen(m::utf8_ya(U"^" + d::kacis(ozel) + U"$")).tam_eslesir_mi(ozel));
}

TEST(DuzenliGrup, GroupSpansAndTheGroupClosedLast) {
    const d::Desen secenek("x(a)|y(b)");
    const d::Konu konu(U"..yb");
    auto e = secenek.ara(konu);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->son_kapanan, 2);
    EXPECT_FALSE(e->gruplar[1].katildi());
    EXPECT_EQ(e->gruplar[2], (d::Aralik{3, 4}));

    const d::Konu ic(U"ab");
    // The pattern is a temporary that is gone when f is read, so a match may not depend on its
    // pattern staying alive.
    auto f = d::Desen("((a)b)").ara(ic);
    ASSERT_TRUE(f);
    // The inner group closes at a and the outer one after b, so the last closed is number 1, not
    // the highest number.
    EXPECT_EQ(f->son_kapanan, 1);
    auto g = d::Desen("(a)(b)").ara(ic);
    EXPECT_EQ(g->son_kapanan, 2);
    EXPECT_EQ(d::Desen("ab").ara(ic)->son_kapanan, 0);
}

TEST(DuzenliGrup, AnchoredMatchAndLazyRepeat) {
    const d::Konu konu(U"aXbXb");
    const d::Desen tembel("X.{0,5}?b");
    // eslestir tries the given offset alone: X stands at 1, so nothing matches at 0.
    EXPECT_FALSE(tembel.eslestir(konu, 0).has_value());
    auto e = tembel.eslestir(konu, 1);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->son(), 3u);
    // The greedy form runs on to the second b and ends at 5, where the lazy one stops at 3.
    EXPECT_EQ(d::Desen("X.{0,5}b").eslestir(konu, 1)->son(), 5u);
}

TEST(DuzenliIsParcacigi, OnePatternSharedByManyThreads) {
    const d::Desen desen(R"(\b[a-z]{3}\d{2}\b)");
    std::u32string metin;
    for (int i = 0; i < 2000; ++i)
        metin += U"abc12 xyz9 qq ";
    const auto beklenen = baslar(desen, metin);
    // Each piece gives one match, "abc12"; "xyz9" has one digit too few.
    ASSERT_EQ(beklenen.size(), 2000u);
    std::vector<std::vector<std::size_t>> sonuclar(8);
    std::vector<std::thread> iplikler;
    // The threads share the pattern and the text, but each builds its own Konu inside baslar and
    // writes to its own element. The vector has its full size beforehand, so these elements do not
    // move.
    for (auto& s : sonuclar)
        iplikler.emplace_back([&] { s = baslar(desen, metin); });
    // All threads have to finish before their results are read.
    for (auto& t : iplikler)
        t.join();
    for (const auto& s : sonuclar)
        EXPECT_EQ(s, beklenen);
}

TEST(DuzenliKonu, NarrowedTextHasTheByteOfEveryCodePoint) {
    // Every length around the vector width, with code points at the edges of each range the bytes tell apart, and
    // the same texts with one code point the engine cannot take (matched, and narrowed, as U+FFFD) somewhere in them.
    const std::u32string parcalar = U"a\x7f\x80\xff\u0100\u065f\u0660\u7eff\u7f00\uffff\U00010000\U0010FFFF";
    const auto denetle = [](const std::u32string& s) {
        const d::Konu konu(s);
        ASSERT_EQ(konu.size(), s.size());
        for (std::size_t i = 0; i < s.size(); ++i) {
            // A replaced character still takes one place, so the sizes and offsets of the text and
            // the Konu agree.
            const char32_t beklenen = (s[i] >= 0xD800 && s[i] <= 0xDFFF) || s[i] > 0x10FFFF ? m::YERINE : s[i];
            ASSERT_EQ(konu.metin()[i], beklenen) << s.size() << " " << i;
            ASSERT_EQ(konu.dar()[i], d::detail::dar_bayti(beklenen)) << s.size() << " " << i;
        }
    };
    const char32_t alinamaz[] = {0xD800, 0xDFFF, 0x110000, 0xFFFFFFFF};
    std::u32string s;
    for (std::size_t n = 0; n < 70; ++n) {
        denetle(s);
        if (!s.empty()) {
            std::u32string bozuk = s;
            bozuk[(n * 7) % n] = alinamaz[n % 4];
            denetle(bozuk);
        }
        s.push_back(parcalar[n % parcalar.size()]);
    }
    EXPECT_EQ(d::detail::dar_bayti(U'A'), 'A');
    // 0x15F / 256 is 1 and 0x660 / 256 is 6; added to 0x80 they give 0x81 and 0x86.
    EXPECT_EQ(d::detail::dar_bayti(U'\u015f'), 0x81);
    EXPECT_EQ(d::detail::dar_bayti(U'\u0660'), 0x86);
    EXPECT_EQ(d::detail::dar_bayti(U'\U0001F600'), 0xFF);
}
