// The fast finders of the built-in rules and the vector scans they are built on. Each gives exactly what its rule's
// pattern (or, for the e-mail and secret rules, the steps written with their patterns) finds, only faster; the tests
// hold every one of them to that on a shared corpus.

#include "ormivast/cekirdek/desenler_hizli.h"

#include "ormivast/cekirdek/metin.h"
#include "ormivast/cekirdek/paralel.h"
#include "ormivast/hatalar.h"

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>

namespace ormivast::cekirdek::desenler::hizli {

namespace {

using duzenli::Desen;
using duzenli::Eslesme;
using duzenli::Konu;

// The first of the N truth values (0 or 1) that is 1, or N when none is.
template <class Deger, std::size_t N> std::size_t ilk_dogru(const Deger (&d)[N]) noexcept {
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
    if constexpr (sizeof(Deger) == 1 && N == 32) {
        const __m128i sifir = _mm_setzero_si128();
        const auto bos = [&](std::size_t k) {
            return static_cast<std::uint32_t>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + k)), sifir)));
        };
        const std::uint32_t dolu = ~(bos(0) | bos(16) << 16);
        return dolu ? static_cast<std::size_t>(std::countr_zero(dolu)) : N;
    }
#endif
    std::size_t k = 0;
    while (k < N && !d[k])
        ++k;
    return k;
}

// The first position p from `i` up to `n` where `aday(metin + p)` holds, or `n` when there is none (over code
// points, or over the bytes of Konu::dar). Candidates are rare in most text, so blocks of 32 positions are tested
// without a branch inside, which compilers turn into vector code; the block's results are kept, so the first
// candidate in a block is found among them without testing its positions again. `aday` may read characters around
// the one it is given only where the caller's bounds leave room for them; it must be a cheap test without side
// effects, written with bitwise operators (`&`, `|`) rather than `&&` and `||`.
template <class Harf, class Aday> std::size_t ilk_aday(const Harf* metin, std::size_t n, std::size_t i, Aday aday) {
    constexpr std::size_t BLOK = 32;
    // Results in lanes as wide as the characters (an "or" of truth values vectorises worse).
    using Sonuc = std::conditional_t<sizeof(Harf) == 1, std::uint8_t, std::uint32_t>;
    for (; i + BLOK <= n; i += BLOK) {
        Sonuc var[BLOK];
        for (std::size_t k = 0; k < BLOK; ++k)
            var[k] = static_cast<Sonuc>(aday(metin + i + k));
        if (const std::size_t k = ilk_dogru(var); k < BLOK)
            return i + k;
    }
    while (i < n && !aday(metin + i))
        ++i;
    return i;
}

// Characters of an e-mail local part.
inline bool e_yerel_mi(char32_t c) noexcept {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'.' || c == U'_' ||
           c == U'%' || c == U'+' || c == U'-';
}

// Whether `c` is a last letter of the secret keywords, in either case ("ADENTYadenty").
inline bool anahtar_son_harfi_mi(char32_t c) {
    const char32_t k = c | 0x20;
    return (k == U'a') | (k == U'd') | (k == U'e') | (k == U'n') | (k == U't') | (k == U'y');
}

constexpr std::u32string_view PEM_BAS_BASI = U"-----BEGIN ";
constexpr std::u32string_view PEM_SON_BASI = U"-----END ";
constexpr std::size_t PEM_GOVDE_AZAMI = 20000;

// The end of the private-key line (PEM_BAS_SATIRI or PEM_SON_SATIRI) that starts at `s` with its first part
// `basi` (PEM_BAS_BASI or PEM_SON_BASI), if one does. The label's run of "[A-Z ]" takes in "PRIVATE KEY" too but
// never the "-----" after it, so the line can end in one place only: where that run ends, when "PRIVATE KEY-----"
// stands there and the label before it has at most 30 characters.
std::optional<std::size_t> pem_satiri_sonu(std::u32string_view t, std::size_t s, std::u32string_view basi) {
    static constexpr std::u32string_view ANAHTAR = U"PRIVATE KEY", KUYRUK = U"PRIVATE KEY-----";
    constexpr std::size_t KOS_AZAMI = 30 + ANAHTAR.size();
    const std::size_t etiket = s + basi.size();
    std::size_t son = etiket;
    while (son < t.size() && son - etiket <= KOS_AZAMI && (t[son] == U' ' || (t[son] >= U'A' && t[son] <= U'Z')))
        ++son;
    if (son - etiket < ANAHTAR.size() || son - etiket > KOS_AZAMI ||
        t.substr(son - ANAHTAR.size(), KUYRUK.size()) != KUYRUK)
        return std::nullopt;
    return son - ANAHTAR.size() + KUYRUK.size();
}

// Whether a keyword match of G_ANAHTAR can end at the operator `i` when its last letter stands at `j` - 1 (the step
// back over spaces, tabs and quotes stopped there): between them at most one quote and then up to three spaces or
// tabs, and before the last letter the letter every keyword ending in it has there. All these letters match only
// their two ASCII cases, so the test drops no operator that the pattern would take.
bool anahtar_bitebilir(std::u32string_view t, std::size_t j, std::size_t i) {
    std::size_t k = j;
    if (k < i && (t[k] == U'"' || t[k] == U'\''))
        ++k;
    if (i - k > 3 || std::any_of(t.begin() + static_cast<std::ptrdiff_t>(k), t.begin() + static_cast<std::ptrdiff_t>(i),
                                 [](char32_t c) { return c != U' ' && c != U'\t'; }))
        return false;
    if (j < 3)
        return false; // the shortest keyword, "pwd", has three letters
    const char32_t son = ascii_kucuk(t[j - 1]), onceki = ascii_kucuk(t[j - 2]);
    switch (son) {
    case U'd':
        return onceki == U'r' || onceki == U'w'; // password, passwd, pwd
    case U'a':
        return onceki == U'l'; // parola
    case U'e':
        return onceki == U'r'; // sifre, şifre
    default:
        return onceki == U'e'; // secret, api key, access key, token
    }
}

// The lower-case keyword character that `c` matches under G_ANAHTAR's case-insensitive matching, or 0 (which no
// keyword holds): ASCII letters lower-cased, "_" and "-" as they are, the dotted capital and dotless small i as "i",
// the long s as "s", the Kelvin sign as "k", the capital s with cedilla as the small one. Each code point matches at
// most one keyword character, so comparing these values compares the characters as the pattern does.
constexpr std::array<char32_t, 128> ANAHTAR_ASCII = [] {
    std::array<char32_t, 128> a{};
    for (char32_t c = U'a'; c <= U'z'; ++c)
        a[c] = a[c - (U'a' - U'A')] = c;
    a[U'_'] = U'_';
    a[U'-'] = U'-';
    return a;
}();

inline char32_t anahtar_katla(char32_t c) {
    if (c < ANAHTAR_ASCII.size())
        return ANAHTAR_ASCII[c];
    switch (c) {
    case 0x130:
    case 0x131:
        return U'i';
    case 0x17F:
        return U's';
    case 0x212A:
        return U'k';
    case 0x15E:
    case 0x15F:
        return 0x15F;
    default:
        return 0;
    }
}

// The start of the secret keyword that ends at `j`, as G_ANAHTAR finds it once the step back and
// anahtar_bitebilir have fixed where the keyword must end: its alternatives compared backwards from there, with the
// pattern's case-insensitive letters. The last letters match only their two ASCII cases, so they pick the few
// alternatives worth comparing, longest first: of two that fit, the longer starts further left and is the leftmost
// match (no keyword ends another, so at most one fits). npos when none does: a plain number comes back in a
// register, where an optional one would make a round trip through memory on every operator.
std::size_t anahtar_basi(std::u32string_view t, std::size_t j) {
    static constexpr std::u32string_view D[] = {U"password", U"passwd", U"pwd"};
    static constexpr std::u32string_view A[] = {U"parola"};
    static constexpr std::u32string_view E[] = {U"sifre", U"\u015fifre"};
    static constexpr std::u32string_view T[] = {U"secret"};
    static constexpr std::u32string_view Y[] = {U"access_key", U"access-key", U"accesskey",
                                                U"api_key",    U"api-key",    U"apikey"};
    static constexpr std::u32string_view N[] = {U"token"};
    std::span<const std::u32string_view> adaylar;
    switch (ascii_kucuk(t[j - 1])) {
    case U'd':
        adaylar = D;
        break;
    case U'a':
        adaylar = A;
        break;
    case U'e':
        adaylar = E;
        break;
    case U't':
        adaylar = T;
        break;
    case U'y':
        adaylar = Y;
        break;
    case U'n':
        adaylar = N;
        break;
    default:
        return std::u32string_view::npos;
    }
    for (const std::u32string_view a : adaylar) {
        if (a.size() > j)
            continue;
        const std::size_t s = j - a.size();
        char32_t fark = 0; // an "or" of differences, without a branch per letter
        for (std::size_t k = 0; k + 1 < a.size(); ++k)
            fark |= anahtar_katla(t[s + k]) ^ a[k];
        if (fark == 0)
            return s;
    }
    return std::u32string_view::npos;
}

