#include "bench/metin_uretici.h"
#include "ormivast/cekirdek/desenler.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/cekirdek/paralel.h"
#include "ormivast/cekirdek/tespit.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace d = ormivast::cekirdek::desenler;
namespace t = ormivast::cekirdek::tespit;
namespace duzenli = ormivast::cekirdek::duzenli;
namespace metin = ormivast::cekirdek::metin;
using ormivast::olcum::MetinUretici;

namespace {

// Each finding as (type, value) in UTF-8.
std::vector<std::pair<std::string, std::string>> bul(std::u32string_view s) {
    std::vector<std::pair<std::string, std::string>> o;
    for (const auto& b : t::tespit(s))
        o.emplace_back(b.tur, metin::utf8_ya(s.substr(b.bas, b.son - b.bas)));
    return o;
}

using Bulunan = std::vector<std::pair<std::string, std::string>>;

struct Durum {
    const char* metin;
    Bulunan beklenen;
};

void durumlari_dene(std::initializer_list<Durum> durumlar) {
    for (const auto& d : durumlar)
        EXPECT_EQ(bul(metin::utf8_den(d.metin)), d.beklenen) << d.metin;
}

std::vector<d::Kural> yavas_kurallar() {
    std::vector<d::Kural> k = d::KURALLAR();
    for (auto& kural : k) {
        kural.hizli = nullptr;
        kural.hizli_bul = nullptr;
    }
    return k;
}

} // namespace

TEST(DesenlerTablolar, TypesSetsAndRuleOrder) {
    EXPECT_EQ(d::TURLER(), (std::vector<std::string>{"ozel_anahtar", "api_anahtari", "token", "gizli", "iban",
                                                     "kredi_karti", "tckn", "eposta", "ozel"}));
    EXPECT_EQ(d::KELIME().size(), 63u);
    EXPECT_EQ(d::ALFANUM().size(), 62u);
    EXPECT_TRUE(d::KELIME().icerir(U'_'));
    EXPECT_FALSE(d::ALFANUM().icerir(U'_'));
    EXPECT_FALSE(d::KELIME().icerir(U'\u00e9'));

    const auto& k = d::KURALLAR();
    ASSERT_EQ(k.size(), 16u);
    const std::vector<std::pair<std::string, std::string>> turler = {{"ozel_anahtar", "PRIVATE_KEY"},
                                                                     {"ozel_anahtar", "PRIVATE_KEY"},
                                                                     {"api_anahtari", "API_KEY"},
                                                                     {"api_anahtari", "API_KEY"},
                                                                     {"api_anahtari", "API_KEY"},
                                                                     {"api_anahtari", "API_KEY"},
                                                                     {"api_anahtari", "API_KEY"},
                                                                     {"api_anahtari", "API_KEY"},
                                                                     {"api_anahtari", "API_KEY"},
                                                                     {"api_anahtari", "API_KEY"},
                                                                     {"token", "TOKEN"},
                                                                     {"gizli", "SECRET"},
                                                                     {"iban", "IBAN"},
                                                                     {"kredi_karti", "CARD"},
                                                                     {"tckn", "TCKN"},
                                                                     {"eposta", "EMAIL"}};
    for (std::size_t i = 0; i < k.size(); ++i) {
        EXPECT_EQ(std::make_pair(k[i].tur.str(), k[i].etiket.str()), turler[i]) << i;
        EXPECT_EQ(k[i].grup, 0);
        EXPECT_EQ(k[i].kirp, i == 12 || i == 13) << i;
        EXPECT_EQ(static_cast<bool>(k[i].bul), i == 11 || i == 15) << i;
        EXPECT_EQ(static_cast<bool>(k[i].hizli_bul), i == 11 || i == 15) << i;
        EXPECT_EQ(static_cast<bool>(k[i].desen), !(i == 11 || i == 15)) << i;
        EXPECT_EQ(static_cast<bool>(k[i].dogrula), i >= 11) << i;
        EXPECT_EQ(k[i].sol_sinir, (i >= 2 && i <= 10) || i == 12 ? d::KELIME() : d::Karakterler()) << i;
    }
}

TEST(DesenlerTablolar, RulesCompareByTheirFields) {
    const d::Kural kopya = d::KURALLAR()[4];
    EXPECT_EQ(kopya, d::KURALLAR()[4]);
    EXPECT_NE(d::KURALLAR()[2], d::KURALLAR()[3]);
    d::Kural baska = kopya;
    baska.desen = std::make_shared<const duzenli::Desen>("AKIA");
    EXPECT_NE(baska, kopya);
}

