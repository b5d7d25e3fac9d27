// The settings window on each of its pages, at the size it opens with on a first start.

#include "ormivast/arayuz/ayarlar_penceresi.h"

#include "sahne.h"

#include <QDir>
#include <string>

namespace ormivast::ekran {

namespace {

std::unique_ptr<QWidget> ayarlar_penceresi(int sayfa) {
    cekirdek::ayarlar::Ayarlar ayarlar;
    ayarlar.sozluk = {"Acme", "Proje X"};
    // No event log: the Activity page shows its empty state.
    const auto olay_yolu = std::filesystem::path(QDir::tempPath().toStdString()) / "ormivast-ekran" / "olaylar.jsonl";
    auto p = std::make_unique<arayuz::AyarlarPenceresi>(ayarlar, olay_yolu, false);
    p->konum_yukle({});
    p->sayfa_goster(sayfa);
    return p;
}

const bool kayitli = [] {
    for (int i = 0; i < 4; ++i)
        kaydet("ayarlar_penceresi_" + std::to_string(i), [i](const Ortam&) { return ayarlar_penceresi(i); });
    return true;
}();

} // namespace

} // namespace ormivast::ekran
