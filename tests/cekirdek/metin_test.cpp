#include "ormivast/cekirdek/duzenli.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/cekirdek/paralel.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>

namespace m = ormivast::cekirdek::metin;

TEST(MetinDonusum, Utf16KeepsLoneSurrogatesBothWays) {
    const std::u16string u16 = {u'a', 0xD83D, 0xDE00, 0xD800, u'b', 0xDC00};
    const std::u32string u32 = m::utf16_den(u16);
    EXPECT_EQ(u32, (std::u32string{U'a', 0x1F600, 0xD800, U'b', 0xDC00}));
    EXPECT_EQ(m::utf16_ya(u32), u16);
}

TEST(MetinDonusum, Utf8StrictAndLenientDecoding) {
    EXPECT_EQ(m::utf8_den_kati("a\xC3\xA9\xF0\x9F\x98\x80"), std::u32string(U"a\u00e9\U0001F600"));
    for (const char* kotu : {"\xED\xA0\x80", "\xC0\xAF", "\xF0\x9F\x98", "\xFF", "\xF4\x90\x80\x80", "\x80"})
        EXPECT_FALSE(m::utf8_den_kati(kotu).has_value()) << kotu;
    // One replacement per maximal invalid subsequence.
    EXPECT_EQ(m::utf8_den("a\xF0\x9F\x98z"), std::u32string(U"a\uFFFDz"));
    EXPECT_EQ(m::utf8_den("\xED\xA0\x80"), std::u32string(U"\uFFFD\uFFFD\uFFFD"));
    EXPECT_EQ(m::utf8_onar("x\xFFy"), "x\xEF\xBF\xBDy");
    EXPECT_EQ(m::utf8_ya(std::u32string{U'a', 0xD800}), "a\xEF\xBF\xBD");
    EXPECT_EQ(m::utf8_ya(U"\u00e9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
    // Encoding in ASCII blocks gives what encoding one code point at a time gives, wherever a block is broken off;
    // the measure matches what is written.
    for (std::size_t n = 0; n < 40; ++n) {
        std::u32string s(n, U'a');
        for (const char32_t c :
             {char32_t{0x7F}, char32_t{0x80}, char32_t{0x7FF}, char32_t{0x800}, char32_t{0xD800}, char32_t{0xFFFF},
              char32_t{0x10000}, char32_t{0x10FFFF}, char32_t{0x110000}, char32_t{0x80000000}, char32_t{0xFFFFFFFF}}) {
            s.push_back(c);
            s.append(n % 19, U'b');
        }
        std::string tek_tek;
        for (const char32_t c : s)
            tek_tek += m::utf8_ya(std::u32string(1, c));
        EXPECT_EQ(m::utf8_ya(s), tek_tek) << n;
        EXPECT_EQ(m::utf8_boyu(s), tek_tek.size()) << n;
    }
    // A text longer than the decoder's block, ASCII runs and other characters falling across its edges, decodes
    // back to itself.
    std::u32string uzun;
    for (std::size_t i = 0; uzun.size() < 5000; ++i) {
        uzun.append(i % 37, U'x');
        uzun.push_back(i % 3 ? char32_t{0xE9} : char32_t{0x1F600});
    }
    EXPECT_EQ(m::utf8_den_kati(m::utf8_ya(uzun)), uzun);
}

// The fast paths over ASCII runs and well-formed stretches must give what decoding one code point at a time gives:
// random byte strings mixing long ASCII runs (across the eight- and sixteen-byte steps), well-formed and invalid
// sequences.
TEST(MetinDonusum, Utf8FastPathsAgreeWithStrictDecoding) {
    static const char* const PARCALAR[] = {
        "\xC3\xA9",     "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\x80", "\xC0\xAF", "\xED\xA0\x80",
        "\xF0\x9F\x98", "\xFF",         "\xE2\x82",         "\xC3", "\x7F"};
    std::uint64_t durum = 3;
    const auto sayi = [&](std::uint64_t ust) {
        durum = durum * 6364136223846793005ull + 1442695040888963407ull;
        return (durum >> 33) % ust;
    };
    std::u32string tampon;
    for (int tur = 0; tur < 4000; ++tur) {
        std::string s;
        for (std::uint64_t k = sayi(8); k > 0; --k)
            s += sayi(2) ? std::string(sayi(sayi(4) ? 20 : 90), static_cast<char>('a' + sayi(26)))
                         : PARCALAR[sayi(std::size(PARCALAR))];
        // Code point by code point with the strict decoder: a well-formed sequence is the shortest run it accepts;
        // elsewhere one U+FFFD stands for the longest run (up to three bytes) that could still begin one.
        const auto baslayabilir = [](std::string p) {
            for (const char ilk : {'\x80', '\x90', '\xA0'})
                for (std::string q = p; q.size() < 4;) {
                    q.push_back(q.size() == 1 ? ilk : '\x80');
                    if (m::utf8_den_kati(q))
                        return true;
                }
            return false;
        };
        std::u32string beklenen;
        std::size_t onek = s.size();
        for (std::size_t i = 0; i < s.size();) {
            std::size_t n = 1;
            while (n <= 4 && i + n <= s.size() && !m::utf8_den_kati(s.substr(i, n)))
                ++n;
            if (n <= 4 && i + n <= s.size()) {
                beklenen += *m::utf8_den_kati(s.substr(i, n));
                i += n;
                continue;
            }
            onek = std::min(onek, i);
            n = 1;
            for (std::size_t k = 2; k <= 3 && i + k <= s.size(); ++k)
                if (baslayabilir(s.substr(i, k)))
                    n = k;
            beklenen += m::YERINE;
            i += n;
        }
        ASSERT_EQ(m::utf8_gecerli_onek(s), onek) << s;
        ASSERT_EQ(m::utf8_gecerli_mi(s), onek == s.size()) << s;
        ASSERT_TRUE(m::utf8_den_kati(s.substr(0, onek)).has_value()) << s;
        const std::u32string cozulmus = m::utf8_den(s);
        ASSERT_EQ(m::utf8_onar(s), m::utf8_ya(cozulmus)) << s;
        ASSERT_EQ(m::utf8_den_kati(m::utf8_ya(cozulmus)), cozulmus) << s;
        ASSERT_EQ(cozulmus, beklenen) << s;
        // Decoded and narrowed in one pass: the same code points, the narrow bytes daralt gives them, and nothing
        // written past them, though the blocks are stored sixteen at a time (a stretch decoded beside another must
        // not touch it).
        {
            constexpr char32_t ISARET = 0x5A5A5A5A;
            std::u32string kod(cozulmus.size() + 16, ISARET);
            std::string dar(cozulmus.size() + 16, '\x5A'), beklenen_dar(cozulmus.size(), '\0');
            ASSERT_EQ(m::utf8_den_dar_yaz(s, kod.data(), reinterpret_cast<unsigned char*>(dar.data())), cozulmus.size())
                << s;
            ASSERT_TRUE(ormivast::cekirdek::duzenli::detail::daralt(
                cozulmus.data(), cozulmus.size(), reinterpret_cast<unsigned char*>(beklenen_dar.data())));
            ASSERT_EQ(kod, cozulmus + std::u32string(16, ISARET)) << s;
            ASSERT_EQ(dar, beklenen_dar + std::string(16, '\x5A')) << s;
            std::u32string yalniz(cozulmus.size() + 16, ISARET);
            ASSERT_EQ(m::utf8_den_yaz(s, yalniz.data()), cozulmus.size()) << s;
            ASSERT_EQ(yalniz, kod) << s;
        }
        // Decoded into a buffer kept from text to text, the text is what stands at its start.
        const auto tampona = m::utf8_den_kati(s, tampon);
        ASSERT_EQ(tampona.has_value(), onek == s.size()) << s;
        if (tampona) {
            ASSERT_EQ(*tampona, cozulmus) << s;
        }
        // Split among threads in stretches of a few bytes, checking and strict decoding give the same.
        const ormivast::cekirdek::paralel::detail::AyarKapsami ayar({4, 1 + sayi(8)});
        ASSERT_EQ(m::utf8_gecerli_mi(s), onek == s.size()) << s;
        ASSERT_EQ(m::utf8_den_kati(s), onek == s.size() ? std::optional(cozulmus) : std::nullopt) << s;
        ASSERT_EQ(m::utf8_den(s), cozulmus) << s;
        const auto parcali = m::utf8_den_kati(s, tampon);
        ASSERT_EQ(parcali.has_value(), onek == s.size()) << s;
        if (parcali) {
            ASSERT_EQ(*parcali, cozulmus) << s;
        }
        // Each stretch handed on as it is decoded, at its place: together, every code point once.
        std::u32string gorulen(cozulmus.size(), U'\0');
        std::vector<std::size_t> gorulme(cozulmus.size(), 0);
        std::mutex kilit;
        const auto gorerek = m::utf8_den_kati(s, tampon, [&](std::size_t bas, std::u32string_view p) {
            const std::lock_guard k(kilit);
            for (std::size_t i = 0; i < p.size() && bas + i < gorulen.size(); ++i) {
                gorulen[bas + i] = p[i];
                ++gorulme[bas + i];
            }
        });
        ASSERT_EQ(gorerek.has_value(), onek == s.size()) << s;
        if (gorerek) {
            ASSERT_EQ(gorulen, cozulmus) << s;
            ASSERT_TRUE(std::all_of(gorulme.begin(), gorulme.end(), [](std::size_t n) { return n == 1; })) << s;
        }
    }
}

// The decoders store sixteen code points (and narrow bytes) at a time, yet write nothing past what they decode, so
// stretches decoded side by side into one buffer never touch each other: texts whose end is dense with long
// sequences, every ASCII lead-in length across a block.
TEST(MetinDonusum, Utf8DecodingWritesNothingPastItsCodePoints) {
    constexpr char32_t ISARET = 0x5A5A5A5A;
    for (const std::string_view uzun : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xF0\x9F\x98"})
        for (std::size_t k = 0; k < 80; ++k) {
            std::string s(k, 'a');
            for (int i = 0; i < 24; ++i)
                s += uzun;
            const std::u32string beklenen = m::utf8_den(s);
            std::u32string kod(beklenen.size() + 16, ISARET), yalniz = kod;
            std::string dar(beklenen.size() + 16, '\x5A');
            ASSERT_EQ(m::utf8_den_yaz(s, yalniz.data()), beklenen.size()) << k;
            ASSERT_EQ(m::utf8_den_dar_yaz(s, kod.data(), reinterpret_cast<unsigned char*>(dar.data())), beklenen.size())
                << k;
            ASSERT_EQ(yalniz, beklenen + std::u32string(16, ISARET)) << k;
            ASSERT_EQ(kod, yalniz) << k;
            ASSERT_EQ(dar.substr(beklenen.size()), std::string(16, '\x5A')) << k;
        }
}

TEST(MetinOzellik, WhitespaceWordAndDigit) {
    int bosluk = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c)
        bosluk += m::bosluk_mu(c);
    EXPECT_EQ(bosluk, 29);
    EXPECT_FALSE(m::bosluk_mu(0x180E));
    EXPECT_TRUE(m::kelime_karakteri_mi(U'_'));
    EXPECT_TRUE(m::kelime_karakteri_mi(0x00B2));
    EXPECT_TRUE(m::kelime_karakteri_mi(0x2160));
    EXPECT_FALSE(m::kelime_karakteri_mi(0x0301));
    EXPECT_FALSE(m::kelime_karakteri_mi(U'-'));
    EXPECT_TRUE(m::ondalik_rakam_mi(0x0661));
    EXPECT_FALSE(m::ondalik_rakam_mi(0x00B2));
}

TEST(MetinHarf, FullLowerCasingAndFolding) {
    EXPECT_EQ(m::kucuk_harf(U"\u0130"), std::u32string(U"i\u0307"));
    EXPECT_EQ(m::kucuk_harf(U"\u039F\u0394\u039F\u03A3"), std::u32string(U"\u03BF\u03B4\u03BF\u03C2"));
    EXPECT_EQ(m::katla(U"Stra\u00dfe"), m::katla(U"STRASSE"));
    // A surrogate pair written as two lone code points is not joined by the mapping.
    const std::u32string vekil{0xD83D, 0xDE00};
    EXPECT_EQ(m::kucuk_harf(vekil), vekil);
}

TEST(MetinBosluk, TrimAndCollapse) {
    EXPECT_EQ(m::bosluklari_sadelestir(U"\u3000 Acme\t\u00a0 Ltd\n"), std::u32string(U"Acme Ltd"));
    EXPECT_EQ(m::bosluklari_sadelestir(U" \t "), std::u32string());
}

TEST(MetinJson, LoneSurrogateEscapesBecomeTheReplacementCharacter) {
    const std::pair<std::string, std::string> durumlar[] = {
        {R"("a\ud800b")", R"("a\uFFFDb")"},
        {R"("\uDC00")", R"("\uFFFD")"},
        {R"("\ud83d\ude00")", R"("\ud83d\ude00")"}, // a pair stays
        {R"("\ud800\u0041")", R"("\uFFFD\u0041")"}, // a high one before no low one
        {R"("\ud83d\ud83d\ude00")", R"("\uFFFD\ud83d\ude00")"},
        {R"("\\ud800")", R"("\\ud800")"}, // an escaped backslash, then text
        {R"("\ud80")", R"("\ud80")"},     // not an escape: left to the parser
        {R"({"k\udfff": ["\n\ud800"]})", R"({"k\uFFFD": ["\n\uFFFD"]})"},
    };
    for (const auto& [girdi, beklenen] : durumlar) {
        std::string s = girdi;
        m::json_yalniz_vekilleri_degistir(s);
        EXPECT_EQ(s, beklenen) << girdi;
    }
}
