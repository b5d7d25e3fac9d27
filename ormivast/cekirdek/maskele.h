#pragma once

// Masking swaps the value of every finding for a placeholder such as "[EMAIL_1]" and returns the mapping from each
// placeholder to its value; restoring puts the values of a mapping back. Pure functions: the mapping lives only in
// its caller's memory and is never changed here.

#include "ormivast/cekirdek/duzenli.h"
#include "ormivast/cekirdek/tespit.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ormivast::cekirdek::maskele {

// What counts as a placeholder wherever the system looks for one: "[", an upper-case letter, 1 to 40 upper-case
// letters, digits or underscores, "_", 1 to 6 decimal digits, "]". Compiled once, shared by all threads.
const duzenli::Desen& YER_TUTUCU();

namespace detail {

// Where the placeholder that starts at `bas` ends (exclusive): the match of YER_TUTUCU anchored there.
std::optional<std::size_t> yer_tutucu_sonu(std::u32string_view metin, std::size_t bas);
// The next "[" at or after `i`, or npos.
std::size_t koseli_bul(std::u32string_view metin, std::size_t i) noexcept;

// The matches [bas, son) of YER_TUTUCU in the text, left to right and without overlap, as a search with the pattern
// finds them, without the cost of a pattern match per placeholder; a long text is read in stretches side by side.
std::vector<std::pair<std::size_t, std::size_t>> yer_tutuculari(std::u32string_view metin);

// Calls `ne(bas, son)` with each of them in that order.
template <typename Islev> void yer_tutuculari_gez(std::u32string_view metin, Islev&& ne) {
    for (const auto& [bas, son] : yer_tutuculari(metin))
        ne(bas, son);
}

// A hash index from text keys to the numbers of the items that hold them. The keys stay with the caller, who passes
// a function from item number to key, so the index holds no pointers and copies as plain memory.
class MetinDizini {
public:
    static std::uint32_t ozet(std::u32string_view k) noexcept {
        const std::size_t h = std::hash<std::u32string_view>{}(k);
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }

    // `o` is ozet(k), computed once by callers that look a key up more than once.
    template <class Anahtar>
    std::optional<std::uint32_t> bul(std::u32string_view k, std::uint32_t o, const Anahtar& anahtar) const {
        if (yuvalar_.empty())
            return std::nullopt;
        for (std::size_t i = o & maske(); yuvalar_[i].oge != 0; i = (i + 1) & maske())
            if (yuvalar_[i].ozet == o && anahtar(yuvalar_[i].oge - 1) == k)
                return yuvalar_[i].oge - 1;
        return std::nullopt;
    }

    // Files item `oge` under `k`; when `k` is already filed, `oge` takes the place of the item it had.
    template <class Anahtar>
    void koy(std::u32string_view k, std::uint32_t o, std::uint32_t oge, const Anahtar& anahtar) {
        if (2 * (dolu_ + 1) > yuvalar_.size())
            buyut();
        std::size_t i = o & maske();
        for (; yuvalar_[i].oge != 0; i = (i + 1) & maske())
            if (yuvalar_[i].ozet == o && anahtar(yuvalar_[i].oge - 1) == k) {
                yuvalar_[i].oge = oge + 1;
                return;
            }
        yuvalar_[i] = {o, oge + 1};
        ++dolu_;
    }

    // Makes room for `n` keys in all, so filing them never regrows the index.
    void ayir(std::size_t n);

private:
    struct Yuva {
        std::uint32_t ozet = 0;
        std::uint32_t oge = 0; // item + 1; 0 is an empty slot
    };

    std::size_t maske() const noexcept { return yuvalar_.size() - 1; }
    void buyut();

    std::vector<Yuva> yuvalar_; // a power of two long, at most half full
    std::size_t dolu_ = 0;
};

// The texts of a mapping, back to back in one buffer that is never written where it already holds text: growing past
// its room moves them to a new buffer, and whoever shares the old one (Eslesme::paylas) keeps reading it as it was.
// A copy has a buffer of its own.
class Yazi {
public:
    Yazi() = default;
    Yazi(const Yazi& o) { append(o.gorunum()); }
    Yazi(Yazi&& o) noexcept { takas(o); }
    Yazi& operator=(Yazi o) noexcept {
        takas(o);
        return *this;
    }

    const char32_t* data() const noexcept { return veri_.get(); }
    std::size_t size() const noexcept { return boy_; }
    std::u32string_view gorunum() const noexcept { return {veri_.get(), boy_}; }
    // Room for `n` characters in all.
    void reserve(std::size_t n);
    Yazi& append(std::u32string_view s);
    std::shared_ptr<const void> sahip() const noexcept { return veri_; }

private:
    void takas(Yazi& o) noexcept {
        std::swap(veri_, o.veri_);
        std::swap(boy_, o.boy_);
        std::swap(oda_, o.oda_);
    }

    std::shared_ptr<char32_t[]> veri_;
    std::size_t boy_ = 0, oda_ = 0;
};

} // namespace detail

class Eslesme;

namespace detail {
// The masking's first half: the entry of each finding in the mapping, new values' entries appended to it.
std::vector<std::uint32_t> yer_tutucular(std::u32string_view metin, std::span<const tespit::Bulgu> bulgular,
                                         Eslesme& eslesme, std::u32string_view onek,
                                         std::span<const std::u32string> ayrilmis);
} // namespace detail

// Placeholder to value, in the order the placeholders were first handed out. The texts are kept back to back in
// one buffer, so a mapping copies as a few blocks of memory however large it grows. Beside the placeholders' index
// it keeps the values' index that masking looks values up in, brought up to date by the masking, so a long-lived
// mapping is not filed again on every call.
class Eslesme {
public:
    using Girdi = std::pair<std::u32string_view, std::u32string_view>; // (placeholder, value)

