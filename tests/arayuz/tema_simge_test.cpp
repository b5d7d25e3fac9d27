// The theme's single-colour icons, from a fixture folder of small SVG files written here.

#include "ormivast/arayuz/draventi_tema/simgeler.h"
#include "ormivast/arayuz/draventi_tema/tema.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ormivast::arayuz::draventi_tema {
namespace {

// A square drawn in `fill` over the whole 20-unit view box, with an optional second shape in `ikinci`.
QByteArray svg(const char* fill, const char* ikinci = nullptr) {
    // The first path covers the upper half, y 0 to 10, and the second the lower half. At 20 px a
    // sample at (10, 4) therefore tests the first fill and one at (10, 15) the second.
    QByteArray s = QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\" "
                                     "viewBox=\"0 0 20 20\"><path d=\"M0 0H20V10H0Z\" fill=\"") +
                   fill + "\"/>";
    // Without a second colour the lower half stays undrawn, which the transparency check relies
    // on.
    if (ikinci)
        s += QByteArrayLiteral("<path d=\"M0 10H20V20H0Z\" fill=\"") + ikinci + "\"/>";
    return s + "</svg>";
}

// Points the icon lookup at a temporary folder for each test. That setting and the platform
// functions are shared by the process, so both are put back afterwards.
class TemaSimge : public ::testing::Test {
protected:
    QTemporaryDir klasor;

    void SetUp() override { detail::simgeler_klasoru_ayarla(klasor.path()); }
    void TearDown() override {
        detail::simgeler_klasoru_ayarla({});
        platform_ayarla({});
        // Sent after the platform functions are reset, so that a theme installed by a test
        // rebuilds from them and doesn't stay dark.
        RenkSemasi::nesne().sistem_degisti();
    }
    // The file closes on return, so its content is on disk before an icon is asked for. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    void yaz(const QString& ad, const QByteArray& icerik) {
        QFile f(klasor.filePath(ad));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(icerik);
    }
    // The error messages show paths with the platform's own separators, so the expected text has
    // to be converted likewise.
    QString yol(const char* ad) { return QDir::toNativeSeparators(klasor.filePath(QString::fromLatin1(ad))); }
    // Returns the message as a copy, since what() is valid only while the exception lives. Just
    // the type H is caught: another exception passes through and fails the test, and no exception
    // at all is reported as a failure too.
    template <class H> std::string hata(const QString& ad, int boyut = 20, bool dolu = false) {
        try {
            simge(ad, boyut, dolu);
        } catch (const H& e) {
            return e.what();
        }
        ADD_FAILURE() << "no error for " << ad.toStdString();
        return {};
    }
};

TEST_F(TemaSimge, TheFolderIsBesideTheExecutable) {
    // An empty path switches the override from SetUp off and brings the default folder back.
    detail::simgeler_klasoru_ayarla({});
    EXPECT_EQ(simgeler_klasoru(), QDir(QCoreApplication::applicationDirPath())
                                      .absoluteFilePath(QStringLiteral("ormivast/arayuz/draventi_tema/simgeler")));
    EXPECT_TRUE(QFile::exists(simgeler_klasoru() + QStringLiteral("/KAYNAK.md")));
}

TEST_F(TemaSimge, RegularAndFilledAtTheirSizesInTheTextColourOfTheSetInForce) {
    yaz(QStringLiteral("ic_fluent_settings_20_regular.svg"), svg("#212121"));
    yaz(QStringLiteral("ic_fluent_settings_20_filled.svg"), svg("#212121", "#212121"));
    // Size 20 and the regular drawing are the defaults.
    const QIcon normal = simge(QStringLiteral("settings"));
    ASSERT_EQ(normal.availableSizes(), QList<QSize>{QSize(20, 20)});
    const QImage r = normal.pixmap(QSize(20, 20), 1.0).toImage();
    EXPECT_EQ(r.devicePixelRatio(), 1.0);
    EXPECT_EQ(r.pixelColor(10, 4), QColor("#0F141B"));
    EXPECT_EQ(r.pixelColor(10, 15).alpha(), 0); // transparent where the drawing leaves it

    platform_ayarla({.windows_derlemesi = {}, .sema = [] { return Sema::Koyu; }});
    uygula(*qApp);
    // The source is still the 20-unit file, scaled by 1.6. Row 6 therefore falls at 3.75 in the
    // drawing and row 26 at 16.25, one in each half, and both have to be painted.
    const QIcon dolu = simge(QStringLiteral("settings"), 32, true);
    ASSERT_EQ(dolu.availableSizes(), QList<QSize>{QSize(32, 32)});
    const QImage d = dolu.pixmap(QSize(32, 32), 1.0).toImage();
    EXPECT_EQ(d.pixelColor(16, 6), QColor("#EEF2F7"));
    EXPECT_EQ(d.pixelColor(16, 26), QColor("#EEF2F7"));
}