// The first position from `i` below `n` whose character fails `icinde`. Most runs are short, so their first
// characters are tested one by one; past those, with the narrow copy `dar`, a vector scan looks for the first byte
// that `bayt_disi` flags, which it must do for every ASCII character `icinde` rejects and for every byte of a code
// point past ASCII, and the code point itself decides at such a byte.
template <class BaytDisi, class Icinde>
std::size_t kos_sonu(std::u32string_view t, const unsigned char* dar, std::size_t i, std::size_t n, BaytDisi bayt_disi,
                     Icinde icinde) {
    constexpr std::size_t TEK_TEK = 16;
    const std::size_t tek_tek = dar == nullptr ? n : std::min(n, i + TEK_TEK);
    while (i < tek_tek && icinde(t[i]))
        ++i;
    if (i < tek_tek || i == n)
        return i;
    for (i = ilk_aday(dar, n, i, bayt_disi); i < n && t[i] >= 0x80 && icinde(t[i]);
         i = ilk_aday(dar, n, i + 1, bayt_disi))
        ;
    return i;
}

// Byte tests for the scans of kos_sonu count the tests that hold instead of joining them with "or": g++ 12 turns a
// chain of "or"s over one byte into branches and bit tests, which do not vectorise, and a count kept in a byte keeps
// sixteen lanes in a vector.
template <class... Dogru> inline unsigned char kac_dogru(Dogru... d) {
    unsigned char n = 0;
    ((n = static_cast<unsigned char>(n + d)), ...);
    return n;
}

// ASCII whitespace (U+0009 to U+000D, U+001C to U+0020).
inline unsigned char ascii_bosluk_mu(unsigned char b) {
    return kac_dogru(static_cast<unsigned char>(b - 0x09) < 5, static_cast<unsigned char>(b - 0x1C) < 5);
}

// The characters of G_DEGER's unquoted form, [^\s"'(),;\[\]], for ASCII by table.
constexpr std::array<bool, 128> ACIK_DEGER_ASCII = [] {
    std::array<bool, 128> a{};
    for (std::size_t c = 0; c < a.size(); ++c)
        a[c] = !metin::bosluk_mu(static_cast<char32_t>(c));
    for (const char c : std::string_view("\"'(),;[]"))
        a[static_cast<unsigned char>(c)] = false;
    return a;
}();

bool acik_deger_karakteri(char32_t c) {
    return c < ACIK_DEGER_ASCII.size() ? ACIK_DEGER_ASCII[c] : !metin::bosluk_mu(c);
}

// Signs that a value is a placeholder rather than a secret, compared with the lower-cased value.
constexpr std::array<std::u32string_view, 9> YER_TUTUCU = {U"your",     U"xxx", U"example", U"changeme", U"placeholder",
                                                           U"redacted", U"***", U"<",       U">"};

// The placeholder signs by their first character: bit k of ISARET_ILK[c] is set when YER_TUTUCU[k] begins with
// the ASCII character c in either case.
constexpr std::array<std::uint16_t, 128> ISARET_ILK = [] {
    static_assert(YER_TUTUCU.size() <= 16);
    std::array<std::uint16_t, 128> ilk{};
    for (std::size_t k = 0; k < YER_TUTUCU.size(); ++k) {
        const char32_t c = YER_TUTUCU[k][0];
        ilk[c] |= static_cast<std::uint16_t>(1u << k);
        if (c >= U'a' && c <= U'z')
            ilk[c - (U'a' - U'A')] |= static_cast<std::uint16_t>(1u << k);
    }
    return ilk;
}();

// Whether a placeholder sign of the lower-cased text starts at `i` of `s` and ends by `son`. The signs are ASCII
// without "i" or "k", and besides ASCII capitals no character lower-cases to anything holding one of their
// characters (only U+0130 and the Kelvin sign lower-case to ASCII, to "i" and "k"), so lower-casing each ASCII
// character on its own finds exactly the signs that lower-casing the whole text finds, with its offsets.
// Only called where isaret_olabilir holds, which it does at few places.
bool isaret_baslar_mi(std::u32string_view s, std::size_t i, std::size_t son) {
    for (std::uint16_t m = ISARET_ILK[s[i]]; m != 0; m &= static_cast<std::uint16_t>(m - 1)) {
        const std::u32string_view isaret = YER_TUTUCU[static_cast<std::size_t>(std::countr_zero(m))];
        if (son - i < isaret.size())
            continue;
        std::size_t k = 1;
        while (k < isaret.size() && ascii_kucuk(s[i + k]) == isaret[k])
            ++k;
        if (k == isaret.size())
            return true;
    }
    return false;
}

// The first two characters of the signs of two or more, in either ASCII case: bit c1 % 64 of word c0 * 2 + c1 / 64
// for the pair (c0, c1); and the signs of one character.
constexpr std::array<std::uint64_t, 256> ISARET_CIFTLERI = [] {
    std::array<std::uint64_t, 256> c{};
    const auto bicimler = [](char32_t h) {
        return std::array<char32_t, 2>{h, h >= U'a' && h <= U'z' ? h - (U'a' - U'A') : h};
    };
    for (const std::u32string_view isaret : YER_TUTUCU)
        if (isaret.size() >= 2)
            for (const char32_t c0 : bicimler(isaret[0]))
                for (const char32_t c1 : bicimler(isaret[1]))
                    c[c0 * 2 + c1 / 64] |= std::uint64_t{1} << (c1 % 64);
    return c;
}();
constexpr std::array<bool, 128> TEK_ISARET = [] {
    std::array<bool, 128> t{};
    for (const std::u32string_view isaret : YER_TUTUCU)
        if (isaret.size() == 1)
            t[isaret[0]] = true;
    return t;
}();

// Whether a sign may start at `i` of `s`, which ends at `son`: the inline test by the first two characters that
// spares nearly every position the comparison.
inline bool isaret_olabilir(std::u32string_view s, std::size_t i, std::size_t son) {
    const char32_t c0 = s[i];
    if (c0 >= TEK_ISARET.size())
        return false;
    if (TEK_ISARET[c0])
        return true;
    const char32_t c1 = i + 1 < son ? s[i + 1] : 0x80;
    return c1 < 0x80 && ((ISARET_CIFTLERI[c0 * 2 + c1 / 64] >> (c1 % 64)) & 1);
}

// Each sign's first two characters as a test of one position of a text (a character, and the one after it),
// without branches, so that it can run over blocks: `maske` holds the bit that lower-casing an ASCII capital
// sets (c | 0x20 is a lower-case letter exactly for that letter and its capital), `ikinci` is 0 for a sign of one
// character.
struct IsaretBasi {
    char32_t ilk, ilk_maske, ikinci, ikinci_maske;
};
constexpr std::array<IsaretBasi, YER_TUTUCU.size()> ISARET_BASLARI = [] {
    const auto maske = [](char32_t c) -> char32_t { return c >= U'a' && c <= U'z' ? 0x20 : 0; };
    std::array<IsaretBasi, YER_TUTUCU.size()> b{};
    for (std::size_t k = 0; k < YER_TUTUCU.size(); ++k) {
        const std::u32string_view s = YER_TUTUCU[k];
        const char32_t ikinci = s.size() > 1 ? s[1] : 0;
        b[k] = {s[0], maske(s[0]), ikinci, maske(ikinci)};
    }
    return b;
}();

constexpr auto ISARET_ADAYI = [](const char32_t* c) {
    std::uint32_t var = 0;
    for (const IsaretBasi& b : ISARET_BASLARI)
        var |= static_cast<std::uint32_t>(((c[0] | b.ilk_maske) == b.ilk) &
                                          ((b.ikinci == 0) | ((c[1] | b.ikinci_maske) == b.ikinci)));
    return var;
};

// The value G_DEGER captures when matched right after the operator at `i`. Up to three whitespace characters, then
// one of the three forms; each repeat runs to the first character outside its class (giving characters back
// cannot help: what follows them would still be in the class), so the first form that fits there decides. An
// unquoted value runs as far as its class goes, and every start inside one run ends where it ends: `kos` keeps the
// last run looked at, so operators inside it cost nothing more and a long run is read once.
// `dar` is the narrow copy of `t`, or null.
std::optional<Aralik> deger_araligi(std::u32string_view t, const unsigned char* dar, std::size_t i, Aralik& kos) {
    std::size_t p = i + 1;
    while (p < t.size() && p - (i + 1) < 4 && metin::bosluk_mu(t[p]))
        ++p;
    if (p - (i + 1) > 3 || p >= t.size())
        return std::nullopt;
    const char32_t tirnak = t[p];
    if (tirnak == U'"' || tirnak == U'\'') {
        const auto t_bayt = static_cast<unsigned char>(tirnak);
        const std::size_t son = kos_sonu(
            t, dar, p + 1, std::min(t.size(), p + 1 + detail::TIRNAKLI_AZAMI),
            [t_bayt](const unsigned char* c) { return kac_dogru(*c >= 0x80, *c == t_bayt, ascii_bosluk_mu(*c)) != 0; },
            [tirnak](char32_t c) { return c != tirnak && !metin::bosluk_mu(c); });
        if (son - (p + 1) >= 6 && son < t.size() && t[son] == tirnak)
            return Aralik{p + 1, son};
        return std::nullopt;
    }
    if (p < kos.first || p >= kos.second) {
        const auto disinda = [](const unsigned char* c) {
            const unsigned char b = *c;
            return kac_dogru(b >= 0x80, ascii_bosluk_mu(b), b == '"', b == '\'', b == '(', b == ')', b == ',', b == ';',
                             b == '[', b == ']') != 0;
        };
        kos = {p, kos_sonu(t, dar, p, t.size(), disinda, acik_deger_karakteri)};
    }
    if (kos.second - p >= 8)
        return Aralik{p, kos.second};
    return std::nullopt;
}

