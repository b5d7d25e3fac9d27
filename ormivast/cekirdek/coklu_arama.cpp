#include "ormivast/cekirdek/coklu_arama.h"

#include "ormivast/cekirdek/duzenli.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/cekirdek/paralel.h"

#if defined(__x86_64__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ORMIVAST_GENIS_SUZGEC 1
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <numeric>
#include <optional>
#include <stdexcept>

namespace ormivast::cekirdek::coklu_arama {

namespace {

// At most this many full-row entries (1 MB, near the size of a core's cache): every state of a few hundred short
// patterns, and the few levels nearest the root of many thousands of long ones.
constexpr std::size_t YOGUN_BUTCE = std::size_t{1} << 18;

// A hash of a whole value, two characters per step in four independent lanes, so long values cost little.
std::uint64_t deger_ozeti(std::u32string_view d) noexcept {
    constexpr std::uint64_t K = 0x9E3779B97F4A7C15ull;
    std::uint64_t h[4] = {d.size(), 1, 2, 3};
    std::size_t j = 0;
    for (; j + 8 <= d.size(); j += 8)
        for (std::size_t k = 0; k < 4; ++k) {
            std::uint64_t x;
            std::memcpy(&x, d.data() + j + 2 * k, sizeof x);
            h[k] = (h[k] ^ x) * K;
        }
    for (; j < d.size(); ++j)
        h[0] = (h[0] ^ d[j]) * K;
    return (h[0] ^ (h[1] >> 29)) * K + (h[2] ^ (h[3] >> 31));
}

// Sorts distinct values of one length that agree on their first `derinlik` characters in code-point order by
// three-way radix quicksort: the values are split on one character at a time, so values sharing a long beginning
// cost a look per character of it, not a comparison of it per pair. The parts still to sort are kept on a stack of
// their own, so no input can make it deep.
void kod_noktasi_sirasi(std::span<std::u32string_view> degerler, std::size_t derinlik) {
    struct Parca {
        std::size_t bas, son, derinlik;
    };
    std::vector<Parca> yigin{{0, degerler.size(), derinlik}};
    while (!yigin.empty()) {
        const Parca p = yigin.back();
        yigin.pop_back();
        const std::size_t bas = p.bas, son = p.son, d = p.derinlik;
        if (son - bas < 2 || d >= degerler[bas].size())
            continue;
        if (son - bas <= 8) {
            std::sort(degerler.begin() + static_cast<std::ptrdiff_t>(bas),
                      degerler.begin() + static_cast<std::ptrdiff_t>(son),
                      [d](std::u32string_view x, std::u32string_view y) { return x.substr(d) < y.substr(d); });
            continue;
        }
        const char32_t a = degerler[bas][d], b = degerler[bas + (son - bas) / 2][d], c = degerler[son - 1][d];
        const char32_t pivot = std::max(std::min(a, b), std::min(std::max(a, b), c)); // the median of the three
        std::size_t kucuk = bas, i = bas, buyuk = son;
        while (i < buyuk) {
            const char32_t x = degerler[i][d];
            if (x < pivot)
                std::swap(degerler[kucuk++], degerler[i++]);
            else if (x > pivot)
                std::swap(degerler[i], degerler[--buyuk]);
            else
                ++i;
        }
        yigin.push_back({bas, kucuk, d});
        yigin.push_back({buyuk, son, d});
        yigin.push_back({kucuk, buyuk, d + 1});
    }
}

// The first three characters of a value, 21 bits each, so that values of one length compare as their keys do as
// long as the keys differ (a missing character counts as 0, which only values of another length lack).
std::uint64_t sira_anahtari(std::u32string_view d) noexcept {
    std::uint64_t k = 0;
    for (std::size_t j = 0; j < 3; ++j)
        k = k << 21 | (j < d.size() ? std::uint64_t{d[j]} : 0);
    return k;
}

// How far ahead the values' texts are fetched: they lie apart in a text of megabytes, so each one is a miss of every
// cache unless it was asked for while the ones before it were worked on.
constexpr std::size_t ONDEN = 8;

// The values of one group as its exact finder searches them: no duplicates, no empty value, longest first and
// values of equal length in code-point order.
std::vector<std::u32string_view> birebir_sirasi(std::vector<std::u32string_view> degerler) {
    // Duplicates go first, through a table of whole-value hashes: a text dense with a few values gives many, and a
    // sort would compare each in full many times. What is left goes by length, longest first, in one counting pass,
    // then each length by its first characters, read once per value, and only values that share those in full
    // code-point order; the lengths side by side when there is much to sort.
    std::size_t tablo_boyu = 16;
    while (tablo_boyu < 2 * degerler.size())
        tablo_boyu *= 2;
    std::vector<std::uint32_t> tablo(tablo_boyu, UINT32_MAX); // place in `tekler`
    std::vector<std::uint64_t> ozetler(tablo_boyu);
    struct Tek {
        std::uint64_t sira;
        std::u32string_view d;
    };
    std::vector<Tek> tekler;
    tekler.reserve(degerler.size());
    std::size_t en_uzun = 0, okunacak = 0;
    for (std::size_t i = 0; i < degerler.size(); ++i) {
        if (i + ONDEN < degerler.size())
            __builtin_prefetch(degerler[i + ONDEN].data());
        const std::u32string_view d = degerler[i];
        if (d.empty())
            continue;
        const std::uint64_t h = deger_ozeti(d);
        std::size_t y = static_cast<std::size_t>(h >> 40) & (tablo_boyu - 1);
        while (tablo[y] != UINT32_MAX && !(ozetler[y] == h && metin::esit(tekler[tablo[y]].d, d)))
            y = (y + 1) & (tablo_boyu - 1);
        if (tablo[y] != UINT32_MAX)
            continue;
        tablo[y] = static_cast<std::uint32_t>(tekler.size());
        ozetler[y] = h;
        tekler.push_back({sira_anahtari(d), d});
        en_uzun = std::max(en_uzun, d.size());
        okunacak += d.size();
    }
    // yer[r]: where the next value of rank r (en_uzun minus its length) goes.
    std::vector<std::size_t> yer(en_uzun + 2, 0);
    for (const Tek& t : tekler)
        ++yer[en_uzun - t.d.size() + 1];
    for (std::size_t r = 1; r < yer.size(); ++r)
        yer[r] += yer[r - 1];
    std::vector<Tek> sirali(tekler.size());
    for (const Tek& t : tekler)
        sirali[yer[en_uzun - t.d.size()]++] = t;
    // The values of each length, by their first characters, then those that share them in full order from the
    // fourth on.
    std::vector<std::pair<std::size_t, std::size_t>> boylar;
    for (std::size_t a = 0; a < sirali.size();) {
        std::size_t b = a + 1;
        while (b < sirali.size() && sirali[b].d.size() == sirali[a].d.size())
            ++b;
        boylar.emplace_back(a, b);
        a = b;
    }
    degerler.resize(sirali.size());
    const auto boyu_sirala = [&](std::size_t k) {
        const auto [a, b] = boylar[k];
        std::sort(sirali.begin() + static_cast<std::ptrdiff_t>(a), sirali.begin() + static_cast<std::ptrdiff_t>(b),
                  [](const Tek& x, const Tek& y) { return x.sira < y.sira; });
        std::transform(sirali.begin() + static_cast<std::ptrdiff_t>(a), sirali.begin() + static_cast<std::ptrdiff_t>(b),
                       degerler.begin() + static_cast<std::ptrdiff_t>(a), [](const Tek& t) { return t.d; });
        for (std::size_t c = a; c < b;) {
            std::size_t e = c + 1;
            while (e < b && sirali[e].sira == sirali[c].sira)
                ++e;
            if (e - c > 1 && sirali[c].d.size() > 3)
                kod_noktasi_sirasi(std::span(degerler).subspan(c, e - c), 3);
            c = e;
        }
    };
    if (paralel::parca_sayisi(okunacak) > 1)
        paralel::her_biri(boylar.size(), boyu_sirala);
    else
        for (std::size_t k = 0; k < boylar.size(); ++k)
            boyu_sirala(k);
    return degerler;
}

} // namespace

Otomat::Otomat(std::span<const std::u32string> kaliplar, Katlama katla) : katla_(katla) {
    // The alphabet, numbered in character order, so children made in string order come in symbol order.
    std::vector<bool> yakinda(YAKIN, false);
    std::vector<char32_t> uzaklar;
    for (const std::u32string& k : kaliplar)
        for (const char32_t c : k) {
            if (c < YAKIN)
                yakinda[c] = true;
            else
                uzaklar.push_back(c);
        }
    std::sort(uzaklar.begin(), uzaklar.end());
    uzaklar.erase(std::unique(uzaklar.begin(), uzaklar.end()), uzaklar.end());
    yakin_.assign(YAKIN, 0);
    std::uint32_t sembol_sayisi = 0;
    for (char32_t c = 0; c < YAKIN; ++c)
        if (yakinda[c])
            yakin_[c] = ++sembol_sayisi;
    for (const char32_t c : uzaklar)
        uzak_.emplace_back(c, ++sembol_sayisi);
    alfabe_ = std::size_t{sembol_sayisi} + 1;
    if (katla_) {
        ham_yakin_ = yakin_;
        for (char32_t c = 0; c < YAKIN; ++c)
            yakin_[c] = kimlik(katla_(c));
    }

    // The trie in depth-first order: patterns sorted, each adding the nodes past its common prefix with the one
    // before. Equal patterns stay in their given order and end at one node.
    boy_.resize(kaliplar.size());
    std::vector<std::size_t> sira;
    for (std::size_t k = 0; k < kaliplar.size(); ++k) {
        boy_[k] = kaliplar[k].size();
        if (!kaliplar[k].empty())
            sira.push_back(k);
    }
    std::stable_sort(sira.begin(), sira.end(), [&](std::size_t a, std::size_t b) { return kaliplar[a] < kaliplar[b]; });
    std::vector<std::uint32_t> ata{0}, derinlik{0}, sembol{0};
    std::vector<std::int32_t> ilk{-1}, son_kalip{-1};
    ayni_kalip_.assign(kaliplar.size(), -1);
    std::vector<std::uint32_t> yol{0}; // the nodes along the previous pattern
    std::u32string_view onceki;
    for (const std::size_t k : sira) {
        const std::u32string_view p = kaliplar[k];
        const auto ortak =
            static_cast<std::size_t>(std::mismatch(p.begin(), p.end(), onceki.begin(), onceki.end()).first - p.begin());
        yol.resize(ortak + 1);
        for (std::size_t j = ortak; j < p.size(); ++j) {
            ata.push_back(yol[j]);
            derinlik.push_back(static_cast<std::uint32_t>(j + 1));
            sembol.push_back(kimlik(p[j]));
            ilk.push_back(-1);
            son_kalip.push_back(-1);
            yol.push_back(static_cast<std::uint32_t>(ata.size() - 1));
        }
        const std::uint32_t d = yol[p.size()];
        if (son_kalip[d] < 0)
            ilk[d] = static_cast<std::int32_t>(k);
        else
            ayni_kalip_[static_cast<std::size_t>(son_kalip[d])] = static_cast<std::int32_t>(k);
        son_kalip[d] = static_cast<std::int32_t>(k);
        onceki = p;
    }
    const std::size_t n = ata.size();

    // Breadth-first order (depth by depth, depth-first within a depth); its first yogun_ nodes get rows.
    std::vector<std::uint32_t> genis(n);
    {
        std::vector<std::size_t> yer(*std::max_element(derinlik.begin(), derinlik.end()) + 2, 0);
        for (const std::uint32_t d : derinlik)
            ++yer[d + 1];
        std::partial_sum(yer.begin(), yer.end(), yer.begin());
        for (std::size_t v = 0; v < n; ++v)
            genis[yer[derinlik[v]]++] = static_cast<std::uint32_t>(v);
    }
    yogun_ = std::min(n, std::max<std::size_t>(1, YOGUN_BUTCE / alfabe_));
    if (yogun_ * alfabe_ + (n - yogun_) >= (std::size_t{1} << 31))
        throw std::length_error("too many patterns for one automaton");
    yogun_sinir_ = static_cast<std::uint32_t>(yogun_ * alfabe_);
    std::vector<std::uint32_t> yeni(n, 0); // depth-first number -> final number
    {
        std::vector<bool> satirli(n, false);
        for (std::size_t r = 0; r < yogun_; ++r) {
            yeni[genis[r]] = static_cast<std::uint32_t>(r);
            satirli[genis[r]] = true;
        }
        std::uint32_t sonraki = static_cast<std::uint32_t>(yogun_);
        for (std::size_t v = 0; v < n; ++v)
            if (!satirli[v])
                yeni[v] = sonraki++;
    }

    // Children by final number, each node's together and in symbol order.
    std::vector<std::uint32_t> cocuk_bas(n + 1, 0), cocuk(n > 0 ? n - 1 : 0), ssembol(n, 0);
    for (std::size_t v = 1; v < n; ++v)
        ++cocuk_bas[yeni[ata[v]] + 1];
    std::partial_sum(cocuk_bas.begin(), cocuk_bas.end(), cocuk_bas.begin());
    {
        std::vector<std::uint32_t> imlec(cocuk_bas.begin(), cocuk_bas.end() - 1);
        for (std::size_t v = 1; v < n; ++v) {
            cocuk[imlec[yeni[ata[v]]]++] = yeni[v];
            ssembol[yeni[v]] = sembol[v];
        }
    }
    ilk_kalip_.assign(n, -1);
    std::vector<std::uint32_t> ust(n, 0);
    for (std::size_t v = 0; v < n; ++v) {
        ilk_kalip_[yeni[v]] = ilk[v];
        ust[yeni[v]] = yeni[ata[v]];
    }

    // Failure links, output chains and rows, breadth first: a node's failure state is shallower, so it is done
    // before the node, and a row is its failure state's row with the node's own children put in. The rows hold
    // node numbers until the codes are known.
    std::vector<std::uint32_t> hata(n, 0);
    cikis_.assign(n, -1);
    sonraki_cikis_.assign(n, -1);
    tablo_.assign(yogun_sinir_, 0);
    const auto cocugu = [&](std::uint32_t d, std::uint32_t a) -> std::int64_t {
        const auto bas = cocuk.begin() + cocuk_bas[d], son = cocuk.begin() + cocuk_bas[d + 1];
        const auto it = std::lower_bound(bas, son, a, [&](std::uint32_t c, std::uint32_t x) { return ssembol[c] < x; });
        return it != son && ssembol[*it] == a ? std::int64_t{*it} : -1;
    };
    for (std::size_t r = 0; r < n; ++r) {
        const std::uint32_t v = yeni[genis[r]];
        if (v != 0 && ust[v] != 0) {
            std::uint32_t h = hata[ust[v]];
            const std::uint32_t a = ssembol[v];
            for (;;) {
                if (h < yogun_) {
                    h = tablo_[std::size_t{h} * alfabe_ + a];
                    break;
                }
                if (const auto c = cocugu(h, a); c >= 0) {
                    h = static_cast<std::uint32_t>(c);
                    break;
                }
                h = hata[h];
            }
            hata[v] = h;
        }
        if (v != 0) {
            sonraki_cikis_[v] = cikis_[hata[v]];
            cikis_[v] = ilk_kalip_[v] >= 0 ? static_cast<std::int32_t>(v) : sonraki_cikis_[v];
        }
        if (v < yogun_) {
            std::uint32_t* satir = tablo_.data() + std::size_t{v} * alfabe_;
            if (v != 0)
                std::copy_n(tablo_.data() + std::size_t{hata[v]} * alfabe_, alfabe_, satir);
            for (std::uint32_t i = cocuk_bas[v]; i < cocuk_bas[v + 1]; ++i)
                satir[ssembol[cocuk[i]]] = cocuk[i];
        }
    }

    std::vector<std::uint32_t> kod(n);
    for (std::size_t v = 0; v < n; ++v) {
        const std::size_t k = v < yogun_ ? v * alfabe_ : yogun_sinir_ + (v - yogun_);
        kod[v] = static_cast<std::uint32_t>(k << 1) | (cikis_[v] >= 0 ? 1u : 0u);
    }
    for (std::uint32_t& g : tablo_)
        g = kod[g];
    const std::uint32_t ilk_seyrek_cocuk = cocuk_bas[yogun_];
    seyrek_.reserve(n - yogun_);
    for (std::size_t v = yogun_; v < n; ++v)
        seyrek_.push_back({cocuk_bas[v] - ilk_seyrek_cocuk, cocuk_bas[v + 1] - ilk_seyrek_cocuk, kod[hata[v]] >> 1});
    cocuklar_.reserve(cocuk.size() - ilk_seyrek_cocuk);
    for (std::size_t i = ilk_seyrek_cocuk; i < cocuk.size(); ++i)
        cocuklar_.push_back({ssembol[cocuk[i]], kod[cocuk[i]]});
}

std::size_t Otomat::ilerle(std::u32string_view metin, std::size_t i, std::uint32_t& kod) const {
    const char32_t* const t = metin.data();
    const std::size_t n = metin.size();
    const std::uint32_t* const yakin = yakin_.data();
    const std::uint32_t* const tablo = tablo_.data();
    const std::uint32_t sinir = yogun_sinir_;
    std::uint32_t k = kod;
    for (; i < n; ++i) {
        const char32_t c = t[i];
        const std::uint32_t a = c < YAKIN ? yakin[c] : uzak_sembol(c);
        const std::uint32_t gecis = k < sinir ? tablo[k + a] : seyrek_gecis(k, a);
        k = gecis >> 1;
        if (gecis & 1)
            break;
    }
    kod = k;
    return i;
}

std::uint32_t Otomat::kimlik(char32_t c) const {
    if (c < YAKIN)
        return (ham_yakin_.empty() ? yakin_ : ham_yakin_)[c];
    const auto it =
        std::lower_bound(uzak_.begin(), uzak_.end(), c, [](const auto& x, char32_t y) { return x.first < y; });
    return it != uzak_.end() && it->first == c ? it->second : 0;
}

std::uint32_t Otomat::uzak_sembol(char32_t c) const {
    return kimlik(katla_ ? katla_(c) : c);
}

std::uint32_t Otomat::seyrek_gecis(std::uint32_t kod, std::uint32_t a) const {
    for (;;) {
        const Seyrek& d = seyrek_[kod - yogun_sinir_];
        // Deep states mostly have a child or two; a long range is searched by halves.
        const Cocuk* bas = cocuklar_.data() + d.cocuk_bas;
        const Cocuk* son = cocuklar_.data() + d.cocuk_son;
        const Cocuk* it =
            son - bas > 8 ? std::lower_bound(bas, son, a, [](const Cocuk& c, std::uint32_t x) { return c.sembol < x; })
                          : std::find_if(bas, son, [a](const Cocuk& c) { return c.sembol >= a; });
        if (it != son && it->sembol == a)
            return it->gecis;
        if (d.hata < yogun_sinir_)
            return tablo_[d.hata + a];
        kod = d.hata;
    }
}

namespace {

// Keys are made of the low sixteen bits of each code point, four to a word: exact for the whole Basic Multilingual
// Plane, so text in one script (Cyrillic, Arabic digits, CJK) does not crowd one key as a coarser byte per
// character would.
constexpr std::uint64_t K1 = 0x9E3779B97F4A7C15ull, K2 = 0xC2B2AE3D27D4EB4Full;

constexpr std::uint64_t ilk_kisim(std::size_t m) noexcept {
    return m >= 4 ? ~std::uint64_t{0} : (std::uint64_t{1} << (16 * m)) - 1;
}

// Four characters from `c`, of which the first `m` (at most four) are read.
std::uint64_t dortlu(const char32_t* c, std::size_t m) noexcept {
    std::uint64_t w = 0;
    for (std::size_t j = 0; j < m && j < 4; ++j)
        w |= std::uint64_t{c[j] & 0xFFFFu} << (16 * j);
    return w;
}

// The same for four characters that may all be read, in a few vector instructions where there are any.
std::uint64_t dortlu4(const char32_t* c) noexcept {
#if defined(__x86_64__) || defined(_M_X64) || defined(_M_AMD64)
    // Each lane's low half sign-extended, so the saturating pack keeps exactly those sixteen bits.
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
    v = _mm_srai_epi32(_mm_slli_epi32(v, 16), 16);
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packs_epi32(v, v)));
#else
    return dortlu(c, 4);
#endif
}

