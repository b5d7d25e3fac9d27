#pragma once

// Regular expressions over code points, with the semantics the detection rules are written for: leftmost-first
// backtracking, `\d` = any Nd digit, `\s` = the 29 whitespace code points of metin::bosluk_mu, `\w` = letters,
// numeric characters and "_", `\b` between a `\w` and a non-`\w` character or a text end, `\Z` only at the very
// end, and `(?i)` that also joins i, I, U+0130 and U+0131. Patterns are written in that dialect and rewritten for
// PCRE2-32 (UTF, UCP, JIT) once, when they are compiled.
//
// A compiled `Desen` is immutable and may be shared by any number of threads; each thread matches with its own
// match data.

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ormivast::cekirdek::duzenli {

inline constexpr std::size_t YOK = static_cast<std::size_t>(-1);

// A text prepared once for any number of searches. Code points PCRE2 cannot take (lone surrogates and values past
// U+10FFFF) are matched as U+FFFD in a same-length copy, so offsets are unchanged and the subject never needs to be
// validated again.
//
// Beside it the text is kept narrowed to one byte per code point (see `dar`), so that scans for the few characters a
// rule can start with read a quarter of the memory and test sixteen characters with one vector instruction.
class Konu {
public:
    explicit Konu(std::u32string_view metin);
    // The same with the narrow copy made by the caller (by detail::daralt, which found every code point one PCRE2
    // takes), say while the text was decoded: room for at least metin.size() bytes. Without one (null) it is made
    // here.
    Konu(std::u32string_view metin, std::unique_ptr<unsigned char[]> dar);
    Konu(const Konu&) = delete;
    Konu& operator=(const Konu&) = delete;

    std::u32string_view metin() const noexcept { return gorunum_; }
    // The text as it was given: metin() differs from it only at the code points PCRE2 cannot take.
    std::u32string_view ozgun() const noexcept { return ozgun_; }
    std::size_t size() const noexcept { return gorunum_.size(); }
    // One byte per code point of metin(): a code point below 0x80 as itself, any other as 0x80 | min(c >> 8, 0x7F),
    // which keeps the blocks of 256 code points apart (Latin letters in 0x80 to 0x81, the first decimal digits past
    // ASCII, U+0660, at 0x86).
    const unsigned char* dar() const noexcept { return dar_.get(); }

    // Something derived from the text that several searches share (such as where the prefixes of several rules
    // stand, found in one pass): built by `kur` when `anahtar` first asks for it, then kept as long as the Konu.
    // Safe to ask for from several threads: one builds it while the others wait for it, and different things are
    // built at the same time. `kur` must not ask for what it builds; when it throws, the next asker builds again.
    template <class T, class Kur> const T& ortak(const void* anahtar, Kur kur) const {
        Ortak& o = ortak_yeri(anahtar);
        std::call_once(o.bayrak, [&] { o.deger = std::make_shared<const T>(kur()); });
        return *static_cast<const T*>(o.deger.get());
    }

private:
    std::u32string kopya_;
    std::u32string_view ozgun_;
    std::u32string_view gorunum_;
    std::unique_ptr<unsigned char[]> dar_;
    struct Ortak {
        const void* anahtar = nullptr;
        std::once_flag bayrak;
        std::shared_ptr<const void> deger;
    };
    Ortak& ortak_yeri(const void* anahtar) const;
    mutable std::mutex ortak_kilidi_;
    mutable std::vector<std::unique_ptr<Ortak>> ortaklar_;
};

namespace detail {
// The byte of Konu::dar for one code point, and the narrowing of a whole text (vector code where the processor has
// it; it must give exactly what `dar_bayti` gives, which a test holds it to).
constexpr unsigned char dar_bayti(char32_t c) noexcept {
    return static_cast<unsigned char>(c < 0x80 ? c : 0x80u | (c >> 8 < 0x7F ? c >> 8 : 0x7Fu));
}
// Narrows `n` code points into `hedef`; false when one of them cannot be matched (a lone surrogate or a value past
// U+10FFFF), in which case `hedef` holds nothing useful.
bool daralt(const char32_t* metin, std::size_t n, unsigned char* hedef) noexcept;
// The same for a long text, in pieces side by side.
bool parca_parca_daralt(const char32_t* metin, std::size_t n, unsigned char* hedef);
} // namespace detail

// `utf8` decoded strictly (as metin::utf8_den_kati) into `hedef`, and its narrow copy for a Konu made into `dar`
// while each stretch is in the cache; `dar` is null afterwards when the text is not well-formed or a code point
// cannot be narrowed.
std::optional<std::u32string_view> daraltarak_coz(std::string_view utf8, std::u32string& hedef,
                                                  std::unique_ptr<unsigned char[]>& dar);

struct Aralik {
    std::size_t bas = YOK;
    std::size_t son = YOK;
    bool katildi() const noexcept { return bas != YOK; }
    friend bool operator==(const Aralik&, const Aralik&) = default;
};

struct Eslesme {
    std::vector<Aralik> gruplar; // index 0 is the whole match; a group that took no part has bas == YOK
    int son_kapanan = 0;         // the capturing group closed last, 0 when none took part

    std::size_t bas() const noexcept { return gruplar[0].bas; }
    std::size_t son() const noexcept { return gruplar[0].son; }
};

class Desen {
public:
    enum Bayrak : unsigned { HARF_DUYARSIZ = 1u };

    // Compiles a pattern given as UTF-8 text. A pattern that does not compile is a programming error: DegerHatasi.
    explicit Desen(std::string_view kaynak, unsigned bayraklar = 0);
    ~Desen();
    Desen(const Desen&) = delete;
    Desen& operator=(const Desen&) = delete;

    // The leftmost match that starts at or after `bas`. The search sees the text up to `son` only (the end of a
    // limited range, where `\Z` then matches); look-behinds still see the text before `bas`.
    std::optional<Eslesme> ara(const Konu& konu, std::size_t bas = 0, std::size_t son = YOK) const;
    // A match that starts exactly at `konum`.
    std::optional<Eslesme> eslestir(const Konu& konu, std::size_t konum, std::size_t son = YOK) const;
    // The same two, writing a match into `eslesme` (whose storage is reused, so a loop over many matches allocates
    // nothing) and telling whether there was one; without a match `eslesme` is left unspecified.
    bool ara(const Konu& konu, Eslesme& eslesme, std::size_t bas = 0, std::size_t son = YOK) const;
    bool eslestir(const Konu& konu, Eslesme& eslesme, std::size_t konum, std::size_t son = YOK) const;
    // Whether the whole of `metin` matches.
    bool tam_eslesir_mi(std::u32string_view metin) const;

    int grup_sayisi() const noexcept { return grup_sayisi_; }
    // The PCRE2 form after rewriting, for tests.
    const std::u32string& pcre_kaynagi() const noexcept { return pcre_kaynagi_; }

private:
    bool calistir(std::u32string_view konu, std::size_t bas, std::size_t son, unsigned secenek, Eslesme& eslesme) const;

    struct Derlenmis;
    std::unique_ptr<Derlenmis> derlenmis_;
    std::u32string pcre_kaynagi_;
    int grup_sayisi_ = 0;
};

// Rewrites a pattern of the dialect above into PCRE2 syntax (exposed for tests).
std::u32string pcre_bicimine(std::u32string_view kaynak, bool harf_duyarsiz);

// Escapes a literal text so that a pattern matches exactly it.
std::u32string kacis(std::u32string_view metin);

} // namespace ormivast::cekirdek::duzenli
