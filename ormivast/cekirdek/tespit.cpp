#include "ormivast/cekirdek/tespit.h"

#include "ormivast/cekirdek/coklu_arama.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/cekirdek/paralel.h"
#include "ormivast/hatalar.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace ormivast::cekirdek::tespit {

namespace {

using desenler::Aralik;
using desenler::Kural;

constexpr int TEKRAR_TURLARI = 8; // rounds of looking for repeats, at most

std::atomic<bool> kestirme_acik{true}; // see detail::tekrar_kestirmesi

void kurali_denetle(const Kural& kural) {
    if (kural.bul)
        return;
    if (!kural.desen)
        throw DegerHatasi("a rule needs a pattern or a finder");
    if (kural.grup < -1 || kural.grup > kural.desen->grup_sayisi())
        throw DegerHatasi("a rule names a group its pattern does not have");
}

std::vector<Aralik> bulucu_araliklari(std::u32string_view metin, const duzenli::Konu& konu, const Kural& kural) {
    std::vector<Aralik> araliklar = kural.hizli_bul ? kural.hizli_bul(konu) : kural.bul(metin);
    for (const auto& [bas, son] : araliklar)
        if (bas > son || son > metin.size())
            throw DegerHatasi("a finder gave a span outside the text");
    return araliklar;
}

// Runs a pattern rule over the text from left to right. `aday` gets each candidate span and the end of its match,
// and returns where the next search starts.
template <class Aday>
void desen_tara(std::u32string_view metin, const duzenli::Konu& konu, const Kural& kural, Aday aday) {
    const desenler::Arayici ara = kural.hizli ? kural.hizli(konu) : [&](std::size_t bas, duzenli::Eslesme& e) {
        return kural.desen->ara(konu, e, bas);
    };
    duzenli::Eslesme e;
    std::size_t konum = 0;
    while (konum <= metin.size() && ara(konum, e)) {
        std::size_t devam = e.son();
        const int grup = kural.grup == -1 ? e.son_kapanan : kural.grup;
        const bool grupsuz = kural.grup == -1 && grup == 0;
        const bool sinirda = e.bas() > 0 && kural.sol_sinir.icerir(metin[e.bas() - 1]);
        const duzenli::Aralik& g = e.gruplar[static_cast<std::size_t>(grup)];
        // A named group that took no part in the match gives no candidate either.
        if (!grupsuz && !sinirda && g.katildi())
            devam = aday(Aralik{g.bas, g.son}, e.son());
        // No pattern of the system matches an empty text; stepping past an empty match keeps any other finite.
        if (e.son() == e.bas())
            devam = std::max(devam, e.son() + 1);
        konum = devam;
    }
}

// The length of the finding a candidate gives, if any: the longest version its validator accepts.
std::optional<std::size_t> gecerli_uzunluk(std::u32string_view aday, const Kural& kural) {
    if (!kural.dogrula)
        return aday.size();
    if (!kural.kirp)
        return kural.dogrula(aday) ? std::optional(aday.size()) : std::nullopt;
    for (const std::size_t n : detail::aday_sonlar(aday))
        if (kural.dogrula(aday.substr(0, n)))
            return n;
    return std::nullopt;
}

// Which positions of the text accepted findings cover: one bit per position.
class Kapsam {
public:
    explicit Kapsam(std::size_t uzunluk) : kelimeler_(uzunluk / 64 + 1, 0) {}

    bool kapali_mi(std::size_t i) const { return (kelimeler_[i / 64] >> (i % 64)) & 1; }

    bool herhangi_kapali_mi(std::size_t bas, std::size_t son) const {
        for (; bas < son; bas = kelime_sonu(bas, son))
            if (kelimeler_[bas / 64] & maske(bas, son))
                return true;
        return false;
    }

    void kapat(std::size_t bas, std::size_t son) {
        for (; bas < son; bas = kelime_sonu(bas, son))
            kelimeler_[bas / 64] |= maske(bas, son);
    }

private:
    // The end of the part of [bas, son) that lies in the word of `bas`.
    static std::size_t kelime_sonu(std::size_t bas, std::size_t son) { return std::min(son, (bas / 64 + 1) * 64); }
    // The bits of that part within its word.
    static std::uint64_t maske(std::size_t bas, std::size_t son) {
        const std::size_t n = kelime_sonu(bas, son) - bas;
        return (n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1) << (bas % 64);
    }

    std::vector<std::uint64_t> kelimeler_;
};

// A finding still in the running, with the rule that gave it.
struct Aday {
    std::size_t bas;
    std::size_t son;
    std::uint32_t kural;
};

// A place in a sorted order: what is sorted on, then the position in the list before sorting. Keys of this kind are
// all distinct, so any sort gives the order a stable sort on `anahtar` alone would give.
struct Sira {
    std::size_t anahtar;
    std::size_t i;
    friend bool operator<(const Sira& a, const Sira& b) noexcept {
        return a.anahtar != b.anahtar ? a.anahtar < b.anahtar : a.i < b.i;
    }
};

// The candidates: the rules' own, rule by rule and each rule's in the order it produced them, then each round's
// repeats. A later round's go ahead of the earlier ones', and all of them ahead of the rules' own, so the list is
// read part by part from the last. Each part keeps its own storage, so adding a round copies nothing, and a
// candidate's number says where it is: the part in the high bits, the place in it below. The rules' own are
// numbered 0 onwards.
class Adaylar {
public:
    explicit Adaylar(std::vector<Aday> kurallarin) { parcalar_.push_back(std::move(kurallarin)); }

    std::size_t size() const noexcept {
        std::size_t n = 0;
        for (const std::vector<Aday>& p : parcalar_)
            n += p.size();
        return n;
    }
    // The rules' own candidates are those numbered below this.
    std::size_t kural_sonu() const noexcept { return parcalar_.front().size(); }

    const Aday& operator[](std::size_t i) const noexcept { return parcalar_[i >> PARCA][i & YER]; }

    void tur_ekle(std::vector<Aday> tekrarlar) { parcalar_.push_back(std::move(tekrarlar)); }

    // Calls `f` with each candidate and its number, part by part in the order of precedence; or only with the
    // bas-th to before the son-th in that order.
    template <class F> void sirayla(F f) const { sirayla(0, size(), f); }
    template <class F> void sirayla(std::size_t bas, std::size_t son, F f) const {
        std::size_t q = 0; // how many come before part b
        for (std::size_t b = parcalar_.size(); b-- > 0 && q < son;) {
            const std::size_t boy = parcalar_[b].size();
            for (std::size_t j = bas > q ? bas - q : 0; j < boy && q + j < son; ++j)
                f(parcalar_[b][j], b << PARCA | j);
            q += boy;
        }
    }

private:
    static constexpr unsigned PARCA = 40;
    static constexpr std::size_t YER = (std::size_t{1} << PARCA) - 1;

