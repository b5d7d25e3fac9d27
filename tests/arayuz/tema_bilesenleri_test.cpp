// The theme's text steps and its three style-sheet components, in both sets.

#include "ormivast/arayuz/draventi_tema/bilesenler.h"
#include "ormivast/arayuz/draventi_tema/tema.h"
#include "tema_ortami.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ormivast::arayuz::draventi_tema {
namespace {

using TemaBilesenleri = test::TemaKurulu;
using test::sema_ol;

// Each helper returns a new font built from the widget's own and leaves the widget alone, so a
// caller has to set the result itself. Here the label stays at 9 pt while the copies come out at
// 14 and 11.
TEST_F(TemaBilesenleri, TextStepsChangeACopyOfTheFont) {
    QLabel etiket;
    QFont dokuz = etiket.font();
    dokuz.setPointSize(9);
    dokuz.setBold(true);
    etiket.setFont(dokuz);
    const QFont baslik = bilesenler::baslik_yazisi(etiket);
    EXPECT_EQ(baslik.pointSize(), 14);
    EXPECT_TRUE(baslik.bold());
    EXPECT_EQ(bilesenler::alt_baslik_yazisi(etiket).pointSize(), 11);
    EXPECT_EQ(etiket.font().pointSize(), 9);
    // The label's font is bold, so a false here has to clear the weight actively and not just
    // leave it as inherited.
    const QFont govde = bilesenler::detail::yazi(etiket, PUNTO_GOVDE, false);
    EXPECT_EQ(govde.pointSize(), 9);
    EXPECT_FALSE(govde.bold());
}

// A card built without a title never gets one: setting it later creates no label and must cope
// with the null pointer. Code that wants a changeable title has to pass one at construction.
TEST_F(TemaBilesenleri, ACardWithoutTitleHasNoLabel) {
    Kart kart;
    EXPECT_EQ(kart.objectName(), "DraventiKart");
    EXPECT_EQ(kart.baslik_etiketi, nullptr);
    kart.baslik_ayarla(QStringLiteral("late"));
    EXPECT_TRUE(kart.findChildren<QLabel*>().isEmpty());
    EXPECT_EQ(kart.layout(), kart.duzen);
    EXPECT_EQ(kart.duzen->contentsMargins(), QMargins(16, 16, 16, 16));
    EXPECT_EQ(kart.duzen->spacing(), 8);
}

// The constructor puts the title into the layout, so content added through duzen afterwards lands
// below it. Only size and weight differ from the card's font; the family is carried over. A later
// title change reuses the same label.
TEST_F(TemaBilesenleri, ACardsTitleComesFirstInTheCardsFontAt11PtBold) {
    Kart kart(QStringLiteral("Title"));
    auto* icerik = new QLabel(QStringLiteral("content"));
    kart.duzen->addWidget(icerik);
    ASSERT_NE(kart.baslik_etiketi, nullptr);
    EXPECT_EQ(kart.duzen->itemAt(0)->widget(), kart.baslik_etiketi);
    EXPECT_EQ(kart.baslik_etiketi->font().pointSize(), 11);
    EXPECT_TRUE(kart.baslik_etiketi->font().bold());
    EXPECT_EQ(kart.baslik_etiketi->font().family(), kart.font().family());
    kart.baslik_ayarla(QStringLiteral("New"));
    EXPECT_EQ(kart.baslik_etiketi->text(), "New");
}

// Until the first ayarla call the value reads "--". The tool tip belongs to the box, not to the
// value label, and the second argument replaces it on each call: leaving it out, as with "13",
// clears the earlier "since start". A caller that wants to keep the tip must pass it again.
TEST_F(TemaBilesenleri, StatisticBoxValueDescriptionAndToolTip) {
    IstatistikKutusu kutu(QStringLiteral("masked"));
    EXPECT_EQ(kutu.deger->text(), "--");
    EXPECT_EQ(kutu.aciklama->text(), "masked");
    EXPECT_EQ(kutu.baslik_etiketi, nullptr);
    EXPECT_EQ(kutu.duzen->spacing(), 4);
    EXPECT_EQ(kutu.duzen->itemAt(0)->widget(), kutu.deger);
    EXPECT_EQ(kutu.duzen->itemAt(1)->widget(), kutu.aciklama);
    EXPECT_EQ(kutu.deger->font().pointSize(), 14);
    EXPECT_TRUE(kutu.deger->font().bold());
    kutu.ayarla(QStringLiteral("12"), QStringLiteral("since start"));
    EXPECT_EQ(kutu.deger->text(), "12");
    EXPECT_EQ(kutu.toolTip(), "since start");
    EXPECT_TRUE(kutu.deger->toolTip().isEmpty());
    kutu.ayarla(QStringLiteral("13"));
    EXPECT_TRUE(kutu.toolTip().isEmpty());
    kutu.aciklama_ayarla(QStringLiteral("maskelendi"));
    EXPECT_EQ(kutu.aciklama->text(), "maskelendi");
}

// The widgets are built once, before the loop, so they pass only if they restyle themselves on a
// scheme change. The statistic box carries the same sheet as a card. The frame and button rules
// select by object name, so renaming a widget would take its look away.
TEST_F(TemaBilesenleri, SheetsInBothSetsAndAfterASwitch) {
    Kart kart;
    IstatistikKutusu kutu;
    BirincilDugme dugme(QStringLiteral("Go"));
    EXPECT_EQ(dugme.objectName(), "DraventiBirincilDugme");
    EXPECT_EQ(dugme.text(), "Go");
    struct Takim {
        Sema sema;
        const char *kart, *aciklama, *dugme;
    };
    // Compared as whole strings, so spacing counts too: the button's disabled rule follows the
    // first rule's closing brace with no gap.
    const Takim takimlar[] = {
        {Sema::Acik,
         "QFrame#DraventiKart { background-color: #F5F7FA; border: 1px solid #E2E7EE; border-radius: 8px; }",
         "color: #566171;",
         "QPushButton#DraventiBirincilDugme { color: #FFFFFF; background-color: #2B62D9; border: 1px solid #2B62D9; "
         "border-radius: 4px; padding: 4px 12px; font-weight: 600; }QPushButton#DraventiBirincilDugme:disabled { "
         "color: #566171; background-color: #F5F7FA; border-color: #E2E7EE; }"},
        {Sema::Koyu,
         "QFrame#DraventiKart { background-color: #121923; border: 1px solid #253041; border-radius: 8px; }",
         "color: #9AA7B6;",
         "QPushButton#DraventiBirincilDugme { color: #0B1017; background-color: #8AB4FF; border: 1px solid #8AB4FF; "
         "border-radius: 4px; padding: 4px 12px; font-weight: 600; }QPushButton#DraventiBirincilDugme:disabled { "
         "color: #9AA7B6; background-color: #121923; border-color: #253041; }"},
    };
    for (const Takim& t : takimlar) {
        // Changes the scheme and sends the notification in one call, so the sheets can be read
        // straight after it.
        sema_ol(t.sema);
        EXPECT_EQ(kart.styleSheet(), t.kart);
        EXPECT_EQ(kutu.styleSheet(), t.kart);
        EXPECT_EQ(kutu.aciklama->styleSheet(), t.aciklama);
        EXPECT_EQ(dugme.styleSheet(), t.dugme);
        // One built now starts in the set in force.
        EXPECT_EQ(Kart().styleSheet(), t.kart);
    }
}

// Checks painted pixels, since a correct sheet could still be overruled when drawn. The expected
// colours are those of the light set.
TEST_F(TemaBilesenleri, ADisabledPrimaryButtonShowsTheDisabledColours) {
    QWidget pencere;
    auto* dugme = new BirincilDugme(QStringLiteral("Save"), &pencere);
    dugme->setEnabled(false);
    pencere.resize(120, 40);
    // The button covers x 10 to 109 and y 5 to 34. The pixel at (14, 20) lies 4 in from the left,
    // past the 1 px border and before the text, which starts after 12 px of padding. The one at
    // (60, 5) is on the top row, well clear of the 4 px rounded corners. Both are device pixels,
    // so they hold at a scale of 1.
    dugme->setGeometry(10, 5, 100, 30);
    const QImage r = pencere.grab().toImage();
    EXPECT_EQ(r.pixelColor(14, 20), QColor("#F5F7FA")); // zemin_alt inside, away from the text
    EXPECT_EQ(r.pixelColor(60, 5), QColor("#E2E7EE"));  // the cizgi border on the top edge
}

} // namespace
} // namespace ormivast::arayuz::draventi_tema
