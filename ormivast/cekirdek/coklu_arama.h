#pragma once

// Many exact strings found in one pass over a text (Aho-Corasick). Built once, then read-only, so one automaton may
// serve any number of threads at the same time.
//
// Characters are mapped to a small alphabet (0 for a character of no pattern). The states near the root, where a
// walk over ordinary text spends nearly all its time, have a full row of transitions in one flat table; the deeper
// states, which many long patterns would make too many for full rows, keep their children as sorted ranges and fall
// back along their failure links. Either way a character costs a table load or two and a walk never goes back in
// the text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ormivast::cekirdek::coklu_arama {

// One occurrence of pattern number `kalip` (its index in the list given to the automaton) at [bas, son).
struct Isabet {
    std::size_t kalip;
    std::size_t bas;
    std::size_t son;
    friend bool operator==(const Isabet&, const Isabet&) = default;
};

class Otomat {
public:
    // How a text character is compared: the character the patterns must hold for it to match. Applied to the text
    // only; a pattern that holds a character no text character maps to is never found.
    using Katlama = char32_t (*)(char32_t);

    // Empty patterns are never found; equal patterns are each reported. Without `katla` matching is exact.
    explicit Otomat(std::span<const std::u32string> kaliplar, Katlama katla = nullptr);

    // Calls `bulundu(Isabet)` for every occurrence of every pattern, overlapping ones included, in increasing order
    // of their ends; at one end, longer patterns before shorter ones and equal patterns in the order given.
    template <class Islev> void gez(std::u32string_view metin, Islev&& bulundu) const {
        std::uint32_t kod = 0; // see `kod_`
        for (std::size_t i = ilerle(metin, 0, kod); i < metin.size(); i = ilerle(metin, i + 1, kod))
            for (std::int32_t d = cikis_[dugum(kod)]; d >= 0; d = sonraki_cikis_[static_cast<std::size_t>(d)])
                for (std::int32_t k = ilk_kalip_[static_cast<std::size_t>(d)]; k >= 0;
                     k = ayni_kalip_[static_cast<std::size_t>(k)]) {
                    const auto p = static_cast<std::size_t>(k);
                    bulundu(Isabet{p, i + 1 - boy_[p], i + 1});
                }
    }

    std::size_t kalip_sayisi() const noexcept { return boy_.size(); }
    std::size_t dugum_sayisi() const noexcept { return cikis_.size(); }
    // How many states have a full row (the others walk their child ranges).
    std::size_t yogun_dugum_sayisi() const noexcept { return yogun_; }

private:
    // Characters below this get their symbol from a direct array: Latin, Greek, Cyrillic and most other alphabets.
    static constexpr char32_t YAKIN = 0x2000;

    // A state without a row: its children and its failure state.
    struct Seyrek {
        std::uint32_t cocuk_bas, cocuk_son; // range in cocuklar_
        std::uint32_t hata;                 // code of the longest proper suffix that is a state
    };
    struct Cocuk {
        std::uint32_t sembol;
        std::uint32_t gecis; // the transition into the child
    };

    // Walks from `i` in state `kod` up to the first position where a pattern ends, or the end of the text; kept
    // out of line so the walk has every register to itself.
    std::size_t ilerle(std::u32string_view metin, std::size_t i, std::uint32_t& kod) const;
    std::uint32_t uzak_sembol(char32_t c) const;
    std::uint32_t seyrek_gecis(std::uint32_t kod, std::uint32_t a) const;
    std::uint32_t kimlik(char32_t c) const; // the symbol of a pattern character, without folding
    std::size_t dugum(std::uint32_t kod) const noexcept {
        return kod < yogun_sinir_ ? kod / alfabe_ : yogun_ + (kod - yogun_sinir_);
    }

    // States are numbered with the rows first, breadth first from the root, then the others depth first, so the
    // states along one long pattern lie one after the other in memory. A state's code is its row's offset in
    // tablo_ when it has one, else yogun_sinir_ + its place in seyrek_. A transition is its target's code * 2, plus
    // 1 when a pattern ends at the target or along its failure chain.
    Katlama katla_ = nullptr;
    std::size_t alfabe_ = 1;                               // symbols; 0 is a character of no pattern
    std::vector<std::uint32_t> yakin_;                     // text character below YAKIN -> symbol, folded
    std::vector<std::uint32_t> ham_yakin_;                 // the same unfolded; kept only with a folding
    std::vector<std::pair<char32_t, std::uint32_t>> uzak_; // the other pattern characters, sorted
    std::size_t yogun_ = 0;                                // states with a row
    std::uint32_t yogun_sinir_ = 0;                        // yogun_ * alfabe_
    std::vector<std::uint32_t> tablo_;                     // the rows: transition per symbol
    std::vector<Seyrek> seyrek_;                           // the other states
    std::vector<Cocuk> cocuklar_;                          // their children, sorted by symbol
    std::vector<std::int32_t> cikis_;         // per state: first state on its suffix chain where a pattern ends
    std::vector<std::int32_t> sonraki_cikis_; // per such state: the next one on the chain
    std::vector<std::int32_t> ilk_kalip_;     // per state: the first pattern that ends there
    std::vector<std::int32_t> ayni_kalip_;    // per pattern: the next pattern equal to it
    std::vector<std::size_t> boy_;            // per pattern: its length
};