// The key of the first `boy` (one to eight) characters at `c`, which all may be read.
std::uint64_t anahtar_yap(std::uint64_t ilk, std::uint64_t ikinci, std::size_t boy) noexcept {
    return boy <= 4 ? (ilk & ilk_kisim(boy)) * K1 : ilk * K1 ^ (ikinci & ilk_kisim(boy - 4)) * K2;
}

std::uint64_t deger_anahtari(std::u32string_view d, std::size_t boy) noexcept {
    return anahtar_yap(dortlu(d.data(), boy), boy > 4 ? dortlu(d.data() + 4, boy - 4) : 0, boy);
}

std::uint64_t us(std::uint64_t taban, std::uint64_t n) noexcept {
    std::uint64_t sonuc = 1;
    for (; n; n >>= 1, taban *= taban)
        if (n & 1)
            sonuc *= taban;
    return sonuc;
}

// The hash the prefix hashes below give a piece: each character times the base raised to the number of characters
// after it, summed. Four characters a step, so the chain of multiplications is a quarter as long.
std::uint64_t polinom_ozeti(std::u32string_view d, std::uint64_t taban) noexcept {
    const std::uint64_t t2 = taban * taban, t3 = t2 * taban, t4 = t3 * taban;
    std::uint64_t h = 0;
    std::size_t j = 0;
    for (; j + 4 <= d.size(); j += 4)
        h = h * t4 + (d[j] * t3 + d[j + 1] * t2 + d[j + 2] * taban + d[j + 3]);
    for (; j < d.size(); ++j)
        h = h * taban + d[j];
    return h;
}

