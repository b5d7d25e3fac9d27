#include "ormivast/mcp/metin_araclari.h"

#include "ormivast/cekirdek/duzenli.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/cekirdek/paralel.h"
#include "ormivast/cekirdek/tespit.h"
#include "ormivast/mcp_protokol/json_metni.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ormivast::mcp {

namespace {

Json sayim_nesnesi(const cekirdek::olaylar::Sayimlar& sayimlar) {
    Json nesne = Json::object();
    for (const auto& [tur, sayi] : sayimlar)
        nesne[tur] = sayi;
    return nesne;
}

// A text as it stands in the result's JSON, itself held in a JSON string: escaped twice, without the outer quotes.
std::string iki_kez_kacisli(const std::string& s) {
    std::string o;
    json_metni::metin_olarak_yaz(o, Json(s));
    return o.substr(1, o.size() - 2);
}

std::size_t basamak(std::size_t n) {
    std::size_t b = 1;
    for (; n >= 10; n /= 10)
        ++b;
    return b;
}

void sayi_ekle(char*& p, std::size_t n) {
    p = std::to_chars(p, p + 20, n).ptr;
}

void ekle(char*& p, std::string_view s) {
    p = std::copy(s.begin(), s.end(), p);
}

// Calls `f(metin, dar)` with the text of a request decoded into the session's buffer and its narrow copy for the
// scan, made while each stretch was in the cache (null when it could not be): well-formed UTF-8, as JSON text is, in
// stretches side by side; anything else the lenient way, without the copy. A text the reading of the request decoded
// already (`hazirlik`) is taken as it stands.
template <class F> auto cozulmus(const Oturum& oturum, std::string_view text, MetinHazirligi* hazirlik, F f) {
    if (std::optional<MetinHazirligi::Hazir> hazir = hazirlik ? hazirlik->al(text) : std::nullopt)
        return f(hazir->metin, std::move(hazir->dar));
    const Oturum::MetinTamponu tampon = oturum.metin_tamponu();
    std::unique_ptr<unsigned char[]> dar;
    if (const std::optional<std::u32string_view> kati = cekirdek::duzenli::daraltarak_coz(text, tampon.metin, dar))
        return f(*kati, std::move(dar));
    tampon.metin = cekirdek::metin::utf8_den(text);
    return f(std::u32string_view(tampon.metin), std::unique_ptr<unsigned char[]>());
}

// The findings of a text (with its narrow copy, or null), over the session's rules.
std::vector<cekirdek::tespit::Bulgu> tara(const Oturum& oturum, std::u32string_view metin,
                                          std::unique_ptr<unsigned char[]> dar) {
    auto konu = std::make_unique<const cekirdek::duzenli::Konu>(metin, std::move(dar));
    const std::vector<cekirdek::desenler::Kural> kurallar = oturum.kurallar(metin, konu->dar());
    return cekirdek::tespit::tespit(std::move(konu), kurallar);
}

// The longest a type's name is written in scan_text's result.
std::size_t en_uzun_tur_yazilisi() {
    static const std::size_t en_uzun = [] {
        std::size_t n = 0;
        for (const std::string& t : cekirdek::desenler::TURLER())
            n = std::max(n, iki_kez_kacisli(t).size());
        return n;
    }();
    return en_uzun;
}

// scan_text's result, the findings of a text of `uzunluk` code points, written as scan_text_yaz writes it.
void sonuc_yaz(std::string& cikis, const std::vector<cekirdek::tespit::Bulgu>& bulgular, std::size_t uzunluk) {
    // The bytes of json_metni::metin_olarak_yaz on the object with two-space indents: every line end written as
    // \n and every quote as \".
    static constexpr std::string_view BAS = R"("{\n  \"findings\": )";
    static constexpr std::string_view BULGU_BAS = R"(    {\n      \"type\": )";
    static constexpr std::string_view BASLANGIC = R"(,\n      \"start\": )";
    static constexpr std::string_view SON = R"(,\n      \"end\": )";
    static constexpr std::string_view BULGU_SON = R"(\n    })";
    static constexpr std::string_view ARA = R"(,\n)";
    static constexpr std::string_view SAT = R"(\n)";
    static constexpr std::string_view DIZI_SON = R"(\n  ])";
    static constexpr std::string_view SAYIMLAR = R"(,\n  \"counts\": )";
    static constexpr std::string_view SAYIM_BAS = R"(    )";
    static constexpr std::string_view IKI_NOKTA = ": ";
    static constexpr std::string_view NESNE_SON = R"(\n  })";
    static constexpr std::string_view KAPANIS = R"(\n}")";

    // The findings one after the other, each after the separator when it is not the first: measured, then written
    // into their place, a long list in stretches side by side. Measuring a stretch also sorts out its types, in
    // the order of their first finding there (names are interned, so telling two apart is comparing two pointers);
    // the stretches' types, in the stretches' order, are the types of the whole list in the order of their first
    // finding, each with its written form and count.
    struct Tur {
        cekirdek::desenler::Ad ad;
        std::size_t sayi = 0;
        std::string yazilis{};
    };
    struct Dilim {
        std::vector<Tur> turler{};
        std::vector<std::uint32_t> genel{}; // each of the stretch's types by its place in `turler` below
        std::size_t sabit = 0;              // its bytes but for the types' written forms
    };
    const std::size_t parca = std::min(cekirdek::paralel::parca_sayisi(uzunluk), bulgular.size() / 256 + 1);
    std::vector<Dilim> dilimler(parca);
    std::vector<std::uint32_t> tur_no(bulgular.size()); // each finding's type by its place in its stretch's types
    const auto olc = [&](std::size_t k, std::size_t ilk, std::size_t son) {
        Dilim& d = dilimler[k];
        std::size_t t = 0;
        for (std::size_t i = ilk; i < son; ++i) {
            const cekirdek::desenler::Ad& ad = bulgular[i].tur;
            if (t == d.turler.size() || d.turler[t].ad != ad) {
                t = 0;
                while (t < d.turler.size() && d.turler[t].ad != ad)
                    ++t;
                if (t == d.turler.size())
                    d.turler.push_back({ad});
            }
            ++d.turler[t].sayi;
            tur_no[i] = static_cast<std::uint32_t>(t);
            d.sabit += (i > 0 ? ARA.size() : 0) + BULGU_BAS.size() + BASLANGIC.size() + basamak(bulgular[i].bas) +
                       SON.size() + basamak(bulgular[i].son) + BULGU_SON.size();
        }
    };
    const std::size_t bas = cikis.size();
    if (parca == 1) {
        olc(0, 0, bulgular.size());
    } else {
        // A long list's room is made ready beside the measuring, as one piece more, the first to be taken: as long
        // as the result can be with findings of that many digits and types of the longest name, so once the
        // findings are measured it only has its end cut. (Made ready afterwards, the room of a megabyte-long answer
        // was filled by one thread while the others waited.)
        const std::size_t tur_ust = en_uzun_tur_yazilisi();
        const std::size_t ust = BAS.size() + SAT.size() + DIZI_SON.size() + SAYIMLAR.size() + SAT.size() +
                                NESNE_SON.size() + KAPANIS.size() + 4 +
                                bulgular.size() * (ARA.size() + BULGU_BAS.size() + tur_ust + BASLANGIC.size() +
                                                   SON.size() + 2 * basamak(uzunluk) + BULGU_SON.size()) +
                                cekirdek::desenler::TURLER().size() * (ARA.size() + SAYIM_BAS.size() + tur_ust +
                                                                       IKI_NOKTA.size() + basamak(bulgular.size()));
        cekirdek::paralel::her_biri(parca + 1, [&](std::size_t k) {
            if (k == 0) {
                cikis.reserve(bas + ust + SATIR_SONU_PAYI);
                cikis.resize(bas + ust);
                return;
            }
            olc(k - 1, bulgular.size() * (k - 1) / parca, bulgular.size() * k / parca);
        });
    }
    std::vector<Tur> turler;
    std::vector<std::size_t> yer(parca + 1, 0);
    for (std::size_t k = 0; k < parca; ++k) {
        Dilim& d = dilimler[k];
        yer[k + 1] = yer[k] + d.sabit;
        for (const Tur& yerel : d.turler) {
            std::size_t t = 0;
            while (t < turler.size() && turler[t].ad != yerel.ad)
                ++t;
            if (t == turler.size())
                turler.push_back({yerel.ad, 0, iki_kez_kacisli(yerel.ad)});
            turler[t].sayi += yerel.sayi;
            d.genel.push_back(static_cast<std::uint32_t>(t));
            yer[k + 1] += yerel.sayi * turler[t].yazilis.size();
        }
    }

    std::size_t boy = BAS.size() + yer[parca] + SAYIMLAR.size() + KAPANIS.size() + 4;
    if (!bulgular.empty())
        boy += SAT.size() + DIZI_SON.size() + SAT.size() + NESNE_SON.size() + (turler.size() - 1) * ARA.size();
    for (const Tur& t : turler)
        boy += SAYIM_BAS.size() + t.yazilis.size() + IKI_NOKTA.size() + basamak(t.sayi);

    cikis.reserve(bas + boy + SATIR_SONU_PAYI);
    cikis.resize(bas + boy);
    char* p = cikis.data() + bas;
    ekle(p, BAS);
    if (bulgular.empty()) {
        ekle(p, "[]");
    } else {
        ekle(p, "[");
        ekle(p, SAT);
        char* const bulgular_basi = p;
        cekirdek::paralel::dilim_dilim(bulgular.size(), parca, [&](std::size_t k, std::size_t ilk, std::size_t son) {
            char* q = bulgular_basi + yer[k];
            const std::vector<std::uint32_t>& genel = dilimler[k].genel;
            for (std::size_t i = ilk; i < son; ++i) {
                if (i > 0)
                    ekle(q, ARA);
                ekle(q, BULGU_BAS);
                ekle(q, turler[genel[tur_no[i]]].yazilis);
                ekle(q, BASLANGIC);
                sayi_ekle(q, bulgular[i].bas);
                ekle(q, SON);
                sayi_ekle(q, bulgular[i].son);
                ekle(q, BULGU_SON);
            }
        });
        p += yer[parca];
        ekle(p, DIZI_SON);
    }
    ekle(p, SAYIMLAR);
    // A list of `n` items at the first level: "{}" when empty, else each item on a line of its own.
    const auto liste = [&](std::string_view bos, std::string_view son, std::size_t n, auto oge) {
        if (n == 0) {
            ekle(p, bos);
            return;
        }
        ekle(p, bos.substr(0, 1));
        ekle(p, SAT);
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0)
                ekle(p, ARA);
            oge(i);
        }
        ekle(p, son);
    };
    liste("{}", NESNE_SON, turler.size(), [&](std::size_t t) {
        ekle(p, SAYIM_BAS);
        ekle(p, turler[t].yazilis);
        ekle(p, IKI_NOKTA);
        sayi_ekle(p, turler[t].sayi);
    });
    ekle(p, KAPANIS);
    cikis.resize(static_cast<std::size_t>(p - cikis.data()));
}

} // namespace

