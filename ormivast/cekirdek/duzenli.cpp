/*
 * Translates regular expressions into a form PCRE2 reads, compiles them and runs them over text
 * held as 32-bit code points. A Desen takes UTF-8 source, has Cevirici rewrite it in one pass and
 * keeps up to two compiled forms, one free to search and one anchored; matching writes only to
 * per-thread scratch data and the caller's result, so threads can share a pattern. A Konu prepares
 * the text: it replaces code points PCRE2 cannot take and derives one narrow byte per code point.
 * Matches end up in calistir, which needs text already prepared, because PCRE2's own check is
 * turned off there.
 */
#include "ormivast/cekirdek/duzenli.h"

#include "ormivast/cekirdek/metin.h"
#include "ormivast/cekirdek/paralel.h"
#include "ormivast/hatalar.h"

#include <pcre2.h>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#ifdef _WIN32
#include <memory>
#include <pthread.h>
#include <system_error>
#endif

namespace ormivast::cekirdek::duzenli {

namespace {

// The whitespace set and its complement as class contents, and the word-character class.
constexpr std::u32string_view BOSLUK = U"\\t-\\r\\x{1c}-\\x{20}\\x{85}\\x{a0}\\x{1680}\\x{2000}-\\x{200a}\\x{2028}"
                                       U"\\x{2029}\\x{202f}\\x{205f}\\x{3000}";
// Spelled out because a \S beside other class members cannot be written as a nested negated class.
// Its ranges fill the gaps of BOSLUK exactly, so the two must change together: BOSLUK's first
// range ends at \r (0xD), and here the next one starts at 0xE.
constexpr std::u32string_view BOSLUK_DEGIL =
    U"\\x{0}-\\x{8}\\x{e}-\\x{1b}\\x{21}-\\x{84}\\x{86}-\\x{9f}\\x{a1}-\\x{167f}\\x{1681}-\\x{1fff}\\x{200b}-\\x{2027}"
    U"\\x{202a}-\\x{202e}\\x{2030}-\\x{205e}\\x{2060}-\\x{2fff}\\x{3001}-\\x{10ffff}";
constexpr std::u32string_view KELIME = U"\\p{L}\\p{N}_";
// Caseless matching must also join i and I with U+0130 and U+0131, which PCRE2 keeps apart.
constexpr std::u32string_view I_GRUBU = U"iI\\x{130}\\x{131}";

bool i_grubunda_mi(char32_t c) { return c == U'i' || c == U'I' || c == 0x130 || c == 0x131; }

// Both bounds are inclusive. The range a-z holds i, and U+0100 to U+017F holds U+0130 and U+0131,
// so either one brings the whole i group into a caseless class; A-H holds none of the four.
bool i_grubunu_kapsar_mi(char32_t alt, char32_t ust) {
    for (char32_t c : {U'i', U'I', char32_t{0x130}, char32_t{0x131}})
        if (alt <= c && c <= ust)
            return true;
    return false;
}

// The value of a "\\x{...}" escape.
std::optional<char32_t> onaltilik(std::u32string_view kacis) {
    // Five characters are the least possible: the three of the opening, one digit and the closing
    // brace.
    if (kacis.size() < 5 || kacis.substr(0, 3) != U"\\x{" || kacis.back() != U'}')
        return std::nullopt;
    char32_t deger = 0;
    for (char32_t h : kacis.substr(3, kacis.size() - 4)) {
        // isxdigit is defined only for unsigned char values and EOF, so a character past ASCII is
        // tested as 0, which is no hex digit.
        if (!std::isxdigit(static_cast<int>(h < 0x80 ? h : 0)))
            return std::nullopt;
        // Setting bit 0x20 turns A-F into a-f, so one subtraction serves both cases. For the
        // digits 131 the value goes 1, 19, 305, which is U+0131.
        deger = deger * 16 + static_cast<char32_t>(h <= U'9' ? h - U'0' : (h | 0x20) - U'a' + 10);
    }
    return deger;
}

[[noreturn]] void desen_hatasi(const char* neden) { throw DegerHatasi(std::string("unsupported pattern: ") + neden); }

// Holds a read position i_ in k_ and the output o_. Each handler starts with i_ on the first
// character of its construct, appends the translation and leaves i_ just past what it consumed.
// Nothing resets this state, so an object translates one pattern once.
class Cevirici {
public:
    Cevirici(std::u32string_view k, bool harf_duyarsiz) : k_(k), duyarsiz_(harf_duyarsiz) {}

