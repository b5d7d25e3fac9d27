#include "ormivast/arayuz/bilesenler.h"
#include "ormivast/arayuz/tanitim.h"
#include "ormivast/ceviri.h"
#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"
#include "ormivast/sistem/baslangic.h"
#include "ormivast/sistem/masaustu.h"
#include "ormivast/urun.h"
#include "tests/arayuz/baglanti_yakalayici.h"
#include "tests/gecici_klasor.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace ormivast::arayuz::tanitim {
namespace {

namespace masaustu = sistem::masaustu;
constexpr char16_t PANO[] = u"Software\\Microsoft\\Clipboard";

// The stand-in desktop with the given Run value and clipboard-history setting, and texts that show the fields.
class Tanitim : public ::testing::Test {
protected:
    // The file has to be written before yukle reads the folder. Short values such as "on" and
    // "off" let a test tell which key a label was filled from.
    Tanitim() {
        ormivast::test::dosya_yaz(diller_ / "en.json", R"({"tanitim.adim": "{n}/{toplam}",
            "tanitim.ileri": "Next", "tanitim.bitti": "Finish", "tanitim.2.acik": "on", "tanitim.2.kapali": "off"})");
        ceviri::yukle("en", diller_.yol());
        masaustu::kur({});
    }
    // Runs after a failed test too, so injected errors and loaded texts don't reach the next one.
    ~Tanitim() override {
        masaustu::kur({});
        ceviri::detail::sifirla();
    }

    // With baslangicta false no Run value is added, but one already there isn't removed, so a
    // caller that needs it gone empties the desktop first. The clipboard value is written in both
    // cases, as 1 or 0.
    static void kur(bool baslangicta, bool gecmis) {
        const std::u16string komut = sistem::baslangic::komut(); // asks the stand-in: not under its lock
        masaustu::duzenle([&](masaustu::Masaustu& m) {
            if (baslangicta)
                m.kayit[std::u16string(masaustu::RUN_ANAHTARI)][u"Vantorel"] = {masaustu::KayitTuru::Sz, komut, 0};
            m.kayit[PANO][u"EnableClipboardHistory"] = {masaustu::KayitTuru::Dword, {}, gecmis ? 1u : 0u};
        });
    }
    // Takes a fresh state on each call; an empty optional means that the Run key holds no such
    // value.
    static std::optional<masaustu::KayitDegeri> run_degeri() {
        return masaustu::kayit_oku(masaustu::durum(), masaustu::RUN_ANAHTARI, u"Vantorel");
    }
    // Relies on the order in which a page is built: title label first, body second. Looking at
    // direct children only keeps out labels nested inside the page's other widgets.
    static QString govde(const TanitimPenceresi& p, int adim) {
        return p.yigin()->widget(adim)->findChildren<QLabel*>(Qt::FindDirectChildrenOnly).at(1)->text();
    }

    ormivast::test::GeciciKlasor diller_;
    // Its acilanlar list receives the links the dialog opens, so a test can compare them.
    test::BaglantiYakalayici baglantilar_;
};

TEST_F(Tanitim, BuildingShowsWhatWindowsHoldsAndWritesNothing) {
    for (const bool baslangicta : {false, true}) {
        SCOPED_TRACE(baslangicta);
        // Empties the desktop on each pass, as kur doesn't take an earlier Run value away.
        masaustu::kur({});
        kur(baslangicta, false);
        // The whole registry is copied before the dialog exists; comparing it afterwards catches a
        // write to any key, not just to Run.
        const auto once = masaustu::durum().kayit;
        TanitimPenceresi p;
        EXPECT_EQ(p.baslangic()->isChecked(), baslangicta);
        EXPECT_EQ(masaustu::durum().kayit, once);
        EXPECT_EQ(p.baslangic()->accessibleName(), ceviri::D("ayarlar.baslangic"));
        EXPECT_EQ(p.minimumSize(), QSize(520, 340));
    }
}

TEST_F(Tanitim, ClipboardHistoryOnGivesItsTextAndAButtonToTheSettingsPageOffGivesNeither) {
    kur(false, true);
    TanitimPenceresi acik;
    EXPECT_EQ(govde(acik, 1), QStringLiteral("on"));
    ASSERT_NE(acik.gecmis_dugmesi(), nullptr);
    EXPECT_TRUE(acik.yigin()->widget(1)->isAncestorOf(acik.gecmis_dugmesi()));
    acik.gecmis_dugmesi()->click();
    // Comparing the whole list also shows that one click opened one link.
    EXPECT_EQ(baglantilar_.acilanlar, std::vector<QUrl>{QUrl(QStringLiteral("ms-settings:clipboard"))});
    // Read once: switching history off in Windows later changes nothing.
    kur(false, false);
    acik.goster(1);
    EXPECT_EQ(govde(acik, 1), QStringLiteral("on"));

    TanitimPenceresi kapali;
    EXPECT_EQ(govde(kapali, 1), QStringLiteral("off"));
    EXPECT_EQ(kapali.gecmis_dugmesi(), nullptr);
    EXPECT_TRUE(kapali.yigin()->widget(1)->findChildren<bilesenler::Dugme*>().isEmpty());
}