    std::vector<std::vector<Aday>> parcalar_;
};

// A stable counting sort of `n` items whose keys are below `kova` into `cikti`: gez(bas, son, f) calls f(key, value)
// for the bas-th to before the son-th item in their order. Many items are counted and placed in stretches side by
// side, each stretch's items of one key after those of the stretches before; no more stretches than keep their
// counts within as many as the items (a hostile text's one very long candidate makes many keys).
template <class T, class Gez>
void sayarak_sirala(std::size_t n, std::size_t kova, const Gez& gez, std::vector<T>& cikti) {
    const std::size_t parca = std::min(paralel::parca_sayisi(n), std::max<std::size_t>(1, n / kova));
    std::vector<std::size_t> yer(parca * kova, 0); // per stretch and key: its count, then where its next item goes
    paralel::dilim_dilim(n, parca, [&](std::size_t k, std::size_t bas, std::size_t son) {
        std::size_t* const y = yer.data() + k * kova;
        gez(bas, son, [&](std::size_t a, const T&) { ++y[a]; });
    });
    std::size_t toplam = 0;
    for (std::size_t a = 0; a < kova; ++a)
        for (std::size_t k = 0; k < parca; ++k)
            toplam += std::exchange(yer[k * kova + a], toplam);
    cikti.resize(n);
    paralel::dilim_dilim(n, parca, [&](std::size_t k, std::size_t bas, std::size_t son) {
        std::size_t* const y = yer.data() + k * kova;
        gez(bas, son, [&](std::size_t a, const T& d) { cikti[y[a]++] = d; });
    });
}

// The order in which the candidates `numara`, in the order of precedence, compete: longer first, then the earlier
// rule, then the rule's own order. The order of precedence gives both ties at equal length. Lengths are mostly
// short, so a counting sort by length, which keeps that order, does it in linear time; where a candidate is far
// longer than the candidates are many, a comparison sort on keys that are all distinct gives the same order without
// a count for every length.
std::vector<std::size_t> uzunluga_gore(const Adaylar& adaylar, std::span<const std::size_t> numara) {
    const auto boy = [&](std::size_t i) { return adaylar[i].son - adaylar[i].bas; };
    std::size_t en_uzun = 0;
    for (const std::size_t i : numara)
        en_uzun = std::max(en_uzun, boy(i));
    std::vector<std::size_t> sira(numara.size());
    if (en_uzun <= 8 * numara.size() + 256) {
        // By rank: en_uzun minus the length.
        sayarak_sirala(
            numara.size(), en_uzun + 1,
            [&](std::size_t bas, std::size_t son, auto f) {
                for (std::size_t q = bas; q < son; ++q)
                    f(en_uzun - boy(numara[q]), numara[q]);
            },
            sira);
        return sira;
    }
    // Keys by rank, then by the place in the order of precedence.
    std::vector<Sira> anahtarlar(numara.size());
    for (std::size_t q = 0; q < numara.size(); ++q)
        anahtarlar[q] = {en_uzun - boy(numara[q]), q};
    std::sort(anahtarlar.begin(), anahtarlar.end());
    std::transform(anahtarlar.begin(), anahtarlar.end(), sira.begin(), [&](const Sira& s) { return numara[s.i]; });
    return sira;
}

// Sorts by `anahtar`, keeping the present order of equal keys (the order std::sort gives on these keys when the
// present order is that of `i`): a radix sort, eleven bits of the key at a time, from the lowest.
void baslangica_gore(std::vector<Sira>& siralar) {
    constexpr std::size_t BIT = 11, KOVA = std::size_t{1} << BIT;
    std::size_t en_buyuk = 0;
    for (const Sira& s : siralar)
        en_buyuk = std::max(en_buyuk, s.anahtar);
    std::vector<Sira> diger;
    for (std::size_t kaydir = 0; kaydir < std::numeric_limits<std::size_t>::digits && en_buyuk >> kaydir;
         kaydir += BIT) {
        sayarak_sirala(
            siralar.size(), KOVA,
            [&](std::size_t bas, std::size_t son, auto f) {
                for (std::size_t q = bas; q < son; ++q)
                    f((siralar[q].anahtar >> kaydir) & (KOVA - 1), siralar[q]);
            },
            diger);
        siralar.swap(diger);
    }
}

// The overlaps resolved among the candidates `numara` (in the order of precedence), which lie in [bas, son) of the
// text: those that stay, by start (empty ones at one position in the order of their acceptance). Acceptance is
// final: each candidate meets only those accepted before it. Accepted findings never overlap, so a candidate
// overlaps one of them exactly when one of its positions is covered (an empty candidate: when its position lies
// inside an accepted finding); a bitmap of covered positions answers that in a few word reads.
std::vector<std::size_t> bolgede_coz(const Adaylar& adaylar, std::span<const std::size_t> numara, std::size_t bas,
                                     std::size_t son) {
    Kapsam kapsam(son - bas);
    std::vector<std::size_t> kabul; // candidates in the order of their acceptance
    std::vector<Sira> kabul_sirasi; // by start; empty findings at one position in the order of acceptance
    for (const std::size_t i : uzunluga_gore(adaylar, numara)) {
        const Aday& a = adaylar[i];
        const std::size_t b = a.bas - bas, s = a.son - bas;
        if (b == s ? kapsam.kapali_mi(b) : kapsam.herhangi_kapali_mi(b, s))
            continue;
        kapsam.kapat(b, s);
        kabul_sirasi.push_back({b, kabul.size()});
        kabul.push_back(i);
    }
    baslangica_gore(kabul_sirasi);
    std::vector<std::size_t> sonuc(kabul_sirasi.size());
    std::transform(kabul_sirasi.begin(), kabul_sirasi.end(), sonuc.begin(), [&](const Sira& s) { return kabul[s.i]; });
    return sonuc;
}

// Places that cut the text into stretches that no candidate crosses (none starts before such a place and ends after
// it), one looked for in each of `parca` - 1 windows spread evenly over the text: the first position of the window
// that no candidate crosses, none when each is crossed. One pass over the candidates marks what they cross of the
// windows. The grid of the windows is a power of two, so `bolgesi(p)` finds the stretch of a position with a shift.
class Kesimler {
public:
    Kesimler(const Adaylar& adaylar, std::size_t uzunluk, std::size_t parca)
        : kaydir_(static_cast<unsigned>(std::bit_width(std::max<std::size_t>((uzunluk + 1) / parca, 1)) - 1)),
          aralik_(std::size_t{1} << kaydir_), pencere_(std::min(PENCERE, aralik_)) {
        const std::size_t m = (uzunluk + 1) >> kaydir_; // windows at aralik_, 2 aralik_, ... below uzunluk + 1
        const std::size_t pencere_sayisi = m > 0 ? m - 1 : 0;
        kesim_.assign(pencere_sayisi + 2, SIZE_MAX);
        once_.assign(pencere_sayisi + 2, 0);
        if (pencere_sayisi == 0)
            return;
        const std::size_t kelime = (pencere_ + 63) / 64, n = adaylar.size(), dilim = paralel::parca_sayisi(n);
        // Per stretch of the candidates: the crossed positions of each window as bits, and whether a candidate
        // crosses all of it (so one that crosses many windows costs one mark each).
        std::vector<std::uint64_t> gecilen(dilim * pencere_sayisi * kelime, 0);
        std::vector<char> tamami(dilim * pencere_sayisi, 0);
        paralel::dilim_dilim(n, dilim, [&](std::size_t k, std::size_t bas, std::size_t son) {
            std::uint64_t* const g = gecilen.data() + k * pencere_sayisi * kelime;
            char* const t = tamami.data() + k * pencere_sayisi;
            adaylar.sirayla(bas, son, [&](const Aday& a, std::size_t) {
                if (a.son - a.bas < 2)
                    return; // crosses no place
                // It crosses the places a.bas + 1 to a.son - 1; the window of cell h starts at h aralik_.
                const std::size_t ilk = a.bas + 1, son_yer = a.son - 1;
                for (std::size_t h = std::max<std::size_t>(ilk >> kaydir_, 1);
                     h <= (son_yer >> kaydir_) && h <= pencere_sayisi; ++h) {
                    const std::size_t basi = h * aralik_, b = std::max(ilk, basi) - basi;
                    const std::size_t e = std::min(son_yer - basi, pencere_ - 1);
                    if (b == 0 && e == pencere_ - 1) {
                        t[h - 1] = 1;
                        continue;
                    }
                    for (std::size_t q = b; q <= e; q = (q / 64 + 1) * 64) {
                        const std::size_t ust = std::min(e, q / 64 * 64 + 63);
                        const std::size_t genislik = ust - q + 1;
                        g[(h - 1) * kelime + q / 64] |=
                            (genislik == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << genislik) - 1) << (q % 64);
                    }
                }
            });
        });
        for (std::size_t j = 0; j < pencere_sayisi; ++j) {
            bool dolu_pencere = false;
            for (std::size_t k = 0; k < dilim; ++k)
                dolu_pencere = dolu_pencere || tamami[k * pencere_sayisi + j];
            for (std::size_t w = 0; w < kelime && !dolu_pencere && kesim_[j + 1] == SIZE_MAX; ++w) {
                std::uint64_t dolu = 0;
                for (std::size_t k = 0; k < dilim; ++k)
                    dolu |= gecilen[(k * pencere_sayisi + j) * kelime + w];
                if (const auto bos = static_cast<std::size_t>(std::countr_one(dolu));
                    bos < 64 && w * 64 + bos < pencere_)
                    kesim_[j + 1] = (j + 1) * aralik_ + w * 64 + bos;
            }
        }
        for (std::size_t h = 1; h < kesim_.size(); ++h)
            once_[h] = once_[h - 1] + (kesim_[h - 1] != SIZE_MAX);
        for (const std::size_t c : kesim_)
            if (c != SIZE_MAX)
                sinirlar_.push_back(c);
    }

