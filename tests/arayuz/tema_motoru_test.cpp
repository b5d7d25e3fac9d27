// The theme engine: style choice, the palette of each set, installation and the rebuild on every colour-scheme
// notification. The engine's state is process-wide, so the tests run in order and build on each other.

#include "ormivast/arayuz/draventi_tema/stil.h"
#include "ormivast/arayuz/draventi_tema/tema.h"

#include <QApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace ormivast::arayuz::draventi_tema {
namespace {

// The system's scheme as the tests set it.
Sema sistem = Sema::Bilinmiyor;

// The variable has to change before the notification, because the handlers read the scheme while
// it runs. It has an effect only once the function that reads this variable is set, as kur does.
void sistem_ol(Sema sema) {
    sistem = sema;
    RenkSemasi::nesne().sistem_degisti();
}

// Installs the theme over the tests' system scheme, unless a test before did (each test may run alone).
void kur() {
    // The function reads the variable at each call, so later changes are seen without setting it
    // again.
    platform_ayarla({.windows_derlemesi = {}, .sema = [] { return sistem; }});
    // Installing again would connect one more handler and make each notification count twice.
    if (!detail::stil_nesnesi())
        uygula(*qApp);
}

// Has to come before anything in the process installs the theme. Comparing addresses shows that
// the light set itself is handed out, not a copy of it.
TEST(TemaMotoru, BeforeInstallingTheLightSetIsInForceAndNoStyleIsMade) {
    EXPECT_EQ(&etkin_belirtecler(), &ACIK);
    EXPECT_EQ(detail::stil_nesnesi(), nullptr);
}

// Three conditions have to hold together for "windows11": build 22000 or later, the system name
// exactly "Windows", and the exact key among the available ones. Build 21999 falls back to Fusion,
// and so do "windows" in small letters and a list that has only "Windows11".
TEST(TemaMotoru, StyleChoiceGoesByBuildSystemAndExactKey) {
    struct Ornek {
        unsigned long derleme;
        const char* sistem;
        QStringList anahtarlar;
        const char* beklenen;
    };
    const QStringList ikisi{"windows11", "Fusion"};
    const Ornek ornekler[] = {
        {22000, "Windows", ikisi, "windows11"},
        {21999, "Windows", ikisi, "Fusion"},
        {26100, "Windows", {"Fusion"}, "Fusion"},
        {26100, "Linux", {"windows11"}, "Fusion"},
        {26100, "Windows", {"Windows11", "WINDOWS11", "Fusion"}, "Fusion"},
        {26100, "windows", ikisi, "Fusion"},
        {0, "Windows", ikisi, "Fusion"},
    };
    for (const Ornek& o : ornekler)
        EXPECT_EQ(detail::stil_adi(o.derleme, QString::fromLatin1(o.sistem), o.anahtarlar), o.beklenen)
            << o.derleme << " " << o.sistem << " " << o.anahtarlar.join(',').toStdString();
}

TEST(TemaMotoru, OffWindowsNoBuildNumberIsReadAndTheStyleIsFusion) {
    int okunan = 0;
    // The function would report a build high enough for the Windows 11 style, and it counts its
    // calls; the count staying at 0 shows that the system is checked before the build is asked
    // for.
    platform_ayarla({.windows_derlemesi = [&okunan] { return ++okunan, 26100ul; }, .sema = {}});
    EXPECT_EQ(secilecek_stil(), "Fusion");
    EXPECT_EQ(okunan, 0);
    // The function set above refers to a local variable, so it must not stay in place after the
    // test ends.
    platform_ayarla({});
}

// The 24 palette rows of each set, in order: a later row for the Disabled group overrides the all-groups row.
TEST(TemaMotoru, PaletteRowsOfBothSets) {
    // A row with yalniz_devre_disi false stands for the Active, Inactive and Disabled groups; with
    // true it stands for Disabled alone.
    struct Satir {
        QPalette::ColorRole rol;
        bool yalniz_devre_disi;
        const char *acik, *koyu;
    };
    using P = QPalette;
    // Row order matters. Dark Base, for example, is first #121923 in all three groups, then the
    // later row turns Disabled into #0B1017; the other way round that value would be lost.
    const Satir satirlar[] = {
        {P::Window, false, "#FFFFFF", "#0B1017"},
        {P::WindowText, false, "#0F141B", "#EEF2F7"},
        {P::Base, false, "#FFFFFF", "#121923"},
        {P::AlternateBase, false, "#F5F7FA", "#121923"},
        {P::ToolTipBase, false, "#F5F7FA", "#121923"},
        {P::ToolTipText, false, "#0F141B", "#EEF2F7"},
        {P::Text, false, "#0F141B", "#EEF2F7"},
        {P::PlaceholderText, false, "#566171", "#9AA7B6"},
        {P::Button, false, "#F5F7FA", "#121923"},
        {P::ButtonText, false, "#0F141B", "#EEF2F7"},
        {P::BrightText, false, "#B4232A", "#FF7B80"},
        {P::Link, false, "#2B62D9", "#8AB4FF"},
        {P::LinkVisited, false, "#2B62D9", "#8AB4FF"},
        {P::Highlight, false, "#EAF1FF", "#16233A"},
        {P::HighlightedText, false, "#0F141B", "#EEF2F7"},
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        {P::Accent, false, "#3A7BFD", "#8AB4FF"},
#endif
        {P::WindowText, true, "#566171", "#9AA7B6"},
        {P::Text, true, "#566171", "#9AA7B6"},
        {P::ButtonText, true, "#566171", "#9AA7B6"},
        {P::PlaceholderText, true, "#566171", "#9AA7B6"},
        {P::Highlight, true, "#F5F7FA", "#121923"},
        {P::HighlightedText, true, "#566171", "#9AA7B6"},
        {P::Base, true, "#FFFFFF", "#0B1017"},
        {P::Button, true, "#F5F7FA", "#121923"},
    };
    for (const bool koyu : {false, true}) {
        // Built directly from the scheme, so this test needs no installed theme and changes
        // nothing shared.
        const QPalette pal = detail::palet_kur(koyu ? Sema::Koyu : Sema::Acik);
        // What each (group, role) ends as: the last row that writes it.
        std::map<std::pair<int, int>, QString> beklenen;
        for (const Satir& s : satirlar)
            for (const P::ColorGroup g : {P::Active, P::Inactive, P::Disabled})
                if (!s.yalniz_devre_disi || g == P::Disabled)
                    beklenen[{g, s.rol}] = QString::fromLatin1(koyu ? s.koyu : s.acik);
        for (const auto& [anahtar, renk_] : beklenen) {
            const auto g = static_cast<P::ColorGroup>(anahtar.first);
            const auto rol = static_cast<P::ColorRole>(anahtar.second);
            // QColor::name gives small hex letters, while the table is written in capitals.
            EXPECT_EQ(pal.color(g, rol).name(QColor::HexRgb).toUpper(), renk_) << koyu << " " << g << " " << rol;
            EXPECT_EQ(pal.color(g, rol).alpha(), 255);
            // A colour can match by being a default; this shows that the role was set explicitly.
            EXPECT_TRUE(pal.isBrushSet(g, rol));
        }
        // These shading roles are deliberately left unset in every group, so a palette that starts
        // filling them fails here.
        for (const P::ColorRole rol : {P::Light, P::Midlight, P::Mid, P::Dark, P::Shadow})
            for (const P::ColorGroup g : {P::Active, P::Inactive, P::Disabled})
                EXPECT_FALSE(pal.isBrushSet(g, rol)) << rol;
    }
}

TEST(TemaMotoru, InstallingSetsTheProxyStyleAndTheLightPaletteAndNotifiesOnce) {
    platform_ayarla({.windows_derlemesi = {}, .sema = [] { return sistem; }});
    // Connected before the install, so that the notification sent from within uygula is counted.
    QSignalSpy degisti(tema_degisti_sinyali(), &TemaSinyalleri::degisti);
    uygula(*qApp);
    EXPECT_EQ(degisti.count(), 1);
    ASSERT_NE(detail::stil_nesnesi(), nullptr);
    EXPECT_EQ(QApplication::style(), detail::stil_nesnesi());
    EXPECT_NE(qobject_cast<DraventiStili*>(QApplication::style()), nullptr);
    // Bilinmiyor counts as light.
    EXPECT_EQ(&etkin_belirtecler(), &ACIK);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor("#FFFFFF"));
}