// A name made on several threads at once is one name: equal to its text, to each other, and held once.
TEST(DesenlerTablolar, NamesAreHeldOnceAndCompareByTheirText) {
    std::vector<d::Ad> adlar(8);
    std::vector<std::thread> isciler;
    for (std::size_t i = 0; i < adlar.size(); ++i)
        isciler.emplace_back(
            [&adlar, i] { adlar[i] = i % 2 ? d::Ad(std::string("deneme_adi")) : d::Ad("deneme_adi"); });
    for (auto& t : isciler)
        t.join();
    for (const d::Ad& a : adlar) {
        EXPECT_EQ(a, adlar.front());
        EXPECT_EQ(&a.str(), &adlar.front().str());
        EXPECT_EQ(a, "deneme_adi");
        EXPECT_EQ(a, std::string_view("deneme_adi"));
    }
    EXPECT_NE(d::Ad("deneme_adi"), d::Ad("deneme_ad"));
    EXPECT_NE(d::Ad("deneme_adi"), "Deneme_adi");
    EXPECT_EQ(d::Ad(), d::Ad(""));
    EXPECT_TRUE(d::Ad().empty());
    EXPECT_EQ(d::KURALLAR()[11].tur, d::Ad("gizli"));
}

TEST(DesenlerOzelAnahtar, WholeBlockOrCutOffBlock) {
    const std::string govde = "MIIEvQIBADANBgkqhkiG9w0BAQEFAASC\nBKcwggSjAgEAAoIBAQC7\n";
    const std::string blok = "-----BEGIN RSA PRIVATE KEY-----\n" + govde + "-----END RSA PRIVATE KEY-----";
    durumlari_dene({
        {("key: " + blok + " done").c_str(), {{"ozel_anahtar", blok}}},
        {("x-----BEGIN ENCRYPTED PRIVATE KEY-----\n" + govde + "(end)").c_str(),
         {{"ozel_anahtar", "-----BEGIN ENCRYPTED PRIVATE KEY-----\n" + govde}}},
    });
    // The body between the two lines may hold at most 20,000 characters.
    for (const std::size_t n : {std::size_t{20000}, std::size_t{20001}}) {
        const std::string uzun = "-----BEGIN PRIVATE KEY-----" + std::string(n, '.') + "-----END PRIVATE KEY-----";
        const auto bulunan = bul(metin::utf8_den(uzun));
        ASSERT_EQ(bulunan.size(), 1u);
        EXPECT_EQ(bulunan[0].second.size(),
                  n <= 20000 ? uzun.size() : std::string("-----BEGIN PRIVATE KEY-----").size());
    }
}

TEST(DesenlerApiAnahtari, VendorFormatsAndLeftBoundary) {
    const std::string anthropic = "sk-ant-api03-" + std::string(30, 'a');
    const std::string openai = "sk-proj" + std::string(30, 'B');
    const std::string aws = "AKIAIOSFODNN7EXAMPLE";
    const std::string google = "AIza" + std::string(35, 'x');
    durumlari_dene({
        {anthropic.c_str(), {{"api_anahtari", anthropic}}},
        {("key=" + openai).c_str(), {{"api_anahtari", openai}}},
        {("\"" + aws + "\"").c_str(), {{"api_anahtari", aws}}},
        {(" ASIA" + aws.substr(4)).c_str(), {{"api_anahtari", "ASIA" + aws.substr(4)}}},
        {(aws + "X").c_str(), {}},       // a 17th key character: no word boundary
        {(aws + "\u00e9").c_str(), {}},  // a non-ASCII letter is a word character too
        {("x" + aws).c_str(), {}},       // right after a letter
        {("_" + anthropic).c_str(), {}}, // right after "_"
        {("ghp_" + std::string(36, 'Z')).c_str(), {{"api_anahtari", "ghp_" + std::string(36, 'Z')}}},
        {("ghx_" + std::string(36, 'Z')).c_str(), {}},
        {("github_pat_" + std::string(22, '1')).c_str(), {{"api_anahtari", "github_pat_" + std::string(22, '1')}}},
        {"xoxb-1234567890-abc", {{"api_anahtari", "xoxb-1234567890-abc"}}},
        {(google + "yz").c_str(), {{"api_anahtari", google}}},
        {("sk_live_" + std::string(24, '9')).c_str(), {{"api_anahtari", "sk_live_" + std::string(24, '9')}}},
        {("rk_test_" + std::string(24, 'q')).c_str(), {{"api_anahtari", "rk_test_" + std::string(24, 'q')}}},
    });
}

TEST(DesenlerToken, JsonWebToken) {
    const std::string jwt =
        "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U";
    durumlari_dene({
        {("Bearer " + jwt).c_str(), {{"token", jwt}}},
        {("x" + jwt).c_str(), {}},
        {"eyJhbGciOiJIUzI1NiJ9.eyJzdWIi.short", {}},
    });
}

TEST(DesenlerGizli, AssignmentsThatAreFound) {
    durumlari_dene({
        {"DB_PASSWORD=Sup3rS3cret", {{"gizli", "Sup3rS3cret"}}},
        {"db-password: sup3rs3cret", {{"gizli", "sup3rs3cret"}}},
        {"{\"api_key\": \"abc123x\"}", {{"gizli", "abc123x"}}},
        {"token='q1w2e3r4'", {{"gizli", "q1w2e3r4"}}},
        {"\u015e\u0130FRE: gizli1234", {{"gizli", "gizli1234"}}}, // ŞİFRE with the dotted capital I
        {"Parola   =   abcd1234", {{"gizli", "abcd1234"}}},
        {"password:\nabcd1234", {{"gizli", "abcd1234"}}}, // a line break after the operator
        {"secret\t\"  : xyz98765", {}},                   // spaces before a quote: not the keyword's shape
    });
}