TEST_F(Tanitim, StepsShowTheirLabelAndButtonsAndFinishAccepts) {
    TanitimPenceresi p;
    // isVisible is false for children of a window that isn't shown, so the button checks below
    // need this.
    p.show();
    struct Adim {
        QString etiket;
        bool atla, geri;
        QString ileri;
    };
    // Indexed by step, so it needs a row for each value below ADIM; operator[] does no range
    // check.
    const std::vector<Adim> adimlar = {
        {QStringLiteral("1/3"), true, false, QStringLiteral("Next")},
        {QStringLiteral("2/3"), true, true, QStringLiteral("Next")},
        {QStringLiteral("3/3"), false, true, QStringLiteral("Finish")},
    };
    for (int i = 0; i < ADIM; ++i) {
        SCOPED_TRACE(i);
        const Adim& a = adimlar[static_cast<std::size_t>(i)];
        EXPECT_EQ(p.yigin()->currentIndex(), i);
        EXPECT_EQ(p.adim()->text(), a.etiket);
        EXPECT_EQ(p.atla()->isVisible(), a.atla);
        EXPECT_EQ(p.geri()->isVisible(), a.geri);
        EXPECT_EQ(p.ileri()->text(), a.ileri);
        EXPECT_EQ(p.ileri()->accessibleName(), a.ileri);
        // The last step is not clicked here: Finish would close the dialog, and the Back check
        // below still needs it open.
        if (i < ADIM - 1)
            p.ileri()->click();
    }
    // From index 2, Back leads to index 1. The first of the two clicks further down returns to
    // index 2, and the second, now on Finish, accepts.
    p.geri()->click();
    EXPECT_EQ(p.yigin()->currentIndex(), 1);
    EXPECT_TRUE(p.atla()->isVisible());
    EXPECT_EQ(p.ileri()->text(), QStringLiteral("Next"));
    p.ileri()->click();
    p.ileri()->click();
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(p.result(), QDialog::Accepted);
    EXPECT_EQ(p.yigin()->currentIndex(), 2) << "the last page stays current";
}

TEST_F(Tanitim, BackBeforeTheFirstStepStaysOnItAndNextHasTheFocus) {
    TanitimPenceresi p;
    p.show();
    p.activateWindow();
    // The application has no focus widget until one of its windows is active, so the focus check
    // has to wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    EXPECT_EQ(QApplication::focusWidget(), p.ileri());
    // Called directly because the Back button is hidden on the first step and offers no way to ask
    // for this.
    p.git(-1);
    EXPECT_EQ(p.yigin()->currentIndex(), 0);
    EXPECT_EQ(p.adim()->text(), QStringLiteral("1/3"));
    EXPECT_TRUE(p.isVisible());
}

TEST_F(Tanitim, SkipAndEscapeRejectAndWriteNothing) {
    // Starts with a Run value present, so the comparison at the end would show a removal as well
    // as an addition. The one copy covers both dialogs.
    kur(true, false);
    const auto once = masaustu::durum().kayit;
    TanitimPenceresi atla;
    atla.show();
    atla.ileri()->click();
    atla.atla()->click();
    EXPECT_FALSE(atla.isVisible());
    EXPECT_EQ(atla.result(), QDialog::Rejected);

    TanitimPenceresi kacis;
    kacis.show();
    kacis.goster(2);
    QTest::keyClick(&kacis, Qt::Key_Escape);
    // A new QDialog already has Rejected as its result, so this check is the one that shows Escape
    // closed the window.
    EXPECT_FALSE(kacis.isVisible());
    EXPECT_EQ(kacis.result(), QDialog::Rejected);
    EXPECT_EQ(masaustu::durum().kayit, once);
}

// Three flips go on, off and on again, and the value follows each without any confirming step.
// Skip then closes the dialog while the value is present, and it has to survive that.
TEST_F(Tanitim, EachFlipWritesTheRunValueAtOnce) {
    TanitimPenceresi p;
    p.show();
    QTest::mouseClick(p.baslangic(), Qt::LeftButton);
    ASSERT_TRUE(run_degeri().has_value());
    EXPECT_EQ(run_degeri()->metin, sistem::baslangic::komut());
    QTest::mouseClick(p.baslangic(), Qt::LeftButton);
    EXPECT_FALSE(run_degeri().has_value());
    QTest::mouseClick(p.baslangic(), Qt::LeftButton);
    p.atla()->click();
    EXPECT_TRUE(run_degeri().has_value()) << "closing neither confirms nor undoes";
}

