#include "ormivast/cekirdek/maskele.h"

#include "ormivast/cekirdek/metin.h"
#include "ormivast/cekirdek/paralel.h"
#include "ormivast/hatalar.h"

#include <algorithm>
#include <cstring>

namespace ormivast::cekirdek::maskele {

namespace {

bool buyuk_rakam_alt_cizgi(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_';
}

bool rakam(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= 0x80 && metin::ondalik_rakam_mi(c));
}

// Masking slices the text at the findings, so a finding out of order or outside the text would corrupt it.
void bulgulari_denetle(std::u32string_view metin, std::span<const tespit::Bulgu> bulgular) {
    std::size_t onceki_son = 0;
    for (const tespit::Bulgu& b : bulgular) {
        if (b.bas < onceki_son || b.son < b.bas || b.son > metin.size())
            throw DegerHatasi("findings must be sorted, must not overlap and must lie inside the text");
        onceki_son = b.son;
    }
}

// The placeholders of one label: "[" + prefix + label + "_", and the number to try next. Within one call the used
// placeholders only grow, so the lowest free number of a label never goes down and each search resumes where the
// previous one stopped.
struct Etiket {
    std::string etiket;
    std::u32string bas;
    unsigned long long sonraki = 1;
};

// A span of the text and what takes its place.
struct Degisim {
    std::size_t bas, son;
    std::u32string_view yeni;
};

// How a text is written out: in UTF-32 or in UTF-8. Written side by side, the buffer must be filled with zeros
// first, which takes as long as copying UTF-32 does: that is appended in one pass instead.
struct Utf32 {
    using Yazi = std::u32string;
    static constexpr bool YAN_YANA = false;
    static std::size_t boy(std::u32string_view s) noexcept { return s.size(); }
};
struct Utf8 {
    using Yazi = std::string;
    static constexpr bool YAN_YANA = true;
    static std::size_t boy(std::u32string_view s) noexcept { return metin::utf8_boyu(s); }
    static char* yaz(char* p, std::u32string_view s) noexcept { return metin::utf8_yaz(p, s); }
};

// The text with `n` spans swapped, `degisim(i)` giving the i-th (sorted, not overlapping), in one buffer of its
// exact size: measured, then written. A long text in UTF-8 goes in stretches side by side, each stretch from the
// first span that starts in it: the text before each of its spans, the span's new text, and the last stretch the
// rest of the text.
template <class Bicim, class Degisimi>
typename Bicim::Yazi degistirerek_yaz(std::u32string_view metin, std::size_t n, const Degisimi& degisim) {
    const std::size_t parca = Bicim::YAN_YANA ? paralel::parca_sayisi(metin.size()) : 1;
    std::vector<std::size_t> ilk(parca + 1, n); // the first span of each stretch
    for (std::size_t k = 0, i = 0; k < parca; ++k) {
        const std::size_t bas = metin.size() * k / parca;
        std::size_t son = n;
        while (i < son) { // the first span from i on that starts at or after `bas`
            const std::size_t orta = i + (son - i) / 2;
            if (degisim(orta).bas < bas)
                i = orta + 1;
            else
                son = orta;
        }
        ilk[k] = i;
    }
    const auto gez = [&](std::size_t k, auto&& ne) {
        std::size_t konum = ilk[k] == 0 ? 0 : degisim(ilk[k] - 1).son;
        for (std::size_t i = ilk[k]; i < ilk[k + 1]; ++i) {
            const Degisim d = degisim(i);
            ne(metin.substr(konum, d.bas - konum));
            ne(d.yeni);
            konum = d.son;
        }
        if (k + 1 == parca)
            ne(metin.substr(konum));
    };
    std::vector<std::size_t> yer(parca + 1, 0);
    paralel::her_biri(parca, [&](std::size_t k) {
        std::size_t boy = 0;
        gez(k, [&](std::u32string_view s) { boy += Bicim::boy(s); });
        yer[k + 1] = boy;
    });
    for (std::size_t k = 0; k < parca; ++k)
        yer[k + 1] += yer[k];
    typename Bicim::Yazi cikti;
    if constexpr (Bicim::YAN_YANA) {
        cikti.resize(yer[parca]);
        paralel::her_biri(parca, [&](std::size_t k) {
            auto* p = cikti.data() + yer[k];
            gez(k, [&](std::u32string_view s) { p = Bicim::yaz(p, s); });
        });
    } else {
        cikti.reserve(yer[parca]);
        gez(0, [&](std::u32string_view s) { cikti.append(s); });
    }
    return cikti;
}

template <class Bicim>
typename Bicim::Yazi maskeli_yaz(std::u32string_view metin, std::span<const tespit::Bulgu> bulgular,
                                 const Eslesme& eslesme, const std::vector<std::uint32_t>& girdiler) {
    return degistirerek_yaz<Bicim>(metin, bulgular.size(), [&](std::size_t i) {
        return Degisim{bulgular[i].bas, bulgular[i].son, eslesme[girdiler[i]].first};
    });
}

} // namespace

