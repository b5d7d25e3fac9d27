#pragma once

// Finding and counting bytes of a kind in a text: sixteen bytes at a time where the processor has SSE2 (every
// x86-64 does), one at a time elsewhere. The text scanners that copy long runs between rare bytes (JSON escaping,
// UTF-8 checks) spend most of their time here.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if (defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)) && !defined(ORMIVAST_SIMD_YOK)
#include <emmintrin.h>
#define ORMIVAST_SSE2 1
#else
#define ORMIVAST_SSE2 0
#endif

namespace ormivast::cekirdek::bayt_arama {

// The two builds have different names, so a program linking both (the tests of the one-at-a-time build do) keeps
// them apart.
#if ORMIVAST_SSE2
inline namespace onalti {
#else
inline namespace tek {
#endif

// A kind of byte: `tutar` tests one byte; with SSE2, `tutar16` tests sixteen, the high bit of each lane set where
// the test holds.
struct AsciiDisi {
    static constexpr bool tutar(unsigned char b) noexcept { return b >= 0x80; }
#if ORMIVAST_SSE2
    static __m128i tutar16(__m128i v) noexcept {
        return v;
    }
#endif
};

// A byte that continues a UTF-8 sequence, 0x80 to 0xBF.
struct Devam {
    static constexpr bool tutar(unsigned char b) noexcept { return (b & 0xC0) == 0x80; }
#if ORMIVAST_SSE2
    static __m128i tutar16(__m128i v) noexcept {
        return _mm_cmplt_epi8(v, _mm_set1_epi8(-0x40)); // signed, 0x80 to 0xBF are the bytes below -64
    }
#endif
};

// One byte, `B`.
template <char B> struct Bayt {
    static constexpr bool tutar(unsigned char b) noexcept { return b == static_cast<unsigned char>(B); }
#if ORMIVAST_SSE2
    static __m128i tutar16(__m128i v) noexcept {
        return _mm_cmpeq_epi8(v, _mm_set1_epi8(B));
    }
#endif
};
using Tirnak = Bayt<'"'>;
using TersBolu = Bayt<'\\'>;

// The quote and the backslash.
struct TirnakTersBolu {
    static constexpr bool tutar(unsigned char b) noexcept { return Tirnak::tutar(b) || TersBolu::tutar(b); }
#if ORMIVAST_SSE2
    static __m128i tutar16(__m128i v) noexcept {
        return _mm_or_si128(Tirnak::tutar16(v), TersBolu::tutar16(v));
    }
#endif
};

// The control characters, U+0000 to U+001F.
struct Kontrol {
    static constexpr bool tutar(unsigned char b) noexcept { return b < 0x20; }
#if ORMIVAST_SSE2
    static __m128i tutar16(__m128i v) noexcept {
        return _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v);
    }
#endif
};

// What a JSON string cannot hold as it is: the quote, the backslash and the control characters.
struct JsonOzel {
    static constexpr bool tutar(unsigned char b) noexcept { return Kontrol::tutar(b) || TirnakTersBolu::tutar(b); }
#if ORMIVAST_SSE2
    static __m128i tutar16(__m128i v) noexcept {
        return _mm_or_si128(Kontrol::tutar16(v), TirnakTersBolu::tutar16(v));
    }
#endif
};

// The control characters without a short JSON escape: all but \b \t \n \f \r.
struct UzunKontrol {
    static constexpr bool tutar(unsigned char b) noexcept {
        return b < 0x20 && b != '\b' && b != '\t' && b != '\n' && b != '\f' && b != '\r';
    }
#if ORMIVAST_SSE2
    static __m128i tutar16(__m128i v) noexcept {
        const auto esit = [&](char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
        const __m128i kisa = _mm_or_si128(_mm_or_si128(esit('\b'), esit('\t')),
                                          _mm_or_si128(esit('\n'), _mm_or_si128(esit('\f'), esit('\r'))));
        return _mm_andnot_si128(kisa, Kontrol::tutar16(v));
    }
#endif
};

// The first byte of kind `Tur` at or after `i`, or the end of `s`.
template <typename Tur> std::size_t sonraki(std::string_view s, std::size_t i) noexcept {
#if ORMIVAST_SSE2
    for (; i + 16 <= s.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
        if (const int m = _mm_movemask_epi8(Tur::tutar16(v)))
            return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(m)));
    }
#endif
    for (; i < s.size(); ++i)
        if (Tur::tutar(static_cast<unsigned char>(s[i])))
            return i;
    return s.size();
}

#if ORMIVAST_SSE2
// Which of the 64 bytes at `p` are of kind `Tur`: bit k for p[k].
template <typename Tur> std::uint64_t maske64(const char* p) noexcept {
    std::uint64_t maske = 0;
    for (unsigned k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        maske |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(Tur::tutar16(v)))) << (16 * k);
    }
    return maske;
}

// Copies `boy` bytes sixteen at a time, at least thirty-two: it reads and writes exactly 32 bytes, or `boy`
// rounded up to sixteen, whichever is more. For runs between rare bytes, where the bytes past the run are written over
// next; the caller sees that the reads stay inside the text and the writes inside the room.
inline void kopyala_fazlasiyla(char* hedef, const char* kaynak, std::size_t boy) noexcept {
    const auto tasi = [&](std::size_t q) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(hedef + q),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(kaynak + q)));
    };
    tasi(0);
    tasi(16);
    for (std::size_t q = 32; q < boy; q += 16)
        tasi(q);
}
#endif

// How many bytes of each of the kinds `Turler` `s` holds, in one pass.
template <typename... Turler> std::array<std::size_t, sizeof...(Turler)> say(std::string_view s) noexcept {
    std::array<std::size_t, sizeof...(Turler)> n{};
    std::size_t i = 0;
#if ORMIVAST_SSE2
    // Each lane counts its hits, up to 255 blocks at a time, then the lanes are summed: a hit's high bit spread
    // over its lane makes it all ones, so subtracting the lane adds one.
    const __m128i sifir = _mm_setzero_si128();
    while (i + 16 <= s.size()) {
        __m128i sayac[sizeof...(Turler)];
        for (__m128i& x : sayac)
            x = sifir;
        for (int blok = 0; blok < 255 && i + 16 <= s.size(); ++blok, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
            std::size_t k = 0;
            ((sayac[k] = _mm_sub_epi8(sayac[k], _mm_cmplt_epi8(Turler::tutar16(v), sifir)), ++k), ...);
        }
        for (std::size_t k = 0; k < n.size(); ++k) {
            const __m128i toplam = _mm_sad_epu8(sayac[k], sifir);
            n[k] += static_cast<std::size_t>(_mm_cvtsi128_si32(toplam)) +
                    static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(toplam, 8)));
        }
    }
#endif
    for (; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t k = 0;
        ((n[k++] += Turler::tutar(b)), ...);
    }
    return n;
}

} // inline namespace

} // namespace ormivast::cekirdek::bayt_arama
