// The help window on two topics, the What's-new window, the About box and the three steps of the introduction. The
// introduction's second step is shown with Windows clipboard history on, so its button is in the picture.

#include "ormivast/arayuz/yardim.h"

#include "ormivast/arayuz/hakkinda.h"
#include "ormivast/arayuz/tanitim.h"
#include "ormivast/sistem/masaustu.h"
#include "ormivast/urun.h"
#include "ormivast/yollar.h"
#include "sahne.h"

namespace ormivast::ekran {

namespace {

namespace y = arayuz::yardim;
namespace masaustu = sistem::masaustu;

std::unique_ptr<QWidget> yardim(const char* stem) {
    auto p = std::make_unique<y::YardimPenceresi>();
    p->konu_ac(QString::fromLatin1(stem));
    return p;
}

std::unique_ptr<QWidget> tanitim(int adim) {
    masaustu::duzenle([](masaustu::Masaustu& m) {
        m.kayit[u"Software\\Microsoft\\Clipboard"][u"EnableClipboardHistory"] = {masaustu::KayitTuru::Dword, {}, 1};
    });
    auto p = std::make_unique<arayuz::tanitim::TanitimPenceresi>();
    p->goster(adim);
    return p;
}

const bool kayitli[] = {
    kaydet("yardim_baslarken", [](const Ortam&) { return yardim("01-baslarken"); }),
    kaydet("yardim_gizlilik", [](const Ortam&) { return yardim("06-gizlilik-ve-dosyalar"); }),
    kaydet("yardim_yapay_zeka", [](const Ortam&) { return yardim("05-yapay-zeka-istemcileri"); }),
    kaydet("yenilikler",
           [](const Ortam&) {
               return std::make_unique<y::YeniliklerPenceresi>(QString::fromUtf8(SURUM.data(), SURUM.size()));
           }),
    kaydet("hakkinda",
           [](const Ortam&) { return std::make_unique<arayuz::hakkinda::HakkindaPenceresi>(yollar::veri_dizini()); }),
    kaydet("tanitim_1", [](const Ortam&) { return tanitim(0); }),
    kaydet("tanitim_2", [](const Ortam&) { return tanitim(1); }),
    kaydet("tanitim_3", [](const Ortam&) { return tanitim(2); }),
};

} // namespace

} // namespace ormivast::ekran
