/*
 * Turns event records into the figures and rows of a view. Misshapen records are dropped first, so
 * totals and rows come only from what remains. The list is cut to the row cap last, so the counts
 * still cover records beyond it.
 */
#include "ormivast/arayuz/olay_ozeti.h"

#include <algorithm>

namespace ormivast::arayuz::olay_ozeti {

namespace olaylar = cekirdek::olaylar;

bool bicimi_dogru(const olaylar::Kayit& kayit) {
    const auto& n = kayit.nesne;
    const auto hedef = n.find("hedef");
    if (hedef == n.end() || !(hedef->is_string() || hedef->is_null()))
        return false;
    const auto turler = n.find("turler");
    if (turler == n.end() || !turler->is_object())
        return false;
    // An empty map passes; a count written as 2.0 fails, being a float.
    return std::all_of(turler->begin(), turler->end(), [](const auto& sayi) { return sayi.is_number_integer(); });
}

Gorunum hazirla(std::vector<olaylar::Kayit> kayitlar, olaylar::Zaman simdi, std::size_t en_cok_satir) {
    Gorunum g;
    const auto bozuk =
        std::remove_if(kayitlar.begin(), kayitlar.end(), [](const olaylar::Kayit& k) { return !bicimi_dogru(k); });
    // Taken before the erase, while the tail still exists: 10 records with 2 misshapen give 2.
    g.bozuk = static_cast<int>(kayitlar.end() - bozuk);
    kayitlar.erase(bozuk, kayitlar.end());
    g.bos = kayitlar.empty();

    const olaylar::Ozet ozet = olaylar::ozet(kayitlar, simdi - DONEM);
    for (const auto& [olay, sayi] : ozet.olay_sayilari) {
        if (olay == "uyari")
            g.uyari = sayi;
        else if (olay == "maskele")
            g.maskele = sayi;
        else if (olay == "yoksay")
            g.yoksay = sayi;
    }
    g.rozetler = ozet.tur_toplamlari;
    // Stable, so ties keep the order `ozet` gave: totals 3, 5, 3 become 5, 3, 3 with the first 3
    // still ahead.
    std::stable_sort(g.rozetler.begin(), g.rozetler.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (g.rozetler.size() > EN_COK_ROZET)
        g.rozetler.resize(EN_COK_ROZET);

    if (kayitlar.size() > en_cok_satir)
        kayitlar.resize(en_cok_satir);
    g.satirlar = std::move(kayitlar);
    return g;
}

} // namespace ormivast::arayuz::olay_ozeti
