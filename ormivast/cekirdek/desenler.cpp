#include "ormivast/cekirdek/desenler.h"

#include "ormivast/cekirdek/desenler_hizli.h"
#include "ormivast/cekirdek/dogrulayici.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/cekirdek/paralel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <mutex>
#include <ostream>
#include <tuple>
#include <unordered_set>

namespace ormivast::cekirdek::desenler {

namespace {

using duzenli::Desen;
using duzenli::Konu;
using hizli::ASCII_HARF_RAKAM;
using hizli::ascii_kucuk;

// Example domains: the three second-level names RFC 2606 reserves and the local host of RFC 6761.
constexpr std::array<std::u32string_view, 4> ORNEK_ALANLAR = {U"example.com", U"example.net", U"example.org",
                                                              U"localhost"};

// The first character of a plain identifier or dotted name, [A-Za-z_], and any other, [A-Za-z_.].
bool tanimlayici_harfi(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'_';
}
bool tanimlayici_karakteri(char32_t c) {
    return tanimlayici_harfi(c) || c == U'.';
}

// What no secret begins with: a variable or template reference, an attribute.
bool sablon_basi(char32_t c) {
    return c == U'$' || c == U'%' || c == U'{' || c == U'[' || c == U'@';
}

// Whether `s` holds at least four distinct characters.
bool dort_farkli_karakter(std::u32string_view s) {
    // The first three distinct characters; a place not yet filled holds the first character, so it never counts a
    // character as new and every test compares with all three, with no search.
    if (s.empty())
        return false;
    std::array<char32_t, 3> gorulen;
    gorulen.fill(s[0]);
    std::size_t n = 1;
    for (const char32_t c : s.substr(1))
        if (c != gorulen[0] && c != gorulen[1] && c != gorulen[2]) {
            if (n == gorulen.size())
                return true;
            gorulen[n++] = c;
        }
    return false;
}

std::shared_ptr<const Desen> derle(std::string_view kaynak) {
    return std::make_shared<const Desen>(kaynak);
}

std::vector<Kural> yerlesik_kurallar() {
    const auto iban = derle(R"([A-Z]{2}\d{2}(?: ?[A-Z0-9]{4}){2,7}(?: ?[A-Z0-9]{1,4})?\b)");
    const auto kart = derle(R"(\d(?<![\d-]\d)(?:[ -]?\d){12,18}(?![\d-]))");
    const auto tckn = derle(R"([1-9](?<!\d[1-9])\d{10}(?!\d))");
    const std::string pem_bas(hizli::PEM_BAS_SATIRI);
    const std::string pem_son(hizli::PEM_SON_SATIRI);
    // The vendor keys: each pattern with the texts every match of it begins with. A run that a word boundary must
    // end can end only where its characters do (its class holds word characters only), so the runs are possessive:
    // giving characters back could never let the boundary hold, and a dense run of a prefix is not tried again at
    // every length.
    // Beside each, the run after its prefix, by which its search finds the matches without the pattern.
    constexpr std::u32string_view HARF_RAKAM = hizli::ASCII_HARF_RAKAM;
    constexpr std::u32string_view HARF_RAKAM_ALT = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
    constexpr std::u32string_view HARF_RAKAM_ALT_TIRE =
        U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
    constexpr std::u32string_view HARF_RAKAM_TIRE = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-";
    constexpr std::u32string_view BUYUK_RAKAM = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::tuple<std::string_view, std::vector<std::u32string_view>, hizli::OnekKosusu> anahtarlar[] = {
        // A key longer than any issued so far is still found whole: its run has no upper bound.
        {R"(sk-ant-[A-Za-z0-9_-]{20,}+)", {U"sk-ant-"}, {.sinif = HARF_RAKAM_ALT_TIRE, .en_az = 20}}, // Anthropic
        {R"(sk-(?!ant-)[A-Za-z0-9_-]{20,}+)",
         {U"sk-"},
         {.sinif = HARF_RAKAM_ALT_TIRE, .en_az = 20, .yasak = U"ant-"}}, // OpenAI
        {R"((?:AKIA|ASIA)[0-9A-Z]{16}+\b)",                              // AWS access key id, long-term and temporary
         {U"AKIA", U"ASIA"},
         {.sinif = BUYUK_RAKAM, .en_az = 16, .en_cok = 16, .sinirli = true}},
        {R"(gh[pousr]_[A-Za-z0-9]{36,255}+\b)", // GitHub personal, OAuth, user, server, refresh
         {U"ghp_", U"gho_", U"ghu_", U"ghs_", U"ghr_"},
         {.sinif = HARF_RAKAM, .en_az = 36, .en_cok = 255, .sinirli = true}},
        {R"(github_pat_[A-Za-z0-9_]{22,255}+\b)", // GitHub fine-grained personal access token
         {U"github_pat_"},
         {.sinif = HARF_RAKAM_ALT, .en_az = 22, .en_cok = 255, .sinirli = true}},
        {R"(xox[abprs]-[A-Za-z0-9-]{10,250})", // Slack
         {U"xoxa-", U"xoxb-", U"xoxp-", U"xoxr-", U"xoxs-"},
         {.sinif = HARF_RAKAM_TIRE, .en_az = 10, .en_cok = 250}},
        {R"(AIza[0-9A-Za-z_-]{35})", {U"AIza"}, {.sinif = HARF_RAKAM_ALT_TIRE, .en_az = 35, .en_cok = 35}}, // Google
        {R"([sr]k_(?:live|test)_[0-9A-Za-z]{24,247}+\b)", // Stripe secret and restricted keys, live and test mode
         {U"sk_live_", U"sk_test_", U"rk_live_", U"rk_test_"},
         {.sinif = HARF_RAKAM, .en_az = 24, .en_cok = 247, .sinirli = true}},
    };
    std::vector<hizli::OnekliDesen> anahtar_desenleri;
    for (const auto& [kaynak, onekler, kos] : anahtarlar)
        anahtar_desenleri.push_back({derle(kaynak), onekler, kos});
    const hizli::OnekliAramalar anahtar_aramalari = hizli::onekli(anahtar_desenleri);

    std::vector<Kural> kurallar = {
        {.tur = "ozel_anahtar",
         .etiket = "PRIVATE_KEY",
         .desen = derle(pem_bas + R"([\s\S]{0,20000}?)" + pem_son),
         .hizli = hizli::pem_blogu_ara},
        {.tur = "ozel_anahtar",
         .etiket = "PRIVATE_KEY",
         .desen = derle(pem_bas + R"([A-Za-z0-9+/=\s]{0,20000})"),
         .hizli = hizli::pem_kesik_ara},
    };
    for (std::size_t k = 0; k < anahtar_desenleri.size(); ++k)
        kurallar.push_back({.tur = "api_anahtari",
                            .etiket = "API_KEY",
                            .desen = anahtar_desenleri[k].desen,
                            .sol_sinir = KELIME(),
                            .hizli = anahtar_aramalari.aramalar[k],
                            .hazirla = anahtar_aramalari.hazirla});
    const Islev<void(const Konu&)> rakamlar = hizli::rakam_adaylarini_hazirla;
    kurallar.insert(
        kurallar.end(),
        {
            {.tur = "token",
             .etiket = "TOKEN",
             .desen = derle(R"(eyJ[A-Za-z0-9_-]{10,4000}\.eyJ[A-Za-z0-9_-]{10,8000}\.[A-Za-z0-9_-]{10,1000})"),
             .sol_sinir = KELIME(),
             .hizli = hizli::jwt_ara},
            {.tur = "gizli",
             .etiket = "SECRET",
             .dogrula = detail::gizli_deger,
             .bul = [](std::u32string_view metin) { return detail::gizli_buda(metin, detail::gizli_bul(metin)); },
             .hizli_bul = [](const Konu& konu) { return detail::gizli_buda(konu.metin(), detail::gizli_bul(konu)); }},
            {.tur = "iban",
             .etiket = "IBAN",
             .desen = iban,
             .dogrula = dogrulayici::iban,
             .kirp = true,
             .sol_sinir = KELIME(),
             .hizli = hizli::iban_ara,
             .hazirla = rakamlar},
            {.tur = "kredi_karti",
             .etiket = "CARD",
             .desen = kart,
             .dogrula = dogrulayici::kredi_karti,
             .kirp = true,
             .hizli = hizli::kart_ara,
             .hazirla = rakamlar},
            {.tur = "tckn",
             .etiket = "TCKN",
             .desen = tckn,
             .dogrula = dogrulayici::tckn,
             .hizli = hizli::tckn_ara,
             .hazirla = rakamlar},
            {.tur = "eposta",
             .etiket = "EMAIL",
             .dogrula = detail::eposta,
             .bul = static_cast<std::vector<Aralik> (*)(std::u32string_view)>(detail::eposta_bul),
             .hizli_bul = static_cast<std::vector<Aralik> (*)(const Konu&)>(detail::eposta_bul)},
        });
    return kurallar;
}

} // namespace

Karakterler::Karakterler(std::u32string_view uyeler) {
    for (char32_t c : uyeler) {
        if (c < 0x80)
            ascii_[c >> 6] |= std::uint64_t{1} << (c & 63);
        else
            diger_.push_back(c);
    }
    std::sort(diger_.begin(), diger_.end());
    diger_.erase(std::unique(diger_.begin(), diger_.end()), diger_.end());
}

bool Karakterler::icerir(char32_t c) const noexcept {
    if (c < 0x80)
        return (ascii_[c >> 6] >> (c & 63)) & 1;
    return std::binary_search(diger_.begin(), diger_.end(), c);
}

std::size_t Karakterler::size() const noexcept {
    return static_cast<std::size_t>(std::popcount(ascii_[0]) + std::popcount(ascii_[1])) + diger_.size();
}

const Karakterler& KELIME() {
    static const Karakterler k(std::u32string(ASCII_HARF_RAKAM) + U"_");
    return k;
}

const Karakterler& ALFANUM() {
    static const Karakterler k(ASCII_HARF_RAKAM);
    return k;
}

namespace {

// The names made so far. Never freed: a name stays valid as long as anything may hold it.
struct Adlar {
    std::mutex kilit;
    std::unordered_set<std::string> adlar; // its elements never move
};

Adlar& adlar() {
    static Adlar* const a = new Adlar;
    return *a;
}

} // namespace

Ad::Ad() noexcept {
    static const std::string* const bos = &Ad(std::string_view()).str();
    ad_ = bos;
}

Ad::Ad(std::string_view ad) {
    Adlar& a = adlar();
    const std::lock_guard kilit(a.kilit);
    ad_ = &*a.adlar.emplace(ad).first;
}

std::ostream& operator<<(std::ostream& o, const Ad& a) {
    return o << a.str();
}

const std::vector<Kural>& KURALLAR() {
    static const std::vector<Kural> k = yerlesik_kurallar();
    return k;
}

const std::vector<std::string>& TURLER() {
    static const std::vector<std::string> turler = [] {
        std::vector<std::string> t;
        for (const Kural& k : KURALLAR())
            if (std::find(t.begin(), t.end(), k.tur) == t.end())
                t.push_back(k.tur);
        t.emplace_back("ozel");
        return t;
    }();
    return turler;
}

namespace detail {

bool eposta(std::u32string_view deger) {
    const std::size_t at = deger.rfind(U'@');
    if (at == std::u32string_view::npos)
        return false;
    // Compared with lower-case ASCII names, one character at a time: the check runs on every address found.
    const auto kucuk_esit = [](std::u32string_view s, std::u32string_view kucuk) {
        return s.size() == kucuk.size() && std::equal(s.begin(), s.end(), kucuk.begin(),
                                                      [](char32_t a, char32_t b) { return ascii_kucuk(a) == b; });
    };
    const std::u32string_view alan = deger.substr(at + 1);
    constexpr std::u32string_view ORNEK_SONEKI = U".example";
    if (std::any_of(ORNEK_ALANLAR.begin(), ORNEK_ALANLAR.end(),
                    [&](std::u32string_view ornek) { return kucuk_esit(alan, ornek); }) ||
        (alan.size() >= ORNEK_SONEKI.size() &&
         kucuk_esit(alan.substr(alan.size() - ORNEK_SONEKI.size()), ORNEK_SONEKI)))
        return false;
    const std::u32string_view yerel = deger.substr(0, at);
    return !kucuk_esit(yerel, U"git") && !kucuk_esit(yerel, U"noreply") && !kucuk_esit(yerel, U"no-reply");
}

const Desen& E_ALAN() {
    static const Desen d(R"(@(?:[A-Za-z0-9-]{1,63}\.){1,8}[A-Za-z]{2,24}\b)");
    return d;
}

// Searched in a range that ends at the operator, so the keyword must stand right before it.
const Desen& G_ANAHTAR() {
    static const Desen d(
        R"((?i)(?:password|passwd|pwd|parola|sifre|şifre|secret|api[_-]?key|access[_-]?key|token)["']?\s{0,3}\Z)");
    return d;
}

// Matched right after the operator; each alternative captures the value without its quotes.
const Desen& G_DEGER() {
    static const Desen d(R"re(\s{0,3}(?:"([^"\s]{6,4096}+)"|'([^'\s]{6,4096}+)'|([^\s"'(),;\[\]]{8,}+)))re");
    return d;
}

