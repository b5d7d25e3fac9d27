// Placeholder until the Activity page is built: the page frame, and a refresh that reads the event log and shows
// nothing of it yet.

#include "ormivast/arayuz/ayarlar_olaylar.h"

#include "ormivast/cekirdek/olaylar.h"
#include "ormivast/ceviri.h"

#include <utility>

namespace ormivast::arayuz {

OlaylarSayfasi::OlaylarSayfasi(std::filesystem::path olay_yolu)
    : Sayfa(ceviri::D("ayarlar.olaylar"), ceviri::D("ayarlar.olaylar.aciklama")), olay_yolu_(std::move(olay_yolu)) {
    // Until the event table takes the free height, the title and description stay at the top.
    bitir();
}

void OlaylarSayfasi::yenile() {
    static_cast<void>(cekirdek::olaylar::oku(olay_yolu_));
}

} // namespace ormivast::arayuz