    // Appends a new placeholder, or gives a known one a new value in its place.
    void ekle(std::u32string_view yer_tutucu, std::u32string_view deger) {
        ekle(yer_tutucu, detail::MetinDizini::ozet(yer_tutucu), deger);
    }
    // The value of a placeholder.
    std::optional<std::u32string_view> bul(std::u32string_view yer_tutucu) const {
        return bul(yer_tutucu, detail::MetinDizini::ozet(yer_tutucu));
    }
    bool iceriyor_mu(std::u32string_view yer_tutucu) const { return bul(yer_tutucu).has_value(); }
    // The number of a placeholder's entry.
    std::optional<std::size_t> sira(std::u32string_view yer_tutucu) const;

    std::size_t size() const noexcept { return yerler_.size(); }
    bool empty() const noexcept { return yerler_.empty(); }
    // The views stay valid until the mapping is next changed, and for as long as the owner of its buffer is held.
    Girdi operator[](std::size_t i) const noexcept {
        const Yer& y = yerler_[i];
        return {yazi_.gorunum().substr(y.yer_tutucu, y.yer_tutucu_boyu), yazi_.gorunum().substr(y.deger, y.deger_boyu)};
    }

    class Yineleyici {
    public:
        using value_type = Girdi;
        using difference_type = std::ptrdiff_t;
        Yineleyici() = default;
        Yineleyici(const Eslesme* e, std::size_t i) : e_(e), i_(i) {}
        Girdi operator*() const noexcept { return (*e_)[i_]; }
        Yineleyici& operator++() noexcept {
            ++i_;
            return *this;
        }
        Yineleyici operator++(int) noexcept { return {e_, i_++}; }
        friend bool operator==(const Yineleyici& a, const Yineleyici& b) noexcept { return a.i_ == b.i_; }

    private:
        const Eslesme* e_ = nullptr;
        std::size_t i_ = 0;
    };
    // The owner of the buffer the views given so far point into: held, it keeps them readable after the mapping has
    // grown, been copied over or gone.
    std::shared_ptr<const void> paylas() const noexcept { return yazi_.sahip(); }

    Yineleyici begin() const noexcept { return {this, 0}; }
    Yineleyici end() const noexcept { return {this, size()}; }

    friend bool operator==(const Eslesme& a, const Eslesme& b);

private:
    friend std::vector<std::uint32_t> detail::yer_tutucular(std::u32string_view, std::span<const tespit::Bulgu>,
                                                            Eslesme&, std::u32string_view,
                                                            std::span<const std::u32string>);
    // The same with the placeholder's hash already computed.
    void ekle(std::u32string_view yer_tutucu, std::uint32_t ozet, std::u32string_view deger);
    std::optional<std::u32string_view> bul(std::u32string_view yer_tutucu, std::uint32_t ozet) const;

    struct Yer {
        std::size_t yer_tutucu, yer_tutucu_boyu, deger, deger_boyu; // offsets and lengths in yazi_
    };
    std::u32string_view yer_tutucu(std::uint32_t i) const noexcept {
        return yazi_.gorunum().substr(yerler_[i].yer_tutucu, yerler_[i].yer_tutucu_boyu);
    }

    detail::Yazi yazi_;
    std::vector<Yer> yerler_;
    detail::MetinDizini dizin_; // placeholder -> entry
    // value -> entry (of two entries with one value, the later) for the first `degerli_` entries
    detail::MetinDizini degerler_;
    std::size_t degerli_ = 0;
};

struct Maskeli {
    std::u32string metin;
    Eslesme eslesme;
};

// Masks `metin` at its findings. A value the mapping already holds keeps its placeholder, whatever its label; a new
// value gets "[" + onek + label + "_" + n + "]" with the lowest n from 1 that is not in the mapping, not in the text
// and not among `ayrilmis`. Returns the masked text and a new mapping: the given one followed by the new entries.
// `bulgular` must be sorted, not overlapping and inside the text, as the scan returns them; anything else is refused
// with DegerHatasi rather than producing a corrupted text.
Maskeli maskele(std::u32string_view metin, std::span<const tespit::Bulgu> bulgular, const Eslesme& eslesme = {},
                std::u32string_view onek = {}, std::span<const std::u32string> ayrilmis = {});
// The same with the new entries appended to `eslesme` itself, so a long-lived mapping is never held twice; returns
// the masked text, and in `girdiler`, when given, the entry of each finding. Refused findings leave the mapping as it
// was.
std::u32string maskele_ekle(std::u32string_view metin, std::span<const tespit::Bulgu> bulgular, Eslesme& eslesme,
                            std::u32string_view onek = {}, std::span<const std::u32string> ayrilmis = {},
                            std::vector<std::uint32_t>* girdiler = nullptr);
// The same with the masked text in UTF-8, as metin::utf8_ya would give it, written without a UTF-32 copy.
std::string maskele_ekle_utf8(std::u32string_view metin, std::span<const tespit::Bulgu> bulgular, Eslesme& eslesme,
                              std::u32string_view onek = {}, std::span<const std::u32string> ayrilmis = {},
                              std::vector<std::uint32_t>* girdiler = nullptr);

// Replaces, in one pass, each placeholder of the mapping by its value; every other text, placeholders the mapping
// does not know included, stays as it is. Restored values are not searched again.
std::u32string geri_coz(std::u32string_view metin, const Eslesme& eslesme);

} // namespace ormivast::cekirdek::maskele