// The cheap tests first: the first character, then the identifier shape and the four distinct characters, which
// both end early on most values; the placeholder signs last, in one pass without a lower-cased copy.
bool gizli_deger(std::u32string_view deger) {
    if (deger.empty() || sablon_basi(deger.front()))
        return false;
    // A plain identifier or dotted name such as a settings attribute: [A-Za-z_][A-Za-z_.]*
    if (tanimlayici_harfi(deger.front()) && std::all_of(deger.begin() + 1, deger.end(), tanimlayici_karakteri))
        return false;
    if (!dort_farkli_karakter(deger))
        return false;
    return hizli::son_yer_tutucu(deger, 0, deger.size()) == std::u32string_view::npos;
}

// The checks of gizli_deger for every value [p, e) that ends at `e`, found with one scan of [a, e) for the
// placeholder signs and one pass back that stops as soon as the other two bounds are known: each check then takes
// constant time.
class SonekDenetimi {
public:
    SonekDenetimi(std::u32string_view t, std::size_t a, std::size_t e) : t_(t) {
        if (const std::size_t q = hizli::son_yer_tutucu(t, a, e); q != std::u32string_view::npos)
            son_isaret_ = static_cast<long long>(q);
        std::array<char32_t, 4> gorulen{};
        std::size_t n = 0;
        for (std::size_t i = e; i-- > a && (n < gorulen.size() || son_yabanci_ < 0);) {
            const auto q = static_cast<long long>(i);
            if (n < gorulen.size() && std::find(gorulen.begin(), gorulen.begin() + static_cast<std::ptrdiff_t>(n),
                                                t[i]) == gorulen.begin() + static_cast<std::ptrdiff_t>(n)) {
                gorulen[n++] = t[i];
                if (n == gorulen.size())
                    dort_sinir_ = q;
            }
            if (son_yabanci_ < 0 && !tanimlayici_karakteri(t[i]))
                son_yabanci_ = q;
        }
    }

