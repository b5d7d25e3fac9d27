#pragma once

// Custom terms for the benchmarks that scan with a dictionary.

#include "bench/metin_uretici.h"
#include "ormivast/cekirdek/metin.h"

#include <set>
#include <string>
#include <vector>

namespace ormivast::olcum {

// Customer and project names as users enter them: invented one-word names, names with a legal or sector word after
// them, and several terms that share a first word ("Proje Kartal", "Proje Atlas", "Acme Lojistik", ...).
inline std::vector<std::u32string> terimler(std::size_t n) {
    MetinUretici u(42);
    static constexpr std::u32string_view HECELER[] = {U"ka", U"lo", U"mer", U"tix", U"an", U"dro", U"vel", U"sun",
                                                      U"or", U"is", U"ba",  U"zen", U"ti", U"ra",  U"nu",  U"gö",
                                                      U"şe", U"ya", U"kor", U"vin", U"el", U"da",  U"ım",  U"qu"};
    static constexpr std::u32string_view EKLER[] = {U"Corp",    U"Holding",  U"Ltd.",    U"A.Ş.",      U"Labs",
                                                    U"Systems", U"Lojistik", U"Enerji",  U"Teknoloji", U"Group",
                                                    U"Bank",    U"Yazılım",  U"Sigorta", U"GmbH",      U"Inc."};
    static constexpr std::u32string_view ORTAK[] = {U"Proje",    U"Project",   U"Acme",
                                                    U"İstanbul", U"Operation", U"Müşteri"};
    const auto ad = [&] {
        std::u32string s;
        for (std::size_t i = u.arada(2, 4); i > 0; --i)
            s += HECELER[u.sayi(std::size(HECELER))];
        if (s[0] >= U'a' && s[0] <= U'z')
            s[0] -= 0x20; // names are written capitalised; the match ignores case anyway
        return s;
    };
    std::vector<std::u32string> sonuc;
    std::set<std::u32string> gorulen;
    while (sonuc.size() < n) {
        std::u32string t;
        switch (u.sayi(10)) {
        case 0:
        case 1:
        case 2:
        case 3:
            t = ad();
            break;
        case 4:
        case 5:
        case 6:
            t = ad() + U" " + std::u32string(EKLER[u.sayi(std::size(EKLER))]);
            break;
        default:
            t = std::u32string(ORTAK[u.sayi(std::size(ORTAK))]) + U" " + ad();
        }
        if (gorulen.insert(cekirdek::metin::katla(t)).second)
            sonuc.push_back(t);
    }
    return sonuc;
}

} // namespace ormivast::olcum