// Writes a match without capturing groups into `e`.
bool tek_gruplu(Eslesme& e, std::size_t bas, std::size_t son) {
    e.gruplar.assign(1, duzenli::Aralik{bas, son});
    e.son_kapanan = 0;
    return true;
}

// Asks for the characters of `t` from `bas` to `son` to be brought into the cache, ahead of reading them. A rule's
// matches lie far apart in a long text, so each read of one would otherwise wait for memory: asked for when the
// match before it is handed over, they arrive while the scan checks that one.
void onceden_yukle(std::u32string_view t, std::size_t bas, std::size_t son) noexcept {
#if defined(__GNUC__)
    constexpr std::size_t SATIR = 64 / sizeof(char32_t);
    for (std::size_t i = bas; i < son; i += SATIR)
        __builtin_prefetch(t.data() + i);
    __builtin_prefetch(t.data() + son - 1);
#else
    static_cast<void>(t), static_cast<void>(bas), static_cast<void>(son);
#endif
}

// Up to eight pairs of bytes looked for in the narrow copy, sixteen positions at a time: the first two characters
// of the few ASCII texts that a rule's matches begin with.
class Ciftler {
public:
    static constexpr std::size_t AZAMI = 8;
    using Cift = std::pair<unsigned char, unsigned char>;

    explicit Ciftler(std::span<const Cift> ciftler) : sayi_(ciftler.size()) {
        if (ciftler.empty() || ciftler.size() > AZAMI)
            throw DegerHatasi("a pair search needs one to eight pairs");
        // The vector test has a fixed width, without a branch for each pair: the last pair fills it.
        for (std::size_t k = 0; k < AZAMI; ++k) {
            const Cift c = ciftler[std::min(k, sayi_ - 1)];
            ciftler_[k] = c;
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
            ilk_[k] = _mm_set1_epi8(static_cast<char>(c.first));
            ikinci_[k] = _mm_set1_epi8(static_cast<char>(c.second));
#endif
        }
    }

    // Calls `isle(p)` for each position p, in increasing order from `i`, where one of the pairs stands (p + 1 < n,
    // n the text's length). `isle` returns where to go on, after p; `n` or beyond ends the search.
    template <class Isle> void her_biri(const unsigned char* dar, std::size_t n, std::size_t i, Isle isle) const {
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
        while (i + 17 <= n) {
            unsigned m = maske16(dar + i);
            const std::size_t blok = i;
            i += 16;
            while (m != 0) {
                const std::size_t p = blok + static_cast<std::size_t>(std::countr_zero(m));
                const std::size_t sonra = isle(p);
                if (sonra >= blok + 16) {
                    i = sonra;
                    break;
                }
                m &= ~0u << (sonra - blok);
            }
        }
#endif
        while (i + 1 < n) {
            bool var = false;
            for (std::size_t k = 0; k < sayi_; ++k)
                var = var || (dar[i] == ciftler_[k].first && dar[i + 1] == ciftler_[k].second);
            i = var ? isle(i) : i + 1;
        }
    }

    // The first position from `i` where one of the pairs stands, or `n`.
    std::size_t ilk(const unsigned char* dar, std::size_t n, std::size_t i) const {
        std::size_t bulunan = n;
        her_biri(dar, n, i, [&](std::size_t p) { return bulunan = p, n; });
        return bulunan;
    }

private:
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
    // Bit k: whether a pair stands at p[k], for k < 16 (17 bytes are read).
    unsigned maske16(const unsigned char* p) const noexcept {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        __m128i var = _mm_setzero_si128();
        for (std::size_t k = 0; k < AZAMI; ++k)
            var = _mm_or_si128(var, _mm_and_si128(_mm_cmpeq_epi8(a, ilk_[k]), _mm_cmpeq_epi8(b, ikinci_[k])));
        return static_cast<unsigned>(_mm_movemask_epi8(var));
    }

    __m128i ilk_[AZAMI]{}, ikinci_[AZAMI]{};
#endif
    std::size_t sayi_;
    std::array<Cift, AZAMI> ciftler_{};
};

// Where the byte `b` stands in [bas, son) of the narrow copy, sixteen positions at a time.
std::vector<std::size_t> bayt_yerleri(const Konu& konu, unsigned char b, std::size_t bas, std::size_t son) {
    const unsigned char* dar = konu.dar();
    const std::size_t n = std::min(son, konu.size());
    std::vector<std::size_t> yerler;
    std::size_t i = bas;
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
    const __m128i aranan = _mm_set1_epi8(static_cast<char>(b));
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dar + i));
        for (auto m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, aranan))); m != 0; m &= m - 1)
            yerler.push_back(i + static_cast<std::size_t>(std::countr_zero(m)));
    }
#endif
    for (; i < n; ++i)
        if (dar[i] == b)
            yerler.push_back(i);
    return yerler;
}

// Whether the ASCII text `sozcuk` stands at `i` of the narrow copy, which keeps ASCII as it is.
bool dar_baslar_mi(const Konu& konu, std::size_t i, std::u32string_view sozcuk) {
    if (sozcuk.size() > konu.size() - i)
        return false;
    const unsigned char* c = konu.dar() + i;
    for (std::size_t k = 0; k < sozcuk.size(); ++k)
        if (c[k] != sozcuk[k])
            return false;
    return true;
}

// The first position from `i` where the ASCII text `sozcuk` (two characters or more) stands, or npos: a vector scan
// of the narrowed text for its first two characters, then a comparison of the rest.
std::size_t sonraki(const Konu& konu, std::size_t i, std::u32string_view sozcuk) {
    const Ciftler::Cift cift{static_cast<unsigned char>(sozcuk[0]), static_cast<unsigned char>(sozcuk[1])};
    const Ciftler arama(std::span(&cift, 1));
    std::size_t bulunan = std::u32string_view::npos;
    arama.her_biri(konu.dar(), konu.size(), i, [&](std::size_t p) {
        if (!dar_baslar_mi(konu, p, sozcuk))
            return p + 1;
        bulunan = p;
        return konu.size();
    });
    return bulunan;
}

// The first position from `i` where a private-key line's first part `basi` ("-----" and a word) stands, or npos:
// a vector scan of the narrowed text for its first, sixth and last characters (in a run of dashes a test of the
// first two alone holds nearly everywhere), then a comparison of the rest.
std::size_t pem_basi_sonraki(const Konu& konu, std::size_t i, std::u32string_view basi) {
    const std::u32string_view t = konu.metin();
    // No line starts later than its first part can stand whole.
    const std::size_t n = t.size() >= basi.size() ? t.size() - basi.size() + 1 : 0, son = basi.size() - 1;
    const auto a = static_cast<unsigned char>(basi[0]), b = static_cast<unsigned char>(basi[5]),
               c = static_cast<unsigned char>(basi[son]);
    const auto uclu = [a, b, c, son](const unsigned char* k) { return (k[0] == a) & (k[5] == b) & (k[son] == c); };
    for (i = ilk_aday(konu.dar(), n, i, uclu); i < n; i = ilk_aday(konu.dar(), n, i + 1, uclu))
        if (t.substr(i, basi.size()) == basi)
            return i;
    return std::u32string_view::npos;
}

