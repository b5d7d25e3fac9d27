// The windows the tray controller opens: the settings window from the menu and on a second start, help, the About
// box, the first-start introduction and What's new, and the exit from the settings window.

#include "denetci_ortami.h"
#include "ormivast/arayuz/hakkinda.h"
#include "ormivast/arayuz/tanitim.h"
#include "ormivast/arayuz/yardim.h"
#include "ormivast/urun.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QListWidget>
#include <QStackedWidget>
#include <QTimer>

namespace {

using namespace ormivast::test;
namespace ayarlar = ormivast::cekirdek::ayarlar;

// The base fixture supplies the controller, its data folder and the access helpers. A test that
// wants no introduction or What's new window calls gorulmus_yaz before kur, since the controller
// takes its settings at construction.
class TepsiPencereleri : public DenetciOrtami {
protected:
    // A settings file that shows no first-start window.
    void gorulmus_yaz() {
        ayarlar::Ayarlar a;
        // Both fields are needed: without this flag the introduction opens, and with a different
        // non-empty version What's new opens.
        a.tanitim_goruldu = true;
        a.son_surum = std::string(ormivast::SURUM);
        ayarlar::kaydet(a, veri_ / "ayarlar.json");
    }
};

TEST_F(TepsiPencereleri, MenudenAyarlarIlkSayfadaAcilirOneGetirSayfayiKorur) {
    gorulmus_yaz();
    kur();
    Erisim::tepsi(d()).ayarlar_eylem()->trigger();
    auto* p = Erisim::pencere(d());
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->yigin()->currentIndex(), 0);

    // Leaves the window on another page, minimised and hidden, so that one_getir has to undo both
    // states and still keep page 2.
    p->sayfa_goster(2);
    p->showMinimized();
    p->hide();
    d().one_getir();
    // The same pointer shows that the existing window was reused and not built again.
    EXPECT_EQ(Erisim::pencere(d()), p);
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(p->isMinimized());
    EXPECT_EQ(p->yigin()->currentIndex(), 2);

    // The menu's entry goes back to the first page.
    Erisim::tepsi(d()).ayarlar_eylem()->trigger();
    EXPECT_EQ(p->yigin()->currentIndex(), 0);
}

TEST_F(TepsiPencereleri, TepsiTiklamalariBekleyenYokkenAyarlariAcar) {
    gorulmus_yaz();
    kur();
    // Context is the activation that belongs to the tray menu, so it must not create the settings
    // window. The pointer stays null until something asks for that window.
    emit Erisim::tepsi(d()).simge()->activated(QSystemTrayIcon::Context);
    EXPECT_EQ(Erisim::pencere(d()), nullptr);
    emit Erisim::tepsi(d()).simge()->activated(QSystemTrayIcon::Trigger);
    ASSERT_NE(Erisim::pencere(d()), nullptr);
    EXPECT_TRUE(Erisim::pencere(d())->isVisible());
    // Hidden first, so that the double click has a visible effect to test.
    Erisim::pencere(d())->hide();
    emit Erisim::tepsi(d()).simge()->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(Erisim::pencere(d())->isVisible());
}

TEST_F(TepsiPencereleri, YardimIkiKezBirPencereKonuDegisir) {
    gorulmus_yaz();
    kur();
    d().yardim_ac(QStringLiteral("03-veri-turleri"));
    QWidget* y = Erisim::yardim(d());
    ASSERT_NE(y, nullptr);
    EXPECT_TRUE(y->isVisible());
    auto* liste = qobject_cast<ormivast::arayuz::yardim::YardimPenceresi*>(y)->liste();
    // Stops the test if the list has no third row; the topic opened above is expected at index 2.
    ASSERT_GT(liste->count(), 2);
    EXPECT_EQ(liste->currentRow(), 2);
    // From the settings window, with a topic that has no file: the first topic, in the same window.
    Erisim::ayarlar_ac(d(), std::nullopt);
    emit Erisim::pencere(d())->yardim_istendi(QStringLiteral("yok-boyle-konu"));
    // The second request must reuse the open help window. The unknown topic moves the selection
    // from row 2 to row 0.
    EXPECT_EQ(Erisim::yardim(d()), y);
    EXPECT_EQ(liste->currentRow(), 0);
}

