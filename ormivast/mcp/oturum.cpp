#include "ormivast/mcp/oturum.h"

#include "ormivast/cekirdek/coklu_arama.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/cekirdek/tespit.h"
#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"
#include "ormivast/isletim.h"
#include "ormivast/mcp/yol.h"
#include "ormivast/yollar.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_set>

namespace ormivast::mcp {

namespace fs = std::filesystem;
using cekirdek::desenler::Aralik;
using cekirdek::desenler::Kural;

const gunluk::Gunlukcu& gunlukcu() {
    static const gunluk::Gunlukcu g = gunluk::logger("ormivast.mcp");
    return g;
}

namespace {

// The record of a load, with the session's warning when the file was unreadable and the defaults stand in for it.
cekirdek::ayarlar::Ayarlar bozuksa_uyar(cekirdek::ayarlar::Yukleme y) {
    if (y.bozuk)
        gunlukcu().warning("settings file was unreadable; defaults in use");
    return std::move(y.ayarlar);
}

// The known-value rules of one `kurallar` result share one pass over the text: the first of them to run finds the
// spans of all and each takes its own, as the rules of one scan are run over one text one after the other. A rule
// run a second time on a text, or on another text, starts a new pass.
class OrtakTarama {
public:
    explicit OrtakTarama(std::shared_ptr<const cekirdek::coklu_arama::BilinenDegerler> degerler)
        : degerler_(std::move(degerler)) {}

    // `dar`, when given, is the text's narrow copy, which the search then need not make.
    std::vector<Aralik> al(std::size_t grup, std::u32string_view metin, const unsigned char* dar = nullptr) {
        const std::lock_guard kilit(kilit_);
        if (alindi_.empty() || metin.data() != metin_ || metin.size() != boy_ || alindi_[grup])
            ara(metin, dar);
        alindi_[grup] = true;
        return std::move(araliklar_[grup]);
    }
    // Makes the pass over `metin` now, for the groups' first look-ups over it; `dar` as in `al`.
    void hazirla(std::u32string_view metin, const unsigned char* dar) {
        const std::lock_guard kilit(kilit_);
        ara(metin, dar);
    }

private:
    void ara(std::u32string_view metin, const unsigned char* dar) {
        araliklar_ = degerler_->bul(metin, {}, {}, dar);
        alindi_.assign(araliklar_.size(), false);
        metin_ = metin.data();
        boy_ = metin.size();
    }

    const std::shared_ptr<const cekirdek::coklu_arama::BilinenDegerler> degerler_;
    std::mutex kilit_;
    const char32_t* metin_ = nullptr;
    std::size_t boy_ = 0;
    std::vector<std::vector<Aralik>> araliklar_;
    std::vector<bool> alindi_;
};

// The known-value search over the mapping's own buffer, whose owner it holds: a scan may still run it after the
// mapping it was made from has grown and moved, and the values are never held twice.
std::shared_ptr<const cekirdek::coklu_arama::BilinenDegerler>
bilinen_arama(std::vector<std::vector<std::u32string_view>> gruplar, std::shared_ptr<const void> sahip) {
    struct Paket {
        std::shared_ptr<const void> sahip;
        std::optional<cekirdek::coklu_arama::BilinenDegerler> arama;
    };
    const auto paket = std::make_shared<Paket>();
    paket->sahip = std::move(sahip);
    paket->arama.emplace(std::move(gruplar));
    return {paket, &*paket->arama};
}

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
    if (const int kod = isletim::rastgele_baytlar(baytlar.data(), baytlar.size()))
        throw OsHatasi(kod, "no random bytes");
    return baytlar;
}

cekirdek::desenler::Bulucu birebir_bulucu(std::vector<std::u32string> degerler) {
    std::vector<std::vector<std::u32string>> tek_grup(1);
    tek_grup.front() = std::move(degerler);
    auto bilinen = std::make_shared<const cekirdek::coklu_arama::BilinenDegerler>(std::move(tek_grup));
    return [bilinen](std::u32string_view metin) { return std::move(bilinen->bul(metin).front()); };
}

} // namespace detail

Oturum::Oturum(const std::vector<std::string>& kokler, const fs::path& dizin)
    : Oturum(kokler, dizin, detail::rastgele_baytlar()) {}

Oturum::Oturum(const std::vector<std::string>& kokler, const fs::path& dizin, Baytlar onek_baytlari)
    : kokler_(yol::kokler(kokler)), ayar_yolu_(dizin / yollar::AYARLAR), olay_yolu_(dizin / yollar::OLAYLAR),
      onek_(detail::onek_yap(onek_baytlari)) {}

std::optional<std::pair<std::string, std::string>> Oturum::turu(std::u32string_view yer_tutucu) const {
    const std::lock_guard k(kilit_);
    const auto i = eslesme_.sira(yer_tutucu);
    if (!i || *i >= tur_no_.size() || tur_no_[*i] == TURSUZ)
        return std::nullopt;
    return turler_[tur_no_[*i]];
}