std::vector<std::pair<std::size_t, std::size_t>> detail::yer_tutuculari(std::u32string_view metin) {
    // No placeholder holds a "[" past its first character, so each "[" starts one or none, whatever stands before.
    // A stretch looks for its "["s in itself alone; a placeholder may run on past its end.
    return paralel::parca_parca<std::pair<std::size_t, std::size_t>>(
        metin.size(), [&](std::size_t bas, std::size_t son) {
            const std::u32string_view parca = metin.substr(0, son);
            std::vector<std::pair<std::size_t, std::size_t>> bulunan;
            for (std::size_t i = koseli_bul(parca, bas); i != std::u32string_view::npos; i = koseli_bul(parca, i + 1))
                if (const auto s = yer_tutucu_sonu(metin, i))
                    bulunan.emplace_back(i, *s);
            return bulunan;
        });
}

// Searched for bytewise with memchr, which is many times faster than a loop over the code points; a hit is a "["
// only when its whole code unit is one.
std::size_t detail::koseli_bul(std::u32string_view metin, std::size_t i) noexcept {
    const char* bas = reinterpret_cast<const char*>(metin.data());
    const char* son = bas + metin.size() * sizeof(char32_t);
    for (const char* p = bas + i * sizeof(char32_t); p < son;) {
        const auto* q = static_cast<const char*>(std::memchr(p, '[', static_cast<std::size_t>(son - p)));
        if (q == nullptr)
            break;
        const auto k = static_cast<std::size_t>(q - bas) / sizeof(char32_t);
        if (metin[k] == U'[')
            return k;
        p = q + 1;
    }
    return std::u32string_view::npos;
}

std::optional<std::size_t> detail::yer_tutucu_sonu(std::u32string_view metin, std::size_t bas) {
    // "[", a letter, then a run of letters, digits and underscores ending in "_" and 1 to 6 digits, then "]". The
    // run holds at most 40 + 1 + 6 characters and the "]" ends it, so the number is the run's trailing digits.
    constexpr std::size_t EN_UZUN = 40 + 1 + 6;
    if (bas + 1 >= metin.size() || metin[bas] != U'[' || !(metin[bas + 1] >= U'A' && metin[bas + 1] <= U'Z'))
        return std::nullopt;
    const std::size_t govde = bas + 2;
    std::size_t son = govde;
    while (son < metin.size() && son - govde <= EN_UZUN && (buyuk_rakam_alt_cizgi(metin[son]) || rakam(metin[son])))
        ++son;
    if (son >= metin.size() || metin[son] != U']' || son - govde > EN_UZUN)
        return std::nullopt;
    std::size_t sayi = son;
    while (sayi > govde && son - sayi < 6 && rakam(metin[sayi - 1]))
        --sayi;
    const std::size_t cizgi = sayi - 1; // where the "_" before the number must stand
    if (sayi == son || sayi <= govde + 1 || metin[cizgi] != U'_' || cizgi - govde > 40)
        return std::nullopt;
    for (std::size_t i = govde; i < cizgi; ++i)
        if (!buyuk_rakam_alt_cizgi(metin[i]))
            return std::nullopt;
    return son + 1;
}

const duzenli::Desen& YER_TUTUCU() {
    static const duzenli::Desen desen("\\[[A-Z][A-Z0-9_]{1,40}_\\d{1,6}\\]");
    return desen;
}

void detail::MetinDizini::ayir(std::size_t n) {
    while (2 * n > yuvalar_.size())
        buyut();
}

void detail::MetinDizini::buyut() {
    std::vector<Yuva> eski(std::max<std::size_t>(16, yuvalar_.size() * 2));
    eski.swap(yuvalar_);
    for (const Yuva& y : eski) {
        if (y.oge == 0)
            continue;
        std::size_t i = y.ozet & maske();
        while (yuvalar_[i].oge != 0)
            i = (i + 1) & maske();
        yuvalar_[i] = y;
    }
}

namespace detail {

void Yazi::reserve(std::size_t n) {
    if (n <= oda_)
        return;
    std::shared_ptr<char32_t[]> yeni(new char32_t[n]);
    std::copy_n(veri_.get(), boy_, yeni.get());
    veri_ = std::move(yeni);
    oda_ = n;
}

Yazi& Yazi::append(std::u32string_view s) {
    if (s.size() > oda_ - boy_)
        reserve(std::max(boy_ + s.size(), 2 * oda_));
    std::copy(s.begin(), s.end(), veri_.get() + boy_);
    boy_ += s.size();
    return *this;
}

} // namespace detail

