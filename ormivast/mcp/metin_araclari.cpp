#include "ormivast/mcp/metin_araclari.h"

#include "ormivast/cekirdek/metin.h"
#include "ormivast/cekirdek/tespit.h"

namespace ormivast::mcp {

namespace {

Json sayim_nesnesi(const cekirdek::olaylar::Sayimlar& sayimlar) {
    Json nesne = Json::object();
    for (const auto& [tur, sayi] : sayimlar)
        nesne[tur] = sayi;
    return nesne;
}

} // namespace

Json scan_text(const Oturum& oturum, std::string_view text) {
    const std::u32string metin = cekirdek::metin::utf8_den(text);
    Json bulgular = Json::array();
    Json sayimlar = Json::object();
    for (const cekirdek::tespit::Bulgu& b : cekirdek::tespit::tespit(metin, oturum.kurallar())) {
        bulgular.push_back({{"type", b.tur}, {"start", b.bas}, {"end", b.son}});
        Json& sayi = sayimlar[b.tur];
        sayi = sayi.is_null() ? 1 : sayi.get<int>() + 1;
    }
    return {{"findings", std::move(bulgular)}, {"counts", std::move(sayimlar)}};
}

Json mask_text(Oturum& oturum, std::string_view text) {
    const Oturum::Maskeleme m = oturum.maskele(cekirdek::metin::utf8_den(text));
    if (!m.sayimlar.empty())
        oturum.olay("maskele", m.sayimlar);
    return {{"masked", cekirdek::metin::utf8_ya(m.metin)}, {"counts", sayim_nesnesi(m.sayimlar)}};
}

} // namespace ormivast::mcp
