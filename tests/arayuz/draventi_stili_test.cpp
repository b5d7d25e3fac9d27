// The check-box and radio frames of the theme style, checked by pixel samples: each indicator is drawn once by
// Fusion alone and once by the theme style, and the frame pixels of the second are the muted text colour over the
// first.

#include "ormivast/arayuz/draventi_tema/stil.h"
#include "ormivast/arayuz/draventi_tema/tema.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <gtest/gtest.h>
#include <memory>

namespace ormivast::arayuz::draventi_tema {
namespace {

constexpr int KENAR = 16; // the indicator's square, drawn at (4, 4)

struct Cizim {
    QImage resim;
    QPen kalem;
    QBrush firca;
    QPainter::RenderHints ipuclari;
};

Cizim ciz(const QStyle& stil, QStyle::PrimitiveElement oge, QStyle::State durum) {
    QStyleOptionButton secenek;
    secenek.rect = QRect(4, 4, KENAR, KENAR);
    secenek.state = durum;
    secenek.palette = QApplication::palette();
    QImage resim(KENAR + 8, KENAR + 8, QImage::Format_ARGB32_Premultiplied);
    resim.setDevicePixelRatio(1);
    resim.fill(QApplication::palette().color(QPalette::Window));
    QPainter boyaci(&resim);
    const QPen kalem(Qt::red, 3);
    boyaci.setPen(kalem);
    boyaci.setBrush(Qt::green);
    stil.drawPrimitive(oge, &secenek, &boyaci, nullptr);
    Cizim c{QImage(), boyaci.pen(), boyaci.brush(), boyaci.renderHints()};
    boyaci.end();
    c.resim = resim;
    return c;
}

// `renk` at `alfa` over `alt`, per channel.
QColor karisim(QColor alt, QColor renk, int alfa) {
    const auto k = [alfa](int a, int r) { return (r * alfa + a * (255 - alfa) + 127) / 255; };
    return QColor(k(alt.red(), renk.red()), k(alt.green(), renk.green()), k(alt.blue(), renk.blue()));
}

void yakin(QColor a, QColor b, const char* nerede) {
    EXPECT_LE(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()), 6)
        << nerede << ": " << a.name().toStdString() << " vs " << b.name().toStdString();
}

class DraventiStiliTest : public ::testing::Test {
protected:
    std::unique_ptr<QStyle> fusion{QStyleFactory::create(QStringLiteral("Fusion"))};
    DraventiStili stil{QStyleFactory::create(QStringLiteral("Fusion"))};
    const QStyle::State acik = QStyle::State_Enabled | QStyle::State_Off;
};

TEST_F(DraventiStiliTest, CheckFramesLieOnTheOuterPixelsInTheMutedColour) {
    const QColor soluk = renk(etkin_belirtecler().metin_soluk);
    for (const auto oge : {QStyle::PE_IndicatorCheckBox, QStyle::PE_IndicatorItemViewItemCheck}) {
        for (const QStyle::State isaret : {QStyle::State_Off, QStyle::State_On, QStyle::State_NoChange}) {
            const QImage taban = ciz(*fusion, oge, QStyle::State_Enabled | isaret).resim;
            const QImage yeni = ciz(stil, oge, QStyle::State_Enabled | isaret).resim;
            // Left, top, right and bottom edges of the rect less one pixel at the right and the bottom.
            for (const QPoint p : {QPoint(4, 12), QPoint(12, 4), QPoint(4 + KENAR - 1, 12), QPoint(12, 4 + KENAR - 1)})
                EXPECT_EQ(yeni.pixelColor(p), soluk) << oge << " " << isaret << " " << p.x() << "," << p.y();
            // Inside, Fusion's fill and tick are untouched; outside nothing is drawn.
            for (int y = 5; y < 4 + KENAR - 1; ++y)
                for (int x = 5; x < 4 + KENAR - 1; ++x)
                    ASSERT_EQ(yeni.pixel(x, y), taban.pixel(x, y)) << x << "," << y;
            EXPECT_EQ(yeni.pixel(3, 12), taban.pixel(3, 12));
            EXPECT_EQ(yeni.pixel(4 + KENAR, 12), taban.pixel(4 + KENAR, 12));
        }
    }
}

TEST_F(DraventiStiliTest, ADisabledFrameIsTheMutedColourAtAlpha110) {
    const QColor soluk = renk(etkin_belirtecler().metin_soluk);
    const QStyle::State kapali = QStyle::State_Off;
    const QImage taban = ciz(*fusion, QStyle::PE_IndicatorCheckBox, kapali).resim;
    const QImage yeni = ciz(stil, QStyle::PE_IndicatorCheckBox, kapali).resim;
    yakin(yeni.pixelColor(4, 12), karisim(taban.pixelColor(4, 12), soluk, 110), "left edge");
    yakin(yeni.pixelColor(12, 4), karisim(taban.pixelColor(12, 4), soluk, 110), "top edge");
}

TEST_F(DraventiStiliTest, RadioFrameIsAnAntialiasedInscribedCircle) {
    const QColor soluk = renk(etkin_belirtecler().metin_soluk);
    const QImage taban = ciz(*fusion, QStyle::PE_IndicatorRadioButton, acik).resim;
    const QImage yeni = ciz(stil, QStyle::PE_IndicatorRadioButton, acik).resim;
    // The circle's 1-px stroke is centred on the middle of each side of the rect less one pixel, so half of it
    // covers that side's pixel: a blend at least a third of the way from what lay there to the frame colour.
    const auto uzaklik = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    const int orta = 4 + (KENAR - 1) / 2;
    for (const QPoint p : {QPoint(orta, 4), QPoint(4, orta), QPoint(4 + KENAR - 2, orta), QPoint(orta, 4 + KENAR - 2)})
        EXPECT_LE(uzaklik(yeni.pixelColor(p), soluk) * 3, uzaklik(taban.pixelColor(p), soluk) * 2)
            << p.x() << "," << p.y();
    EXPECT_EQ(yeni.pixel(4, 4), taban.pixel(4, 4));
    // Antialiased: some frame pixel is a blend, neither the frame colour nor what lay under it.
    bool karisik = false;
    for (int x = 4; x < 4 + KENAR && !karisik; ++x)
        for (int y = 4; y < 4 + KENAR && !karisik; ++y)
            karisik = yeni.pixel(x, y) != taban.pixel(x, y) && yeni.pixelColor(x, y) != soluk;
    EXPECT_TRUE(karisik);
}

TEST_F(DraventiStiliTest, PainterStateIsRestoredAndOtherElementsAreFusionsAlone) {
    for (const auto oge : {QStyle::PE_IndicatorCheckBox, QStyle::PE_IndicatorRadioButton}) {
        const Cizim c = ciz(stil, oge, acik);
        EXPECT_EQ(c.kalem, QPen(Qt::red, 3));
        EXPECT_EQ(c.firca, QBrush(Qt::green));
        EXPECT_FALSE(c.ipuclari.testFlag(QPainter::Antialiasing));
    }
    for (const auto oge :
         {QStyle::PE_FrameFocusRect, QStyle::PE_PanelLineEdit, QStyle::PE_IndicatorArrowDown, QStyle::PE_FrameGroupBox})
        EXPECT_EQ(ciz(stil, oge, acik).resim, ciz(*fusion, oge, acik).resim) << oge;
}

// Fusion etches disabled text in the palette's Light colour, which the theme never sets: in the dark set a disabled
// menu entry came out brighter than an enabled one.
TEST_F(DraventiStiliTest, DisabledTextIsNotEtchedOtherHintsAreFusions) {
    EXPECT_EQ(fusion->styleHint(QStyle::SH_EtchDisabledText), 1);
    EXPECT_EQ(stil.styleHint(QStyle::SH_EtchDisabledText), 0);
    for (const auto ipucu :
         {QStyle::SH_Menu_SelectionWrap, QStyle::SH_DialogButtonLayout, QStyle::SH_ToolTip_WakeUpDelay})
        EXPECT_EQ(stil.styleHint(ipucu), fusion->styleHint(ipucu)) << ipucu;
}

TEST_F(DraventiStiliTest, TheFrameFollowsTheSchemeWithoutANewStyle) {
    platform_ayarla({.windows_derlemesi = {}, .sema = [] { return Sema::Koyu; }});
    uygula(*qApp);
    EXPECT_EQ(ciz(stil, QStyle::PE_IndicatorCheckBox, acik).resim.pixelColor(4, 12), QColor("#9AA7B6"));
    platform_ayarla({.windows_derlemesi = {}, .sema = [] { return Sema::Acik; }});
    RenkSemasi::nesne().sistem_degisti();
    EXPECT_EQ(ciz(stil, QStyle::PE_IndicatorCheckBox, acik).resim.pixelColor(4, 12), QColor("#566171"));
}

} // namespace
} // namespace ormivast::arayuz::draventi_tema
