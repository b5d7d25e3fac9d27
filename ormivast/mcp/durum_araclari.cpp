#include "ormivast/mcp/durum_araclari.h"

#include "ormivast/cekirdek/ayarlar.h"
#include "ormivast/cekirdek/desenler.h"
#include "ormivast/cekirdek/olaylar.h"
#include "ormivast/mcp/yol.h"

#include <algorithm>
#include <chrono>

namespace ormivast::mcp {

namespace olaylar = cekirdek::olaylar;

namespace {

std::int64_t gun_sayisi(const Json& days) {
    if (days.is_number_unsigned())
        return static_cast<std::int64_t>(std::min<std::uint64_t>(days.get<std::uint64_t>(), EN_COK_GUN));
    return std::clamp(days.get<std::int64_t>(), EN_AZ_GUN, EN_COK_GUN);
}

Json nesne(const olaylar::Sayimlar& sayimlar) {
    Json n = Json::object();
    for (const auto& [ad, sayi] : sayimlar)
        n[ad] = sayi;
    return n;
}

} // namespace

Json get_protection_status(const Oturum& oturum) {
    const cekirdek::ayarlar::Ayarlar a = oturum.ayarlar();
    Json turler = Json::object();
    for (const std::string& tur : cekirdek::desenler::TURLER())
        turler[tur] = std::find(a.kapali_turler.begin(), a.kapali_turler.end(), tur) == a.kapali_turler.end();
    Json klasorler = Json::array();
    for (const auto& kok : oturum.kokler())
        klasorler.push_back(yol::yazi(kok));
    return {{"detection_types", std::move(turler)},
            {"custom_term_count", a.sozluk.size()},
            {"allowed_folders", std::move(klasorler)},
            {"session_placeholders", oturum.yer_tutucu_sayisi()}};
}

Json get_activity_summary(const Oturum& oturum, const Json& days) {
    const std::int64_t gun = std::max(gun_sayisi(days), EN_AZ_GUN);
    const std::vector<olaylar::Kayit> kayitlar = olaylar::oku(oturum.olay_yolu(), AZAMI_OLAY);
    const olaylar::Zaman baslangic = olaylar::simdi() - std::chrono::days{gun};
    const olaylar::Ozet o = olaylar::ozet(kayitlar, baslangic);
    return {{"days", gun}, {"events", nesne(o.olay_sayilari)}, {"types_in_alerts", nesne(o.tur_toplamlari)}};
}

} // namespace ormivast::mcp
