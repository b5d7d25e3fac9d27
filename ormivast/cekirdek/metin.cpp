#include "ormivast/cekirdek/metin.h"

#include "ormivast/cekirdek/bayt_arama.h"
#include "ormivast/cekirdek/duzenli.h"
#include "ormivast/cekirdek/paralel.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <vector>

namespace ormivast::cekirdek::metin {

namespace {

bool vekil_mi(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Decodes one UTF-8 sequence at s[i]. Returns its length, or 0 with `uzunluk_hatali` set to the length of the
// maximal invalid subpart (at least 1) when the bytes there are not well-formed.
std::size_t utf8_coz(std::string_view s, std::size_t i, char32_t& c, std::size_t& hatali) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = b(i);
    hatali = 1;
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    std::size_t n;
    unsigned char alt = 0x80, ust = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        c = b0 & 0x0F;
        if (b0 == 0xE0)
            alt = 0xA0;
        else if (b0 == 0xED)
            ust = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        c = b0 & 0x07;
        if (b0 == 0xF0)
            alt = 0x90;
        else if (b0 == 0xF4)
            ust = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < n; ++k) {
        if (i + k >= s.size())
            return 0;
        const unsigned char bk = b(i + k);
        const unsigned char a = k == 1 ? alt : 0x80, u = k == 1 ? ust : 0xBF;
        if (bk < a || bk > u)
            return 0;
        c = (c << 6) | (bk & 0x3F);
        hatali = k + 1;
    }
    return n;
}

// Bytes from `i` on that are ASCII: most text is mostly ASCII, and the converters copy such runs without decoding
// them.
std::size_t ascii_sonu(std::string_view s, std::size_t i) noexcept {
    return bayt_arama::sonraki<bayt_arama::AsciiDisi>(s, i);
}

#if ORMIVAST_SSE2
// Sixteen bytes widened to sixteen code points at `hedef`, each byte as it is.
void genislet16(__m128i b, char32_t* hedef) noexcept {
    const __m128i alt = _mm_unpacklo_epi8(b, _mm_setzero_si128());
    const __m128i ust = _mm_unpackhi_epi8(b, _mm_setzero_si128());
    _mm_storeu_si128(reinterpret_cast<__m128i*>(hedef), _mm_unpacklo_epi16(alt, _mm_setzero_si128()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(hedef + 4), _mm_unpackhi_epi16(alt, _mm_setzero_si128()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(hedef + 8), _mm_unpacklo_epi16(ust, _mm_setzero_si128()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(hedef + 12), _mm_unpackhi_epi16(ust, _mm_setzero_si128()));
}
#endif

// The ASCII bytes kaynak[0, k) as code points at `hedef`.
void ascii_genislet(const char* kaynak, std::size_t k, char32_t* hedef) noexcept {
#if ORMIVAST_SSE2
    for (; k >= 16; k -= 16, kaynak += 16, hedef += 16)
        genislet16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kaynak)), hedef);
#endif
    for (; k > 0; --k)
        *hedef++ = static_cast<unsigned char>(*kaynak++);
}

// The two-byte character at s[i] (Latin, Greek, Cyrillic, ...: the common case past ASCII), or 0 when s[i] begins
// none.
char32_t iki_baytlik(std::string_view s, std::size_t i) noexcept {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0xC2 || b0 > 0xDF || i + 1 >= s.size())
        return 0;
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    return (b1 & 0xC0) == 0x80 ? static_cast<char32_t>(((b0 & 0x1F) << 6) | (b1 & 0x3F)) : 0;
}

// Bytes from `i` on that are well-formed UTF-8: where the first invalid subsequence begins, or the end.
std::size_t gecerli_sonu(std::string_view s, std::size_t i) noexcept {
    for (;;) {
        i = ascii_sonu(s, i);
        if (i == s.size())
            return i;
        if (iki_baytlik(s, i) != 0) {
            i += 2;
            continue;
        }
        char32_t c = 0;
        std::size_t hatali = 1;
        const std::size_t n = utf8_coz(s, i, c, hatali);
        if (n == 0)
            return i;
        i += n;
    }
}