TEST(DesenlerGizli, AssignmentsThatAreNot) {
    durumlari_dene({
        {"dbpassword=Sup3rS3cret", {}},      // a letter joined to the keyword
        {"{\"api_key\": \"abc 123x\"}", {}}, // a quoted value with a space
        {"password=\"abcdefg\"", {}},        // letters only: an identifier
        {"password=\"abcdef1\"", {{"gizli", "abcdef1"}}},
        {"password=abcdef1", {}},   // unquoted needs eight characters
        {"password=\"abcd1\"", {}}, // quoted needs six
        {"password=abababab1", {}}, // fewer than four distinct characters
        {"password=your_pass123", {}},
        {"password=CHANGEME99", {}},
        {"password=$DB_PASS99", {}},
        {"password=settings.db.password", {}},
        {"password    = abcd1234", {}}, // four spaces before the operator
        {"password =    abcd1234", {}}, // four spaces after it
        {"password\n= abcd1234", {}},   // a line break between keyword and operator
        {"password := abcd1234", {}},
        {"if password == abcd1234", {}},
    });
}

// A value longer than any bound a rule had is found whole: an unquoted one runs as far as its characters go, a quoted
// one up to 4,096 characters, and the two open-ended vendor keys as far as their key characters go.
TEST(DesenlerUzunDeger, FoundWhole) {
    const std::string uzun = "Zz9" + std::string(297, 'q');
    const std::string tirnakli = "Zz9" + std::string(217, 'q');
    const std::string en_uzun_tirnakli = "Zz9" + std::string(4093, 'q');
    const std::string anthropic = "sk-ant-" + std::string(240, 'a');
    const std::string openai = "sk-" + std::string(240, 'B');
    durumlari_dene({
        {("password=" + uzun + " next").c_str(), {{"gizli", uzun}}},
        {("password=\"" + tirnakli + "\"").c_str(), {{"gizli", tirnakli}}},
        {("password='" + en_uzun_tirnakli + "'").c_str(), {{"gizli", en_uzun_tirnakli}}},
        {("password='" + en_uzun_tirnakli + "x'").c_str(), {}}, // past 4,096 a stray quote is not a value's end
        {(anthropic + " x").c_str(), {{"api_anahtari", anthropic}}},
        {(openai + ";").c_str(), {{"api_anahtari", openai}}},
    });
    // Operators inside one long run are each looked at, and the run is read once for all of them.
    std::u32string yogun;
    for (int i = 0; i < 20000; ++i)
        yogun += U"password=";
    const auto araliklar = d::detail::gizli_bul(yogun);
    ASSERT_EQ(araliklar.size(), 20000u - 1);
    EXPECT_EQ(araliklar.front(), (d::Aralik{9, yogun.size()}));
}

TEST(DesenlerGizli, FinderGivesValuesInOperatorOrder) {
    const std::u32string s = U"pwd=\"abc123\" token: 'xyz7890' nothing=here";
    EXPECT_EQ(d::detail::gizli_bul(s), (std::vector<d::Aralik>{{5, 11}, {21, 28}}));
    EXPECT_TRUE(d::detail::gizli_bul(U"").empty());
}

TEST(DesenlerEposta, AddressesAndChecks) {
    const std::string yerel64(64, 'a'), yerel65(65, 'a');
    durumlari_dene({
        {"Write to ali.veli+test_1%x-y@Firma.COM.tr.", {{"eposta", "ali.veli+test_1%x-y@Firma.COM.tr"}}},
        {"git@github.com", {}},
        {"NoReply@firma.com", {}},
        {"no-reply@firma.com", {}},
        {"ali@EXAMPLE.org", {}},
        {"ali@test.example", {}},
        {"ali@localhost.example", {}},
        {"ali@mail.example.com", {{"eposta", "ali@mail.example.com"}}},
        {(yerel64 + "@firma.com").c_str(), {{"eposta", yerel64 + "@firma.com"}}},
        {(yerel65 + "@firma.com").c_str(), {}},
        {"@firma.com", {}},
        {"(@firma.com", {}},
        {"ali@f\u00efrma.com", {}},
        {"ali@firma.c", {}},
        {"ali@a.b.c.d.e.f.g.h.i.com", {}},
    });
    EXPECT_EQ(d::detail::eposta_bul(U"a@b.cd x@y.zw"), (std::vector<d::Aralik>{{0, 6}, {7, 13}}));
}

TEST(DesenlerSayilar, IbanCardAndIdentityNumber) {
    durumlari_dene({
        {"IBAN: TR33 0006 1005 1978 6457 8413 26.", {{"iban", "TR33 0006 1005 1978 6457 8413 26"}}},
        {"xGB82WEST12345698765432", {}},
        {"kart 4111 1111 1111 1111 ile", {{"kredi_karti", "4111 1111 1111 1111"}}},
        {"kart 4111-1111-1111-1111-", {}},
        {"no 10000000146.", {{"tckn", "10000000146"}}},
        {"no 010000000146", {}},
    });
}

