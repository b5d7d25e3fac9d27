// The multi-pattern search against the plain definition: every occurrence of every pattern, by increasing end,
// longer patterns first at one end and equal patterns in the order given.

#include "ormivast/cekirdek/coklu_arama.h"
#include "ormivast/cekirdek/paralel.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace coklu_arama = ormivast::cekirdek::coklu_arama;
namespace paralel = ormivast::cekirdek::paralel;
using coklu_arama::Isabet;

namespace {

std::vector<Isabet> gez(const coklu_arama::Otomat& o, std::u32string_view metin) {
    std::vector<Isabet> sonuc;
    o.gez(metin, [&](const Isabet& i) { sonuc.push_back(i); });
    return sonuc;
}

std::vector<Isabet> tek_tek(const std::vector<std::u32string>& kaliplar, std::u32string_view metin,
                            coklu_arama::Otomat::Katlama katla = nullptr) {
    std::u32string katli(metin);
    if (katla)
        std::transform(katli.begin(), katli.end(), katli.begin(), katla);
    std::vector<Isabet> sonuc;
    for (std::size_t k = 0; k < kaliplar.size(); ++k)
        if (!kaliplar[k].empty())
            for (auto i = katli.find(kaliplar[k]); i != std::u32string::npos; i = katli.find(kaliplar[k], i + 1))
                sonuc.push_back({k, i, i + kaliplar[k].size()});
    std::sort(sonuc.begin(), sonuc.end(), [](const Isabet& a, const Isabet& b) {
        if (a.son != b.son)
            return a.son < b.son;
        return a.bas != b.bas ? a.bas < b.bas : a.kalip < b.kalip;
    });
    return sonuc;
}

std::u32string rastgele(std::mt19937& rng, std::u32string_view harfler, std::size_t en_cok) {
    std::u32string s;
    for (std::size_t n = rng() % (en_cok + 1); n > 0; --n)
        s += harfler[rng() % harfler.size()];
    return s;
}

TEST(CokluAramaTest, FindsOverlappingEqualAndNestedPatterns) {
    const std::vector<std::u32string> kaliplar{U"he", U"she", U"his", U"hers", U"", U"he", U"e"};
    const coklu_arama::Otomat o(kaliplar);
    EXPECT_EQ(gez(o, U"ushers"), (std::vector<Isabet>{{1, 1, 4}, {0, 2, 4}, {5, 2, 4}, {6, 3, 4}, {3, 2, 6}}));
    EXPECT_TRUE(gez(o, U"").empty());
    EXPECT_TRUE(gez(o, U"xyz").empty());
    EXPECT_TRUE(gez(coklu_arama::Otomat({}), U"abc").empty());
}

// Small alphabets make many shared prefixes, suffix links and output chains.
TEST(CokluAramaTest, EqualsTheSearchForEachPatternOnRandomInput) {
    std::mt19937 rng(2024);
    for (int tur = 0; tur < 500; ++tur) {
        const std::u32string_view harfler = tur % 2 ? U"ab" : U"abc\u00E7\U0001F600";
        std::vector<std::u32string> kaliplar;
        for (int n = 1 + static_cast<int>(rng() % 10); n > 0; --n)
            kaliplar.push_back(rastgele(rng, harfler, 5));
        const std::u32string metin = rastgele(rng, U"abcd\u00E7\U0001F600", 80);
        ASSERT_EQ(gez(coklu_arama::Otomat(kaliplar), metin), tek_tek(kaliplar, metin));
    }
}

// Thousands of long patterns over a large alphabet: only the states near the root get full rows and the walk goes
// through the child lists and failure links of the others.
TEST(CokluAramaTest, EqualsTheSearchForEachPatternWhenMostStatesHaveNoRow) {
    std::mt19937 rng(7);
    std::u32string harfler;
    for (char32_t c = U'0'; c <= U'z'; ++c)
        harfler += c;
    harfler += U"\u4E00\u4E01\u4E02\U0001F600";
    std::vector<std::u32string> kaliplar;
    for (int i = 0; i < 3000; ++i)
        kaliplar.push_back(
            rastgele(rng, std::u32string_view(harfler).substr(0, 10 + rng() % (harfler.size() - 10)), 30));
    // Known patterns, some cut short at the front, between a few random characters.
    std::u32string metin;
    for (int i = 0; i < 2000; ++i) {
        const std::u32string& k = kaliplar[rng() % kaliplar.size()];
        metin += k.substr(std::min<std::size_t>(k.size(), rng() % 5)) + rastgele(rng, harfler.substr(0, 12), 4);
    }
    const coklu_arama::Otomat o(kaliplar);
    ASSERT_LT(o.yogun_dugum_sayisi(), o.dugum_sayisi());
    const auto bulunan = gez(o, metin);
    EXPECT_GT(bulunan.size(), 1000u);
    EXPECT_EQ(bulunan, tek_tek(kaliplar, metin));
}

char32_t kucuk(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c + 0x20 : c == U'\u212A' ? U'k' : c;
}

// A folding applies to the text only, below and above the direct-array range alike (the Kelvin sign).
TEST(CokluAramaTest, FoldsTheTextBeforeComparing) {
    std::mt19937 rng(5);
    for (int tur = 0; tur < 300; ++tur) {
        std::vector<std::u32string> kaliplar;
        for (int n = 1 + static_cast<int>(rng() % 6); n > 0; --n)
            kaliplar.push_back(rastgele(rng, U"abk", 4));
        const std::u32string metin = rastgele(rng, U"abkABK\u212A", 60);
        ASSERT_EQ(gez(coklu_arama::Otomat(kaliplar, kucuk), metin), tek_tek(kaliplar, metin, kucuk));
    }
    // A pattern character no text character folds to is never found.
    EXPECT_TRUE(gez(coklu_arama::Otomat(std::vector<std::u32string>{U"A"}, kucuk), U"aA").empty());
}

} // namespace