// Applies an ICU UTF-16 case mapping to the text between surrogate code points, which are kept as they are
// (handed to ICU as UTF-16 they could pair up into a different character).
template <typename Donustur> std::u32string icu_esle(std::u32string_view s, Donustur donustur) {
    std::u32string sonuc;
    sonuc.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        if (vekil_mi(s[i]) || s[i] > 0x10FFFF) {
            sonuc.push_back(s[i++]);
            continue;
        }
        std::size_t j = i;
        while (j < s.size() && !vekil_mi(s[j]) && s[j] <= 0x10FFFF)
            ++j;
        const std::u16string giris = utf16_ya(s.substr(i, j - i));
        std::vector<UChar> cikis(giris.size() * 3 + 16);
        UErrorCode durum = U_ZERO_ERROR;
        int32_t n = donustur(cikis.data(), static_cast<int32_t>(cikis.size()),
                             reinterpret_cast<const UChar*>(giris.data()), static_cast<int32_t>(giris.size()), &durum);
        if (durum == U_BUFFER_OVERFLOW_ERROR) {
            cikis.resize(static_cast<std::size_t>(n));
            durum = U_ZERO_ERROR;
            n = donustur(cikis.data(), n, reinterpret_cast<const UChar*>(giris.data()),
                         static_cast<int32_t>(giris.size()), &durum);
        }
        if (U_FAILURE(durum))
            throw std::runtime_error("ICU case mapping failed");
        sonuc += utf16_den(std::u16string_view(reinterpret_cast<const char16_t*>(cikis.data()), n));
        i = j;
    }
    return sonuc;
}

} // namespace

std::u32string utf16_den(std::u16string_view s) {
    std::u32string o;
    o.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t u = s[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            o.push_back(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else {
            o.push_back(u);
        }
    }
    return o;
}

std::u16string utf16_ya(std::u32string_view s) {
    std::u16string o;
    o.reserve(s.size());
    for (char32_t c : s) {
        if (c > 0x10FFFF) {
            o.push_back(static_cast<char16_t>(YERINE));
        } else if (c >= 0x10000) {
            c -= 0x10000;
            o.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            o.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            o.push_back(static_cast<char16_t>(c));
        }
    }
    return o;
}

namespace {

// UTF-8 decoded at `o`, and with DAR each code point's narrow byte written at `d` in the same pass.
template <bool DAR> std::size_t cozerek_yaz(std::string_view s, char32_t* o, unsigned char* d) noexcept {
    std::size_t n = 0, i = 0;
    // A character past ASCII decoded at s[i] onto the code points.
    const auto ascii_disi = [&] {
        char32_t c = iki_baytlik(s, i);
        if (c != 0) {
            i += 2;
        } else {
            std::size_t hatali = 1;
            const std::size_t k = utf8_coz(s, i, c, hatali);
            c = k ? c : YERINE;
            i += k ? k : hatali;
        }
        if constexpr (DAR)
            d[n] = duzenli::detail::dar_bayti(c);
        o[n++] = c;
    };
#if ORMIVAST_SSE2
    // Sixteen bytes widened at once, of which those before the first past ASCII count; that character is decoded
    // on its own. All sixteen are stored: the 64 bytes left at least decode to that many code points (no sequence
    // and no invalid subpart is longer than four bytes), so no store reaches past what this call writes, and a
    // stretch decoded beside its neighbours never touches theirs.
    while (i + 64 <= s.size()) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
        genislet16(b, o + n);
        if constexpr (DAR)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n), b); // an ASCII byte is its own narrow byte
        const auto disi = static_cast<unsigned>(_mm_movemask_epi8(b));
        const std::size_t k = disi == 0 ? 16 : static_cast<std::size_t>(std::countr_zero(disi));
        i += k;
        n += k;
        if (disi != 0)
            ascii_disi();
    }
#endif
    while (i < s.size()) {
        const std::size_t son = ascii_sonu(s, i);
        ascii_genislet(s.data() + i, son - i, o + n);
        if constexpr (DAR)
            std::memcpy(d + n, s.data() + i, son - i);
        n += son - i;
        i = son;
        if (i < s.size())
            ascii_disi();
    }
    return n;
}

} // namespace

std::size_t utf8_den_yaz(std::string_view s, char32_t* o) noexcept {
    return cozerek_yaz<false>(s, o, nullptr);
}

std::size_t utf8_den_dar_yaz(std::string_view s, char32_t* o, unsigned char* dar) noexcept {
    return cozerek_yaz<true>(s, o, dar);
}

std::u32string utf8_den(std::string_view s) {
    // A long text that is well-formed, as nearly every one is, is decoded in stretches side by side.
    if (paralel::parca_sayisi(s.size()) > 1)
        if (std::optional<std::u32string> kati = utf8_den_kati(s))
            return std::move(*kati);
    // Never more code points than bytes: written in place, then cut to size.
    std::u32string o(s.size(), U'\0');
    o.resize(utf8_den_yaz(s, o.data()));
    return o;
}

