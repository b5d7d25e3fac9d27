// The custom-terms rule and the active rule set.
//
// A term is found without regard to case, its words match across any run of whitespace, and it is never found
// inside a longer word. Matching is against the text's normalised form, a lower-case copy of the same length, so
// offsets in it are offsets in the text. That form is a character-by-character mapping except where a capital sigma
// stands, so the first words are found by one multi-pattern pass over the text itself that maps each character as
// it goes, and only at their occurrences are the boundaries and the rest of each term tested; the copy is made only
// for a text with a capital sigma when some term holds a small one.

#include "ormivast/cekirdek/coklu_arama.h"
#include "ormivast/cekirdek/desenler.h"
#include "ormivast/cekirdek/metin.h"

#include <algorithm>
#include <unicode/uchar.h>
#include <unordered_map>

namespace ormivast::cekirdek::desenler {

namespace detail {

bool kelime(char32_t c) {
    return metin::kelime_karakteri_mi(c);
}

namespace {

char32_t katla_tr(char32_t c) {
    for (const auto& [kaynak, hedef] : TR_KATLA)
        if (c == kaynak)
            return hedef;
    return c;
}

// The lower-case form of one character when it is a single character, otherwise the character itself. Apart from
// U+0130 (folded away before this) no character lower-cases to more than one, and apart from the capital sigma none
// depends on its neighbours, so this is the full lower-casing of everything else.
char32_t tek_kucuk(char32_t c) {
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') ? c + 0x20 : c;
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return c;
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

// The normalised form of one character outside the context of a capital sigma.
char32_t normal_harf(char32_t c) {
    if (c < 0x80) // most text: no table, no library call
        return c + (static_cast<char32_t>(c - U'A' < 26u) << 5);
    return tek_kucuk(katla_tr(c));
}

// Where a continuation that starts at `konum` ends; `normal(i)` is the normalised character at i.
template <class Normal>
std::optional<std::size_t> devam_sonu(std::u32string_view metin, const Normal& normal, std::size_t konum,
                                      const Devam& devam) {
    for (const std::u32string& k : devam) {
        const std::size_t once = konum;
        while (konum < metin.size() && metin::bosluk_mu(metin[konum]))
            ++konum;
        if (konum == once || k.size() > metin.size() - konum)
            return std::nullopt;
        for (std::size_t j = 0; j < k.size(); ++j)
            if (normal(konum + j) != k[j])
                return std::nullopt;
        konum += k.size();
    }
    return konum;
}

template <class Normal>
std::optional<std::size_t> terim_sonu_(std::u32string_view metin, const Normal& normal, std::size_t bas,
                                       std::size_t ilk_uzunluk, const std::vector<Devam>& devamlar) {
    if (bas > 0 && kelime(metin[bas - 1]) && kelime(metin[bas]))
        return std::nullopt;
    for (const Devam& d : devamlar) {
        const auto s = devam_sonu(metin, normal, bas + ilk_uzunluk, d);
        if (!s)
            continue;
        if (*s < metin.size() && kelime(metin[*s]) && kelime(metin[*s - 1]))
            continue;
        return s;
    }
    return std::nullopt;
}

} // namespace

std::u32string normal(std::u32string_view metin) {
    std::u32string tek(metin.size(), U'\0');
    char32_t* o = tek.data();
    bool sigma = false;
    for (const char32_t c : metin) {
        sigma = sigma || c == U'\u03A3';
        *o++ = normal_harf(c);
    }
    if (!sigma)
        return tek;
    // A capital sigma lower-cases by its context (final or not): let ICU lower-case the whole folded text.
    std::u32string katli(metin);
    std::transform(katli.begin(), katli.end(), katli.begin(), katla_tr);
    std::u32string tam = metin::kucuk_harf(katli);
    return tam.size() == katli.size() ? tam : tek;
}

std::vector<std::u32string> kelimeler(std::u32string_view metin) {
    std::vector<std::u32string> sonuc;
    for (std::size_t i = 0; i < metin.size();) {
        while (i < metin.size() && metin::bosluk_mu(metin[i]))
            ++i;
        const std::size_t bas = i;
        while (i < metin.size() && !metin::bosluk_mu(metin[i]))
            ++i;
        if (i > bas)
            sonuc.emplace_back(metin.substr(bas, i - bas));
    }
    return sonuc;
}

Dizin ilk_kelimeye_gore(std::span<const std::string> terimler) {
    Dizin dizin;
    std::unordered_map<std::u32string, std::size_t> sira;
    for (const std::string& terim : terimler) {
        std::vector<std::u32string> k = kelimeler(normal(metin::utf8_den(terim)));
        if (k.empty())
            continue; // nothing to find
        const auto [it, yeni] = sira.try_emplace(k.front(), dizin.size());
        if (yeni)
            dizin.push_back({k.front(), {}});
        dizin[it->second].second.emplace_back(std::make_move_iterator(k.begin() + 1), std::make_move_iterator(k.end()));
    }
    // The longest rest first, so "Acme Corp" is tried before "Acme"; equal lengths keep the order of the terms.
    const auto uzunluk = [](const Devam& d) {
        std::size_t n = d.size();
        for (const auto& k : d)
            n += k.size();
        return n;
    };
    for (auto& [ilk, devamlar] : dizin)
        std::stable_sort(devamlar.begin(), devamlar.end(),
                         [&](const Devam& a, const Devam& b) { return uzunluk(a) > uzunluk(b); });
    return dizin;
}

std::optional<std::size_t> son(std::u32string_view metin, std::u32string_view normal, std::size_t konum,
                               const Devam& devam) {
    return devam_sonu(
        metin, [normal](std::size_t i) { return normal[i]; }, konum, devam);
}

std::optional<std::size_t> terim_sonu(std::u32string_view metin, std::u32string_view normal, std::size_t bas,
                                      std::size_t ilk_uzunluk, const std::vector<Devam>& devamlar) {
    return terim_sonu_(
        metin, [normal](std::size_t i) { return normal[i]; }, bas, ilk_uzunluk, devamlar);
}

} // namespace detail

namespace {

std::vector<std::u32string> ilk_kelimeler(const detail::Dizin& dizin) {
    std::vector<std::u32string> ilk;
    for (const auto& [k, devamlar] : dizin)
        ilk.push_back(k);
    return ilk;
}

// Whether a term holds a small sigma, the only character whose normalised form in a text depends on its neighbours.
bool sigmali(const detail::Dizin& dizin) {
    const auto var = [](std::u32string_view k) {
        return k.find(U'\u03C3') != std::u32string_view::npos || k.find(U'\u03C2') != std::u32string_view::npos;
    };
    for (const auto& [ilk, devamlar] : dizin) {
        if (var(ilk))
            return true;
        for (const detail::Devam& d : devamlar)
            if (std::any_of(d.begin(), d.end(), var))
                return true;
    }
    return false;
}

struct Sozluk {
    explicit Sozluk(detail::Dizin d)
        : ilk_kelimeye_gore(std::move(d)), otomat(ilk_kelimeler(ilk_kelimeye_gore), detail::normal_harf),
          sigma(sigmali(ilk_kelimeye_gore)) {}