namespace {

// The known values of several groups against their definition: per group, value by value (longest first, equal
// lengths in code-point order, no duplicates, no empty one), each value's hits left to right, searched again from
// the end of each hit, only at the starts allowed and only as long as asked for there. Texts over two letters make
// many values share their first characters and crowd one slot, and give values of every key length. Split among
// threads, in pieces cut where a character stands that no value holds, the search finds the same.
TEST(BilinenDegerler, EqualsTheOneByOneSearchOfEachGroup) {
    for (const paralel::detail::Ayar ayar : {paralel::detail::Ayar{1, 0}, paralel::detail::Ayar{4, 8}}) {
        const paralel::detail::AyarKapsami kapsam(ayar);
        std::mt19937 r(5);
        for (int tur = 0; tur < 300; ++tur) {
            std::u32string metin;
            // Past two letters: an astral character, two characters of one block of 256 (one narrow byte) and a lone
            // surrogate.
            static constexpr char32_t HARFLER[] = {U'a', U'b', U'\U0001F600', U'\u0100', U'\u01FF', char32_t{0xD800}};
            // Now and then a long text of mostly one letter and thousands of values of one length: a third of them
            // begin with eight of that letter and crowd one slot, their free ones far apart.
            const bool kalabalik = tur % 50 == 49;
            for (std::size_t n = kalabalik ? 1500 : r() % 400; metin.size() < n;)
                metin += kalabalik ? HARFLER[r() % 8 == 0] : HARFLER[r() % (tur % 3 == 0 ? std::size(HARFLER) : 2)];
            // Now and then one short word over and over, broken here and there: values of many lengths that begin
            // alike, whose hits lie side by side and inside one another.
            if (tur % 5 == 3) {
                metin.clear();
                for (std::size_t n = r() % 600; metin.size() < n;)
                    metin += r() % 16 ? U"aab" : U"b";
            }
            // Now and then words between bars that no value holds, where the text may be cut.
            const bool sozcuklu = tur % 7 == 6;
            if (sozcuklu)
                for (std::size_t i = 0; i < metin.size(); i += 1 + r() % 30)
                    metin[i] = U'|';
            std::vector<std::vector<std::u32string>> gruplar(1 + r() % 3);
            for (auto& g : gruplar)
                // Now and then many values of one length, which share long beginnings and need the sort in full.
                for (int k = static_cast<int>(kalabalik ? 1200 : r() % (tur % 5 == 4 ? 80 : 30)); k > 0; --k) {
                    const std::size_t bas = metin.empty() ? 0 : r() % metin.size();
                    std::u32string d = metin.substr(bas, kalabalik      ? 24
                                                         : tur % 5 == 4 ? 12
                                                                        : r() % (tur % 5 == 3 ? 90 : 40));
                    if (sozcuklu)
                        d = d.substr(0, d.find(U'|'));
                    g.push_back(d);
                }
            std::vector<std::uint64_t> baslar;
            if (tur % 2)
                for (std::size_t i = 0; i <= metin.size() / 64; ++i)
                    baslar.push_back((std::uint64_t{r()} << 32 | r()) | 0x1111111111111111ull);
            const auto izinli = [&](std::size_t i) { return baslar.empty() || ((baslar[i / 64] >> (i % 64)) & 1); };
            // Stretches where only longer values count, as the repeat search of a scan gives them around findings.
            std::vector<coklu_arama::BilinenDegerler::EnKisa> en_kisa;
            if (tur % 4 >= 2)
                for (std::size_t p = r() % 8; p < metin.size(); p += 1 + r() % 24) {
                    const std::size_t son = std::min(metin.size(), p + 1 + r() % 12);
                    en_kisa.push_back({p, son, r() % 30});
                    p = son;
                }
            const auto en_az = [&](std::size_t i) -> std::size_t {
                for (const auto& e : en_kisa)
                    if (e.bas <= i && i < e.son)
                        return e.boy;
                return 0;
            };

            const auto bulunan = coklu_arama::BilinenDegerler(gruplar).bul(metin, baslar, en_kisa);
            ASSERT_EQ(bulunan.size(), gruplar.size());
            for (std::size_t g = 0; g < gruplar.size(); ++g) {
                std::vector<std::u32string> sirali = gruplar[g];
                std::sort(sirali.begin(), sirali.end());
                sirali.erase(std::unique(sirali.begin(), sirali.end()), sirali.end());
                std::erase_if(sirali, [](const std::u32string& d) { return d.empty(); });
                std::stable_sort(sirali.begin(), sirali.end(),
                                 [](const std::u32string& a, const std::u32string& b) { return a.size() > b.size(); });
                std::vector<std::pair<std::size_t, std::size_t>> beklenen;
                for (const std::u32string& d : sirali)
                    for (std::size_t i = 0; i + d.size() <= metin.size();)
                        if (izinli(i) && d.size() >= en_az(i) && metin.compare(i, d.size(), d) == 0) {
                            beklenen.emplace_back(i, i + d.size());
                            i += d.size();
                        } else {
                            ++i;
                        }
                ASSERT_EQ(bulunan[g], beklenen)
                    << "round " << tur << ", group " << g << ", threads " << ayar.is_parcacigi;
            }
        }
    }
}

} // namespace