std::size_t Oturum::yer_tutucu_sayisi() const {
    const std::lock_guard k(kilit_);
    return eslesme_.size();
}

std::shared_ptr<const Oturum::Etkin> Oturum::etkin() const {
    // The file is read on every call, and what is made from it (the record, and the rules, costly with many custom
    // terms) is made again whenever its bytes are not those it was made from: a change that leaves the file's time
    // and size as they were still counts. A file that cannot be read fails the call here as its loading would.
    const std::optional<std::string> bayt = cekirdek::ayarlar::baytlar(ayar_yolu_);
    const std::lock_guard k(etkin_kilidi_);
    if (!etkin_ || etkin_->bayt != bayt) {
        auto yeni = std::make_shared<Etkin>();
        cekirdek::ayarlar::Yukleme y = cekirdek::ayarlar::yukle(ayar_yolu_);
        yeni->bayt = std::move(y.bayt);
        yeni->ayarlar = bozuksa_uyar(std::move(y));
        yeni->kurallar = cekirdek::desenler::kurallari_kur(yeni->ayarlar.kapali_turler, yeni->ayarlar.sozluk);
        etkin_ = std::move(yeni);
    }
    return etkin_;
}

cekirdek::ayarlar::Ayarlar Oturum::ayarlar() const {
    return etkin()->ayarlar;
}

cekirdek::ayarlar::Ayarlar
Oturum::ayarlari_degistir(const std::function<void(cekirdek::ayarlar::Ayarlar&)>& degisiklik) const {
    return bozuksa_uyar(cekirdek::ayarlar::degistir(ayar_yolu_, degisiklik));
}

std::vector<Kural> Oturum::bilinen_kurallar(const std::u32string_view* metin, const unsigned char* dar) const {
    // The mapping and the types only grow, so their sizes tell whether the values are still those of the cache.
    if (!bilinen_ || bilinen_boyu_ != std::pair{eslesme_.size(), turlu_}) {
        // Groups by (type, label), in the order their first placeholder was issued.
        std::vector<std::pair<std::string, std::string>> anahtarlar;
        std::vector<std::vector<std::u32string_view>> gruplar;   // views of the mapping
        std::vector<std::size_t> grup(turler_.size(), SIZE_MAX); // per place in turler_
        for (std::size_t i = 0; i < eslesme_.size() && i < tur_no_.size(); ++i) {
            const std::u32string_view deger = eslesme_[i].second;
            if (deger.empty() || tur_no_[i] == TURSUZ)
                continue; // an empty value would match everywhere
            std::size_t& g = grup[tur_no_[i]];
            if (g == SIZE_MAX) {
                g = anahtarlar.size();
                anahtarlar.push_back(turler_[tur_no_[i]]);
                gruplar.emplace_back();
            }
            gruplar[g].emplace_back(deger);
        }
        bilinen_ = bilinen_arama(std::move(gruplar), eslesme_.paylas());
        bilinen_anahtarlari_ = std::move(anahtarlar);
        bilinen_boyu_ = {eslesme_.size(), turlu_};
    }
    const auto ortak = std::make_shared<OrtakTarama>(bilinen_);
    if (metin && !bilinen_anahtarlari_.empty())
        ortak->hazirla(*metin, dar);
    std::vector<Kural> kurallar;
    for (std::size_t g = 0; g < bilinen_anahtarlari_.size(); ++g) {
        Kural k;
        k.tur = bilinen_anahtarlari_[g].first;
        k.etiket = bilinen_anahtarlari_[g].second;
        k.bul = [ortak, g](std::u32string_view metin) { return ortak->al(g, metin); };
        // In a scan, over the original text with the narrow copy the scan has made already.
        k.hizli_bul = [ortak, g](const cekirdek::duzenli::Konu& konu) {
            return ortak->al(g, konu.ozgun(), konu.dar());
        };
        k.her_yer = true;
        kurallar.push_back(std::move(k));
    }
    return kurallar;
}

std::vector<Kural> Oturum::tum_kurallar(const std::u32string_view* metin, const unsigned char* dar) const {
    const std::shared_ptr<const Etkin> e = etkin();
    std::vector<Kural> kurallar = bilinen_kurallar(metin, dar);
    kurallar.insert(kurallar.end(), e->kurallar.begin(), e->kurallar.end());
    return kurallar;
}

std::vector<Kural> Oturum::kurallar() const {
    const std::lock_guard k(kilit_);
    return tum_kurallar(nullptr);
}

std::vector<Kural> Oturum::kurallar(std::u32string_view metin, const unsigned char* dar) const {
    const std::lock_guard k(kilit_);
    return tum_kurallar(&metin, dar);
}