    // The places found, in increasing order.
    const std::vector<std::size_t>& sinirlar() const noexcept { return sinirlar_; }
    // The stretch of position p: how many of the places are at most p.
    std::size_t bolgesi(std::size_t p) const noexcept {
        const std::size_t h = std::min(p >> kaydir_, kesim_.size() - 1);
        return once_[h] + (kesim_[h] <= p);
    }

private:
    static constexpr std::size_t PENCERE = 4096;
    unsigned kaydir_;
    std::size_t aralik_, pencere_;
    std::vector<std::size_t> kesim_; // per cell of the grid, the place found in its window, if any
    std::vector<std::size_t> once_;  // per cell, the places found in the cells before it
    std::vector<std::size_t> sinirlar_;
};

// Resolves the overlaps: the candidates that stay, by start, as bolgede_coz gives them over the whole text. A
// candidate meets only those that share a position with it, so over stretches that no candidate crosses each
// stretch's own candidates are resolved on their own, side by side, and their findings follow one another in the
// stretches' order (two findings that start at one position lie in one stretch). A candidate costs its resolution
// about what a few characters cost the scan, so a long list is cut into as many stretches as any work.
std::vector<std::size_t> coz(const Adaylar& adaylar, std::size_t uzunluk) {
    const std::size_t n = adaylar.size();
    std::vector<std::size_t> numaralar;
    if (paralel::parca_sayisi(n) == 1) {
        numaralar.reserve(n);
        adaylar.sirayla([&](const Aday&, std::size_t i) { numaralar.push_back(i); });
        return bolgede_coz(adaylar, numaralar, 0, uzunluk + 1);
    }
    const Kesimler kesimler(adaylar, uzunluk, paralel::parca_sayisi(SIZE_MAX));
    std::vector<std::size_t> sinirlar = kesimler.sinirlar();
    sinirlar.insert(sinirlar.begin(), 0);
    sinirlar.push_back(uzunluk + 1);
    const std::size_t bolge = sinirlar.size() - 1;
    // The candidates' numbers by stretch of the list and stretch of the text, each in the order of precedence.
    const std::size_t dilim = paralel::parca_sayisi(n);
    std::vector<std::vector<std::vector<std::size_t>>> kutular(dilim, std::vector<std::vector<std::size_t>>(bolge));
    paralel::dilim_dilim(n, dilim, [&](std::size_t k, std::size_t bas, std::size_t son) {
        adaylar.sirayla(bas, son,
                        [&](const Aday& a, std::size_t i) { kutular[k][kesimler.bolgesi(a.bas)].push_back(i); });
    });
    std::vector<std::vector<std::size_t>> kabuller(bolge);
    paralel::her_biri(bolge, [&](std::size_t r) {
        std::vector<std::size_t> bolgenin;
        for (const auto& kutu : kutular)
            bolgenin.insert(bolgenin.end(), kutu[r].begin(), kutu[r].end());
        kabuller[r] = bolgede_coz(adaylar, bolgenin, sinirlar[r], sinirlar[r + 1]);
    });
    return paralel::birlestir(std::move(kabuller));
}

// The accepted findings whose value needs no looking for: when every span of a value that a rule of every
// occurrence (`her_yer`) gave was accepted, those spans are the value's only findings (any other occurrence overlaps
// one of them, as such a rule skips only the occurrences that overlap its last), and looking for the value again
// from the left, where none of them may be passed over, would hit just them. Such a rule gives each value's spans
// one after the other, so a run of its candidates with one value is looked at as a whole; a value whose spans came
// in two runs at most makes the search look for it after all. Per rule candidate, by number, true for such
// findings; empty when there is none.
std::vector<char> aranmayacaklar(std::u32string_view metin, const std::vector<Kural>& kurallar, const Adaylar& adaylar,
                                 const std::vector<std::size_t>& kabul) {
    std::vector<bool> tam(kurallar.size(), false);
    bool herhangi = false;
    for (std::size_t r = 0; r < kurallar.size(); ++r)
        herhangi |= tam[r] = kurallar[r].her_yer && kurallar[r].bul && !kurallar[r].dogrula;
    if (!herhangi)
        return {};
    const std::size_t kural_sonu = adaylar.kural_sonu();
    std::vector<bool> kabul_edildi(kural_sonu, false);
    for (const std::size_t i : kabul)
        if (i < kural_sonu)
            kabul_edildi[i] = true;
    const auto ayni_deger = [&](const Aday& a, const Aday& b) {
        return (a.bas == b.bas && a.son == b.son) ||
               cekirdek::metin::esit(metin.substr(a.bas, a.son - a.bas), metin.substr(b.bas, b.son - b.bas));
    };
    const auto kosuda = [&](std::size_t i) { return tam[adaylar[i].kural] && adaylar[i].bas != adaylar[i].son; };
    const auto surer = [&](std::size_t i) { // whether candidate i is in the run of the one before it
        return i > 0 && kosuda(i - 1) && adaylar[i].kural == adaylar[i - 1].kural &&
               ayni_deger(adaylar[i], adaylar[i - 1]);
    };
    // Only the rules' own candidates: the repeats carry the rule of their group's first finding, which may be such a
    // rule while the value is none of its. Each value's candidates lie apart in the text, so the runs are looked at
    // in stretches side by side, each run by the stretch it starts in.
    std::vector<char> atla(kural_sonu, 0);
    const auto kosulara_bak = [&](std::size_t bas, std::size_t son) {
        std::size_t i = bas;
        while (i < son && surer(i))
            ++i;
        while (i < son) {
            if (!kosuda(i)) {
                ++i;
                continue;
            }
            const Aday& a = adaylar[i];
            std::size_t j = i + 1;
            bool hepsi = kabul_edildi[i];
            for (; j < kural_sonu && adaylar[j].kural == a.kural && ayni_deger(adaylar[j], a); ++j)
                hepsi = hepsi && kabul_edildi[j];
            if (hepsi)
                std::fill(atla.begin() + static_cast<std::ptrdiff_t>(i), atla.begin() + static_cast<std::ptrdiff_t>(j),
                          1);
            i = j;
        }
    };
    paralel::dilim_dilim(kural_sonu, paralel::okuma_parcasi(metin.size(), kural_sonu),
                         [&](std::size_t, std::size_t bas, std::size_t son) { kosulara_bak(bas, son); });
    return atla;
}