// "[A-Za-z0-9+/=\s]", for ASCII by table.
constexpr std::array<bool, 128> BASE64_YA_DA_BOSLUK = [] {
    std::array<bool, 128> a{};
    for (std::size_t c = 0; c < a.size(); ++c)
        a[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
               c == '=' || metin::bosluk_mu(static_cast<char32_t>(c));
    return a;
}();

bool base64_ya_da_bosluk_mu(char32_t c) {
    return c < BASE64_YA_DA_BOSLUK.size() ? BASE64_YA_DA_BOSLUK[c] : metin::bosluk_mu(c);
}

bool jwt_karakteri(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_' || c == U'-';
}

// One character against a one-character class, as the engine sees it.
bool sinifta_mi(const Desen& sinif, char32_t c) {
    return sinif.tam_eslesir_mi(std::u32string_view(&c, 1));
}

// The engine's answer for a class, kept for each code point of the Basic Multilingual Plane once it has been asked
// (0 not yet, 1 in, 2 out), so a text of such characters costs one match per distinct character, not one per
// character. Any number of threads may ask at once: each writes only the answer the engine gives.
class SinifBellegi {
public:
    // `once`, when given, rules characters out before the engine is asked.
    explicit SinifBellegi(const char* sinif, bool (*once)(char32_t) noexcept = nullptr) : sinif_(sinif), once_(once) {}
    bool icerir(char32_t c) const {
        if (c >= YANIT_SAYISI)
            return yanit(c);
        std::uint8_t y = yanitlar_[c].load(std::memory_order_relaxed);
        if (y == 0) {
            y = yanit(c) ? 1 : 2;
            yanitlar_[c].store(y, std::memory_order_relaxed);
        }
        return y == 1;
    }

private:
    bool yanit(char32_t c) const { return (!once_ || once_(c)) && sinifta_mi(sinif_, c); }

    static constexpr char32_t YANIT_SAYISI = 0x10000;
    Desen sinif_;
    bool (*once_)(char32_t) noexcept;
    mutable std::array<std::atomic<std::uint8_t>, YANIT_SAYISI> yanitlar_{};
};

// `\d` of the patterns. Past ASCII the engine's Unicode tables decide; they may be older than ICU's, and a character
// that is a decimal digit in an older version stays one, so ICU can rule characters out but only the engine can
// rule them in.
bool ascii_disi_rakam_mi(char32_t c) {
    static const SinifBellegi RAKAM(R"(\d)", metin::ondalik_rakam_mi);
    return RAKAM.icerir(c);
}

// `\w` of the patterns; past ASCII the engine decides.
bool kelime_mi(char32_t c) {
    if (c < 0x80)
        return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'_';
    static const SinifBellegi KELIME_KARAKTERI(R"(\w)");
    return KELIME_KARAKTERI.icerir(c);
}

bool iban_karakteri_mi(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z');
}

bool ascii_harf_mi(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

bool alan_karakteri_mi(char32_t c) {
    return ascii_harf_mi(c) || (c >= U'0' && c <= U'9') || c == U'-';
}

// The end of the match of E_ALAN at the "@" at `at`, if any. A label's run of "[A-Za-z0-9-]" can only end at its
// ".", which is outside the class, so each label has one extent and the labels form one chain; the repeat takes as
// many as there are, up to eight, and gives them back one at a time until a last label fits after them. The last
// label's letters, too, can only end where the run of ASCII letters ends (before a letter there is no word
// boundary), and there the boundary holds unless a word character follows.
std::optional<std::size_t> alan_sonu(std::u32string_view t, std::size_t at) {
    const std::size_t n = t.size();
    std::array<std::size_t, 9> uclar; // uclar[k]: the position after k labels
    uclar[0] = at + 1;
    std::size_t k = 0;
    while (k < 8) {
        const std::size_t i = uclar[k];
        std::size_t j = i;
        while (j < n && j - i < 64 && alan_karakteri_mi(t[j]))
            ++j;
        if (j == i || j - i > 63 || j == n || t[j] != U'.')
            break;
        uclar[++k] = j + 1;
    }
    for (; k >= 1; --k) {
        const std::size_t i = uclar[k];
        std::size_t j = i;
        while (j < n && j - i < 25 && ascii_harf_mi(t[j]))
            ++j;
        if (j - i >= 2 && j - i <= 24 && (j == n || !kelime_mi(t[j])))
            return j;
    }
    return std::nullopt;
}

// The e-mail finder over the "@"s of `t` in [bas, son); `sonraki_at(i)` is the first "@" from `i`, or at least
// `son` when there is none before it. Matches of E_ALAN begin with their "@" and hold no other, so trying each "@"
// in turn from where the last match ended gives the pattern's matches; and as no match holds an "@" past its own,
// the "@"s of a text may be taken in stretches.
template <class SonrakiAt>
std::vector<Aralik> eposta_araliklari(std::u32string_view t, SonrakiAt sonraki_at, std::size_t bas, std::size_t son) {
    std::vector<Aralik> sonuc;
    for (std::size_t at = sonraki_at(bas); at < son;) {
        const std::optional<std::size_t> e = alan_sonu(t, at);
        if (!e) {
            at = sonraki_at(at + 1);
            continue;
        }
        std::size_t yerel = 0;
        while (at > yerel && yerel < 65 && e_yerel_mi(t[at - yerel - 1]))
            ++yerel;
        if (yerel >= 1 && yerel <= 64)
            sonuc.emplace_back(at - yerel, *e);
        at = sonraki_at(*e);
    }
    return sonuc;
}

// The secret-assignment finder over the operators of `metin` in [bas, son); `sonraki_op(i)` is the first ":" or
// "=" from `i`, or at least `son`. `dar` is the narrow copy of `metin`, or null. An operator's value comes from the
// text around it alone, so the operators of a text may be taken in stretches.
template <class SonrakiOp>
std::vector<Aralik> gizli_araliklari(std::u32string_view metin, const unsigned char* dar, std::size_t bas,
                                     std::size_t son, SonrakiOp sonraki_op) {
    std::vector<Aralik> sonuc;
    Aralik kos{0, 0};
    for (std::size_t i = sonraki_op(bas); i < son; i = sonraki_op(i + 1)) {
        // Only spaces, tabs and quotes may stand between keyword and operator; the last keyword letter is a cheap
        // test that drops most operators at once.
        std::size_t j = i;
        while (j > 0 &&
               (metin[j - 1] == U' ' || metin[j - 1] == U'\t' || metin[j - 1] == U'"' || metin[j - 1] == U'\''))
            --j;
        if (j == 0 || !anahtar_son_harfi_mi(metin[j - 1]) || !anahtar_bitebilir(metin, j, i))
            continue;
        const std::size_t anahtar = anahtar_basi(metin, j);
        if (anahtar == std::u32string_view::npos ||
            (anahtar > 0 && (ascii_harf_mi(metin[anahtar - 1]) || (metin[anahtar - 1] - U'0') < 10u)))
            continue;
        if (const auto deger = deger_araligi(metin, dar, i, kos))
            sonuc.push_back(*deger);
    }
    return sonuc;
}

// The anchor characters of the two finders, for ilk_aday over code points or over the narrow copy (which
// keeps ASCII as it is and puts every other code point at 0x80 or above).
constexpr auto AT = [](const auto* c) { return *c == U'@'; };
constexpr auto OPERATOR = [](const auto* c) { return (*c == U':') | (*c == U'='); };

// Tests of the bytes of Konu::dar: an ASCII digit; an ASCII capital.
inline bool ascii_rakam_mi(unsigned char b) {
    return static_cast<unsigned char>(b - '0') < 10;
}
inline bool buyuk_harf_mi(unsigned char b) {
    return static_cast<unsigned char>(b - 'A') < 26;
}

// What the three digit rules (IBAN, card number, Turkish identity number) need of a text. All three match only at
// the maximal runs of decimal digits (`\d`):
// - a Turkish identity number is a run of exactly eleven digits whose first is "1" to "9";
// - a card number starts at a run that follows no "-" and takes the runs after it that one space or "-" joins to
//   it (each digit directly or after one separator), up to nineteen digits in all, ending at the end of one of them
//   that no "-" follows, with at least thirteen digits: the last such end is the match, as the greedy repeat gives
//   digits back one at a time from the longest;
// - an IBAN starts two capitals before a run of two digits or more.
struct RakamAdaylari {
    std::vector<Aralik> kart;      // the card matches, by start (one at each start where one exists)
    std::vector<Aralik> tckn;      // the identity-number matches, by start
    std::vector<std::size_t> iban; // where `[A-Z]{2}\d{2}` stands, in increasing order
};

// The card matches of a text's chains (runs of digits joined by single separators), from their runs given in order,
// in constant time for each.
class KartZincirleri {
public:
    KartZincirleri(const unsigned char* dar, std::size_t n, std::vector<Aralik>& kart)
        : dar_(dar), n_(n), kart_(kart) {}
    KartZincirleri(const KartZincirleri&) = delete;
    KartZincirleri& operator=(const KartZincirleri&) = delete;

    void kosu(std::size_t bas, std::size_t son) {
        const std::size_t boy = son - bas;
        if (sayi_ == 0 || bas != kosu_(sayi_ - 1).son + 1 || (dar_[bas - 1] != ' ' && dar_[bas - 1] != '-'))
            zinciri_bitir();
        // Each start whose nineteen digits the runs before this one hold has its window complete.
        while (ilk_ < sayi_ && toplam_ + boy - kosu_(ilk_).once > KART_AZAMI)
            kart_dene(ilk_++);
        const std::size_t onceki = sayi_ == 0 ? 0 : kosu_(sayi_ - 1).son_bitis;
        const bool biter = son == n_ || dar_[son] != '-';
        kosu_(sayi_) = {bas, son, toplam_, biter ? sayi_ + 1 : onceki};
        ++sayi_;
        toplam_ += boy;
    }

    // After the last run.
    void bitir() {
        zinciri_bitir();
        kart_.resize(bulunan_);
    }

private:
    static constexpr std::size_t KART_ASGARI = 13, KART_AZAMI = 19;
    // The runs of a start's window, at most nineteen, and the one that closes it.
    static constexpr std::size_t HALKA = 32;

    struct Kosu {
        std::size_t bas, son;
        std::size_t once;      // the digits of the chain before this run
        std::size_t son_bitis; // 1 + the number of the last run up to this one whose end no "-" follows; 0: none
    };

    // Run `k` of the chain (counted from its first), kept while it may still be in a window.
    Kosu& kosu_(std::size_t k) { return halka_[k % HALKA]; }

    void zinciri_bitir() {
        if (toplam_ >= KART_ASGARI)
            while (ilk_ < sayi_)
                kart_dene(ilk_++);
        sayi_ = ilk_ = toplam_ = 0;
    }

    // The card match at the start of run `i`, whose window is complete: its runs are those from `i` up to the last
    // one given so far (nineteen digits or fewer, unless it is run `i` alone), and the match ends with the last of
    // them whose end no "-" follows, if that holds thirteen to nineteen digits. Written without branches, as
    // digits in text make every test here a toss-up: the match is written in any case, and kept or not.
    void kart_dene(std::size_t i) {
        const Kosu& k = kosu_(i);
        const std::size_t j = kosu_(sayi_ - 1).son_bitis;
        const bool var = j > i;
        const Kosu& son = kosu_(var ? j - 1 : i);
        const std::size_t rakam = son.once + (son.son - son.bas) - k.once;
        // Before the first character stands no "-"; the run's own first digit is read instead.
        const bool tiresiz = dar_[k.bas - (k.bas != 0)] != '-';
        if (bulunan_ == kart_.size())
            kart_.resize(2 * bulunan_ + 64);
        kart_[bulunan_] = {k.bas, son.son};
        bulunan_ += static_cast<std::size_t>(var & tiresiz & (rakam - KART_ASGARI <= KART_AZAMI - KART_ASGARI));
    }

    const unsigned char* dar_; // ASCII as it is, so ASCII tests can read it instead of the text
    std::size_t n_;
    std::vector<Aralik>& kart_; // its first `bulunan_` entries are the matches
    std::size_t bulunan_ = 0;
    // The chain the last run belongs to: its runs so far, the first still to be tried as a start, its digits.
    std::array<Kosu, HALKA> halka_{};
    std::size_t sayi_ = 0, ilk_ = 0, toplam_ = 0;
};

// The bits of 64 positions and of the 64 after them, so that a test may look up to 64 positions ahead; bit k of `bu`
// is position k.
struct Pencere {
    std::uint64_t bu, sonraki;
    friend Pencere operator&(Pencere a, Pencere b) noexcept { return {a.bu & b.bu, a.sonraki & b.sonraki}; }
};
// Bit p becomes what bit p + k was (0 < k < 64).
inline Pencere ileri(Pencere p, unsigned k) noexcept {
    return {p.bu >> k | p.sonraki << (64 - k), p.sonraki >> k};
}
// Bit p: whether the positions p to p + 10, or p to p + 12, all have their bits.
inline Pencere on_bir_art_arda(Pencere p) noexcept {
    const Pencere iki = p & ileri(p, 1), dort = iki & ileri(iki, 2), sekiz = dort & ileri(dort, 4);
    return sekiz & ileri(iki, 8) & ileri(p, 10);
}
inline Pencere on_uc_art_arda(Pencere p) noexcept {
    const Pencere iki = p & ileri(p, 1), dort = iki & ileri(iki, 2), sekiz = dort & ileri(dort, 4);
    return sekiz & ileri(dort, 8) & ileri(p, 12);
}

// The 64 bits of `p` from position k on (k < 64).
inline std::uint64_t kaydir(Pencere p, unsigned k) noexcept {
    return k == 0 ? p.bu : p.bu >> k | p.sonraki << (64 - k);
}

// The classes of 64 positions of the narrow copy that the digit rules ask about: `\d` (past ASCII the engine's class
// decides, only from narrow byte 0x86 on: no decimal digit past ASCII stands below U+0600, so Latin, Greek and
// Cyrillic letters are never looked up), a space or "-", an ASCII capital. Positions past the text's end are in none.
struct Siniflar {
    std::uint64_t rakam = 0, ayirici = 0, buyuk = 0;
};

Siniflar siniflandir(const unsigned char* dar, std::u32string_view t, std::size_t i) {
    Siniflar s;
    std::uint64_t ascii_disi = 0;
    const auto tek_tek = [&](std::size_t son) {
        for (std::size_t k = 0; i + k < son; ++k) {
            const unsigned char b = dar[i + k];
            s.rakam |= static_cast<std::uint64_t>(ascii_rakam_mi(b)) << k;
            s.buyuk |= static_cast<std::uint64_t>(buyuk_harf_mi(b)) << k;
            s.ayirici |= static_cast<std::uint64_t>(b == ' ' || b == '-') << k;
            ascii_disi |= static_cast<std::uint64_t>(b >= 0x86) << k;
        }
    };
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
    if (i + 64 <= t.size()) {
        const auto maske = [](__m128i v) {
            return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(v)));
        };
        const auto en_cok = [](__m128i x, char ust) { return _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(ust)), x); };
        for (unsigned k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dar + i + 16 * k));
            const unsigned kay = 16 * k;
            s.rakam |= maske(en_cok(_mm_sub_epi8(v, _mm_set1_epi8('0')), 9)) << kay;
            s.buyuk |= maske(en_cok(_mm_sub_epi8(v, _mm_set1_epi8('A')), 25)) << kay;
            s.ayirici |=
                maske(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('-'))))
                << kay;
            ascii_disi |= maske(_mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(static_cast<char>(0x86))), v)) << kay;
        }
    } else {
        tek_tek(t.size());
    }
