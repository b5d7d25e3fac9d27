#pragma once

// Text foundation shared by every module: conversions between UTF-8, UTF-16 and UTF-32, the one whitespace set,
// and the Unicode properties the engine relies on. Scanning works on UTF-32, so every offset is a code point.

#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ormivast::cekirdek::metin {

inline constexpr char32_t YERINE = U'\uFFFD';

// UTF-16 <-> UTF-32 keeping lone surrogates as code points, so clipboard text survives a round trip unchanged.
std::u32string utf16_den(std::u16string_view s);
std::u16string utf16_ya(std::u32string_view s);

// UTF-8 -> UTF-32. Each maximal invalid subsequence becomes one U+FFFD.
std::u32string utf8_den(std::string_view s);
// The same written at `hedef`, which has room for a code point per byte: how many it wrote.
std::size_t utf8_den_yaz(std::string_view s, char32_t* hedef) noexcept;
// The same, writing each code point's byte in the pattern engine's narrow form (duzenli::detail::dar_bayti) at
// `dar` in the same pass, as detail::daralt would from the code points; every code point UTF-8 decodes to (U+FFFD for
// what is invalid) has one.
std::size_t utf8_den_dar_yaz(std::string_view s, char32_t* hedef, unsigned char* dar) noexcept;
// Strict UTF-8 -> UTF-32: nothing when the bytes are not well-formed UTF-8 (surrogates and overlongs included).
std::optional<std::u32string> utf8_den_kati(std::string_view s);
// The same decoded at the start of `tampon`, which grows to fit and never shrinks, so a buffer kept from one text
// to the next is written where it is already in memory: a view of the text in it.
std::optional<std::u32string_view> utf8_den_kati(std::string_view s, std::u32string& tampon);
// The same, calling `her_parca(bas, kod_noktalari)` on each stretch it decodes (`bas` its place in the text), side by
// side, right after the stretch is written: work on the code points while they are in the cache. Each stretch of a
// text that is not well-formed may or may not have been given to it.
std::optional<std::u32string_view>
utf8_den_kati(std::string_view s, std::u32string& tampon,
              const std::function<void(std::size_t, std::u32string_view)>& her_parca);
bool utf8_gecerli_mi(std::string_view s);
// How many bytes at the start of `s` are well-formed UTF-8: where its first invalid subsequence begins.
std::size_t utf8_gecerli_onek(std::string_view s) noexcept;
// UTF-32 -> UTF-8. Code points UTF-8 cannot carry (lone surrogates, values past U+10FFFF) become U+FFFD.
std::string utf8_ya(std::u32string_view s);
// The same appended to `o`; and the number of bytes it appends.
void utf8_ekle(std::string& o, std::u32string_view s);
std::size_t utf8_boyu(std::u32string_view s) noexcept;
// The same written at `p`, which has room for utf8_boyu(s) bytes; returns the end of what it wrote.
char* utf8_yaz(char* p, std::u32string_view s) noexcept;
// UTF-8 -> UTF-8 with each invalid subsequence replaced by U+FFFD.
std::string utf8_onar(std::string_view s);

// JSON text with each \u escape of a lone surrogate (one not in a high-low pair) written as \uFFFD, the same length.
// Other JSON writers may put out such escapes (a JavaScript string cut inside an emoji); UTF-8, which strings are
// read into, cannot carry a surrogate, so it is read as the replacement character, one code point for one, as UTF-8
// output writes a lone surrogate anyway. Nothing else changes, valid or not.
void json_yalniz_vekilleri_degistir(std::string& json);

// Whether two texts hold the same code points, compared as bytes: for equality that is enough, and far faster on long
// texts than the character-by-character loop the standard comparison of 32-bit characters runs.
inline bool esit(std::u32string_view a, std::u32string_view b) noexcept {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char32_t)) == 0);
}

// The whitespace set: U+0009..U+000D, U+001C..U+001F, U+0020, U+0085, U+00A0, U+1680, U+2000..U+200A,
// U+2028, U+2029, U+202F, U+205F and U+3000 (29 code points).
constexpr bool bosluk_mu(char32_t c) noexcept {
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// A word character: a letter (Lu, Ll, Lt, Lm, Lo), a character with a numeric value, or "_".
bool kelime_karakteri_mi(char32_t c) noexcept;
// A decimal digit: general category Nd.
bool ondalik_rakam_mi(char32_t c) noexcept;

// Full, locale-independent lower-casing (one code point may become several; Greek final sigma applied).
std::u32string kucuk_harf(std::u32string_view s);
// Full Unicode case folding (Straße and STRASSE fold alike).
std::u32string katla(std::u32string_view s);

// Trims whitespace at both ends and collapses every inner whitespace run to one space.
std::u32string bosluklari_sadelestir(std::u32string_view s);

} // namespace ormivast::cekirdek::metin
