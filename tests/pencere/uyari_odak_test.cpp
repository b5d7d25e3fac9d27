// The alert card never takes the keyboard focus, checked on a real X server with a real window manager (run by
// tests/pencere/calistir): the window the user types in stays the active window, by the window manager's account
// (xdotool getactivewindow) and by the toolkit's, while the card slides in and after real pointer clicks on each of
// its buttons; keys typed afterwards still land in that window.

#include "ormivast/arayuz/bilesenler.h"
#include "ormivast/arayuz/tema.h"
#include "ormivast/arayuz/uyari.h"
#include "ormivast/ceviri.h"
#include "ormivast/sistem/masaustu.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <utility>

namespace ormivast::arayuz::uyari {
namespace {

// xdotool's output, or its error message when it fails.
std::pair<bool, QString> xdotool_dene(const QStringList& argumanlar) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), argumanlar);
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {false, QString::fromLocal8Bit(p.readAllStandardError())};
    return {true, QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed()};
}

QString xdotool(const QStringList& argumanlar) {
    const auto [oldu, cikti] = xdotool_dene(argumanlar);
    if (!oldu)
        ADD_FAILURE() << "xdotool " << argumanlar.join(' ').toStdString() << ": " << cikti.toStdString();
    return oldu ? cikti : QString();
}

// The window the window manager holds active; 0 while it holds none (until it first activates a window it has not
// set the property that xdotool reads, and xdotool fails).
quint64 etkin_pencere() {
    const auto [oldu, cikti] = xdotool_dene({QStringLiteral("getactivewindow")});
    return oldu ? cikti.toULongLong() : 0;
}

class KartOdak : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run through tests/pencere/calistir";
        tema::tercih_uygula(*qApp, QStringLiteral("acik"));
        ceviri::yukle("en");
        sistem::masaustu::duzenle([&](sistem::masaustu::Masaustu& m) { m.animasyon = GetParam(); });

        sohbet.setWindowTitle(QStringLiteral("chat"));
        auto* duzen = new QVBoxLayout(&sohbet);
        yazi = new QLineEdit;
        duzen->addWidget(yazi);
        sohbet.resize(600, 300);
        sohbet.move(200, 200);
        sohbet.show();
        sohbet.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sohbet));
        yazi->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return etkin_pencere() == sohbet.winId(); }, 5000));
    }
    void TearDown() override {
        kart.hide();
        sistem::masaustu::kur({});
        ceviri::detail::sifirla();
    }

    // The chat window is active for the window manager and the toolkit, and its line edit has the focus.
    void sohbet_etkin() const {
        EXPECT_EQ(etkin_pencere(), sohbet.winId());
        EXPECT_EQ(QApplication::activeWindow(), &sohbet);
        EXPECT_EQ(QApplication::focusWidget(), yazi);
        EXPECT_FALSE(kart.isActiveWindow());
    }
    void goster(const std::function<void()>& durum) {
        SCOPED_TRACE(++gosterim);
        durum();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&kart));
        // Past the slide, and time for a window manager that would focus a new window to do so.
        QTest::qWait(400);
        EXPECT_EQ(kart.windowOpacity(), 1.0);
        EXPECT_EQ(yer(), hedef_konum(QGuiApplication::primaryScreen()->availableGeometry(), kart.size()));
    }
    // The card's place by the X server's account. The toolkit's own can be stale: with openbox, a frameless window
    // shown again at a new place without moving afterwards reports (0, 0) while the server has it where it was put.
    QPoint yer() const {
        QPoint p;
        for (const QString& satir :
             xdotool({"getwindowgeometry", "--shell", QString::number(kart.winId())}).split('\n')) {
            if (satir.startsWith("X="))
                p.setX(satir.mid(2).toInt());
            else if (satir.startsWith("Y="))
                p.setY(satir.mid(2).toInt());
        }
        return p;
    }
    // A real click: the pointer moved onto the button's centre and pressed through the X server.
    void tikla(const char* ad) {
        auto* d = kart.findChild<QWidget*>(QString::fromLatin1(ad));
        ASSERT_NE(d, nullptr) << ad;
        ASSERT_TRUE(d->isVisible()) << ad;
        const QPoint p = yer() + d->mapTo(&kart, d->rect().center());
        xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
    }

    QWidget sohbet;
    QLineEdit* yazi = nullptr;
    UyariKarti kart;
    int gosterim = 0;
    const std::vector<cekirdek::tespit::Bulgu> bulgular{{"eposta", "EMAIL", 0, 5}, {"token", "TOKEN", 6, 9}};
};

TEST_P(KartOdak, GosterilmesiVeDugmeleriOdagiAlmaz) {
    QSignalSpy maskele(&kart, &UyariKarti::maskele_istendi);
    QSignalSpy yoksay(&kart, &UyariKarti::yoksayildi);
    QSignalSpy geri_al(&kart, &UyariKarti::geri_al_istendi);

    goster([&] { kart.uyar("Claude", "x", bulgular, "[EMAIL_1] [TOKEN_1]", true); });
    sohbet_etkin();
    // The window tells the window manager that it takes no input.
    EXPECT_TRUE(QProcess::execute("sh", {"-c", QStringLiteral("xprop -id %1 WM_HINTS | grep -q 'input or input "
                                                              "focus: False'")
                                                   .arg(kart.winId())}) == 0);

    tikla("maskele");
    ASSERT_TRUE(QTest::qWaitFor([&] { return maskele.size() == 1; }, 3000));
    sohbet_etkin();

    goster([&] { kart.maskelendi(2); });
    tikla("geri_al");
    ASSERT_TRUE(QTest::qWaitFor([&] { return geri_al.size() == 1; }, 3000));
    sohbet_etkin();
    tikla("kapat");
    ASSERT_TRUE(QTest::qWaitFor([&] { return yoksay.size() == 1; }, 3000));
    EXPECT_FALSE(kart.isVisible());
    sohbet_etkin();

    goster([&] { kart.uyar("", "x", bulgular, "[EMAIL_1] [TOKEN_1]", false); });
    tikla("yoksay");
    ASSERT_TRUE(QTest::qWaitFor([&] { return yoksay.size() == 2; }, 3000));
    EXPECT_FALSE(kart.isVisible());
    sohbet_etkin();

    goster([&] { kart.bilgi("Title", "Subtitle"); });
    sohbet_etkin();

    // Keys typed now go where the user was typing before the card came.
    xdotool({"type", "--delay", "20", "still here"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return yazi->text() == "still here"; }, 3000)) << yazi->text().toStdString();
    EXPECT_EQ(maskele.size(), 1);
    EXPECT_EQ(geri_al.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Animasyon, KartOdak, ::testing::Bool(),
                         [](const auto& bilgi) { return bilgi.param ? "animated" : "still"; });

} // namespace
} // namespace ormivast::arayuz::uyari