// Whether looking for the values of the accepted findings (those `grubu` gives a group; `tekrar` as in tekrarlar)
// would find those findings and nothing else; then the finder over every value need not be built. Each value gets
// an anchor: the narrow bytes of w of its characters (w: its length, at most seven), its first, middle or last,
// the same for every value of a group: of these, the one whose anchors differ most among a few of the group's
// values. Where the values that share an anchor are one value of one group, each place of the text where an anchor
// stands is tried for an occurrence of that value; one the search would look for (one that does not start inside a
// longer finding) must be a finding of that value and group. Every finding is such an occurrence, found at its own
// anchor, and any other occurrence of a value has the value's anchor in it: so the search would find the findings
// and nothing more. Short anchors stand all over ordinary text, so a value shorter than four says no at once.
bool yalniz_kendileri(std::u32string_view metin, const unsigned char* dar, const Adaylar& adaylar,
                      const std::vector<std::size_t>& kabul, const std::vector<std::size_t>& grubu,
                      std::size_t grup_sayisi, const std::vector<char>& tekrar) {
    constexpr std::size_t EN_KISA = 4, EN_UZUN = 7, ORNEK = 64, ZINCIR = 16;
    const std::size_t n = metin.size();
    // The values looked for, each once in a run of its group's (a repeat of the one before it is left out), and
    // where each accepted finding starts and ends, by place in `kabul`: gathered in stretches side by side. An
    // empty finding stands where no finding covers it, so as the last finding before a place it says what the last
    // one that is not empty would say there: that the place lies in none.
    struct Dolu {
        std::size_t bas, son;
    };
    const std::unique_ptr<Dolu[]> dolu_yeri(new Dolu[kabul.size()]);
    const std::span<const Dolu> dolular(dolu_yeri.get(), kabul.size());
    const std::size_t kabul_parcasi = paralel::okuma_parcasi(n, kabul.size());
    std::vector<std::vector<std::size_t>> temsilci_parcalari(kabul_parcasi);
    std::atomic<bool> kisa = false;
    paralel::dilim_dilim(kabul.size(), kabul_parcasi, [&](std::size_t k, std::size_t bas, std::size_t son) {
        for (std::size_t j = bas; j < son; ++j) {
            const Aday& a = adaylar[kabul[j]];
            dolu_yeri[j] = {a.bas, a.son};
            if (grubu[j] == SIZE_MAX)
                continue;
            if (a.son - a.bas < EN_KISA) {
                kisa.store(true, std::memory_order_relaxed);
                return;
            }
            if (!tekrar[j])
                temsilci_parcalari[k].push_back(j);
        }
    });
    if (kisa)
        return false;
    const std::vector<std::size_t> temsilciler = paralel::birlestir(std::move(temsilci_parcalari));
    const std::size_t m = temsilciler.size();
    const auto aday = [&](std::size_t r) -> const Aday& { return adaylar[kabul[temsilciler[r]]]; };
    // An anchor as one word: its bytes, the first lowest, and above them how many; never zero.
    const auto capa = [&](std::size_t p, std::size_t w) {
        std::uint64_t g = 0;
        if constexpr (std::endian::native == std::endian::little) {
            if (p + 8 <= n) {
                std::memcpy(&g, dar + p, 8);
                return (g & ((std::uint64_t{1} << (8 * w)) - 1)) | std::uint64_t{w} << 56;
            }
        }
        for (std::size_t k = 0; k < w; ++k)
            g |= std::uint64_t{dar[p + k]} << (8 * k);
        return g | std::uint64_t{w} << 56;
    };
    // Where the anchor of choice k stands in a value of length `boy`.
    const auto capa_yeri = [EN_UZUN](std::size_t boy, std::size_t k) {
        const std::size_t w = std::min(boy, EN_UZUN);
        return k == 0 ? 0 : k == 1 ? (boy - w) / 2 : boy - w;
    };
    const auto capasi = [&](const Aday& a, std::size_t k) {
        const std::size_t boy = a.son - a.bas;
        return capa(a.bas + capa_yeri(boy, k), std::min(boy, EN_UZUN));
    };
    // Each group's choice, from up to ORNEK of its values spread over the list (a group too small to be met there
    // takes the middle).
    std::vector<std::vector<std::size_t>> ornekler(grup_sayisi);
    for (std::size_t r = 0, adim = m / (4 * ORNEK) + 1; r < m; r += adim)
        if (std::vector<std::size_t>& o = ornekler[grubu[temsilciler[r]]]; o.size() < ORNEK)
            o.push_back(r);
    std::vector<std::size_t> secim(grup_sayisi, 1);
    for (std::size_t g = 0; g < grup_sayisi; ++g) {
        std::size_t en_cok = 0;
        for (const std::size_t k : {1, 2, 0}) { // the middle when they are alike: most often the least alike
            std::array<std::uint64_t, ORNEK> c{};
            const auto son = std::transform(ornekler[g].begin(), ornekler[g].end(), c.begin(),
                                            [&](std::size_t r) { return capasi(aday(r), k); });
            std::sort(c.begin(), son);
            if (const auto farkli = static_cast<std::size_t>(std::unique(c.begin(), son) - c.begin());
                farkli > en_cok) {
                en_cok = farkli;
                secim[g] = k;
            }
        }
    }
    // The anchors in an open table, each with the value that put it there (any one of those that have it).
    unsigned bit = 4;
    while ((std::size_t{1} << bit) < 2 * m)
        ++bit;
    const std::size_t maske = (std::size_t{1} << bit) - 1;
    const auto ilk_yuva = [&](std::uint64_t c) {
        return static_cast<std::size_t>((c * 0x9E3779B97F4A7C15u) >> (64 - bit));
    };
    const std::unique_ptr<std::atomic<std::uint64_t>[]> capalar(new std::atomic<std::uint64_t>[maske + 1]());
    const std::unique_ptr<std::uint32_t[]> sahibi(new std::uint32_t[maske + 1]);
    // What the pass over the text asks of each value, in one place: where its finding and the anchor in it start,
    // its length and group, and the value after it in its anchor's chain.
    struct Deger {
        std::size_t bas, capa_basi, boy;
        std::uint32_t grup, sonraki;
    };
    std::vector<Deger> degerler(m);
    std::vector<std::uint32_t> yuvasi(m);
    const std::size_t parca = paralel::okuma_parcasi(n, m);
    paralel::dilim_dilim(m, parca, [&](std::size_t, std::size_t bas, std::size_t son) {
        for (std::size_t r = bas; r < son; ++r) {
            const Aday& a = aday(r);
            const std::size_t g = grubu[temsilciler[r]], boy = a.son - a.bas,
                              capa_basi = a.bas + capa_yeri(boy, secim[g]);
            degerler[r] = {a.bas, capa_basi, boy, static_cast<std::uint32_t>(g), UINT32_MAX};
            const std::uint64_t c = capa(capa_basi, std::min(boy, EN_UZUN));
            std::size_t y = ilk_yuva(c);
            for (;; y = (y + 1) & maske) {
                std::uint64_t var = 0;
                if (capalar[y].compare_exchange_strong(var, c, std::memory_order_relaxed)) {
                    sahibi[y] = static_cast<std::uint32_t>(r);
                    break;
                }
                if (var == c)
                    break;
            }
            yuvasi[r] = static_cast<std::uint32_t>(y);
        }
    });
    // The values that share an anchor: those of another value or group than the one that put it there join a chain
    // of such after it, unless one of them is of that value and group. A text dense with values alike makes long
    // chains, and the search is the better way then.
    const auto ayni = [&](std::size_t r, std::size_t s) {
        const Deger &a = degerler[r], &b = degerler[s];
        return a.grup == b.grup && cekirdek::metin::esit(metin.substr(a.bas, a.boy), metin.substr(b.bas, b.boy));
    };
    std::vector<std::vector<std::uint32_t>> katilanlar(parca);
    paralel::dilim_dilim(m, parca, [&](std::size_t k, std::size_t bas, std::size_t son) {
        for (std::size_t r = bas; r < son; ++r)
            if (const std::size_t s = sahibi[yuvasi[r]]; s != r && !ayni(r, s))
                katilanlar[k].push_back(static_cast<std::uint32_t>(r));
    });
    for (const std::vector<std::uint32_t>& p : katilanlar)
        for (const std::uint32_t r : p) {
            std::uint32_t s = sahibi[yuvasi[r]];
            std::size_t uzunluk = 1;
            bool var = ayni(r, s);
            for (; !var && degerler[s].sonraki != UINT32_MAX; ++uzunluk)
                var = ayni(r, s = degerler[s].sonraki);
            if (var)
                continue;
            if (uzunluk == ZINCIR)
                return false;
            degerler[s].sonraki = r;
        }
    katilanlar = {};
    // The four bytes an anchor starts with, for a filter that passes over most places of the text a step at a time.
    std::array<bool, EN_UZUN + 1> genislikler{};
    unsigned suzgec_biti = 16;
    while (suzgec_biti < 32 && (std::size_t{1} << suzgec_biti) < 16 * m)
        ++suzgec_biti;
    coklu_arama::detail::DortluSuzgec suzgec(suzgec_biti);
    for (const Deger& d : degerler) {
        std::uint32_t dortlu;
        std::memcpy(&dortlu, dar + d.capa_basi, sizeof dortlu);
        suzgec.ekle(dortlu);
        genislikler[std::min(d.boy, EN_UZUN)] = true;
    }
    // Whether each occurrence that an anchor of width w at `t` implies, one for each value in its chain, is where
    // the search would not look for it or a finding of that value and group: no when one is not. `i`: a place in
    // `dolular`, the one the call before left, where the finding looked for is most often found.
    const auto yerinde = [&](std::size_t t, std::size_t w, std::size_t& i) {
        const std::uint64_t c = capa(t, w);
        std::size_t y = ilk_yuva(c);
        for (std::uint64_t var; (var = capalar[y].load(std::memory_order_relaxed)) != c; y = (y + 1) & maske)
            if (var == 0)
                return true;
        for (std::uint32_t s = sahibi[y]; s != UINT32_MAX; s = degerler[s].sonraki) {
            const Deger& d = degerler[s];
            if (t == d.capa_basi)
                continue; // the value's own finding
            const std::size_t boy = d.boy, g = d.grup, o = d.capa_basi - d.bas;
            if (t < o || t - o + boy > n || !cekirdek::metin::esit(metin.substr(t - o, boy), metin.substr(d.bas, boy)))
                continue;
            const std::size_t q = t - o;
            // The last finding that starts at or before q: most often the one before, or the one after it.
            const auto oncesinde = [&](std::size_t k) {
                return k < dolular.size() && dolular[k].bas <= q && (k + 1 == dolular.size() || dolular[k + 1].bas > q);
            };
            if (!oncesinde(i) && !oncesinde(++i))
                i = static_cast<std::size_t>(std::upper_bound(dolular.begin(), dolular.end(), q,
                                                              [](std::size_t x, const Dolu& e) { return x < e.bas; }) -
                                             dolular.begin()) -
                    1; // SIZE_MAX when there is none
            if (i >= dolular.size() || q >= dolular[i].son)
                return false;
            const Dolu& f = dolular[i];
            if (boy < f.son - f.bas)
                continue; // it starts inside a longer finding, or where one starts, and would lose to it
            if (!(f.bas == q && f.son == q + boy && grubu[i] == g))
                return false;
        }
        return true;
    };
    std::atomic<bool> baska = false;
    paralel::dilim_dilim(n, paralel::parca_sayisi(n), [&](std::size_t, std::size_t bas, std::size_t son) {
        std::size_t i = SIZE_MAX;
        for (std::size_t t = bas; t < son && t + EN_KISA <= n; t += 64) {
            if (baska.load(std::memory_order_relaxed))
                return;
            const std::size_t adim = std::min<std::size_t>({64, son - t, n - EN_KISA + 1 - t});
            for (std::uint64_t b = suzgec.suz(dar + t, adim, n - t); b != 0; b &= b - 1) {
                const std::size_t p = t + static_cast<std::size_t>(std::countr_zero(b));
                for (std::size_t w = EN_KISA; w <= EN_UZUN && p + w <= n; ++w)
                    if (genislikler[w] && !yerinde(p, w, i)) {
                        baska.store(true, std::memory_order_relaxed);
                        return;
                    }
            }
        }
    });
    return !baska;
}

