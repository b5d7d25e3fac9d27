// The user's theme choice over the stand-in desktop: the choice is in place before the first palette, the theme is
// installed once, and only a change of the scheme in force rebuilds. Process-wide state: the tests run in order.

#include "ormivast/arayuz/draventi_tema/tema.h"
#include "ormivast/arayuz/tema.h"
#include "ormivast/sistem/masaustu.h"

#include <QApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace ormivast::arayuz {
namespace {

namespace dt = draventi_tema;
namespace masaustu = sistem::masaustu;

// Windows' app setting in the stand-in, then the change message Windows sends for it.
void windows_koyu(bool koyu) {
    masaustu::duzenle([koyu](masaustu::Masaustu& m) {
        m.kayit[u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"][u"AppsUseLightTheme"] = {
            masaustu::KayitTuru::Dword, u"", koyu ? 0u : 1u};
    });
    dt::RenkSemasi::nesne().sistem_degisti();
}

// The Window colour of the application palette at each theme notification.
struct Izleyici {
    std::vector<QColor> paletler;
    QMetaObject::Connection baglanti =
        QObject::connect(dt::tema_degisti_sinyali(), &dt::TemaSinyalleri::degisti,
                         [this] { paletler.push_back(QApplication::palette().color(QPalette::Window)); });
    ~Izleyici() { QObject::disconnect(baglanti); }
};

const QColor ACIK_ZEMIN("#FFFFFF"), KOYU_ZEMIN("#0B1017");

TEST(TemaTercihi, AFirstDarkChoiceBuildsNoLightPaletteFirst) {
    windows_koyu(false);
    Izleyici izleyici;
    tema::tercih_uygula(*qApp, QStringLiteral("koyu"));
    EXPECT_EQ(izleyici.paletler, std::vector<QColor>{KOYU_ZEMIN});
    EXPECT_EQ(&dt::etkin_belirtecler(), &dt::KOYU);
}

TEST(TemaTercihi, ALaterCallInstallsNothingAndWindowsIsHiddenWhileForced) {
    windows_koyu(false);
    tema::tercih_uygula(*qApp, QStringLiteral("koyu"));
    QStyle* stil = dt::detail::stil_nesnesi();
    Izleyici izleyici;
    tema::tercih_uygula(*qApp, QStringLiteral("acik"));
    EXPECT_EQ(dt::detail::stil_nesnesi(), stil);
    EXPECT_EQ(izleyici.paletler, std::vector<QColor>{ACIK_ZEMIN}); // one handler: one rebuild
    windows_koyu(true);                                            // forced light: Windows' change is not seen
    EXPECT_EQ(izleyici.paletler.size(), 1u);
}

TEST(TemaTercihi, FollowingADarkWindowsAfterLightRebuildsDark) {
    tema::tercih_uygula(*qApp, QStringLiteral("acik"));
    windows_koyu(true);
    Izleyici izleyici;
    tema::tercih_uygula(*qApp, QStringLiteral("sistem"));
    EXPECT_EQ(izleyici.paletler, std::vector<QColor>{KOYU_ZEMIN});
    windows_koyu(false); // following Windows again: its changes show
    EXPECT_EQ(izleyici.paletler, (std::vector<QColor>{KOYU_ZEMIN, ACIK_ZEMIN}));
}

TEST(TemaTercihi, AChoiceThatKeepsTheSchemeInForceRebuildsNothing) {
    windows_koyu(true);
    tema::tercih_uygula(*qApp, QStringLiteral("koyu"));
    Izleyici izleyici;
    tema::tercih_uygula(*qApp, QStringLiteral("sistem"));
    tema::tercih_uygula(*qApp, QStringLiteral("koyu"));
    EXPECT_TRUE(izleyici.paletler.empty());
    EXPECT_EQ(&dt::etkin_belirtecler(), &dt::KOYU);
}

TEST(TemaTercihi, AnUnknownChoiceFollowsWindows) {
    tema::tercih_uygula(*qApp, QStringLiteral("acik"));
    for (const QString& tercih : {QStringLiteral("Koyu"), QStringLiteral(""), QStringLiteral("mavi")}) {
        windows_koyu(true);
        tema::tercih_uygula(*qApp, tercih);
        EXPECT_EQ(dt::RenkSemasi::nesne().zorlanan(), dt::Sema::Bilinmiyor) << tercih.toStdString();
        EXPECT_EQ(&dt::etkin_belirtecler(), &dt::KOYU);
        windows_koyu(false);
        EXPECT_EQ(&dt::etkin_belirtecler(), &dt::ACIK);
    }
}

TEST(TemaTercihi, AnUnreadableWindowsSettingCountsAsLight) {
    tema::tercih_uygula(*qApp, QStringLiteral("sistem"));
    windows_koyu(true);
    ASSERT_EQ(&dt::etkin_belirtecler(), &dt::KOYU);
    masaustu::duzenle([](masaustu::Masaustu& m) {
        m.anahtar_hatalari[u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"] = 5;
    });
    dt::RenkSemasi::nesne().sistem_degisti();
    EXPECT_EQ(&dt::etkin_belirtecler(), &dt::ACIK);
    masaustu::duzenle([](masaustu::Masaustu& m) { m.anahtar_hatalari.clear(); });
}

TEST(TemaTercihi, ShadowIsTheLightTextColourInBothSchemes) {
    for (const char* tercih : {"acik", "koyu"}) {
        tema::tercih_uygula(*qApp, QString::fromLatin1(tercih));
        const QColor golge = tema::golge();
        EXPECT_EQ(golge.name(), "#0f141b");
        EXPECT_EQ(golge.alpha(), 70);
    }
}

} // namespace
} // namespace ormivast::arayuz