#else
    tek_tek(std::min(i + 64, t.size()));
#endif
    for (std::uint64_t m = ascii_disi; m != 0; m &= m - 1) {
        const int k = std::countr_zero(m);
        if (ascii_disi_rakam_mi(t[i + static_cast<std::size_t>(k)]))
            s.rakam |= std::uint64_t{1} << k;
    }
    return s;
}

// Calls `f(p)` for each set bit of `m`, p counted from `i`, in increasing order.
template <class F> void her_bit(std::uint64_t m, std::size_t i, F f) {
    for (; m != 0; m &= m - 1)
        f(i + static_cast<std::size_t>(std::countr_zero(m)));
}

// One pass over the narrow copy, 64 positions at a time, each block's classes beside those of the blocks before and
// after it. Identity numbers and IBAN starts are read off the bits. For the card numbers, only the chains that
// reach over thirteen positions or more can hold thirteen digits; their positions are found with the bits too (an
// addition that carries through each such chain from its start), and only their runs go through KartZincirleri.
// Most numbers in text are short and alone, and cost no step of their own. Here over blocks `ilk` to before `son`,
// into `sonuc`: what the pass carries from one block to the next it reads off the block's last position, so when
// that is in none of the classes (a quiet block end), no run, chain or pair of capitals reaches past it, and from
// there on the pass starts afresh.
void rakam_bloklari(const unsigned char* dar, std::u32string_view t, std::size_t ilk, std::size_t son,
                    RakamAdaylari& sonuc) {
    const std::size_t n = t.size();
    KartZincirleri kartlar(dar, n, sonuc.kart);
    // The last block's positions past the end are in no class, so a run or chain at the end ends there; a text
    // whose length is a multiple of 64 gets an empty block after its last.
    const std::size_t blok_sayisi = n / 64 + 1;
    Siniflar onceki, bu = siniflandir(dar, t, 64 * ilk);
    std::uint64_t onceki_zincir = 0; // the chain positions of the block before
    std::uint64_t uzun_tasma = 0;    // 1 when a long chain goes on from the block before
    bool kosu_acik = false;          // whether a run of such a chain goes on from the block before
    std::size_t kosu_basi = 0;
    for (std::size_t b = ilk; b < son; ++b) {
        const std::size_t i = 64 * b;
        const Siniflar sonraki = b + 1 < blok_sayisi ? siniflandir(dar, t, i + 64) : Siniflar{};
        const std::uint64_t d = bu.rakam;
        if (d == 0 && !(onceki.rakam >> 63) && !kosu_acik) { // no digit here, and nothing to end
            onceki = bu, bu = sonraki, onceki_zincir = 0, uzun_tasma = 0;
            continue;
        }
        const Pencere rakam{d, sonraki.rakam};
        const std::uint64_t rakam_sonra = ileri(rakam, 1).bu, rakam_once = d << 1 | onceki.rakam >> 63;
        const std::uint64_t kosu_baslari = d & ~rakam_once;
        // Two capitals, then a run of two digits or more.
        her_bit(kosu_baslari & rakam_sonra & (bu.buyuk << 1 | onceki.buyuk >> 63) &
                    (bu.buyuk << 2 | onceki.buyuk >> 62),
                i, [&](std::size_t p) { sonuc.iban.push_back(p - 2); });
        // A run of exactly eleven digits.
        her_bit(kosu_baslari & on_bir_art_arda(rakam).bu & ~ileri(rakam, 11).bu, i, [&](std::size_t p) {
            if (static_cast<unsigned char>(dar[p] - '1') < 9)
                sonuc.tckn.emplace_back(p, p + 11);
        });
        // The chains: digits and the separators with a digit on either side. Those of thirteen positions or more
        // are seeded at their starts; adding the seeds carries through each seeded chain, which flips its bits.
        const std::uint64_t zincir = d | (bu.ayirici & rakam_once & rakam_sonra);
        const std::uint64_t sonraki_zincir =
            sonraki.rakam | (sonraki.ayirici & (sonraki.rakam << 1 | d >> 63) & (sonraki.rakam >> 1));
        const Pencere zincirler{zincir, sonraki_zincir};
        std::uint64_t tohum = on_uc_art_arda(zincirler).bu & ~(zincir << 1 | onceki_zincir >> 63);
        // A chain of 37 positions or more has 19 digits at least; a shorter one, that fits the window, is kept only
        // when its digits are thirteen or more.
        for (std::uint64_t m = tohum; m != 0; m &= m - 1) {
            const auto p = static_cast<unsigned>(std::countr_zero(m));
            const auto boy = static_cast<unsigned>(std::countr_one(kaydir(zincirler, p)));
            if (boy < 37 && std::popcount(kaydir(rakam, p) & ((std::uint64_t{1} << boy) - 1)) < 13)
                tohum &= ~(std::uint64_t{1} << p);
        }
        const std::uint64_t uzun = ((zincir + tohum + uzun_tasma) ^ zincir) & zincir;
        // The runs of the long chains, to KartZincirleri.
        const std::uint64_t uzun_rakam = d & uzun;
        const std::uint64_t once = uzun_rakam << 1 | static_cast<std::uint64_t>(kosu_acik);
        std::uint64_t baslar = uzun_rakam & ~once, sonlar = ~uzun_rakam & once;
        if (kosu_acik && sonlar) {
            kartlar.kosu(kosu_basi, i + static_cast<std::size_t>(std::countr_zero(sonlar)));
            sonlar &= sonlar - 1;
        }
        for (; baslar != 0; baslar &= baslar - 1) {
            kosu_basi = i + static_cast<std::size_t>(std::countr_zero(baslar));
            if (sonlar == 0)
                break; // the run goes on into the next block
            kartlar.kosu(kosu_basi, i + static_cast<std::size_t>(std::countr_zero(sonlar)));
            sonlar &= sonlar - 1;
        }
        kosu_acik = uzun_rakam >> 63;
        uzun_tasma = uzun >> 63;
        onceki_zincir = zincir;
        onceki = bu, bu = sonraki;
    }
    kartlar.bitir();
}

