#pragma once

// The scan: a text and an ordered rule list in, non-overlapping findings sorted by position out.

#include <cstddef>
#include <string>

namespace ormivast::cekirdek::tespit {

// One finding: positions only, never the value, so a finding can be logged safely. Offsets are code points of the
// scanned text; `son` is exclusive.
struct Bulgu {
    std::string tur;
    std::string etiket;
    std::size_t bas = 0;
    std::size_t son = 0;

    friend bool operator==(const Bulgu&, const Bulgu&) = default;
};

} // namespace ormivast::cekirdek::tespit
