#include "ormivast/cekirdek/ayarlar.h"
#include "ormivast/cekirdek/olaylar.h"
#include "ormivast/mcp/durum_araclari.h"
#include "ormivast/mcp/metin_araclari.h"
#include "ormivast/mcp/yol.h"
#include "ormivast/mcp_sunucu.h"
#include "tests/gecici_klasor.h"

#include <chrono>
#include <gtest/gtest.h>
#include <limits>

namespace ormivast::mcp {
namespace {

namespace fs = std::filesystem;
namespace olaylar = cekirdek::olaylar;
using namespace std::chrono_literals;

class DurumAraclari : public ::testing::Test {
protected:
    void olay(std::string_view tur, std::optional<std::string> hedef, const olaylar::Sayimlar& turler,
              olaylar::Zaman zaman) const {
        olaylar::yaz(oturum.olay_yolu(), tur, hedef, turler, zaman);
    }

    test::GeciciKlasor dizin;
    test::GeciciKlasor a;
    test::GeciciKlasor b;
    Oturum oturum{{a.yol().string(), b.yol().string(), a.yol().string()}, dizin.yol(), {0x4F, 0x2A, 0x1B}};
};

TEST_F(DurumAraclari, KorumaDurumu) {
    const std::string klasorler = Json{yol::yazi(a.yol()), yol::yazi(b.yol()), yol::yazi(a.yol())}.dump();
    EXPECT_EQ(get_protection_status(oturum).dump(),
              R"({"detection_types":{"ozel_anahtar":true,"api_anahtari":true,"token":true,"gizli":true,"iban":true,)"
              R"("kredi_karti":true,"tckn":true,"eposta":true,"ozel":true},"custom_term_count":0,)"
              R"("allowed_folders":)" +
                  klasorler + R"(,"session_placeholders":0})");

    cekirdek::ayarlar::Ayarlar ayar;
    ayar.kapali_turler = {"eposta", "elle", "ozel_anahtar"};
    ayar.sozluk = {"Kartal", "Şahin"};
    cekirdek::ayarlar::kaydet(ayar, oturum.ayar_yolu());
    mask_text(oturum, "TR33 0006 1005 1978 6457 8413 26 ve TR33 0006 1005 1978 6457 8413 26 Kartal");
    const Json r = get_protection_status(oturum);
    EXPECT_EQ(r["detection_types"].dump(),
              R"({"ozel_anahtar":false,"api_anahtari":true,"token":true,"gizli":true,"iban":true,)"
              R"("kredi_karti":true,"tckn":true,"eposta":false,"ozel":true})");
    EXPECT_EQ(r["custom_term_count"], 2);
    EXPECT_EQ(r["session_placeholders"], 2);

    Oturum bos{{}, dizin.yol(), {0x4F, 0x2A, 0x1B}};
    EXPECT_EQ(get_protection_status(bos)["allowed_folders"].dump(), "[]");
}

TEST_F(DurumAraclari, GunSayisiSinirlanir) {
    const std::vector<std::pair<Json, int>> durumlar = {
        {7, 7},
        {1, 1},
        {0, 1},
        {-5, 1},
        {365, 365},
        {1000, 365},
        {std::numeric_limits<std::int64_t>::min(), 1},
        {std::numeric_limits<std::uint64_t>::max(), 365},
    };
    for (const auto& [gun, beklenen] : durumlar)
        EXPECT_EQ(get_activity_summary(oturum, gun)["days"], beklenen) << gun.dump();
}

TEST_F(DurumAraclari, EtkinlikOzeti) {
    EXPECT_EQ(get_activity_summary(oturum, 7).dump(),
              R"({"days":7,"events":{"uyari":0,"maskele":0,"yoksay":0,"geri_al":0,"geri_coz":0},)"
              R"("types_in_alerts":{}})");

    const olaylar::Zaman simdi = olaylar::simdi();
    olay("uyari", "tarayici", {{"iban", 1}}, simdi - std::chrono::days{8});
    olay("uyari", "tarayici", {{"eposta", 2}, {"iban", 1}}, simdi - std::chrono::days{6});
    olay("yoksay", "tarayici", {}, simdi - std::chrono::days{6});
    olay("uyari", "tarayici", {{"tckn", 1}, {"eposta", 1}}, simdi - 1h);
    // Maskings and restores of this server count as events but add no alert types.
    mask_text(oturum, "ali@firma.com.tr");
    oturum.olay("geri_coz");
    EXPECT_EQ(get_activity_summary(oturum, 7).dump(),
              R"({"days":7,"events":{"uyari":2,"maskele":1,"yoksay":1,"geri_al":0,"geri_coz":1},)"
              R"("types_in_alerts":{"tckn":1,"eposta":3,"iban":1}})");
    EXPECT_EQ(get_activity_summary(oturum, 1)["events"]["uyari"], 1);
    EXPECT_EQ(get_activity_summary(oturum, 9)["types_in_alerts"]["iban"], 2);
}

// Through the server: the default of `days`, a `days` that is no integer, an event log that cannot be read, and the
// nine keys as the client sees them.
TEST(DurumAraclariSunucuda, VarsayilanVeDogrulama) {
    test::GeciciKlasor dizin;
    mcp::Sunucu s = mcp_sunucu::sunucu_kur({}, dizin.yol());
    const auto cagir = [&](const std::string& arac, const std::string& argumanlar) {
        const auto cevap = s.satir_isle(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":")" + arac +
                                        R"(","arguments":)" + argumanlar + "}}");
        return Json::parse(*cevap)["result"];
    };
    const Json r = cagir("get_activity_summary", "{}");
    EXPECT_EQ(r["isError"], false);
    EXPECT_EQ(Json::parse(r["content"][0]["text"].get<std::string>())["days"], 7);
    EXPECT_EQ(cagir("get_activity_summary", R"({"days":2.5})")["content"][0]["text"],
              "Error executing tool get_activity_summary: invalid arguments: days: expected integer, got number");
    fs::create_directories(dizin / "olaylar.jsonl"); // a folder where the file should be
    EXPECT_EQ(cagir("get_activity_summary", "{}")["content"][0]["text"], "Error executing tool get_activity_summary");
    EXPECT_EQ(
        Json::parse(cagir("get_protection_status", "{}")["content"][0]["text"].get<std::string>())["detection_types"]
            .size(),
        9u);
}

} // namespace
} // namespace ormivast::mcp