// A value found once is found wherever it stands in the text: every exact, case-sensitive occurrence of an accepted
// finding's value is a candidate of the same type and label, ahead of every rule, as the known-value rules of a
// second scan would give it. The values are grouped by (type, label) in the order of their first finding; the
// candidates come group by group, value by value (longest first) and left to right, the rule of each group's first
// finding giving them their type and label. A value found under two types is a candidate of both, the first
// group's ahead, so the later group's, on the same spans, never stay. Nothing when they would change nothing: each
// occurrence is an accepted finding of its group, and each accepted finding one of them. The findings `atla` marks
// (see aranmayacaklar) are taken as their values' only occurrences; where that leaves a change to make, all values
// are looked for.
std::optional<std::vector<Aday>> tekrarlar(std::u32string_view metin, const duzenli::Konu& konu,
                                           const std::vector<Kural>& kurallar, const Adaylar& adaylar,
                                           const std::vector<std::size_t>& kabul, const std::vector<char>& atla) {
    // The group of each accepted finding that is looked for (none for the empty and the skipped) and the finding
    // before it in its group, by place in `kabul`. The groups are numbered in the order of their first finding, so
    // the stretches of `kabul` first find, side by side, where each rule is first met; once the rules have their
    // groups, the stretches give their findings groups and chains side by side, and each stretch's chains are then
    // joined to those of the stretches before it.
    const std::size_t parca = paralel::okuma_parcasi(metin.size(), kabul.size());
    const auto atlanir = [&](std::size_t i) { return i < atla.size() && atla[i]; };
    std::vector<std::vector<std::size_t>> ilk_bulgu(parca);  // per stretch, each rule's first finding looked for
    std::vector<std::array<std::size_t, 2>> disarida(parca); // per stretch, the empty ones and the skipped
    paralel::dilim_dilim(kabul.size(), parca, [&](std::size_t k, std::size_t bas, std::size_t son) {
        ilk_bulgu[k].assign(kurallar.size(), SIZE_MAX);
        disarida[k] = {0, 0};
        for (std::size_t j = bas; j < son; ++j) {
            const Aday& a = adaylar[kabul[j]];
            if (a.bas == a.son)
                ++disarida[k][0]; // an empty value would stand everywhere
            else if (atlanir(kabul[j]))
                ++disarida[k][1];
            else if (ilk_bulgu[k][a.kural] == SIZE_MAX)
                ilk_bulgu[k][a.kural] = j;
        }
    });
    std::vector<std::size_t> ilk(kurallar.size(), SIZE_MAX); // each rule's first finding looked for
    for (std::size_t k = parca; k-- > 0;)
        for (std::size_t r = 0; r < kurallar.size(); ++r)
            if (ilk_bulgu[k][r] != SIZE_MAX)
                ilk[r] = ilk_bulgu[k][r];
    std::vector<std::uint32_t> ilk_sirasi; // the rules met, by their first finding
    for (std::uint32_t r = 0; r < kurallar.size(); ++r)
        if (ilk[r] != SIZE_MAX)
            ilk_sirasi.push_back(r);
    std::sort(ilk_sirasi.begin(), ilk_sirasi.end(), [&](std::uint32_t a, std::uint32_t b) { return ilk[a] < ilk[b]; });
    std::vector<std::size_t> kural_grubu(kurallar.size(), SIZE_MAX);
    std::vector<std::uint32_t> grup_kurali; // the rule that gave each group's first finding
    for (const std::uint32_t r : ilk_sirasi) {
        std::size_t& g = kural_grubu[r];
        for (g = 0; g < grup_kurali.size(); ++g)
            if (kurallar[grup_kurali[g]].tur == kurallar[r].tur &&
                kurallar[grup_kurali[g]].etiket == kurallar[r].etiket)
                break;
        if (g == grup_kurali.size())
            grup_kurali.push_back(r);
    }
    std::vector<std::size_t> grubu(kabul.size(), SIZE_MAX), onceki(kabul.size(), SIZE_MAX);
    // Per stretch and group, its first and its last finding there.
    std::vector<std::vector<std::size_t>> ilkler(parca), sonlar(parca);
    paralel::dilim_dilim(kabul.size(), parca, [&](std::size_t k, std::size_t bas, std::size_t son) {
        ilkler[k].assign(grup_kurali.size(), SIZE_MAX);
        sonlar[k].assign(grup_kurali.size(), SIZE_MAX);
        for (std::size_t j = bas; j < son; ++j) {
            const Aday& a = adaylar[kabul[j]];
            if (a.bas == a.son || atlanir(kabul[j]))
                continue;
            const std::size_t g = kural_grubu[a.kural];
            grubu[j] = g;
            onceki[j] = std::exchange(sonlar[k][g], j);
            if (ilkler[k][g] == SIZE_MAX)
                ilkler[k][g] = j;
        }
    });
    std::vector<std::size_t> grubun_sonu(grup_kurali.size(), SIZE_MAX); // per group, its last finding so far
    for (std::size_t k = 0; k < parca; ++k)
        for (std::size_t g = 0; g < grup_kurali.size(); ++g)
            if (ilkler[k][g] != SIZE_MAX) {
                onceki[ilkler[k][g]] = grubun_sonu[g];
                grubun_sonu[g] = sonlar[k][g];
            }
    std::size_t bos = 0, atlanan = 0;
    for (const auto& [b, a] : disarida) {
        bos += b;
        atlanan += a;
    }
    if (grup_kurali.empty())
        return std::nullopt; // nothing to look for, and nothing left that could change

    // What reads the text, in stretches side by side: whether each value repeats the one before it in its group (a
    // text dense with one assignment gives many; such a value is passed on once), and which characters stand in a
    // value looked for, by their narrow byte (a character past ASCII counts as in one when one of its block of 256
    // is, which only ever looks at more places than needed).
    const unsigned char* const dar = konu.dar();
    const auto degeri = [&](std::size_t j) {
        const Aday& a = adaylar[kabul[j]];
        return metin.substr(a.bas, a.son - a.bas);
    };
    std::vector<char> tekrar(kabul.size(), 0);
    std::vector<std::array<bool, 256>> parca_baytlari(parca);
    paralel::dilim_dilim(kabul.size(), parca, [&](std::size_t k, std::size_t bas, std::size_t son) {
        std::array<bool, 256> b{};
        for (std::size_t j = bas; j < son; ++j) {
            if (grubu[j] == SIZE_MAX)
                continue;
            if (onceki[j] != SIZE_MAX && cekirdek::metin::esit(degeri(onceki[j]), degeri(j))) {
                tekrar[j] = 1;
                continue;
            }
            const Aday& a = adaylar[kabul[j]];
            for (std::size_t p = a.bas; p < a.son; ++p)
                b[dar[p]] = true;
        }
        parca_baytlari[k] = b;
    });
    std::array<bool, 256> degerde{};
    for (const std::array<bool, 256>& b : parca_baytlari)
        for (std::size_t c = 0; c < 256; ++c)
            degerde[c] = degerde[c] || b[c];
    if (kestirme_acik.load(std::memory_order_relaxed) &&
        yalniz_kendileri(metin, dar, adaylar, kabul, grubu, grup_kurali.size(), tekrar))
        return std::nullopt;
    // The values looked for, by group, gathered in stretches side by side.
    std::vector<std::vector<std::vector<std::u32string_view>>> parca_gruplari(
        parca, std::vector<std::vector<std::u32string_view>>(grup_kurali.size()));
    paralel::dilim_dilim(kabul.size(), parca, [&](std::size_t k, std::size_t bas, std::size_t son) {
        for (std::size_t j = bas; j < son; ++j)
            if (grubu[j] != SIZE_MAX && !tekrar[j])
                parca_gruplari[k][grubu[j]].push_back(degeri(j));
    });
    std::vector<std::vector<std::u32string_view>> gruplar(grup_kurali.size());
    for (std::size_t g = 0; g < gruplar.size(); ++g)
        for (const auto& p : parca_gruplari)
            gruplar[g].insert(gruplar[g].end(), p[g].begin(), p[g].end());

    // Where an occurrence may start, and how long it must be there. One shorter than the finding it starts at or
    // inside either lies inside it or overlaps it while shorter, and loses to it; one at least as long that starts
    // inside it would beat it, so it is looked for there, unless it could not run past the finding: when the text
    // ends too soon, or the character after the finding stands in no value looked for. In text dense with one value's
    // pieces (a prefix repeated over a megabyte) that saves a look-up per piece and length. An empty finding bounds
    // nothing (its stretch is empty). Beside them, for what the search finds: the starts of the findings that are
    // not empty, as bits, and how many there are in each stretch of `kabul`. All in stretches side by side: the
    // findings lie apart, so a stretch can share only the first and the last word of bits it reaches with another;
    // what it does there is kept aside and done once all are done.
    using EnKisa = coklu_arama::BilinenDegerler::EnKisa;
    std::vector<std::uint64_t> baslar(metin.size() / 64 + 1, ~std::uint64_t{0}), bas_bitleri(baslar.size(), 0);
    const std::unique_ptr<EnKisa[]> en_kisa(new EnKisa[kabul.size()]);
    std::vector<std::size_t> dolu_sayisi(parca, 0);
    struct Kenar {
        std::size_t kelime;
        std::uint64_t baslar = ~std::uint64_t{0}, bas_bitleri = 0; // what stays of baslar, what bas_bitleri gains
    };
    std::vector<std::array<Kenar, 2>> kenarlar(parca);
    paralel::dilim_dilim(kabul.size(), parca, [&](std::size_t k, std::size_t bas, std::size_t son) {
        if (bas == son)
            return;
        std::array<Kenar, 2>& ke = kenarlar[k];
        ke = {Kenar{adaylar[kabul[bas]].bas / 64}, Kenar{adaylar[kabul[son - 1]].son / 64}};
        // Word w of `dizi`, or what stands aside for it when the stretch may share it.
        const auto kelime = [&](std::vector<std::uint64_t>& dizi, std::uint64_t Kenar::*yan,
                                std::size_t w) -> std::uint64_t& {
            return w == ke[0].kelime ? ke[0].*yan : w == ke[1].kelime ? ke[1].*yan : dizi[w];
        };
        for (std::size_t j = bas; j < son; ++j) {
            const Aday& a = adaylar[kabul[j]];
            const std::size_t boy = a.son - a.bas;
            if (boy == 0) {
                en_kisa[j] = {a.bas, a.bas, 0};
                continue;
            }
            ++dolu_sayisi[k];
            kelime(bas_bitleri, &Kenar::bas_bitleri, a.bas / 64) |= std::uint64_t{1} << (a.bas % 64);
            const std::size_t ara_son = a.son < metin.size() && degerde[dar[a.son]]
                                            ? std::clamp(metin.size() + 1 - boy, a.bas + 1, a.son)
                                            : a.bas + 1;
            en_kisa[j] = {a.bas, ara_son, boy};
            for (std::size_t p = ara_son; p < a.son;) {
                const std::size_t e = std::min(a.son, (p / 64 + 1) * 64), w = e - p;
                const std::uint64_t kalan = ~((w == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << w) - 1) << (p % 64));
                kelime(baslar, &Kenar::baslar, p / 64) &= kalan;
                p = e;
            }
        }
    });
    for (const std::array<Kenar, 2>& ke : kenarlar)
        for (const Kenar& e : ke) {
            baslar[e.kelime] &= e.baslar;
            bas_bitleri[e.kelime] |= e.bas_bitleri;
        }
    const std::vector<std::vector<Aralik>> isabetler =
        coklu_arama::BilinenDegerler(std::move(gruplar))
            .bul(metin, baslar, std::span<const EnKisa>(en_kisa.get(), kabul.size()), konu.dar(), &degerde);
    // The findings that are not empty, in order, put in place by each stretch, with the count of their starts before
    // each word of bits.
    std::vector<std::size_t> dolu_basi(parca + 1, 0);
    for (std::size_t k = 0; k < parca; ++k)
        dolu_basi[k + 1] = dolu_basi[k] + dolu_sayisi[k];
    std::vector<std::size_t> dolular(dolu_basi.back());
    paralel::dilim_dilim(kabul.size(), parca, [&](std::size_t k, std::size_t bas, std::size_t son) {
        std::size_t q = dolu_basi[k];
        for (std::size_t j = bas; j < son; ++j)
            if (adaylar[kabul[j]].bas < adaylar[kabul[j]].son)
                dolular[q++] = kabul[j];
    });
    std::vector<std::size_t> bas_sirasi(bas_bitleri.size(), 0);
    for (std::size_t w = 1; w < bas_bitleri.size(); ++w)
        bas_sirasi[w] = bas_sirasi[w - 1] + static_cast<std::size_t>(std::popcount(bas_bitleri[w - 1]));
    // Whether a hit of group g is an accepted finding of that group: the accepted finding that starts there, if
    // any, by its rank among the starts (findings that are not empty never share a start).
    const auto kabul_edilmis = [&](std::size_t g, Aralik h) {
        const auto [bas, son] = h;
        const std::uint64_t kelime = bas_bitleri[bas / 64], once = kelime & ((std::uint64_t{1} << (bas % 64)) - 1);
        if (!((kelime >> (bas % 64)) & 1))
            return false;
        const Aday& k = adaylar[dolular[bas_sirasi[bas / 64] + static_cast<std::size_t>(std::popcount(once))]];
        return k.son == son && kural_grubu[k.kural] == g;
    };
    // The hits of all groups one after the other, looked at in stretches side by side.
    std::vector<std::size_t> grup_basi{0};
    for (const auto& g : isabetler)
        grup_basi.push_back(grup_basi.back() + g.size());
    const std::size_t toplam = grup_basi.back();
    const std::size_t bakis = paralel::okuma_parcasi(metin.size(), toplam);
    std::vector<char> hepsi_kabul(bakis, 0);
    paralel::dilim_dilim(toplam, bakis, [&](std::size_t k, std::size_t bas, std::size_t son) {
        std::size_t g =
            static_cast<std::size_t>(std::upper_bound(grup_basi.begin(), grup_basi.end(), bas) - grup_basi.begin()) - 1;
        for (std::size_t t = bas; t < son; ++t) {
            while (t >= grup_basi[g + 1])
                ++g;
            if (!kabul_edilmis(g, isabetler[g][t - grup_basi[g]]))
                return;
        }
        hepsi_kabul[k] = 1;
    });
    const bool ayni = std::find(hepsi_kabul.begin(), hepsi_kabul.end(), 0) == hepsi_kabul.end();
    if (ayni && toplam + bos + atlanan == kabul.size())
        return std::nullopt;
    if (atlanan > 0)
        return tekrarlar(metin, konu, kurallar, adaylar, kabul, {});

    std::vector<Aday> ek;
    ek.reserve(toplam);
    for (std::size_t g = 0; g < isabetler.size(); ++g)
        for (const auto& [bas, son] : isabetler[g])
            ek.push_back({bas, son, grup_kurali[g]});
    return ek;
}