namespace {

// The starts of `parca` stretches of `s`, each at a byte that begins a character (or the stretch is left out), and
// the end: a well-formed text has whole characters on either side of every cut, and is well-formed exactly when
// every stretch is.
std::vector<std::size_t> karakter_kesimleri(std::string_view s, std::size_t parca) {
    std::vector<std::size_t> kesim{0};
    for (std::size_t k = 1; k < parca; ++k) {
        std::size_t p = std::max(kesim.back() + 1, s.size() * k / parca);
        while (p < s.size() && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80)
            ++p;
        if (p < s.size())
            kesim.push_back(p);
    }
    kesim.push_back(s.size());
    return kesim;
}

// Whether every stretch of `s` between the cuts is well-formed, checked side by side; `sonra` runs on each one that
// is, right after its check.
template <class F> bool parcalar_gecerli(std::string_view s, const std::vector<std::size_t>& kesim, F sonra) {
    std::vector<char> gecerli(kesim.size() - 1, 0);
    paralel::her_biri(kesim.size() - 1, [&](std::size_t k) {
        const std::string_view p = s.substr(kesim[k], kesim[k + 1] - kesim[k]);
        gecerli[k] = gecerli_sonu(p, 0) == p.size();
        if (gecerli[k])
            sonra(k, p);
    });
    return std::find(gecerli.begin(), gecerli.end(), 0) == gecerli.end();
}

std::optional<std::u32string> tek_parcada_kati(std::string_view s) {
    // Well-formed text has a code point for each byte that does not continue a sequence: room for exactly those,
    // filled through a small block, so the room is written once and nothing is decoded before the bytes are known
    // to be well-formed.
    std::u32string o;
    o.reserve(s.size() - bayt_arama::say<bayt_arama::Devam>(s)[0]);
    constexpr std::size_t BLOK = 1024;
    char32_t blok[BLOK];
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size();) {
        for (const std::size_t son = ascii_sonu(s, i); i < son;) {
            const std::size_t k = std::min(son - i, BLOK - n);
            ascii_genislet(s.data() + i, k, blok + n);
            i += k;
            n += k;
            if (n == BLOK) {
                o.append(blok, n);
                n = 0;
            }
        }
        if (i == s.size())
            break;
        char32_t c = 0;
        std::size_t hatali = 1;
        const std::size_t k = utf8_coz(s, i, c, hatali);
        if (k == 0)
            return std::nullopt;
        blok[n++] = c;
        i += k;
        if (n == BLOK) {
            o.append(blok, n);
            n = 0;
        }
    }
    o.append(blok, n);
    return o;
}

} // namespace

std::optional<std::u32string> utf8_den_kati(std::string_view s) {
    if (paralel::parca_sayisi(s.size()) == 1)
        return tek_parcada_kati(s);
    std::u32string o;
    const std::optional<std::u32string_view> v = utf8_den_kati(s, o);
    if (!v)
        return std::nullopt;
    o.resize(v->size());
    return o;
}

std::optional<std::u32string_view> utf8_den_kati(std::string_view s, std::u32string& tampon) {
    return utf8_den_kati(s, tampon, {});
}

std::optional<std::u32string_view>
utf8_den_kati(std::string_view s, std::u32string& tampon,
              const std::function<void(std::size_t, std::u32string_view)>& her_parca) {
    // In stretches side by side when the text is long, each checked and, well-formed, decoded into its place. A
    // well-formed stretch has a code point for each byte that does not continue a sequence, so the places are
    // counted first, at a glance over the bytes, and one pass side by side does the rest.
    const std::vector<std::size_t> kesim = karakter_kesimleri(s, paralel::parca_sayisi(s.size()));
    std::vector<std::size_t> yer(kesim.size(), 0);
    for (std::size_t k = 0; k + 1 < kesim.size(); ++k) {
        const std::string_view p = s.substr(kesim[k], kesim[k + 1] - kesim[k]);
        yer[k + 1] = yer[k] + p.size() - bayt_arama::say<bayt_arama::Devam>(p)[0];
    }
    if (tampon.size() < yer.back())
        tampon.resize(yer.back());
    const auto coz = [&](std::size_t k, std::string_view p) {
        utf8_den_yaz(p, tampon.data() + yer[k]);
        if (her_parca)
            her_parca(yer[k], std::u32string_view(tampon.data() + yer[k], yer[k + 1] - yer[k]));
    };
    if (!parcalar_gecerli(s, kesim, coz))
        return std::nullopt;
    return std::u32string_view(tampon.data(), yer.back());
}

