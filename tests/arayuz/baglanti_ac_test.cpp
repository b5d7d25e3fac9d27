#include "ormivast/arayuz/baglanti_ac.h"

#include <QDesktopServices>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>
#include <vector>

namespace ormivast::arayuz {
namespace {

// Without a replacement the link goes to the desktop's URL handling. A handler for a scheme of our own stands in
// for the desktop there (a text browser's setSource is a slot taking the URL), so nothing outside is started.
TEST(BaglantiAc, YerineGecenVarkenMasaustuneHicGitmez) {
    QTextBrowser masaustu;
    QDesktopServices::setUrlHandler(QStringLiteral("ormivast-deneme"), &masaustu, "setSource");
    std::vector<QUrl> yakalanan;
    baglanti_ac_yerine([&](const QUrl& u) { yakalanan.push_back(u); });
    baglanti_ac(QUrl(QStringLiteral("ormivast-deneme:bir")));
    EXPECT_EQ(yakalanan, std::vector<QUrl>{QUrl(QStringLiteral("ormivast-deneme:bir"))});
    EXPECT_TRUE(masaustu.source().isEmpty());

    baglanti_ac_yerine({});
    baglanti_ac(QUrl(QStringLiteral("ormivast-deneme:iki")));
    QDesktopServices::unsetUrlHandler(QStringLiteral("ormivast-deneme"));
    EXPECT_EQ(yakalanan.size(), 1u);
    EXPECT_EQ(masaustu.source(), QUrl(QStringLiteral("ormivast-deneme:iki")));
}

} // namespace
} // namespace ormivast::arayuz
