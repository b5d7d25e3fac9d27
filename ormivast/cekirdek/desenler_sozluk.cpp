// The custom-terms rule and the active rule set.
//
// A term is found without regard to case, its words match across any run of whitespace, and it is never found
// inside a longer word. The text is normalised once into a lower-case copy of the same length, so offsets in the
// copy are offsets in the text; first words are then found in that copy by one Aho-Corasick pass, and only at their
// occurrences are the boundaries and the rest of each term tested.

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

} // namespace

std::u32string normal(std::u32string_view metin) {
    std::u32string tek(metin.size(), U'\0');
    char32_t* o = tek.data();
    bool sigma = false;
    for (const char32_t c : metin) {
        if (c < 0x80) { // most text: no table, no library call
            *o++ = c + (static_cast<char32_t>(c - U'A' < 26u) << 5);
            continue;
        }
        sigma = sigma || c == U'\u03A3';
        *o++ = tek_kucuk(katla_tr(c));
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
    for (const std::u32string& k : devam) {
        const std::size_t once = konum;
        while (konum < metin.size() && metin::bosluk_mu(metin[konum]))
            ++konum;
        if (konum == once || normal.substr(konum, k.size()) != k)
            return std::nullopt;
        konum += k.size();
    }
    return konum;
}

std::optional<std::size_t> terim_sonu(std::u32string_view metin, std::u32string_view normal, std::size_t bas,
                                      std::size_t ilk_uzunluk, const std::vector<Devam>& devamlar) {
    if (bas > 0 && kelime(metin[bas - 1]) && kelime(metin[bas]))
        return std::nullopt;
    for (const Devam& d : devamlar) {
        const auto s = son(metin, normal, bas + ilk_uzunluk, d);
        if (!s)
            continue;
        if (*s < metin.size() && kelime(metin[*s]) && kelime(metin[*s - 1]))
            continue;
        return s;
    }
    return std::nullopt;
}

} // namespace detail

namespace {

// All occurrences of a set of words in one pass (Aho-Corasick). Characters that occur in no word map to 0 and send
// the automaton back to its root; the root's transitions are a dense row, the others short sorted lists.
class Otomat {
public:
    explicit Otomat(const detail::Dizin& dizin) {
        for (const auto& [ilk, devamlar] : dizin)
            for (char32_t c : ilk)
                if (kimlik(c) == 0) {
                    const auto yeni = static_cast<std::uint32_t>(alfabe_boyu_++);
                    if (c < YAKIN)
                        yakin_[c] = yeni;
                    else
                        uzak_.emplace(c, yeni);
                }
        agac_kur(dizin);
        baglantilari_kur();
        tablo_kur();
        for (const Dugum& d : dugumler_)
            cikis_.push_back(d.kelime >= 0 ? static_cast<std::int32_t>(&d - dugumler_.data()) : d.sozluk);
    }

    // Calls `bulundu(kelime, bas)` for every occurrence of every word, in increasing order of their ends.
    template <typename Islev> void gez(std::u32string_view normal, Islev bulundu) const {
        if (tablo_.empty()) {
            gez_(normal, bulundu, [this](std::int32_t d, std::uint32_t a) { return a == 0 ? 0 : gecis(d, a); });
            return;
        }
        // Symbol 0 has a column of its own that leads back to the root, so the step has no branch.
        const std::int32_t* t = tablo_.data();
        const std::size_t k = alfabe_boyu_;
        gez_(normal, bulundu,
             [t, k](std::int32_t d, std::uint32_t a) { return t[static_cast<std::size_t>(d) * k + a]; });
    }

private:
    static constexpr char32_t YAKIN = 0x2000; // Latin, Greek, Cyrillic and most other alphabets get a direct slot

    struct Dugum {
        std::uint32_t cocuk_bas = 0, cocuk_son = 0; // range in cocuklar_, sorted by symbol
        std::int32_t kelime = -1;                   // the word that ends here
        std::int32_t hata = 0;                      // longest proper suffix that is a trie node
        std::int32_t sozluk = -1;                   // nearest node on the suffix chain where a word ends
    };

    std::uint32_t kimlik(char32_t c) const {
        if (c < YAKIN)
            return yakin_[c];
        const auto it = uzak_.find(c);
        return it == uzak_.end() ? 0 : it->second;
    }

    template <typename Islev, typename Adim> void gez_(std::u32string_view normal, Islev& bulundu, Adim adim) const {
        const std::int32_t* cikis = cikis_.data();
        std::int32_t d = 0;
        for (std::size_t i = 0; i < normal.size(); ++i) {
            d = adim(d, kimlik(normal[i]));
            for (std::int32_t u = cikis[d]; u >= 0; u = dugumler_[static_cast<std::size_t>(u)].sozluk) {
                const auto w = static_cast<std::size_t>(dugumler_[static_cast<std::size_t>(u)].kelime);
                bulundu(w, i + 1 - uzunluk_[w]);
            }
        }
    }

    std::int32_t cocuk(std::int32_t d, std::uint32_t a) const {
        if (d == 0)
            return kok_[a];
        const auto bas = cocuklar_.begin() + dugumler_[d].cocuk_bas, son = cocuklar_.begin() + dugumler_[d].cocuk_son;
        const auto it = std::lower_bound(bas, son, a, [](const auto& c, std::uint32_t x) { return c.first < x; });
        return it != son && it->first == a ? it->second : -1;
    }

    std::int32_t gecis(std::int32_t d, std::uint32_t a) const {
        while (true) {
            const std::int32_t c = cocuk(d, a);
            if (c >= 0)
                return c;
            if (d == 0)
                return 0;
            d = dugumler_[d].hata;
        }
    }

