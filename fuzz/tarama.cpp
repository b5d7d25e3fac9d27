// The scan, masking and restoring over any text. The first byte chooses the input's form: bit 0 reads the text as
// UTF-16LE (lone surrogates kept, as clipboard text has them) instead of UTF-8; with bit 1 set, what comes before
// the first line feed is a tab-separated list of custom terms. Properties:
//   - the findings are sorted, inside the text and never overlap, and the plain patterns and finders find the same
//     as the fast searches that stand in for them;
//   - scanning again with the found values as exact-value rules ahead of the rules (as a session's second read of
//     the same text does) gives the same findings, whether or not the scan is told that those rules give every
//     occurrence of their values; with the values of the text's first half, being told so changes nothing either;
//   - split among threads in pieces of a few characters, the scan finds the same, with the exact-value rules too;
//   - restoring the masked text with its mapping gives the text back, and every value of the mapping stands in the
//     masked text only where a placeholder covers part of it.

#include "fuzz/ortak.h"
#include "ormivast/cekirdek/ayarlar.h"
#include "ormivast/cekirdek/coklu_arama.h"
#include "ormivast/cekirdek/desenler.h"
#include "ormivast/cekirdek/maskele.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/cekirdek/paralel.h"
#include "ormivast/cekirdek/tespit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using ormivast::fuzz::gerek;
namespace cekirdek = ormivast::cekirdek;
using cekirdek::desenler::Kural;
using cekirdek::tespit::Bulgu;

struct Girdi {
    std::u32string metin;
    std::vector<std::string> terimler;
};

Girdi coz(std::string_view veri) {
    Girdi g;
    if (veri.empty())
        return g;
    const auto bayrak = static_cast<unsigned char>(veri[0]);
    veri.remove_prefix(1);
    if (bayrak & 2) {
        const std::size_t son = std::min(veri.find('\n'), veri.size());
        std::vector<std::string> ham;
        for (std::size_t i = 0; i <= son;) {
            const std::size_t j = std::min(veri.find('\t', i), son);
            ham.emplace_back(veri.substr(i, j - i));
            i = j + 1;
        }
        g.terimler = cekirdek::ayarlar::temiz_sozluk(ham);
        veri.remove_prefix(std::min(son + 1, veri.size()));
    }
    if (bayrak & 1) {
        std::u16string birimler(veri.size() / 2, u'\0');
        for (std::size_t i = 0; i < birimler.size(); ++i)
            birimler[i] = static_cast<char16_t>(static_cast<unsigned char>(veri[2 * i]) |
                                                static_cast<unsigned char>(veri[2 * i + 1]) << 8);
        g.metin = cekirdek::metin::utf16_den(birimler);
    } else {
        g.metin = cekirdek::metin::utf8_den(veri);
    }
    return g;
}