    bool gecerli(std::size_t p) const {
        const auto q = static_cast<long long>(p);
        if (sablon_basi(t_[p]) || son_isaret_ >= q || dort_sinir_ < q)
            return false;
        return !(tanimlayici_harfi(t_[p]) && son_yabanci_ < q);
    }

private:
    std::u32string_view t_;
    long long son_isaret_ = -1;  // the last start of a placeholder sign
    long long dort_sinir_ = -1;  // the last start from which four distinct characters follow
    long long son_yabanci_ = -1; // the last character outside [A-Za-z_.]
};

std::vector<Aralik> gizli_buda(std::u32string_view metin, const std::vector<Aralik>& adaylar) {
    const std::size_t n = adaylar.size();
    // Where a run of candidates that end at one place starts: the first at or after `i`.
    const auto kosu_basi = [&](std::size_t i) {
        while (i > 0 && i < n && adaylar[i].second == adaylar[i - 1].second)
            ++i;
        return i;
    };
    // The runs in stretches side by side, a stretch taking the runs that start in it.
    return paralel::parca_parca<Aralik>(n, [&](std::size_t bas, std::size_t son) {
        std::vector<Aralik> kalan;
        kalan.reserve(son - bas);
        for (std::size_t i = kosu_basi(bas), sinir = kosu_basi(son); i < sinir;) {
            // The candidates one after the other that end at one place: suffixes of the first.
            std::size_t j = i + 1;
            while (j < n && adaylar[j].second == adaylar[i].second)
                ++j;
            if (j == i + 1) { // the usual case: one operator, one value, left to the rule's check
                kalan.push_back(adaylar[i]);
                i = j;
                continue;
            }
            const SonekDenetimi denetim(metin, adaylar[i].first, adaylar[i].second);
            for (std::size_t k = i; k < j; ++k)
                if (adaylar[k].first < adaylar[k].second && denetim.gecerli(adaylar[k].first)) {
                    kalan.push_back(adaylar[k]);
                    break;
                }
            i = j;
        }
        return kalan;
    });
}

} // namespace detail

} // namespace ormivast::cekirdek::desenler