// A long text in stretches side by side, each from a quiet block end at or after where an even cut would fall (a
// text with none before the next such place is cut fewer times), the stretches' candidates one after the other.
RakamAdaylari rakam_adaylari_bul(const Konu& konu) {
    const std::u32string_view t = konu.metin();
    const unsigned char* dar = konu.dar();
    const std::size_t blok_sayisi = t.size() / 64 + 1, parca = paralel::parca_sayisi(t.size());
    const auto sakin = [&](std::size_t blok) {
        const Siniflar s = siniflandir(dar, t, 64 * (blok - 1));
        return ((s.rakam | s.buyuk | s.ayirici) >> 63) == 0;
    };
    std::vector<std::size_t> kesimler{0};
    for (std::size_t k = 1; k < parca; ++k) {
        std::size_t c = std::max(k * blok_sayisi / parca, kesimler.back() + 1);
        const std::size_t sinir = (k + 1) * blok_sayisi / parca;
        while (c < sinir && !sakin(c))
            ++c;
        if (c < sinir)
            kesimler.push_back(c);
    }
    kesimler.push_back(blok_sayisi);
    std::vector<RakamAdaylari> parcalar(kesimler.size() - 1);
    paralel::her_biri(parcalar.size(),
                      [&](std::size_t k) { rakam_bloklari(dar, t, kesimler[k], kesimler[k + 1], parcalar[k]); });
    const auto birlestir = [&](auto RakamAdaylari::*liste) {
        std::vector<std::remove_reference_t<decltype(parcalar.front().*liste)>> listeler;
        for (RakamAdaylari& p : parcalar)
            listeler.push_back(std::move(p.*liste));
        return paralel::birlestir(std::move(listeler));
    };
    return {birlestir(&RakamAdaylari::kart), birlestir(&RakamAdaylari::tckn), birlestir(&RakamAdaylari::iban)};
}

const RakamAdaylari& rakam_adaylari(const Konu& konu) {
    static constexpr char ANAHTAR = 0;
    return konu.ortak<RakamAdaylari>(&ANAHTAR, [&] { return rakam_adaylari_bul(konu); });
}

// The first of the sorted `v` whose `konum` is at or after `bas`. A scan asks from left to right, each time a little
// further on, so the search goes on from where the last one ended (`imlec`), and halves only after a long step or a
// step back.
template <class T, class Konum>
std::size_t ilk_sonraki(const std::vector<T>& v, std::size_t& imlec, std::size_t bas, Konum konum) {
    const auto once = [&](const T& x, std::size_t k) { return konum(x) < k; };
    std::size_t k = std::min(imlec, v.size());
    if (k > 0 && konum(v[k - 1]) >= bas) {
        k = static_cast<std::size_t>(
            std::lower_bound(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), bas, once) - v.begin());
    } else {
        for (std::size_t adim = 0; k < v.size() && konum(v[k]) < bas; ++k)
            if (++adim == 8) {
                k = static_cast<std::size_t>(
                    std::lower_bound(v.begin() + static_cast<std::ptrdiff_t>(k), v.end(), bas, once) - v.begin());
                break;
            }
    }
    imlec = k;
    return k;
}

// The first of `eslesmeler` (by start, one at each start) that starts at or after `bas`; the scan reads the
// character before a match and the match itself, so those of the next match are asked for.
bool ilk_hazir(std::u32string_view t, const std::vector<Aralik>& eslesmeler, std::size_t& imlec, std::size_t bas,
               Eslesme& e) {
    const std::size_t k = ilk_sonraki(eslesmeler, imlec, bas, [](const Aralik& a) { return a.first; });
    if (k == eslesmeler.size())
        return false;
    if (k + 1 < eslesmeler.size())
        onceden_yukle(t, std::max<std::size_t>(eslesmeler[k + 1].first, 1) - 1, eslesmeler[k + 1].second);
    return tek_gruplu(e, eslesmeler[k].first, eslesmeler[k].second);
}

// Rules every match of which begins with one of a few ASCII texts of two characters or more (the vendor keys): one
// pass over the narrow copy finds, for all of them at once, where one of their prefixes stands, and each rule then
// tries its anchored pattern only there. The unanchored search gives the match at the leftmost start where an
// anchored one exists, and nowhere else can one start.
class OnekTaramasi {
public:
    explicit OnekTaramasi(std::vector<std::vector<std::u32string_view>> onekler)
        : onekler_(std::move(onekler)), ciftler_(ilk_ciftler(onekler_, ciftin_onekleri_, ciftin_sirasi_)) {}

