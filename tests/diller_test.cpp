// The delivered language files against the code: every key the code uses, written out or built at run time from
// an id list, is in both files, and both files hold the same keys with texts that `D` can fill.
//
// Keys are found by scanning the sources under ormivast/: the string literal a `D(` call starts with, and every
// other literal shaped like a key of a known family ("tur.eposta"). A literal ending in "." is a family whose keys
// are built at run time; its ids come from the table `CALISMA_AILELERI` below, and a family missing there fails.

#include "ormivast/cekirdek/desenler.h"
#include "ormivast/cekirdek/hedef.h"
#include "ormivast/cekirdek/olaylar.h"
#include "ormivast/ceviri.h"
#include "tests/gecici_klasor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

namespace fs = std::filesystem;
namespace c = ormivast::ceviri;

namespace {

const fs::path KAYNAK = ORMIVAST_KAYNAK;
const fs::path DILLER = KAYNAK / "ormivast" / "diller";

// The families of keys built at run time: prefix to the ids that follow it.
std::map<std::string, std::vector<std::string>> calisma_aileleri() {
    namespace h = ormivast::cekirdek::hedef;
    std::vector<std::string> hedefler;
    const auto ekle = [&](std::string_view ai) {
        if (std::find(hedefler.begin(), hedefler.end(), ai) == hedefler.end())
            hedefler.emplace_back(ai);
    };
    for (const auto& m : h::MASAUSTU)
        ekle(m.ai);
    for (const auto& s : h::SITELER)
        ekle(s.ai);
    for (const auto& a : h::ADRESLER)
        ekle(a.ai);
    ekle("mcp"); // the target of the MCP role's events
    const auto& turler = ormivast::cekirdek::desenler::TURLER();
    const auto& olaylar = ormivast::cekirdek::olaylar::OLAYLAR;
    return {
        {"tur.", turler},
        {"ornek.", turler},
        {"hedef.", hedefler},
        {"olay.", {olaylar.begin(), olaylar.end()}},
        {"dil.", c::diller(DILLER)},
        {"ayarlar.tema.", {"sistem", "acik", "koyu"}},        // the theme choices of the settings
        {"tepsi.ipucu.", {"duraklatildi", "bulgu", "etkin"}}, // the tray states
    };
}

struct Kullanim {
    std::set<std::string> anahtarlar; // keys written out
    std::set<std::string> onekler;    // families built at run time
};

bool ad_karakteri(char k) {
    return std::isalnum(static_cast<unsigned char>(k)) || k == '_';
}

// The narrow string literals of C++ source, each with whether it is the first argument of a `D(` call. Comments,
// character literals, raw strings and prefixed literals (u8"", U"", L"") are skipped.
std::vector<std::pair<std::string, bool>> literaller(std::string_view s) {
    std::vector<std::pair<std::string, bool>> sonuc;
    const auto d_cagrisi = [&](std::size_t tirnak) {
        std::string_view once = s.substr(0, tirnak);
        const auto kirp = [&] {
            while (!once.empty() && std::isspace(static_cast<unsigned char>(once.back())))
                once.remove_suffix(1);
        };
        kirp();
        if (!once.ends_with("("))
            return false;
        once.remove_suffix(1);
        kirp();
        for (std::string_view sarici : {"std::string", "std::string_view", "QString"})
            if (once.ends_with(sarici)) {
                once.remove_suffix(sarici.size());
                kirp();
                if (!once.ends_with("("))
                    return false;
                once.remove_suffix(1);
                kirp();
                break;
            }
        return once.ends_with("D") && (once.size() == 1 || !ad_karakteri(once[once.size() - 2]));
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s.substr(i, 2) == "//") {
            i = std::min(s.find('\n', i), s.size());
        } else if (s.substr(i, 2) == "/*") {
            const std::size_t son = s.find("*/", i + 2);
            i = son == std::string_view::npos ? s.size() : son + 1;
        } else if (s[i] == '\'' &&
                   !(i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1])))) { // 1'000 is a number
            for (++i; i < s.size() && s[i] != '\''; ++i)
                i += s[i] == '\\';
        } else if (s[i] == '"') {
            const bool onekli = i > 0 && ad_karakteri(s[i - 1]);
            if (onekli && s[i - 1] == 'R') {
                const std::size_t ac = s.find('(', i);
                const std::string son = ")" + std::string(s.substr(i + 1, ac - i - 1)) + "\"";
                const std::size_t bitis = ac == std::string_view::npos ? ac : s.find(son, ac);
                i = bitis == std::string_view::npos ? s.size() : bitis + son.size() - 1;
                continue;
            }
            std::string metin;
            std::size_t j = i + 1;
            for (; j < s.size() && s[j] != '"'; ++j) {
                if (s[j] == '\\')
                    metin += s[j++];
                metin += s[j];
            }
            if (!onekli)
                sonuc.emplace_back(metin, d_cagrisi(i));
            i = j;
        }
    }
    return sonuc;
}

// Sorts the literals of `kaynak` into keys and run-time families. `aileler` are the first segments that make a
// literal outside a `D(` call count as a key.
void tara(std::string_view kaynak, const std::set<std::string>& aileler, Kullanim& k) {
    static const std::regex bicim(R"([a-z][a-z0-9_]*(\.[a-z0-9_]+)*\.?)");
    static const std::set<std::string> uzantilar = {"json", "jsonl", "log", "lock", "tmp", "bozuk", "md",
                                                    "html", "qm",    "exe", "svg",  "png", "ico",   "txt"};
    for (const auto& [metin, d_icinde] : literaller(kaynak)) {
        if (!std::regex_match(metin, bicim) || metin.find('.') == std::string::npos)
            continue;
        const std::string ilk = metin.substr(0, metin.find('.'));
        const std::string son = metin.substr(metin.rfind('.') + 1);
        if (!d_icinde && (!aileler.contains(ilk) || uzantilar.contains(son)))
            continue;
        (metin.ends_with('.') ? k.onekler : k.anahtarlar).insert(metin);
    }
}