TEST_F(Tanitim, AFailedWriteIsLoggedAndTheSwitchGoesBackToWhatWindowsHolds) {
    ormivast::test::GeciciKlasor log;
    auto isleyici = gunluk::kur(log.yol() / "uygulama.log");
    TanitimPenceresi p;
    p.show();
    // Set only after the dialog is built, so that construction succeeds and the flip is the first
    // thing to fail.
    masaustu::duzenle([](masaustu::Masaustu& m) { m.hatalar = {{"RegSetValueExW", 5}}; });
    QTest::mouseClick(p.baslangic(), Qt::LeftButton);
    EXPECT_FALSE(p.baslangic()->isChecked());
    // The knob has to be at its off end right after the click, not still on its way there.
    EXPECT_EQ(p.baslangic()->konum(), 0.0);
    EXPECT_FALSE(run_degeri().has_value());
    EXPECT_TRUE(p.isVisible());

    // Reading back fails too: the switch keeps the position it had before the flip.
    masaustu::duzenle([](masaustu::Masaustu& m) {
        // Two failures together: the write is refused, and an error on the Run key itself makes
        // the read that would follow fail. With nothing to read, the switch can only fall back on
        // its earlier position, which was off.
        m.hatalar = {{"RegSetValueExW", 5}};
        m.anahtar_hatalari = {{std::u16string(masaustu::RUN_ANAHTARI), 5}};
    });
    QTest::mouseClick(p.baslangic(), Qt::LeftButton);
    EXPECT_FALSE(p.baslangic()->isChecked());
    // Done before the file is read, once both flips have had their chance to log.
    gunluk::birak(isleyici);
    const std::string kayit = ormivast::test::dosya_oku(log.yol() / "uygulama.log");
    EXPECT_NE(kayit.find("ormivast.hata"), std::string::npos);
    EXPECT_NE(kayit.find("OsHatasi"), std::string::npos);
}

// Widgets are counted before and after because a constructor that throws never runs its own
// destructor body; a widget made without a parent by then would stay behind and raise the count.
TEST_F(Tanitim, AFailingReadStopsTheBuildAndLeavesNothingBehind) {
    const auto once = QApplication::allWidgets().size();
    masaustu::duzenle([](masaustu::Masaustu& m) {
        m.anahtar_hatalari = {{std::u16string(masaustu::RUN_ANAHTARI), 5}};
    });
    EXPECT_THROW(TanitimPenceresi{}, OsHatasi);
    // The assignment replaces the whole map, so the Run key reads again and only the clipboard key
    // fails.
    masaustu::duzenle([](masaustu::Masaustu& m) { m.anahtar_hatalari = {{std::u16string(PANO), 5}}; });
    EXPECT_THROW(TanitimPenceresi{}, OsHatasi);
    EXPECT_EQ(QApplication::allWidgets().size(), once);
}

TEST(TanitimSayfasi, TitleBodyThenTheExtrasAndAStretch) {
    auto* ek = new QLabel(QStringLiteral("extra"));
    // The page comes back without a parent, so the test owns it. The layout makes the extra label
    // a child of the page, which deletes it; deleting it here too would free it twice.
    std::unique_ptr<QWidget> s(sayfa(QStringLiteral("Title"), QStringLiteral("Body"), {ek}));
    auto* duzen = s->layout();
    // Title, body, the one extra and the stretch make four items.
    ASSERT_EQ(duzen->count(), 4);
    auto* baslik = qobject_cast<QLabel*>(duzen->itemAt(0)->widget());
    ASSERT_NE(baslik, nullptr);
    EXPECT_EQ(baslik->text(), QStringLiteral("Title"));
    EXPECT_TRUE(baslik->font().bold());
    // The size is relative to the default label font: at 9 pt the title would be 11.25 pt, hence
    // the comparison in fractional points.
    EXPECT_DOUBLE_EQ(baslik->font().pointSizeF(), QLabel().font().pointSizeF() * 1.25);
    EXPECT_FALSE(baslik->wordWrap());
    EXPECT_TRUE(qobject_cast<QLabel*>(duzen->itemAt(1)->widget())->wordWrap());
    EXPECT_EQ(duzen->itemAt(2)->widget(), ek);
    EXPECT_NE(duzen->itemAt(3)->spacerItem(), nullptr);
    EXPECT_EQ(duzen->spacing(), 12);
}

} // namespace
} // namespace ormivast::arayuz::tanitim
