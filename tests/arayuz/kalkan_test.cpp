// State colours, shield icons and the application icon, checked by pixel samples at device pixel ratio 1.

#include "ormivast/arayuz/draventi_tema/tema.h"
#include "ormivast/arayuz/simgeler.h"
#include "ormivast/hatalar.h"
#include "tema_ortami.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ormivast::arayuz::simgeler {
namespace {

namespace dt = draventi_tema;

using Kalkan = test::TemaKurulu;
using test::sema_ol;

QImage resim(const QIcon& simge, int s) {
    // At ratio 1 an s-sized request gives s real pixels, and ARGB32 holds colours not multiplied
    // by alpha, so samples compare directly with the expected ones.
    return simge.pixmap(QSize(s, s), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST_F(Kalkan, StateColoursComeFromTheChosenSet) {
    struct Ornek {
        const char* durum;
        std::optional<bool> koyu;
        const char* renk;
    };
    const Ornek ornekler[] = {
        {"etkin", true, "#4cc38a"},         {"etkin", false, "#1a7f4b"},        {"uyari", true, "#f0b34a"},
        {"uyari", false, "#9a5b00"},        {"duraklatildi", false, "#566171"}, {"duraklatildi", true, "#9aa7b6"},
        {"uyari", std::nullopt, "#9a5b00"},
    };
    // The last row names no set and gets the light colour, the set in force at that point. After
    // the switch below, the same call gives the dark one.
    for (const Ornek& o : ornekler)
        EXPECT_EQ(renk(QString::fromLatin1(o.durum), o.koyu).name(), o.renk) << o.durum;
    sema_ol(dt::Sema::Koyu);
    EXPECT_EQ(renk(QStringLiteral("uyari")).name(), "#f0b34a");
}

TEST_F(Kalkan, AnIconHoldsTheSevenSizesAndNoOther) {
    const QIcon simge = kalkan_simgesi();
    const QList<QSize> boyutlar = simge.availableSizes();
    // The loop indexes this list by BOYUTLAR, so a wrong length has to stop the test first.
    ASSERT_EQ(boyutlar.size(), 7);
    for (std::size_t i = 0; i < BOYUTLAR.size(); ++i)
        EXPECT_EQ(boyutlar[static_cast<qsizetype>(i)], QSize(BOYUTLAR[i], BOYUTLAR[i]));
    EXPECT_EQ(simge.pixmap(QSize(128, 128), 1.0).devicePixelRatio(), 1.0);
}

// Samples of the 256-px shield, as (dx, dy) from the mark's centre in units of the shield's square, with whether
// the mark or the fill shows there.
struct Ornek {
    qreal dx, dy;
    bool isaret;
};

void orneklere_bak(const char* durum, std::initializer_list<Ornek> ornekler) {
    for (const bool koyu : {false, true}) {
        const QImage r = resim(kalkan_simgesi(QString::fromLatin1(durum), koyu), 256);
        // The margin is 6% of each side: m = 15.36 and w = 225.28, which puts the centre at (128,
        // 123.49). A sample at (0, 0.20) is then read at pixel (128, 169). These factors must
        // match those the shield is drawn with.
        const qreal m = 0.06 * 256, w = 256 - 2 * m;
        const qreal cx = m + w / 2, cy = m + 0.48 * w;
        const QColor dolgu = renk(QString::fromLatin1(durum), koyu);
        const QColor isaret = koyu ? QColor("#0B1017") : QColor("#FFFFFF");
        for (const Ornek& o : ornekler) {
            const QColor c = r.pixelColor(qRound(cx + o.dx * w), qRound(cy + o.dy * w));
            EXPECT_EQ(c, o.isaret ? isaret : dolgu) << durum << " koyu=" << koyu << " at " << o.dx << "," << o.dy;
        }
    }
}

TEST_F(Kalkan, MarksAreDrawnInThePageColourOfTheSameSet) {
    // Two points on the mark, then one above and one below it where the fill must show.
    orneklere_bak("etkin", {{-0.04, 0.15, true}, {-0.12, 0.075, true}, {0, -0.15, false}, {0, 0.35, false}});
    // The exclamation mark: its stroke ends 0.04 below the centre, its dot sits at 0.20, and a gap lies between.
    orneklere_bak("uyari", {{0, -0.10, true}, {0, 0.20, true}, {0, 0.12, false}, {0.15, 0, false}});
    // The mark shows left and right of the centre, with fill between the two and beyond the right
    // one.
    orneklere_bak("duraklatildi", {{-0.10, 0, true}, {0.10, 0.10, true}, {0, 0, false}, {0.25, 0, false}});
}

TEST_F(Kalkan, TheSmallestShieldLeavesATransparentBorder) {
    const QImage r = resim(kalkan_simgesi(QStringLiteral("uyari")), 16);
    int kenar_alfa = 0;
    // Each step takes one pixel from each of the four sides, and the highest alpha found is kept.
    for (int i = 0; i < 16; ++i)
        for (const QPoint p : {QPoint(i, 0), QPoint(0, i), QPoint(15, i), QPoint(i, 15)})
            kenar_alfa = std::max(kenar_alfa, qAlpha(r.pixel(p)));
    EXPECT_LE(kenar_alfa, 16); // 0.96 px of margin: at most a trace of coverage in the outer ring
    EXPECT_EQ(qAlpha(r.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(r.pixel(15, 15)), 0);
    // A solid pixel inside the shield, as an empty image would pass the border checks too.
    EXPECT_EQ(qAlpha(r.pixel(8, 12)), 255);
}

TEST_F(Kalkan, AnInvalidStateFailsBeforeThePainterIsTouched) {
    // State names are matched by case, so a capital letter is enough to be refused.
    EXPECT_THROW(kalkan_simgesi(QStringLiteral("Etkin")), DegerHatasi);
    EXPECT_THROW(renk(QStringLiteral("")), DegerHatasi);
    QImage r(32, 32, QImage::Format_ARGB32);
    r.fill(Qt::transparent);
    QPainter boyaci(&r);
    // A pen unlike the default, so that a change made before the throw would show.
    boyaci.setPen(QPen(Qt::red, 2));
    EXPECT_THROW(kalkan_ciz(boyaci, QRectF(0, 0, 32, 32), QStringLiteral("kapali")), DegerHatasi);
    EXPECT_EQ(boyaci.pen(), QPen(Qt::red, 2));
    EXPECT_FALSE(boyaci.renderHints().testFlag(QPainter::Antialiasing));
    boyaci.end(); // a save() left open would warn here and unbalance the painter
    EXPECT_EQ(qAlpha(r.pixel(16, 16)), 0);
}

TEST_F(Kalkan, KalkanCizLeavesThePainterAsItFoundIt) {
    QImage r(64, 64, QImage::Format_ARGB32);
    QPainter boyaci(&r);
    // Pen and brush differ from the defaults, so a painter that was merely reset would fail as
    // well.
    boyaci.setPen(QPen(Qt::blue, 3));
    boyaci.setBrush(Qt::yellow);
    kalkan_ciz(boyaci, QRectF(0, 0, 64, 64), QStringLiteral("etkin"));
    EXPECT_EQ(boyaci.pen(), QPen(Qt::blue, 3));
    EXPECT_EQ(boyaci.brush(), QBrush(Qt::yellow));
    EXPECT_FALSE(boyaci.renderHints().testFlag(QPainter::Antialiasing));
}

TEST_F(Kalkan, TheApplicationIconIsMadeOnceAndKeptEvenAfterItsFileGoes) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(QStringLiteral("simge.svg"));
    // Works on a copy, because the test deletes the file later.
    ASSERT_TRUE(QFile::copy(detail::uygulama_svg(), yol)) << detail::uygulama_svg().toStdString();
    // Has to come before the first uygulama_simgesi(), which reads the file and keeps the result.
    detail::uygulama_svg_ayarla(yol);
    const QIcon& ilk = uygulama_simgesi();
    EXPECT_EQ(ilk.availableSizes().size(), 7);
    EXPECT_EQ(qAlpha(resim(ilk, 256).pixel(128, 128)), 255);
    ASSERT_TRUE(QFile::remove(yol));
    const QIcon& ikinci = uygulama_simgesi();
    EXPECT_EQ(&ikinci, &ilk);
    // The same address alone would not show that the icon was filled again in place; a new cache
    // key would.
    EXPECT_EQ(ikinci.cacheKey(), ilk.cacheKey());
    EXPECT_EQ(qAlpha(resim(ikinci, 256).pixel(128, 128)), 255);
}

TEST_F(Kalkan, AMissingApplicationIconFileGivesABlankIconAndNoFailure) {
    detail::uygulama_svg_ayarla(QStringLiteral("/nonexistent/simge.svg"));
    const QIcon& simge = uygulama_simgesi();
    ASSERT_EQ(simge.availableSizes().size(), 7);
    for (const int s : BOYUTLAR) {
        const QImage r = resim(simge, s);
        // Turns false at the first pixel that isn't fully transparent, which ends both loops.
        bool bos = true;
        for (int y = 0; y < s && bos; ++y)
            for (int x = 0; x < s && bos; ++x)
                bos = qAlpha(r.pixel(x, y)) == 0;
        EXPECT_TRUE(bos) << s;
    }
    // The blank icon is kept like a good one: a second call doesn't build another.
    EXPECT_EQ(uygulama_simgesi().cacheKey(), simge.cacheKey());
}

} // namespace
} // namespace ormivast::arayuz::simgeler