// Prefix hashes of a text, P[j] over its first j characters, kept in a ring as long as the longest value they must
// span: the pass over the text only moves forward, so the hash of any piece starting at the present position and
// no longer than that is two entries of the ring.
class OnekOzetleri {
public:
    OnekOzetleri(std::u32string_view metin, std::size_t en_uzun, std::uint64_t taban) : metin_(metin), taban_(taban) {
        std::size_t boy = 1;
        while (boy <= std::min(en_uzun, metin.size()))
            boy *= 2;
        halka_.assign(boy, 0);
        maske_ = boy - 1;
    }
    // The hash of [bas, bas + n); `bas` never goes back, and `n` is at most the length given.
    std::uint64_t ozet(std::size_t bas, std::size_t n, std::uint64_t taban_us) {
        // A piece's hash is the difference of two prefix hashes from any one start: past the filled part the
        // prefixes may start again from 0, so only the pieces looked at are hashed, not the text between them.
        if (bas > dolu_) {
            dolu_ = bas;
            halka_[bas & maske_] = 0;
        }
        // Two a step, each from the one two back, so the chain of multiplications is half as long.
        for (; dolu_ + 2 <= bas + n; dolu_ += 2) {
            const std::uint64_t p = halka_[dolu_ & maske_];
            halka_[(dolu_ + 1) & maske_] = p * taban_ + metin_[dolu_];
            halka_[(dolu_ + 2) & maske_] = p * taban2_ + (metin_[dolu_] * taban_ + metin_[dolu_ + 1]);
        }
        if (dolu_ < bas + n) {
            halka_[(dolu_ + 1) & maske_] = halka_[dolu_ & maske_] * taban_ + metin_[dolu_];
            ++dolu_;
        }
        return halka_[(bas + n) & maske_] - halka_[bas & maske_] * taban_us;
    }

private:
    std::u32string_view metin_;
    std::uint64_t taban_;
    std::uint64_t taban2_ = taban_ * taban_;
    std::vector<std::uint64_t> halka_;
    std::size_t maske_ = 0;
    std::size_t dolu_ = 0; // the prefix hashes up to P[dolu_] are in the ring
};

