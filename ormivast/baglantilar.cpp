#include "ormivast/baglantilar.h"

#include "ormivast/ceviri.h"
#include "ormivast/hatalar.h"
#include "ormivast/urun.h"

#include <algorithm>
#include <array>

#if !defined(ORMIVAST_SITE) || !defined(ORMIVAST_DESTEK_EPOSTA)
#error "ORMIVAST_SITE and ORMIVAST_DESTEK_EPOSTA come from the build (ormivast/CMakeLists.txt)"
#endif

namespace ormivast::baglantilar {

const std::string_view SITE = ORMIVAST_SITE;
const std::string_view DESTEK_EPOSTA = ORMIVAST_DESTEK_EPOSTA;

namespace {

struct Sayfa {
    std::string_view ad;
    std::string_view ingilizce;
    std::string_view turkce;
};

constexpr std::array<Sayfa, 5> SAYFA = {{
    {"urun", "", ""},
    {"sss", "#sss", "#sss"},
    {"gizlilik", "privacy.html", "gizlilik.html"},
    {"lisanslar", "licenses.html", "lisanslar.html"},
    {"rehber", "guides/", "rehber/"},
}};

} // namespace

std::string adres(std::string_view ad, std::string_view dil) {
    const auto sayfa = std::find_if(SAYFA.begin(), SAYFA.end(), [&](const Sayfa& s) { return s.ad == ad; });
    if (sayfa == SAYFA.end())
        throw DegerHatasi("unknown page: " + std::string(ad));
    const std::string kod = dil.empty() ? ceviri::etkin_dil() : std::string(dil);
    std::string a(SITE);
    a += kod == "tr" ? "/tr/" : "/";
    a += SITE_KODU;
    a += '/';
    a += kod == "tr" ? sayfa->turkce : sayfa->ingilizce;
    return a;
}

std::string destek_postasi() {
    return "mailto:" + std::string(DESTEK_EPOSTA) + "?subject=" + std::string(AD);
}

} // namespace ormivast::baglantilar