    std::u32string cevir() {
        // The prefix is dropped from the output, so the caller must set PCRE2_CASELESS itself; the
        // Desen constructor tests for the same prefix to do so.
        if (k_.substr(0, 4) == U"(?i)") {
            duyarsiz_ = true;
            i_ = 4;
        }
        while (i_ < k_.size()) {
            const char32_t c = k_[i_];
            if (c == U'\\')
                kacis_disarida();
            else if (c == U'[')
                sinif();
            else if (c == U'(' && i_ + 1 < k_.size() && k_[i_ + 1] == U'?')
                grup_basi();
            else if (c == U'{' && i_ + 1 < k_.size() && k_[i_ + 1] == U',') {
                // PCRE2 10.42 takes a{,3} as literal text, so the missing lower bound is written
                // in, giving a{0,3}. The upper bound and the closing brace are copied by the next
                // turns of the loop.
                o_ += U"{0,";
                i_ += 2;
            } else if (duyarsiz_ && i_grubunda_mi(c)) {
                // A single i becomes a four-member class, which still counts as one item, so a
                // quantifier after it applies as before.
                o_ += U'[';
                o_ += I_GRUBU;
                o_ += U']';
                ++i_;
            } else {
                o_ += c;
                ++i_;
            }
        }
        return o_;
    }

private:
    // Copies "\x{...}", "\p{...}" and similar escapes whole, so letters inside the braces are never rewritten.
    void parantezli_kopyala() {
        // Needs i_ on a backslash with at least one character after it, which the callers have
        // checked. Without a brace only these two characters are copied.
        o_ += k_[i_];
        o_ += k_[i_ + 1];
        i_ += 2;
        if (i_ < k_.size() && k_[i_] == U'{') {
            while (i_ < k_.size() && k_[i_] != U'}')
                o_ += k_[i_++];
            if (i_ == k_.size())
                desen_hatasi("unterminated brace escape");
            o_ += k_[i_++];
        }
    }

    void kacis_disarida() {
        if (i_ + 1 >= k_.size())
            desen_hatasi("trailing backslash");
        const char32_t e = k_[i_ + 1];
        const std::u32string kelime(KELIME);
        switch (e) {
        // The shorthands are expanded to explicit sets, so what counts as a space or word
        // character is decided by the constants above and not by PCRE2's own tables.
        case U's': o_ += U"[" + std::u32string(BOSLUK) + U"]"; break;
        case U'S': o_ += U"[^" + std::u32string(BOSLUK) + U"]"; break;
        case U'd': o_ += U"\\p{Nd}"; break;
        case U'D': o_ += U"\\P{Nd}"; break;
        case U'w': o_ += U"[" + kelime + U"]"; break;
        case U'W': o_ += U"[^" + kelime + U"]"; break;
        case U'b':
            // A boundary is a word character on exactly one side. It is built from lookarounds
            // over KELIME so that it agrees with \w. At the edges of the text the negative
            // lookarounds succeed: before the a of "ab" nothing precedes and a word character
            // follows, so the second alternative holds.
            o_ += U"(?:(?<=[" + kelime + U"])(?![" + kelime + U"])|(?<![" + kelime + U"])(?=[" + kelime + U"]))";
            break;
        case U'B':
            o_ += U"(?:(?<=[" + kelime + U"])(?=[" + kelime + U"])|(?<![" + kelime + U"])(?![" + kelime + U"]))";
            break;
        // In PCRE2 \Z also matches before a final newline, while \z matches at the very end alone.
        case U'Z': o_ += U"\\z"; break;
        case U'x': {
            // The escape is copied first and its value read back from the output. In a caseless
            // pattern \x{69} is the letter i, so the copy is cut off again and replaced by the i
            // group.
            const std::size_t bas = o_.size();
            parantezli_kopyala();
            const auto deger = onaltilik(std::u32string_view(o_).substr(bas));
            if (duyarsiz_ && deger && i_grubunda_mi(*deger)) {
                o_.resize(bas);
                o_ += U'[';
                o_ += I_GRUBU;
                o_ += U']';
            }
            // parantezli_kopyala has already moved i_, so the shared advance by two after the
            // switch must be skipped.
            return;
        }
        case U'p':
        case U'P': parantezli_kopyala(); return;
        default: o_ += U'\\'; o_ += e; break;
        }
        i_ += 2;
    }

