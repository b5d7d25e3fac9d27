/*
 * Checks the three button classes by their fixed properties and size hints, by keyboard and focus
 * behaviour in a live dialog, and by the pixels they paint. The focus tests build a fresh Pencere,
 * whose constructor waits until the window is active. The painting tests need no real mouse: they
 * set WA_UnderMouse, setDown and setEnabled by hand, draw with ciz and read single pixels. Such a
 * state stays on the widget until it is reset, so the order of the calls decides which combination
 * each check sees.
 */
#include "ormivast/arayuz/bilesenler.h"
#include "tests/arayuz/bilesenler_ortak.h"

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ormivast::arayuz::bilesenler {
namespace {

using test::ciz;
using test::TemaFixture;

class Dugmeler : public TemaFixture {};

TEST_F(Dugmeler, PolitikalarImleclerVeOzellikler) {
    Dugme odakli("Tamam");
    Dugme odaksiz("Yoksay", false, nullptr, false);
    Dugme birincil("Maskele", true);
    Kapat kapat;
    GezinmeDugmesi gezinme("Genel");
    struct Satir {
        QAbstractButton* w;
        Qt::FocusPolicy odak;
        bool isaretlenebilir;
        bool ozel_tekil;
    };
    for (const Satir& s : {Satir{&odakli, Qt::StrongFocus, false, false}, Satir{&odaksiz, Qt::NoFocus, false, false},
                           Satir{&birincil, Qt::StrongFocus, false, false}, Satir{&kapat, Qt::NoFocus, false, false},
                           Satir{&gezinme, Qt::StrongFocus, true, true}}) {
        // Puts the class name into a failure message, since all rows share the same checks.
        SCOPED_TRACE(s.w->metaObject()->className());
        EXPECT_EQ(s.w->focusPolicy(), s.odak);
        EXPECT_EQ(s.w->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_TRUE(s.w->testAttribute(Qt::WA_Hover));
        EXPECT_EQ(s.w->isCheckable(), s.isaretlenebilir);
        EXPECT_EQ(s.w->autoExclusive(), s.ozel_tekil);
    }
    EXPECT_EQ(odakli.text(), "Tamam");
    EXPECT_EQ(odakli.accessibleName(), "Tamam");
    // The accessible name is set from the constructor's text and does not follow later changes of
    // it.
    odakli.setText("Başka");
    EXPECT_EQ(odakli.accessibleName(), "Tamam");
    EXPECT_TRUE(kapat.text().isEmpty());
    EXPECT_TRUE(kapat.accessibleName().isEmpty());
    EXPECT_EQ(kapat.minimumSize(), QSize(26, 26));
    EXPECT_EQ(kapat.maximumSize(), QSize(26, 26));
    EXPECT_TRUE(birincil.birincil());
    EXPECT_FALSE(odakli.birincil());
}

TEST_F(Dugmeler, BoyutlarYaziOlcusunden) {
    Dugme kisa("OK");
    const QFontMetrics olcu(kisa.font());
    // The width is the text plus 32 but at least 84, so the minimum decides only for text narrower
    // than 52. This guards against a test font so wide that the next check would measure the other
    // case.
    ASSERT_LT(olcu.horizontalAdvance("OK"), 52);
    EXPECT_EQ(kisa.sizeHint(), QSize(84, olcu.height() + 14));

    const QString uzun = "Bir düğmenin kendi genişliğini aşan uzunca metni";
    Dugme ikincil(uzun);
    EXPECT_EQ(ikincil.font().weight(), QApplication::font().weight());
    EXPECT_EQ(ikincil.sizeHint(), QSize(olcu.horizontalAdvance(uzun) + 32, olcu.height() + 14));

    // The primary button is measured in its demi-bold copy of the font.
    Dugme birincil(uzun, true);
    EXPECT_EQ(birincil.font().weight(), QFont::DemiBold);
    QFont kalin = QApplication::font();
    kalin.setWeight(QFont::DemiBold);
    const QFontMetrics kalin_olcu(kalin);
    EXPECT_EQ(birincil.sizeHint(), QSize(kalin_olcu.horizontalAdvance(uzun) + 32, kalin_olcu.height() + 14));
    // Shows that the two weights really measure differently here; with equal widths the exact
    // check above could pass on the wrong font.
    EXPECT_GT(birincil.sizeHint().width(), ikincil.sizeHint().width());

    GezinmeDugmesi bos("");
    // A navigation button has no minimum of 84: empty text leaves just the 40 px of padding.
    EXPECT_EQ(bos.sizeHint(), QSize(40, olcu.height() + 16));
    GezinmeDugmesi gezinme("Algılama");
    const QSize once = gezinme.sizeHint();
    EXPECT_EQ(once, QSize(olcu.horizontalAdvance("Algılama") + 40, olcu.height() + 16));
    // The hint must not depend on the checked state, or selecting an entry would shift the layout
    // around it.
    gezinme.setChecked(true);
    EXPECT_EQ(gezinme.sizeHint(), once);
}

// A dialog with a default button and three of ours, the middle one made without focus.
struct Pencere {
    // The dialog must stay the first member: members are initialised in order of declaration and
    // the buttons take its address as parent. It also deletes them, so the raw pointers need no
    // cleanup.
    QDialog dialog;
    QPushButton* varsayilan = new QPushButton("Varsayılan", &dialog);
    Dugme* bir = new Dugme("Bir", false, &dialog);
    Dugme* odaksiz = new Dugme("Odaksız", true, &dialog, false);
    Dugme* uc = new Dugme("Üç", false, &dialog);

    // Waits for activation because a widget only gets the keyboard focus in an active window. The
    // check is an EXPECT since gtest's ASSERT macros cannot be used in a constructor, so a failure
    // here does not stop the test.
    Pencere() {
        auto* duzen = new QVBoxLayout(&dialog);
        for (QWidget* w : std::initializer_list<QWidget*>{varsayilan, bir, odaksiz, uc})
            duzen->addWidget(w);
        // A dialog clicks its default button when a Return key press reaches it unhandled, which
        // is what the key test looks for.
        varsayilan->setDefault(true);
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
};

TEST_F(Dugmeler, ReturnVeEnterBirKezTiklarVarsayilanaUlasmaz) {
    for (const Qt::Key tus : {Qt::Key_Return, Qt::Key_Enter}) {
        // A new dialog for each key, so that the spies start at zero and no focus or pressed state
        // carries over.
        Pencere p;
        QSignalSpy bir(p.bir, &QAbstractButton::clicked);
        QSignalSpy varsayilan(p.varsayilan, &QAbstractButton::clicked);
        QSignalSpy kabul(&p.dialog, &QDialog::accepted);
        p.bir->setFocus();
        // Sends both press and release, yet the button is still down afterwards; its release and
        // the click are therefore waited for below.
        QTest::keyClick(p.bir, tus);
        EXPECT_TRUE(p.bir->isDown()); // the pressed look shows at once
        QTRY_COMPARE(bir.count(), 1);
        // Leaves time for a second, late click to arrive before the count is checked again.
        QTest::qWait(150);
        EXPECT_EQ(bir.count(), 1);
        EXPECT_FALSE(p.bir->isDown());
        EXPECT_EQ(varsayilan.count(), 0);
        EXPECT_EQ(kabul.count(), 0);
        EXPECT_TRUE(p.dialog.isVisible());
    }
}

// Unlike Return, Space clicks on release: the press only lowers the button, so the count is still
// 0 in between.
TEST_F(Dugmeler, BoslukTabanSinifinYolundanTiklar) {
    Pencere p;
    QSignalSpy bir(p.bir, &QAbstractButton::clicked);
    p.bir->setFocus();
    QTest::keyPress(p.bir, Qt::Key_Space);
    EXPECT_TRUE(p.bir->isDown());
    EXPECT_EQ(bir.count(), 0);
    QTest::keyRelease(p.bir, Qt::Key_Space);
    EXPECT_EQ(bir.count(), 1);
}

TEST_F(Dugmeler, OdaksizDugmeTablaAtlanirVeTiklamaOdagiAlmaz) {
    Pencere p;
    p.bir->setFocus();
    ASSERT_TRUE(p.bir->hasFocus());
    // The focusless button was created between these two, so without its policy Tab would stop
    // there first.
    QTest::keyClick(p.bir, Qt::Key_Tab);
    EXPECT_TRUE(p.uc->hasFocus());

    QSignalSpy odaksiz(p.odaksiz, &QAbstractButton::clicked);
    QTest::mouseClick(p.odaksiz, Qt::LeftButton);
    EXPECT_EQ(odaksiz.count(), 1);
    EXPECT_TRUE(p.uc->hasFocus());

    // A focusable button takes the focus with a click and keeps it.
    QTest::mouseClick(p.bir, Qt::LeftButton);
    EXPECT_TRUE(p.bir->hasFocus());
}

// The middle of the left rounded end, away from the text.
QPoint kenar(const QWidget& w) {
    // The spot is clear of the text only if the button has its padding, so the tests resize to the
    // size hint before drawing.
    return {5, w.height() / 2};
}

TEST_F(Dugmeler, BirincilDugmeninDolgusuHerIkiSette) {
    // One button through both sets: the switch shows at its next paint, nothing rebuilt.
    Dugme d("Maskele", true);
    d.resize(d.sizeHint());
    for (const bool koyu : {false, true}) {
        SCOPED_TRACE(koyu ? "koyu" : "acik");
        tema_kur(koyu);
        // Read after tema_kur, so the expected colour belongs to the set now in force.
        const QColor dolgu = vurgu();
        test::esit(ciz(d).pixelColor(kenar(d)), dolgu);
        d.setAttribute(Qt::WA_UnderMouse, true);
        test::esit(ciz(d).pixelColor(kenar(d)), dolgu.lighter(112));
        d.setDown(true); // pressed wins over hovered
        test::esit(ciz(d).pixelColor(kenar(d)), dolgu.darker(115));
        d.setAttribute(Qt::WA_UnderMouse, false);
        test::esit(ciz(d).pixelColor(kenar(d)), dolgu.darker(115));
        d.setDown(false);
        d.setEnabled(false); // the tokens have no disabled form
        test::esit(ciz(d).pixelColor(kenar(d)), dolgu);
        // The same button goes through the second set, which must start from an enabled one.
        d.setEnabled(true);
    }
}

TEST_F(Dugmeler, IkincilDugmeDolgusuVeCercevesi) {
    Dugme d("Yoksay");
    d.resize(d.sizeHint());
    const QColor metin = d.palette().color(QPalette::WindowText);
    EXPECT_EQ(ciz(d).pixelColor(kenar(d)).alpha(), 0);
    d.setAttribute(Qt::WA_UnderMouse, true);
    test::yakin(ciz(d).pixelColor(kenar(d)), metin, 20);
    // Hover is still on here, so 40 instead of 20 also shows that pressed wins over hovered.
    d.setDown(true);
    test::yakin(ciz(d).pixelColor(kenar(d)), metin, 40);
    // The outline crosses the middle of the left edge: a 1 px pen on the half-pixel line.
    d.setDown(false);
    d.setAttribute(Qt::WA_UnderMouse, false);
    test::yakin(ciz(d).pixelColor(0, d.height() / 2), metin, 70);
}

TEST_F(Dugmeler, KapatCemberiYalnizcaUstundeykenBasiliGorunumuYok) {
    Kapat k;
    const QImage normal = ciz(k);
    EXPECT_EQ(normal.pixelColor(3, 13).alpha(), 0);
    // The cross runs through the centre, in the muted colour.
    test::yakin(normal.pixelColor(13, 13), k.palette().color(QPalette::PlaceholderText), 255, 60);
    // Whole images are compared: being held down changes no pixel, neither without hover here nor
    // with it below. Pixel (3, 13) lies 10 px left of the centre, inside the hover circle but off
    // the cross.
    k.setDown(true);
    EXPECT_EQ(ciz(k), normal);
    k.setAttribute(Qt::WA_UnderMouse, true);
    const QImage ustunde = ciz(k);
    test::yakin(ustunde.pixelColor(3, 13), k.palette().color(QPalette::WindowText), 28);
    k.setDown(false);
    EXPECT_EQ(ciz(k), ustunde);
}

TEST_F(Dugmeler, GezinmeDugmesiDurumlari) {
    // Auto-exclusive buttons form a group through their common parent, so both are created in this
    // one.
    QWidget kap;
    auto* a = new GezinmeDugmesi("Genel", &kap);
    auto* b = new GezinmeDugmesi("Olaylar", &kap);
    // A fixed size, independent of the font, because the pixel positions below rely on a height of
    // 40.
    a->resize(160, 40);
    const QColor metin = a->palette().color(QPalette::WindowText);
    const QImage dinlenik = ciz(*a);
    EXPECT_EQ(dinlenik.pixelColor(6, 3).alpha(), 0);
    a->setDown(true); // holding the button down changes nothing
    EXPECT_EQ(ciz(*a), dinlenik);
    a->setDown(false);
    a->setAttribute(Qt::WA_UnderMouse, true);
    test::yakin(ciz(*a).pixelColor(6, 3), metin, 11);

    a->click();
    ASSERT_TRUE(a->isChecked());
    const QImage secili_ustunde = ciz(*a);
    a->setAttribute(Qt::WA_UnderMouse, false);
    const QImage secili = ciz(*a);
    // Once selected, the button ignores hover: both images must match exactly.
    EXPECT_EQ(secili, secili_ustunde);
    test::yakin(secili.pixelColor(6, 3), metin, 22);
    // The accent bar: 3 × 16 at the left edge (from x 0.5), vertically centred (y 12 to 28 of 40), radius 1.5.
    for (const QPoint nokta : {QPoint(1, 20), QPoint(2, 14), QPoint(2, 25)})
        test::esit(secili.pixelColor(nokta), vurgu_ince());
    // Just outside the bar: the row above it, the first row below it and a column to its right,
    // which ends at x 3.5. Columns 0 and 3 are only half covered, so neither list uses them.
    for (const QPoint nokta : {QPoint(2, 11), QPoint(2, 28), QPoint(4, 20)})
        EXPECT_NE(secili.pixelColor(nokta).rgba(), vurgu_ince().rgba());

    // Auto-exclusive: checking the other one unchecks this one; clicking the checked one keeps it checked.
    b->click();
    EXPECT_FALSE(a->isChecked());
    b->click();
    EXPECT_TRUE(b->isChecked());
}

} // namespace
} // namespace ormivast::arayuz::bilesenler
