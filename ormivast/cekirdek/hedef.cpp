/*
 * Works out which AI chat a window shows. A path is cut down to its lower-case file name and
 * looked up among the desktop applications, then among the browsers, whose window titles are split
 * into parts and compared with known site names. Address-bar text takes a separate route: one
 * regular expression extracts the host, which is then compared with the known hosts.
 */
#include "ormivast/cekirdek/hedef.h"

#include "ormivast/cekirdek/duzenli.h"
#include "ormivast/cekirdek/metin.h"

#include <algorithm>
#include <vector>

namespace ormivast::cekirdek::hedef {

namespace {

// Scheme, host (group 1), port, then a path, query or fragment mark or the end. Anchored by matching only at 0.
const duzenli::Desen& adres_deseni() {
    // Compiled on the first call and shared by all threads afterwards. The host needs at least one
    // dot, and the closing group makes "claude.ai hello" fail instead of matching on its first
    // word.
    static const duzenli::Desen desen("(?:https?://)?([a-z0-9-]{1,63}(?:\\.[a-z0-9-]{1,63})+)(?::\\d{1,5})?(?:[/?#]|$)",
                                      duzenli::Desen::HARF_DUYARSIZ);
    return desen;
}

bool ayirici_mi(char32_t c) {
    return c == U'\\' || c == U'/';
}

std::u32string_view kirp(std::u32string_view s) {
    while (!s.empty() && metin::bosluk_mu(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && metin::bosluk_mu(s.back()))
        s.remove_suffix(1);
    return s;
}

// The parts of a browser window title between " - ", " – " and " — ", split left to right.
std::vector<std::u32string_view> baslik_parcalari(std::u32string_view baslik) {
    std::vector<std::u32string_view> parcalar;
    std::size_t bas = 0;
    // Adding to i rather than subtracting from the size keeps titles under three characters from
    // wrapping around. The result holds at least one part, even for an empty title.
    for (std::size_t i = 0; i + 3 <= baslik.size();) {
        const char32_t orta = baslik[i + 1];
        if (baslik[i] == U' ' && baslik[i + 2] == U' ' && (orta == U'-' || orta == U'\u2013' || orta == U'\u2014')) {
            parcalar.push_back(baslik.substr(bas, i - bas));
            i += 3;
            bas = i;
        } else {
            ++i;
        }
    }
    parcalar.push_back(baslik.substr(bas));
    return parcalar;
}

// The host of an address, lower-cased, when the trimmed text is an address.
std::optional<std::u32string> adres_hostu(std::u32string_view deger) {
    const duzenli::Konu konu(kirp(deger));
    const auto e = adres_deseni().eslestir(konu, 0);
    if (!e)
        return std::nullopt;
    const duzenli::Aralik host = e->gruplar[1];
    return metin::kucuk_harf(konu.metin().substr(host.bas, host.son - host.bas));
}

} // namespace

namespace detail {

std::u32string exe(std::u32string_view surec_yolu) {
    const auto son = std::find_if(surec_yolu.rbegin(), surec_yolu.rend(), ayirici_mi);
    // The distance to rend() is the length up to and including the last separator: 5 for
    // "C:\a\claude.exe", 0 when there is none.
    return metin::kucuk_harf(surec_yolu.substr(static_cast<std::size_t>(surec_yolu.rend() - son)));
}

Hedef site(std::u32string_view parca) {
    std::u32string temiz(parca);
    // Erased before trimming, since a zero-width space at an edge would shield the blanks behind
    // it.
    std::erase(temiz, U'\u200B');
    const std::u32string_view p = kirp(temiz);
    for (const Site& s : SITELER)
        if (p == s.parca)
            return s.ai;
    if (p.starts_with(U"Microsoft Copilot"))
        return "copilot";
    return std::nullopt;
}

} // namespace detail

Hedef hedef(std::u32string_view surec_yolu, std::u32string_view baslik) {
    const std::u32string exe = detail::exe(surec_yolu);
    for (const MasaustuUygulamasi& m : MASAUSTU) {
        if (exe != m.exe)
            continue;
        if (m.klasor.empty())
            return m.ai;
        // Every folder of the path, at any depth, but not the file name.
        std::size_t bas = 0;
        for (std::size_t i = 0; i < surec_yolu.size(); ++i) {
            if (!ayirici_mi(surec_yolu[i]))
                continue;
            // A folder is compared only once the separator after it is reached, so the file name
            // never is.
            if (metin::kucuk_harf(surec_yolu.substr(bas, i - bas)) == m.klasor)
                return m.ai;
            bas = i + 1;
        }
        return std::nullopt;
    }

    const auto tarayici =
        std::find_if(TARAYICILAR.begin(), TARAYICILAR.end(), [&](const Tarayici& t) { return t.exe == exe; });
    if (tarayici == TARAYICILAR.end() || baslik.empty())
        return std::nullopt;

    std::vector<std::u32string_view> parcalar = baslik_parcalari(baslik);
    parcalar.pop_back(); // the browser's own name
    // Clamped so that a short title cannot wrap below zero. For msedge.exe, "ChatGPT - Work -
    // Edge" leaves two parts and both are read; chrome.exe would read only "Work".
    const std::size_t ilk = parcalar.size() - std::min(parcalar.size(), tarayici->parca);
    for (std::size_t i = ilk; i < parcalar.size(); ++i)
        if (const Hedef h = detail::site(parcalar[i]))
            return h;
    return std::nullopt;
}

bool tarayici_mi(std::u32string_view surec_yolu) {
    const std::u32string exe = detail::exe(surec_yolu);
    return std::any_of(TARAYICILAR.begin(), TARAYICILAR.end(), [&](const Tarayici& t) { return t.exe == exe; });
}

bool adres_mi(std::u32string_view deger) {
    return adres_hostu(deger).has_value();
}

Hedef adres_hedefi(std::u32string_view adres) {
    const auto host = adres_hostu(adres);
    if (!host)
        return std::nullopt;
    const std::u32string_view h = *host;
    for (const Adres& a : ADRESLER)
        if (h == a.alan || (h.size() > a.alan.size() && h.ends_with(a.alan) && h[h.size() - a.alan.size() - 1] == U'.'))
            return a.ai;
    return std::nullopt;
}

} // namespace ormivast::cekirdek::hedef
