#include "bench/metin_uretici.h"
#include "ormivast/cekirdek/coklu_arama.h"
#include "ormivast/cekirdek/desenler.h"
#include "ormivast/cekirdek/paralel.h"
#include "ormivast/cekirdek/tespit.h"
#include "ormivast/hatalar.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace t = ormivast::cekirdek::tespit;
namespace d = ormivast::cekirdek::desenler;
namespace duzenli = ormivast::cekirdek::duzenli;
using ormivast::cekirdek::paralel::detail::AyarKapsami;

namespace {

using Araliklar = std::vector<d::Aralik>;

d::Kural bulucu_kurali(std::string tur, Araliklar araliklar) {
    return {.tur = tur, .etiket = "L", .bul = [araliklar](std::u32string_view) { return araliklar; }};
}

d::Kural desen_kurali(std::string tur, const char* desen) {
    return {.tur = tur, .etiket = "L", .desen = std::make_shared<const duzenli::Desen>(desen)};
}

// A finder rule of type "b" with up to `en_cok` random spans of 1 to `en_uzun` characters in a text of `n`.
d::Kural rastgele_bulucu(ormivast::olcum::MetinUretici& u, std::size_t n, std::size_t en_cok, std::size_t en_uzun) {
    Araliklar araliklar;
    for (std::size_t i = u.sayi(en_cok + 1); i > 0; --i) {
        const std::size_t bas = u.sayi(n);
        araliklar.push_back({bas, std::min(n, bas + u.arada(1, en_uzun))});
    }
    return bulucu_kurali("b", araliklar);
}

std::vector<std::pair<std::string, d::Aralik>> ozet(const std::vector<t::Bulgu>& bulgular) {
    std::vector<std::pair<std::string, d::Aralik>> o;
    for (const auto& b : bulgular)
        o.push_back({b.tur, {b.bas, b.son}});
    return o;
}

using Ozet = std::vector<std::pair<std::string, d::Aralik>>;

// A text in which no two positions hold the same character, so a value found in it stands nowhere else.
std::u32string farkli_harfler(std::size_t n) {
    std::u32string s(n, U'\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char32_t>(0x4E00 + i);
    return s;
}

// The overlap resolution written out step by step: sort, then insert at the upper bound of the accepted starts.
std::vector<t::Bulgu> dogrudan_coz(std::u32string_view metin, const std::vector<d::Kural>& kurallar) {
    struct Aday {
        t::Bulgu b;
        std::size_t kural;
    };
    std::vector<Aday> adaylar;
    const duzenli::Konu konu(metin);
    for (std::size_t i = 0; i < kurallar.size(); ++i)
        for (const auto& b : t::detail::eslesmeler(metin, konu, kurallar[i]))
            adaylar.push_back({b, i});
    std::stable_sort(adaylar.begin(), adaylar.end(), [](const Aday& a, const Aday& b) {
        const auto la = a.b.son - a.b.bas, lb = b.b.son - b.b.bas;
        return la != lb ? la > lb : a.kural < b.kural;
    });
    std::vector<t::Bulgu> kabul;
    std::vector<std::size_t> baslar;
    for (const auto& a : adaylar) {
        const auto i =
            static_cast<std::size_t>(std::upper_bound(baslar.begin(), baslar.end(), a.b.bas) - baslar.begin());
        if (i > 0 && kabul[i - 1].son > a.b.bas)
            continue;
        if (i < kabul.size() && kabul[i].bas < a.b.son)
            continue;
        kabul.insert(kabul.begin() + static_cast<std::ptrdiff_t>(i), a.b);
        baslar.insert(baslar.begin() + static_cast<std::ptrdiff_t>(i), a.b.bas);
    }
    return kabul;
}

} // namespace

TEST(TespitCakisma, EmptyTextOrNoRulesGiveNothing) {
    EXPECT_TRUE(t::tespit(U"").empty());
    EXPECT_TRUE(t::tespit(U"ali@firma.com.tr", {}).empty());
    EXPECT_TRUE(t::tespit(U"", {bulucu_kurali("a", {{0, 0}})}).empty());
}

TEST(TespitCakisma, LongerWinsThenEarlierRuleThenProductionOrder) {
    const std::u32string metin = farkli_harfler(40);
    struct Durum {
        const char* ad;
        std::vector<d::Kural> kurallar;
        Ozet beklenen;
    };
    const Durum durumlar[] = {
        {"same span: the earlier rule", {bulucu_kurali("a", {{2, 8}}), bulucu_kurali("b", {{2, 8}})}, {{"a", {2, 8}}}},
        {"a longer finding of a later rule beats a shorter one of an earlier rule",
         {bulucu_kurali("a", {{0, 10}}), bulucu_kurali("b", {}), bulucu_kurali("c", {{5, 17}})},
         {{"c", {5, 17}}}},
        {"equal length from one finder: the one yielded first",
         {bulucu_kurali("a", {{4, 9}, {2, 7}})},
         {{"a", {4, 9}}}},
        {"touching spans are both kept, sorted",
         {bulucu_kurali("a", {{5, 9}}), bulucu_kurali("b", {{0, 5}})},
         {{"b", {0, 5}}, {"a", {5, 9}}}},
        {"acceptance is final: a dropped finding does not free its neighbours",
         {bulucu_kurali("a", {{0, 6}, {10, 16}}), bulucu_kurali("b", {{4, 12}})},
         {{"b", {4, 12}}}},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(ozet(t::tespit(metin, d.kurallar)), d.beklenen) << d.ad;
}

// On one thread and split among several (the text cut into stretches that no candidate crosses, each resolved on
// its own), with spans that touch, nest, chain across the cuts or cover the whole text.
TEST(TespitCakisma, MatchesTheStepByStepResolutionOnRandomSpans) {
    ormivast::olcum::MetinUretici u(7);
    for (int tur = 0; tur < 600; ++tur) {
        const AyarKapsami ayar({tur % 2 == 0 ? std::size_t{1} : std::size_t{4}, 1 + u.sayi(4)});
        // Some rounds have a few spans far longer than the spans are many (the candidates are then ordered another
        // way).
        const bool uzun = u.olasilik(25);
        const std::size_t n = u.arada(1, uzun ? 5000 : 200);
        const std::u32string metin = farkli_harfler(n);
        std::vector<d::Kural> kurallar;
        for (std::size_t k = u.arada(1, 5); k > 0; --k) {
            Araliklar araliklar;
            for (std::size_t i = u.sayi(tur % 3 == 1 ? 300 : 30); i > 0; --i) {
                const std::size_t bas = u.sayi(n + 1);
                const std::size_t uzunluk = uzun && u.olasilik(10) ? u.sayi(n + 1) : u.sayi(u.olasilik(20) ? 3 : 40);
                araliklar.push_back({bas, std::min(n, bas + uzunluk)});
            }
            kurallar.push_back(bulucu_kurali("k" + std::to_string(k), araliklar));
        }
        const auto bulgular = t::tespit(metin, kurallar);
        ASSERT_EQ(bulgular, dogrudan_coz(metin, kurallar)) << "round " << tur;
        for (std::size_t i = 1; i < bulgular.size(); ++i)
            ASSERT_LE(bulgular[i - 1].son, bulgular[i].bas);
    }
}

TEST(TespitTekrar, AFoundValueIsFoundWhereverItStands) {
    struct Durum {
        const char* ad;
        std::u32string metin;
        std::vector<d::Kural> kurallar;
        Ozet beklenen;
    };
    const Durum durumlar[] = {
        {"every other occurrence, inside words too, with the finding's type",
         U"abc abc xabcx",
         {bulucu_kurali("a", {{0, 3}})},
         {{"a", {0, 3}}, {"a", {4, 7}}, {"a", {9, 12}}}},
        {"exact and case-sensitive", U"abc ABC abd", {bulucu_kurali("a", {{0, 3}})}, {{"a", {0, 3}}}},
        {"ahead of a later rule's finding of equal length, which a second scan would give too",
         U"abc abc",
         {bulucu_kurali("a", {{0, 3}}), bulucu_kurali("b", {{4, 7}})},
         {{"a", {0, 3}}, {"a", {4, 7}}}},
        {"a longer finding still wins over an occurrence",
         U"abc xabcx",
         {bulucu_kurali("a", {{0, 3}}), bulucu_kurali("b", {{4, 9}})},
         {{"a", {0, 3}}, {"b", {4, 9}}}},
        {"a value never overlaps itself: after a hit it is looked for from the hit's end",
         U"aa aaaaa",
         {bulucu_kurali("a", {{0, 2}})},
         {{"a", {0, 2}}, {"a", {3, 5}}, {"a", {5, 7}}}},
        {"an occurrence that starts inside a shorter finding and runs past it beats that finding",
         U"abcd xabcd",
         {bulucu_kurali("a", {{0, 4}}), bulucu_kurali("b", {{5, 8}})},
         {{"a", {0, 4}}, {"a", {6, 10}}}},
        {"a dropped candidate spreads nothing",
         U"abcdef bc",
         {bulucu_kurali("a", {{0, 6}}), bulucu_kurali("b", {{1, 3}})},
         {{"a", {0, 6}}}},
        {"a value found under two types takes the type found first in the text, not the earlier rule's",
         U"vvv uuu vvv",
         {bulucu_kurali("a", {{4, 7}, {8, 11}}), bulucu_kurali("b", {{0, 3}})},
         {{"b", {0, 3}}, {"a", {4, 7}}, {"b", {8, 11}}}},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(ozet(t::tespit(d.metin, d.kurallar)), d.beklenen) << d.ad;
    // The same among six hundred other findings, which the search groups in stretches side by side: each rule met
    // in several of them, the later rule first met in an earlier one.
    {
        std::u32string uzun;
        Araliklar dolgu, a, b;
        const auto koy = [&](Araliklar& kime, std::u32string_view deger) {
            kime.push_back({uzun.size(), uzun.size() + deger.size()});
            uzun.append(deger).push_back(U' ');
        };
        for (int k = 0; k < 600; ++k) {
            if (k == 20)
                koy(b, U"vvvvv");
            if (k == 30)
                koy(a, U"uuuuu");
            if (k == 560)
                koy(a, U"vvvvv");
            if (k == 570)
                koy(b, U"wwwww");
            const std::string s = "q" + std::to_string(1000 + k);
            koy(dolgu, std::u32string(s.begin(), s.end()));
        }
        const std::vector<d::Kural> kurallar = {bulucu_kurali("f", dolgu), bulucu_kurali("a", a),
                                                bulucu_kurali("b", b)};
        const AyarKapsami ayar({4, 64});
        const auto bulgular = t::tespit(uzun, kurallar);
        ASSERT_EQ(bulgular.size(), 604u);
        for (const auto& f : bulgular)
            if (uzun.substr(f.bas, f.son - f.bas) == U"vvvvv") {
                EXPECT_EQ(f.tur, "b") << f.bas;
            }
    }

    // The built-in rules: a password found after its keyword is found again a line later, and on every line after.
    const std::u32string metin = U"password=Xq7#kT29Lm\nlogin with Xq7#kT29Lm then\n(Xq7#kT29Lm)";
    const auto bulgular = t::tespit(metin);
    ASSERT_EQ(bulgular.size(), 3u);
    for (const auto& b : bulgular) {
        EXPECT_EQ(b.tur, "gizli");
        EXPECT_EQ(metin.substr(b.bas, b.son - b.bas), U"Xq7#kT29Lm");
    }
    // Found by fuzzing: the address found first stands again from inside a shorter one, which it replaces, as the
    // second scan of a session would.
    EXPECT_EQ(ozet(t::tespit(U"i@fa.com.tr\uFFFDli@fa.com.tr1")), (Ozet{{"eposta", {0, 11}}, {"eposta", {13, 24}}}));
    // Found by fuzzing: a repeated address pushes out the finding that held "jk@firma.com" (found at the end of the
    // text); that value is looked for again once the finding around it has gone, as a second scan would find it.
    const std::u32string itilen =
        std::u32string(U"AKISKppppppppppppppppppppppppppppppppppppp0123456789abcdefghiTLjk@ma.com.trppTLjk@firma.com.tr"
                       U"\n"
                       U"5"
                       U"\x00"
                       U"789abcdefghiTLjk@ma.com.trpp"
                       U"\x01"
                       U"\x00"
                       U"jk@firma.com",
                       139);
    const auto ikinci = t::tespit(itilen);
    EXPECT_EQ(std::count_if(ikinci.begin(), ikinci.end(),
                            [&](const t::Bulgu& b) { return itilen.substr(b.bas, b.son - b.bas) == U"jk@firma.com"; }),
              2)
        << ::testing::PrintToString(ozet(ikinci));
}

// Exact-value rules over a text of a small alphabet, found values of earlier texts among them, with rules of other
// kinds beside: a scan told that the exact-value rules give every occurrence of their values finds what a scan
// that looks for every value again finds, when values overlap themselves ("aba"), lose to longer findings, stand
// under two types or lie inside other findings.
TEST(TespitTekrar, TrustedExactValueRulesChangeNothing) {
    const auto karsilastir = [](const std::u32string& metin, std::vector<d::Kural> kurallar) {
        const auto aranan = t::tespit(metin, kurallar);
        for (auto& k : kurallar)
            k.her_yer = k.tur != "b" && !k.desen;
        return ::testing::AssertionResult(ozet(t::tespit(metin, kurallar)) == ozet(aranan))
               << std::string(metin.begin(), metin.end());
    };
    const auto bilinen = [](std::string tur, std::vector<std::vector<std::u32string>> gruplar) {
        const auto degerler = std::make_shared<const ormivast::cekirdek::coklu_arama::BilinenDegerler>(gruplar);
        std::vector<d::Kural> kurallar;
        for (std::size_t g = 0; g < gruplar.size(); ++g)
            kurallar.push_back({.tur = tur.empty() ? "g" + std::to_string(g) : tur,
                                .etiket = "L",
                                .bul = [degerler, g](std::u32string_view m) { return degerler->bul(m)[g]; }});
        return kurallar;
    };

    // Repeats found in a second round carry the rule of their group's first finding, here an exact-value rule, while
    // their values are none of its: those are looked for again, not taken as all the places they stand.
    std::vector<d::Kural> kurallar =
        bilinen("a", {{U"baacb", U"cab", U"b"}, {U"abcbc", U"cccc", U"cbcb"}, {U"bccc", U"aacc", U"cc", U"ccbc"}});
    kurallar.insert(kurallar.end(), {desen_kurali("a", "b[abc]{2,5}c"), bulucu_kurali("b", {{7, 11}})});
    std::rotate(kurallar.begin(), kurallar.begin() + 1, kurallar.end());
    EXPECT_TRUE(karsilastir(U"ccabbcbaacbcabcabcbcbbcbaacccbcacbbbaaaacccbcccb", kurallar));

    ormivast::olcum::MetinUretici u(19);
    for (int tur = 0; tur < 3000; ++tur) {
        std::u32string metin(u.arada(1, 60), U'a');
        for (char32_t& c : metin)
            c = static_cast<char32_t>(U'a' + u.sayi(3));
        std::vector<std::vector<std::u32string>> gruplar(u.arada(1, 3));
        for (auto& g : gruplar)
            for (std::size_t k = u.arada(1, 5); k > 0; --k) {
                const std::size_t bas = u.sayi(metin.size()), boy = u.arada(1, 6);
                g.push_back(u.olasilik(20) ? std::u32string(boy, U'c') : metin.substr(bas, boy));
            }
        kurallar = bilinen(u.olasilik(50) ? "a" : "", gruplar);
        kurallar.push_back(desen_kurali("a", "b[abc]{2,5}c"));
        kurallar.push_back(rastgele_bulucu(u, metin.size(), 3, 8));
        std::rotate(kurallar.begin(), kurallar.begin() + static_cast<std::ptrdiff_t>(u.sayi(kurallar.size())),
                    kurallar.end());
        ASSERT_TRUE(karsilastir(metin, kurallar)) << "round " << tur;
    }
}

TEST(TespitAraliklar, PatternMatchesResumeAtTheEndOfEachMatch) {
    const std::u32string metin = U"aaa-aa-a";
    const duzenli::Konu konu(metin);
    EXPECT_EQ(t::detail::araliklar(metin, konu, desen_kurali("a", "a+")), (Araliklar{{0, 3}, {4, 6}, {7, 8}}));
}

TEST(TespitAraliklar, LeftBoundaryDropsTheWholeMatchButNeverOneAtOffsetZero) {
    d::Kural kural = desen_kurali("a", "a+b");
    kural.sol_sinir = d::Karakterler(U"xy");
    struct Durum {
        std::u32string metin;
        Araliklar beklenen;
    };
    const Durum durumlar[] = {
        {U"xaab", {}},      // dropped; the "ab" that starts inside it is not tried
        {U"aab", {{0, 3}}}, // at offset 0
        {U"-aab xab zab", {{1, 4}, {10, 12}}},
    };
    for (const auto& d : durumlar) {
        const duzenli::Konu konu(d.metin);
        EXPECT_EQ(t::detail::araliklar(d.metin, konu, kural), d.beklenen);
    }
    // A finder's spans are taken as they are, whatever stands before them.
    d::Kural bulucu = bulucu_kurali("a", {{1, 3}});
    bulucu.sol_sinir = d::Karakterler(U"x");
    EXPECT_EQ(ozet(t::tespit(U"xab", {bulucu})), (Ozet{{"a", {1, 3}}}));
}

TEST(TespitAraliklar, GroupChoice) {
    const std::u32string metin = U"xa yb z";
    const duzenli::Konu konu(metin);
    d::Kural kural = desen_kurali("a", "x(a)|y(b)|z");
    kural.grup = -1; // the group that closed last; a match without one gives nothing
    EXPECT_EQ(t::detail::araliklar(metin, konu, kural), (Araliklar{{1, 2}, {4, 5}}));
    kural.grup = 2; // a group that took no part gives nothing
    EXPECT_EQ(t::detail::araliklar(metin, konu, kural), (Araliklar{{4, 5}}));
    kural.grup = 0;
    EXPECT_EQ(t::detail::araliklar(metin, konu, kural), (Araliklar{{0, 2}, {3, 5}, {6, 7}}));
}

TEST(TespitAraliklar, OffsetsCountCodePoints) {
    const std::u32string metin = U"\U0001F600 key \U0001F600key";
    EXPECT_EQ(ozet(t::tespit(metin, {desen_kurali("a", "key")})), (Ozet{{"a", {2, 5}}, {"a", {7, 10}}}));
    // A lone surrogate neither stops matching nor shifts offsets.
    std::u32string vekilli = U"key";
    vekilli.insert(vekilli.begin(), char32_t{0xD800});
    EXPECT_EQ(ozet(t::tespit(vekilli, {desen_kurali("a", "key")})), (Ozet{{"a", {1, 4}}}));
}

TEST(TespitKirpma, LengthsToTry) {
    const auto hepsi = [](std::u32string_view deger) {
        std::vector<std::size_t> o;
        for (std::size_t n : t::detail::aday_sonlar(deger))
            o.push_back(n);
        return o;
    };
    EXPECT_EQ(hepsi(U"12 34-56"), (std::vector<std::size_t>{8, 5, 2}));
    EXPECT_EQ(hepsi(U"1\t2\u00a03\u20134"), (std::vector<std::size_t>{7})); // tab, no-break space, en dash
    EXPECT_EQ(hepsi(U"-12  3-"), (std::vector<std::size_t>{7, 6, 4, 3}));   // offset 0 never cuts
    EXPECT_EQ(hepsi(U""), (std::vector<std::size_t>{0}));
}

TEST(TespitKirpma, ValidatorSeesPrefixesLongestFirstAndTheFirstThatPassesDecides) {
    const std::u32string metin = U"x 12 34-56 y";
    struct Durum {
        std::u32string kabul;
        std::vector<std::u32string> gorulen;
        Ozet beklenen;
    };
    // After a kept prefix the search goes on right after it, so the rest of the match is a candidate of its own.
    const Durum durumlar[] = {
        {U"12 34-56", {U"12 34-56"}, {{"a", {2, 10}}}},
        {U"12 34", {U"12 34-56", U"12 34", U"56"}, {{"a", {2, 7}}}},
        {U"12", {U"12 34-56", U"12 34", U"12", U"34-56", U"34"}, {{"a", {2, 4}}}},
        {U"yok", {U"12 34-56", U"12 34", U"12"}, {}},
    };
    for (const auto& d : durumlar) {
        auto gorulen = std::make_shared<std::vector<std::u32string>>();
        d::Kural kural = desen_kurali("a", "[0-9][0-9 -]*[0-9]");
        kural.kirp = true;
        kural.dogrula = [gorulen, kabul = d.kabul](std::u32string_view s) {
            gorulen->emplace_back(s);
            return s == kabul;
        };
        EXPECT_EQ(ozet(t::tespit(metin, {kural})), d.beklenen);
        EXPECT_EQ(*gorulen, d.gorulen);
        // Without trimming the validator runs once, on the whole candidate.
        gorulen->clear();
        kural.kirp = false;
        t::tespit(metin, {kural});
        EXPECT_EQ(*gorulen, std::vector<std::u32string>{U"12 34-56"});
    }
}

// A candidate equal to the one before it gets that one's answer, trimmed length included, without asking again; one
// that differs is asked.
TEST(TespitKirpma, AnEqualCandidateInARowTakesTheAnswerOfTheOneBefore) {
    auto sorulan = std::make_shared<std::vector<std::u32string>>();
    d::Kural k = bulucu_kurali("a", {{0, 4}, {5, 9}, {10, 14}, {15, 19}});
    k.kirp = true;
    k.dogrula = [sorulan](std::u32string_view v) {
        sorulan->emplace_back(v);
        return v.back() != U'c';
    };
    EXPECT_EQ(ozet(t::tespit(U"ab-c ab-c ab-x ab-c", {k})),
              (Ozet{{"a", {0, 2}}, {"a", {5, 7}}, {"a", {10, 14}}, {"a", {15, 17}}}));
    EXPECT_EQ(*sorulan, (std::vector<std::u32string>{U"ab-c", U"ab", U"ab-x", U"ab-c", U"ab"}));
}

TEST(TespitKirpma, SearchResumesAfterAKeptPrefixSoTheSwallowedValueIsFound) {
    // The IBAN pattern swallows both numbers in one match; the first is kept by trimming, the second must follow.
    const std::u32string metin = U"BE71 0961 2345 6769 BE71 0961 2345 6769";
    EXPECT_EQ(ozet(t::tespit(metin)), (Ozet{{"iban", {0, 19}}, {"iban", {20, 39}}}));
}

TEST(TespitHatalar, BadRulesAndSpansAreErrors) {
    EXPECT_THROW(t::tespit(U"abc", {d::Kural{.tur = "a", .etiket = "A"}}), ormivast::DegerHatasi);
    EXPECT_THROW(t::tespit(U"", {d::Kural{.tur = "a", .etiket = "A"}}), ormivast::DegerHatasi);
    EXPECT_THROW(t::tespit(U"abc", {bulucu_kurali("a", {{2, 4}})}), ormivast::DegerHatasi);
    EXPECT_THROW(t::tespit(U"abc", {bulucu_kurali("a", {{2, 1}})}), ormivast::DegerHatasi);
    d::Kural grupsuz = desen_kurali("a", "a(b)");
    grupsuz.grup = 2;
    EXPECT_THROW(t::tespit(U"ab", {grupsuz}), ormivast::DegerHatasi);
    EXPECT_NO_THROW(t::tespit(U"abc", {bulucu_kurali("a", {{3, 3}, {0, 3}})}));
}

TEST(TespitHatalar, ErrorsOfFindersAndValidatorsReachTheCaller) {
    d::Kural kural = desen_kurali("a", "a");
    kural.dogrula = [](std::u32string_view) -> bool { throw std::runtime_error("validator"); };
    EXPECT_THROW(t::tespit(U"a", {kural}), std::runtime_error);
    const d::Kural bulucu{
        .tur = "a", .etiket = "A", .bul = [](std::u32string_view) -> Araliklar { throw std::runtime_error("finder"); }};
    EXPECT_THROW(t::tespit(U"a", {bulucu}), std::runtime_error);
}

TEST(TespitEszamanlilik, OneTextOnEightThreadsGivesIdenticalFindings) {
    const std::u32string metin = ormivast::olcum::tipik(64 * 1024, 11);
    const auto beklenen = t::tespit(metin);
    ASSERT_GT(beklenen.size(), 100u);
    std::vector<std::vector<t::Bulgu>> sonuclar(8);
    std::vector<std::thread> iplikler;
    for (auto& sonuc : sonuclar)
        iplikler.emplace_back([&metin, &sonuc] {
            for (int i = 0; i < 3; ++i)
                sonuc = t::tespit(metin);
        });
    for (auto& i : iplikler)
        i.join();
    for (const auto& sonuc : sonuclar)
        EXPECT_EQ(sonuc, beklenen);
}

namespace {

// Split among threads (the rules side by side, the repeat search in pieces), a scan finds what it finds on one: on
// every kind of generated text with the built-in rules, and on small texts of three letters and a space with
// exact-value rules whose values overlap themselves, hold spaces or stand inside other findings, cut into pieces of
// a few characters.
TEST(TespitParalel, SplitAmongThreadsAScanFindsWhatItFindsOnOne) {
    const auto tek_iplikte = [](const std::u32string& metin, const std::vector<d::Kural>& kurallar) {
        const AyarKapsami ayar({1, 0});
        return t::tespit(metin, kurallar);
    };
    namespace o = ormivast::olcum;
    std::vector<std::u32string> metinler = {o::tipik(48 * 1024, 3),
                                            o::pem_bas(24 * 1024, 4),
                                            o::rakam(24 * 1024, 5),
                                            o::atama(24 * 1024, 6),
                                            o::onek(U"github_pat_", 24 * 1024, 7),
                                            o::ascii_disi_rakam(24 * 1024, 8)};
    // One with lone surrogates, which the patterns see as U+FFFD in a copy made piece by piece too.
    std::u32string& yarim = metinler.emplace_back(o::tipik(24 * 1024, 9));
    for (std::size_t i = 12000; i < yarim.size(); i += 5000)
        yarim[i] = char32_t{0xDC00};
    for (const std::u32string& metin : metinler) {
        const auto beklenen = tek_iplikte(metin, d::KURALLAR());
        ASSERT_GT(beklenen.size(), 2u);
        const AyarKapsami ayar({4, 512});
        ASSERT_EQ(t::tespit(metin), beklenen) << std::string(metin.begin(), metin.begin() + 40);
    }

    // Every tenth text is long enough for the runs of the exact-value rules' candidates to be read in stretches.
    o::MetinUretici u(23);
    for (int tur = 0; tur < 1000; ++tur) {
        std::u32string metin(tur % 10 == 9 ? u.arada(2000, 4000) : u.arada(1, 300), U'a');
        for (char32_t& c : metin)
            c = U"abc "[u.sayi(4)];
        std::vector<std::vector<std::u32string>> gruplar(u.arada(1, 3));
        for (auto& g : gruplar)
            for (std::size_t k = u.arada(1, 8); k > 0; --k)
                g.push_back(metin.substr(u.sayi(metin.size()), u.arada(1, 7)));
        const auto degerler = std::make_shared<const ormivast::cekirdek::coklu_arama::BilinenDegerler>(gruplar);
        std::vector<d::Kural> kurallar;
        for (std::size_t g = 0; g < gruplar.size(); ++g)
            kurallar.push_back({.tur = "g" + std::to_string(g),
                                .etiket = "L",
                                .bul = [degerler, g](std::u32string_view m) { return degerler->bul(m)[g]; },
                                .her_yer = u.olasilik(50)});
        kurallar.push_back(desen_kurali("a", "b[abc]{2,5}c"));
        kurallar.push_back(rastgele_bulucu(u, metin.size(), 5, 12));
        const auto beklenen = tek_iplikte(metin, kurallar);
        const AyarKapsami ayar({4, 1 + u.sayi(8)});
        ASSERT_EQ(t::tespit(metin, kurallar), beklenen) << "round " << tur;
    }
}

// A text the caller prepared, its narrow copy made stretch by stretch as a decoder makes it, gives the findings the
// text itself gives, on one thread and on several; an empty one gives none.
TEST(TespitHazir, APreparedTextGivesTheFindingsOfTheText) {
    namespace o = ormivast::olcum;
    const auto hazirla = [](const std::u32string& metin, std::size_t parca) {
        std::unique_ptr<unsigned char[]> dar(new unsigned char[std::max<std::size_t>(metin.size(), 1)]);
        for (std::size_t bas = 0; bas < metin.size(); bas += parca)
            EXPECT_TRUE(ormivast::cekirdek::duzenli::detail::daralt(
                metin.data() + bas, std::min(parca, metin.size() - bas), dar.get() + bas));
        return std::make_unique<const ormivast::cekirdek::duzenli::Konu>(metin, std::move(dar));
    };
    for (const std::u32string& metin :
         {o::tipik(48 * 1024, 3), o::atama(24 * 1024, 6), o::ascii_disi_rakam(24 * 1024, 8), std::u32string()}) {
        const auto beklenen = t::tespit(metin);
        EXPECT_EQ(t::tespit(hazirla(metin, 1000)), beklenen);
        const AyarKapsami ayar({4, 512});
        EXPECT_EQ(t::tespit(hazirla(metin, 777)), beklenen);
    }
}

// A scan that leaves out the repeat search where a look at the text shows it would find just the findings gives
// what the search gives: on every kind of generated text, and on texts of few letters where values of four to a
// dozen characters stand again, overlap one another, hold one another or stand inside other findings, in groups
// whose values share their first, middle or last characters, with empty findings among them, on one thread and on
// several.
TEST(TespitTekrar, LeavingTheSearchOutChangesNoFinding) {
    struct Kestirme {
        explicit Kestirme(bool acik) { t::detail::tekrar_kestirmesi(acik); }
        ~Kestirme() { t::detail::tekrar_kestirmesi(true); }
    };
    const auto aramayla = [](const std::u32string& metin, const std::vector<d::Kural>& kurallar) {
        const Kestirme kapali(false);
        return t::tespit(metin, kurallar);
    };
    // Two values of one group alike in every place an anchor can stand: the second's repeat is still found.
    const std::u32string a = U"abcdefghijklmnXpqrstuv", b = U"abcdefghijklmnYpqrstuv";
    const std::vector<d::Kural> ikisi = {bulucu_kurali("g", {{0, 22}, {23, 45}})};
    const Ozet ucu = {{"g", {0, 22}}, {"g", {23, 45}}, {"g", {46, 68}}};
    EXPECT_EQ(ozet(t::tespit(a + U" " + b + U" " + b, ikisi)), ucu);
    EXPECT_EQ(ozet(t::tespit(b + U" " + a + U" " + b, ikisi)), ucu);

    namespace o = ormivast::olcum;
    for (const std::u32string& metin :
         {o::tipik(48 * 1024, 3), o::pem_bas(24 * 1024, 4), o::rakam(24 * 1024, 5), o::atama(24 * 1024, 6),
          o::onek(U"AKIA", 24 * 1024, 7), o::ascii_disi_rakam(24 * 1024, 8)}) {
        const auto beklenen = aramayla(metin, d::KURALLAR());
        ASSERT_GT(beklenen.size(), 1u);
        ASSERT_EQ(t::tespit(metin), beklenen) << std::string(metin.begin(), metin.begin() + 40);
    }

    o::MetinUretici u(29);
    for (int tur = 0; tur < 1500; ++tur) {
        const std::size_t n = tur % 10 == 9 ? u.arada(3000, 6000) : u.arada(8, 400);
        std::u32string metin(n, U'a');
        const std::u32string_view harfler = tur % 3 == 0   ? U"ab"
                                            : tur % 3 == 1 ? U"abcd "
                                                           : U"abcdefghijklmnopqrstuvwxyz0123456789-";
        for (char32_t& c : metin)
            c = harfler[u.sayi(harfler.size())];
        std::vector<d::Kural> kurallar;
        for (std::size_t g = u.arada(1, 3); g > 0; --g) {
            // Spans of the text, some of them taken again elsewhere, so that their values repeat.
            Araliklar araliklar;
            for (std::size_t k = u.arada(1, 12); k > 0; --k) {
                const std::size_t boy = std::min(n, u.arada(4, 12)), bas = u.sayi(n - boy + 1);
                araliklar.push_back({bas, bas + boy});
                if (u.olasilik(30)) {
                    const std::size_t yeni = u.sayi(n - boy + 1);
                    std::copy_n(metin.begin() + static_cast<std::ptrdiff_t>(bas), boy,
                                metin.begin() + static_cast<std::ptrdiff_t>(yeni));
                }
            }
            d::Kural k = bulucu_kurali("g" + std::to_string(g), araliklar);
            k.etiket = u.olasilik(30) ? "L" : "M";
            kurallar.push_back(k);
        }
        if (u.olasilik(50))
            kurallar.push_back(rastgele_bulucu(u, n, 6, 30));
        if (u.olasilik(30)) { // empty findings, which stand only where no other finding covers them
            Araliklar bos;
            for (std::size_t k = u.arada(1, 8); k > 0; --k) {
                const std::size_t p = u.sayi(n + 1);
                bos.push_back({p, p});
            }
            kurallar.push_back(bulucu_kurali("e", bos));
        }
        const auto beklenen = aramayla(metin, kurallar);
        const AyarKapsami ayar({tur % 2 == 0 ? std::size_t{1} : std::size_t{4}, 1 + u.sayi(64)});
        ASSERT_EQ(t::tespit(metin, kurallar), beklenen) << "round " << tur;
    }
}

// Over a long text, what rules share is built once before they run, by each shared callable once; one that fails
// fails no scan by itself.
TEST(TespitParalel, SharedWorkIsBuiltOnceBeforeTheRules) {
    std::u32string metin(64 * 1024, U' ');
    metin.replace(0, 25, U"abcde     fghij     klmno");
    std::atomic<int> ortak = 0, kendi = 0;
    const d::Islev<void(const ormivast::cekirdek::duzenli::Konu&)> paylasilan =
        [&](const ormivast::cekirdek::duzenli::Konu&) { ++ortak; };
    std::vector<d::Kural> kurallar = {bulucu_kurali("a", {{0, 5}}), bulucu_kurali("b", {{10, 15}}),
                                      bulucu_kurali("c", {{20, 25}})};
    kurallar[0].hazirla = kurallar[2].hazirla = paylasilan;
    kurallar[1].hazirla = [&](const ormivast::cekirdek::duzenli::Konu&) {
        ++kendi;
        throw std::runtime_error("shared work");
    };
    const AyarKapsami ayar({4, 0});
    EXPECT_EQ(ozet(t::tespit(metin, kurallar)), Ozet({{"a", {0, 5}}, {"b", {10, 15}}, {"c", {20, 25}}}));
    EXPECT_EQ(ortak, 1);
    EXPECT_EQ(kendi, 1);
}

TEST(TespitParalel, TheFirstFailingRuleOfTheListFailsTheScan) {
    const auto hatali = [](std::string ad) {
        return d::Kural{
            .tur = "a", .etiket = "A", .bul = [ad](std::u32string_view) -> Araliklar { throw std::runtime_error(ad); }};
    };
    const AyarKapsami ayar({4, 1});
    try {
        t::tespit(U"abcdef", {bulucu_kurali("b", {{0, 1}}), hatali("second"), hatali("third")});
        FAIL() << "no exception";
    } catch (const std::runtime_error& h) {
        EXPECT_STREQ(h.what(), "second");
    }
}

} // namespace
