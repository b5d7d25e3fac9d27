// The application object's last net: an event handler that throws is logged by type and the loop goes on. This
// file has its own main, since the net is the application object itself.

#include "ormivast/arayuz/korumali_uygulama.h"
#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"
#include "tests/gecici_klasor.h"

#include <QEvent>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

class Atan : public QObject {
public:
    int gelen = 0;
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            ++gelen;
            throw ormivast::OsHatasi(5, "C:\\Users\\gizli\\yol");
        }
        return QObject::event(e);
    }
};

TEST(KorumaliUygulama, AtanIsleyiciYazilirDonguSurer) {
    ormivast::test::GeciciKlasor klasor;
    auto isleyici = ormivast::gunluk::kur(klasor / "uygulama.log");
    Atan atan;
    QEvent olay(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&atan, &olay));
    // Posted through the event loop, which then goes on to its next event.
    QCoreApplication::postEvent(&atan, new QEvent(QEvent::User));
    bool sonraki = false;
    QTimer::singleShot(0, [&] {
        sonraki = true;
        QCoreApplication::exit(0);
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(sonraki);
    EXPECT_EQ(atan.gelen, 2);
    ormivast::gunluk::birak(isleyici);
    const std::string log = ormivast::test::dosya_oku(klasor / "uygulama.log");
    EXPECT_THAT(log, ::testing::HasSubstr("ormivast.hata"));
    EXPECT_THAT(log, ::testing::HasSubstr("OsHatasi"));
    EXPECT_THAT(log, ::testing::Not(::testing::HasSubstr("gizli")));
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ormivast::arayuz::KorumaliUygulama uygulama(argc, argv);
    return RUN_ALL_TESTS();
}