void scan_text_yaz(std::string& cikis, const Oturum& oturum, std::string_view text, MetinHazirligi* hazirlik) {
    cozulmus(oturum, text, hazirlik, [&](std::u32string_view metin, std::unique_ptr<unsigned char[]> dar) {
        sonuc_yaz(cikis, tara(oturum, metin, std::move(dar)), metin.size());
    });
}

Json scan_text(const Oturum& oturum, std::string_view text) {
    const std::vector<cekirdek::tespit::Bulgu> bulgular =
        cozulmus(oturum, text, nullptr, [&](std::u32string_view metin, std::unique_ptr<unsigned char[]> dar) {
            return tara(oturum, metin, std::move(dar));
        });
    Json liste = Json::array();
    Json sayimlar = Json::object();
    for (const cekirdek::tespit::Bulgu& b : bulgular) {
        liste.push_back({{"type", b.tur}, {"start", b.bas}, {"end", b.son}});
        Json& sayi = sayimlar[b.tur];
        sayi = sayi.is_null() ? 1 : sayi.get<int>() + 1;
    }
    return {{"findings", std::move(liste)}, {"counts", std::move(sayimlar)}};
}

Json mask_text(Oturum& oturum, std::string_view text, MetinHazirligi* hazirlik) {
    Oturum::Utf8Maskeleme m =
        cozulmus(oturum, text, hazirlik, [&](std::u32string_view metin, std::unique_ptr<unsigned char[]> dar) {
            return oturum.maskele_utf8(metin, std::move(dar));
        });
    if (!m.sayimlar.empty())
        oturum.olay("maskele", m.sayimlar);
    return {{"masked", std::move(m.metin)}, {"counts", sayim_nesnesi(m.sayimlar)}};
}

} // namespace ormivast::mcp
