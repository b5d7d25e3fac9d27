#pragma once

// The scan: a text and an ordered rule list in, non-overlapping findings sorted by position out.

#include "ormivast/cekirdek/desenler.h"
#include "ormivast/cekirdek/duzenli.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ormivast::cekirdek::tespit {

// One finding: positions only, never the value, so a finding can be logged safely. Offsets are code points of the
// scanned text; `son` is exclusive.
struct Bulgu {
    desenler::Ad tur;
    desenler::Ad etiket;
    std::size_t bas = 0;
    std::size_t son = 0;

    friend bool operator==(const Bulgu&, const Bulgu&) = default;
};

// Scans `metin` with every rule and returns the findings sorted by `bas`, no two overlapping (touching is allowed).
// A value found once is found wherever it stands: every other exact, case-sensitive occurrence of a finding's value
// is a candidate of the same type and label, ahead of the rules' own, as exact-value rules put first in a second scan
// would find it; so a text scanned again with its found values as such rules gives the same findings.
// Where findings overlap, the longer wins, then the one of the earlier rule, then the one its rule produced first.
// Errors of patterns, finders and validators reach the caller. A rule with neither pattern nor finder, a finder span
// outside the text or ending before it starts, and a group number the pattern does not have are DegerHatasi.
// Pure: any number of threads may scan with the same rules at once.
std::vector<Bulgu> tespit(std::u32string_view metin,
                          const std::vector<desenler::Kural>& kurallar = desenler::KURALLAR());
// The same over a text the caller prepared (its narrow copy made while it was decoded), which is gone before the
// findings are made.
std::vector<Bulgu> tespit(std::unique_ptr<const duzenli::Konu> konu,
                          const std::vector<desenler::Kural>& kurallar = desenler::KURALLAR());

namespace detail {

// The lengths to try for a candidate of a trimmed rule, produced one at a time: its whole length, then each offset
// from the end down to 1 where a space (U+0020) or a hyphen-minus stands.
class AdaySonlar {
public:
    class Yineleyici {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::size_t;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::size_t*;
        using reference = std::size_t;

        Yineleyici() = default;
        Yineleyici(std::u32string_view deger, std::size_t uzunluk) : deger_(deger), uzunluk_(uzunluk), bitti_(false) {}

        std::size_t operator*() const noexcept { return uzunluk_; }
        Yineleyici& operator++() noexcept;
        Yineleyici operator++(int) noexcept {
            Yineleyici eski = *this;
            ++*this;
            return eski;
        }
        friend bool operator==(const Yineleyici& a, const Yineleyici& b) noexcept {
            return a.bitti_ == b.bitti_ && (a.bitti_ || a.uzunluk_ == b.uzunluk_);
        }

    private:
        std::u32string_view deger_;
        std::size_t uzunluk_ = 0;
        bool bitti_ = true;
    };

    explicit AdaySonlar(std::u32string_view deger) : deger_(deger) {}
    Yineleyici begin() const noexcept { return {deger_, deger_.size()}; }
    Yineleyici end() const noexcept { return {}; }

private:
    std::u32string_view deger_;
};

AdaySonlar aday_sonlar(std::u32string_view deger);

// The candidate spans of one rule: the finder's spans as they are, or the pattern's matches left to right (each
// search starting where the previous match ended), with the group choice and the left-boundary test applied.
std::vector<desenler::Aralik> araliklar(std::u32string_view metin, const duzenli::Konu& konu,
                                        const desenler::Kural& kural);

// The findings of one rule after validation and trimming, in the order the rule produced them. For a trimmed
// pattern rule a finding shorter than its match makes the search go on at the end of the finding, so a value that
// the longer match swallowed is still found.
std::vector<Bulgu> eslesmeler(std::u32string_view metin, const duzenli::Konu& konu, const desenler::Kural& kural);

// Whether a scan may leave out looking for its findings' values where a cheaper look at the text shows that the
// search would find just those findings (on; tests turn it off to hold both ways to one answer).
void tekrar_kestirmesi(bool acik) noexcept;

} // namespace detail

} // namespace ormivast::cekirdek::tespit