nlohmann::ordered_json dil_dosyasi(std::string_view kod) {
    const std::string icerik = ormivast::test::dosya_oku(DILLER / (std::string(kod) + ".json"));
    EXPECT_FALSE(icerik.starts_with("\xEF\xBB\xBF")) << kod;
    return nlohmann::ordered_json::parse(icerik);
}

std::set<std::string> alan_adlari(const std::string& metin) {
    static const std::regex alan(R"(\{([A-Za-z_][A-Za-z0-9_]*)\})");
    std::set<std::string> adlar;
    for (auto it = std::sregex_iterator(metin.begin(), metin.end(), alan); it != std::sregex_iterator(); ++it)
        adlar.insert((*it)[1]);
    return adlar;
}

} // namespace

TEST(DilDosyalari, ScannerFindsKeysAndFamilies) {
    Kullanim k;
    tara(R"x(
        auto a = D("tur." + id);
        auto b = D("hata.tepsi_yok", {{"n", 1}});
        auto c = D(std::string("olay.") + kind);
        // D("yorum.anahtar") and "tur.yorum" are comments
        /* "tur.blok" */
        const char* dosya = "olaylar.jsonl";
        const char* kayitci = "ormivast.ceviri";
        const std::string onek = "ayarlar.tema.";
        const char* satir[] = {"ayarlar.genel", "baska.aile"};
        auto e = DD("xyz.degil");
        auto u = U"tur.genis";
        char t = '"';
        auto f = D("menubar.dosya");
    )x",
         {"tur", "hata", "olay", "ayarlar", "olaylar"}, k);
    EXPECT_THAT(k.anahtarlar, ::testing::ElementsAre("ayarlar.genel", "hata.tepsi_yok", "menubar.dosya"));
    EXPECT_THAT(k.onekler, ::testing::ElementsAre("ayarlar.tema.", "olay.", "tur."));
}

TEST(DilDosyalari, BothFilesHoldTheSameKeysWithFillableTexts) {
    const auto en = dil_dosyasi("en");
    const auto tr = dil_dosyasi("tr");
    ASSERT_TRUE(en.is_object() && tr.is_object());
    std::set<std::string> en_anahtarlar, tr_anahtarlar;
    for (const auto& [a, m] : en.items())
        en_anahtarlar.insert(a);
    for (const auto& [a, m] : tr.items())
        tr_anahtarlar.insert(a);
    EXPECT_EQ(en_anahtarlar, tr_anahtarlar);

    static const std::regex anahtar_bicimi(R"([a-z][a-z0-9_]*(\.[a-z0-9_]+)+)");
    for (const auto& [a, m] : en.items()) {
        EXPECT_TRUE(std::regex_match(a, anahtar_bicimi)) << a;
        if (!tr.contains(a))
            continue;
        ASSERT_TRUE(m.is_string() && tr[a].is_string()) << a;
        const std::string e = m, t = tr[a];
        EXPECT_FALSE(e.empty() || t.empty()) << a;
        std::set<std::string> adlar = alan_adlari(e);
        adlar.merge(alan_adlari(t));
        std::vector<c::Alan> alanlar;
        for (const auto& ad : adlar)
            alanlar.emplace_back(ad, 1);
        EXPECT_NO_THROW(c::doldur(e, alanlar)) << "en " << a;
        EXPECT_NO_THROW(c::doldur(t, alanlar)) << "tr " << a;
    }
}

TEST(DilDosyalari, EveryKeyTheCodeUsesIsInBothFiles) {
    const auto en = dil_dosyasi("en");
    const auto tr = dil_dosyasi("tr");
    const auto aileler_listesi = calisma_aileleri();

    std::set<std::string> aileler;
    for (const auto& [a, m] : en.items())
        aileler.insert(a.substr(0, a.find('.')));
    for (const auto& [onek, idler] : aileler_listesi)
        aileler.insert(onek.substr(0, onek.find('.')));

    Kullanim k;
    std::size_t dosya_sayisi = 0;
    for (const auto& g : fs::recursive_directory_iterator(KAYNAK / "ormivast")) {
        const auto uzanti = g.path().extension();
        if (uzanti == ".h" || uzanti == ".cpp") {
            tara(ormivast::test::dosya_oku(g.path()), aileler, k);
            ++dosya_sayisi;
        }
    }
    ASSERT_GT(dosya_sayisi, 10u);

    for (const auto& onek : k.onekler)
        EXPECT_TRUE(aileler_listesi.contains(onek))
            << "keys \"" << onek << "…\" are built at run time: add the family's ids to calisma_aileleri()";
    std::set<std::string> gereken = k.anahtarlar;
    for (const auto& [onek, idler] : aileler_listesi) {
        EXPECT_FALSE(idler.empty()) << onek;
        for (const auto& id : idler)
            gereken.insert(onek + id);
    }
    for (const auto& a : gereken) {
        EXPECT_TRUE(en.contains(a)) << "en.json lacks " << a;
        EXPECT_TRUE(tr.contains(a)) << "tr.json lacks " << a;
    }
}
