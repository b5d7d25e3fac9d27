#include "ormivast/mcp/oturum.h"

#include "ormivast/cekirdek/duzenli.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/cekirdek/tespit.h"
#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"
#include "ormivast/mcp/yol.h"
#include "ormivast/yollar.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>

#ifdef _WIN32
#define _CRT_RAND_S
#include <stdlib.h>
#else
#include <sys/random.h>
#endif

namespace ormivast::mcp {

namespace fs = std::filesystem;
namespace ayar_dosyasi = cekirdek::ayarlar;
using cekirdek::desenler::Kural;

namespace {

const gunluk::Gunlukcu& gunlukcu() {
    static const gunluk::Gunlukcu g = gunluk::logger("ormivast.mcp");
    return g;
}

// Calls `f` with each placeholder-pattern match of `metin`, left to right.
void yer_tutucular(std::u32string_view metin, const std::function<void(std::u32string_view)>& f) {
    const cekirdek::duzenli::Konu konu(metin);
    std::size_t konum = 0;
    while (const auto e = cekirdek::maskele::YER_TUTUCU().ara(konu, konum)) {
        f(metin.substr(e->bas(), e->son() - e->bas()));
        konum = e->son() > e->bas() ? e->son() : e->bas() + 1;
    }
}

// Aho-Corasick over the known values. `bul` gives, value by value in the given order, the hits of that value left
// to right, each search going on after the end of the previous hit, so one value's hits never overlap.
class Otomat {
public:
    explicit Otomat(const std::vector<std::u32string>& degerler) : boylar_(degerler.size()) {
        dugumler_.emplace_back();
        for (std::size_t v = 0; v < degerler.size(); ++v) {
            std::uint32_t d = 0;
            for (char32_t c : degerler[v]) {
                const auto [yer, yeni] = kenarlar_.try_emplace(anahtar(d, c), dugumler_.size());
                if (yeni)
                    dugumler_.emplace_back();
                d = yer->second;
            }
            dugumler_[d].deger = static_cast<std::int32_t>(v);
            boylar_[v] = degerler[v].size();
        }
        // Failure links breadth first, so a node's link is always ready before its children need it.
        std::vector<std::vector<std::pair<char32_t, std::uint32_t>>> cocuklar(dugumler_.size());
        for (const auto& [a, hedef] : kenarlar_)
            cocuklar[a >> 32].emplace_back(static_cast<char32_t>(a & 0xFFFFFFFFu), hedef);
        std::deque<std::uint32_t> sira;
        for (const auto& [c, hedef] : cocuklar[0])
            sira.push_back(hedef);
        while (!sira.empty()) {
            const std::uint32_t d = sira.front();
            sira.pop_front();
            for (const auto& [c, hedef] : cocuklar[d]) {
                dugumler_[hedef].hata = gecis(dugumler_[d].hata, c);
                const std::uint32_t h = dugumler_[hedef].hata;
                dugumler_[hedef].cikis = dugumler_[h].deger >= 0 ? static_cast<std::int32_t>(h) : dugumler_[h].cikis;
                sira.push_back(hedef);
            }
        }
    }

    std::vector<cekirdek::desenler::Aralik> bul(std::u32string_view metin) const {
        std::vector<std::vector<std::size_t>> baslar(boylar_.size());
        std::vector<std::size_t> serbest(boylar_.size(), 0); // where the next hit of each value may start
        std::uint32_t d = 0;
        for (std::size_t i = 0; i < metin.size(); ++i) {
            d = gecis(d, metin[i]);
            for (std::int32_t k = dugumler_[d].deger >= 0 ? static_cast<std::int32_t>(d) : dugumler_[d].cikis; k >= 0;
                 k = dugumler_[static_cast<std::size_t>(k)].cikis) {
                const auto v = static_cast<std::size_t>(dugumler_[static_cast<std::size_t>(k)].deger);
                const std::size_t bas = i + 1 - boylar_[v];
                if (bas >= serbest[v]) {
                    baslar[v].push_back(bas);
                    serbest[v] = i + 1;
                }
            }
        }
        std::vector<cekirdek::desenler::Aralik> araliklar;
        for (std::size_t v = 0; v < baslar.size(); ++v)
            for (std::size_t bas : baslar[v])
                araliklar.emplace_back(bas, bas + boylar_[v]);
        return araliklar;
    }

private:
    struct Dugum {
        std::uint32_t hata = 0;  // the longest proper suffix that is also a prefix of some value
        std::int32_t deger = -1; // the value ending here
        std::int32_t cikis = -1; // the nearest node on the failure chain where a value ends
    };
    static std::uint64_t anahtar(std::uint32_t d, char32_t c) { return (std::uint64_t{d} << 32) | c; }
    std::uint32_t gecis(std::uint32_t d, char32_t c) const {
        for (;;) {
            const auto k = kenarlar_.find(anahtar(d, c));
            if (k != kenarlar_.end())
                return k->second;
            if (d == 0)
                return 0;
            d = dugumler_[d].hata;
        }
    }