// The found values as exact-value rules, one per (type, label) in the order of their first finding, as a session
// keeps them after masking.
std::vector<Kural> bilinen_kurallar(std::u32string_view metin, const std::vector<Bulgu>& bulgular) {
    std::vector<std::pair<std::string, std::string>> anahtarlar;
    std::vector<std::vector<std::u32string>> gruplar;
    for (const Bulgu& b : bulgular) {
        if (b.bas == b.son)
            continue;
        const std::pair<std::string, std::string> anahtar{b.tur, b.etiket};
        const auto g =
            static_cast<std::size_t>(std::find(anahtarlar.begin(), anahtarlar.end(), anahtar) - anahtarlar.begin());
        if (g == anahtarlar.size()) {
            anahtarlar.push_back(anahtar);
            gruplar.emplace_back();
        }
        gruplar[g].emplace_back(metin.substr(b.bas, b.son - b.bas));
    }
    const auto degerler = std::make_shared<const cekirdek::coklu_arama::BilinenDegerler>(std::move(gruplar));
    std::vector<Kural> kurallar;
    for (std::size_t g = 0; g < anahtarlar.size(); ++g) {
        Kural k;
        k.tur = anahtarlar[g].first;
        k.etiket = anahtarlar[g].second;
        k.bul = [degerler, g](std::u32string_view m) { return degerler->bul(m)[g]; };
        kurallar.push_back(std::move(k));
    }
    return kurallar;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
    const Girdi g = coz(std::string_view(reinterpret_cast<const char*>(veri), boyut));
    const std::u32string& metin = g.metin;
    const std::vector<Kural> kurallar = cekirdek::desenler::kurallari_kur({}, g.terimler);

    const std::vector<Bulgu> bulgular = cekirdek::tespit::tespit(metin, kurallar);
    for (std::size_t i = 0; i < bulgular.size(); ++i) {
        gerek(bulgular[i].bas <= bulgular[i].son && bulgular[i].son <= metin.size(), "a finding lies in the text");
        gerek(i == 0 || bulgular[i - 1].son <= bulgular[i].bas, "findings are sorted and never overlap");
    }

    std::vector<Kural> yavas = kurallar;
    for (Kural& k : yavas) {
        k.hizli = nullptr;
        k.hizli_bul = nullptr;
    }
    gerek(cekirdek::tespit::tespit(metin, yavas) == bulgular, "the fast searches find what the plain ones find");

    std::vector<Kural> ikinci = bilinen_kurallar(metin, bulgular);
    ikinci.insert(ikinci.end(), kurallar.begin(), kurallar.end());
    gerek(cekirdek::tespit::tespit(metin, ikinci) == bulgular, "a second scan with the found values finds the same");
    // Told that they give every occurrence of their values, the scan trusts them instead of looking again.
    for (std::size_t r = 0; r + kurallar.size() < ikinci.size(); ++r)
        ikinci[r].her_yer = true;
    gerek(cekirdek::tespit::tespit(metin, ikinci) == bulgular, "trusting the exact-value rules changes nothing");
    {
        const cekirdek::paralel::detail::AyarKapsami ayar({4, 1 + metin.size() % 16});
        gerek(cekirdek::tespit::tespit(metin, kurallar) == bulgular, "split among threads, the scan finds the same");
        gerek(cekirdek::tespit::tespit(metin, ikinci) == bulgular, "split among threads, a second scan too");
    }
    // Where a look at the text shows the repeat search would find just the findings, it is left out; done in full,
    // it finds the same.
    cekirdek::tespit::detail::tekrar_kestirmesi(false);
    gerek(cekirdek::tespit::tespit(metin, kurallar) == bulgular, "the repeat search done in full finds the same");
    cekirdek::tespit::detail::tekrar_kestirmesi(true);
    // The same where they hold the values of another text (the first half of this one), which may stand here only
    // in part, inside other findings or under other types.
    const std::u32string_view yari = std::u32string_view(metin).substr(0, metin.size() / 2);
    std::vector<Kural> yarim = bilinen_kurallar(yari, cekirdek::tespit::tespit(yari, kurallar));
    const std::size_t bilinen_sayisi = yarim.size();
    yarim.insert(yarim.end(), kurallar.begin(), kurallar.end());
    const std::vector<Bulgu> aranan = cekirdek::tespit::tespit(metin, yarim);
    for (std::size_t r = 0; r < bilinen_sayisi; ++r)
        yarim[r].her_yer = true;
    gerek(cekirdek::tespit::tespit(metin, yarim) == aranan, "trusting another text's exact values changes nothing");

    const cekirdek::maskele::Maskeli m = cekirdek::maskele::maskele(metin, bulgular);
    gerek(cekirdek::maskele::geri_coz(m.metin, m.eslesme) == metin, "restoring gives the text back");

    // Where each placeholder stands in the masked text.
    std::map<std::u32string_view, std::u32string_view> yer_tutucusu; // value -> placeholder
    for (const auto& [yer_tutucu, deger] : m.eslesme)
        yer_tutucusu[deger] = yer_tutucu;
    std::vector<std::pair<std::size_t, std::size_t>> yerler;
    std::size_t son = 0, maskeli_son = 0; // where the last finding ended, in the text and in the masked text
    for (const Bulgu& b : bulgular) {
        const std::u32string_view deger = std::u32string_view(metin).substr(b.bas, b.son - b.bas);
        const auto y = yer_tutucusu.find(deger);
        gerek(y != yer_tutucusu.end(), "every found value has a placeholder");
        const std::size_t bas = maskeli_son + (b.bas - son);
        gerek(std::u32string_view(m.metin).substr(bas, y->second.size()) == y->second,
              "a placeholder stands where its value stood");
        yerler.emplace_back(bas, bas + y->second.size());
        son = b.son;
        maskeli_son = yerler.back().second;
    }
    for (const auto& [yer_tutucu, deger] : m.eslesme) {
        if (deger.empty())
            continue;
        for (std::size_t i = m.metin.find(deger); i != std::u32string::npos; i = m.metin.find(deger, i + 1)) {
            const auto y = std::lower_bound(yerler.begin(), yerler.end(), std::pair{i + deger.size(), std::size_t{0}});
            gerek(y != yerler.begin() && std::prev(y)->second > i, "no found value is left in the masked text");
        }
    }
    return 0;
}