    void grup_basi() {
        o_ += U"(?";
        i_ += 2;
        if (i_ >= k_.size())
            desen_hatasi("unterminated group");
        const char32_t c = k_[i_];
        // Only the opening is handled here. The body and the closing parenthesis go through the
        // main loop like other text.
        if (c == U':' || c == U'=' || c == U'!' || c == U'>') {
            o_ += c;
            ++i_;
        } else if (c == U'<' && i_ + 1 < k_.size() && (k_[i_ + 1] == U'=' || k_[i_ + 1] == U'!')) {
            o_ += c;
            o_ += k_[i_ + 1];
            i_ += 2;
        } else if (c == U'<' || (c == U'P' && i_ + 1 < k_.size() && k_[i_ + 1] == U'<')) {
            // The name is copied whole; otherwise a caseless pattern would have the i in (?<id>
            // replaced by a class, which is not a valid name.
            while (i_ < k_.size() && k_[i_] != U'>')
                o_ += k_[i_++];
            if (i_ == k_.size())
                desen_hatasi("unterminated group name");
            o_ += k_[i_++];
        } else {
            // Case folding is one setting for the whole pattern, both in duyarsiz_ and in the
            // compile options, so a flag in the middle or one scoped to a group is rejected.
            desen_hatasi("inline flags are only supported as a leading (?i)");
        }
    }

    // One member of a class. Returns the literal code point it stands for, when it is a single character.
    std::optional<char32_t> sinif_ogesi(std::u32string& cikis) {
        const char32_t c = k_[i_];
        if (c != U'\\') {
            ++i_;
            if (c == U'[')
                cikis += U"\\["; // keeps "[:alpha:]" from being read as a POSIX class
            else
                cikis += c;
            return c;
        }
        if (i_ + 1 >= k_.size())
            desen_hatasi("trailing backslash");
        const char32_t e = k_[i_ + 1];
        switch (e) {
        case U's': cikis += BOSLUK; break;
        // Written as plain ranges, so it can stand beside other members and under a leading ^
        // alike.
        case U'S': cikis += BOSLUK_DEGIL; break;
        case U'd': cikis += U"\\p{Nd}"; break;
        case U'D': cikis += U"\\P{Nd}"; break;
        case U'w': cikis += KELIME; break;
        // \W excludes three items at once, which cannot be listed as class contents the way
        // BOSLUK_DEGIL lists its ranges. desen_hatasi does not return, so control never reaches
        // the next case.
        case U'W': desen_hatasi("\\W inside a class");
        case U'x': {
            // parantezli_kopyala appends to o_, so the class text takes its place for the length
            // of the call.
            std::swap(o_, cikis);
            parantezli_kopyala();
            std::swap(o_, cikis);
            // Earlier members may be hex escapes too, so the search runs from the end to find the
            // one just copied.
            const auto ac = std::u32string_view(cikis).rfind(U"\\x{");
            return ac == std::u32string_view::npos ? std::nullopt : onaltilik(std::u32string_view(cikis).substr(ac));
        }
        case U'p':
        case U'P': {
            std::swap(o_, cikis);
            parantezli_kopyala();
            std::swap(o_, cikis);
            return std::nullopt;
        }
        default:
            cikis += U'\\';
            cikis += e;
            i_ += 2;
            // These letters stand for control characters, so the real code point is returned and
            // range checks compare the right values. Escaped punctuation below stands for itself;
            // other escaped letters and digits yield no literal.
            if (e == U't')
                return U'\t';
            if (e == U'n')
                return U'\n';
            if (e == U'r')
                return U'\r';
            return (e < 0x80 && !std::isalnum(static_cast<int>(e))) ? std::optional<char32_t>(e) : std::nullopt;
        }
        i_ += 2;
        return std::nullopt;
    }