// The length of the finding each candidate gives, candidate after candidate: one equal to the candidate before (a
// text dense with one assignment) has the answer that one had.
class Denetci {
public:
    Denetci(std::u32string_view metin, const Kural& kural) : metin_(metin), kural_(kural) {}

    std::optional<std::size_t> operator()(Aralik a) {
        const std::u32string_view aday = metin_.substr(a.first, a.second - a.first);
        if (!kural_.dogrula || !denendi_ || !cekirdek::metin::esit(onceki_, aday)) {
            onceki_ = aday;
            denendi_ = true;
            uzunluk_ = gecerli_uzunluk(aday, kural_);
        }
        return uzunluk_;
    }

private:
    std::u32string_view metin_;
    const Kural& kural_;
    bool denendi_ = false;
    std::u32string_view onceki_;
    std::optional<std::size_t> uzunluk_;
};

// The findings of one rule, in the order the rule produced them, appended to `hedef` as `yap(bas, son)` makes them.
// A validator answers by the text alone, so a finder's many candidates are checked in stretches side by side; their
// room is made once, for as many as the finder gave.
template <class T, class Yap>
void kural_bulgulari(std::u32string_view metin, const duzenli::Konu& konu, const Kural& kural, std::vector<T>& hedef,
                     Yap yap) {
    const auto ekle = [&](std::size_t bas, std::size_t son) { hedef.push_back(yap(bas, son)); };
    kurali_denetle(kural);
    if (kural.bul) {
        const std::vector<Aralik> araliklar = bulucu_araliklari(metin, konu, kural);
        if (hedef.capacity() - hedef.size() < araliklar.size())
            hedef.reserve(std::max(hedef.size() + araliklar.size(), 2 * hedef.capacity()));
        if (!kural.dogrula) {
            for (const auto& [bas, son] : araliklar)
                ekle(bas, son);
            return;
        }
        std::vector<std::optional<std::size_t>> uzunluklar(araliklar.size());
        paralel::dilim_dilim(araliklar.size(), paralel::okuma_parcasi(metin.size(), araliklar.size()),
                             [&](std::size_t, std::size_t bas, std::size_t son) {
                                 Denetci denetci(metin, kural);
                                 for (std::size_t q = bas; q < son; ++q)
                                     uzunluklar[q] = denetci(araliklar[q]);
                             });
        for (std::size_t q = 0; q < araliklar.size(); ++q)
            if (uzunluklar[q])
                ekle(araliklar[q].first, araliklar[q].first + *uzunluklar[q]);
        return;
    }
    Denetci denetci(metin, kural);
    desen_tara(metin, konu, kural, [&](Aralik a, std::size_t eslesme_sonu) {
        const std::optional<std::size_t> n = denetci(a);
        if (n)
            ekle(a.first, a.first + *n);
        return kural.kirp && n && a.first + *n < eslesme_sonu ? a.first + *n : eslesme_sonu;
    });
}

