// Scenes of the theme: the styled components, the check-box and radio frames, the card surface with its focus
// ring, the shields in every state and size, and the application icon.

#include "ormivast/arayuz/bilesenler.h"
#include "ormivast/arayuz/draventi_tema/draventi_tema.h"
#include "ormivast/arayuz/simgeler.h"
#include "sahne.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ormivast::ekran {

namespace {

namespace dt = arayuz::draventi_tema;
namespace bl = arayuz::bilesenler;

// The environment is not used, so these texts stay in English in both language rounds; what
// changes is the token set.
std::unique_ptr<QWidget> bilesenler(const Ortam&) {
    auto pencere = std::make_unique<QWidget>();
    auto* duzen = new QVBoxLayout(pencere.get());
    duzen->setContentsMargins(dt::BOSLUK_16, dt::BOSLUK_16, dt::BOSLUK_16, dt::BOSLUK_16);
    auto* kart = new dt::Kart(QStringLiteral("Card title"));
    kart->duzen->addWidget(new QLabel(QStringLiteral("Body text in the card")));
    kart->duzen->addWidget(bl::ikincil(new QLabel(QStringLiteral("A secondary label that wraps onto a second line "
                                                                 "when the card is narrow."))));
    duzen->addWidget(kart);
    auto* kutular = new QHBoxLayout;
    auto* kutu = new dt::IstatistikKutusu(QStringLiteral("values masked"));
    kutu->ayarla(QStringLiteral("128"), QStringLiteral("since the start"));
    kutular->addWidget(kutu);
    // Never given a value with ayarla, to show the box as it is before the first one arrives.
    kutular->addWidget(new dt::IstatistikKutusu(QStringLiteral("not set yet")));
    duzen->addLayout(kutular);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addWidget(new dt::BirincilDugme(QStringLiteral("Primary")));
    auto* kapali = new dt::BirincilDugme(QStringLiteral("Disabled"));
    kapali->setEnabled(false);
    dugmeler->addWidget(kapali);
    dugmeler->addWidget(new QPushButton(QStringLiteral("Plain button")));
    duzen->addLayout(dugmeler);
    auto* alan = new QLineEdit;
    alan->setPlaceholderText(QStringLiteral("Placeholder text"));
    duzen->addWidget(alan);
    // The tag makes QLabel take the text as rich text, so the picture has a link beside ordinary
    // text.
    auto* link = new QLabel(QStringLiteral("<a href=\"#\">A link</a> beside text"));
    duzen->addWidget(link);
    // With the width fixed, adjustSize can change only the height. The narrow window also makes
    // the secondary label above wrap.
    pencere->setFixedWidth(420);
    pencere->adjustSize();
    return pencere;
}

std::unique_ptr<QWidget> isaretler(const Ortam&) {
    auto pencere = std::make_unique<QWidget>();
    auto* duzen = new QGridLayout(pencere.get());
    // Makes one check box from its text, its state and whether it is enabled. It has no parent
    // until the grid takes it.
    const auto kutu = [](const char* metin, Qt::CheckState durum, bool acik) {
        auto* k = new QCheckBox(QString::fromLatin1(metin));
        // Only the partly checked box is given a third state; the others stay ordinary two-state
        // boxes.
        k->setTristate(durum == Qt::PartiallyChecked);
        k->setCheckState(durum);
        k->setEnabled(acik);
        return k;
    };
    // Check boxes go in column 0 and radio buttons in column 1, with the same state on the same
    // row. Row 2 of column 1 stays empty, because a radio button has no partly checked state.
    duzen->addWidget(kutu("Off", Qt::Unchecked, true), 0, 0);
    duzen->addWidget(kutu("On", Qt::Checked, true), 1, 0);
    duzen->addWidget(kutu("Partly", Qt::PartiallyChecked, true), 2, 0);
    duzen->addWidget(kutu("Off, disabled", Qt::Unchecked, false), 3, 0);
    duzen->addWidget(kutu("On, disabled", Qt::Checked, false), 4, 0);
    const auto radyo = [](const char* metin, bool secili, bool acik) {
        auto* r = new QRadioButton(QString::fromLatin1(metin));
        // By default the radio buttons of one parent form a group with at most one of them
        // checked. Here "On" and "On, disabled" share a window and must both stay checked.
        r->setAutoExclusive(false);
        r->setChecked(secili);
        r->setEnabled(acik);
        return r;
    };
    duzen->addWidget(radyo("Off", false, true), 0, 1);
    duzen->addWidget(radyo("On", true, true), 1, 1);
    duzen->addWidget(radyo("Off, disabled", false, false), 3, 1);
    duzen->addWidget(radyo("On, disabled", true, false), 4, 1);
    auto* liste = new QListWidget;
    for (const auto& [metin, durum] : {std::pair{"Item off", Qt::Unchecked}, std::pair{"Item on", Qt::Checked}}) {
        // Passing the list to the constructor adds the item to it and makes the list its owner.
        auto* oge = new QListWidgetItem(QString::fromLatin1(metin), liste);
        oge->setFlags(oge->flags() | Qt::ItemIsUserCheckable);
        // An item is drawn with a check box once it has a check state, even an unchecked one.
        oge->setCheckState(durum);
    }
    // Makes "Item on" the current row, so one frame is seen on the highlight and the other on the
    // plain background.
    liste->setCurrentRow(1);
    liste->setFixedHeight(64);
    duzen->addWidget(liste, 5, 0, 1, 2);
    return pencere;
}

// A card surface with a focus ring around an inner control outline.
class Yuzey : public QWidget {
protected:
    // Paints from back to front: the surface first, then the text, the filled control, its ring
    // and the line. Anything drawn before yuzey_ciz could be covered by the surface.
    void paintEvent(QPaintEvent*) override {
        QPainter boyaci(this);
        bl::yuzey_ciz(boyaci, *this);
        // Taken from the palette, so the text follows the light or dark set.
        boyaci.setPen(palette().color(QPalette::WindowText));
        boyaci.drawText(QRectF(16, 12, width() - 32, 20), QStringLiteral("Card surface"));
        // The half-pixel offsets put a one-pixel outline on whole pixels instead of spreading it
        // over two.
        const QPainterPath kontrol = bl::yuvarlak(QRectF(16.5, 40.5, 120, 30), 6);
        boyaci.fillPath(kontrol, bl::vurgu());
        // The ring lies 3 pixels outside the control on each side: 16.5 - 3 = 13.5, 40.5 - 3 =
        // 37.5, 120 + 6 = 126 and 30 + 6 = 36. Its corner radius grows from 6 to 8 to go round the
        // control's corners. When the control is moved or resized, these numbers have to follow.
        bl::odak_halkasi(boyaci, palette(), bl::yuvarlak(QRectF(13.5, 37.5, 126, 36), 8));
        boyaci.setPen(QPen(bl::vurgu_ince(), 2));
        boyaci.drawLine(QPointF(160, 56), QPointF(width() - 16, 56));
    }
};

std::unique_ptr<QWidget> yuzey(const Ortam&) {
    auto pencere = std::make_unique<QWidget>();
    auto* duzen = new QVBoxLayout(pencere.get());
    auto* y = new Yuzey;
    // Yuzey gives no size hint, so the layout has to be told its size. At 300 by 90 the ring,
    // which ends at 37.5 + 36 = 73.5, fits, and the line ends at x = 284.
    y->setFixedSize(300, 90);
    duzen->addWidget(y);
    return pencere;
}

// Every size of every shield, drawn in the set in force, then the application icon.
std::unique_ptr<QWidget> kalkanlar(const Ortam&) {
    auto pencere = std::make_unique<QWidget>();
    auto* duzen = new QGridLayout(pencere.get());
    const char* durumlar[] = {"etkin", "uyari", "duraklatildi"};
    // Rows 0 to 2 are the shield states and row 3 is the application icon. The test on `satir`
    // keeps durumlar, which has three entries, from being read at index 3.
    for (int satir = 0; satir < 4; ++satir) {
        const QIcon simge = satir < 3 ? arayuz::simgeler::kalkan_simgesi(QString::fromLatin1(durumlar[satir]))
                                      : arayuz::simgeler::uygulama_simgesi();
        for (int sutun = 0; sutun < static_cast<int>(arayuz::simgeler::BOYUTLAR.size()); ++sutun) {
            const int s = arayuz::simgeler::BOYUTLAR[static_cast<std::size_t>(sutun)];
            auto* etiket = new QLabel;
            // A device pixel ratio of 1.0 asks for the picture in real pixels, so each size is
            // shown as itself and not scaled for the screen.
            etiket->setPixmap(simge.pixmap(QSize(s, s), 1.0));
            etiket->setAlignment(Qt::AlignCenter);
            duzen->addWidget(etiket, satir, sutun);
        }
    }
    return pencere;
}

// The registrations run from left to right, and each one depends on the kaydet before it returning
// true, which it does even for a name already taken.
const bool kayitli = kaydet("tema_bilesenler", bilesenler) && kaydet("tema_isaretler", isaretler) &&
                     kaydet("tema_yuzey", yuzey) && kaydet("tema_kalkanlar", kalkanlar);

} // namespace

} // namespace ormivast::ekran
