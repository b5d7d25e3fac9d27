#include "ormivast/mcp/yol.h"

#include "ormivast/cekirdek/metin.h"
#include "ormivast/hatalar.h"
#include "ormivast/mcp_protokol/protokol.h"

#include <unicode/uchar.h>

namespace ormivast::mcp::yol {

namespace fs = std::filesystem;

namespace {

// Windows' path rules where the standard library itself follows them (its preferred separator is the backslash
// there); POSIX rules elsewhere.
constexpr bool WINDOWS_KURALLARI = fs::path::preferred_separator == '\\';

std::string klasor_listesi(const std::vector<fs::path>& kokler) {
    std::string liste;
    for (std::size_t i = 0; i < kokler.size(); ++i)
        liste += (i ? ", " : "") + yazi(kokler[i]);
    return liste;
}

bool ayirac_mi(char c) {
    return c == '\\' || c == '/';
}

// Windows compares names by upper-casing each character on its own (no full case mapping: "ß" stays "ß").
std::u32string buyuk(std::string_view s) {
    std::u32string u = cekirdek::metin::utf8_den(s);
    for (char32_t& c : u)
        c = static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
    return u;
}

} // namespace

std::string yazi(const fs::path& yol) {
    const std::u8string u = fs::path(yol).make_preferred().u8string(); // backslashes on Windows, unchanged elsewhere
    return {u.begin(), u.end()};
}

fs::path yol_yap(std::string_view utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::vector<fs::path> kokler(const std::vector<std::string>& metinler) {
    std::vector<fs::path> sonuc;
    sonuc.reserve(metinler.size());
    for (const std::string& m : metinler)
        sonuc.push_back(coz(m.empty() ? fs::current_path() : yol_yap(m)));
    return sonuc;
}

bool icinde_mi(const fs::path& kok, const fs::path& yol) {
    if constexpr (WINDOWS_KURALLARI)
        return windows::icinde_mi(yazi(kok), yazi(yol));
    auto y = yol.begin();
    for (auto k = kok.begin(); k != kok.end(); ++k, ++y) {
        if (k->empty())
            return true; // a trailing separator of the folder
        if (y == yol.end() || *k != *y)
            return false;
    }
    return true;
}

fs::path denetle(const std::vector<fs::path>& kokler, std::string_view verilen) {
    if (kokler.empty())
        throw AracHatasi(std::string(KLASOR_YOK));
    if (verilen.find('\0') != std::string_view::npos)
        throw DegerHatasi("path holds a NUL character");
    const bool mutlak = WINDOWS_KURALLARI ? windows::mutlak_mu(verilen) : yol_yap(verilen).is_absolute();
    if (!mutlak && kokler.size() != 1)
        throw AracHatasi(std::string(MUTLAK_GEREK) + klasor_listesi(kokler));
    fs::path yol = yol_yap(verilen);
    if (!mutlak)
        yol = WINDOWS_KURALLARI ? yol_yap(windows::birlestir(yazi(kokler.front()), verilen)) : kokler.front() / yol;
    const fs::path cozulen = coz(yol);
    for (const fs::path& kok : kokler)
        if (icinde_mi(kok, cozulen))
            return cozulen;
    throw AracHatasi(std::string(DISARIDA) + klasor_listesi(kokler));
}

namespace windows {

Parcalar ayir(std::string_view yol) {
    Parcalar p;
    std::size_t i = 0;
    if (yol.size() >= 2 && ayirac_mi(yol[0]) && ayirac_mi(yol[1])) {
        // A share: "\\server\share"; also covers "\\?\" and "\\.\" forms, which then compare as their own drive.
        std::size_t j = 2;
        for (int parca = 0; parca < 2; ++parca) {
            while (j < yol.size() && !ayirac_mi(yol[j]))
                ++j;
            if (parca == 0 && j < yol.size())
                ++j;
        }
        p.surucu = "\\\\" + std::string(yol.substr(2, j - 2));
        for (char& c : p.surucu)
            if (c == '/')
                c = '\\';
        p.kok = true;
        i = j;
    } else if (yol.size() >= 2 && yol[1] == ':' &&
               ((yol[0] >= 'A' && yol[0] <= 'Z') || (yol[0] >= 'a' && yol[0] <= 'z'))) {
        p.surucu = std::string(yol.substr(0, 2));
        i = 2;
    }
    if (i < yol.size() && ayirac_mi(yol[i]))
        p.kok = true;
    while (i < yol.size()) {
        while (i < yol.size() && ayirac_mi(yol[i]))
            ++i;
        const std::size_t bas = i;
        while (i < yol.size() && !ayirac_mi(yol[i]))
            ++i;
        if (i > bas)
            p.adlar.emplace_back(yol.substr(bas, i - bas));
    }
    return p;
}

bool mutlak_mu(std::string_view yol) {
    const Parcalar p = ayir(yol);
    return !p.surucu.empty() && p.kok;
}

namespace {

std::string birlestir(const Parcalar& p) {
    std::string s = p.surucu;
    if (p.kok)
        s += '\\';
    for (std::size_t i = 0; i < p.adlar.size(); ++i)
        s += (i ? "\\" : "") + p.adlar[i];
    return s;
}

bool ayni_surucu(std::string_view a, std::string_view b) {
    return buyuk(a) == buyuk(b);
}

} // namespace

std::string birlestir(std::string_view klasor, std::string_view yol) {
    const Parcalar k = ayir(klasor);
    Parcalar y = ayir(yol);
    if (!y.surucu.empty() && y.kok)
        return birlestir(y);
    if (y.surucu.empty() && y.kok) {
        y.surucu = k.surucu; // "\x": the folder's drive, then the path from its root
        return birlestir(y);
    }
    if (!y.surucu.empty() && !ayni_surucu(y.surucu, k.surucu))
        return birlestir(y); // another drive's current folder: step 5 decides
    Parcalar sonuc = k;
    sonuc.adlar.insert(sonuc.adlar.end(), y.adlar.begin(), y.adlar.end());
    return birlestir(sonuc);
}

std::string sadelestir(std::string_view yol) {
    Parcalar p = ayir(yol);
    std::vector<std::string> adlar;
    for (std::string& ad : p.adlar) {
        if (ad == ".")
            continue;
        if (ad == "..") {
            if (!adlar.empty() && adlar.back() != "..")
                adlar.pop_back();
            else if (!p.kok)
                adlar.push_back(ad); // a relative path may climb above its start
            continue;
        }
        adlar.push_back(std::move(ad));
    }
    p.adlar = std::move(adlar);
    return birlestir(p);
}

bool icinde_mi(std::string_view kok, std::string_view yol) {
    const Parcalar k = ayir(sadelestir(kok));
    const Parcalar y = ayir(sadelestir(yol));
    if (!ayni_surucu(k.surucu, y.surucu) || k.kok != y.kok || k.adlar.size() > y.adlar.size())
        return false;
    for (std::size_t i = 0; i < k.adlar.size(); ++i)
        if (buyuk(k.adlar[i]) != buyuk(y.adlar[i]))
            return false;
    return true;
}

} // namespace windows

} // namespace ormivast::mcp::yol
