#pragma once

// Deterministic generators of benchmark texts: the same seed gives the same text on every machine (a fixed
// generator and no standard distributions, whose output differs between libraries). A text is built from pieces
// until its UTF-8 form reaches the wanted size, then cut to exactly that many bytes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ormivast::olcum {

inline constexpr std::size_t MB = 1u << 20;

class MetinUretici {
public:
    explicit MetinUretici(std::uint64_t tohum) : durum_(tohum) {}

    // splitmix64
    std::uint64_t ham() {
        std::uint64_t z = (durum_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number in [0, ust).
    std::size_t sayi(std::size_t ust) { return static_cast<std::size_t>(ham() % ust); }
    // A number in [alt, ust].
    std::size_t arada(std::size_t alt, std::size_t ust) { return alt + sayi(ust - alt + 1); }
    bool olasilik(unsigned yuzde) { return sayi(100) < yuzde; }

    std::u32string_view sec(std::initializer_list<std::u32string_view> secenekler) {
        return secenekler.begin()[sayi(secenekler.size())];
    }
    // `n` characters drawn from `kume`.
    std::u32string karakterler(std::u32string_view kume, std::size_t n) {
        std::u32string s;
        s.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            s.push_back(kume[sayi(kume.size())]);
        return s;
    }
    std::u32string rakamlar(std::size_t n) { return karakterler(U"0123456789", n); }

private:
    std::uint64_t durum_;
};

inline constexpr std::u32string_view BUYUK = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::u32string_view KUCUK = U"abcdefghijklmnopqrstuvwxyz";
inline constexpr std::u32string_view HARF_RAKAM = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
inline constexpr std::u32string_view BASE64URL = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
inline constexpr std::u32string_view BASE64 = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The number of bytes `c` takes in UTF-8.
inline std::size_t utf8_boyu(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Appends pieces from `parca` until the text's UTF-8 form holds at least `bayt` bytes, then cuts it to exactly that
// many (dropping a last character that would not fit whole).
inline std::u32string doldur(std::size_t bayt, const std::function<void(std::u32string&)>& parca) {
    std::u32string s;
    std::size_t boy = 0;
    while (boy < bayt) {
        const std::size_t once = s.size();
        parca(s);
        for (std::size_t i = once; i < s.size(); ++i)
            boy += utf8_boyu(s[i]);
    }
    while (boy > bayt) {
        boy -= utf8_boyu(s.back());
        s.pop_back();
    }
    return s;
}

// Values that the built-in rules find, each valid for its checks.
namespace deger {

inline std::u32string iban(MetinUretici& u, bool bosluklu) {
    static constexpr struct {
        std::u32string_view ulke;
        std::size_t uzunluk;
    } ULKELER[] = {{U"TR", 26}, {U"DE", 22}, {U"GB", 22}, {U"FR", 27}, {U"NL", 18}, {U"BE", 16}};
    const auto& ulke = ULKELER[u.sayi(std::size(ULKELER))];
    const std::u32string bban = u.karakterler(ulke.ulke == U"GB" || ulke.ulke == U"NL" ? BUYUK : U"0123456789", 4) +
                                u.rakamlar(ulke.uzunluk - 8);
    // Check digits: 98 minus the remainder of BBAN + country + "00" read in base 36.
    const std::u32string duzen = bban + std::u32string(ulke.ulke) + U"00";
    int kalan = 0;
    for (char32_t c : duzen) {
        const int d = c <= U'9' ? static_cast<int>(c - U'0') : static_cast<int>(c - U'A') + 10;
        kalan = (kalan * (d < 10 ? 10 : 100) + d) % 97;
    }
    const int kontrol = 98 - kalan;
    std::u32string s = std::u32string(ulke.ulke) + static_cast<char32_t>(U'0' + kontrol / 10) +
                       static_cast<char32_t>(U'0' + kontrol % 10) + bban;
    if (!bosluklu)
        return s;
    std::u32string g;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i > 0 && i % 4 == 0)
            g.push_back(U' ');
        g.push_back(s[i]);
    }
    return g;
}

inline std::u32string kredi_karti(MetinUretici& u) {
    std::u32string r = std::u32string(u.sec({U"4", U"51", U"55", U"2221", U"37", U"6011", U"3530"}));
    const std::size_t uzunluk = r == U"37" ? 15 : 16;
    r += u.rakamlar(uzunluk - 1 - r.size());
    int toplam = 0; // Luhn sum with the check digit still to come at position 0
    for (std::size_t i = 0; i < r.size(); ++i) {
        int d = static_cast<int>(r[r.size() - 1 - i] - U'0');
        if (i % 2 == 0)
            d = d * 2 > 9 ? d * 2 - 9 : d * 2;
        toplam += d;
    }
    r.push_back(static_cast<char32_t>(U'0' + (10 - toplam % 10) % 10));
    const std::u32string_view ayirici = u.sec({U"", U" ", U"-"});
    std::u32string s;
    for (std::size_t i = 0; i < r.size(); ++i) {
        if (i > 0 && i % 4 == 0)
            s += ayirici;
        s.push_back(r[i]);
    }
    return s;
}

inline std::u32string tckn(MetinUretici& u) {
    int d[11];
    d[0] = static_cast<int>(u.arada(1, 9));
    for (int i = 1; i < 9; ++i)
        d[i] = static_cast<int>(u.sayi(10));
    const int tek = d[0] + d[2] + d[4] + d[6] + d[8];
    const int cift = d[1] + d[3] + d[5] + d[7];
    d[9] = ((7 * tek - cift) % 10 + 10) % 10;
    int toplam = 0;
    for (int i = 0; i < 10; ++i)
        toplam += d[i];
    d[10] = toplam % 10;
    std::u32string s;
    for (int x : d)
        s.push_back(static_cast<char32_t>(U'0' + x));
    return s;
}

inline std::u32string eposta(MetinUretici& u) {
    return u.karakterler(KUCUK, u.arada(3, 9)) + std::u32string(u.sec({U".", U"_", U"+", U""})) +
           u.karakterler(KUCUK, u.arada(2, 6)) + U"@" +
           std::u32string(u.sec({U"firma", U"posta.sirket", U"mail", U"corp-net", U"uni.edu"})) + U"." +
           std::u32string(u.sec({U"com", U"com.tr", U"org", U"io", U"de"}));
}

inline std::u32string jwt(MetinUretici& u) {
    return U"eyJ" + u.karakterler(BASE64URL, u.arada(15, 40)) + U".eyJ" + u.karakterler(BASE64URL, u.arada(30, 120)) +
           U"." + u.karakterler(BASE64URL, 43);
}

inline std::u32string api_anahtari(MetinUretici& u) {
    switch (u.sayi(9)) {
    case 0:
        return U"sk-ant-api03-" + u.karakterler(BASE64URL, 80);
    case 1:
        return U"sk-proj-" + u.karakterler(HARF_RAKAM, 48);
    case 2:
        return std::u32string(u.sec({U"AKIA", U"ASIA"})) + u.karakterler(U"ABCDEFGHIJKLMNOPQRSTUVWXYZ234567", 16);
    case 3:
        return std::u32string(u.sec({U"ghp_", U"gho_", U"ghs_"})) + u.karakterler(HARF_RAKAM, 36);
    case 4:
        return U"github_pat_" + u.karakterler(HARF_RAKAM, 22) + U"_" + u.karakterler(HARF_RAKAM, 59);
    case 5:
        return std::u32string(u.sec({U"xoxb-", U"xoxp-"})) + u.rakamlar(12) + U"-" + u.karakterler(HARF_RAKAM, 24);
    case 6:
        return U"AIza" + u.karakterler(BASE64URL, 35);
    case 7:
        return std::u32string(u.sec({U"sk_live_", U"rk_test_"})) + u.karakterler(HARF_RAKAM, 32);
    default:
        return U"sk-" + u.karakterler(HARF_RAKAM, 40);
    }
}

inline std::u32string gizli(MetinUretici& u) {
    return u.karakterler(HARF_RAKAM, u.arada(6, 10)) + std::u32string(u.sec({U"!", U"#", U"9", U"_x"})) +
           u.rakamlar(u.arada(1, 4));
}

inline std::u32string pem_blogu(MetinUretici& u) {
    const std::u32string etiket(u.sec({U"", U"RSA ", U"EC ", U"ENCRYPTED "}));
    std::u32string s = U"-----BEGIN " + etiket + U"PRIVATE KEY-----\n";
    for (std::size_t i = u.arada(3, 12); i > 0; --i)
        s += u.karakterler(BASE64, 64) + U"\n";
    return s + U"-----END " + etiket + U"PRIVATE KEY-----\n";
}

} // namespace deger

// Mixed text as people copy it: prose in English and Turkish, source code, JSON, log lines and `.env` lines, with
// values of every built-in type sprinkled in (a few thousand findings per megabyte).
inline std::u32string tipik(std::size_t bayt, std::uint64_t tohum = 1) {
    MetinUretici u(tohum);
    const auto cumle = [&](std::u32string& s) {
        static constexpr std::u32string_view INGILIZCE[] = {
            U"The quarterly report is attached; please review the figures before Friday.",
            U"We moved the staging cluster to the new region and the latency dropped by a third.",
            U"If the build fails again, check the cache key and rerun the pipeline.",
            U"Thanks for the quick reply, I will forward it to the team.",
            U"Customer 4411 asked whether the invoice of 12 March can be split in two.",
        };
        static constexpr std::u32string_view TURKCE[] = {
            U"Toplantı notlarını paylaşıyorum; İstanbul ofisindeki ekip yarın katılacak.",
            U"Şifre sıfırlama bağlantısı çalışmıyor, lütfen günlükleri kontrol edin.",
            U"Müşteri sözleşmesinin ıslak imzalı kopyası Çarşamba günü gönderildi.",
            U"Ödeme ekranındaki hata düzeltildi, sürüm 2.4.1 ile yayında.",
            U"Görüşmede bütçe, takvim ve öncelikler üzerinde uzlaştık.",
        };
        s += u.olasilik(50) ? INGILIZCE[u.sayi(std::size(INGILIZCE))] : TURKCE[u.sayi(std::size(TURKCE))];
        s += U' ';
    };
    const auto kod = [&](std::u32string& s) {
        s += U"for (std::size_t i = 0; i < items.size(); ++i) {\n    total += items[i].price * items[i].count;\n}\n";
        s += U"def load(path):\n    with open(path, encoding=\"utf-8\") as f:\n        return json.load(f)\n";
        if (u.olasilik(30))
            s += U"client = Client(api_key=\"" + deger::api_anahtari(u) + U"\")\n";
        if (u.olasilik(20))
            s += U"conn = connect(host=\"db.internal\", password=\"" + deger::gizli(u) + U"\")\n";
    };
    const auto json = [&](std::u32string& s) {
        s += U"{\"id\": " + u.rakamlar(6) + U", \"name\": \"Ayşe Yılmaz\", \"email\": \"" + deger::eposta(u) +
             U"\", \"iban\": \"" + deger::iban(u, u.olasilik(50)) + U"\", \"active\": true, \"tags\": [\"a\", \"b\"]";
        if (u.olasilik(30))
            s += U", \"api_key\": \"" + deger::gizli(u) + U"\"";
        if (u.olasilik(30))
            s += U", \"tckn\": \"" + deger::tckn(u) + U"\"";
        s += U"}\n";
    };
    const auto gunluk = [&](std::u32string& s) {
        s += U"2024-05-" + u.rakamlar(2) + U" 10:" + u.rakamlar(2) + U":" + u.rakamlar(2) +
             U",123 INFO app.http: GET /api/v1/orders/" + u.rakamlar(5) + U" 200 " + u.rakamlar(3) + U"ms user=" +
             deger::eposta(u) + U"\n";
        if (u.olasilik(20))
            s += U"2024-05-01 10:00:00,000 DEBUG auth: Authorization: Bearer " + deger::jwt(u) + U"\n";
        if (u.olasilik(15))
            s += U"2024-05-01 10:00:00,000 WARN pay: card " + deger::kredi_karti(u) + U" declined\n";
    };
    const auto env = [&](std::u32string& s) {
        s += U"APP_ENV=production\nLOG_LEVEL=info\nDATABASE_PASSWORD=" + deger::gizli(u) + U"\nAWS_ACCESS_KEY_ID=" +
             deger::api_anahtari(u) + U"\nSECRET_TOKEN='" + deger::gizli(u) + U"'\n";
        if (u.olasilik(3))
            s += deger::pem_blogu(u);
    };
    return doldur(bayt, [&](std::u32string& s) {
        switch (u.sayi(8)) {
        case 0:
        case 1:
        case 2:
            cumle(s);
            break;
        case 3:
            kod(s);
            break;
        case 4:
            json(s);
            break;
        case 5:
            gunluk(s);
            break;
        case 6:
            env(s);
            break;
        default:
            s += U"Hesap: " + deger::iban(u, true) + U", kimlik " + deger::tckn(u) + U", kart " +
                 deger::kredi_karti(u) + U".\n";
        }
    });
}

// Private-key begin lines, each followed by a few Base64 lines, and never an end line.
inline std::u32string pem_bas(std::size_t bayt, std::uint64_t tohum = 2) {
    MetinUretici u(tohum);
    return doldur(bayt, [&](std::u32string& s) {
        s += U"-----BEGIN " + std::u32string(u.sec({U"", U"RSA ", U"EC ", U"OPENSSH ", U"ENCRYPTED "})) +
             U"PRIVATE KEY-----\n";
        for (std::size_t i = u.sayi(3); i > 0; --i)
            s += u.karakterler(BASE64, 64) + U"\n";
    });
}

// Runs of "eyJ" segments of every length, mostly joined by ".", that rarely make a whole token.
inline std::u32string jwt(std::size_t bayt, std::uint64_t tohum = 3) {
    MetinUretici u(tohum);
    return doldur(bayt, [&](std::u32string& s) {
        for (std::size_t i = u.arada(1, 6); i > 0; --i)
            s += U"eyJ" + u.karakterler(BASE64URL, u.sayi(3) == 0 ? u.arada(0, 20) : u.arada(20, 9000));
        s += u.sec({U".", U".", U".", U".", U" ", U"\n", U"=="});
    });
}

// Long runs of digits broken by single spaces and hyphens.
inline std::u32string rakam(std::size_t bayt, std::uint64_t tohum = 4) {
    MetinUretici u(tohum);
    return doldur(bayt, [&](std::u32string& s) {
        s += u.rakamlar(u.arada(1, 8));
        s += u.sec({U" ", U" ", U"-", U" ", U"-", U"\n"});
    });
}

// Operator-dense assignments: "password= " over and over, with a few neighbours of it.
inline std::u32string atama(std::size_t bayt, std::uint64_t tohum = 5) {
    MetinUretici u(tohum);
    return doldur(bayt, [&](std::u32string& s) {
        s += u.olasilik(80) ? U"password= " : u.sec({U"secret: ", U"token=", U"api_key = ", U"Parola:", U"pwd=\""});
    });
}

// One prefix over and over: what the prefixed rules try at every start. Now and then a space, so that some runs end.
inline std::u32string onek(std::u32string_view onek, std::size_t bayt, std::uint64_t tohum) {
    MetinUretici u(tohum);
    return doldur(bayt, [&](std::u32string& s) {
        s += onek;
        if (u.sayi(64) == 0)
            s += U' ';
    });
}

// The prefixes of the prefixed rules, one dense text for each.
inline constexpr std::u32string_view ONEKLER[] = {U"-----BEGIN ", U"sk-ant-",     U"sk-",   U"AKIA",
                                                  U"ghp_",        U"github_pat_", U"xoxb-", U"AIza",
                                                  U"sk_live_",    U"eyJ",         U"@",     U"password="};

// Runs of decimal digits past ASCII (Arabic-Indic, Extended Arabic-Indic, Devanagari, Bengali, full-width), broken
// by spaces and hyphens, as the digit rules see them in such a text.
inline std::u32string ascii_disi_rakam(std::size_t bayt, std::uint64_t tohum = 6) {
    MetinUretici u(tohum);
    static constexpr char32_t SIFIRLAR[] = {0x660, 0x6F0, 0x966, 0x9E6, 0xFF10};
    return doldur(bayt, [&](std::u32string& s) {
        const char32_t sifir = SIFIRLAR[u.sayi(std::size(SIFIRLAR))];
        for (std::size_t i = u.arada(1, 12); i > 0; --i)
            s += static_cast<char32_t>(sifir + u.sayi(10));
        s += u.sec({U" ", U" ", U"-", U" ", U"-", U"\n"});
    });
}

} // namespace ormivast::olcum