void Eslesme::ekle(std::u32string_view yer_tutucu, std::uint32_t ozet, std::u32string_view deger) {
    // The views may point into this mapping's own buffer, which growing it would move.
    const auto icinde = [&](std::u32string_view v) {
        return !v.empty() && v.data() >= yazi_.data() && v.data() < yazi_.data() + yazi_.size();
    };
    if (icinde(yer_tutucu) || icinde(deger)) {
        const std::u32string y(yer_tutucu), d(deger);
        ekle(y, ozet, d);
        return;
    }
    const auto anahtar = [this](std::uint32_t i) { return this->yer_tutucu(i); };
    const Yer yeni{yazi_.size(), yer_tutucu.size(), yazi_.size() + yer_tutucu.size(), deger.size()};
    if (const auto var = dizin_.bul(yer_tutucu, ozet, anahtar)) {
        yerler_[*var].deger = yazi_.size();
        yerler_[*var].deger_boyu = deger.size();
        yazi_.append(deger);
        // An entry's value changed: the values are filed again when they are next needed.
        degerler_ = {};
        degerli_ = 0;
        return;
    }
    yazi_.append(yer_tutucu).append(deger);
    yerler_.push_back(yeni);
    dizin_.koy(yer_tutucu, ozet, static_cast<std::uint32_t>(yerler_.size() - 1), anahtar);
}

std::optional<std::size_t> Eslesme::sira(std::u32string_view y) const {
    const auto i = dizin_.bul(y, detail::MetinDizini::ozet(y), [this](std::uint32_t j) { return yer_tutucu(j); });
    return i ? std::optional<std::size_t>(*i) : std::nullopt;
}

std::optional<std::u32string_view> Eslesme::bul(std::u32string_view yer_tutucu, std::uint32_t ozet) const {
    const auto i = dizin_.bul(yer_tutucu, ozet, [this](std::uint32_t j) { return this->yer_tutucu(j); });
    if (!i)
        return std::nullopt;
    return (*this)[*i].second;
}

