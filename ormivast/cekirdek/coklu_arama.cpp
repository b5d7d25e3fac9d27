#include "ormivast/cekirdek/coklu_arama.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace ormivast::cekirdek::coklu_arama {

namespace {

// At most this many full-row entries (1 MB, near the size of a core's cache): every state of a few hundred short
// patterns, and the few levels nearest the root of many thousands of long ones.
constexpr std::size_t YOGUN_BUTCE = std::size_t{1} << 18;

// The values of one group as its exact finder searches them: no duplicates, no empty value, longest first and
// values of equal length in code-point order.
std::vector<std::u32string_view> birebir_sirasi(std::vector<std::u32string_view> degerler) {
    // Longest first, then in code-point order: the length decides most comparisons at once.
    std::sort(degerler.begin(), degerler.end(), [](std::u32string_view a, std::u32string_view b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    degerler.erase(std::unique(degerler.begin(), degerler.end()), degerler.end());
    std::erase_if(degerler, [](std::u32string_view d) { return d.empty(); });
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
    grup_bas_.push_back(0);
    for (auto& g : gruplar) {
        for (const std::u32string_view d : birebir_sirasi(std::move(g)))
            degerler_.push_back(d);
        grup_bas_.push_back(degerler_.size());
    }
    std::vector<std::u32string> kisalar;
    std::vector<std::uint32_t> uzunlar;
    deger_ozeti_.resize(degerler_.size());
    for (std::uint32_t k = 0; k < degerler_.size(); ++k) {
        const std::u32string_view d = degerler_[k];
        if (d.size() < ANAHTAR) {
            kisa_.push_back(k);
            kisalar.emplace_back(d);
            continue;
        }
        uzunlar.push_back(k);
        std::uint64_t h = 0;
        for (const char32_t c : d)
            h = h * TABAN + c;
        deger_ozeti_[k] = h;
    }
    if (!kisalar.empty())
        otomat_ = std::make_unique<const Otomat>(kisalar);
    if (uzunlar.empty())
        return;
    unsigned bit = 6;
    while ((std::size_t{1} << bit) < 2 * uzunlar.size())
        ++bit;
    kaydir_ = 64 - bit;
    unsigned elek = 9;
    while ((std::size_t{1} << elek) < 16 * uzunlar.size())
        ++elek;
    elek_kaydir_ = 64 - elek;
    elek_.assign((std::size_t{1} << elek) / 64, 0);
    // Values by slot (a counting sort), then each slot's by length and whole-value hash.
    yuva_bas_.assign((std::size_t{1} << bit) + 1, 0);
    std::vector<std::uint32_t> yuvalar(uzunlar.size());
    for (std::size_t i = 0; i < uzunlar.size(); ++i) {
        const std::uint64_t h = ozet(degerler_[uzunlar[i]].data());
        yuvalar[i] = static_cast<std::uint32_t>(yuva(h));
        ++yuva_bas_[yuvalar[i] + 1];
        const std::size_t b = elek_biti(h);
        elek_[b / 64] |= std::uint64_t{1} << (b % 64);
    }
    for (std::size_t y = 1; y < yuva_bas_.size(); ++y)
        yuva_bas_[y] += yuva_bas_[y - 1];
    yuva_degerleri_.resize(uzunlar.size());
    std::vector<std::uint32_t> yer(yuva_bas_.begin(), yuva_bas_.end() - 1);
    for (std::size_t i = 0; i < uzunlar.size(); ++i)
        yuva_degerleri_[yer[yuvalar[i]]++] = uzunlar[i];
    for (std::size_t y = 0; y + 1 < yuva_bas_.size(); ++y)
        if (yuva_bas_[y + 1] - yuva_bas_[y] > 4)
            std::sort(yuva_degerleri_.begin() + yuva_bas_[y], yuva_degerleri_.begin() + yuva_bas_[y + 1],
                      [&](std::uint32_t a, std::uint32_t b) {
                          return degerler_[a].size() != degerler_[b].size() ? degerler_[a].size() < degerler_[b].size()
                                 : deger_ozeti_[a] != deger_ozeti_[b]       ? deger_ozeti_[a] < deger_ozeti_[b]
                                                                            : a < b;
                      });
    // The runs of one length of the crowded slots (more than four values); the others are compared one by one.
    yuva_boy_bas_.assign(yuva_bas_.size(), 0);
    for (std::size_t y = 0; y + 1 < yuva_bas_.size(); ++y) {
        yuva_boy_bas_[y] = static_cast<std::uint32_t>(boylar_.size());
        if (yuva_bas_[y + 1] - yuva_bas_[y] <= 4)
            continue;
        for (std::uint32_t j = yuva_bas_[y]; j < yuva_bas_[y + 1]; ++j) {
            const auto n = static_cast<std::uint32_t>(degerler_[yuva_degerleri_[j]].size());
            if (j == yuva_bas_[y] || boylar_.back().first != n)
                boylar_.emplace_back(n, j);
        }
        boylar_.emplace_back(UINT32_MAX, yuva_bas_[y + 1]);
    }
    yuva_boy_bas_.back() = static_cast<std::uint32_t>(boylar_.size());
}

BilinenDegerler::~BilinenDegerler() = default;

std::uint64_t BilinenDegerler::ozet(const char32_t* c) noexcept {
    std::uint64_t h = 0;
    for (std::size_t i = 0; i < ANAHTAR; ++i)
        h = h << 8 | bayt(c[i]);
    return h;
}

std::vector<std::vector<std::pair<std::size_t, std::size_t>>>
BilinenDegerler::bul(std::u32string_view metin, std::span<const std::uint64_t> baslar,
                     std::span<const std::pair<std::size_t, std::size_t>> en_kisa) const {
    const auto izinli = [&](std::size_t i) { return baslar.empty() || ((baslar[i / 64] >> (i % 64)) & 1); };
    // The least length looked for at `i`: positions only grow in the pass over the text, so a place in en_kisa
    // moves on with them; the automaton's hits come by their ends and look theirs up.
    std::size_t sinir_yeri = 0;
    const auto en_az = [&](std::size_t i) -> std::size_t {
        while (sinir_yeri < en_kisa.size() && en_kisa[sinir_yeri].first < i)
            ++sinir_yeri;
        return sinir_yeri < en_kisa.size() && en_kisa[sinir_yeri].first == i ? en_kisa[sinir_yeri].second : 0;
    };
    const auto en_az_ara = [&](std::size_t i) -> std::size_t {
        const auto y = std::lower_bound(en_kisa.begin(), en_kisa.end(), std::pair<std::size_t, std::size_t>{i, 0});
        return y != en_kisa.end() && y->first == i ? y->second : 0;
    };
    // A hit of a value counts only when it starts at or after the end of the value's previous hit; each way of
    // finding gives one value's hits in the order of their starts.
    std::vector<std::size_t> serbest(degerler_.size(), 0);
    std::vector<std::pair<std::size_t, std::size_t>> isabetler; // (value, start)
    const auto isabet = [&](std::uint32_t k, std::size_t i) {
        if (i >= serbest[k]) {
            isabetler.emplace_back(k, i);
            serbest[k] = i + degerler_[k].size();
        }
    };
    if (otomat_)
        otomat_->gez(metin, [&](const Isabet& i) {
            if (izinli(i.bas) && (en_kisa.empty() || i.son - i.bas >= en_az_ara(i.bas)))
                isabet(kisa_[i.kalip], i.bas);
        });
    if (!yuva_degerleri_.empty() && metin.size() >= ANAHTAR) {
        std::uint64_t h = ozet(metin.data());
        for (std::size_t i = 0;; ++i) {
            const std::size_t b = elek_biti(h);
            if (((elek_[b / 64] >> (b % 64)) & 1) && izinli(i)) {
                const std::size_t y = yuva(h), alt = en_az(i);
                const std::uint32_t bas = yuva_bas_[y], son = yuva_bas_[y + 1];
                if (son - bas <= 4) {
                    for (std::uint32_t j = bas; j < son; ++j) {
                        const std::uint32_t k = yuva_degerleri_[j];
                        if (i >= serbest[k] && degerler_[k].size() >= alt &&
                            metin.substr(i, degerler_[k].size()) == degerler_[k])
                            isabet(k, i);
                    }
                } else {
                    // Each length from the least one on: the piece's hash, grown from one length to the next, then
                    // the values of that length and hash. A position costs at most the longest value of the slot.
                    const auto ilk = boylar_.begin() + yuva_boy_bas_[y];
                    const auto sonu = boylar_.begin() + yuva_boy_bas_[y + 1] - 1;
                    std::uint64_t p = 0;
                    std::size_t hazir = 0; // the characters in p
                    for (auto g =
                             std::lower_bound(ilk, sonu, alt, [](const auto&x, std::size_t n) { return x.first < n; });
                         g != sonu && i + g->first <= metin.size(); ++g) {
                        const std::size_t n = g->first;
                        for (; hazir < n; ++hazir)
                            p = p * TABAN + metin[i + hazir];
                        const auto kos_sonu = yuva_degerleri_.begin() + (g + 1)->second;
                        auto k =
                            std::lower_bound(yuva_degerleri_.begin() + g->second, kos_sonu, p,
                                             [&](std::uint32_t d, std::uint64_t x) { return deger_ozeti_[d] < x; });
                        for (; k != kos_sonu && deger_ozeti_[*k] == p; ++k)
                            if (i >= serbest[*k] && metin.substr(i, n) == degerler_[*k])
                                isabet(*k, i);
                    }
                }
            }
            if (i + ANAHTAR == metin.size())
                break;
            h = h << 8 | bayt(metin[i + ANAHTAR]);
        }
    }
    // Value by value in their order, each value's hits left to right; the values of group g are numbered
    // grup_bas_[g] onwards.
    std::vector<std::size_t> yer(degerler_.size() + 1, 0);
    for (const auto& [k, bas] : isabetler)
        ++yer[k + 1];
    for (std::size_t k = 1; k < yer.size(); ++k)
        yer[k] += yer[k - 1];
    std::vector<std::pair<std::size_t, std::size_t>> sirali(isabetler.size());
    for (const auto& [k, bas] : isabetler)
        sirali[yer[k]++] = {bas, bas + degerler_[k].size()};
    const auto ilki = [&](std::size_t k) { return static_cast<std::ptrdiff_t>(k == 0 ? 0 : yer[k - 1]); };
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> sonuc(grup_bas_.size() - 1);
    for (std::size_t g = 0; g < sonuc.size(); ++g)
        sonuc[g].assign(sirali.begin() + ilki(grup_bas_[g]), sirali.begin() + ilki(grup_bas_[g + 1]));
    return sonuc;
}

} // namespace ormivast::cekirdek::coklu_arama