    std::vector<Aralik> bul(std::u32string_view metin) const {
        // A capital sigma's normalised form depends on its context; it matters only to a term with a small one.
        if (sigma && metin.find(U'\u03A3') != std::u32string_view::npos) {
            const std::u32string normal = detail::normal(metin);
            return bul(metin, normal, [&normal](std::size_t i) { return normal[i]; });
        }
        return bul(metin, metin, [metin](std::size_t i) { return detail::normal_harf(metin[i]); });
    }

    // Spans grouped by first word in index order and, within a group, by start: the order a search for each first
    // word in turn would give, which decides between equally long overlapping spans. The pass maps each character
    // of `gezilen` to its normalised form, which leaves a normalised copy as it is.
    template <class Normal>
    std::vector<Aralik> bul(std::u32string_view metin, std::u32string_view gezilen, const Normal& normal) const {
        std::vector<coklu_arama::Isabet> isabetler;
        otomat.gez(gezilen, [&](const coklu_arama::Isabet& i) { isabetler.push_back(i); });
        // Grouped by first word, keeping the order of starts within a group (one word's ends, hence starts, rise).
        std::vector<std::size_t> yer(ilk_kelimeye_gore.size() + 1, 0);
        for (const auto& i : isabetler)
            ++yer[i.kalip + 1];
        for (std::size_t k = 1; k < yer.size(); ++k)
            yer[k] += yer[k - 1];
        std::vector<std::size_t> sirali(isabetler.size());
        for (const auto& i : isabetler)
            sirali[yer[i.kalip]++] = i.bas;
        std::vector<Aralik> sonuc;
        std::size_t j = 0;
        for (std::size_t k = 0; k < ilk_kelimeye_gore.size(); ++k) {
            const auto& [ilk, devamlar] = ilk_kelimeye_gore[k];
            for (; j < yer[k]; ++j)
                if (const auto s = detail::terim_sonu_(metin, normal, sirali[j], ilk.size(), devamlar))
                    sonuc.emplace_back(sirali[j], *s);
        }
        return sonuc;
    }

    const detail::Dizin ilk_kelimeye_gore;
    const coklu_arama::Otomat otomat;
    const bool sigma;
};

} // namespace

std::optional<Kural> sozluk_kurali(std::span<const std::string> terimler) {
    if (terimler.empty())
        return std::nullopt;
    auto sozluk = std::make_shared<const Sozluk>(detail::ilk_kelimeye_gore(terimler));
    Kural kural;
    kural.tur = "ozel";
    kural.etiket = "TERM";
    kural.bul = Bulucu([sozluk](std::u32string_view metin) { return sozluk->bul(metin); });
    return kural;
}

std::vector<Kural> kurallari_kur(std::span<const std::string> kapali_turler, std::span<const std::string> sozluk) {
    const auto kapali = [&](std::string_view tur) {
        return std::find(kapali_turler.begin(), kapali_turler.end(), tur) != kapali_turler.end();
    };
    std::vector<Kural> kurallar;
    for (const Kural& k : KURALLAR())
        if (!kapali(k.tur))
            kurallar.push_back(k);
    if (!kapali("ozel"))
        if (auto k = sozluk_kurali(sozluk))
            kurallar.push_back(std::move(*k));
    return kurallar;
}

} // namespace ormivast::cekirdek::desenler
