// The paint helpers shared by the painted widgets, and the card surface.

#include "ormivast/arayuz/bilesenler.h"
#include "ormivast/arayuz/draventi_tema/tema.h"
#include "tema_ortami.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>

namespace ormivast::arayuz::bilesenler {
namespace {

namespace dt = draventi_tema;

using Yardimcilar = test::TemaKurulu;
using test::sema_ol;

// Only Window is replaced, in all colour groups; the other roles keep their defaults and are the
// same for each colour passed in.
QPalette pencere_rengi(QColor renk) {
    QPalette pal;
    pal.setColor(QPalette::Window, renk);
    return pal;
}

TEST_F(Yardimcilar, DarknessIsAWindowLightnessBelow128) {
    // Greys with saturation 0 make lightness the only difference, and 127 and 128 are the two
    // sides of the limit.
    EXPECT_TRUE(koyu_mu(pencere_rengi(QColor::fromHsl(0, 0, 127))));
    EXPECT_FALSE(koyu_mu(pencere_rengi(QColor::fromHsl(0, 0, 128))));
    EXPECT_FALSE(koyu_mu(dt::detail::palet_kur(dt::Sema::Acik)));
    EXPECT_TRUE(koyu_mu(dt::detail::palet_kur(dt::Sema::Koyu)));
}

TEST_F(Yardimcilar, AccentsComeFromTheSetInForceWhateverThePalette) {
    QPalette pal = QApplication::palette();
    // The Inactive group is made current to show that the accent does not depend on the palette's
    // group.
    pal.setCurrentColorGroup(QPalette::Inactive);
    EXPECT_EQ(vurgu(), QColor("#2B62D9"));
    EXPECT_EQ(vurgu(pal), QColor("#2B62D9"));
    EXPECT_EQ(vurgu_ince(), QColor("#3A7BFD"));
    // pal was copied under the light scheme and is not refreshed, yet vurgu(pal) must now give the
    // dark accent.
    sema_ol(dt::Sema::Koyu);
    EXPECT_EQ(vurgu(pal), QColor("#8AB4FF"));
    EXPECT_EQ(vurgu_ince(), QColor("#8AB4FF"));
}

TEST_F(Yardimcilar, IkincilMutesTheSameLabel) {
    QLabel etiket(QStringLiteral("text"));
    EXPECT_EQ(ikincil(&etiket), &etiket);
    EXPECT_EQ(etiket.foregroundRole(), QPalette::PlaceholderText);
    EXPECT_TRUE(etiket.wordWrap());
    EXPECT_EQ(etiket.text(), "text");
}

TEST_F(Yardimcilar, SurfaceIsBaseWhenLightAndALighterWindowWhenDark) {
    QPalette acik = dt::detail::palet_kur(dt::Sema::Acik);
    acik.setColor(QPalette::Base, QColor("#123456")); // light: exactly Base, whatever it holds
    // Lightness 238 keeps this palette on the light side although its Base is dark: Window decides
    // the case, not Base.
    acik.setColor(QPalette::Window, QColor("#EEEEEE"));
    EXPECT_EQ(yuzey(acik), QColor("#123456"));
    QPalette koyu = dt::detail::palet_kur(dt::Sema::Koyu);
    // Red would show at once if the dark case still read Base. The expected colour has its HSV
    // value raised by 35 percent, from 23 to about 31.
    koyu.setColor(QPalette::Base, QColor("#FF0000"));
    EXPECT_EQ(yuzey(koyu), QColor("#0B1017").lighter(135));
}

TEST_F(Yardimcilar, RoundedRectangleAndFocusRingLeaveThePainterAsItWas) {
    const QPainterPath yol = yuvarlak(QRectF(0.5, 0.5, 39, 19), 6);
    EXPECT_EQ(yol.boundingRect(), QRectF(0.5, 0.5, 39, 19));
    // The corner's arc is centred on (6.5, 6.5); (1, 1) is 5.5 × √2 ≈ 7.8 away, beyond the radius
    // of 6.
    EXPECT_FALSE(yol.contains(QPointF(1, 1))); // the corner is cut by the radius
    EXPECT_TRUE(yol.contains(QPointF(20, 1)));

    QImage r(40, 20, QImage::Format_ARGB32);
    r.fill(Qt::transparent);
    QPainter boyaci(&r);
    // Pen, brush and opacity are all set to unusual values, so one left unrestored cannot pass for
    // a default. The green brush would also fill the ring's inside if it were used.
    boyaci.setPen(QPen(Qt::red, 5, Qt::DashLine));
    boyaci.setBrush(Qt::green);
    boyaci.setOpacity(0.5);
    QPalette pal;
    pal.setColor(QPalette::WindowText, QColor("#102030"));
    odak_halkasi(boyaci, pal, yuvarlak(QRectF(2, 2, 36, 16), 4));
    EXPECT_EQ(boyaci.pen(), QPen(Qt::red, 5, Qt::DashLine));
    EXPECT_EQ(boyaci.brush(), QBrush(Qt::green));
    EXPECT_EQ(boyaci.opacity(), 0.5);
    boyaci.end();
    EXPECT_EQ(qAlpha(r.pixel(20, 10)), 0); // no fill inside the ring
    EXPECT_GT(qAlpha(r.pixel(20, 2)), 0);  // the ring itself
}

// Keeps the painter's state as yuzey_ciz leaves it, because the painter exists only during
// paintEvent. The fields hold nothing useful until the widget has been rendered.
class Kart : public QWidget {
public:
    QPen kalem;
    QBrush firca;
    bool yumusak = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter boyaci(this);
        yuzey_ciz(boyaci, *this);
        kalem = boyaci.pen();
        firca = boyaci.brush();
        yumusak = boyaci.renderHints().testFlag(QPainter::Antialiasing);
    }
};

TEST_F(Yardimcilar, CardSurfaceIsFilledAndBorderedAndHandsBackTheBorderPen) {
    sema_ol(dt::Sema::Koyu);
    Kart kart;
    kart.setPalette(QApplication::palette());
    kart.resize(60, 40);
    QImage r(60, 40, QImage::Format_ARGB32);
    r.setDevicePixelRatio(1);
    r.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the window colour out of the image;
    // otherwise the corners could not stay transparent.
    kart.render(&r, {}, {}, QWidget::DrawChildren);
    // rgb() has full alpha, so equality also proves that the fill is opaque.
    EXPECT_EQ(r.pixel(30, 20), QColor("#0B1017").lighter(135).rgb());
    // 8-px corners: the corner pixel stays empty, the border runs along the edges.
    EXPECT_EQ(qAlpha(r.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(r.pixel(1, 1)), 0);
    EXPECT_GT(qAlpha(r.pixel(30, 0)), 0);
    QColor kenar = kart.palette().color(QPalette::Mid);
    kenar.setAlpha(90);
    // Comparing whole pens checks width and line style along with the colour.
    EXPECT_EQ(kart.kalem, QPen(kenar));
    EXPECT_EQ(kart.firca.style(), Qt::NoBrush);
    EXPECT_TRUE(kart.yumusak);
}

} // namespace
} // namespace ormivast::arayuz::bilesenler
