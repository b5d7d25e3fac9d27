#include "ormivast/arayuz/bilesenler.h"
#include "ormivast/sistem/masaustu.h"
#include "tests/arayuz/bilesenler_ortak.h"

#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>
#include <gtest/gtest.h>

namespace ormivast::arayuz::bilesenler {
namespace {

using test::ciz;

class AnahtarTesti : public test::TemaFixture {
protected:
    void SetUp() override {
        TemaFixture::SetUp();
        animasyonlar(true);
    }
    void TearDown() override {
        animasyonlar(true);
        TemaFixture::TearDown();
    }
    static void animasyonlar(bool acik) {
        sistem::masaustu::duzenle([&](sistem::masaustu::Masaustu& m) { m.animasyon = acik; });
    }
    static QVariantAnimation* animasyon(Anahtar& a) { return a.findChild<QVariantAnimation*>(); }
    // A shown switch, so that clicks slide the knob.
    static void goster(Anahtar& a) {
        a.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&a));
    }
};

TEST_F(AnahtarTesti, KurulusVeIlkesi) {
    Anahtar a;
    EXPECT_TRUE(a.isCheckable());
    EXPECT_FALSE(a.isChecked());
    EXPECT_EQ(a.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(a.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(a.testAttribute(Qt::WA_Hover));
    EXPECT_EQ(a.minimumSize(), QSize(44, 24));
    EXPECT_EQ(a.maximumSize(), QSize(44, 24));
    EXPECT_EQ(a.konum(), 0.0);
    QVariantAnimation* an = animasyon(a);
    ASSERT_NE(an, nullptr);
    EXPECT_EQ(an->duration(), 140);
    EXPECT_EQ(an->easingCurve().type(), QEasingCurve::OutCubic);
}

TEST_F(AnahtarTesti, SetCheckedHerYoldanTopuzuUcunaKoyar) {
    // Before the first show, through the class and through a base pointer; signals blocked or not.
    Anahtar a;
    QSignalSpy degisti(&a, &QAbstractButton::toggled);
    a.setChecked(true);
    EXPECT_EQ(a.konum(), 1.0);
    EXPECT_EQ(degisti.count(), 1);
    QAbstractButton* taban = &a;
    taban->setChecked(false);
    EXPECT_EQ(a.konum(), 0.0);
    {
        const QSignalBlocker engel(&a);
        a.setChecked(true);
    }
    EXPECT_EQ(a.konum(), 1.0);
    EXPECT_EQ(degisti.count(), 2);

    // Shown: a reported change slides the knob from where it is, as a click does; a blocked one jumps.
    goster(a);
    taban->setChecked(false);
    EXPECT_EQ(degisti.count(), 3);
    QVariantAnimation* an = animasyon(a);
    ASSERT_EQ(an->state(), QAbstractAnimation::Running);
    EXPECT_EQ(an->startValue().toDouble(), 1.0);
    EXPECT_EQ(an->endValue().toDouble(), 0.0);
    QTRY_COMPARE(an->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(a.konum(), 0.0);
    {
        const QSignalBlocker engel(&a);
        a.setChecked(true);
    }
    EXPECT_EQ(a.konum(), 1.0);
    EXPECT_NE(an->state(), QAbstractAnimation::Running);
    EXPECT_EQ(degisti.count(), 3);
}

TEST_F(AnahtarTesti, EngelliSetCheckedTersYoneKaymayiDurdurur) {
    // A blocked setChecked during a slide towards the other end: the knob must end where the state is.
    Anahtar a;
    goster(a);
    a.click();
    ASSERT_EQ(animasyon(a)->state(), QAbstractAnimation::Running);
    {
        const QSignalBlocker engel(&a);
        a.setChecked(false);
    }
    EXPECT_EQ(a.konum(), 0.0);
    EXPECT_NE(animasyon(a)->state(), QAbstractAnimation::Running);
}

TEST_F(AnahtarTesti, TiklamaKaydirirYarisindaDonusKaldigiYerden) {
    Anahtar a;
    goster(a);
    QVariantAnimation* an = animasyon(a);
    a.click();
    EXPECT_TRUE(a.isChecked());
    ASSERT_EQ(an->state(), QAbstractAnimation::Running);
    EXPECT_EQ(an->startValue().toDouble(), 0.0);
    EXPECT_EQ(an->endValue().toDouble(), 1.0);
    an->pause();
    an->setCurrentTime(70);
    const double yari = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(0.5);
    EXPECT_DOUBLE_EQ(a.konum(), yari);

    // A change of mind half-way goes back from where the knob is, again over the whole 140 ms.
    a.click();
    EXPECT_FALSE(a.isChecked());
    ASSERT_EQ(an->state(), QAbstractAnimation::Running);
    EXPECT_DOUBLE_EQ(an->startValue().toDouble(), yari);
    EXPECT_EQ(an->endValue().toDouble(), 0.0);
    EXPECT_EQ(an->duration(), 140);
    QTRY_COMPARE(an->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(a.konum(), 0.0);
}

TEST_F(AnahtarTesti, AyniDurumaSetCheckedKaymayiSurdurur) {
    Anahtar a;
    goster(a);
    QSignalSpy degisti(&a, &QAbstractButton::toggled);
    a.click();
    QVariantAnimation* an = animasyon(a);
    ASSERT_EQ(an->state(), QAbstractAnimation::Running);
    // The state it already has: nothing is reported and the slide towards that end carries on to it.
    a.setChecked(true);
    EXPECT_EQ(degisti.count(), 1);
    EXPECT_EQ(an->state(), QAbstractAnimation::Running);
    QTRY_COMPARE(an->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(a.konum(), 1.0);
    // At rest, the same call leaves the knob at its end.
    a.setChecked(true);
    EXPECT_EQ(a.konum(), 1.0);
    EXPECT_NE(an->state(), QAbstractAnimation::Running);
}

TEST_F(AnahtarTesti, AnimasyonKapaliykenVeyaGizliykenAtlar) {
    {
        Anahtar a;
        goster(a);
        animasyonlar(false);
        a.click();
        EXPECT_EQ(a.konum(), 1.0);
        EXPECT_NE(animasyon(a)->state(), QAbstractAnimation::Running);
        // The setting is asked anew at each toggle.
        animasyonlar(true);
        a.click();
        EXPECT_EQ(animasyon(a)->state(), QAbstractAnimation::Running);
    }
    Anahtar gizli;
    gizli.click();
    EXPECT_TRUE(gizli.isChecked());
    EXPECT_EQ(gizli.konum(), 1.0);
    EXPECT_NE(animasyon(gizli)->state(), QAbstractAnimation::Running);
}

TEST_F(AnahtarTesti, KendiKaydirmasiKullanicininSlotundanOnceCalisir) {
    animasyonlar(false);
    Anahtar a;
    goster(a);
    std::vector<double> gorulen;
    QObject::connect(&a, &QAbstractButton::toggled, [&](bool) { gorulen.push_back(a.konum()); });
    a.click();
    a.click();
    EXPECT_EQ(gorulen, (std::vector<double>{1.0, 0.0}));
}

TEST_F(AnahtarTesti, TopuzVeIzRenkleriHerIkiSette) {
    for (const bool koyu : {false, true}) {
        SCOPED_TRACE(koyu ? "koyu" : "acik");
        tema_kur(koyu);
        Anahtar a;
        const QColor metin = a.palette().color(QPalette::WindowText);
        QImage kapali = ciz(a);
        EXPECT_EQ(kapali.pixelColor(12, 12), metin);      // knob at the off end
        EXPECT_EQ(kapali.pixelColor(30, 12).alpha(), 0);  // an empty track
        EXPECT_GT(kapali.pixelColor(3, 12).alpha(), 100); // its 1.2 px outline
        a.setAttribute(Qt::WA_UnderMouse, true);
        test::yakin(ciz(a).pixelColor(30, 12), metin, 18);
        a.setAttribute(Qt::WA_UnderMouse, false);

        a.setChecked(true);
        const QImage acik = ciz(a);
        test::esit(acik.pixelColor(32, 12), test::dolgu_metni());
        test::esit(acik.pixelColor(8, 12), vurgu());
        a.setAttribute(Qt::WA_UnderMouse, true);
        test::esit(ciz(a).pixelColor(8, 12), vurgu().lighter(110));
        a.setAttribute(Qt::WA_UnderMouse, false);

        // The knob grows from radius 5 to 6 while held down: pixel 36 lies wholly inside only the bigger one.
        EXPECT_NE(acik.pixelColor(36, 12).rgb(), test::dolgu_metni().rgb());
        a.setDown(true);
        EXPECT_EQ(ciz(a).pixelColor(36, 12).rgb(), test::dolgu_metni().rgb());
        a.setDown(false);

        // Disabled: the on state keeps the token colours.
        a.setEnabled(false);
        test::esit(ciz(a).pixelColor(32, 12), test::dolgu_metni());
        test::esit(ciz(a).pixelColor(8, 12), vurgu());
    }
}

} // namespace
} // namespace ormivast::arayuz::bilesenler
