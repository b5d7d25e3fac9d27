#pragma once

// What the Activity page shows, worked out from the event records before any widget is touched: the counts of the
// last seven days, the most frequent types of that period's alerts and the rows of the table. A plain function, so
// that the rules (period boundary, badge order, row cap, records of another shape) are tested without widgets.

#include "ormivast/cekirdek/olaylar.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ormivast::arayuz::olay_ozeti {

inline constexpr std::size_t EN_COK_ROZET = 6; // the most type badges shown
inline constexpr std::chrono::days DONEM{7};   // the period the cards and badges cover, back from now

// A record in the shape the program writes: `hedef` a text or null, `turler` a map of whole-number counts. The
// reader checks only `zaman` and `olay`; a hand-edited line may hold anything else.
bool bicimi_dogru(const cekirdek::olaylar::Kayit& kayit);

struct Gorunum {
    std::int64_t uyari = 0;                         // alerts shown in the period
    std::int64_t maskele = 0;                       // texts masked in the period
    std::int64_t yoksay = 0;                        // alerts ignored in the period
    cekirdek::olaylar::Sayimlar rozetler;           // at most EN_COK_ROZET types, highest total first
    std::vector<cekirdek::olaylar::Kayit> satirlar; // the newest records, at most `en_cok_satir`
    bool bos = true;                                // no record at all, old ones included
    int bozuk = 0;                                  // records passed over for their shape
};

// `kayitlar` newest first, as the reader gives them. Records of another shape are passed over (counted in
// `bozuk`). The period runs from the same wall-clock time seven days before `simdi`, inclusive, with no upper
// bound. Types of equal total keep the order in which they are first met going back from the newest alert.
Gorunum hazirla(std::vector<cekirdek::olaylar::Kayit> kayitlar, cekirdek::olaylar::Zaman simdi,
                std::size_t en_cok_satir);

} // namespace ormivast::arayuz::olay_ozeti