// Exact, case-sensitive values of several groups, found in one pass: for each group, the hits of its values, value
// by value (longest value first, values of equal length in code-point order, no duplicates, no empty value) and
// each value's hits left to right, a value never overlapping itself (after a hit the value is looked for again only
// where the hit ends).
class BilinenDegerler {
public:
    explicit BilinenDegerler(std::vector<std::vector<std::u32string>> gruplar);
    // The same over texts held by the caller, which must outlive the object.
    explicit BilinenDegerler(std::vector<std::vector<std::u32string_view>> gruplar);
    ~BilinenDegerler();
    BilinenDegerler(const BilinenDegerler&) = delete;
    BilinenDegerler& operator=(const BilinenDegerler&) = delete;

    // `baslar`, when given, is a bit per text position (position i at bit i % 64 of word i / 64): hits are looked
    // for only where it is set. `en_kisa`, sorted by position, gives places where only values of at least the given
    // length are looked for.
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>>
    bul(std::u32string_view metin, std::span<const std::uint64_t> baslar = {},
        std::span<const std::pair<std::size_t, std::size_t>> en_kisa = {}) const;

private:
    // Values of at least ANAHTAR characters are looked up by their first ANAHTAR characters, hashed into a table:
    // one hash per text position, and a comparison only where a value's beginning stands. The shorter ones, few in
    // any text, go through an automaton of their own.
    // A bit per hash of the keys, small enough to stay in the fastest cache, rules out nearly every position before
    // the table is read. A slot's
    // values are sorted by length and whole-value hash: where many share their beginning (dense hostile text), a
    // position costs one hash of the text grown through the distinct lengths, instead of a comparison per value.
    static constexpr std::size_t ANAHTAR = 8;
    static constexpr std::uint64_t TABAN = 0x100000001B3ull;
    // A key: the eight characters one byte each (ASCII as itself, any other character as 0x80 and its block of
    // 256), so the next position's key is a shift and one more byte away; keys may collide, values are compared.
    static constexpr std::uint64_t bayt(char32_t c) noexcept {
        return c < 0x80 ? c : 0x80u | (c >> 8 < 0x7F ? c >> 8 : 0x7Fu);
    }
    static std::uint64_t ozet(const char32_t* c) noexcept;
    std::size_t yuva(std::uint64_t h) const noexcept {
        return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ull) >> kaydir_);
    }
    std::size_t elek_biti(std::uint64_t h) const noexcept {
        return static_cast<std::size_t>((h * 0xC2B2AE3D27D4EB4Full) >> elek_kaydir_);
    }

    void kur(std::vector<std::vector<std::u32string_view>> gruplar);

    std::unique_ptr<const std::vector<std::vector<std::u32string>>> sahip_; // the texts, when they are its own
    std::vector<std::size_t> grup_bas_; // group g's values are numbers grup_bas_[g] .. grup_bas_[g + 1] - 1
    std::vector<std::u32string_view> degerler_;
    std::vector<std::uint32_t> kisa_; // value number of each automaton pattern
    std::unique_ptr<const Otomat> otomat_;
    unsigned kaydir_ = 64;                // a hash's slot: its top bits
    std::vector<std::uint32_t> yuva_bas_; // per slot, the range of its values in yuva_degerleri_; one more at the end
    std::vector<std::uint32_t> yuva_degerleri_;
    std::vector<std::uint64_t> deger_ozeti_; // per value, the hash of the whole value
    // Per crowded slot, its runs of values of one length: (length, first place in yuva_degerleri_), with one more
    // at the end of each slot's; slot y's runs are yuva_boy_bas_[y] .. yuva_boy_bas_[y + 1] - 1.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> boylar_;
    std::vector<std::uint32_t> yuva_boy_bas_;
    unsigned elek_kaydir_ = 64;
    std::vector<std::uint64_t> elek_; // a bit per hash of the values, of another hashing than the slots
};

} // namespace ormivast::cekirdek::coklu_arama
