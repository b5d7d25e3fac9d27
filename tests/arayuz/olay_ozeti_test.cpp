// What the Activity page shows, worked out from event records: the period, the cards' counts, the badges, the row
// cap and records of another shape.

#include "ormivast/arayuz/olay_ozeti.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ormivast::arayuz::olay_ozeti {
namespace {

namespace olaylar = cekirdek::olaylar;
using json = nlohmann::ordered_json;
using std::chrono::days;
using std::chrono::seconds;
using ::testing::ElementsAre;
using ::testing::Pair;

// A fixed "now": 19 December 2026, 04:00:00 local.
const olaylar::Zaman SIMDI = std::chrono::local_days{std::chrono::year{2026} / 12 / 19} + std::chrono::hours{4};

olaylar::Kayit kayit(olaylar::Zaman z, const std::string& olay, json turler = json::object(), json hedef = "claude") {
    json n = {{"zaman", "-"}, {"olay", olay}, {"hedef", std::move(hedef)}, {"turler", std::move(turler)}};
    return {z, olay, std::move(n)};
}

TEST(OlayOzeti, DonemSiniriDahilUstSinirYok) {
    const auto g = hazirla({kayit(SIMDI + std::chrono::hours{2}, "uyari"), kayit(SIMDI - days(7), "maskele"),
                            kayit(SIMDI - days(7) - seconds(1), "yoksay"), kayit(SIMDI - days(30), "uyari")},
                           SIMDI, 200);
    EXPECT_EQ(g.uyari, 1);   // the future one; the month-old one is outside
    EXPECT_EQ(g.maskele, 1); // exactly at the period start
    EXPECT_EQ(g.yoksay, 0);  // one second before it
    EXPECT_EQ(g.satirlar.size(), 4u);
    EXPECT_FALSE(g.bos);
}

TEST(OlayOzeti, YalnizEskiOlaylarSayilmazAmaListelenir) {
    const auto g = hazirla({kayit(SIMDI - days(8), "uyari", {{"iban", 2}})}, SIMDI, 200);
    EXPECT_EQ(g.uyari, 0);
    EXPECT_TRUE(g.rozetler.empty());
    EXPECT_EQ(g.satirlar.size(), 1u);
    EXPECT_FALSE(g.bos);
    EXPECT_TRUE(hazirla({}, SIMDI, 200).bos);
}

TEST(OlayOzeti, RozetlerYalnizUyarilardanEnCokAltiBerabereIlkGorulenOnce) {
    // Newest first. Seven types; `gizli` has the lowest total and drops out. `tckn` and `iban` tie at 3, and
    // `tckn` is met first going back from the newest alert. The masking's types and the empty alert add nothing.
    const auto g = hazirla(
        {
            kayit(SIMDI - seconds(1), "uyari", {{"tckn", 1}, {"eposta", 9}}),
            kayit(SIMDI - seconds(2), "maskele", {{"gizli", 50}}),
            kayit(SIMDI - seconds(3), "uyari", {{"iban", 3}, {"token", 4}, {"ozel", 2}}),
            kayit(SIMDI - seconds(4), "uyari"),
            kayit(SIMDI - seconds(5), "uyari", {{"tckn", 2}, {"kredi_karti", 5}, {"gizli", 1}}),
            kayit(SIMDI - days(9), "uyari", {{"gizli", 99}}),
        },
        SIMDI, 200);
    EXPECT_THAT(g.rozetler, ElementsAre(Pair("eposta", 9), Pair("kredi_karti", 5), Pair("token", 4), Pair("tckn", 3),
                                        Pair("iban", 3), Pair("ozel", 2)));
    EXPECT_EQ(g.uyari, 4);
    EXPECT_EQ(g.maskele, 1);
}

TEST(OlayOzeti, GeriAlVeGeriCozKartaGirmezSatirlarSinirli) {
    std::vector<olaylar::Kayit> kayitlar;
    for (int i = 0; i < 250; ++i)
        kayitlar.push_back(kayit(SIMDI - seconds(i), i % 2 ? "geri_al" : "geri_coz"));
    const auto g = hazirla(kayitlar, SIMDI, 200);
    EXPECT_EQ(g.uyari + g.maskele + g.yoksay, 0);
    ASSERT_EQ(g.satirlar.size(), 200u);
    EXPECT_EQ(g.satirlar.front().zaman, SIMDI);
    EXPECT_EQ(g.satirlar.back().zaman, SIMDI - seconds(199));
}

TEST(OlayOzeti, BaskaBicimdekiKayitlarBozukSayilir) {
    const auto z = SIMDI - seconds(1);
    const auto g = hazirla(
        {
            kayit(z, "uyari", json::array({"iban"})), // turler not a map
            kayit(z, "uyari", {{"iban", "2"}}),       // a count that is not a whole number
            kayit(z, "uyari", {{"iban", 1.5}}),       // nor this
            kayit(z, "uyari", {{"iban", 1}}, 42),     // hedef not a text
            kayit(z, "uyari", {{"iban", 1}}, json::object()),
            kayit(z, "maskele", {{"iban", 1}}, nullptr), // no target: sound
            kayit(z, "uyari", {{"eposta", 2}}, "mcp"),
        },
        SIMDI, 200);
    auto eksik = kayit(z, "uyari");
    eksik.nesne.erase("hedef");
    auto turler_yok = kayit(z, "uyari");
    turler_yok.nesne.erase("turler");
    EXPECT_EQ(hazirla({eksik, turler_yok}, SIMDI, 200).bozuk, 2);
    EXPECT_EQ(g.bozuk, 5);
    EXPECT_EQ(g.uyari, 1);
    EXPECT_EQ(g.maskele, 1);
    EXPECT_THAT(g.rozetler, ElementsAre(Pair("eposta", 2)));
    EXPECT_EQ(g.satirlar.size(), 2u);
    EXPECT_TRUE(hazirla({kayit(z, "uyari", "x")}, SIMDI, 200).bos);
}

} // namespace
} // namespace ormivast::arayuz::olay_ozeti