    void sinif() {
        std::u32string cikis = U"[";
        ++i_;
        if (i_ < k_.size() && k_[i_] == U'^') {
            cikis += U'^';
            ++i_;
        }
        bool i_var = false;
        // Still true after a leading ^, so the ] in [^]a] is also taken as a member and does not
        // close the class.
        bool ilk = true;
        while (true) {
            if (i_ >= k_.size())
                desen_hatasi("unterminated class");
            if (k_[i_] == U']' && !ilk)
                break;
            if (k_[i_] == U']') { // a leading "]" is a literal
                cikis += U"\\]";
                ++i_;
                ilk = false;
                continue;
            }
            ilk = false;
            const auto alt = sinif_ogesi(cikis);
            // A hyphen right before the closing bracket is a literal, as in [a-], and is left for
            // the next turn of the loop.
            if (alt && i_ + 1 < k_.size() && k_[i_] == U'-' && k_[i_ + 1] != U']') {
                cikis += U'-';
                ++i_;
                const auto ust = sinif_ogesi(cikis);
                if (!ust)
                    desen_hatasi("range with a non-literal end");
                if (*ust < *alt)
                    desen_hatasi("reversed range");
                // The bounds must be looked at as a pair: in [a-z] neither end belongs to the i
                // group, yet the range contains i.
                i_var = i_var || i_grubunu_kapsar_mi(*alt, *ust);
            } else if (alt) {
                i_var = i_var || i_grubunda_mi(*alt);
            }
        }
        ++i_;
        // Added once, after all members, since repeating a member changes nothing. It works for
        // negated classes as well: a caseless [^i] then excludes all four letters.
        if (duyarsiz_ && i_var)
            cikis += I_GRUBU;
        cikis += U']';
        o_ += cikis;
    }

    std::u32string_view k_;
    bool duyarsiz_;
    std::size_t i_ = 0;
    std::u32string o_;
};

// PCRE2 10.42's JIT mismatches some classes in these two scripts; such patterns use the interpreter.
bool jit_guvenli_mi(std::u32string_view desen) {
    return std::none_of(desen.begin(), desen.end(), [](char32_t c) {
        return (c >= 0x10C80 && c <= 0x10CFF) || (c >= 0x16E40 && c <= 0x16E7F);
    });
}

// Match data, JIT stack and match context belong to one thread; patterns are shared.
struct IsParcacigiVerisi {
    pcre2_match_context_32* baglam = nullptr;
    pcre2_jit_stack_32* yigin = nullptr;
    pcre2_match_data_32* veri = nullptr;
    uint32_t kapasite = 0;