// The slot reads both the active set and the application's palette while the signal is being sent.
// It sees matching values only if both are replaced before the signal goes out, which is what
// widgets restyling themselves from it depend on.
TEST(TemaMotoru, EveryNotificationRebuildsOnceAndSlotsReadTheNewSet) {
    kur();
    std::vector<const Belirtecler*> okunan;
    std::vector<QColor> paletler;
    const auto baglanti = QObject::connect(tema_degisti_sinyali(), &TemaSinyalleri::degisti, [&] {
        okunan.push_back(&etkin_belirtecler());
        paletler.push_back(QApplication::palette().color(QPalette::Window));
    });
    sistem_ol(Sema::Koyu);
    sistem_ol(Sema::Koyu); // a notification that repeats the scheme still rebuilds
    sistem_ol(Sema::Bilinmiyor);
    // The slot holds references to this test's locals and was connected without a context object,
    // so nothing else would end the connection before those locals are gone.
    QObject::disconnect(baglanti);
    // Stops the test on a wrong count, as the lines below index up to 2 unchecked.
    ASSERT_EQ(okunan.size(), 3u);
    EXPECT_EQ(okunan[0], &KOYU);
    EXPECT_EQ(okunan[1], &KOYU);
    EXPECT_EQ(okunan[2], &ACIK);
    EXPECT_EQ(paletler, (std::vector<QColor>{QColor("#0B1017"), QColor("#0B1017"), QColor("#FFFFFF")}));
}

