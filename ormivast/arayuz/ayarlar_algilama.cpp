// Placeholder until the Detection page is built: the page frame with its title and description.

#include "ormivast/arayuz/ayarlar_algilama.h"

#include "ormivast/ceviri.h"

namespace ormivast::arayuz {

AlgilamaSayfasi::AlgilamaSayfasi(const cekirdek::ayarlar::Ayarlar&)
    : Sayfa(ceviri::D("ayarlar.algilama"), ceviri::D("ayarlar.algilama.aciklama")) {
    bitir();
}

void AlgilamaSayfasi::ayarlari_goster(const cekirdek::ayarlar::Ayarlar&) {}

} // namespace ormivast::arayuz