// The first of the sorted [ilk, son) that is not less than `x` (as std::lower_bound), halving without a branch on
// the comparison: the hashes it looks among are random, so a branch on them would be mispredicted half the time.
template <class It> It ilk_buyuk_esit(It ilk, It son, std::uint64_t x) noexcept {
    auto n = son - ilk;
    if (n == 0)
        return ilk;
    while (n > 1) {
        const auto yari = n / 2;
        ilk = ilk[yari - 1] < x ? ilk + yari : ilk;
        n -= yari;
    }
    return *ilk < x ? ilk + 1 : ilk;
}

// Where each value may hit next (the end of its last hit, 0 before the first), with the least of each block of 64
// values in the order of the slots kept in a tree: the least of all says up to where no value may hit, so a pass
// over text dense with a few values' hits steps from hit to hit; the least over a slot's part says which of its
// values may hit at all, so a slot of many values finds its free ones without looking at each. A block none of
// whose values has hit yet is never written: each piece of a long text has one of these, and most values never hit
// in most pieces, so a piece pays for the blocks of the values that hit in it, not for every value. Each block
// counts its values at its least, so its least is looked for again only when the last of them moves on.
class Serbestler {
public:
    explicit Serbestler(std::size_t n)
        : bloklar_((n + BLOK - 1) / BLOK), genislik_(std::bit_ceil(std::max<std::size_t>(bloklar_, 1))),
          agac_(2 * genislik_, SIZE_MAX), yerler_(std::make_unique_for_overwrite<std::size_t[]>(n)), n_(n),
          yazili_((bloklar_ + 63) / 64, 0), en_azdakiler_(bloklar_) {
        std::fill_n(agac_.begin() + static_cast<std::ptrdiff_t>(genislik_), bloklar_, 0);
        for (std::size_t d = genislik_ - 1; d >= 1; --d)
            agac_[d] = std::min(agac_[2 * d], agac_[2 * d + 1]);
    }

    // The least of all: no value may hit before it.
    std::size_t en_az() const noexcept { return agac_[1]; }
    std::size_t yer(std::size_t j) const noexcept { return yazili(j / BLOK) ? yerler_[j] : 0; }

    // `serbest` is past the value's last place (a value hits again only after its hit).
    void koy(std::size_t j, std::size_t serbest) noexcept {
        const std::size_t b = j / BLOK, ilk = b * BLOK, son = std::min(n_, ilk + BLOK);
        if (!yazili(b)) {
            std::fill(yerler_.get() + ilk, yerler_.get() + son, 0);
            yazili_[b / 64] |= std::uint64_t{1} << (b % 64);
            en_azdakiler_[b] = static_cast<std::uint32_t>(son - ilk);
        }
        const std::size_t eski = yerler_[j];
        yerler_[j] = serbest;
        std::size_t d = genislik_ + b;
        if (agac_[d] != eski || --en_azdakiler_[b] > 0)
            return; // the block's least stands
        const std::size_t yeni = *std::min_element(yerler_.get() + ilk, yerler_.get() + son);
        en_azdakiler_[b] = static_cast<std::uint32_t>(std::count(yerler_.get() + ilk, yerler_.get() + son, yeni));
        agac_[d] = yeni;
        for (d /= 2; d >= 1; d /= 2) {
            const std::size_t m = std::min(agac_[2 * d], agac_[2 * d + 1]);
            if (agac_[d] == m)
                break;
            agac_[d] = m;
        }
    }

