// The tray icon in a real system tray (trayer on Xvfb, started by tests/pencere/calistir --tepsi): the icon is
// embedded with its tooltip, a real left click opens the settings window, and a right click opens the menu.

#include "ormivast/arayuz/ayarlar_penceresi.h"
#include "ormivast/arayuz/tema.h"
#include "ormivast/arayuz/tepsi.h"
#include "ormivast/arayuz/tepsi_pencereler.h"
#include "ormivast/cekirdek/ayarlar.h"
#include "ormivast/ceviri.h"
#include "ormivast/urun.h"
#include "tests/gecici_klasor.h"

#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace ormivast::arayuz::tepsi {

struct DenetciErisimi {
    static TepsiGorunumu& tepsi(Denetci& d) { return *d.tepsi_; }
    static QWidget* pencere(Denetci& d) { return d.pencere_ ? d.pencere_->pencere() : nullptr; }
};

namespace {

void xdotool(const QStringList& argumanlar) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), argumanlar);
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        ADD_FAILURE() << "xdotool " << argumanlar.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
}

// A real click on the icon, repeated until `oldu` holds: the tray maps the icon a moment after it has placed it.
template <class F> bool tiklayinca(QSystemTrayIcon* simge, int dugme, F oldu) {
    for (int i = 0; i < 15; ++i) {
        const QPoint o = simge->geometry().center();
        xdotool({QStringLiteral("mousemove"), QString::number(o.x()), QString::number(o.y()), QStringLiteral("click"),
                 QString::number(dugme)});
        if (QTest::qWaitFor(oldu, 300))
            return true;
    }
    return false;
}

class GercekTepsi : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run through tests/pencere/calistir --tepsi";
        tema::tercih_uygula(*qApp, QStringLiteral("acik"));
        ceviri::yukle("en");
        cekirdek::ayarlar::Ayarlar a;
        a.tanitim_goruldu = true;
        a.son_surum = std::string(SURUM);
        cekirdek::ayarlar::kaydet(a, veri_ / "ayarlar.json");
        pencere_ureticilerini_kur(gercek_pencere_ureticileri());
    }
    void TearDown() override {
        denetci_.reset();
        pencere_ureticilerini_kur({});
    }

    test::GeciciKlasor veri_;
    std::unique_ptr<Denetci> denetci_;
};

TEST_F(GercekTepsi, SimgeTepsiyeGirerTiklamaAyarlariSagTiklamaMenuyuAcar) {
    ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable());
    denetci_ = std::make_unique<Denetci>(veri_.yol());
    QSystemTrayIcon* simge = DenetciErisimi::tepsi(*denetci_).simge();
    EXPECT_TRUE(simge->isVisible());
    EXPECT_EQ(simge->toolTip(), ceviri::D("tepsi.ipucu.etkin"));
    // Embedded: the tray gave the icon a place on the screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !simge->geometry().isEmpty(); }, 5000));

    QMenu* menu = DenetciErisimi::tepsi(*denetci_).menu();
    ASSERT_TRUE(tiklayinca(simge, 3, [&] { return menu->isVisible(); }));
    EXPECT_EQ(DenetciErisimi::pencere(*denetci_), nullptr);
    menu->hide();

    ASSERT_TRUE(tiklayinca(simge, 1, [&] {
        return DenetciErisimi::pencere(*denetci_) && DenetciErisimi::pencere(*denetci_)->isVisible();
    }));
}

} // namespace
} // namespace ormivast::arayuz::tepsi