void Oturum::yer_tutuculari_gor(std::u32string_view metin) {
    const std::u32string bas = U"[" + onek_;
    cekirdek::maskele::detail::yer_tutuculari_gez(metin, [&](std::size_t b, std::size_t s) {
        const std::u32string_view y = metin.substr(b, s - b);
        if (y.starts_with(bas) && !eslesme_.iceriyor_mu(y))
            ayrilmis_.emplace(y);
    });
}

template <class Sonuc, class Yap>
Sonuc Oturum::maskele_ile(std::u32string_view metin, std::unique_ptr<unsigned char[]> dar, Yap yap) {
    const std::lock_guard k(kilit_);
    yer_tutuculari_gor(metin);
    // The text is prepared for the scan first, so the known values' pass reads the narrow copy the scan reads.
    auto konu = std::make_unique<const cekirdek::duzenli::Konu>(metin, std::move(dar));
    const std::vector<Kural> kurallar = tum_kurallar(&metin, konu->dar());
    const std::vector<cekirdek::tespit::Bulgu> bulgular = cekirdek::tespit::tespit(std::move(konu), kurallar);
    const std::vector<std::u32string> ayrilmis(ayrilmis_.begin(), ayrilmis_.end());
    const std::size_t eski = eslesme_.size();
    std::vector<std::uint32_t> girdiler;
    Sonuc sonuc{yap(metin, bulgular, ayrilmis, girdiler), {}};

    // The (type, label) of each entry just issued is that of its first finding; the older entries have theirs. The
    // counts' types are told apart as the findings' names, by identity (they are interned).
    tur_no_.resize(eslesme_.size(), TURSUZ);
    std::vector<cekirdek::desenler::Ad> sayilan; // the type of each count, in their order
    for (std::size_t i = 0; i < bulgular.size(); ++i) {
        const cekirdek::tespit::Bulgu& b = bulgular[i];
        if (girdiler[i] >= eski && tur_no_[girdiler[i]] == TURSUZ) {
            const std::pair<std::string_view, std::string_view> tur{b.tur, b.etiket};
            auto t = std::find_if(turler_.begin(), turler_.end(),
                                  [&](const auto& x) { return x.first == tur.first && x.second == tur.second; });
            if (t == turler_.end())
                t = turler_.emplace(t, b.tur, b.etiket);
            tur_no_[girdiler[i]] = static_cast<std::uint16_t>(t - turler_.begin());
            ++turlu_;
        }
        const auto s = std::find(sayilan.begin(), sayilan.end(), b.tur);
        if (s == sayilan.end()) {
            sayilan.push_back(b.tur);
            sonuc.sayimlar.emplace_back(b.tur, 1);
        } else {
            ++sonuc.sayimlar[static_cast<std::size_t>(s - sayilan.begin())].second;
        }
    }
    return sonuc;
}

Oturum::Maskeleme Oturum::maskele(std::u32string_view metin) {
    return maskele_ile<Maskeleme>(
        metin, nullptr, [&](std::u32string_view m, const auto& bulgular, const auto& ayrilmis, auto& girdiler) {
            return cekirdek::maskele::maskele_ekle(m, bulgular, eslesme_, onek_, ayrilmis, &girdiler);
        });
}

Oturum::Utf8Maskeleme Oturum::maskele_utf8(std::u32string_view metin, std::unique_ptr<unsigned char[]> dar) {
    return maskele_ile<Utf8Maskeleme>(
        metin, std::move(dar), [&](std::u32string_view m, const auto& bulgular, const auto& ayrilmis, auto& girdiler) {
            return cekirdek::maskele::maskele_ekle_utf8(m, bulgular, eslesme_, onek_, ayrilmis, &girdiler);
        });
}

Oturum::GeriCozum Oturum::geri_coz(std::u32string_view metin) {
    const std::lock_guard k(kilit_);
    yer_tutuculari_gor(metin);
    GeriCozum sonuc;
    const std::u32string bas = U"[" + onek_;
    // Those listed already, as views of the text: a client's text can hold any number of them.
    std::unordered_set<std::u32string_view> listelenen;
    cekirdek::maskele::detail::yer_tutuculari_gez(metin, [&](std::size_t b, std::size_t s) {
        const std::u32string_view y = metin.substr(b, s - b);
        if (eslesme_.iceriyor_mu(y))
            ++sonuc.sayi;
        else if (y.starts_with(bas) && listelenen.insert(y).second)
            sonuc.bilinmeyen.emplace_back(y);
    });
    sonuc.metin = cekirdek::maskele::geri_coz(metin, eslesme_);
    return sonuc;
}

Oturum::MetinTamponu Oturum::metin_tamponu() const {
    return {std::unique_lock(tampon_kilidi_), metin_tamponu_};
}

void Oturum::tamponu_birak() {
    const std::lock_guard k(tampon_kilidi_);
    std::u32string().swap(metin_tamponu_);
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
