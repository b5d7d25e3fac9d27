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
class Konu {
public:
    explicit Konu(std::u32string_view metin);
    Konu(const Konu&) = delete;
    Konu& operator=(const Konu&) = delete;

    std::u32string_view metin() const noexcept { return gorunum_; }
    std::size_t size() const noexcept { return gorunum_.size(); }

private:
    std::u32string kopya_;
    std::u32string_view gorunum_;
};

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
    // Whether the whole of `metin` matches.
    bool tam_eslesir_mi(std::u32string_view metin) const;

    int grup_sayisi() const noexcept { return grup_sayisi_; }
    // The PCRE2 form after rewriting, for tests.
    const std::u32string& pcre_kaynagi() const noexcept { return pcre_kaynagi_; }

private:
    std::optional<Eslesme> calistir(const Konu& konu, std::size_t bas, std::size_t son, unsigned secenek) const;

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
