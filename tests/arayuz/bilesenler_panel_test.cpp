/*
 * Checks the panel, settings row, summary card and badge in two ways: by walking their layouts and
 * label properties, and by painting them alone through ciz and sampling pixels. The fixture puts
 * the light set in force before and after each test, so a test may switch to dark halfway and
 * leave it there. Several tests change a font or the theme after construction, to tell values
 * fixed in the constructor from those read at each paint.
 */
#include "ormivast/arayuz/bilesenler.h"
#include "tests/arayuz/bilesenler_ortak.h"

#include <QBoxLayout>
#include <QLabel>
#include <gtest/gtest.h>

namespace ormivast::arayuz::bilesenler {
namespace {

using test::ciz;

class Yuzeyler : public test::TemaFixture {};

TEST_F(Yuzeyler, PanelSatirlarArasinaCizgiKoyar) {
    // One row is the edge case: it gets no divider, so the layout holds 2 × 1 − 1 = 1 item.
    for (const int n : {1, 2, 4}) {
        SCOPED_TRACE(n);
        Panel panel;
        std::vector<QWidget*> satirlar;
        for (int i = 0; i < n; ++i) {
            // Rows are created without a parent; ekle makes the panel their parent, so they are
            // deleted with it.
            auto* satir = new QWidget;
            EXPECT_EQ(panel.ekle(satir), satir);
            EXPECT_EQ(satir->parentWidget(), &panel);
            satirlar.push_back(satir);
        }
        const QLayout* duzen = panel.layout();
        ASSERT_NE(duzen, nullptr);
        EXPECT_EQ(duzen->contentsMargins(), QMargins(0, 0, 0, 0));
        EXPECT_EQ(duzen->spacing(), 0);
        ASSERT_EQ(duzen->count(), 2 * n - 1);
        // With four rows the seven items alternate: rows at 0, 2, 4 and 6, found in satirlar at i
        // / 2, and dividers at 1, 3 and 5.
        for (int i = 0; i < duzen->count(); ++i) {
            QWidget* w = duzen->itemAt(i)->widget();
            if (i % 2 == 0) {
                EXPECT_EQ(w, satirlar[static_cast<size_t>(i / 2)]);
            } else {
                ASSERT_NE(qobject_cast<detail::Cizgi*>(w), nullptr);
                EXPECT_EQ(w->minimumHeight(), 1);
                EXPECT_EQ(w->maximumHeight(), 1);
            }
        }
        // Searches the child tree instead of the layout, so a divider created but never laid out
        // would be counted too.
        EXPECT_EQ(panel.findChildren<detail::Cizgi*>().size(), n - 1);
    }
}

TEST_F(Yuzeyler, CizgiKenarlardan16KisaDurur) {
    detail::Cizgi cizgi;
    // At width 100 the line covers x = 16 to 83, since 100 − 16 = 84 is the first clear pixel on
    // the right. The samples sit on both sides of each end.
    cizgi.resize(100, 1);
    const QImage resim = ciz(cizgi);
    const QColor orta = cizgi.palette().color(QPalette::Mid);
    EXPECT_EQ(resim.pixelColor(15, 0).alpha(), 0);
    test::yakin(resim.pixelColor(16, 0), orta, 70);
    test::yakin(resim.pixelColor(83, 0), orta, 70);
    EXPECT_EQ(resim.pixelColor(84, 0).alpha(), 0);
}

TEST_F(Yuzeyler, AyarSatiriDuzeniVeErisilebilirlik) {
    // On the heap, because the row becomes its parent and deletes it.
    auto* kontrol = new Anahtar;
    AyarSatiri satir("Her yerde uyar", "Yalnızca yapay zekâ sohbetlerinde değil.", kontrol);
    EXPECT_EQ(kontrol->parentWidget(), &satir);
    EXPECT_EQ(satir.baslik()->text(), "Her yerde uyar");
    EXPECT_FALSE(satir.baslik()->wordWrap());
    EXPECT_TRUE(satir.aciklama()->wordWrap());
    EXPECT_EQ(satir.aciklama()->foregroundRole(), QPalette::PlaceholderText);
    auto* duzen = qobject_cast<QHBoxLayout*>(satir.layout());
    ASSERT_NE(duzen, nullptr);
    EXPECT_EQ(duzen->contentsMargins(), QMargins(16, 12, 16, 12));
    EXPECT_EQ(duzen->spacing(), 16);
    ASSERT_EQ(duzen->count(), 2);
    auto* metinler = qobject_cast<QVBoxLayout*>(duzen->itemAt(0)->layout());
    ASSERT_NE(metinler, nullptr);
    EXPECT_EQ(metinler->spacing(), 2);
    EXPECT_EQ(metinler->itemAt(0)->widget(), satir.baslik());
    EXPECT_EQ(metinler->itemAt(1)->widget(), satir.aciklama());
    // Spare width goes to the text column alone; the control has stretch 0 and takes no share of
    // it.
    EXPECT_EQ(duzen->stretch(0), 1);
    EXPECT_EQ(duzen->stretch(1), 0);
    EXPECT_EQ(duzen->itemAt(1)->widget(), kontrol);
    EXPECT_EQ(duzen->itemAt(1)->alignment(), Qt::AlignVCenter);

    EXPECT_EQ(kontrol->accessibleName(), "Her yerde uyar");
    EXPECT_EQ(kontrol->accessibleDescription(), "Yalnızca yapay zekâ sohbetlerinde değil.");
    // Set once: later label texts leave them as they were.
    satir.baslik()->setText("Başka");
    satir.aciklama()->setText("Başka açıklama");
    EXPECT_EQ(kontrol->accessibleName(), "Her yerde uyar");
    EXPECT_EQ(kontrol->accessibleDescription(), "Yalnızca yapay zekâ sohbetlerinde değil.");

    // isVisible is false for a child until its window is shown, so the row must be shown before
    // this check means anything.
    satir.show();
    EXPECT_TRUE(satir.aciklama()->isVisible());
}

TEST_F(Yuzeyler, BosAciklamaGizliKalir) {
    auto* dugme = new Dugme("Aç");
    // An earlier description is set on purpose: the row must overwrite it even with an empty text,
    // not skip the call.
    dugme->setAccessibleDescription("önceki");
    AyarSatiri satir("Pano geçmişi", "", dugme);
    EXPECT_TRUE(dugme->accessibleDescription().isEmpty());
    EXPECT_EQ(dugme->accessibleName(), "Pano geçmişi");
    // show() on a parent leaves explicitly hidden children hidden. Checked before this call, the
    // label would count as invisible in any case.
    satir.show();
    EXPECT_TRUE(satir.baslik()->isVisible());
    EXPECT_FALSE(satir.aciklama()->isVisible());
}

TEST_F(Yuzeyler, OzetKartiSayiYazisiVeNokta) {
    QWidget ebeveyn;
    QFont yazi = ebeveyn.font();
    // The parent's font is fixed at 10 points before the card is built, so the expected 21 does
    // not depend on the machine's default font.
    yazi.setPointSizeF(10);
    ebeveyn.setFont(yazi);
    OzetKarti kart("Uyarı", QColor("#1A7F4B"), &ebeveyn);
    EXPECT_EQ(kart.sayi()->text(), "0");
    EXPECT_DOUBLE_EQ(kart.sayi()->font().pointSizeF(), 21.0);
    EXPECT_EQ(kart.sayi()->font().weight(), QFont::DemiBold);
    EXPECT_EQ(kart.etiket()->text(), "Uyarı");
    EXPECT_EQ(kart.etiket()->foregroundRole(), QPalette::PlaceholderText);
    EXPECT_TRUE(kart.etiket()->wordWrap());
    const QLayout* duzen = kart.layout();
    EXPECT_EQ(duzen->contentsMargins(), QMargins(18, 14, 16, 14));
    EXPECT_EQ(duzen->spacing(), 0);
    EXPECT_EQ(duzen->itemAt(0)->widget(), kart.sayi());
    EXPECT_EQ(duzen->itemAt(1)->widget(), kart.etiket());

    // Worked out once: a later font on the label's parent does not change it.
    yazi.setPointSizeF(14);
    ebeveyn.setFont(yazi);
    EXPECT_DOUBLE_EQ(kart.sayi()->font().pointSizeF(), 21.0);

    // The dot keeps 18 px from the top and the right edge; a palette change leaves its colour.
    for (const int genislik : {120, 200}) {
        kart.resize(genislik, 90);
        const QImage resim = ciz(kart);
        // At width 120 this is x = 101 and at 200 it is x = 181, so the dot has to follow the
        // right edge.
        test::esit(resim.pixelColor(genislik - 19, 17), QColor("#1A7F4B"));
        // Seven rows lower the plain surface shows again, which limits how far down the dot may
        // reach.
        test::esit(resim.pixelColor(genislik - 19, 24), yuzey(kart.palette()));
    }
    tema_kur(true);
    // The card is still 200 wide from the last turn of the loop.
    test::esit(ciz(kart).pixelColor(200 - 19, 17), QColor("#1A7F4B"));
}

TEST_F(Yuzeyler, PanelYuzeyiPaletteUyar) {
    Panel panel;
    panel.resize(200, 60);
    // (100, 30) is the middle of the panel, clear of the border and the corners.
    const QColor acik = ciz(panel).pixelColor(100, 30);
    test::esit(acik, yuzey(panel.palette()));
    tema_kur(true);
    const QColor koyu = ciz(panel).pixelColor(100, 30);
    test::esit(koyu, yuzey(panel.palette()));
    // Without this, both comparisons above would also pass if the switch had left the palette
    // unchanged.
    EXPECT_NE(acik, koyu);
}

TEST_F(Yuzeyler, RozetBoyutuBirKezOlculur) {
    QWidget ebeveyn;
    QFont yazi = ebeveyn.font();
    yazi.setPointSizeF(10);
    ebeveyn.setFont(yazi);
    struct Durum {
        QString metin;
        long long sayi;
        QString sayi_metni;
    };
    // The cases cover a count of zero, four digits written without a group separator, and an empty
    // label, where the width is the bold "7" plus 36.
    for (const Durum& d : {Durum{"API anahtarı", 0, "0"}, Durum{"E-posta", 1234, "1234"}, Durum{"", 7, "7"}}) {
        SCOPED_TRACE(d.metin.toStdString());
        Rozet rozet(d.metin, d.sayi, std::nullopt, &ebeveyn);
        EXPECT_DOUBLE_EQ(rozet.font().pointSizeF(), 9.2);
        // The label is measured in the badge's own reduced font and the count in its bold form, so
        // the copy is taken from the badge and not from the parent.
        QFont kalin = rozet.font();
        kalin.setBold(true);
        const QFontMetrics olcu(rozet.font());
        const QSize boyut(olcu.horizontalAdvance(d.metin) + QFontMetrics(kalin).horizontalAdvance(d.sayi_metni) + 36,
                          olcu.height() + 10);
        EXPECT_EQ(rozet.minimumSize(), boyut);
        EXPECT_EQ(rozet.maximumSize(), boyut);
        EXPECT_EQ(rozet.focusPolicy(), Qt::NoFocus);
        QFont buyuk = rozet.font();
        buyuk.setPointSizeF(20);
        // Equal minimum and maximum make the size fixed; a font of 20 points set later must not
        // stretch it.
        rozet.setFont(buyuk);
        EXPECT_EQ(rozet.minimumSize(), boyut);
        EXPECT_EQ(rozet.maximumSize(), boyut);
    }
}

TEST_F(Yuzeyler, RozetPikselleOlculenYaziyiDaKucultur) {
    QWidget ebeveyn;
    QFont yazi = ebeveyn.font();
    // A font sized in pixels reports a point size of −1, so it has to be reduced by its pixel
    // size. The ratio of 9.2 to 10 seen above gives 18.4 here, held as the whole number 18.
    yazi.setPixelSize(20);
    ebeveyn.setFont(yazi);
    Rozet rozet("PIN", 1, std::nullopt, &ebeveyn);
    EXPECT_EQ(rozet.font().pixelSize(), 18);
    EXPECT_EQ(rozet.height(), QFontMetrics(rozet.font()).height() + 10);
}

TEST_F(Yuzeyler, RozetRengiKurulustaAlinir) {
    tema_kur(true);
    Rozet karanlikta("Parola", 2);
    const QColor koyu_uyari = draventi_tema::renk(draventi_tema::KOYU.uyari);
    EXPECT_EQ(karanlikta.renk(), koyu_uyari);
    // The existing badge keeps the dark set's colour after the switch, while one built afterwards
    // takes the light set's.
    tema_kur(false);
    EXPECT_EQ(karanlikta.renk(), koyu_uyari);
    EXPECT_EQ(Rozet("Parola", 2).renk(), draventi_tema::renk(draventi_tema::ACIK.uyari));

    // The dot carries the colour's own alpha; the background is always at 38.
    Rozet saydam("IBAN", 3, QColor(200, 40, 40, 128));
    const QImage resim = ciz(saydam);
    const int orta = saydam.height() / 2;
    // 128 over the background's 38: 128 + 38 × (255 − 128) / 255.
    test::yakin(resim.pixelColor(9, orta), QColor(200, 40, 40), 147);
    // Row 1 lies above the dot and the text, so only the background is sampled. At alpha 38 yakin
    // allows 3 + 255 / 38 = 9 steps per channel.
    test::yakin(resim.pixelColor(saydam.width() / 2, 1), QColor(200, 40, 40), 38);
}

} // namespace
} // namespace ormivast::arayuz::bilesenler
