// The custom-terms rule and the active rule set.

#include "ormivast/cekirdek/desenler.h"
#include "ormivast/cekirdek/metin.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace desenler = ormivast::cekirdek::desenler;
namespace metin = ormivast::cekirdek::metin;
using desenler::Aralik;

namespace {

std::vector<Aralik> bul(std::vector<std::string> terimler, std::u32string_view t) {
    const auto kural = desenler::sozluk_kurali(terimler);
    return kural ? kural->bul(t) : std::vector<Aralik>{};
}

// The search as first described: each first word in index order, with a plain substring search from offset 0 and
// then from one past each occurrence. The rule must find exactly this, in this order.
std::vector<Aralik> tek_tek_bul(const std::vector<std::string>& terimler, std::u32string_view t) {
    const std::u32string n = desenler::detail::normal(t);
    std::vector<Aralik> sonuc;
    for (const auto& [ilk, devamlar] : desenler::detail::ilk_kelimeye_gore(terimler))
        for (auto i = n.find(ilk); i != std::u32string::npos; i = n.find(ilk, i + 1))
            if (const auto s = desenler::detail::terim_sonu(t, n, i, ilk.size(), devamlar))
                sonuc.emplace_back(i, *s);
    return sonuc;
}

TEST(SozlukTest, NormalLowerCasesWithoutChangingLength) {
    struct {
        std::u32string_view girdi, beklenen;
    } const durumlar[] = {
        {U"Acme CORP", U"acme corp"},
        {U"\u0130stanbul \u0131I\u0130i", U"istanbul iiii"},
        {U"\u039F\u0394\u039F\u03A3 \u039F\u0394\u039F\u03A3\u03A4",
         U"\u03BF\u03B4\u03BF\u03C2 \u03BF\u03B4\u03BF\u03C3\u03C4"},
        {U"\u03A3", U"\u03C3"},
        {U"\u1E9E\u00C7\u015E\u011E\u00D6\u00DC", U"\u00DF\u00E7\u015F\u011F\u00F6\u00FC"},
        {U"\u212A\U0001041D\xD800"
         U"A\x110000",
         U"k\U00010445\xD800"
         U"a\x110000"},
        {U"\u03A3\xD800\u0391\u03A3", U"\u03C3\xD800\u03B1\u03C2"},
        {U"", U""},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(desenler::detail::normal(d.girdi), d.beklenen) << metin::utf8_ya(d.girdi);
}

// Every character lower-cases as ICU's full lower-casing does, apart from the folded forms of i and the capital
// sigma, whose context the next test covers.
TEST(SozlukTest, NormalAgreesWithFullLowerCasingOnEveryCharacter) {
    std::u32string hepsi;
    for (char32_t c = 0; c <= 0x10FFFF; ++c)
        if (!(c >= 0xD800 && c <= 0xDFFF) && c != 0x130 && c != 0x131 && c != 0x3A3)
            hepsi.push_back(c);
    const std::u32string beklenen = metin::kucuk_harf(hepsi), bulunan = desenler::detail::normal(hepsi);
    ASSERT_EQ(beklenen.size(), hepsi.size());
    const auto fark = std::mismatch(beklenen.begin(), beklenen.end(), bulunan.begin());
    EXPECT_TRUE(fark.first == beklenen.end())
        << "U+" << std::hex << static_cast<unsigned>(hepsi[fark.first - beklenen.begin()]);
    EXPECT_EQ(desenler::detail::normal(U"\u0130\u0131"), U"ii");
    // Normalised text normalises to itself, so the rule may run its character mapping over a normalised copy.
    EXPECT_EQ(desenler::detail::normal(bulunan), bulunan);
    EXPECT_EQ(desenler::detail::normal(U"\u03C3\u03C2"), U"\u03C3\u03C2");
}

// Whole texts, sigma contexts included, against the definition: fold the i forms, then lower-case the whole text.
TEST(SozlukTest, NormalAgreesWithFullLowerCasingOnRandomTexts) {
    std::mt19937 rng(7);
    const char32_t harfler[] = {U'A',      U'a', U' ',  U'\u0130', U'\u0131', U'\u03A3',     U'\u0391', U'\u03C3',
                                U'\u0345', U'.', U'\'', U'\u00C9', U'\u0301', U'\U0001041D', U'1',      U'\u2126'};
    for (int tur = 0; tur < 3000; ++tur) {
        std::u32string t;
        for (int n = static_cast<int>(rng() % 12); n > 0; --n)
            t += harfler[rng() % std::size(harfler)];
        std::u32string katli = t;
        for (char32_t& c : katli)
            if (c == 0x130 || c == 0x131)
                c = U'i';
        const std::u32string beklenen = metin::kucuk_harf(katli);
        ASSERT_EQ(beklenen.size(), t.size());
        ASSERT_EQ(desenler::detail::normal(t), beklenen) << metin::utf8_ya(t);
    }
}

TEST(SozlukTest, IndexGroupsByFirstWordLongestRestFirst) {
    const std::vector<std::string> terimler{"Acme", "Zeta Labs", "acme corp", "ACME Derp", "Acme Corp X",
                                            "  ",   "Acme co",   "zeta Labs", "İnci"};
    using D = desenler::detail::Devam;
    const desenler::detail::Dizin beklenen{
        {U"acme", {D{U"corp", U"x"}, D{U"corp"}, D{U"derp"}, D{U"co"}, D{}}},
        {U"zeta", {D{U"labs"}, D{U"labs"}}},
        {U"inci", {D{}}},
    };
    EXPECT_EQ(desenler::detail::ilk_kelimeye_gore(terimler), beklenen);
}

TEST(SozlukTest, FinderBoundariesCaseAndWhitespace) {
    struct Durum {
        std::vector<std::string> terimler;
        std::u32string_view metin;
        std::vector<Aralik> beklenen;
    };
    const Durum durumlar[] = {
        {{"Acme"}, U"Acmeler", {}},
        {{"Acme"}, U"xAcme 1Acme _Acme \u00E7Acme", {}},
        {{"Acme"}, U"ACME-x. acme.", {{0, 4}, {8, 12}}},
        {{"Acme"}, U"acmeacme acme", {{9, 13}}},
        {{"Acme Corp"},
         U"acme   corp|ACME\tCorp|acme\r\ncorp|Acme\u3000\u00A0CORP",
         {{0, 11}, {12, 21}, {22, 32}, {33, 43}}},
        {{"Acme Corp"}, U"acmecorp acme-corp acme corpx", {}},
        {{"Acme", "Acme Corp"}, U"Acme Corp", {{0, 9}}},
        {{"Acme", "Acme Corp"}, U"Acme Corporation", {{0, 4}}},
        {{"Acme Corp", "Acme Labs", "Acme"}, U"Acme Labs, acme corp; ACME", {{0, 9}, {11, 20}, {22, 26}}},
        // Every form of i is interchangeable, in the terms and in the text; offsets are those of the text.
        {{"\u0130stanbul Ofisi"}, U"istanbul of\u0131s\u0131 ISTANBUL OF\u0130S\u0130", {{0, 14}, {15, 29}}},
        {{"\u0131rmak"}, U"\u0130\u0130 IRMAK", {{3, 8}}},
        // Overlapping occurrences of one first word are all tried.
        {{"a-a"}, U"a-a-a", {{0, 3}, {2, 5}}},
        {{"aa"}, U"aaa", {}},
        // Boundaries apply only where the term itself begins or ends with a word character.
        {{"#tag"}, U"x#tag", {{1, 5}}},
        {{"Ltd."}, U"Ltd.x", {{0, 4}}},
        {{"ab", "abcd", "bc", "c"}, U"abcd bc c", {{0, 4}, {5, 7}, {8, 9}}},
        {{"   "}, U"   ", {}},
        // A capital sigma lower-cases by its place in the word: final in "ΟΔΟΣ", not in "ΟΔΟΣΤ".
        {{"\u03BF\u03B4\u03BF\u03C2"}, U"\u039F\u0394\u039F\u03A3 \u039F\u0394\u039F\u03A3\u03A4", {{0, 4}}},
        {{"\u03BF\u03B4\u03BF\u03C3\u03C4"}, U"\u039F\u0394\u039F\u03A3 \u039F\u0394\u039F\u03A3\u03A4", {{5, 10}}},
        {{"x \u03C3\u03B1"}, U"X \u03A3\u0391 x \u03A3", {{0, 4}}},
        {{"\u03B1"}, U"\u03A3\u0391 \u0391", {{3, 4}}},
    };
    for (const Durum& d : durumlar)
        EXPECT_EQ(bul(d.terimler, d.metin), d.beklenen) << metin::utf8_ya(d.metin);
}

TEST(SozlukTest, SpansComeGroupedByFirstWordInTermOrder) {
    // The first term's span is yielded first, so the scan keeps it over the equally long overlapping one.
    EXPECT_EQ(bul({"beta gamma", "alpha beta"}, U"alpha beta gamma"), (std::vector<Aralik>{{6, 16}, {0, 10}}));
    EXPECT_EQ(bul({"alpha beta", "beta gamma"}, U"alpha beta gamma"), (std::vector<Aralik>{{0, 10}, {6, 16}}));
}

// One pass over the text must find exactly what a search for each first word in turn finds, in the same order.
TEST(SozlukTest, FinderEqualsTheSearchForEachFirstWord) {
    std::mt19937 rng(1234);
    const char32_t harfler[] = {U'a', U'b', U'c',      U'A',      U'B', U' ',      U' ',      U'\t',     U'-',
                                U'_', U'1', U'\u0130', U'\u0131', U'i', U'\u03A3', U'\u03C3', U'\u03C2', U'\u00E7'};
    const auto rastgele = [&](int en_cok) {
        std::u32string s;
        for (int n = 1 + static_cast<int>(rng() % static_cast<unsigned>(en_cok)); n > 0; --n)
            s += harfler[rng() % std::size(harfler)];
        return s;
    };
    for (int tur = 0; tur < 2000; ++tur) {
        std::vector<std::string> terimler;
        for (int n = 1 + static_cast<int>(rng() % 8); n > 0; --n)
            terimler.push_back(metin::utf8_ya(metin::bosluklari_sadelestir(rastgele(6))));
        const std::u32string t = rastgele(60);
        ASSERT_EQ(bul(terimler, t), tek_tek_bul(terimler, t)) << metin::utf8_ya(t);
    }
}

// Terms of many scripts: the automaton is too large for one transition table and walks its child lists instead.
TEST(SozlukTest, FinderEqualsTheSearchForEachFirstWordWithManyDistinctCharacters) {
    std::mt19937 rng(99);
    const auto harf = [&] { return static_cast<char32_t>(0x4E00 + rng() % 3000); };
    std::vector<std::string> terimler;
    std::u32string t;
    for (int i = 0; i < 3000; ++i) {
        std::u32string terim{harf(), harf()};
        if (i % 4 == 0)
            terim += U" " + std::u32string{harf()};
        terimler.push_back(metin::utf8_ya(terim));
        t += terim + (i % 3 == 0 ? U" " : U"");
        t += harf();
    }
    const auto bulunan = bul(terimler, t);
    EXPECT_FALSE(bulunan.empty());
    EXPECT_EQ(bulunan, tek_tek_bul(terimler, t));
}

TEST(KurallariKurTest, BuiltInRulesLessSwitchedOffTypesThenTheTerms) {
    const auto& hepsi = desenler::KURALLAR();
    EXPECT_EQ(desenler::kurallari_kur(), hepsi);
    const std::vector<std::string> bos;
    const std::vector<std::string> terimler{"Acme"};

    const std::vector<std::string> bilinmeyen{"yok_boyle"};
    EXPECT_EQ(desenler::kurallari_kur(bilinmeyen, bos), hepsi);

    const std::string kapatilan = hepsi.front().tur;
    const std::vector<std::string> kapali{kapatilan};
    std::vector<desenler::Kural> beklenen;
    for (const auto& k : hepsi)
        if (k.tur != kapatilan)
            beklenen.push_back(k);
    EXPECT_EQ(desenler::kurallari_kur(kapali, bos), beklenen);

    const auto terimli = desenler::kurallari_kur(kapali, terimler);
    ASSERT_EQ(terimli.size(), beklenen.size() + 1);
    EXPECT_TRUE(std::equal(beklenen.begin(), beklenen.end(), terimli.begin()));
    EXPECT_EQ(terimli.back().tur, "ozel");
    EXPECT_EQ(terimli.back().etiket, "TERM");
    EXPECT_TRUE(terimli.back().bul);
    EXPECT_FALSE(terimli.back().desen);

    std::vector<std::string> yerlesik = desenler::TURLER();
    std::erase(yerlesik, "ozel");
    const auto yalniz_terimler = desenler::kurallari_kur(yerlesik, terimler);
    ASSERT_EQ(yalniz_terimler.size(), 1u);
    EXPECT_EQ(yalniz_terimler[0].bul(U"ACME!"), (std::vector<Aralik>{{0, 4}}));

    EXPECT_TRUE(desenler::kurallari_kur(desenler::TURLER(), terimler).empty());
    EXPECT_TRUE(desenler::kurallari_kur(yerlesik, bos).empty());
    EXPECT_FALSE(desenler::sozluk_kurali(bos));
}

} // namespace