TEST_F(TepsiPencereleri, HakkindaAyarlarPenceresininUstundeKipliAcilir) {
    gorulmus_yaz();
    kur();
    Erisim::ayarlar_ac(d(), std::nullopt);
    auto* p = Erisim::pencere(d());
    QWidget* kipli = nullptr;
    QWidget* ebeveyn = nullptr;
    bool kipliydi = false;
    // The modal box keeps control inside the emit below until it closes, so the test cannot look
    // at it afterwards. This timer fires in the box's own event loop, notes what is needed and
    // rejects the box.
    QTimer bekci;
    QObject::connect(&bekci, &QTimer::timeout, [&] {
        if (auto* k = qobject_cast<ormivast::arayuz::hakkinda::HakkindaPenceresi*>(QApplication::activeModalWidget())) {
            kipli = k;
            ebeveyn = k->parentWidget();
            kipliydi = k->isModal();
            k->reject();
        }
    });
    // Has to run before the signal is sent, or nothing would close the box and the test would
    // hang.
    bekci.start(10);
    emit p->hakkinda_istendi();
    // The pointer is only compared, not followed, as the box may no longer exist by now.
    ASSERT_NE(kipli, nullptr);
    EXPECT_TRUE(kipliydi);
    EXPECT_EQ(ebeveyn, p);
}

TEST_F(TepsiPencereleri, IlkAcilistaTanitimGorunurIkiIsaretKaydedilir) {
    kur();
    // Lets the event loop run once, so that start-up work left to it is done before the window is
    // looked up.
    QCoreApplication::processEvents();
    auto* t = qobject_cast<ormivast::arayuz::tanitim::TanitimPenceresi*>(Erisim::karsilama(d()));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isVisible());
    EXPECT_FALSE(t->isModal());
    const ayarlar::Ayarlar a = ayarlar::yukle(veri_ / "ayarlar.json").ayarlar;
    EXPECT_TRUE(a.tanitim_goruldu);
    EXPECT_EQ(a.son_surum, ormivast::SURUM);

    // The next start shows nothing.
    denetci_.reset();
    kur();
    QCoreApplication::processEvents();
    EXPECT_EQ(Erisim::karsilama(d()), nullptr);
}

// The stored version is compared for inequality, so each differing value opens What's new. An
// empty one opens nothing, although the introduction counts as seen.
TEST_F(TepsiPencereleri, SurumFarkliysaYeniliklerEsitVeyaBossaHicbirSey) {
    struct Durum {
        const char* son_surum;
        bool yenilikler;
    };
    for (const Durum& durum :
         {Durum{"1.0.1", true}, Durum{"9.9.9", true}, Durum{"", false}, Durum{ormivast::SURUM.data(), false}}) {
        SCOPED_TRACE(durum.son_surum);
        ayarlar::Ayarlar a;
        a.tanitim_goruldu = true;
        a.son_surum = durum.son_surum;
        ayarlar::kaydet(a, veri_ / "ayarlar.json");
        kur();
        QCoreApplication::processEvents();
        QWidget* k = Erisim::karsilama(d());
        EXPECT_EQ(k != nullptr, durum.yenilikler);
        if (k) {
            EXPECT_NE(qobject_cast<ormivast::arayuz::yardim::YeniliklerPenceresi*>(k), nullptr);
            EXPECT_TRUE(k->isVisible());
        }
        // The current version is stored in all four cases, also where no window opened, so the
        // next start finds them equal.
        EXPECT_EQ(ayarlar::yukle(veri_ / "ayarlar.json").ayarlar.son_surum, ormivast::SURUM);
        denetci_.reset();
    }
}

TEST_F(TepsiPencereleri, PencereSinyalleriTercihleriKaydeder) {
    gorulmus_yaz();
    kur();
    Erisim::ayarlar_ac(d(), std::nullopt);
    auto* p = Erisim::pencere(d());
    emit p->dil_degisti(QStringLiteral("en"));
    emit p->konum_degisti(QStringLiteral("AdnQywADAAA="));
    // Read back from disk, because both signals have to be saved as they arrive and not when the
    // controller ends.
    const ayarlar::Ayarlar a = ayarlar::yukle(veri_ / "ayarlar.json").ayarlar;
    EXPECT_EQ(a.dil, "en");
    EXPECT_EQ(a.pencere, "AdnQywADAAA=");
    // Closing the window only hides it and reports the geometry.
    p->close();
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(Erisim::pencere(d()), p);
    // The placeholder geometry sent above has been replaced by the one the window reported on
    // closing.
    EXPECT_NE(ayarlar::yukle(veri_ / "ayarlar.json").ayarlar.pencere, "AdnQywADAAA=");
}

} // namespace