    // The first j of [bas, son) that may hit at `i`, or `son` when none may. Most often `bas` itself may, and a
    // short range is read straight through; else the rest of bas's block, the whole blocks after it by the tree,
    // and the part of son's block before son.
    std::size_t ilk_serbest(std::size_t bas, std::size_t son, std::size_t i) const noexcept {
        const auto oku = [&](std::size_t j, std::size_t k) {
            for (; j < k; ++j)
                if (yer(j) <= i)
                    return j;
            return son;
        };
        if (son - bas <= 32)
            return oku(bas, son);
        if (yer(bas) <= i)
            return bas;
        const std::size_t ilk_blok = bas / BLOK + 1, son_blok = son / BLOK;
        if (const std::size_t j = oku(bas + 1, std::min(son, ilk_blok * BLOK)); j < son)
            return j;
        if (son_blok < ilk_blok)
            return son;
        if (const std::size_t b = ara(1, 0, genislik_, ilk_blok, son_blok, i); b < son_blok)
            return oku(b * BLOK, (b + 1) * BLOK); // a block whose least may hit holds one that may
        return oku(son_blok * BLOK, son);
    }

private:
    static constexpr std::size_t BLOK = 64;

    bool yazili(std::size_t b) const noexcept { return (yazili_[b / 64] >> (b % 64)) & 1; }

    // The first block of [bas, son) under node d (over blocks [d_bas, d_son)) whose least is at most i, or son.
    std::size_t ara(std::size_t d, std::size_t d_bas, std::size_t d_son, std::size_t bas, std::size_t son,
                    std::size_t i) const noexcept {
        if (d_son <= bas || son <= d_bas || agac_[d] > i)
            return son;
        if (d >= genislik_)
            return d_bas;
        const std::size_t orta = d_bas + (d_son - d_bas) / 2;
        const std::size_t sol = ara(2 * d, d_bas, orta, bas, son, i);
        return sol < son ? sol : ara(2 * d + 1, orta, d_son, bas, son, i);
    }

    std::size_t bloklar_;
    std::size_t genislik_;
    std::vector<std::size_t> agac_;         // node d's children are 2d and 2d + 1; the blocks are from genislik_ on
    std::unique_ptr<std::size_t[]> yerler_; // per value, read only in a block that has been written
    std::size_t n_;
    std::vector<std::uint64_t> yazili_;       // a bit per block: whether its values' places are written
    std::vector<std::uint32_t> en_azdakiler_; // per written block, how many of its values stand at its least
};

} // namespace

BilinenDegerler::BilinenDegerler(std::vector<std::vector<std::u32string>> gruplar) {
    sahip_ = std::make_unique<std::vector<std::vector<std::u32string>>>(std::move(gruplar));
    std::vector<std::vector<std::u32string_view>> gorunumler;
    for (const auto& g : *sahip_)
        gorunumler.emplace_back(g.begin(), g.end());
    kur(std::move(gorunumler));
}

BilinenDegerler::BilinenDegerler(std::vector<std::vector<std::u32string_view>> gruplar) {
    kur(std::move(gruplar));
}