bool operator==(const Eslesme& a, const Eslesme& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

Maskeli maskele(std::u32string_view metin, std::span<const tespit::Bulgu> bulgular, const Eslesme& eslesme,
                std::u32string_view onek, std::span<const std::u32string> ayrilmis) {
    Maskeli sonuc{{}, eslesme};
    sonuc.metin = maskele_ekle(metin, bulgular, sonuc.eslesme, onek, ayrilmis);
    return sonuc;
}

namespace detail {

std::vector<std::uint32_t> yer_tutucular(std::u32string_view metin, std::span<const tespit::Bulgu> bulgular,
                                         Eslesme& yeni, std::u32string_view onek,
                                         std::span<const std::u32string> ayrilmis) {
    bulgulari_denetle(metin, bulgular);
    const std::size_t eski = yeni.size();

    // Value -> entry, the mapping's own index brought up to date; of two placeholders with one value the later wins.
    // An entry's value is read from the mapping itself, which only grows meanwhile.
    const auto deger_al = [&](std::uint32_t i) { return yeni[i].second; };
    detail::MetinDizini& ters = yeni.degerler_;
    for (; yeni.degerli_ < eski; ++yeni.degerli_) {
        const std::u32string_view d = yeni[yeni.degerli_].second;
        ters.koy(d, detail::MetinDizini::ozet(d), static_cast<std::uint32_t>(yeni.degerli_), deger_al);
    }
    // The entry of each finding whose value the mapping holds already, and room for all the others to be new, so
    // the texts are not copied again as the buffer grows.
    constexpr std::uint32_t YOK = UINT32_MAX;
    std::vector<std::uint32_t> girdiler(bulgular.size(), YOK);
    std::vector<std::uint32_t> ozetler(bulgular.size());
    {
        // The values lie apart in the text and the index only reads meanwhile: in stretches side by side.
        const std::size_t parca = paralel::okuma_parcasi(metin.size(), bulgular.size());
        std::vector<std::pair<std::size_t, std::size_t>> yeniler(parca); // room and count of the new, per stretch
        paralel::dilim_dilim(bulgular.size(), parca, [&](std::size_t k, std::size_t bas, std::size_t son) {
            auto& [yer, sayi] = yeniler[k];
            yer = sayi = 0;
            for (std::size_t i = bas; i < son; ++i) {
                const tespit::Bulgu& b = bulgular[i];
                const std::u32string_view d = metin.substr(b.bas, b.son - b.bas);
                ozetler[i] = detail::MetinDizini::ozet(d);
                if (const auto g = ters.bul(d, ozetler[i], deger_al)) {
                    girdiler[i] = *g;
                } else {
                    yer += d.size() + onek.size() + b.etiket.size() + 9; // "[" + prefix + label + "_" + 6 digits + "]"
                    ++sayi;
                }
            }
        });
        std::size_t yer = yeni.yazi_.size(), yeni_sayi = 0;
        for (const auto& [y, sayi] : yeniler) {
            yer += y;
            yeni_sayi += sayi;
        }
        yeni.yazi_.reserve(yer);
        yeni.dizin_.ayir(eski + yeni_sayi);
        ters.ayir(eski + yeni_sayi);
        yeni.yerler_.reserve(eski + yeni_sayi);
    }

    // Placeholders that may not be handed out besides the mapping's own: those in the text and the reserved ones.
    std::vector<std::u32string_view> engelli(ayrilmis.begin(), ayrilmis.end());
    detail::yer_tutuculari_gez(
        metin, [&](std::size_t bas, std::size_t son) { engelli.push_back(metin.substr(bas, son - bas)); });
    detail::MetinDizini engel;
    engel.ayir(engelli.size());
    const auto engel_al = [&](std::uint32_t i) { return engelli[i]; };
    for (std::uint32_t i = 0; i < engelli.size(); ++i)
        engel.koy(engelli[i], detail::MetinDizini::ozet(engelli[i]), i, engel_al);

    std::vector<Etiket> etiketler;
    std::u32string aday;
    std::uint32_t aday_ozeti = 0;
    for (std::size_t i = 0; i < bulgular.size(); ++i) {
        if (girdiler[i] != YOK)
            continue;
        const tespit::Bulgu& b = bulgular[i];
        const std::u32string_view deger = metin.substr(b.bas, b.son - b.bas);
        const std::uint32_t deger_ozeti = ozetler[i];
        auto sira = ters.bul(deger, deger_ozeti, deger_al);
        if (!sira) {
            auto e =
                std::find_if(etiketler.begin(), etiketler.end(), [&](const Etiket& x) { return x.etiket == b.etiket; });
            if (e == etiketler.end()) {
                std::u32string bas = U"[";
                bas.append(onek).append(metin::utf8_den(b.etiket)).push_back(U'_');
                e = etiketler.insert(e, {b.etiket, std::move(bas)});
            }
            for (;; ++e->sonraki) {
                aday.assign(e->bas);
                for (char c : std::to_string(e->sonraki))
                    aday.push_back(static_cast<char32_t>(c));
                aday.push_back(U']');
                aday_ozeti = detail::MetinDizini::ozet(aday);
                if (!yeni.bul(aday, aday_ozeti) && !engel.bul(aday, aday_ozeti, engel_al))
                    break;
            }
            ++e->sonraki;
            yeni.ekle(aday, aday_ozeti, deger);
            sira = static_cast<std::uint32_t>(yeni.size() - 1);
            ters.koy(deger, deger_ozeti, *sira, deger_al);
            yeni.degerli_ = yeni.size();
        }
        girdiler[i] = *sira;
    }

    return girdiler;
}

} // namespace detail

std::u32string maskele_ekle(std::u32string_view metin, std::span<const tespit::Bulgu> bulgular, Eslesme& eslesme,
                            std::u32string_view onek, std::span<const std::u32string> ayrilmis,
                            std::vector<std::uint32_t>* girdi_cikisi) {
    std::vector<std::uint32_t> girdiler = detail::yer_tutucular(metin, bulgular, eslesme, onek, ayrilmis);
    std::u32string cikti = maskeli_yaz<Utf32>(metin, bulgular, eslesme, girdiler);
    if (girdi_cikisi)
        *girdi_cikisi = std::move(girdiler);
    return cikti;
}

std::string maskele_ekle_utf8(std::u32string_view metin, std::span<const tespit::Bulgu> bulgular, Eslesme& eslesme,
                              std::u32string_view onek, std::span<const std::u32string> ayrilmis,
                              std::vector<std::uint32_t>* girdi_cikisi) {
    std::vector<std::uint32_t> girdiler = detail::yer_tutucular(metin, bulgular, eslesme, onek, ayrilmis);
    std::string cikti = maskeli_yaz<Utf8>(metin, bulgular, eslesme, girdiler);
    if (girdi_cikisi)
        *girdi_cikisi = std::move(girdiler);
    return cikti;
}

std::u32string geri_coz(std::u32string_view metin, const Eslesme& eslesme) {
    // The known placeholders and their values first, so the result is built in one buffer of its exact size.
    std::vector<Degisim> degisimler;
    detail::yer_tutuculari_gez(metin, [&](std::size_t bas, std::size_t son) {
        if (const auto deger = eslesme.bul(metin.substr(bas, son - bas)))
            degisimler.push_back({bas, son, *deger});
    });
    return degistirerek_yaz<Utf32>(metin, degisimler.size(), [&](std::size_t i) { return degisimler[i]; });
}

} // namespace ormivast::cekirdek::maskele