bool utf8_gecerli_mi(std::string_view s) {
    const std::size_t parca = paralel::parca_sayisi(s.size());
    if (parca == 1)
        return gecerli_sonu(s, 0) == s.size();
    return parcalar_gecerli(s, karakter_kesimleri(s, parca), [](std::size_t, std::string_view) {});
}

std::size_t utf8_gecerli_onek(std::string_view s) noexcept {
    return gecerli_sonu(s, 0);
}

std::size_t utf8_boyu(std::u32string_view s) noexcept {
    // A byte per code point, one more from U+0080, one more from U+0800, and a fourth for U+10000 to U+10FFFF (past
    // it, U+FFFD takes three).
    std::size_t uzunluk = s.size(), i = 0;
#if ORMIVAST_SSE2
    // Sixteen code points at a time: a block of ASCII adds nothing more; in any other, each lane counts its extra
    // bytes, compared unsigned by flipping the sign bit. A lane gains at most 12 a block, so the 32-bit counts are
    // added up before they could overflow.
    const __m128i isaret = _mm_set1_epi32(static_cast<int>(0x80000000u));
    const __m128i ascii_disi = _mm_set1_epi32(~0x7F);
    const __m128i ust_7f = _mm_set1_epi32(static_cast<int>(0x7Fu ^ 0x80000000u));
    const __m128i ust_7ff = _mm_set1_epi32(static_cast<int>(0x7FFu ^ 0x80000000u));
    const __m128i dort_bas = _mm_set1_epi32(0x10000);
    const __m128i dort_boy = _mm_set1_epi32(static_cast<int>(0x100000u ^ 0x80000000u));
    __m128i ek = _mm_setzero_si128();
    const auto topla = [&] {
        alignas(16) std::uint32_t serit[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(serit), ek);
        uzunluk += std::size_t{serit[0]} + serit[1] + serit[2] + serit[3];
        ek = _mm_setzero_si128();
    };
    for (std::size_t blok = 0; i + 16 <= s.size(); i += 16) {
        __m128i v[4];
        for (int k = 0; k < 4; ++k)
            v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i + 4 * k));
        const __m128i hepsi = _mm_or_si128(_mm_or_si128(v[0], v[1]), _mm_or_si128(v[2], v[3]));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(hepsi, ascii_disi), _mm_setzero_si128())) == 0xFFFF)
            continue;
        for (const __m128i c : v) {
            const __m128i x = _mm_xor_si128(c, isaret);
            ek = _mm_sub_epi32(ek, _mm_cmpgt_epi32(x, ust_7f));
            ek = _mm_sub_epi32(ek, _mm_cmpgt_epi32(x, ust_7ff));
            ek = _mm_sub_epi32(ek, _mm_cmpgt_epi32(dort_boy, _mm_xor_si128(_mm_sub_epi32(c, dort_bas), isaret)));
        }
        if (++blok == (1u << 24)) {
            topla();
            blok = 0;
        }
    }
    topla();
#endif
    for (; i < s.size(); ++i) {
        const char32_t c = s[i];
        uzunluk += (c >= 0x80) + (c >= 0x800) + (c - 0x10000u <= 0xFFFFFu);
    }
    return uzunluk;
}

char* utf8_yaz(char* p, std::u32string_view s) noexcept {
    for (std::size_t i = 0; i < s.size();) {
        // Runs of ASCII sixteen code points at a time where the processor has SSE2, then eight: packed to bytes.
#if ORMIVAST_SSE2
        // A block is packed and stored whole, and only its ASCII start is kept: the bytes past it are written over
        // next. There is room for them, as the sixteen code points still to come take sixteen bytes at least.
        const __m128i ascii_disi = _mm_set1_epi32(~0x7F);
        while (i + 16 <= s.size()) {
            const auto yukle = [&](std::size_t k) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i + k));
            };
            const auto ascii = [&](__m128i v) {
                return _mm_cmpeq_epi32(_mm_and_si128(v, ascii_disi), _mm_setzero_si128());
            };
            const __m128i a = yukle(0), b = yukle(4), c = yukle(8), d = yukle(12);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                             _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d)));
            const auto serit = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_packs_epi16(_mm_packs_epi32(ascii(a), ascii(b)), _mm_packs_epi32(ascii(c), ascii(d)))));
            const auto n = static_cast<std::size_t>(std::countr_zero(~serit));
            i += n;
            p += n;
            if (n < 16)
                break;
        }
