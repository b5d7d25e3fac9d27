#pragma once

// Detection rules: the rule record every part of the engine shares, the sixteen built-in rules and the detection
// types derived from them. Everything here is built once, on first use, and never changes afterwards, so any number
// of scans may share it from any number of threads.

#include "ormivast/cekirdek/duzenli.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ormivast::cekirdek::desenler {

// A span of a text, (start, end) with the end exclusive, in code points.
using Aralik = std::pair<std::size_t, std::size_t>;

// A callable shared by every copy of the rule that holds it. A function cannot be compared by what it does, so two
// are equal when they are the same object (or both empty).
template <class Imza> class Islev;

template <class R, class... A> class Islev<R(A...)> {
public:
    Islev() = default;
    Islev(std::nullptr_t) noexcept {}
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Islev> && std::is_invocable_r_v<R, const F&, A...>) Islev(F f)
        : f_(std::make_shared<const std::function<R(A...)>>(std::move(f))) {}

    explicit operator bool() const noexcept { return f_ != nullptr; }
    R operator()(A... a) const { return (*f_)(std::forward<A>(a)...); }

    friend bool operator==(const Islev&, const Islev&) = default;

private:
    std::shared_ptr<const std::function<R(A...)>> f_;
};

// A validator: whether a candidate's text is a finding.
using Dogrulayici = Islev<bool(std::u32string_view)>;
// A finder: the candidate spans in the whole text, used instead of a pattern.
using Bulucu = Islev<std::vector<Aralik>(std::u32string_view)>;

// The leftmost match at or after a position, over one prepared text: written into the caller's match, whose
// storage is reused from match to match; false when there is none.
using Arayici = std::function<bool(std::size_t bas, duzenli::Eslesme& eslesme)>;
// Prepares, for one text, a search that finds exactly the matches of a rule's pattern, only faster.
using HizliArama = Islev<Arayici(const duzenli::Konu&)>;
// A finder over the scan's prepared text, giving exactly the spans of a rule's `bul`, only faster.
using HizliBulucu = Islev<std::vector<Aralik>(const duzenli::Konu&)>;

// An immutable set of single characters.
class Karakterler {
public:
    Karakterler() = default;
    explicit Karakterler(std::u32string_view uyeler);

    bool icerir(char32_t c) const noexcept;
    std::size_t size() const noexcept;
    bool empty() const noexcept { return size() == 0; }

    friend bool operator==(const Karakterler&, const Karakterler&) = default;

private:
    std::array<std::uint64_t, 2> ascii_{};
    std::vector<char32_t> diger_; // sorted, distinct
};

// The name of a detection type or label. Each distinct name is kept once for the life of the process (names come
// from the rules, a few dozen of them), so a finding carries its type and label as two pointers, not two strings,
// and two names compare by them. Any number of threads may make names at once.
class Ad {
public:
    Ad() noexcept;
    Ad(std::string_view ad);
    Ad(const char* ad) : Ad(std::string_view(ad)) {}
    Ad(const std::string& ad) : Ad(std::string_view(ad)) {}

    const std::string& str() const noexcept { return *ad_; }
    operator const std::string&() const noexcept { return *ad_; }
    operator std::string_view() const noexcept { return *ad_; }
    std::size_t size() const noexcept { return ad_->size(); }
    bool empty() const noexcept { return ad_->empty(); }

    friend bool operator==(const Ad& a, const Ad& b) noexcept { return a.ad_ == b.ad_; }
    friend bool operator==(const Ad& a, const std::string& b) noexcept { return *a.ad_ == b; }
    friend bool operator==(const Ad& a, std::string_view b) noexcept { return *a.ad_ == b; }
    friend bool operator==(const Ad& a, const char* b) noexcept { return *a.ad_ == b; }
    friend std::ostream& operator<<(std::ostream& o, const Ad& a);

private:
    const std::string* ad_;
};

// A detection rule. Two rules with equal fields are equal; patterns and callables compare by identity.
struct Kural {
    Ad tur{};    // type id, one of TURLER()
    Ad etiket{}; // placeholder label such as "EMAIL"
    // The pattern whose matches are the candidate spans; used only when `bul` is empty.
    std::shared_ptr<const duzenli::Desen> desen{};
    // Which part of a match is the span: 0 the whole match, k capturing group k, -1 the group closed last.
    int grup = 0;
    // A candidate becomes a finding only when this passes on its text. It answers by the text alone: a scan may
    // take its answer for a candidate again for an equal one.
    Dogrulayici dogrula{};
    // The validator may also be tried on the candidate cut just before a space or a hyphen, longest first.
    bool kirp = false;
    // A pattern match right after one of these characters gives no candidate.
    Karakterler sol_sinir{};
    // Finder used instead of the pattern; its spans are taken as they are.
    Bulucu bul{};
    // Optional: a faster search giving exactly the matches of `desen` (the scan then uses it instead of `desen`).
    HizliArama hizli{};
    // Optional: the same for `bul` (the scan then uses it instead of `bul`).
    HizliBulucu hizli_bul{};
    // Set by a finder of exact values whose spans are every occurrence of each of its values, each value's left to
    // right and never overlapping itself (as coklu_arama::BilinenDegerler gives them). The scan then need not look
    // again for a value that only such a rule found, everywhere it stands; without a validator only.
    bool her_yer = false;
    // Optional: builds what this rule's search shares with other rules over one prepared text, work that is itself
    // split among the threads. A scan runs it before its rules run side by side, so that the rules that need it do
    // not wait, one thread each, on the first of them to ask. Rules that share the work share this callable.
    Islev<void(const duzenli::Konu&)> hazirla{};