    // The JIT stack starts at 64 KiB and can grow to 8 MiB. It is assigned to the match context,
    // so a JIT match has to be given this context to use it.
    IsParcacigiVerisi() {
        baglam = pcre2_match_context_create_32(nullptr);
        yigin = pcre2_jit_stack_create_32(64 * 1024, 8 * 1024 * 1024, nullptr);
        if (!baglam || !yigin)
            throw std::bad_alloc();
        pcre2_jit_stack_assign_32(baglam, nullptr, yigin);
    }
    ~IsParcacigiVerisi() {
        pcre2_match_data_free_32(veri);
        pcre2_jit_stack_free_32(yigin);
        pcre2_match_context_free_32(baglam);
    }
    // The block grows but never shrinks, and starts with room for 16 pairs: asking for 3 gives 16,
    // asking for 20 replaces it with 20, and a later 5 reuses those. A returned pointer is good
    // until the same thread asks for more pairs than it holds.
    pcre2_match_data_32* al(uint32_t cift) {
        if (cift > kapasite) {
            pcre2_match_data_free_32(veri);
            veri = pcre2_match_data_create_32(std::max<uint32_t>(cift, 16), nullptr);
            if (!veri)
                throw std::bad_alloc();
            kapasite = std::max<uint32_t>(cift, 16);
        }
        return veri;
    }
};

#ifdef _WIN32
// With mingw-w64's emulated thread-local storage a thread_local object's destructor runs after its storage has been
// freed, and the process dies whenever a thread that matched ends. A thread key holds the data instead; its
// destructor gets the object's own address.
IsParcacigiVerisi& is_parcacigi() {
    // The key is made once for the process by the static's initialiser; the value stored under it
    // is separate in each thread.
    static const pthread_key_t anahtar = [] {
        pthread_key_t k{};
        if (pthread_key_create(&k, [](void* v) { delete static_cast<IsParcacigiVerisi*>(v); }) != 0)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return k;
    }();
    if (void* v = pthread_getspecific(anahtar))
        return *static_cast<IsParcacigiVerisi*>(v);
    // The unique_ptr keeps ownership until the key has accepted the pointer, so a failed
    // pthread_setspecific frees the object. After release, the key's destructor deletes it when
    // the thread ends.
    auto yeni = std::make_unique<IsParcacigiVerisi>();
    if (pthread_setspecific(anahtar, yeni.get()) != 0)
        throw std::bad_alloc();
    return *yeni.release();
}
#else
IsParcacigiVerisi& is_parcacigi() {
    thread_local IsParcacigiVerisi v;
    return v;
}
#endif

bool pcre_alabilir_mi(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

// A same-length copy in which every code point PCRE2 cannot take is U+FFFD.
std::u32string alinabilir_kopya(std::u32string_view metin) {
    std::u32string kopya(metin);
    for (char32_t& c : kopya)
        if (!pcre_alabilir_mi(c))
            c = metin::YERINE;
    return kopya;
}

} // namespace

struct Desen::Derlenmis {
    pcre2_code_32* kod = nullptr;
    // The same anchored when compiled: the JIT takes no anchoring given at match time and would leave each
    // anchored try to the interpreter.
    pcre2_code_32* capali = nullptr;
    // Either pointer may be null, which PCRE2's free function accepts: kod when compilation
    // failed, capali when the JIT is not used for the pattern or the anchored compile failed.
    ~Derlenmis() {
        pcre2_code_free_32(kod);
        pcre2_code_free_32(capali);
    }
};

namespace detail {

// Fills hedef with n bytes and returns whether PCRE2 can take every code point. The bytes are
// written even when the answer is false; the callers then discard or overwrite them.
bool daralt(const char32_t* metin, std::size_t n, unsigned char* hedef) noexcept {
    std::size_t i = 0;
    bool alamaz = false;
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
    // Sixteen code points at a time: packed with signed saturation to 16 bits (a code point above 0x7FFF, which can
    // only become 0xFF, stays above 0x7EFF), mapped to their byte in 16-bit lanes, packed to bytes. Code points are
    // compared unsigned by flipping the sign bit first.
    const __m128i isaret = _mm_set1_epi32(static_cast<int>(0x80000000u));
    const __m128i azami = _mm_set1_epi32(static_cast<int>(0x10FFFFu ^ 0x80000000u));
    // Subtracting 0xD800 leaves a surrogate below 0x800, while anything smaller wraps to a huge
    // value, so one unsigned comparison covers both ends of the range.
    const __m128i vekil_bas = _mm_set1_epi32(static_cast<int>(0xD800u));
    const __m128i vekil_ust = _mm_set1_epi32(static_cast<int>(0x800u ^ 0x80000000u));
    const __m128i ascii_ust = _mm_set1_epi16(0x80);
    __m128i kotu = _mm_setzero_si128();
    const auto yukle = [&](std::size_t k) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(metin + k));
        kotu = _mm_or_si128(kotu, _mm_cmpgt_epi32(_mm_xor_si128(c, isaret), azami));
        kotu = _mm_or_si128(kotu, _mm_cmpgt_epi32(vekil_ust, _mm_xor_si128(_mm_sub_epi32(c, vekil_bas), isaret)));
        return c;
    };
    // ASCII keeps its value; other lanes become their high byte with the top bit set, so U+0130
    // gives 0x81 and a saturated 0x7FFF gives 0xFF. An input above 0x7FFFFFFF packs to a negative
    // lane and yields 0, but yukle has already marked it in kotu.
    const auto bayt = [&](__m128i w) {
        const __m128i ascii = _mm_cmplt_epi16(w, ascii_ust);
        const __m128i ust = _mm_or_si128(_mm_srli_epi16(w, 8), ascii_ust);
        return _mm_or_si128(_mm_and_si128(ascii, w), _mm_andnot_si128(ascii, ust));
    };
    for (; i + 16 <= n; i += 16) {
        const __m128i w0 = _mm_packs_epi32(yukle(i), yukle(i + 4));
        const __m128i w1 = _mm_packs_epi32(yukle(i + 8), yukle(i + 12));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(hedef + i), _mm_packus_epi16(bayt(w0), bayt(w1)));
    }
    // A lane of `kotu` is all ones where a code point could not be matched.
    alamaz = _mm_movemask_epi8(kotu) != 0;
#endif
    // Handles the last n % 16 code points, or the whole text where SSE2 is absent.
    for (; i < n; ++i) {
        alamaz = alamaz || !pcre_alabilir_mi(metin[i]);
        hedef[i] = dar_bayti(metin[i]);
    }
    return !alamaz;
}