    // Where a prefix of rule `kural` stands in the text, in increasing order.
    const std::vector<std::size_t>& yerler(const Konu& konu, std::size_t kural) const {
        return konu.ortak<Yerler>(this, [&] { return tara(konu); })[kural];
    }

private:
    using Yerler = std::vector<std::vector<std::size_t>>;
    // A prefix, with its first eight characters (fewer when it is shorter) as one word and the mask of their bytes,
    // so that most places are decided by one comparison.
    struct Onek {
        std::size_t kural;
        std::u32string_view metin;
        std::uint64_t ilk_sekiz = 0;
        std::uint64_t maske = 0;
    };
    static std::uint64_t sekiz_bayt(const unsigned char* p) noexcept {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    static Onek onek(std::size_t kural, std::u32string_view o) {
        std::array<unsigned char, 8> baytlar{}, maske{};
        const std::size_t m = std::min(o.size(), baytlar.size());
        std::transform(o.begin(), o.begin() + static_cast<std::ptrdiff_t>(m), baytlar.begin(),
                       [](char32_t c) { return static_cast<unsigned char>(c); });
        std::fill_n(maske.begin(), m, 0xFF);
        return {kural, o, sekiz_bayt(baytlar.data()), sekiz_bayt(maske.data())};
    }
    static bool baslar_mi(const unsigned char* dar, std::size_t n, std::size_t s, const Onek& o) noexcept {
        if (o.metin.size() > n - s)
            return false;
        std::size_t k = 0;
        if (n - s >= 8) {
            if ((sekiz_bayt(dar + s) & o.maske) != o.ilk_sekiz)
                return false;
            k = 8;
        }
        for (; k < o.metin.size(); ++k)
            if (dar[s + k] != o.metin[k])
                return false;
        return true;
    }

    // The distinct first pairs of characters of all prefixes, for each the prefixes that begin with it, and for each
    // pair of bytes its place among them (plus one; 0 for none).
    static Ciftler ilk_ciftler(const std::vector<std::vector<std::u32string_view>>& onekler,
                               std::vector<std::vector<Onek>>& ciftin_onekleri,
                               std::vector<std::uint8_t>& ciftin_sirasi) {
        std::vector<Ciftler::Cift> ciftler;
        ciftin_sirasi.assign(1 << 16, 0);
        for (std::size_t k = 0; k < onekler.size(); ++k)
            for (const std::u32string_view o : onekler[k]) {
                if (o.size() < 2 || std::any_of(o.begin(), o.end(), [](char32_t c) { return c >= 0x80; }))
                    throw DegerHatasi("a prefix must be ASCII, of two characters or more");
                const Ciftler::Cift c{static_cast<unsigned char>(o[0]), static_cast<unsigned char>(o[1])};
                std::uint8_t& sira = ciftin_sirasi[c.first | c.second << 8];
                if (sira == 0) {
                    ciftler.push_back(c);
                    ciftin_onekleri.emplace_back();
                    sira = static_cast<std::uint8_t>(ciftler.size() > Ciftler::AZAMI ? 0 : ciftler.size());
                }
                if (sira != 0)
                    ciftin_onekleri[sira - 1].push_back(onek(k, o));
            }
        if (ciftler.size() > Ciftler::AZAMI)
            throw DegerHatasi("too many prefix pairs for one pass");
        return Ciftler(ciftler);
    }

    // The prefixes are ASCII, so they are compared in the narrow copy, which a pass over it has just read; at each
    // place only those that begin with the pair there. A long text in stretches side by side, each taking the places
    // that start in it.
    Yerler tara(const Konu& konu) const {
        const unsigned char* dar = konu.dar();
        const std::size_t n = konu.size();
        const std::size_t parca = paralel::parca_sayisi(n);
        std::vector<Yerler> parcalar(parca, Yerler(onekler_.size()));
        paralel::dilim_dilim(n, parca, [&](std::size_t k, std::size_t bas, std::size_t son) {
            Yerler& yerler = parcalar[k];
            ciftler_.her_biri(dar, n, bas, [&](std::size_t s) {
                if (s >= son)
                    return n;
                const std::uint8_t sira = ciftin_sirasi_[dar[s] | dar[s + 1] << 8];
                std::size_t son_kural = SIZE_MAX;
                for (const Onek& o : ciftin_onekleri_[sira - 1])
                    if (o.kural != son_kural && baslar_mi(dar, n, s, o)) {
                        yerler[o.kural].push_back(s); // once for each rule and place
                        son_kural = o.kural;
                    }
                return s + 1;
            });
        });
        Yerler yerler(onekler_.size());
        for (std::size_t r = 0; r < yerler.size(); ++r) {
            std::vector<std::vector<std::size_t>> kuralin(parca);
            for (std::size_t k = 0; k < parca; ++k)
                kuralin[k] = std::move(parcalar[k][r]);
            yerler[r] = paralel::birlestir(std::move(kuralin));
        }
        return yerler;
    }

    std::vector<std::vector<std::u32string_view>> onekler_;
    std::vector<std::vector<Onek>> ciftin_onekleri_;
    std::vector<std::uint8_t> ciftin_sirasi_;
    Ciftler ciftler_;
};

HizliArama onekli_arama(std::shared_ptr<const Desen> desen, std::shared_ptr<const OnekTaramasi> tarama,
                        std::size_t kural) {
    return [=](const Konu& konu) -> Arayici {
        const std::vector<std::size_t>& yerler = tarama->yerler(konu, kural);
        return [desen, &konu, &yerler](std::size_t bas, Eslesme& e) {
            for (auto s = std::lower_bound(yerler.begin(), yerler.end(), bas); s != yerler.end(); ++s)
                if (desen->eslestir(konu, e, *s))
                    return true;
            return false;
        };
    };
}

// The search of a prefixed pattern whose prefixes are all `onek_boyu` long and whose rest is the run `kos`, without
// the pattern. Tried anchored in a long run of prefixes, the pattern would read the run again from every prefix in
// it; but a match at a prefix depends only on how long the run of class characters after the prefix is and on the
// character after that run, and every prefix inside one run shares its end, which is found once.
HizliArama kos_aramasi(std::shared_ptr<const OnekTaramasi> tarama, std::size_t kural, std::size_t onek_boyu,
                       const OnekKosusu& kos) {
    std::array<bool, 128> sinif{};
    for (const char32_t c : kos.sinif) {
        if (c >= sinif.size() || (kos.sinirli && !kelime_mi(c)))
            throw DegerHatasi("a run before a word boundary must be of ASCII word characters");
        sinif[c] = true;
    }
    if (kos.en_az == 0 || kos.en_az > kos.en_cok)
        throw DegerHatasi("the run of a prefixed pattern needs 0 < en_az <= en_cok");
    return [=](const Konu& konu) -> Arayici {
        return [&yerler = tarama->yerler(konu, kural), t = konu.metin(), sinif, kos, onek_boyu, imlec = std::size_t{0},
                kos_bas = std::size_t{1}, kos_son = std::size_t{0}](std::size_t bas, Eslesme& e) mutable {
            // The first place after the k-th that is `en_az` or further on (often the next one).
            const auto ileri = [&](std::size_t k, std::size_t en_az) {
                std::size_t sonraki = k + 1;
                return ilk_sonraki(yerler, sonraki, en_az, [](std::size_t s) { return s; });
            };
            for (std::size_t k = ilk_sonraki(yerler, imlec, bas, [](std::size_t s) { return s; }); k < yerler.size();) {
                const std::size_t s = yerler[k];
                const std::size_t a = s + onek_boyu;
                if (!kos.yasak.empty() && t.substr(a).starts_with(kos.yasak)) {
                    ++k;
                    continue;
                }
                // [kos_bas, kos_son) is a run of class characters that ends before one outside the class, or at the
                // end of the text.
                if (a < kos_bas || a > kos_son) {
                    kos_bas = kos_son = a;
                    while (kos_son < t.size() && t[kos_son] < sinif.size() && sinif[t[kos_son]])
                        ++kos_son;
                }
                const std::size_t boy = kos_son - a;
                // The places after this one whose runs start in this run have shorter runs that end in the same
                // place: none of them matches when this one is too short or fails at the run's end.
                const std::size_t kos_sonrasi = kos_son - onek_boyu + 1;
                if (boy < kos.en_az) {
                    k = ileri(k, kos_sonrasi);
                    continue;
                }
                if (!kos.sinirli)
                    return tek_gruplu(e, s, a + std::min(boy, kos.en_cok));
                // Possessive: a run longer than allowed stops before a class character, a word character, where no
                // boundary can be; the first place that can match is the one whose run is no longer than allowed.
                if (boy > kos.en_cok) {
                    k = ileri(k, kos_son - kos.en_cok - onek_boyu);
                    continue;
                }
                if (kos_son == t.size() || !kelime_mi(t[kos_son]))
                    return tek_gruplu(e, s, kos_son);
                k = ileri(k, kos_sonrasi);
            }
            return false;
        };
    };
}

} // namespace

// Rule 1 as written, a lazy body of up to 20,000 characters before an end line, would try every body length at
// every begin line that has no end line. Begin and end lines each have one possible extent where they stand, so with
// the end lines found once a begin line needs one look-up: it matches through the first end line that starts within
// 20,000 characters of it, or not at all. A begin line with no end line after it has none after any later one
// either, so the search stops there.
Arayici pem_blogu_ara(const Konu& konu) {
    const std::u32string_view t = konu.metin();
    std::vector<Aralik> son_satirlari;
    for (std::size_t q = pem_basi_sonraki(konu, 0, PEM_SON_BASI); q != std::u32string_view::npos;
         q = pem_basi_sonraki(konu, q + 1, PEM_SON_BASI))
        if (const std::optional<std::size_t> son = pem_satiri_sonu(t, q, PEM_SON_BASI))
            son_satirlari.emplace_back(q, *son);
    return [&konu, t, sonlar = std::move(son_satirlari)](std::size_t bas, Eslesme& e) {
        if (sonlar.empty() || sonlar.back().first < bas)
            return false;
        for (std::size_t s = pem_basi_sonraki(konu, bas, PEM_BAS_BASI); s != std::u32string_view::npos;
             s = pem_basi_sonraki(konu, s + 1, PEM_BAS_BASI)) {
            const std::optional<std::size_t> govde = pem_satiri_sonu(t, s, PEM_BAS_BASI);
            if (!govde)
                continue;
            const auto son = std::lower_bound(sonlar.begin(), sonlar.end(), *govde,
                                              [](const Aralik& a, std::size_t k) { return a.first < k; });
            if (son == sonlar.end())
                return false;
            if (son->first - *govde <= PEM_GOVDE_AZAMI)
                return tek_gruplu(e, s, son->second);
        }
        return false;
    };
}

// Rule 2: a begin line, then as many Base64 characters and whitespace as there are, up to 20,000. Nothing follows
// the greedy repeat, so it never gives any back; the begin line has one extent where it stands.
Arayici pem_kesik_ara(const Konu& konu) {
    return [&konu, t = konu.metin()](std::size_t bas, Eslesme& e) {
        for (std::size_t s = pem_basi_sonraki(konu, bas, PEM_BAS_BASI); s != std::u32string_view::npos;
             s = pem_basi_sonraki(konu, s + 1, PEM_BAS_BASI)) {
            const std::optional<std::size_t> govde = pem_satiri_sonu(t, s, PEM_BAS_BASI);
            if (!govde)
                continue;
            const auto disinda = [](const unsigned char* c) {
                const unsigned char b = *c;
                return kac_dogru(static_cast<unsigned char>((b | 0x20) - 'a') < 26,
                                 static_cast<unsigned char>(b - '0') < 10, b == '+', b == '/', b == '=',
                                 ascii_bosluk_mu(b)) == 0;
            };
            const std::size_t sinir = std::min(t.size(), *govde + PEM_GOVDE_AZAMI);
            return tek_gruplu(e, s, kos_sonu(t, konu.dar(), *govde, sinir, disinda, base64_ya_da_bosluk_mu));
        }
        return false;
    };
}

