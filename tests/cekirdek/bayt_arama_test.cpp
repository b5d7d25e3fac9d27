/*
 * Checks the byte searches against a plain loop that asks tutar about one byte at a time. rastgele
 * makes a text, and denetle runs the next-match search, the count and, under SSE2, the 64-byte
 * mask over it for one byte class. The second test compares counting several classes in one pass
 * with counting each alone.
 */
#include "ormivast/cekirdek/bayt_arama.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace ormivast::cekirdek::bayt_arama {
namespace {

// Texts where the bytes of every kind are rare, common, or at the edges of the sixteen- and sixty-four-byte steps.
std::string rastgele(std::mt19937& r, std::size_t boy, unsigned seyreklik) {
    static const unsigned char OZEL[] = {0x00, 0x08, 0x09, 0x0A, 0x0C, 0x0D, 0x1F, '"',
                                         '\\', 0x7F, 0x80, 0xBF, 0xC0, 0xC3, 0xFF};
    std::string s(boy, 'a');
    // With seyreklik 1 every byte comes from OZEL, since r() % 1 is 0; with 1000 about one in a
    // thousand does.
    for (char& c : s)
        if (r() % seyreklik == 0)
            c = static_cast<char>(OZEL[r() % sizeof OZEL]);
        else
            c = static_cast<char>(0x20 + r() % 0x5F);
    return s;
}

template <typename Tur> void denetle(const std::string& s) {
    std::size_t sayi = 0;
    // The start equal to the size is tested too; there the answer must be the size itself.
    for (std::size_t i = 0; i <= s.size(); ++i) {
        std::size_t beklenen = i;
        while (beklenen < s.size() && !Tur::tutar(static_cast<unsigned char>(s[beklenen])))
            ++beklenen;
        ASSERT_EQ(sonraki<Tur>(s, i), beklenen) << "from " << i;
        if (i < s.size())
            sayi += Tur::tutar(static_cast<unsigned char>(s[i]));
    }
    ASSERT_EQ(say<Tur>(s)[0], sayi);
#if ORMIVAST_SSE2
    for (std::size_t c = 0; c + 64 <= s.size(); ++c) {
        // Bit k stands for byte c + k, so a match at the first byte sets the lowest bit. Moving c
        // by one also covers unaligned addresses.
        std::uint64_t beklenen = 0;
        for (unsigned k = 0; k < 64; ++k)
            beklenen |= static_cast<std::uint64_t>(Tur::tutar(static_cast<unsigned char>(s[c + k]))) << k;
        ASSERT_EQ(maske64<Tur>(s.data() + c), beklenen) << "at " << c;
    }
#endif
}

TEST(BaytArama, HerTurTekTekBakmaklaAyni) {
    std::mt19937 r(3);
    for (const std::size_t boy : {0u, 1u, 15u, 16u, 17u, 63u, 64u, 65u, 200u, 5000u})
        for (const unsigned seyreklik : {1u, 3u, 40u, 1000u}) {
            const std::string s = rastgele(r, boy, seyreklik);
            denetle<AsciiDisi>(s);
            denetle<Devam>(s);
            denetle<JsonOzel>(s);
            denetle<TirnakTersBolu>(s);
            denetle<Kontrol>(s);
            denetle<UzunKontrol>(s);
        }
}

TEST(BaytArama, SayimlarTekGecisteAyriAyriSaymaklaAyni) {
    std::mt19937 r(5);
    // Long enough for the lane counters to be summed and restarted (255 steps of sixteen).
    const std::string s = rastgele(r, 255 * 16 * 3 + 7, 2);
    const auto [a, b, c] = say<TirnakTersBolu, Kontrol, UzunKontrol>(s);
    EXPECT_EQ(a, say<TirnakTersBolu>(s)[0]);
    EXPECT_EQ(b, say<Kontrol>(s)[0]);
    EXPECT_EQ(c, say<UzunKontrol>(s)[0]);
    // Every byte matches here, so the counters grow at every step, the fastest they can.
    EXPECT_EQ(say<AsciiDisi>(std::string(255 * 16 * 2, '\x80'))[0], 255u * 16 * 2);
}

} // namespace
} // namespace ormivast::cekirdek::bayt_arama