// The fast searches must find exactly the matches of their patterns, compared from every start (sampled on long
// texts) and along the chain of matches a scan follows.
void hizli_aramayi_karsilastir(const d::Kural& kural, std::size_t kural_no, const std::u32string& s) {
    const duzenli::Konu konu(s);
    const d::Arayici hizli = kural.hizli(konu);
    duzenli::Eslesme bulunan;
    const auto ayni = [&](std::size_t bas) {
        const auto beklenen = kural.desen->ara(konu, bas);
        const bool var = hizli(bas, bulunan);
        EXPECT_EQ(beklenen.has_value(), var) << "rule " << kural_no + 1 << " from " << bas;
        if (beklenen && var) {
            EXPECT_EQ(beklenen->gruplar, bulunan.gruplar) << "rule " << kural_no + 1 << " from " << bas;
        }
        return beklenen ? beklenen->son() : s.size() + 1;
    };
    for (std::size_t bas = 0; bas <= s.size(); bas = ayni(bas))
        ;
    const std::size_t adim = s.size() > 2000 ? 89 : 1;
    for (std::size_t bas = 0; bas <= s.size(); bas += adim)
        ayni(bas);
}

// A length near one of the limits of a repeat, or anywhere between them.
std::size_t sinira_yakin(MetinUretici& u, std::size_t alt, std::size_t ust) {
    switch (u.sayi(4)) {
    case 0:
        return alt - 1 + u.sayi(3);
    case 1:
        return ust - 1 + u.sayi(3);
    default:
        return u.arada(alt, ust);
    }
}

std::u32string parcalardan(MetinUretici& u, std::initializer_list<std::u32string_view> parcalar, std::size_t en_cok) {
    std::u32string s;
    for (std::size_t k = u.arada(1, en_cok); k > 0; --k)
        s += parcalar.begin()[u.sayi(parcalar.size())];
    return s;
}

// The secret finder written with G_ANAHTAR and G_DEGER, step by step.
std::vector<d::Aralik> gizli_bul_desenle(std::u32string_view s) {
    const duzenli::Konu konu(s);
    std::vector<d::Aralik> o;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != U':' && s[i] != U'=')
            continue;
        std::size_t j = i;
        while (j > 0 && std::u32string_view(U" \t\"'").find(s[j - 1]) != std::u32string_view::npos)
            --j;
        if (j == 0 || std::u32string_view(U"ADENTYadenty").find(s[j - 1]) == std::u32string_view::npos)
            continue;
        const auto anahtar = d::detail::G_ANAHTAR().ara(konu, i >= 24 ? i - 24 : 0, i);
        if (!anahtar || (anahtar->bas() > 0 && d::ALFANUM().icerir(s[anahtar->bas() - 1])))
            continue;
        const auto deger = d::detail::G_DEGER().eslestir(konu, i + 1);
        if (deger) {
            const auto& g = deger->gruplar[static_cast<std::size_t>(deger->son_kapanan)];
            o.emplace_back(g.bas, g.son);
        }
    }
    return o;
}

