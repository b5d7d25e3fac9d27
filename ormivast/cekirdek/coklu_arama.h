#pragma once

// Many exact strings found in one pass over a text (Aho-Corasick). Built once, then read-only, so one automaton may
// serve any number of threads at the same time.
//
// Characters are mapped to a small alphabet (0 for a character of no pattern). The states near the root, where a
// walk over ordinary text spends nearly all its time, have a full row of transitions in one flat table; the deeper
// states, which many long patterns would make too many for full rows, keep their children as sorted ranges and fall
// back along their failure links. Either way a character costs a table load or two and a walk never goes back in
// the text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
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

namespace detail {

// A bit per hash of four bytes: what a text position must pass, by the four narrow bytes from it, before anything
// else is looked at there. Where the processor has them, 256-bit vector instructions test eight positions at once;
// the answer is the same either way.
class DortluSuzgec {
public:
    // 2^bit bits (bit between 16 and 32).
    explicit DortluSuzgec(unsigned bit = 16);

    void ekle(std::uint32_t dortlu) noexcept {
        const std::uint32_t b = yer(dortlu);
        bitler_[b / 64] |= std::uint64_t{1} << (b % 64);
    }
    bool gecer(std::uint32_t dortlu) const noexcept {
        const std::uint32_t b = yer(dortlu);
        return (bitler_[b / 64] >> (b % 64)) & 1;
    }
    // Bit k: whether the four bytes at dar + k pass, for the `m` (at most 64) positions from `dar`; `okunur` bytes
    // from `dar` may be read, at least m + 3. `genis`: whether the vector instructions may be used.
    std::uint64_t suz(const unsigned char* dar, std::size_t m, std::size_t okunur,
                      bool genis = genis_var()) const noexcept;
    // Whether this processor has the vector instructions.
    static bool genis_var() noexcept;

private:
    std::uint32_t yer(std::uint32_t dortlu) const noexcept { return (dortlu * 0x9E3779B1u) >> kaydir_; }

    unsigned kaydir_;
    std::vector<std::uint64_t> bitler_;
};

} // namespace detail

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

    // Positions [bas, son) of the text where only values of at least `boy` characters are looked for.
    struct EnKisa {
        std::size_t bas;
        std::size_t son;
        std::size_t boy;
    };

    // `baslar`, when given, is a bit per text position (position i at bit i % 64 of word i / 64): hits are looked
    // for only where it is set. `en_kisa`, sorted and not overlapping, bounds the length looked for in places.
    // `dar`, when given, is the text's narrow copy (one byte per code point, as duzenli::Konu::dar makes it);
    // without it the search makes its own. `baytlar`, when given, holds true at least for each narrow byte of the
    // values' characters (a caller that read the values knows them); without it they are read once and kept.
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>>
    bul(std::u32string_view metin, std::span<const std::uint64_t> baslar = {}, std::span<const EnKisa> en_kisa = {},
        const unsigned char* dar = nullptr, const std::array<bool, 256>* baytlar = nullptr) const;