bool parca_parca_daralt(const char32_t* metin, std::size_t n, unsigned char* hedef) {
    const std::size_t parca = paralel::parca_sayisi(n);
    // One char per slice and not vector<bool>, whose elements share bytes: slices running at the
    // same time would then race on neighbouring results.
    std::vector<char> tamam(parca, 0);
    paralel::dilim_dilim(n, parca, [&](std::size_t k, std::size_t bas, std::size_t son) {
        tamam[k] = daralt(metin + bas, son - bas, hedef + bas);
    });
    return std::all_of(tamam.begin(), tamam.end(), [](char t) { return t != 0; });
}

} // namespace detail

Konu::Konu(std::u32string_view metin) : Konu(metin, nullptr) {}

// A dar that is handed in is taken as it is, and the text is not checked again. It must therefore
// hold the bytes of this very text, and the narrowing must have succeeded. A null pointer makes
// the constructor do the narrowing itself.
Konu::Konu(std::u32string_view metin, std::unique_ptr<unsigned char[]> dar)
    : ozgun_(metin), gorunum_(metin), dar_(std::move(dar)) {
    if (dar_)
        return;
    dar_.reset(new unsigned char[std::max<std::size_t>(metin.size(), 1)]);
    if (detail::parca_parca_daralt(metin.data(), metin.size(), dar_.get()))
        return;
    // The copy has the same length, so match offsets found in it also fit the original text: a
    // lone surrogate at index 5 becomes U+FFFD at index 5. The bytes are then rebuilt from the
    // copy, which can no longer fail.
    kopya_ = alinabilir_kopya(metin);
    gorunum_ = kopya_;
    detail::parca_parca_daralt(kopya_.data(), kopya_.size(), dar_.get());
}

std::optional<std::u32string_view> daraltarak_coz(std::string_view utf8, std::u32string& hedef,
                                                  std::unique_ptr<unsigned char[]>& dar) {
    // Never more code points than bytes.
    dar.reset(new unsigned char[std::max<std::size_t>(utf8.size(), 1)]);
    // Pieces only ever clear the flag, so their order does not matter. Relaxed access is enough
    // because the flag publishes no other data.
    std::atomic<bool> daraldi{true};
    const std::optional<std::u32string_view> metin =
        metin::utf8_den_kati(utf8, hedef, [&](std::size_t yer, std::u32string_view parca) {
            if (!detail::daralt(parca.data(), parca.size(), dar.get() + yer))
                daraldi.store(false, std::memory_order_relaxed);
        });
    // Bytes from a failed decoding or from text with unmatchable code points are dropped. The null
    // pointer left behind makes the Konu constructor narrow the text itself and build its copy.
    if (!metin || !daraldi.load(std::memory_order_relaxed))
        dar.reset();
    return metin;
}

// Finds the entry for a key or adds one, so equal keys share an entry. The lock covers the lookup
// alone and is released on return. Entries are allocated separately, so a returned reference stays
// valid while others are added.
Konu::Ortak& Konu::ortak_yeri(const void* anahtar) const {
    const std::lock_guard kilit(ortak_kilidi_);
    for (const std::unique_ptr<Ortak>& o : ortaklar_)
        if (o->anahtar == anahtar)
            return *o;
    Ortak& yeni = *ortaklar_.emplace_back(std::make_unique<Ortak>());
    yeni.anahtar = anahtar;
    return yeni;
}

