// A whole process on an ORMIVAST_TAKLIT file: a change of Windows' app setting in the file reaches the theme
// without anyone reporting it in-process.

#include "ormivast/arayuz/draventi_tema/tema.h"
#include "ormivast/arayuz/tema.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace ormivast::arayuz {
namespace {

namespace dt = draventi_tema;

void yaz(const QString& yol, bool koyu, const char* dolgu) {
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArrayLiteral(R"({"kayit": {"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize": )") +
            "{\"AppsUseLightTheme\": " + (koyu ? "0" : "1") + "}}" + dolgu + "}");
}

TEST(Gorunum, TheStandInFilesSettingIsFollowedWhileTheProcessRuns) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(QStringLiteral("masaustu.json"));
    yaz(yol, false, "");
    qputenv("ORMIVAST_TAKLIT", yol.toLocal8Bit());
    tema::tercih_uygula(*qApp);
    EXPECT_EQ(&dt::etkin_belirtecler(), &dt::ACIK);
    yaz(yol, true, " "); // another size, so the stand-in sees a new file even within the same clock tick
    EXPECT_TRUE(QTest::qWaitFor([] { return &dt::etkin_belirtecler() == &dt::KOYU; }, 5000));
    qunsetenv("ORMIVAST_TAKLIT");
}

} // namespace
} // namespace ormivast::arayuz