    friend bool operator==(const Kural&, const Kural&) = default;
};

// The sixteen built-in rules, in priority order: of two overlapping findings of equal length, the earlier rule's
// stays.
const std::vector<Kural>& KURALLAR();
// The detection type ids: the distinct types of KURALLAR() in rule order, then "ozel" (the custom terms).
const std::vector<std::string>& TURLER();
// ASCII letters, ASCII digits and "_": the left-boundary set of the vendor-key, token and IBAN rules.
const Karakterler& KELIME();
// KELIME() without "_".
const Karakterler& ALFANUM();

namespace detail {

// Candidate spans of e-mail addresses, anchored on each "@": in increasing order of their "@". The second form
// gives the same over a prepared text, finding the "@" in its narrow copy.
std::vector<Aralik> eposta_bul(std::u32string_view metin);
std::vector<Aralik> eposta_bul(const duzenli::Konu& konu);
// The e-mail rule's check: no reserved example domain, no repository or no-reply user name.
bool eposta(std::u32string_view deger);
// The values of secret assignments such as `password = "..."`, anchored on each ":" or "=": in increasing order of
// their operators, at most one per operator. The second form gives the same over a prepared text, finding the
// operators in its narrow copy.
std::vector<Aralik> gizli_bul(std::u32string_view metin);
std::vector<Aralik> gizli_bul(const duzenli::Konu& konu);
// The secret-assignment rule's check: no variable, template, placeholder or plain identifier.
bool gizli_deger(std::u32string_view deger);
// The candidates of gizli_bul that can stay. Of several one after the other that end at one place (suffixes of the
// first, from operators inside one run), only the first that gizli_deger accepts: the others it rejects, or they lie
// inside the one kept and would lose to it. A candidate alone is kept as it is, for the rule's check. Operators in a
// long run (a prefix repeated over a megabyte) each give a suffix of the run; the checks of all those suffixes take
// one pass over the run, so the rule's cost stays linear in the text however long its values are. A long list's runs
// are looked at in stretches side by side.
std::vector<Aralik> gizli_buda(std::u32string_view metin, const std::vector<Aralik>& adaylar);

// The domain of an e-mail address, from its "@"; the finder matches it by hand, and tests hold it to the pattern.
const duzenli::Desen& E_ALAN();
// The secret keyword, searched in a range that ends at the operator, and the value matched right after it. The
// finder gives exactly what these patterns find but compares the few characters by hand; the patterns stay the
// reference that tests hold it to.
// An unquoted value runs as far as its characters go, so a long secret is found whole; a quoted one may be up to
// TIRNAKLI_AZAMI characters long, so that a stray quote cannot take in a whole file.
const duzenli::Desen& G_ANAHTAR();
const duzenli::Desen& G_DEGER();
inline constexpr std::size_t TIRNAKLI_AZAMI = 4096;
// Whether `c` matches the lower-case keyword character `harf` under G_ANAHTAR's case-insensitive matching.
bool anahtar_harfi_mi(char32_t c, char32_t harf) noexcept;

} // namespace detail

// The custom-terms rule (type "ozel", label "TERM"), or nothing when there are no terms. Terms are UTF-8, cleaned
// by the settings; each is found in any letter case, its words across any run of whitespace, and never inside a
// longer word.
std::optional<Kural> sozluk_kurali(std::span<const std::string> terimler);
// The active rules: KURALLAR() less the switched-off types, in their order, then the custom-terms rule unless "ozel"
// is switched off or there are no terms.
std::vector<Kural> kurallari_kur(std::span<const std::string> kapali_turler = {},
                                 std::span<const std::string> sozluk = {});

namespace detail {

// A word character: a letter, a character with a numeric value, or "_".
bool kelime(char32_t c);
// Folded before lower-casing, so every form of i compares equal and nothing changes length.
inline constexpr std::array<std::pair<char32_t, char32_t>, 2> TR_KATLA{{{U'\u0130', U'i'}, {U'\u0131', U'i'}}};
// A lower-case copy of exactly the same length (offsets in it are offsets in the text).
std::u32string normal(std::u32string_view metin);
// The words of a text: what lies between runs of whitespace.
std::vector<std::u32string> kelimeler(std::u32string_view metin);

// The normalised words of a term after its first.
using Devam = std::vector<std::u32string>;
// First word, normalised, to its continuations (longest rest first); keys in the order of the terms.
using Dizin = std::vector<std::pair<std::u32string, std::vector<Devam>>>;
Dizin ilk_kelimeye_gore(std::span<const std::string> terimler);
// Where a continuation that starts at `konum` ends: each word after at least one whitespace character.
std::optional<std::size_t> son(std::u32string_view metin, std::u32string_view normal, std::size_t konum,
                               const Devam& devam);
// The end of the term found at `bas` (whose first word is `ilk_uzunluk` long), with both boundaries checked.
std::optional<std::size_t> terim_sonu(std::u32string_view metin, std::u32string_view normal, std::size_t bas,
                                      std::size_t ilk_uzunluk, const std::vector<Devam>& devamlar);

} // namespace detail

} // namespace ormivast::cekirdek::desenler