namespace {

// The filter of four bytes against its own test of one position: with the vector instructions (where the processor
// has them) and without, for tables of every size, few or many bits set, any count of positions and bytes to read.
TEST(DortluSuzgec, EachPositionPassesExactlyWhenItsFourBytesDo) {
    std::mt19937 r(11);
    const std::vector<bool> yollar =
        coklu_arama::detail::DortluSuzgec::genis_var() ? std::vector<bool>{false, true} : std::vector<bool>{false};
    for (int tur = 0; tur < 200; ++tur) {
        coklu_arama::detail::DortluSuzgec suzgec(16 + static_cast<unsigned>(r() % 5));
        // A small alphabet, so the text's four-byte windows are often the ones added.
        std::vector<unsigned char> bayt(64 + 3 + r() % 40);
        for (auto& b : bayt)
            b = static_cast<unsigned char>(tur % 2 ? r() % 4 : r());
        const auto dortlu = [&](std::size_t p) {
            return static_cast<std::uint32_t>(bayt[p] | bayt[p + 1] << 8 | bayt[p + 2] << 16) |
                   static_cast<std::uint32_t>(bayt[p + 3]) << 24;
        };
        const std::size_t m = 1 + r() % 64, okunur = m + 3 + r() % (bayt.size() - m - 2);
        suzgec.ekle(dortlu(r() % m)); // at least one position passes
        for (int k = static_cast<int>(r() % (tur % 3 == 0 ? 3000 : 40)); k > 0; --k)
            suzgec.ekle(dortlu(r() % (bayt.size() - 3)));
        std::uint64_t beklenen = 0;
        for (std::size_t k = 0; k < m; ++k)
            beklenen |= std::uint64_t{suzgec.gecer(dortlu(k))} << k;
        for (const bool genis : yollar)
            ASSERT_EQ(suzgec.suz(bayt.data(), m, okunur, genis), beklenen) << "round " << tur << ", wide " << genis;
    }
}

} // namespace