void BilinenDegerler::kur(std::vector<std::vector<std::u32string_view>> gruplar) {
    std::size_t okunacak = 0;
    for (const auto& g : gruplar)
        for (const std::u32string_view d : g)
            okunacak += d.size();
    // Each group in its order, apart from the others, so side by side when there is much to read; a large group
    // sorts its lengths side by side too, helped by the threads done with the smaller groups.
    std::vector<std::vector<std::u32string_view>> sirali(gruplar.size());
    if (gruplar.size() > 1 && paralel::parca_sayisi(okunacak) > 1)
        paralel::her_biri(gruplar.size(), [&](std::size_t g) { sirali[g] = birebir_sirasi(std::move(gruplar[g])); });
    else
        for (std::size_t g = 0; g < gruplar.size(); ++g)
            sirali[g] = birebir_sirasi(std::move(gruplar[g]));
    grup_bas_.push_back(0);
    for (std::size_t g = 0; g < sirali.size(); ++g) {
        degerler_.insert(degerler_.end(), sirali[g].begin(), sirali[g].end());
        grup_bas_.push_back(degerler_.size());
    }
    // The values of each key length; a class per length that has any.
    std::array<std::vector<std::uint32_t>, ANAHTAR + 1> boya_gore;
    for (std::uint32_t k = 0; k < degerler_.size(); ++k)
        boya_gore[std::min(degerler_[k].size(), ANAHTAR)].push_back(k);
    // Per value in a crowded slot, the hash of the whole value; only while the slots are sorted.
    std::vector<std::uint64_t> butun_ozet(degerler_.size(), 0);
    // The filter before the sieves: the first characters every value has (at most four), sixteen bits per value.
    on_boy_ = 4;
    for (std::size_t boy = 1; boy < 4; ++boy)
        if (!boya_gore[boy].empty()) {
            on_boy_ = boy;
            break;
        }
    unsigned on_bit = 16;
    while (on_bit < 32 && (std::size_t{1} << on_bit) < 16 * degerler_.size())
        ++on_bit;
    on_suzgec_ = detail::DortluSuzgec(on_bit);
    // Each value's first narrow bytes and its key: nearly every value's text is a read from memory, so these are
    // read once for both, and side by side for many values.
    std::vector<std::uint32_t> on_baytlari(degerler_.size());
    std::vector<std::uint64_t> anahtari(degerler_.size());
    const auto anahtarla = [&](std::size_t bas, std::size_t son) {
        for (std::size_t i = bas; i < son; ++i) {
            if (i + ONDEN < son)
                __builtin_prefetch(degerler_[i + ONDEN].data());
            const std::u32string_view d = degerler_[i];
            std::uint32_t k = 0;
            for (std::size_t j = 0; j < on_boy_; ++j)
                k |= std::uint32_t{duzenli::detail::dar_bayti(d[j])} << (8 * j);
            on_baytlari[i] = k;
            anahtari[i] = deger_anahtari(d, std::min(d.size(), ANAHTAR));
        }
    };
    const std::size_t parca = paralel::okuma_parcasi(okunacak, degerler_.size());
    paralel::dilim_dilim(degerler_.size(), parca,
                         [&](std::size_t, std::size_t bas, std::size_t son) { anahtarla(bas, son); });
    for (const std::uint32_t k : on_baytlari)
        on_suzgec_.ekle(k);
    std::uint32_t yer_sayisi = 0; // the values of the classes made so far
    for (std::size_t boy = 1; boy <= ANAHTAR; ++boy) {
        const std::vector<std::uint32_t>& uyeler = boya_gore[boy];
        if (uyeler.empty())
            continue;
        Sinif& s = siniflar_.emplace_back();
        s.boy = boy;
        s.ilk_yer = yer_sayisi;
        yer_sayisi += static_cast<std::uint32_t>(uyeler.size());
        unsigned bit = 6;
        while ((std::size_t{1} << bit) < 2 * uyeler.size())
            ++bit;
        s.kaydir = 64 - bit;
        unsigned elek = 3; // words of 64 bits, sixteen bits per value
        while ((std::size_t{1} << elek) * 4 < uyeler.size())
            ++elek;
        s.elek_kaydir = 64 - elek;
        s.elek.assign(std::size_t{1} << elek, 0);
        // Values by slot (a counting sort, which keeps their order), then each crowded slot's by length and hash.
        s.yuva_bas.assign((std::size_t{1} << bit) + 1, 0);
        std::vector<std::uint32_t> yuvalar(uyeler.size());
        std::vector<std::uint64_t> anahtarlar(uyeler.size());
        for (std::size_t i = 0; i < uyeler.size(); ++i) {
            const std::uint64_t a = anahtarlar[i] = anahtari[uyeler[i]];
            yuvalar[i] = static_cast<std::uint32_t>(s.yuva(a));
            ++s.yuva_bas[yuvalar[i] + 1];
            const auto [kelime, bitler] = s.elek_yeri(a);
            s.elek[kelime] |= bitler;
        }
        for (std::size_t y = 1; y < s.yuva_bas.size(); ++y)
            s.yuva_bas[y] += s.yuva_bas[y - 1];
        s.yuva_degerleri.resize(uyeler.size());
        std::vector<std::uint32_t> yer(s.yuva_bas.begin(), s.yuva_bas.end() - 1);
        s.yuva_anahtarlari.resize(uyeler.size());
        for (std::size_t i = 0; i < uyeler.size(); ++i) {
            s.yuva_anahtarlari[yer[yuvalar[i]]] = anahtarlar[i];
            s.yuva_degerleri[yer[yuvalar[i]]++] = uyeler[i];
        }
        // The crowded slots' values are read whole, for their hashes, the longest and their characters: side by
        // side when there are many (a text dense with one beginning puts them all in one slot).
        std::vector<std::uint32_t> kalabaliklar;
        for (std::size_t y = 0; y + 1 < s.yuva_bas.size(); ++y)
            if (s.yuva_bas[y + 1] - s.yuva_bas[y] > KALABALIK)
                kalabaliklar.insert(kalabaliklar.end(), s.yuva_degerleri.begin() + s.yuva_bas[y],
                                    s.yuva_degerleri.begin() + s.yuva_bas[y + 1]);
        struct Okunan {
            std::size_t en_uzun = 0;
            std::array<bool, 256> baytlar{};
        };
        const std::size_t kac = paralel::okuma_parcasi(okunacak, kalabaliklar.size());
        std::vector<Okunan> okunanlar(kac);
        paralel::dilim_dilim(kalabaliklar.size(), kac, [&](std::size_t p, std::size_t bas, std::size_t son) {
            Okunan o;
            for (std::size_t i = bas; i < son; ++i) {
                const std::u32string_view d = degerler_[kalabaliklar[i]];
                butun_ozet[kalabaliklar[i]] = polinom_ozeti(d, BASAMAK);
                o.en_uzun = std::max(o.en_uzun, d.size());
                for (const char32_t c : d)
                    o.baytlar[duzenli::detail::dar_bayti(c)] = true;
            }
            okunanlar[p] = o;
        });
        for (const Okunan& o : okunanlar) {
            kalabalik_en_uzun_ = std::max(kalabalik_en_uzun_, o.en_uzun);
            for (std::size_t b = 0; b < 256; ++b)
                kalabalik_baytlari_[b] = kalabalik_baytlari_[b] || o.baytlar[b];
        }
        s.yuva_boy_bas.assign(s.yuva_bas.size(), 0);
        for (std::size_t y = 0; y + 1 < s.yuva_bas.size(); ++y) {
            s.yuva_boy_bas[y] = static_cast<std::uint32_t>(s.boylar.size());
            const auto ilk = s.yuva_degerleri.begin() + s.yuva_bas[y],
                       son = s.yuva_degerleri.begin() + s.yuva_bas[y + 1];
            if (son - ilk <= KALABALIK)
                continue;
            std::sort(ilk, son, [&](std::uint32_t a, std::uint32_t b) {
                return degerler_[a].size() != degerler_[b].size() ? degerler_[a].size() < degerler_[b].size()
                       : butun_ozet[a] != butun_ozet[b]           ? butun_ozet[a] < butun_ozet[b]
                                                                  : a < b;
            });
            for (auto k = ilk; k != son; ++k) {
                // A crowded slot's values are told apart by their whole hash, kept beside them in its sorted order.
                s.yuva_anahtarlari[static_cast<std::size_t>(k - s.yuva_degerleri.begin())] = butun_ozet[*k];
                const auto n = static_cast<std::uint32_t>(degerler_[*k].size());
                if (k == ilk || s.boylar.back().boy != n)
                    s.boylar.push_back({n, static_cast<std::uint32_t>(k - s.yuva_degerleri.begin()), us(BASAMAK, n)});
            }
            s.boylar.push_back({UINT32_MAX, s.yuva_bas[y + 1], 0});
        }
        s.yuva_boy_bas.back() = static_cast<std::uint32_t>(s.boylar.size());
    }
}

BilinenDegerler::~BilinenDegerler() = default;

const std::array<bool, 256>& BilinenDegerler::deger_baytlari() const {
    std::call_once(baytlar_bayragi_, [&] {
        std::size_t okunacak = 0;
        for (const std::u32string_view d : degerler_)
            okunacak += d.size();
        const std::size_t parca = paralel::okuma_parcasi(okunacak, degerler_.size());
        std::vector<std::array<bool, 256>> parcalar(parca);
        paralel::dilim_dilim(degerler_.size(), parca, [&](std::size_t k, std::size_t bas, std::size_t son) {
            std::array<bool, 256> b{};
            for (std::size_t i = bas; i < son; ++i)
                for (const char32_t c : degerler_[i])
                    b[duzenli::detail::dar_bayti(c)] = true;
            parcalar[k] = b;
        });
        for (const std::array<bool, 256>& b : parcalar)
            for (std::size_t i = 0; i < 256; ++i)
                deger_baytlari_[i] = deger_baytlari_[i] || b[i];
    });
    return deger_baytlari_;
}

std::uint64_t BilinenDegerler::on_suzgecten(const unsigned char* dar, std::size_t m,
                                            std::size_t okunur) const noexcept {
    if (on_boy_ == 4)
        return on_suzgec_.suz(dar, m, okunur);
    std::uint64_t aday = 0;
    for (std::size_t k = 0; k < m; ++k) {
        std::uint32_t x = 0;
        for (std::size_t j = 0; j < on_boy_; ++j)
            x |= std::uint32_t{dar[k + j]} << (8 * j);
        aday |= std::uint64_t{on_suzgec_.gecer(x)} << k;
    }
    return aday;
}