// Rule 11 as written fails slowly on long runs of "eyJ" segments: each start rescans the run. None of its three
// token-character runs can hold a ".", so each run ends at the first character outside the set, and a match is
// fixed by the "." that ends its header: the leftmost "eyJ" that stands 13 to 4,003 characters before a ".eyJ" in
// the same run starts it, provided the payload after that "." fits. Every character is looked at a bounded number
// of times.
Arayici jwt_ara(const Konu& konu) {
    return [&konu, t = konu.metin()](std::size_t bas, Eslesme& e) {
        const std::size_t n = t.size();
        const auto kos_sonu = [&](std::size_t i, std::size_t azami) {
            std::size_t j = i;
            while (j < n && j - i < azami && jwt_karakteri(t[j]))
                ++j;
            return j;
        };
        for (std::size_t nokta = sonraki(konu, bas, U".eyJ"); nokta != std::u32string_view::npos;
             nokta = sonraki(konu, nokta + 1, U".eyJ")) {
            if (nokta < bas + 13)
                continue;
            const std::size_t alt = std::max(bas, nokta >= 4003 ? nokta - 4003 : 0);
            std::size_t kos = nokta;
            while (kos > alt && jwt_karakteri(t[kos - 1]))
                --kos;
            std::size_t s = kos;
            while (s + 13 <= nokta && !(t[s] == U'e' && t[s + 1] == U'y' && t[s + 2] == U'J'))
                ++s;
            if (s + 13 > nokta)
                continue;
            const std::size_t yuk = nokta + 4;
            const std::size_t nokta2 = kos_sonu(yuk, 8001);
            if (nokta2 - yuk < 10 || nokta2 - yuk > 8000 || nokta2 >= n || t[nokta2] != U'.')
                continue;
            const std::size_t imza_sonu = kos_sonu(nokta2 + 1, 1000);
            if (imza_sonu - (nokta2 + 1) < 10)
                continue;
            return tek_gruplu(e, s, imza_sonu);
        }
        return false;
    };
}

void rakam_adaylarini_hazirla(const Konu& konu) {
    rakam_adaylari(konu);
}

// Rule 13 without the engine. Each group takes four characters in one way only (after one space, or directly), so
// the groups run as far as they can, up to seven; then, for seven groups down to two, the optional last group is
// tried longest first and then left out, and the first end at a word boundary wins. Every candidate end follows a
// letter or digit, so the boundary is there exactly when no word character follows. The starts to try, where two
// capitals and two digits stand, come from the pass the digit rules share.
Arayici iban_ara(const Konu& konu) {
    return [&baslar = rakam_adaylari(konu).iban, t = konu.metin(), imlec = std::size_t{0}](std::size_t bas,
                                                                                           Eslesme& e) mutable {
        const auto sinirda = [&](std::size_t i) { return i == t.size() || !kelime_mi(t[i]); };
        const auto dortlu = [&](std::size_t i) {
            return i + 4 <= t.size() && std::all_of(t.begin() + static_cast<std::ptrdiff_t>(i),
                                                    t.begin() + static_cast<std::ptrdiff_t>(i + 4), iban_karakteri_mi);
        };
        const auto sonu = [&](std::size_t s) -> std::optional<std::size_t> {
            std::array<std::size_t, 8> uclar; // uclar[k]: the end after k groups
            uclar[0] = s + 4;
            std::size_t k = 0;
            while (k < 7) {
                std::size_t i = uclar[k];
                if (i < t.size() && t[i] == U' ')
                    ++i;
                if (!dortlu(i))
                    break;
                uclar[++k] = i + 4;
            }
            for (; k >= 2; --k) {
                const std::size_t p = uclar[k];
                const std::size_t q = p < t.size() && t[p] == U' ' ? p + 1 : p;
                std::size_t n = 0;
                while (n < 4 && q + n < t.size() && iban_karakteri_mi(t[q + n]))
                    ++n;
                for (; n >= 1; --n)
                    if (sinirda(q + n))
                        return q + n;
                if (sinirda(p))
                    return p;
            }
            return std::nullopt;
        };
        for (std::size_t k = ilk_sonraki(baslar, imlec, bas, [](std::size_t s) { return s; }); k < baslar.size(); ++k) {
            if (k + 1 < baslar.size()) // a match has at most 38 characters
                onceden_yukle(t, std::max<std::size_t>(baslar[k + 1], 1) - 1, std::min(baslar[k + 1] + 38, t.size()));
            if (const std::optional<std::size_t> son = sonu(baslar[k]))
                return tek_gruplu(e, baslar[k], *son);
        }
        return false;
    };
}

// Rule 14 without the engine, whose Unicode digit tests are slow on long digit runs: its matches come whole from the
// pass the digit rules share (see RakamAdaylari).
Arayici kart_ara(const Konu& konu) {
    return [t = konu.metin(), &eslesmeler = rakam_adaylari(konu).kart, imlec = std::size_t{0}](
               std::size_t bas, Eslesme& e) mutable { return ilk_hazir(t, eslesmeler, imlec, bas, e); };
}

// Rule 15 without the engine: "1" to "9" not after a decimal digit, ten decimal digits, no decimal digit after; its
// matches, too, come from the digit rules' pass.
Arayici tckn_ara(const Konu& konu) {
    return [t = konu.metin(), &eslesmeler = rakam_adaylari(konu).tckn, imlec = std::size_t{0}](
               std::size_t bas, Eslesme& e) mutable { return ilk_hazir(t, eslesmeler, imlec, bas, e); };
}

// The signs are few and short: blocks of positions are tested for their first two characters at once, without a
// branch inside (compilers turn it into vector code), and only a block where one may stand is compared position by
// position.
std::size_t son_yer_tutucu(std::u32string_view s, std::size_t a, std::size_t e) {
    constexpr std::size_t BLOK = 32;
    std::size_t son = std::u32string_view::npos;
    std::size_t i = a;
    // Each test reads the character after its own, so the last position is left to the comparisons.
    for (; e > 0 && i + BLOK <= e - 1; i += BLOK) {
        std::uint32_t var = 0;
        for (std::size_t k = 0; k < BLOK; ++k)
            var |= ISARET_ADAYI(s.data() + i + k);
        if (var != 0)
            for (std::size_t k = i; k < i + BLOK; ++k)
                if (isaret_olabilir(s, k, e) && isaret_baslar_mi(s, k, e))
                    son = k;
    }
    for (; i < e; ++i)
        if (isaret_olabilir(s, i, e) && isaret_baslar_mi(s, i, e))
            son = i;
    return son;
}

OnekliAramalar onekli(const std::vector<OnekliDesen>& desenler) {
    std::vector<std::vector<std::u32string_view>> onekler;
    for (const OnekliDesen& d : desenler)
        onekler.push_back(d.onekler);
    const auto tarama = std::make_shared<const OnekTaramasi>(std::move(onekler));
    std::vector<HizliArama> aramalar;
    for (std::size_t k = 0; k < desenler.size(); ++k) {
        const OnekliDesen& d = desenler[k];
        if (!d.kos) {
            aramalar.push_back(onekli_arama(d.desen, tarama, k));
            continue;
        }
        if (d.onekler.empty() || std::any_of(d.onekler.begin(), d.onekler.end(), [&](std::u32string_view o) {
                return o.size() != d.onekler.front().size();
            }))
            throw DegerHatasi("the prefixes before a run must be equally long");
        aramalar.push_back(kos_aramasi(tarama, k, d.onekler.front().size(), *d.kos));
    }
    return {std::move(aramalar), [tarama](const Konu& konu) { tarama->yerler(konu, 0); }};
}

} // namespace ormivast::cekirdek::desenler::hizli

namespace ormivast::cekirdek::desenler::detail {

std::vector<Aralik> eposta_bul(std::u32string_view metin) {
    return hizli::eposta_araliklari(
        metin, [&](std::size_t i) { return hizli::ilk_aday(metin.data(), metin.size(), i, hizli::AT); }, 0,
        metin.size());
}

std::vector<Aralik> eposta_bul(const duzenli::Konu& konu) {
    // A long text's "@"s in stretches side by side. A stretch's "@"s are found first, in one pass, so that the text
    // around the one after next can be asked for while this one is matched.
    return paralel::parca_parca<Aralik>(konu.size(), [&](std::size_t bas, std::size_t son) {
        const std::vector<std::size_t> atlar = hizli::bayt_yerleri(konu, '@', bas, son);
        std::size_t k = 0;
        return hizli::eposta_araliklari(
            konu.metin(),
            [&](std::size_t i) {
                while (k < atlar.size() && atlar[k] < i)
                    ++k;
                if (k + 2 < atlar.size()) {
                    const std::size_t sonraki = atlar[k + 2];
                    hizli::onceden_yukle(konu.metin(), sonraki >= 16 ? sonraki - 16 : 0,
                                         std::min(sonraki + 32, konu.size()));
                }
                return k < atlar.size() ? atlar[k] : son;
            },
            bas, son);
    });
}

bool anahtar_harfi_mi(char32_t c, char32_t harf) noexcept {
    return hizli::anahtar_katla(c) == harf;
}

std::vector<Aralik> gizli_bul(std::u32string_view metin) {
    return hizli::gizli_araliklari(metin, nullptr, 0, metin.size(), [&](std::size_t i) {
        return hizli::ilk_aday(metin.data(), metin.size(), i, hizli::OPERATOR);
    });
}

std::vector<Aralik> gizli_bul(const duzenli::Konu& konu) {
    // A long text's operators in stretches side by side.
    return paralel::parca_parca<Aralik>(konu.size(), [&](std::size_t bas, std::size_t son) {
        return hizli::gizli_araliklari(konu.metin(), konu.dar(), bas, son, [&](std::size_t i) {
            return hizli::ilk_aday(konu.dar(), son, i, hizli::OPERATOR);
        });
    });
}

} // namespace ormivast::cekirdek::desenler::detail