    void agac_kur(const detail::Dizin& dizin) {
        // Built with maps first, then flattened into sorted child ranges.
        std::vector<std::vector<std::pair<std::uint32_t, std::int32_t>>> gecici(1);
        std::vector<std::int32_t> kelime(1, -1);
        for (std::size_t k = 0; k < dizin.size(); ++k) {
            std::int32_t d = 0;
            for (char32_t c : dizin[k].first) {
                const std::uint32_t a = kimlik(c);
                auto& ch = gecici[static_cast<std::size_t>(d)];
                const auto it = std::find_if(ch.begin(), ch.end(), [&](const auto& p) { return p.first == a; });
                if (it != ch.end()) {
                    d = it->second;
                    continue;
                }
                const auto yeni = static_cast<std::int32_t>(gecici.size());
                ch.emplace_back(a, yeni);
                gecici.emplace_back();
                kelime.push_back(-1);
                d = yeni;
            }
            kelime[static_cast<std::size_t>(d)] = static_cast<std::int32_t>(k); // keys are distinct
            uzunluk_.push_back(dizin[k].first.size());
        }
        dugumler_.resize(gecici.size());
        kok_.assign(alfabe_boyu_, 0);
        for (std::size_t d = 0; d < gecici.size(); ++d) {
            auto& ch = gecici[d];
            std::sort(ch.begin(), ch.end());
            dugumler_[d].kelime = kelime[d];
            dugumler_[d].cocuk_bas = static_cast<std::uint32_t>(cocuklar_.size());
            cocuklar_.insert(cocuklar_.end(), ch.begin(), ch.end());
            dugumler_[d].cocuk_son = static_cast<std::uint32_t>(cocuklar_.size());
        }
        for (const auto& [a, c] : gecici[0])
            kok_[a] = c;
    }

    void baglantilari_kur() {
        std::vector<std::int32_t> sira; // breadth first, so every suffix is linked before its extensions
        for (const auto& [a, c] : cocuklari(0))
            sira.push_back(c);
        for (std::size_t i = 0; i < sira.size(); ++i) {
            const std::int32_t d = sira[i];
            for (const auto& [a, c] : cocuklari(d)) {
                Dugum& cd = dugumler_[static_cast<std::size_t>(c)];
                cd.hata = gecis(dugumler_[d].hata, a);
                if (d == 0)
                    cd.hata = 0;
                const Dugum& h = dugumler_[static_cast<std::size_t>(cd.hata)];
                cd.sozluk = h.kelime >= 0 ? cd.hata : h.sozluk;
                sira.push_back(c);
            }
        }
    }

    // Every transition in one table, one load per character, unless the table would be large (terms of many
    // scripts, or a great many terms); the child lists and failure links serve then.
    void tablo_kur() {
        constexpr std::size_t EN_COK = std::size_t{1} << 22;
        if (dugumler_.size() * alfabe_boyu_ > EN_COK)
            return;
        std::vector<std::int32_t> t(dugumler_.size() * alfabe_boyu_, 0);
        for (std::size_t d = 0; d < dugumler_.size(); ++d)
            for (std::uint32_t a = 1; a < alfabe_boyu_; ++a)
                t[d * alfabe_boyu_ + a] = gecis(static_cast<std::int32_t>(d), a);
        tablo_ = std::move(t);
    }

    std::span<const std::pair<std::uint32_t, std::int32_t>> cocuklari(std::int32_t d) const {
        const Dugum& n = dugumler_[static_cast<std::size_t>(d)];
        return {cocuklar_.data() + n.cocuk_bas, cocuklar_.data() + n.cocuk_son};
    }

    std::array<std::uint32_t, YAKIN> yakin_{};
    std::unordered_map<char32_t, std::uint32_t> uzak_;
    std::size_t alfabe_boyu_ = 1; // symbol 0: a character of no word
    std::vector<Dugum> dugumler_;
    std::vector<std::pair<std::uint32_t, std::int32_t>> cocuklar_;
    std::vector<std::int32_t> kok_;
    std::vector<std::int32_t> cikis_;  // per state: the first state on its suffix chain where a word ends, or -1
    std::vector<std::int32_t> tablo_;  // state * alfabe_boyu_ + symbol -> next state; empty when too large
    std::vector<std::size_t> uzunluk_; // of each word
};

struct Sozluk {
    explicit Sozluk(detail::Dizin d) : ilk_kelimeye_gore(std::move(d)), otomat(ilk_kelimeye_gore) {}

    // Spans grouped by first word in index order and, within a group, by start: the order a search for each first
    // word in turn would give, which decides between equally long overlapping spans.
    std::vector<Aralik> bul(std::u32string_view metin) const {
        const std::u32string normal = detail::normal(metin);
        std::vector<std::vector<std::size_t>> baslar(ilk_kelimeye_gore.size());
        otomat.gez(normal, [&](std::size_t k, std::size_t bas) { baslar[k].push_back(bas); });
        std::vector<Aralik> sonuc;
        for (std::size_t k = 0; k < baslar.size(); ++k) {
            const auto& [ilk, devamlar] = ilk_kelimeye_gore[k];
            for (std::size_t bas : baslar[k])
                if (const auto s = detail::terim_sonu(metin, normal, bas, ilk.size(), devamlar))
                    sonuc.emplace_back(bas, *s);
        }
        return sonuc;
    }

    const detail::Dizin ilk_kelimeye_gore;
    const Otomat otomat;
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