// Every rule's candidates, rule by rule. The rules work apart from one another, so over a long text they run side
// by side, from the last: the rules that look at the most candidates stand at the end of the built-in list. A rule
// that fails fails the scan as it would alone: the first in the list of those that did.
std::vector<Aday> kurallarin_adaylari(std::u32string_view metin, const duzenli::Konu& konu,
                                      const std::vector<Kural>& kurallar) {
    const auto kuralinkiler = [&](std::uint32_t i, std::vector<Aday>& hedef) {
        kural_bulgulari(metin, konu, kurallar[i], hedef, [&](std::size_t bas, std::size_t son) {
            return Aday{bas, son, i};
        });
    };
    std::vector<Aday> hepsi;
    if (kurallar.size() < 2 || paralel::parca_sayisi(metin.size()) == 1) {
        for (std::uint32_t i = 0; i < kurallar.size(); ++i)
            kuralinkiler(i, hepsi);
        return hepsi;
    }
    // What rules share over the text is built first, each distinct piece of it side by side with the others and
    // on every thread. Should one fail, the rules that need it build it again when they ask, and fail as they would
    // alone.
    std::vector<const desenler::Islev<void(const duzenli::Konu&)>*> ortaklar;
    for (const Kural& k : kurallar)
        if (k.hazirla && std::none_of(ortaklar.begin(), ortaklar.end(), [&](const auto* h) { return *h == k.hazirla; }))
            ortaklar.push_back(&k.hazirla);
    paralel::her_biri(ortaklar.size(), [&](std::size_t k) {
        try {
            (*ortaklar[k])(konu);
        } catch (...) {
        }
    });
    std::vector<std::vector<Aday>> kural_kural(kurallar.size());
    std::vector<std::exception_ptr> hatalar(kurallar.size());
    paralel::her_biri(kurallar.size(), [&](std::size_t j) {
        const std::size_t i = kurallar.size() - 1 - j;
        try {
            // Built apart and moved in once: pieces that push into neighbouring vectors share their cache lines.
            std::vector<Aday> kendi;
            kuralinkiler(static_cast<std::uint32_t>(i), kendi);
            kural_kural[i] = std::move(kendi);
        } catch (...) {
            hatalar[i] = std::current_exception();
        }
    });
    for (const std::exception_ptr& h : hatalar)
        if (h)
            std::rethrow_exception(h);
    return paralel::birlestir(std::move(kural_kural));
}

} // namespace

