/*
 * Builds the About window from a language file and a log folder made for each test, then checks
 * its links, version text, tab order, focus and ways of closing. The texts have to be loaded
 * before a window is built, because the expected label texts are taken from them. Addresses the
 * window opens end up in the catcher's list, which the tests compare with the expected ones.
 */
#include "ormivast/arayuz/bilesenler.h"
#include "ormivast/arayuz/hakkinda.h"
#include "ormivast/baglantilar.h"
#include "ormivast/ceviri.h"
#include "ormivast/urun.h"
#include "tests/arayuz/baglanti_yakalayici.h"
#include "tests/gecici_klasor.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace ormivast::arayuz::hakkinda {
namespace {

// Texts of the test's own, so each line can be recognised; the support text names its address.
class Hakkinda : public ::testing::Test {
protected:
    Hakkinda() {
        ormivast::test::dosya_yaz(diller_ / "en.json", R"({
            "hakkinda.destek": "Mail {eposta}", "hakkinda.gizlilik": "Privacy", "hakkinda.lisanslar": "Licences",
            "hakkinda.surum": "Version {surum}", "hakkinda.kapat": "Close", "hakkinda.log": "Logs"})");
        ceviri::yukle("en", diller_.yol());
    }
    // The loaded language is reached through free functions and so outlives the fixture; without
    // this reset the next test would start with these texts.
    ~Hakkinda() override { ceviri::detail::sifirla(); }

    ormivast::test::GeciciKlasor diller_;
    ormivast::test::GeciciKlasor log_;
    test::BaglantiYakalayici baglantilar_;
};

QString q(std::string_view s) {
    // A string_view need not end in a zero byte, so the length is passed along.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

TEST_F(Hakkinda, LinksAreAnchorsToTheSupportMailAndTheLanguagePagesOpenedThroughTheSeam) {
    HakkindaPenceresi p(log_.yol());
    struct Baglanti {
        QLabel* etiket;
        QString metin;
        QString adres;
    };
    const std::vector<Baglanti> baglantilar = {
        {p.destek(), QStringLiteral("Mail ") + q(baglantilar::DESTEK_EPOSTA), q(baglantilar::destek_postasi())},
        {p.gizlilik(), QStringLiteral("Privacy"), q(baglantilar::adres("gizlilik"))},
        {p.lisanslar(), QStringLiteral("Licences"), q(baglantilar::adres("lisanslar"))},
    };
    for (const Baglanti& b : baglantilar) {
        SCOPED_TRACE(b.metin.toStdString());
        EXPECT_EQ(b.etiket->text(), QStringLiteral("<a href=\"%1\">%2</a>").arg(b.adres, b.metin));
        EXPECT_EQ(b.etiket->textInteractionFlags(), Qt::TextBrowserInteraction);
        // Emitting the signal by hand takes the place of a mouse click, which would have to hit
        // the anchor inside the label.
        emit b.etiket->linkActivated(b.adres);
        // back() on an empty vector is undefined, so the test stops here if nothing was opened.
        ASSERT_FALSE(baglantilar_.acilanlar.empty());
        EXPECT_EQ(baglantilar_.acilanlar.back(), QUrl(b.adres));
    }
    // Three in total, so no link opened its address twice.
    EXPECT_EQ(baglantilar_.acilanlar.size(), 3u);
}

TEST_F(Hakkinda, ALinkTextIsMarkupAndALinkLabelHasNoParent) {
    // Without a parent nothing else deletes the label, so the test owns it.
    std::unique_ptr<QLabel> etiket(baglanti(QStringLiteral("A &amp; <b>B</b>"), QStringLiteral("https://x.test/")));
    EXPECT_EQ(etiket->parent(), nullptr);
    // The text goes in as it is: escaping it again would turn &amp; into &amp;amp; and show the b
    // tags as letters.
    EXPECT_EQ(etiket->text(), QStringLiteral("<a href=\"https://x.test/\">A &amp; <b>B</b></a>"));
    EXPECT_EQ(etiket->textFormat(), Qt::AutoText);
}

TEST_F(Hakkinda, ShowsNameAndVersionAndIsAtLeast440Wide) {
    HakkindaPenceresi p(log_.yol());
    p.show();
    EXPECT_GE(p.width(), 440);
    EXPECT_EQ(p.minimumWidth(), 440);
    std::vector<QString> metinler;
    for (const QLabel* etiket : p.findChildren<QLabel*>())
        metinler.push_back(etiket->text());
    EXPECT_NE(std::find(metinler.begin(), metinler.end(), q(AD)), metinler.end());
    EXPECT_NE(std::find(metinler.begin(), metinler.end(), QStringLiteral("Version ") + q(SURUM)), metinler.end());
}

TEST_F(Hakkinda, TabGoesThroughTheLinksThenBothButtons) {
    HakkindaPenceresi p(log_.yol());
    p.show();
    std::vector<QWidget*> sira;
    QWidget* w = &p;
    // The focus chain is a ring, so the walk starts after the window and ends when it comes back
    // to it. Widgets that Tab would skip are left out.
    do {
        w = w->nextInFocusChain();
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&p) && w->isEnabled())
            sira.push_back(w);
    } while (w != &p);
    const std::vector<QWidget*> beklenen = {p.destek(), p.gizlilik(), p.lisanslar(), p.log_dugmesi(), p.kapat()};
    EXPECT_EQ(sira, beklenen);
}

TEST_F(Hakkinda, CloseHasTheFocusOnceShownSoEnterClosesWithoutOpeningTheMail) {
    HakkindaPenceresi p(log_.yol());
    p.show();
    p.activateWindow();
    // focusWidget() is null while no window of the application is active, and the key press below
    // needs a widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    EXPECT_EQ(QApplication::focusWidget(), p.kapat());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(200); // the animated click
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(p.result(), QDialog::Accepted);
    EXPECT_TRUE(baglantilar_.acilanlar.empty());
}

TEST_F(Hakkinda, TheLogButtonOpensTheFolderAndTheBoxStaysOpen) {
    HakkindaPenceresi p(log_.yol());
    p.show();
    p.log_dugmesi()->click();
    // Comparing the whole list also proves that nothing else was opened.
    EXPECT_EQ(baglantilar_.acilanlar,
              std::vector<QUrl>{QUrl::fromLocalFile(QString::fromStdString(log_.yol().string()))});
    EXPECT_TRUE(p.isVisible());
}

TEST_F(Hakkinda, CloseAcceptsAndEscapeRejects) {
    HakkindaPenceresi kapat(log_.yol());
    kapat.show();
    kapat.kapat()->click();
    EXPECT_FALSE(kapat.isVisible());
    EXPECT_EQ(kapat.result(), QDialog::Accepted);

    HakkindaPenceresi kacis(log_.yol());
    kacis.show();
    QTest::keyClick(&kacis, Qt::Key_Escape);
    EXPECT_FALSE(kacis.isVisible());
    EXPECT_EQ(kacis.result(), QDialog::Rejected);
}

} // namespace
} // namespace ormivast::arayuz::hakkinda
