// The settings window on each of its pages, at the size it opens with on a first start, and its three menus opened.

#include "ormivast/arayuz/ayarlar_penceresi.h"

#include "sahne.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <string>

namespace ormivast::ekran {

namespace {

std::unique_ptr<arayuz::AyarlarPenceresi> pencere() {
    cekirdek::ayarlar::Ayarlar ayarlar;
    ayarlar.sozluk = {"Acme", "Proje X"};
    // No event log: the Activity page shows its empty state.
    const auto olay_yolu = std::filesystem::path(QDir::tempPath().toStdString()) / "ormivast-ekran" / "olaylar.jsonl";
    return std::make_unique<arayuz::AyarlarPenceresi>(ayarlar, olay_yolu, false);
}

// A menu of the bar as it drops down: a popup showing the same entries, keeping their window alive.
class AcikMenu : public QMenu {
public:
    AcikMenu(std::unique_ptr<arayuz::AyarlarPenceresi> p, int i) : pencere_(std::move(p)) {
        addActions(pencere_->menu_cubugu()->actions().at(i)->menu()->actions());
    }

private:
    std::unique_ptr<arayuz::AyarlarPenceresi> pencere_;
};

const bool kayitli = [] {
    for (int i = 0; i < 4; ++i)
        kaydet("ayarlar_penceresi_" + std::to_string(i), [i](const Ortam&) {
            auto p = pencere();
            p->konum_yukle({});
            p->sayfa_goster(i);
            return std::unique_ptr<QWidget>(std::move(p));
        });
    for (int i = 0; i < 3; ++i)
        kaydet("ayarlar_menusu_" + std::to_string(i),
               [i](const Ortam&) { return std::unique_ptr<QWidget>(std::make_unique<AcikMenu>(pencere(), i)); });
    return true;
}();

} // namespace

} // namespace ormivast::ekran