std::u32string pcre_bicimine(std::u32string_view kaynak, bool harf_duyarsiz) {
    return Cevirici(kaynak, harf_duyarsiz).cevir();
}

std::u32string kacis(std::u32string_view metin) {
    // Includes -, #, & and ~, so the result can be used inside a class too. When translated, an
    // escaped character takes the default branch and its meaning is kept: a.b becomes a\.b.
    static constexpr std::u32string_view OZEL = U"\\^$.|?*+()[]{}-#&~";
    std::u32string o;
    o.reserve(metin.size() * 2);
    for (char32_t c : metin) {
        if (OZEL.find(c) != std::u32string_view::npos)
            o += U'\\';
        o += c;
    }
    return o;
}

Desen::Desen(std::string_view kaynak, unsigned bayraklar) : derlenmis_(std::make_unique<Derlenmis>()) {
    const auto k = metin::utf8_den_kati(kaynak);
    if (!k)
        throw DegerHatasi("pattern is not UTF-8");
    // Cevirici removes a leading (?i), so it has to be recognised here as well or the compiled
    // pattern would stay case-sensitive.
    const bool duyarsiz = (bayraklar & HARF_DUYARSIZ) || k->substr(0, 4) == U"(?i)";
    pcre_kaynagi_ = pcre_bicimine(*k, bayraklar & HARF_DUYARSIZ);

    pcre2_compile_context_32* baglam = pcre2_compile_context_create_32(nullptr);
    // With LF as the newline, a dot stops at \n alone and \r is an ordinary character. The
    // anchored compile below must use the same setting, or the two forms could disagree.
    pcre2_set_newline_32(baglam, PCRE2_NEWLINE_LF);
    int hata = 0;
    PCRE2_SIZE konum = 0;
    const uint32_t secenek = PCRE2_UTF | PCRE2_UCP | PCRE2_NO_UTF_CHECK | (duyarsiz ? PCRE2_CASELESS : 0u);
    derlenmis_->kod = pcre2_compile_32(reinterpret_cast<PCRE2_SPTR32>(pcre_kaynagi_.data()), pcre_kaynagi_.size(),
                                       secenek, &hata, &konum, baglam);
    pcre2_compile_context_free_32(baglam);
    if (!derlenmis_->kod) {
        PCRE2_UCHAR32 ileti[256];
        pcre2_get_error_message_32(hata, ileti, 256);
        std::u32string u;
        for (const PCRE2_UCHAR32* p = ileti; *p; ++p)
            u.push_back(*p);
        throw DegerHatasi("pattern does not compile: " + metin::utf8_ya(u));
    }
    if (jit_guvenli_mi(pcre_kaynagi_)) {
        pcre2_jit_compile_32(derlenmis_->kod, PCRE2_JIT_COMPLETE); // falls back to the interpreter if it fails
        pcre2_compile_context_32* capali_baglam = pcre2_compile_context_create_32(nullptr);
        pcre2_set_newline_32(capali_baglam, PCRE2_NEWLINE_LF);
        derlenmis_->capali = pcre2_compile_32(reinterpret_cast<PCRE2_SPTR32>(pcre_kaynagi_.data()),
                                              pcre_kaynagi_.size(), secenek | PCRE2_ANCHORED, &hata, &konum,
                                              capali_baglam);
        pcre2_compile_context_free_32(capali_baglam);
        if (derlenmis_->capali)
            pcre2_jit_compile_32(derlenmis_->capali, PCRE2_JIT_COMPLETE);
    }
    uint32_t n = 0;
    pcre2_pattern_info_32(derlenmis_->kod, PCRE2_INFO_CAPTURECOUNT, &n);
    grup_sayisi_ = static_cast<int>(n);
}

Desen::~Desen() = default;