// The colour is replaced only where the file has the #212121 fill; another fill, here red, comes
// through unchanged.
TEST_F(TemaSimge, OnlyTheSourceFillIsRecoloured) {
    yaz(QStringLiteral("ic_fluent_mixed_20_regular.svg"), svg("#212121", "#FF0000"));
    const QImage r = simge(QStringLiteral("mixed")).pixmap(QSize(20, 20), 1.0).toImage();
    EXPECT_EQ(r.pixelColor(10, 4), QColor("#0F141B"));
    EXPECT_EQ(r.pixelColor(10, 15), QColor("#FF0000"));
}

TEST_F(TemaSimge, AMissingIconNamesTheFilesThereAre) {
    const std::string ikinci_satir =
        "\nOnce dosyayi bu paketin simgeler/ klasorune ekleyin (kaynak: Microsoft Fluent UI System Icons, bkz. "
        "simgeler/KAYNAK.md).\n";
    EXPECT_EQ(hata<SimgeBulunamadi>(QStringLiteral("settings")),
              "Simge bulunamadi: " + yol("ic_fluent_settings_20_regular.svg").toStdString() + ikinci_satir +
                  "Pakette mevcut simgeler: (yok)");
    // Only names ending in ".svg", in either case, belong in the list. That leaves out "svg"
    // without a dot, "c.svgz" and "notes.txt", and the list comes out sorted, capitals first.
    for (const char* ad : {"b.svg", "A.SVG", "a.svg", "notes.txt", "svg", "c.svgz"})
        yaz(QString::fromLatin1(ad), svg("#212121"));
    QDir(klasor.path()).mkdir(QStringLiteral("d.svg")); // a folder is no file
    // The file name keeps the caller's capital S, and it says 20 even though size 32 was asked
    // for.
    EXPECT_EQ(hata<SimgeBulunamadi>(QStringLiteral("Settings"), 32, true),
              "Simge bulunamadi: " + yol("ic_fluent_Settings_20_filled.svg").toStdString() + ikinci_satir +
                  "Pakette mevcut simgeler: A.SVG, a.svg, b.svg");
}

// Each file gets past the checks before the one it is meant to fail, so that each message is
// reached on its own.
TEST_F(TemaSimge, MalformedFilesFailWithTheirMessages) {
    yaz(QStringLiteral("ic_fluent_red_20_regular.svg"), svg("#FF0000"));
    EXPECT_EQ(hata<SimgeGecersiz>(QStringLiteral("red")), "Simge beklenmeyen bicimde, fill='#212121' bulunamadi: " +
                                                              yol("ic_fluent_red_20_regular.svg").toStdString());
    // Holds the expected fill, so the search for it succeeds and the failure comes from Qt's
    // parser.
    yaz(QStringLiteral("ic_fluent_broken_20_regular.svg"), QByteArrayLiteral("fill=\"#212121\" <svg"));
    EXPECT_EQ(hata<SimgeGecersiz>(QStringLiteral("broken")),
              "Simge SVG'si Qt tarafindan gecersiz sayildi: " + yol("ic_fluent_broken_20_regular.svg").toStdString());
    // The byte 0xFF never occurs in valid UTF-8. The fill is intact, so the encoding is what has
    // to be reported.
    yaz(QStringLiteral("ic_fluent_latin1_20_regular.svg"), svg("#212121").replace("viewBox", "\xFF"));
    EXPECT_NE(hata<SimgeGecersiz>(QStringLiteral("latin1")).find("UTF-8"), std::string::npos);
}

} // namespace
} // namespace ormivast::arayuz::draventi_tema
