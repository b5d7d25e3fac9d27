// The close listeners, fed with messages in the Windows layout (on Windows the toolkit hands over the same
// structures; elsewhere nothing installs the listeners, and these tests call them directly).

#include "ormivast/arayuz/kapanis.h"
#include "ormivast/gunluk.h"
#include "ormivast/sistem/oturum.h"
#include "tests/gecici_klasor.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace ormivast::arayuz::kapanis {
namespace {

namespace oturum = sistem::oturum;

class Kapanis : public ::testing::Test {
protected:
    void SetUp() override {
        gunluk::detail::cikis_sifirla();
        isleyici_ = gunluk::kur(klasor_ / "uygulama.log");
    }
    void TearDown() override {
        gunluk::birak(isleyici_);
        gunluk::detail::cikis_sifirla();
    }
    std::string log() const { return test::dosya_oku(klasor_ / "uygulama.log"); }

    test::GeciciKlasor klasor_;
    std::shared_ptr<gunluk::Isleyici> isleyici_;
};

TEST_F(Kapanis, DinleyiciPenceresiGorunmezVeOdakAlmaz) {
    const KapanisDinleyici d;
    EXPECT_EQ(d.parentWidget(), nullptr);
    EXPECT_EQ(d.windowFlags(),
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(d.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(d.windowTitle(), "Vantorel");
    EXPECT_EQ(d.windowOpacity(), 0.0);
    EXPECT_EQ(d.geometry(), QRect(-32000, -32000, 1, 1));
    EXPECT_FALSE(d.isVisible());
}

// The close request ends the loop with status 0 even while a window refuses to close, and is answered as handled.
TEST_F(Kapanis, KapatIstegiKurulumYazarVeDonguyuBitirir) {
    KapanisDinleyici d;
    QWidget inatci; // a window that vetoes quit()
    struct Inat : QObject {
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Close)
                e->ignore();
            return e->type() == QEvent::Close;
        }
    } inat;
    inatci.installEventFilter(&inat);
    inatci.show();

    qintptr sonuc = 99;
    bool islendi = false;
    QTimer::singleShot(0, [&] {
        const oturum::Mesaj m = oturum::mesaj_yap(oturum::WM_CLOSE);
        islendi = d.nativeEvent("windows_generic_MSG", const_cast<void*>(oturum::adres(m)), &sonuc);
    });
    QTimer::singleShot(3000, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(islendi);
    EXPECT_EQ(sonuc, 0);
    EXPECT_NE(log().find("cikis sebep=kurulum"), std::string::npos) << log();
}

TEST_F(Kapanis, DinleyiciBaskaMesajlaraDokunmaz) {
    KapanisDinleyici d;
    for (const oturum::Mesaj& m :
         {oturum::mesaj_yap(oturum::WM_ENDSESSION, 1, 1), oturum::mesaj_yap(0x11, 1), oturum::mesaj_yap(0x0112)}) {
        qintptr sonuc = 99;
        EXPECT_FALSE(d.nativeEvent("windows_generic_MSG", const_cast<void*>(oturum::adres(m)), &sonuc));
        EXPECT_EQ(sonuc, 0);
    }
    EXPECT_FALSE(gunluk::cikis_yazildi());
}

// The filter never handles a message; a session end leaves one reason however many windows it reaches, and an
// earlier reason is never replaced.
TEST_F(Kapanis, SuzgecIlkSebebiYazarMesajiYutmaz) {
    OturumSuzgeci s;
    const auto ver = [&s](const oturum::Mesaj& m) {
        qintptr sonuc = 99;
        const bool islendi = s.nativeEventFilter("windows_generic_MSG", const_cast<void*>(oturum::adres(m)), &sonuc);
        EXPECT_FALSE(islendi);
        EXPECT_EQ(sonuc, 0);
    };
    ver(oturum::mesaj_yap(oturum::WM_CLOSE));
    ver(oturum::mesaj_yap(oturum::WM_ENDSESSION, 0, 1));
    ver(oturum::mesaj_yap(0x11, 1, 1));
    EXPECT_FALSE(gunluk::cikis_yazildi());
    for (int i = 0; i < 3; ++i)
        ver(oturum::mesaj_yap(oturum::WM_ENDSESSION, 1, 0));
    ver(oturum::mesaj_yap(oturum::WM_ENDSESSION, 1, 1));
    const std::string l = log();
    EXPECT_NE(l.find("cikis sebep=oturum_kapanisi"), std::string::npos);
    EXPECT_EQ(l.find("cikis sebep="), l.rfind("cikis sebep=")) << l;

    gunluk::detail::cikis_sifirla();
    gunluk::cikis("tepsi_menusu");
    ver(oturum::mesaj_yap(oturum::WM_ENDSESSION, 1, 1));
    EXPECT_NE(log().find("cikis sebep=tepsi_menusu"), std::string::npos);
    EXPECT_EQ(log().find("cikis sebep=kurulum"), std::string::npos);
}

TEST_F(Kapanis, WindowsDisindaHicbirSeyKurulmaz) {
    const Dinleyiciler d = kur(*qApp);
    EXPECT_EQ(d.suzgec, nullptr);
    EXPECT_EQ(d.pencere, nullptr);
}

} // namespace
} // namespace ormivast::arayuz::kapanis