namespace detail {

DortluSuzgec::DortluSuzgec(unsigned bit)
    : kaydir_(32 - std::clamp(bit, 16u, 32u)), bitler_((std::uint64_t{1} << (32 - kaydir_)) / 64, 0) {}

namespace {

#ifdef ORMIVAST_GENIS_SUZGEC
// Eight positions a step: one load of sixteen bytes gives the four bytes of each of eight positions, whose hashes
// pick the 32-bit words of the table, which one gather reads.
__attribute__((target("avx2"))) std::uint64_t genis_suz(const std::uint64_t* bitler, unsigned kaydir,
                                                        const unsigned char* dar, std::size_t m) noexcept {
    const __m256i dortluler = _mm256_setr_epi8(0, 1, 2, 3, 1, 2, 3, 4, 2, 3, 4, 5, 3, 4, 5, 6, //
                                               4, 5, 6, 7, 5, 6, 7, 8, 6, 7, 8, 9, 7, 8, 9, 10);
    const __m256i carpan = _mm256_set1_epi32(static_cast<int>(0x9E3779B1u));
    const __m128i kaydirma = _mm_cvtsi32_si128(static_cast<int>(kaydir));
    const __m256i otuz_bir = _mm256_set1_epi32(31);
    const auto* kelimeler = reinterpret_cast<const int*>(bitler);
    std::uint64_t aday = 0;
    for (std::size_t k = 0; k < m; k += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dar + k));
        const __m256i d = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(v), dortluler);
        const __m256i b = _mm256_srl_epi32(_mm256_mullo_epi32(d, carpan), kaydirma);
        const __m256i kelime = _mm256_i32gather_epi32(kelimeler, _mm256_srli_epi32(b, 5), 4);
        const __m256i bit = _mm256_slli_epi32(_mm256_srlv_epi32(kelime, _mm256_and_si256(b, otuz_bir)), 31);
        aday |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(bit)))) << k;
    }
    return aday;
}
#endif

} // namespace

bool DortluSuzgec::genis_var() noexcept {
#ifdef ORMIVAST_GENIS_SUZGEC
    static const bool var = __builtin_cpu_supports("avx2");
    return var;
#else
    return false;
#endif
}

std::uint64_t DortluSuzgec::suz(const unsigned char* dar, std::size_t m, std::size_t okunur,
                                bool genis) const noexcept {
    std::uint64_t aday = 0;
    std::size_t k = 0;
#ifdef ORMIVAST_GENIS_SUZGEC
    // Whole steps of eight whose sixteen-byte loads stay within what may be read. The table's 32-bit words are
    // its 64-bit ones read in halves, low half first, as the bits are numbered on this (little-endian) processor.
    if (genis) {
        const std::size_t adim = std::min(m, okunur < 16 ? 0 : (okunur - 16) / 8 * 8 + 8) / 8 * 8;
        aday = genis_suz(bitler_.data(), kaydir_, dar, adim);
        k = adim;
    }
#else
    (void)genis;
#endif
    for (; k < m; ++k) {
        std::uint32_t x;
        std::memcpy(&x, dar + k, sizeof x);
        aday |= std::uint64_t{gecer(x)} << k;
    }
    return aday;
}

} // namespace detail

void BilinenDegerler::tara(std::u32string_view metin, std::span<const std::uint64_t> baslar,
                           std::span<const EnKisa> en_kisa, const unsigned char* dar, std::size_t parca_bas,
                           std::size_t parca_son, std::vector<std::pair<std::uint32_t, std::size_t>>& isabetler) const {
    const std::size_t n = metin.size();
    // The least length looked for at `i`: positions only grow in the pass over the text, so a place in en_kisa
    // moves on with them.
    std::size_t sinir_yeri = static_cast<std::size_t>(
        std::partition_point(en_kisa.begin(), en_kisa.end(), [&](const EnKisa& e) { return e.son <= parca_bas; }) -
        en_kisa.begin());
    const auto en_az = [&](std::size_t i) -> std::size_t {
        while (sinir_yeri < en_kisa.size() && en_kisa[sinir_yeri].son <= i)
            ++sinir_yeri;
        return sinir_yeri < en_kisa.size() && en_kisa[sinir_yeri].bas <= i ? en_kisa[sinir_yeri].boy : 0;
    };
    // A hit of a value counts only when it starts at or after the end of the value's previous hit; positions come
    // in increasing order, so each value's hits come in the order of their starts. Values are known here by their
    // place in the order of the slots.
    Serbestler serbest(degerler_.size());
    const auto dene = [&](const Sinif& s, std::size_t j, std::size_t i, std::size_t alt) {
        const std::uint32_t k = s.yuva_degerleri[j];
        const std::u32string_view d = degerler_[k];
        if (i >= serbest.yer(s.ilk_yer + j) && d.size() >= alt && d.size() <= n - i &&
            std::memcmp(metin.data() + i, d.data(), d.size() * sizeof(char32_t)) == 0) {
            isabetler.emplace_back(k, i);
            serbest.koy(s.ilk_yer + j, i + d.size());
        }
    };
    std::optional<OnekOzetleri> onekler;
    if (kalabalik_en_uzun_ > 0)
        onekler.emplace(metin, kalabalik_en_uzun_, BASAMAK);
    // Where the run of characters of crowded values that `i` starts ends (positions only grow).
    std::size_t kos_sonu = parca_bas;
    const auto kos_sonunu_bul = [&](std::size_t i) {
        kos_sonu = std::max(kos_sonu, i);
        const std::size_t sinir = std::min(n, i + kalabalik_en_uzun_);
        const auto icinde = [&](std::size_t p) -> unsigned { return kalabalik_baytlari_[dar[p]]; };
        // Eight a step while all eight are such characters, without a branch on each.
        while (kos_sonu + 8 <= sinir &&
               (icinde(kos_sonu) & icinde(kos_sonu + 1) & icinde(kos_sonu + 2) & icinde(kos_sonu + 3) &
                icinde(kos_sonu + 4) & icinde(kos_sonu + 5) & icinde(kos_sonu + 6) & icinde(kos_sonu + 7)))
            kos_sonu += 8;
        while (kos_sonu < sinir && icinde(kos_sonu))
            ++kos_sonu;
        return kos_sonu;
    };
    // One block of 64 positions at a time: the filter on the first characters gives a bit per position, and only
    // the positions it lets through, and `baslar` allows, are put to the sieves and looked up.
    for (std::size_t blok = parca_bas / 64 * 64; blok < parca_son; blok += 64) {
        const std::size_t blok_sonu = std::min(n, blok + 64);
        std::uint64_t izin = baslar.empty() ? ~std::uint64_t{0} : baslar[blok / 64];
        if (blok < parca_bas)
            izin &= ~std::uint64_t{0} << (parca_bas - blok);
        if (parca_son < blok_sonu)
            izin &= (std::uint64_t{1} << (parca_son - blok)) - 1;
        if (serbest.en_az() > blok)
            izin &= serbest.en_az() - blok >= 64 ? 0 : ~std::uint64_t{0} << (serbest.en_az() - blok);
        if (!izin)
            continue;
        // Up to where the shortest value still fits.
        const std::size_t on_son = n < on_boy_ ? blok : std::min(blok_sonu, n - on_boy_ + 1);
        std::uint64_t aday = on_son > blok ? on_suzgecten(dar + blok, on_son - blok, n - blok) : 0;
        // The wide text is read only where the filter lets a position through, a few times a block: asked for two
        // blocks ahead, its lines are there when they are needed.
        if (blok + 3 * 64 <= n)
            for (std::size_t c = 0; c < 64; c += 16)
                __builtin_prefetch(metin.data() + blok + 2 * 64 + c);
        for (aday &= izin; aday; aday &= aday - 1) {
            const std::size_t i = blok + static_cast<std::size_t>(std::countr_zero(aday));
            if (i < serbest.en_az())
                continue;
            const std::size_t alt = en_az(i);
            const char32_t* const c = metin.data() + i;
            const bool sekiz = n - i >= 8;
            const std::uint64_t ilk = sekiz ? dortlu4(c) : dortlu(c, n - i);
            const std::uint64_t ikinci = sekiz ? dortlu4(c + 4) : n - i > 4 ? dortlu(c + 4, n - i - 4) : 0;
            for (const Sinif& s : siniflar_) {
                if (s.boy > n - i)
                    continue;
                const std::uint64_t anahtar = anahtar_yap(ilk, ikinci, s.boy);
                if (!s.elekte(anahtar))
                    continue;
                const std::size_t y = s.yuva(anahtar);
                const std::uint32_t bas = s.yuva_bas[y], son = s.yuva_bas[y + 1];
                if (son - bas <= KALABALIK) {
                    for (std::uint32_t j = bas; j < son; ++j)
                        if (s.yuva_anahtarlari[j] == anahtar)
                            dene(s, j, i, alt);
                    continue;
                }
                // The values from the least length on that fit in the text and in the run of the values'
                // characters, and that may hit here at all. Whether any long enough may is asked first: in text
                // dense with their hits most are still inside their last one, and then the run need not be measured.
                const auto ilk = s.boylar.begin() + s.yuva_boy_bas[y];
                const auto sonu = s.boylar.begin() + s.yuva_boy_bas[y + 1] - 1;
                auto g = alt == 0 ? ilk : std::lower_bound(ilk, sonu, alt, [](const Sinif::Kos& x, std::size_t b) {
                    return x.boy < b;
                });
                std::size_t j = serbest.ilk_serbest(s.ilk_yer + g->bas, s.ilk_yer + sonu->bas, i) - s.ilk_yer;
                if (j >= sonu->bas)
                    continue;
                const std::size_t sigar = kos_sonunu_bul(i) - i;
                const auto g_son =
                    std::upper_bound(g, sonu, sigar, [](std::size_t b, const Sinif::Kos& x) { return b < x.boy; });
                const auto ozetler = s.yuva_anahtarlari.begin();
                // From length to length of those that may hit: the piece's hash for each length, then the value's.
                while (j < g_son->bas) {
                    g = std::upper_bound(g, g_son, j, [](std::size_t b, const Sinif::Kos& x) { return b < x.bas; }) - 1;
                    const std::uint64_t h = onekler->ozet(i, g->boy, g->us);
                    const auto ozet_sonu = ozetler + (g + 1)->bas;
                    for (auto k = ilk_buyuk_esit(ozetler + g->bas, ozet_sonu, h); k != ozet_sonu && *k == h; ++k)
                        dene(s, static_cast<std::size_t>(k - ozetler), i, alt);
                    ++g;
                    j = serbest.ilk_serbest(s.ilk_yer + g->bas, s.ilk_yer + g_son->bas, i) - s.ilk_yer;
                }
            }
        }
    }
}