TEST(TemaMotoru, DarkPaletteKeepsADarkerDisabledBase) {
    kur();
    sistem_ol(Sema::Koyu);
    const QPalette pal = QApplication::palette();
    EXPECT_EQ(pal.color(QPalette::Active, QPalette::Base), QColor("#121923"));
    EXPECT_EQ(pal.color(QPalette::Inactive, QPalette::Base), QColor("#121923"));
    EXPECT_EQ(pal.color(QPalette::Disabled, QPalette::Base), QColor("#0B1017"));
    // Roles without a row of their own for the Disabled group keep the colour they have in the
    // Active one.
    EXPECT_EQ(pal.color(QPalette::Disabled, QPalette::Window), pal.color(QPalette::Active, QPalette::Window));
    EXPECT_EQ(pal.color(QPalette::Disabled, QPalette::Link), pal.color(QPalette::Active, QPalette::Link));
    EXPECT_EQ(pal.color(QPalette::Disabled, QPalette::BrightText), pal.color(QPalette::Active, QPalette::BrightText));
    EXPECT_EQ(pal.color(QPalette::Disabled, QPalette::Text), QColor("#9AA7B6"));
    // The scheme outlives the test, so light is put back for whatever runs next.
    sistem_ol(Sema::Acik);
}

TEST(TemaMotoru, ASecondInstallConnectsASecondHandler) {
    kur();
    QSignalSpy degisti(tema_degisti_sinyali(), &TemaSinyalleri::degisti);
    sistem_ol(Sema::Acik);
    // Measured and not assumed to be 1, since the number depends on how often the theme was
    // installed earlier in the process. With one install it is 1, and the last check then expects
    // 2.
    const auto isleyiciler = degisti.count();
    // Kept for its address only: QApplication owns its style and may delete it when another takes
    // its place, so the pointer must not be followed after the second install.
    QStyle* onceki = detail::stil_nesnesi();
    uygula(*qApp);
    EXPECT_NE(detail::stil_nesnesi(), onceki); // a new proxy takes the first one's place
    // Drops the notification that uygula itself sends, which would otherwise be added to the
    // count.
    degisti.clear();
    sistem_ol(Sema::Acik);
    EXPECT_EQ(degisti.count(), isleyiciler + 1);
}

} // namespace
} // namespace ormivast::arayuz::draventi_tema