#endif
        for (; i + 8 <= s.size(); i += 8, p += 8) {
            char32_t hepsi = 0;
            for (std::size_t k = 0; k < 8; ++k)
                hepsi |= s[i + k];
            if (hepsi >= 0x80)
                break;
            for (std::size_t k = 0; k < 8; ++k)
                p[k] = static_cast<char>(s[i + k]);
        }
        if (i == s.size())
            break;
        char32_t c = s[i++];
        if (c < 0x80) {
            *p++ = static_cast<char>(c);
            continue;
        }
        if (vekil_mi(c) || c > 0x10FFFF)
            c = YERINE;
        if (c < 0x800) {
            *p++ = static_cast<char>(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *p++ = static_cast<char>(0xE0 | (c >> 12));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        } else {
            *p++ = static_cast<char>(0xF0 | (c >> 18));
            *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return p;
}

void utf8_ekle(std::string& o, std::u32string_view s) {
    // Measured first, so the bytes are written in place instead of appended one by one.
    const std::size_t bas = o.size();
    o.resize(bas + utf8_boyu(s));
    utf8_yaz(o.data() + bas, s);
}

std::string utf8_ya(std::u32string_view s) {
    std::string o;
    utf8_ekle(o, s);
    return o;
}

std::string utf8_onar(std::string_view s) {
    // Well-formed runs are copied as they are: decoding and encoding them again gives the same bytes.
    std::string o;
    o.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t son = gecerli_sonu(s, i);
        o.append(s, i, son - i);
        if (son == s.size())
            break;
        char32_t c = 0;
        std::size_t hatali = 1;
        utf8_coz(s, son, c, hatali);
        o += "\xEF\xBF\xBD"; // U+FFFD
        i = son + hatali;
    }
    return o;
}

bool kelime_karakteri_mi(char32_t c) noexcept {
    if (c == U'_')
        return true;
    if (c > 0x10FFFF)
        return false;
    const auto u = static_cast<UChar32>(c);
    if (U_GET_GC_MASK(u) & U_GC_L_MASK)
        return true;
    return u_getIntPropertyValue(u, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool ondalik_rakam_mi(char32_t c) noexcept {
    return c <= 0x10FFFF && u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER;
}

std::u32string kucuk_harf(std::u32string_view s) {
    return icu_esle(s, [](UChar* d, int32_t dn, const UChar* k, int32_t kn, UErrorCode* e) {
        return u_strToLower(d, dn, k, kn, "", e);
    });
}

std::u32string katla(std::u32string_view s) {
    return icu_esle(s, [](UChar* d, int32_t dn, const UChar* k, int32_t kn, UErrorCode* e) {
        return u_strFoldCase(d, dn, k, kn, U_FOLD_CASE_DEFAULT, e);
    });
}

std::u32string bosluklari_sadelestir(std::u32string_view s) {
    std::u32string o;
    o.reserve(s.size());
    bool bekleyen = false;
    for (char32_t c : s) {
        if (bosluk_mu(c)) {
            bekleyen = !o.empty();
            continue;
        }
        if (bekleyen)
            o.push_back(U' ');
        bekleyen = false;
        o.push_back(c);
    }
    return o;
}

void json_yalniz_vekilleri_degistir(std::string& json) {
    // The code unit of the \u escape whose backslash stands at `i`, if it is one.
    const auto birim = [&](std::size_t i) -> std::optional<char32_t> {
        if (i + 6 > json.size() || json[i] != '\\' || json[i + 1] != 'u')
            return std::nullopt;
        char32_t c = 0;
        for (std::size_t k = i + 2; k < i + 6; ++k) {
            const char h = json[k];
            const int d = h >= '0' && h <= '9'   ? h - '0'
                          : h >= 'a' && h <= 'f' ? h - 'a' + 10
                          : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                 : -1;
            if (d < 0)
                return std::nullopt;
            c = c * 16 + static_cast<char32_t>(d);
        }
        return c;
    };
    // A backslash stands only inside a string in valid JSON, and there it starts an escape two or six long.
    for (std::size_t i = json.find('\\'); i != std::string::npos; i = json.find('\\', i)) {
        const std::optional<char32_t> c = birim(i);
        if (!c) {
            i += 2;
            continue;
        }
        if (*c >= 0xD800 && *c <= 0xDBFF) {
            const std::optional<char32_t> alt = birim(i + 6);
            if (alt && *alt >= 0xDC00 && *alt <= 0xDFFF) {
                i += 12;
                continue;
            }
        }
        if (*c >= 0xD800 && *c <= 0xDFFF)
            json.replace(i + 2, 4, "FFFD");
        i += 6;
    }
}

} // namespace ormivast::cekirdek::metin