    std::vector<Dugum> dugumler_;
    std::unordered_map<std::uint64_t, std::uint32_t> kenarlar_;
    std::vector<std::size_t> boylar_;
};

} // namespace

namespace detail {

std::u32string onek_yap(Oturum::Baytlar baytlar) {
    static constexpr char32_t ONALTILIK[] = U"0123456789ABCDEF";
    std::u32string onek = U"ZV";
    for (unsigned char b : baytlar) {
        onek += ONALTILIK[b >> 4];
        onek += ONALTILIK[b & 0x0F];
    }
    return onek + U"_";
}

Oturum::Baytlar rastgele_baytlar() {
    Oturum::Baytlar baytlar{};
#ifdef _WIN32
    unsigned int sayi = 0;
    if (rand_s(&sayi) != 0) // RtlGenRandom underneath
        throw OsHatasi(errno, "no random bytes");
    for (std::size_t i = 0; i < baytlar.size(); ++i)
        baytlar[i] = static_cast<unsigned char>(sayi >> (8 * i));
#else
    std::size_t alinan = 0;
    while (alinan < baytlar.size()) {
        const ssize_t n = ::getrandom(baytlar.data() + alinan, baytlar.size() - alinan, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw OsHatasi(errno, "no random bytes");
        alinan += static_cast<std::size_t>(n);
    }
#endif
    return baytlar;
}

cekirdek::desenler::Bulucu birebir_bulucu(std::vector<std::u32string> degerler) {
    std::sort(degerler.begin(), degerler.end());
    degerler.erase(std::unique(degerler.begin(), degerler.end()), degerler.end());
    std::erase_if(degerler, [](const std::u32string& d) { return d.empty(); });
    std::stable_sort(degerler.begin(), degerler.end(),
                     [](const std::u32string& a, const std::u32string& b) { return a.size() > b.size(); });
    // One pass over the text finds every value at once; a session may know thousands of values, and searching for
    // each of them separately would read a large text thousands of times.
    auto otomat = std::make_shared<const Otomat>(degerler);
    return [otomat](std::u32string_view metin) { return otomat->bul(metin); };
}

} // namespace detail

Oturum::Oturum(const std::vector<std::string>& kokler, const fs::path& dizin)
    : Oturum(kokler, dizin, detail::rastgele_baytlar()) {}

Oturum::Oturum(const std::vector<std::string>& kokler, const fs::path& dizin, Baytlar onek_baytlari)
    : kokler_(yol::kokler(kokler)), ayar_yolu_(dizin / yollar::AYARLAR), olay_yolu_(dizin / yollar::OLAYLAR),
      onek_(detail::onek_yap(onek_baytlari)) {}

std::optional<std::pair<std::string, std::string>> Oturum::turu(std::u32string_view yer_tutucu) const {
    const auto y = turu_.find(yer_tutucu);
    if (y == turu_.end())
        return std::nullopt;
    return y->second;
}

ayar_dosyasi::Ayarlar Oturum::ayarlar() const {
    ayar_dosyasi::Yukleme y = ayar_dosyasi::yukle(ayar_yolu_);
    if (y.bozuk)
        gunlukcu().warning("settings file was unreadable; defaults in use");
    return std::move(y.ayarlar);
}

std::vector<Kural> Oturum::bilinen_kurallar() const {
    // Groups by (type, label), in the order their first placeholder was issued.
    std::vector<std::pair<std::pair<std::string, std::string>, std::vector<std::u32string>>> gruplar;
    for (const auto& [yer_tutucu, deger] : eslesme_) {
        if (deger.empty())
            continue; // it would match everywhere
        const auto t = turu_.find(yer_tutucu);
        if (t == turu_.end())
            continue;
        auto g = std::find_if(gruplar.begin(), gruplar.end(), [&](const auto& x) { return x.first == t->second; });
        if (g == gruplar.end()) {
            gruplar.push_back({t->second, {}});
            g = std::prev(gruplar.end());
        }
        g->second.emplace_back(deger);
    }
    std::vector<Kural> kurallar;
    for (auto& [anahtar, degerler] : gruplar) {
        Kural k;
        k.tur = anahtar.first;
        k.etiket = anahtar.second;
        k.bul = detail::birebir_bulucu(std::move(degerler));
        kurallar.push_back(std::move(k));
    }
    return kurallar;
}

std::vector<Kural> Oturum::kurallar() const {
    const ayar_dosyasi::Ayarlar a = ayarlar();
    std::vector<Kural> kurallar = bilinen_kurallar();
    std::vector<Kural> etkin = cekirdek::desenler::kurallari_kur(a.kapali_turler, a.sozluk);
    kurallar.insert(kurallar.end(), std::make_move_iterator(etkin.begin()), std::make_move_iterator(etkin.end()));
    return kurallar;
}

void Oturum::yer_tutuculari_gor(std::u32string_view metin) {
    const std::u32string bas = U"[" + onek_;
    yer_tutucular(metin, [&](std::u32string_view y) {
        if (y.starts_with(bas) && !eslesme_.iceriyor_mu(y))
            ayrilmis_.emplace(y);
    });
}

Oturum::Maskeleme Oturum::maskele(std::u32string_view metin) {
    yer_tutuculari_gor(metin);
    const std::vector<cekirdek::tespit::Bulgu> bulgular = cekirdek::tespit::tespit(metin, kurallar());
    const std::vector<std::u32string> ayrilmis(ayrilmis_.begin(), ayrilmis_.end());
    cekirdek::maskele::Maskeli m = cekirdek::maskele::maskele(metin, bulgular, eslesme_, onek_, ayrilmis);
    eslesme_ = std::move(m.eslesme);

    // Value -> placeholder of the new mapping; the first (type, label) recorded for a placeholder stays.
    std::map<std::u32string_view, std::u32string_view> ters;
    for (const auto& [yer_tutucu, deger] : eslesme_)
        ters.emplace(deger, yer_tutucu);
    Maskeleme sonuc{std::move(m.metin), {}};
    for (const cekirdek::tespit::Bulgu& b : bulgular) {
        const auto y = ters.find(metin.substr(b.bas, b.son - b.bas));
        if (y != ters.end() && !turu_.contains(y->second))
            turu_.emplace(std::u32string(y->second), std::pair{b.tur, b.etiket});
        auto s =
            std::find_if(sonuc.sayimlar.begin(), sonuc.sayimlar.end(), [&](const auto& x) { return x.first == b.tur; });
        if (s == sonuc.sayimlar.end())
            sonuc.sayimlar.emplace_back(b.tur, 1);
        else
            ++s->second;
    }
    return sonuc;
}

Oturum::GeriCozum Oturum::geri_coz(std::u32string_view metin) {
    yer_tutuculari_gor(metin);
    GeriCozum sonuc;
    const std::u32string bas = U"[" + onek_;
    yer_tutucular(metin, [&](std::u32string_view y) {
        if (eslesme_.iceriyor_mu(y))
            ++sonuc.sayi;
        else if (y.starts_with(bas) &&
                 std::find(sonuc.bilinmeyen.begin(), sonuc.bilinmeyen.end(), y) == sonuc.bilinmeyen.end())
            sonuc.bilinmeyen.emplace_back(y);
    });
    sonuc.metin = cekirdek::maskele::geri_coz(metin, eslesme_);
    return sonuc;
}

void Oturum::olay(std::string_view olay, const cekirdek::olaylar::Sayimlar& turler) const {
    try {
        cekirdek::olaylar::yaz(olay_yolu_, olay, std::string("mcp"), turler);
    } catch (const OsHatasi& h) {
        // The type name only: an OS error's text may carry the path.
        gunlukcu().error("event not written: %s", h.tur_adi());
    }
}

fs::path Oturum::yol(std::string_view verilen) const {
    return yol::denetle(kokler_, verilen);
}

} // namespace ormivast::mcp