private:
    // Values are looked up by a key: a hash of their first ANAHTAR characters, or all of them when shorter. Keys
    // may collide; values are compared in full. Each key length has its own class: a bit per hash of its keys,
    // small enough to stay in a fast cache, rules out nearly every position before its table of slots is read.
    static constexpr std::size_t ANAHTAR = 8;
    struct Sinif {
        std::size_t boy = 0;                 // key length
        std::uint32_t ilk_yer = 0;           // its first value's place in the order of all slots
        unsigned kaydir = 64;                // a hash's slot: its top bits
        unsigned elek_kaydir = 64;           // a hash's word of the sieve: the top bits of another hashing
        std::vector<std::uint64_t> elek;     // two bits of one word per key
        std::vector<std::uint32_t> yuva_bas; // per slot, its range in yuva_degerleri; one more at the end
        std::vector<std::uint32_t> yuva_degerleri;
        // The key of each, side by side, compared before the value; in a crowded slot the hash of the whole value.
        std::vector<std::uint64_t> yuva_anahtarlari;
        // Per crowded slot (more than KALABALIK values), its runs of values of one length, shortest first:
        // (length, first place in yuva_degerleri, BASAMAK raised to the length), with one more at the end of each
        // slot's; slot y's runs are boylar[yuva_boy_bas[y]] .. boylar[yuva_boy_bas[y + 1] - 1].
        struct Kos {
            std::uint32_t boy;
            std::uint32_t bas;
            std::uint64_t us;
        };
        std::vector<Kos> boylar;
        std::vector<std::uint32_t> yuva_boy_bas;

        std::size_t yuva(std::uint64_t k) const noexcept {
            return static_cast<std::size_t>((k * 0x9E3779B97F4A7C15ull) >> kaydir);
        }
        // The sieve's word and bits of a key.
        std::pair<std::size_t, std::uint64_t> elek_yeri(std::uint64_t k) const noexcept {
            const std::uint64_t h = k * 0xC2B2AE3D27D4EB4Full;
            return {static_cast<std::size_t>(h >> elek_kaydir),
                    std::uint64_t{1} << ((h >> 20) & 63) | std::uint64_t{1} << ((h >> 26) & 63)};
        }
        bool elekte(std::uint64_t k) const noexcept {
            const auto [kelime, bitler] = elek_yeri(k);
            return (elek[kelime] & bitler) == bitler;
        }
    };
    // Values in a slot beyond this many are told apart by their length and a hash of the text there, which a
    // rolling prefix hash of the text gives for any length at once: a position costs a look-up per length, where
    // many values share their beginning (dense hostile text), instead of a comparison per value.
    static constexpr std::uint32_t KALABALIK = 4;
    static constexpr std::uint64_t BASAMAK = 0x100000001B3ull;

    void kur(std::vector<std::vector<std::u32string_view>> gruplar);
    // The hits (value by its number, start) of the values that start in [parca_bas, parca_son), in the order of
    // their starts, as if the text began at parca_bas: every value may hit from there.
    void tara(std::u32string_view metin, std::span<const std::uint64_t> baslar, std::span<const EnKisa> en_kisa,
              const unsigned char* dar, std::size_t parca_bas, std::size_t parca_son,
              std::vector<std::pair<std::uint32_t, std::size_t>>& isabetler) const;

    std::unique_ptr<const std::vector<std::vector<std::u32string>>> sahip_; // the texts, when they are its own
    std::vector<std::size_t> grup_bas_; // group g's values are numbers grup_bas_[g] .. grup_bas_[g + 1] - 1
    std::vector<std::u32string_view> degerler_;
    std::vector<Sinif> siniflar_;
    // The narrow bytes of the first on_boy_ characters of the values (four, or the length of the shortest value),
    // read at every position of the narrow copy before the keys: the coarse bytes let through all a key would.
    std::size_t on_boy_ = 4;
    detail::DortluSuzgec on_suzgec_;
    // Bit k: whether the filter lets position k of `dar` through, for the `m` (at most 64) positions from there,
    // each of which has on_boy_ bytes left; `okunur` bytes from `dar` may be read.
    std::uint64_t on_suzgecten(const unsigned char* dar, std::size_t m, std::size_t okunur) const noexcept;
    std::size_t kalabalik_en_uzun_ = 0; // the longest value in a crowded slot
    // Which narrow bytes the values of crowded slots hold: a piece that runs into any other cannot be one of them.
    std::array<bool, 256> kalabalik_baytlari_{};
    // Which narrow bytes any value holds: no hit stands across a character of any other. Read from the values the
    // first time a search is cut into pieces without being told.
    const std::array<bool, 256>& deger_baytlari() const;
    mutable std::once_flag baytlar_bayragi_;
    mutable std::array<bool, 256> deger_baytlari_{};
};

} // namespace ormivast::cekirdek::coklu_arama