TEST(DesenlerHizliArama, KeywordLettersMatchAsTheCaseInsensitivePatternDoes) {
    std::u32string hepsi;
    for (char32_t c = 1; c <= 0x10FFFF; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            hepsi.push_back(c);
    const duzenli::Konu konu(hepsi);
    for (const char32_t harf : std::u32string_view(U"acdefiklnoprstwy\u015f_-")) {
        const duzenli::Desen desen("(?i)" + metin::utf8_ya(duzenli::kacis(std::u32string(1, harf))));
        std::u32string pattern_ile, elle;
        std::size_t i = 0;
        while (const auto e = desen.ara(konu, i)) {
            pattern_ile.push_back(hepsi[e->bas()]);
            i = e->son();
        }
        for (char32_t c : hepsi)
            if (d::detail::anahtar_harfi_mi(c, harf))
                elle.push_back(c);
        EXPECT_EQ(pattern_ile, elle) << metin::utf8_ya(std::u32string(1, harf));
    }
}

// The e-mail finder written with E_ALAN: its matches from left to right, each with the local part before it.
std::vector<d::Aralik> eposta_bul_desenle(std::u32string_view s) {
    const duzenli::Konu konu(s);
    const std::u32string_view yerel_karakterleri =
        U"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._%+-";
    std::vector<d::Aralik> o;
    std::size_t konum = 0;
    while (const auto e = d::detail::E_ALAN().ara(konu, konum)) {
        std::size_t yerel = 0;
        while (e->bas() > yerel && yerel < 65 &&
               yerel_karakterleri.find(s[e->bas() - yerel - 1]) != std::u32string_view::npos)
            ++yerel;
        if (yerel >= 1 && yerel <= 64)
            o.emplace_back(e->bas() - yerel, e->son());
        konum = e->son();
    }
    return o;
}

// The texts every fast finder is held to. Each part is built so that the limits of one rule's repeats, its
// look-arounds, non-ASCII digits and letters are likely to be hit; every finder meets the other rules' texts too.
const std::vector<std::u32string>& DERLEM() {
    static const std::vector<std::u32string> derlem = [] {
        std::vector<std::u32string> d;
        // Private-key blocks: begin lines, bodies near the 20,000 limit, end lines or none.
        {
            MetinUretici u(101);
            for (int i = 0; i < 40; ++i) {
                std::u32string s;
                for (std::size_t k = u.arada(1, 4); k > 0; --k) {
                    s += parcalardan(u, {U"x", U"-", U"\n", U"-----END PRIVATE KEY-----", U"-----BEGIN ", U"RSA "}, 3);
                    s += U"-----BEGIN " + parcalardan(u, {U"", U"RSA ", U"EC ", U"ENCRYPTED ", U"X", U"a"}, 2) +
                         U"PRIVATE KEY-----";
                    s += u.karakterler(U"AB+/= \n-x", u.olasilik(50) ? sinira_yakin(u, 1, 20000) : u.sayi(30));
                    if (u.olasilik(80))
                        s += U"-----END " + parcalardan(u, {U"", U"RSA ", U"OPENSSH ", U"a"}, 2) + U"PRIVATE KEY-----" +
                             (u.olasilik(30) ? U"END PRIVATE KEY-----" : U"");
                }
                d.push_back(std::move(s));
            }
        }
        // JSON web tokens: runs near their limits, "eyJ" inside runs, a payload that does not start right.
        {
            MetinUretici u(102);
            const auto kos = [&](std::size_t alt, std::size_t ust) {
                std::u32string r = u.karakterler(ormivast::olcum::BASE64URL, sinira_yakin(u, alt, ust));
                if (u.olasilik(30) && r.size() > 5)
                    r.replace(u.sayi(r.size() - 3), 3, U"eyJ");
                return r;
            };
            for (int i = 0; i < 60; ++i) {
                std::u32string s;
                for (std::size_t k = u.arada(1, 3); k > 0; --k) {
                    s += parcalardan(u, {U"", U"x", U"-", U" ", U"eyJ", U"a.eyJ", U"\u00e9", U"."}, 2);
                    s += U"eyJ" + kos(10, 4000) + U"." + (u.olasilik(90) ? U"eyJ" : U"eyj") + kos(10, 8000) + U"." +
                         kos(10, 1000);
                }
                d.push_back(std::move(s));
            }
        }
        // IBAN, card and identity-number runs with separators, non-ASCII digits and word characters.
        {
            MetinUretici u(103);
            for (int i = 0; i < 400; ++i) {
                d.push_back(parcalardan(u,
                                        {U"TR", U"GB", U"33", U"0006", U"WEST", U" ", U"  ", U"A", U"1", U"\u0663",
                                         U"_", U"-", U"\u00e9", U"x", U"\U0001F600", U"\U00011F50", U"\U00011F04"},
                                        30));
                d.push_back(parcalardan(u,
                                        {U"4", U"1", U"0", U"12345", U"6789", U" ", U"-", U"  ", U"\u0663", U"x", U"\n",
                                         U"--", U"\U00011F50"},
                                        30));
                d.push_back(
                    parcalardan(u, {U"1", U"0", U"9", U"12345", U"\u0663", U" ", U"x", U"-", U"\U00011F50"}, 24));
            }
        }
        // Long digit texts: chains of many runs, runs over several blocks of 64 characters, digits past ASCII beside
        // letters of their scripts.
        {
            MetinUretici u(107);
            for (int i = 0; i < 60; ++i)
                d.push_back(parcalardan(u,
                                        {U"1", U"4", U"0", U"12345", U"6789", U"1234567890123", U"99999999999999999999",
                                         U" ", U"-", U"\n", U"\u0663", U"\u0627", U"\uff11", U"\u4e00", U"A", U"TR"},
                                        300));
        }
        // Cut-off private keys with bodies near their limit, and the vendor keys' prefixes and look-alikes.
        {
            MetinUretici u(105);
            for (int i = 0; i < 200; ++i) {
                std::u32string s =
                    parcalardan(u,
                                {U"-----BEGIN PRIVATE KEY-----", U"-----BEGIN RSA PRIVATE KEY-----", U"-----",
                                 U"BEGIN ", U"AB+/=", U" ", U"\n", U"\u00a0", U"\u2028", U"-", U"x", U"\u00e9"},
                                12);
                if (u.olasilik(20))
                    s += u.karakterler(U"AB+/= \n", sinira_yakin(u, 19990, 20010));
                d.push_back(std::move(s));
            }
            for (int i = 0; i < 600; ++i) {
                const std::u32string s = parcalardan(
                    u, {U"sk-",    U"sk-ant-",     U"ant-",       U"s",          U"k",     U"AKIA",  U"ASIA",
                        U"AS",     U"gh",          U"ghp_",       U"gho_",       U"ghu_",  U"ghs_",  U"ghr_",
                        U"ghx_",   U"github_pat_", U"xox",        U"xoxa-",      U"xoxb-", U"xoxp-", U"xoxr-",
                        U"xoxs-",  U"xoxz-",       U"AIza",       U"sk_",        U"rk_",   U"live_", U"test_",
                        U"live",   U"ABCDEFGHIJ",  U"0123456789", U"abcdefghij", U"_",     U"-",     U" ",
                        U"\u00e9", U"\U0001F600"},
                    30);
                d.push_back(s);
            }
        }
        // The vendor keys' runs: lengths at the limits of each repeat, after one prefix or at the end of a dense run
        // of prefixes (which the run may take in), ended by the end of the text, a space, a word character past
        // ASCII or a character outside the run's class.
        {
            MetinUretici u(108);
            constexpr std::u32string_view HR = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
            constexpr std::u32string_view HRA = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
            constexpr std::u32string_view HRAT = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
            constexpr std::u32string_view HRT = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-";
            struct Anahtar {
                std::u32string_view onek, sinif;
                std::size_t alt, ust; // the limits of the run after the prefix
            };
            const Anahtar anahtarlar[] = {
                {U"sk-ant-", HRAT, 20, 300}, {U"sk-", HRAT, 20, 300},         {U"sk-", U"ant-", 1, 3},
                {U"AKIA", HR, 16, 16},       {U"ASIA", U"ABC123", 16, 16},    {U"ghp_", HR, 36, 255},
                {U"ghr_", HRA, 36, 255},     {U"github_pat_", HRA, 22, 255},  {U"xoxb-", HRT, 10, 250},
                {U"xoxs-", HRAT, 10, 250},   {U"AIza", HRAT, 35, 35},         {U"sk_live_", HR, 24, 247},
                {U"rk_test_", HRA, 24, 247}, {U"sk_test_", U"abc_", 24, 247},
            };
            for (int i = 0; i < 800; ++i) {
                std::u32string s;
                for (std::size_t k = u.arada(1, 3); k > 0; --k) {
                    const Anahtar& a = anahtarlar[u.sayi(std::size(anahtarlar))];
                    if (u.olasilik(40))
                        for (std::size_t j = u.arada(1, 40); j > 0; --j) {
                            s += a.onek;
                            if (u.olasilik(5))
                                s += u.sec({U" ", U"\u00e9", U"-", U"_"});
                        }
                    s += a.onek;
                    s += u.karakterler(a.sinif, sinira_yakin(u, a.alt, a.ust));
                    s +=
                        u.sec({U"", U"", U" ", U"\u00e9", U"_", U"-", U"\U0001F600", U"a", U".", U"\u0663", U"\u0301"});
                }
                d.push_back(std::move(s));
            }
        }
        // Secret assignments: keywords in every case form, operators, quotes, whitespace and values near 200 and
        // near the 4,096 of a quoted one.
        {
            MetinUretici u(104);
            for (int i = 0; i < 400; ++i) {
                const std::u32string s = parcalardan(u,
                                                     {U"password",
                                                      U"PASSWD",
                                                      U"pwd",
                                                      U"Parola",
                                                      U"\u015e\u0130FRE",
                                                      U"s\u0131fre",
                                                      U"\u017fecret",
                                                      U"api_key",
                                                      U"API-KEY",
                                                      U"access\u212aey",
                                                      U"accesskey",
                                                      U"token",
                                                      U"xtoken",
                                                      U"_token",
                                                      U"=",
                                                      U":",
                                                      U" ",
                                                      U"  ",
                                                      U"\t",
                                                      U"\n",
                                                      U"\u00a0",
                                                      U"\"",
                                                      U"'",
                                                      U"abc123",
                                                      U"Zz9",
                                                      U"(",
                                                      U";",
                                                      U"$",
                                                      std::u32string(195, U'q'),
                                                      std::u32string(4094, U'w'),
                                                      U"\U0001F600",
                                                      U"\u00e9"},
                                                     20);
                d.push_back(s);
            }
        }
        // E-mail domains: labels near 63 characters, last labels near 2 and 24 letters, up to ten labels, and what
        // may follow a last label: a word character past ASCII, a digit, a hyphen, a lone surrogate.
        {
            MetinUretici u(106);
            for (int i = 0; i < 1500; ++i) {
                // Labels near their limit of 63 characters, last labels near 2 and 24 letters, up to ten labels, and
                // what may follow a last label: a word character past ASCII, a digit, a hyphen, a lone surrogate.
                const std::u32string etiket63 = u.karakterler(U"ab9-", sinira_yakin(u, 1, 63));
                const std::u32string harfler = u.karakterler(U"abcXYZ", sinira_yakin(u, 2, 24));
                const std::u32string s = parcalardan(u,
                                                     {U"@",
                                                      U"@",
                                                      U".",
                                                      U"a.",
                                                      U"b-1.",
                                                      U"a.b.c.d.e.f.g.",
                                                      U"com",
                                                      U"c",
                                                      U"de",
                                                      U"ali",
                                                      U"x%+_",
                                                      etiket63,
                                                      etiket63 + U".",
                                                      harfler,
                                                      U"1",
                                                      U"-",
                                                      U" ",
                                                      U"_",
                                                      U"\u00e9",
                                                      U"\u0663",
                                                      U"\u00a0",
                                                      std::u32string(1, char32_t{0xD800}),
                                                      U"\U0001F600",
                                                      U"\U00010400"},
                                                     30);
                d.push_back(s);
            }
        }
        return d;
    }();
    return derlem;
}

// The finders used instead of a pattern, as written with their patterns, by rule type.
const std::pair<std::string_view, std::vector<d::Aralik> (*)(std::u32string_view)> DESENLE_BULUCULAR[] = {
    {"gizli", [](std::u32string_view s) { return d::detail::gizli_buda(s, gizli_bul_desenle(s)); }},
    {"eposta", eposta_bul_desenle},
};

// The pruning of the secret rule's candidates, written with the rule's check itself: of several that end at one
// place the first the check accepts stays; a lone candidate stays as it is.
TEST(DesenlerGizli, PruningKeepsWhatTheCheckAcceptsAndNothingInsideAKeptValue) {
    // Besides the corpus, runs of operators whose values all end at one place, one after another.
    std::vector<std::u32string> metinler = DERLEM();
    for (std::size_t r = 1; r <= 12; ++r) {
        std::u32string s;
        for (std::size_t k = 0; k < r; ++k)
            s += U"password=";
        s += U"Qw3rty9Zx " + std::u32string(r % 4, U'x') + U"token:token:aB3dE5gH7 pwd=abc";
        metinler.push_back(s + U" " + s);
    }
    for (const std::u32string& s : metinler) {
        const std::vector<d::Aralik> adaylar = d::detail::gizli_bul(s);
        std::vector<d::Aralik> beklenen;
        for (std::size_t i = 0; i < adaylar.size();) {
            std::size_t j = i + 1;
            while (j < adaylar.size() && adaylar[j].second == adaylar[i].second)
                ++j;
            if (j == i + 1)
                beklenen.push_back(adaylar[i]);
            for (std::size_t k = i; k < j && j > i + 1; ++k)
                if (d::detail::gizli_deger(s.substr(adaylar[k].first, adaylar[k].second - adaylar[k].first))) {
                    beklenen.push_back(adaylar[k]);
                    break;
                }
            i = j;
        }
        ASSERT_EQ(d::detail::gizli_buda(s, adaylar), beklenen) << metin::utf8_ya(s);
        // A candidate or two a stretch, so that stretches start inside runs.
        const ormivast::cekirdek::paralel::detail::AyarKapsami ayar({4, 1 + s.size() % 2});
        ASSERT_EQ(d::detail::gizli_buda(s, adaylar), beklenen) << metin::utf8_ya(s);
    }
}

// One case per built-in rule: each has a fast finder, and it equals the rule's pattern on the whole corpus.
class HizliBulucu : public ::testing::TestWithParam<std::size_t> {};

TEST_P(HizliBulucu, EqualsItsPatternOnTheSharedCorpus) {
    const std::size_t k = GetParam();
    ASSERT_LT(k, d::KURALLAR().size());
    const d::Kural& kural = d::KURALLAR()[k];
    ASSERT_TRUE(kural.hizli || kural.hizli_bul);
    if (kural.hizli) {
        ASSERT_TRUE(kural.desen);
        for (const std::u32string& s : DERLEM())
            hizli_aramayi_karsilastir(kural, k, s);
    }
    if (kural.hizli_bul) {
        const auto desenle = std::find_if(std::begin(DESENLE_BULUCULAR), std::end(DESENLE_BULUCULAR),
                                          [&](const auto& b) { return b.first == kural.tur; });
        ASSERT_NE(desenle, std::end(DESENLE_BULUCULAR)) << "no pattern to equal";
        for (const std::u32string& s : DERLEM()) {
            const auto beklenen = desenle->second(s);
            EXPECT_EQ(kural.bul(s), beklenen) << metin::utf8_ya(s);
            EXPECT_EQ(kural.hizli_bul(duzenli::Konu(s)), beklenen) << metin::utf8_ya(s);
            // Split among threads, in stretches of a few characters that matches run across.
            const ormivast::cekirdek::paralel::detail::AyarKapsami ayar({4, 1 + s.size() % 16});
            EXPECT_EQ(kural.hizli_bul(duzenli::Konu(s)), beklenen) << metin::utf8_ya(s);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DesenlerHizliArama, HizliBulucu, ::testing::Range<std::size_t>(0, 16),
                         [](const ::testing::TestParamInfo<std::size_t>& i) {
                             return "Rule" + std::to_string(i.param + 1);
                         });

// The private-key lines' labels near their limit of 30 characters, with "PRIVATE KEY" and near misses of it inside
// them, as begin and end lines, and bodies with whitespace and letters past ASCII: the finders of both key rules
// equal their patterns.
TEST(DesenlerHizliArama, PrivateKeyLinesAtTheirLabelLimit) {
    MetinUretici u(107);
    for (int i = 0; i < 300; ++i) {
        std::u32string s;
        for (std::size_t k = u.arada(1, 4); k > 0; --k) {
            std::u32string etiket = u.karakterler(U"AEKPRVY ", u.olasilik(10) ? 0 : sinira_yakin(u, 1, 30));
            if (u.olasilik(30))
                etiket.insert(u.sayi(etiket.size() + 1), U"PRIVATE KEY");
            s += std::u32string(u.sec({U"-----BEGIN ", U"-----BEGIN ", U"-----END ", U"-----BEGIN", U"x"})) + etiket +
                 std::u32string(u.sec({U"PRIVATE KEY-----", U"PRIVATE KEY-----", U"PRIVATE KEY----", U"PRIVATE KEYS",
                                       U"private key-----", U""})) +
                 u.karakterler(U"AB+/= \n-\u00a0\u2028\u00e9", u.sayi(60));
        }
        for (std::size_t k = 0; k < 2; ++k)
            hizli_aramayi_karsilastir(d::KURALLAR()[k], k, s);
    }
}

// The secret rule's check lower-cases each ASCII character on its own; the rule says the whole value, lower-cased.
TEST(DesenlerGizli, CheckEqualsItsDefinitionWithFullLowerCasing) {
    constexpr std::u32string_view ISARETLER[] = {U"your",     U"xxx", U"example", U"changeme", U"placeholder",
                                                 U"redacted", U"***", U"<",       U">"};
    const auto tanim = [&](std::u32string_view v) {
        if (v.empty() || std::u32string_view(U"$%{[@").find(v.front()) != std::u32string_view::npos)
            return false;
        const std::u32string kucuk = metin::kucuk_harf(v);
        for (const std::u32string_view isaret : ISARETLER)
            if (kucuk.find(isaret) != std::u32string::npos)
                return false;
        std::u32string farkli(v);
        std::sort(farkli.begin(), farkli.end());
        if (std::unique(farkli.begin(), farkli.end()) - farkli.begin() < 4)
            return false;
        const auto harf = [](char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'_'; };
        return !(harf(v.front()) &&
                 std::all_of(v.begin() + 1, v.end(), [&](char32_t c) { return harf(c) || c == U'.'; }));
    };
    MetinUretici u(108);
    for (int i = 0; i < 3000; ++i) {
        const std::u32string v = parcalardan(
            u, {U"YOUR",     U"yOu",        U"R",  U"Xx", U"x", U"EXAMPLE", U"exam",   U"ChangeMe", U"PLACEHOLDER",
                U"Redacted", U"*",          U"**", U"<",  U">", U"\u0130",  U"\u212a", U"\u03a3",   U"\u017f",
                U"\u00c9",   U"\U0001F600", U"a1", U"_",  U".", U"$",       U"9",      U"ab"},
            8);
        ASSERT_EQ(d::detail::gizli_deger(v), tanim(v)) << metin::utf8_ya(v);
    }
}

TEST(DesenlerHizliArama, WholeScansEqualThoseWithThePlainPatterns) {
    const auto yavas = yavas_kurallar();
    const std::u32string metinler[] = {
        ormivast::olcum::tipik(48 * 1024, 21),  ormivast::olcum::jwt(48 * 1024, 22),
        ormivast::olcum::rakam(48 * 1024, 23),  ormivast::olcum::atama(16 * 1024, 24),
        ormivast::olcum::pem_bas(4 * 1024, 25),
    };
    for (const auto& s : metinler)
        EXPECT_EQ(t::tespit(s), t::tespit(s, yavas));
}

// Cut into stretches of a few blocks of 64 characters, the passes the rules share find what the plain patterns
// find: on texts of digit runs, single and double separators, capitals, letters and the vendor keys' prefixes, so
// that runs, chains of runs, pairs of capitals and prefixes stand across the blocks' ends, one or two characters
// before them and right after.
TEST(DesenlerHizliArama, TheSharedPassesInStretchesEqualThePatterns) {
    const auto yavas = yavas_kurallar();
    // Numbers that their checks take.
    static constexpr std::u32string_view GECERLI[] = {U"TR330006100519786457841326", U"GB82WEST12345698765432",
                                                      U"4111111111111111", U"4111 1111-1111 1111", U"10000000146"};
    static constexpr std::u32string_view ONEKLER[] = {U"sk-",   U"sk-ant-", U"ghp_",     U"AKIA",
                                                      U"xoxb-", U"AIza",    U"sk_live_", U"github_pat_"};
    MetinUretici u(31);
    for (int tur = 0; tur < 200; ++tur) {
        std::u32string s;
        while (s.size() < 3000) {
            switch (u.sayi(9)) {
            case 0:
            case 1:
                for (std::size_t k = u.arada(1, 20); k > 0; --k)
                    s += static_cast<char32_t>(U'0' + u.sayi(10));
                break;
            case 2:
                s += u.olasilik(50) ? U' ' : U'-';
                break;
            case 3:
                s += u.olasilik(50) ? U"TR" : U"GB";
                break;
            case 4:
                s += u.olasilik(50) ? U"x" : U"  ";
                break;
            case 5:
                s += GECERLI[u.sayi(std::size(GECERLI))];
                break;
            case 6:
                s += static_cast<char32_t>(0x0660 + u.sayi(10)); // an Arabic-Indic digit
                break;
            case 7:
                s += ONEKLER[u.sayi(std::size(ONEKLER))];
                break;
            default:
                for (std::size_t k = u.arada(8, 48); k > 0; --k)
                    s += U"abcXYZ019_-"[u.sayi(11)];
            }
        }
        const auto beklenen = t::tespit(s, yavas);
        const ormivast::cekirdek::paralel::detail::AyarKapsami ayar({4, 64});
        ASSERT_EQ(t::tespit(s), beklenen) << "round " << tur;
    }
}
