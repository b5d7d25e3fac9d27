// The tray menu in each state of the tray controller: protected with an empty mapping, findings pending with a
// mapping of three entries, and paused with notifications off and alert-everywhere on.

#include "ormivast/arayuz/tepsi_menu.h"
#include "sahne.h"

#include <QMenu>

namespace ormivast::ekran {

namespace {

// The tray menu as it opens: a popup showing the view's entries, keeping the view alive.
class TepsiMenusu : public QMenu {
public:
    TepsiMenusu(bool duraklatildi, std::optional<std::size_t> bekleyen, std::size_t eslesme, bool bildirimler,
                bool her_yerde)
        : gorunum_(bildirimler, her_yerde) {
        const arayuz::tepsi::TepsiDurumu d = arayuz::tepsi::tepsi_durumu(duraklatildi, bekleyen, eslesme);
        gorunum_.goster(d, QIcon());
        gorunum_.isaretle(duraklatildi, bildirimler, her_yerde);
        addActions(gorunum_.menu()->actions());
        setDefaultAction(gorunum_.menu()->defaultAction());
    }

private:
    arayuz::tepsi::TepsiGorunumu gorunum_;
};

const bool kayitli = [] {
    kaydet("tepsi_menusu_etkin", [](const Ortam&) {
        return std::unique_ptr<QWidget>(std::make_unique<TepsiMenusu>(false, std::nullopt, 0, true, false));
    });
    kaydet("tepsi_menusu_bulgu", [](const Ortam&) {
        return std::unique_ptr<QWidget>(std::make_unique<TepsiMenusu>(false, 5, 3, true, false));
    });
    kaydet("tepsi_menusu_duraklatildi", [](const Ortam&) {
        return std::unique_ptr<QWidget>(std::make_unique<TepsiMenusu>(true, std::nullopt, 3, false, true));
    });
    return true;
}();

} // namespace

} // namespace ormivast::ekran