namespace detail {

AdaySonlar::Yineleyici& AdaySonlar::Yineleyici::operator++() noexcept {
    for (std::size_t k = uzunluk_; k-- > 1;) {
        if (deger_[k] == U' ' || deger_[k] == U'-') {
            uzunluk_ = k;
            return *this;
        }
    }
    bitti_ = true;
    return *this;
}

AdaySonlar aday_sonlar(std::u32string_view deger) {
    return AdaySonlar(deger);
}

void tekrar_kestirmesi(bool acik) noexcept {
    kestirme_acik.store(acik, std::memory_order_relaxed);
}

std::vector<Aralik> araliklar(std::u32string_view metin, const duzenli::Konu& konu, const Kural& kural) {
    kurali_denetle(kural);
    if (kural.bul)
        return bulucu_araliklari(metin, konu, kural);
    std::vector<Aralik> sonuc;
    desen_tara(metin, konu, kural, [&](Aralik a, std::size_t eslesme_sonu) {
        sonuc.push_back(a);
        return eslesme_sonu;
    });
    return sonuc;
}

std::vector<Bulgu> eslesmeler(std::u32string_view metin, const duzenli::Konu& konu, const Kural& kural) {
    std::vector<Bulgu> sonuc;
    kural_bulgulari(metin, konu, kural, sonuc, [&](std::size_t bas, std::size_t son) {
        return Bulgu{kural.tur, kural.etiket, bas, son};
    });
    return sonuc;
}

} // namespace detail

namespace {

// The scan of a text that is not empty with rules that are checked. The prepared text is held apart so that its
// narrow copy, as large as a quarter of the text, is gone before the findings are made.
std::vector<Bulgu> hazir_metni_tara(std::unique_ptr<const duzenli::Konu> hazir, const std::vector<Kural>& kurallar) {
    const duzenli::Konu& konu = *hazir;
    const std::u32string_view metin = konu.ozgun();
    Adaylar adaylar(kurallarin_adaylari(metin, konu, kurallar));

    // Repeats are looked for until the findings stand still: a repeat that pushes a finding out uncovers the text
    // inside it, where occurrences were not looked for while it stood. Each round puts its candidates ahead of the
    // others'; the bound only keeps a text that would swing between two answers from looping.
    std::vector<std::size_t> kabul = coz(adaylar, metin.size());
    for (int tur = 0; tur < TEKRAR_TURLARI; ++tur) {
        std::optional<std::vector<Aday>> tekrar =
            tekrarlar(metin, konu, kurallar, adaylar, kabul, aranmayacaklar(metin, kurallar, adaylar, kabul));
        if (!tekrar)
            break;
        adaylar.tur_ekle(std::move(*tekrar));
        kabul = coz(adaylar, metin.size());
    }

    hazir.reset();
    std::vector<Bulgu> bulgular;
    bulgular.reserve(kabul.size());
    for (const std::size_t i : kabul) {
        const Aday& a = adaylar[i];
        bulgular.push_back({kurallar[a.kural].tur, kurallar[a.kural].etiket, a.bas, a.son});
    }
    return bulgular;
}

// Checks the rules; whether there is anything to scan.
bool taranacak_mi(std::u32string_view metin, const std::vector<Kural>& kurallar) {
    for (const Kural& kural : kurallar)
        kurali_denetle(kural);
    return !metin.empty() && !kurallar.empty();
}

} // namespace

std::vector<Bulgu> tespit(std::u32string_view metin, const std::vector<Kural>& kurallar) {
    if (!taranacak_mi(metin, kurallar))
        return {};
    return hazir_metni_tara(std::make_unique<const duzenli::Konu>(metin), kurallar);
}

std::vector<Bulgu> tespit(std::unique_ptr<const duzenli::Konu> konu, const std::vector<Kural>& kurallar) {
    if (!taranacak_mi(konu->ozgun(), kurallar))
        return {};
    return hazir_metni_tara(std::move(konu), kurallar);
}

} // namespace ormivast::cekirdek::tespit
