#pragma once

// What the tests of the painted widgets share: the token set put in force per test, and a widget painted alone (no
// background, no children) onto a transparent image at one device pixel per pixel.

#include "ormivast/arayuz/draventi_tema/tema.h"
#include "ormivast/arayuz/tema.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace ormivast::arayuz::bilesenler::test {

inline QImage ciz(QWidget& w) {
    QImage resim(w.size(), QImage::Format_ARGB32_Premultiplied);
    resim.setDevicePixelRatio(1);
    resim.fill(Qt::transparent);
    w.render(&resim, QPoint(), QRegion(), QWidget::RenderFlags());
    return resim;
}

// `renk` drawn at `alfa` over nothing: the alpha within one step, the colour within what premultiplying loses.
inline void yakin(const QColor& gorulen, const QColor& renk, int alfa, int pay = 0) {
    EXPECT_LE(std::abs(gorulen.alpha() - alfa), 1) << "alpha " << gorulen.alpha() << ", expected " << alfa;
    const int hata = std::max(pay, 3 + 255 / std::max(1, alfa));
    EXPECT_LE(std::abs(gorulen.red() - renk.red()), hata);
    EXPECT_LE(std::abs(gorulen.green() - renk.green()), hata);
    EXPECT_LE(std::abs(gorulen.blue() - renk.blue()), hata);
}

// Equal to 8 bits a channel, within one step: lighter/darker/HSV colours carry 16 bits the image rounds off.
inline void esit(const QColor& gorulen, const QColor& beklenen) {
    const QColor b = beklenen.toRgb();
    EXPECT_TRUE(std::abs(gorulen.red() - b.red()) <= 1 && std::abs(gorulen.green() - b.green()) <= 1 &&
                std::abs(gorulen.blue() - b.blue()) <= 1 && std::abs(gorulen.alpha() - b.alpha()) <= 1)
        << gorulen.name(QColor::HexArgb).toStdString() << " against " << b.name(QColor::HexArgb).toStdString();
}

// The token that text and marks on the accent fill use.
inline QColor dolgu_metni() {
    return draventi_tema::renk(draventi_tema::etkin_belirtecler().vurgu_dolgu_metin);
}

// Every test starts in the light set and leaves it so.
class TemaFixture : public ::testing::Test {
protected:
    void SetUp() override { tema_kur(false); }
    void TearDown() override { tema_kur(false); }
    static void tema_kur(bool koyu) {
        tema::tercih_uygula(*qApp, koyu ? QStringLiteral("koyu") : QStringLiteral("acik"));
        QApplication::processEvents();
        ASSERT_EQ(&draventi_tema::etkin_belirtecler(), koyu ? &draventi_tema::KOYU : &draventi_tema::ACIK);
    }
};

} // namespace ormivast::arayuz::bilesenler::test
