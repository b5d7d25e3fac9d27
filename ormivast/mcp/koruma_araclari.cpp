#include "ormivast/mcp/koruma_araclari.h"

#include "ormivast/cekirdek/ayarlar.h"
#include "ormivast/cekirdek/desenler.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"
#include "ormivast/mcp/sinirlar.h"
#include "ormivast/sistem/pano.h"

#include <algorithm>
#include <cstdio>

namespace ormivast::mcp {

namespace {

std::string oge_yazisi(std::string_view utf8) {
    const std::u32string oge = cekirdek::metin::utf8_den(utf8);
    const bool cift = oge.find(U'\'') != std::u32string::npos && oge.find(U'"') == std::u32string::npos;
    const char32_t tirnak = cift ? U'"' : U'\'';
    std::u32string yazi(1, tirnak);
    for (char32_t c : oge) {
        char kacis[16] = {};
        if (c == U'\\' || c == tirnak) {
            yazi += U'\\';
            yazi += c;
        } else if (c == U'\n' || c == U'\r' || c == U'\t') {
            yazi += U'\\';
            yazi += c == U'\n' ? U'n' : c == U'\r' ? U'r' : U't';
        } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            std::snprintf(kacis, sizeof kacis, "\\x%02x", static_cast<unsigned>(c));
        } else if (c == 0x2028 || c == 0x2029) {
            std::snprintf(kacis, sizeof kacis, "\\u%04x", static_cast<unsigned>(c));
        } else {
            yazi += c;
        }
        for (const char* k = kacis; *k; ++k)
            yazi += static_cast<char32_t>(*k);
    }
    yazi += tirnak;
    return cekirdek::metin::utf8_ya(yazi);
}

} // namespace

namespace detail {

std::string liste_yazisi(const std::vector<std::string>& ogeler) {
    std::string yazi = "[";
    for (std::size_t i = 0; i < ogeler.size(); ++i)
        yazi += (i ? ", " : "") + oge_yazisi(ogeler[i]);
    return yazi + "]";
}

} // namespace detail

Json copy_restored_to_clipboard(Oturum& oturum, std::string_view text, MetinHazirligi* hazirlik) {
    std::u32string cozulen;
    const Oturum::GeriCozum g = oturum.geri_coz(MetinHazirligi::kod_noktalari(hazirlik, text, cozulen));
    try {
        sistem::pano::yaz(cekirdek::metin::utf16_ya(g.metin));
    } catch (const sistem::pano::PanoMesgul& h) {
        throw AracHatasi(std::string("Clipboard not available: ") + h.tur_adi());
    } catch (const OsHatasi&) {
        // The kind only: the error's own text is not for the client.
        throw AracHatasi("Clipboard not available: OSError");
    }
    oturum.olay("geri_coz");
    Json bilinmeyen = Json::array();
    for (const std::u32string& y : g.bilinmeyen)
        bilinmeyen.push_back(cekirdek::metin::utf8_ya(y));
    return {{"restored", g.sayi}, {"unknown_placeholders", std::move(bilinmeyen)}};
}

Json add_custom_terms(const Oturum& oturum, const std::vector<std::string>& terms) {
    if (terms.size() > mcp_sunucu::AZAMI_TERIM)
        throw AracHatasi("At most " + std::to_string(mcp_sunucu::AZAMI_TERIM) + " terms per call");
    for (const std::string& t : terms)
        if (cekirdek::metin::utf8_den(t).size() > mcp_sunucu::AZAMI_TERIM_UZUNLUK)
            throw AracHatasi("A term may have at most " + std::to_string(mcp_sunucu::AZAMI_TERIM_UZUNLUK) +
                             " characters");
    std::size_t onceki = 0;
    const cekirdek::ayarlar::Ayarlar a = oturum.ayarlari_degistir([&](cekirdek::ayarlar::Ayarlar& a) {
        onceki = a.sozluk.size();
        a.sozluk.insert(a.sozluk.end(), terms.begin(), terms.end());
        a.sozluk = cekirdek::ayarlar::temiz_sozluk(a.sozluk);
    });
    const std::size_t eklenen = a.sozluk.size() - onceki;
    gunlukcu().info("add_custom_terms: %d added", eklenen);
    return {{"added", eklenen}, {"total", a.sozluk.size()}};
}

Json enable_detection_types(const Oturum& oturum, const std::vector<std::string>& types) {
    const std::vector<std::string>& turler = cekirdek::desenler::TURLER();
    std::vector<std::string> bilinmeyen;
    std::copy_if(types.begin(), types.end(), std::back_inserter(bilinmeyen),
                 [&](const std::string& t) { return std::find(turler.begin(), turler.end(), t) == turler.end(); });
    if (!bilinmeyen.empty())
        throw AracHatasi("Unknown types " + detail::liste_yazisi(bilinmeyen) +
                         "; valid: " + detail::liste_yazisi(turler));
    const cekirdek::ayarlar::Ayarlar a = oturum.ayarlari_degistir([&](cekirdek::ayarlar::Ayarlar& a) {
        std::erase_if(a.kapali_turler,
                      [&](const std::string& t) { return std::find(types.begin(), types.end(), t) != types.end(); });
    });
    return {{"enabled", types}, {"still_disabled", a.kapali_turler}};
}

} // namespace ormivast::mcp