std::vector<std::vector<std::pair<std::size_t, std::size_t>>>
BilinenDegerler::bul(std::u32string_view metin, std::span<const std::uint64_t> baslar, std::span<const EnKisa> en_kisa,
                     const unsigned char* dar, const std::array<bool, 256>* baytlar) const {
    const std::size_t n = metin.size();
    std::unique_ptr<unsigned char[]> yerel;
    if (!dar && n > 0 && !siniflar_.empty()) {
        yerel = std::make_unique_for_overwrite<unsigned char[]>(n);
        duzenli::detail::parca_parca_daralt(metin.data(), n, yerel.get());
        dar = yerel.get();
    }
    // Cut the text where no hit can stand across the cut: at characters that no value holds. Each piece then finds
    // what the whole pass would between its ends, from the same start, and the pieces' hits one after the other are
    // the hits of the whole text in order.
    std::vector<std::size_t> kesimler{0};
    const std::size_t parca = siniflar_.empty() ? 1 : paralel::parca_sayisi(n);
    const std::array<bool, 256>* const deger_baytlari = parca == 1 ? nullptr
                                                        : baytlar  ? baytlar
                                                                   : &this->deger_baytlari();
    for (std::size_t k = 1; k < parca; ++k) {
        const std::size_t sonraki = n * (k + 1) / parca;
        for (std::size_t p = std::max(kesimler.back() + 1, n * k / parca); p < sonraki; ++p)
            if (!(*deger_baytlari)[dar[p]]) {
                kesimler.push_back(p);
                break;
            }
    }
    kesimler.push_back(n);
    std::vector<std::vector<std::pair<std::uint32_t, std::size_t>>> parcalar(kesimler.size() - 1);
    paralel::her_biri(parcalar.size(), [&](std::size_t k) {
        std::vector<std::pair<std::uint32_t, std::size_t>> isabetler;
        tara(metin, baslar, en_kisa, dar, kesimler[k], kesimler[k + 1], isabetler);
        parcalar[k] = std::move(isabetler);
    });
    const std::vector<std::pair<std::uint32_t, std::size_t>> isabetler = paralel::birlestir(std::move(parcalar));
    // Value by value in their order, each value's hits left to right; the values of group g are numbered
    // grup_bas_[g] onwards. A counting sort by value, written straight into each group's list: yer[k] is where
    // value k's next hit goes in its group's.
    std::vector<std::size_t> yer(degerler_.size() + 1, 0);
    for (const auto& [k, bas] : isabetler)
        ++yer[k + 1];
    for (std::size_t k = 1; k < yer.size(); ++k)
        yer[k] += yer[k - 1];
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> sonuc(grup_bas_.size() - 1);
    for (std::size_t g = 0; g < sonuc.size(); ++g) {
        const std::size_t ilk = yer[grup_bas_[g]];
        sonuc[g].resize(yer[grup_bas_[g + 1]] - ilk);
        for (std::size_t k = grup_bas_[g]; k < grup_bas_[g + 1]; ++k)
            yer[k] -= ilk;
    }
    // The group of each value.
    std::vector<std::uint32_t> grubu(degerler_.size());
    for (std::size_t g = 0; g < sonuc.size(); ++g)
        std::fill(grubu.begin() + static_cast<std::ptrdiff_t>(grup_bas_[g]),
                  grubu.begin() + static_cast<std::ptrdiff_t>(grup_bas_[g + 1]), static_cast<std::uint32_t>(g));
    for (const auto& [k, bas] : isabetler)
        sonuc[grubu[k]][yer[k]++] = {bas, bas + degerler_[k].size()};
    return sonuc;
}

} // namespace ormivast::cekirdek::coklu_arama