// Matches within the first son code points, starting at bas. The text ends at son for PCRE2, so
// lookaheads see nothing past it and \z holds there, while lookbehinds still see what precedes
// bas. e is filled on a match and left untouched otherwise.
bool Desen::calistir(std::u32string_view konu, std::size_t bas, std::size_t son, unsigned secenek, Eslesme& e) const {
    son = std::min(son, konu.size());
    if (bas > son)
        return false;
    // An empty view may carry a null pointer, so PCRE2 gets the address of a real element instead.
    static constexpr char32_t BOS[1] = {0};
    const char32_t* veri = konu.empty() ? BOS : konu.data();

    auto& tl = is_parcacigi();
    // One pair more than there are groups, because pair 0 is the whole match.
    const uint32_t cift = static_cast<uint32_t>(grup_sayisi_) + 1;
    pcre2_match_data_32* md = tl.al(cift);
    // An anchored match without an end anchor goes to the code anchored when compiled, where there is one.
    const bool capali = secenek == PCRE2_ANCHORED && derlenmis_->capali;
    // The anchored code gets no anchoring option, as passing it again would push the match back to
    // the interpreter. With no anchored code, the option goes to the ordinary one.
    const int rc = pcre2_match_32(capali ? derlenmis_->capali : derlenmis_->kod, reinterpret_cast<PCRE2_SPTR32>(veri),
                                  son, bas, (capali ? 0u : secenek) | PCRE2_NO_UTF_CHECK, md, tl.baglam);
    if (rc == PCRE2_ERROR_NOMATCH)
        return false;
    // Other negative codes mean the match was abandoned, for example at a match limit or a full
    // JIT stack. They are raised as errors so that they are not mistaken for the absence of a
    // match.
    if (rc < 0)
        throw Hata("regular expression match failed");

    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer_32(md);
    // The offsets are copied out because the match data belongs to the thread and the next match
    // overwrites it.
    e.gruplar.assign(cift, Aralik{});
    e.son_kapanan = 0;
    for (uint32_t g = 0; g < cift; ++g)
        if (ov[2 * g] != PCRE2_UNSET)
            e.gruplar[g] = {ov[2 * g], ov[2 * g + 1]};
    // The group closed last: the one that ends last; of nested groups ending together, the outer one.
    for (uint32_t g = 1; g < cift; ++g) {
        const Aralik& a = e.gruplar[g];
        if (!a.katildi())
            continue;
        if (e.son_kapanan == 0) {
            e.son_kapanan = static_cast<int>(g);
            continue;
        }
        const Aralik& en = e.gruplar[static_cast<std::size_t>(e.son_kapanan)];
        // For (a(b)) on ab, group 1 is 0-2 and group 2 is 1-2: the ends are equal and group 2
        // starts later, so 1 stays. For (a)(b), group 2 ends later and wins. On equal spans the
        // lower number stays, which in ((a)) is the outer group.
        if (a.son > en.son || (a.son == en.son && a.bas < en.bas))
            e.son_kapanan = static_cast<int>(g);
    }
    return true;
}

std::optional<Eslesme> Desen::ara(const Konu& konu, std::size_t bas, std::size_t son) const {
    Eslesme e;
    return ara(konu, e, bas, son) ? std::optional(std::move(e)) : std::nullopt;
}

std::optional<Eslesme> Desen::eslestir(const Konu& konu, std::size_t konum, std::size_t son) const {
    Eslesme e;
    return eslestir(konu, e, konum, son) ? std::optional(std::move(e)) : std::nullopt;
}

// Reusing one Eslesme across calls lets its group list keep its storage.
bool Desen::ara(const Konu& konu, Eslesme& eslesme, std::size_t bas, std::size_t son) const {
    return calistir(konu.metin(), bas, son, 0, eslesme);
}

bool Desen::eslestir(const Konu& konu, Eslesme& eslesme, std::size_t konum, std::size_t son) const {
    return calistir(konu.metin(), konum, son, PCRE2_ANCHORED, eslesme);
}

bool Desen::tam_eslesir_mi(std::u32string_view metin) const {
    // Without a Konu: this is called for single characters in the rules' inner loops.
    Eslesme e;
    // Both anchors make PCRE2 try other alternatives until one spans the whole text: a|ab matches
    // all of ab, though a alone would succeed first. The check comes first because calistir turns
    // off PCRE2's own.
    if (std::all_of(metin.begin(), metin.end(), pcre_alabilir_mi))
        return calistir(metin, 0, YOK, PCRE2_ANCHORED | PCRE2_ENDANCHORED, e);
    return calistir(alinabilir_kopya(metin), 0, YOK, PCRE2_ANCHORED | PCRE2_ENDANCHORED, e);
}

} // namespace ormivast::cekirdek::duzenli
