#include "ormivast/mcp/json_metni.h"

#include "ormivast/cekirdek/metin.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>

namespace ormivast::mcp::json_metni {

namespace {

// What a byte adds to a JSON string beyond itself: nothing for most, one for the short escapes of the quote, the
// backslash, \b \t \n \f \r, five for the other control characters, written \u00XX.
constexpr std::array<unsigned char, 256> EK = [] {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 0x20; ++b)
        t[b] = 5;
    for (const unsigned char b : {'"', '\\', '\b', '\t', '\n', '\f', '\r'})
        t[b] = 1;
    return t;
}();

// Whether any of the eight bytes at `p` needs an escape: below 0x20, a quote or a backslash (the word tests for a
// zero byte and for a byte below a bound, exact as yes-or-no answers).
bool ozel_var(const char* p) noexcept {
    constexpr std::uint64_t BIR = 0x0101010101010101ull, UST = 0x8080808080808080ull;
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    const auto sifir_var = [&](std::uint64_t x) { return (x - BIR) & ~x & UST; };
    return ((w - BIR * 0x20) & ~w & UST) | sifir_var(w ^ (BIR * '"')) | sifir_var(w ^ (BIR * '\\'));
}

void metin_yaz(std::string& o, const std::string& s) {
    if (cekirdek::metin::utf8_gecerli_onek(s) != s.size()) {
        // nlohmann's own replacement, so invalid bytes become exactly the U+FFFDs they always became.
        o += Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    // Measured first, then written in place: a text full of line ends costs no more than one without.
    std::size_t ek = 0;
    for (std::size_t i = 0; i < s.size();) {
        if (i + 8 <= s.size() && !ozel_var(s.data() + i)) {
            i += 8;
            continue;
        }
        ek += EK[static_cast<unsigned char>(s[i++])];
    }
    const std::size_t bas = o.size();
    o.resize(bas + s.size() + ek + 2);
    char* p = o.data() + bas;
    *p++ = '"';
    if (ek == 0) {
        p = std::copy(s.begin(), s.end(), p);
    } else {
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (i + 8 <= s.size() && !ozel_var(s.data() + i)) {
                p = std::copy_n(s.data() + i, 8, p);
                i += 7;
                continue;
            }
            const char c = s[i];
            const auto b = static_cast<unsigned char>(c);
            if (EK[b] == 0) {
                *p++ = c;
                continue;
            }
            *p++ = '\\';
            switch (b) {
            case '"':
            case '\\':
                *p++ = c;
                break;
            case '\b':
                *p++ = 'b';
                break;
            case '\t':
                *p++ = 't';
                break;
            case '\n':
                *p++ = 'n';
                break;
            case '\f':
                *p++ = 'f';
                break;
            case '\r':
                *p++ = 'r';
                break;
            default: {
                constexpr std::string_view ONALTI = "0123456789abcdef";
                *p++ = 'u';
                *p++ = '0';
                *p++ = '0';
                *p++ = ONALTI[b >> 4];
                *p++ = ONALTI[b & 0xF];
            }
            }
        }
    }
    *p = '"';
}

template <typename Sayi> void sayi_yaz(std::string& o, Sayi n) {
    char tampon[24];
    const auto [son, hata] = std::to_chars(tampon, tampon + sizeof tampon, n);
    o.append(tampon, son);
}

void deger_yaz(std::string& o, const Json& d, int adim, std::size_t girinti) {
    switch (d.type()) {
    case Json::value_t::object:
    case Json::value_t::array: {
        const bool nesne = d.is_object();
        if (d.empty()) {
            o += nesne ? "{}" : "[]";
            return;
        }
        const std::size_t yeni = girinti + static_cast<std::size_t>(adim < 0 ? 0 : adim);
        o.push_back(nesne ? '{' : '[');
        if (adim >= 0)
            o.push_back('\n');
        bool ilk = true;
        for (auto it = d.begin(); it != d.end(); ++it) {
            if (!ilk)
                o += adim >= 0 ? ",\n" : ",";
            ilk = false;
            if (adim >= 0)
                o.append(yeni, ' ');
            if (nesne) {
                metin_yaz(o, it.key());
                o += adim >= 0 ? ": " : ":";
            }
            deger_yaz(o, *it, adim, yeni);
        }
        if (adim >= 0) {
            o.push_back('\n');
            o.append(girinti, ' ');
        }
        o.push_back(nesne ? '}' : ']');
        return;
    }
    case Json::value_t::string:
        metin_yaz(o, d.get_ref<const std::string&>());
        return;
    case Json::value_t::boolean:
        o += d.get<bool>() ? "true" : "false";
        return;
    case Json::value_t::null:
        o += "null";
        return;
    case Json::value_t::number_integer:
        sayi_yaz(o, d.get<std::int64_t>());
        return;
    case Json::value_t::number_unsigned:
        sayi_yaz(o, d.get<std::uint64_t>());
        return;
    default: {
        // Fractions, binary values and the discarded value, which messages do not carry: nlohmann writes them, and
        // an indented binary value is shifted to where it stands.
        const std::string t = d.dump(adim, ' ', false, Json::error_handler_t::replace);
        for (const char c : t) {
            o.push_back(c);
            if (c == '\n')
                o.append(girinti, ' ');
        }
    }
    }
}

// Reads the common shapes of JSON; `false` means "not decided here", never "invalid".
// The bytes that end a plain run inside a JSON string being read: the quote, the backslash, control characters.
constexpr std::array<bool, 256> KACIS = [] {
    std::array<bool, 256> t{};
    for (int b = 0; b < 0x20; ++b)
        t[b] = true;
    t['"'] = t['\\'] = true;
    return t;
}();

class Okuyucu {
public:
    explicit Okuyucu(std::string_view s) : s_(s) {}

    bool oku(Json& sonuc) {
        bosluk();
        if (!deger(sonuc, 0))
            return false;
        bosluk();
        return i_ == s_.size();
    }

private:
    // Deeper values go to nlohmann's parser, which does not recurse.
    static constexpr int AZAMI_DERINLIK = 64;
    // Up to this many digits a whole number fits in 64 bits whatever they are.
    static constexpr std::size_t AZAMI_HANE = 18;

    bool var(char c) const { return i_ < s_.size() && s_[i_] == c; }

    void bosluk() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
            ++i_;
    }

    bool deger(Json& d, int derinlik) {
        if (i_ >= s_.size())
            return false;
        switch (s_[i_]) {
        case '{':
            return nesne(d, derinlik + 1);
        case '[':
            return dizi(d, derinlik + 1);
        case '"': {
            std::string m;
            if (!metin(m))
                return false;
            d = std::move(m);
            return true;
        }
        case 't':
            return sabit("true", d, Json(true));
        case 'f':
            return sabit("false", d, Json(false));
        case 'n':
            return sabit("null", d, Json(nullptr));
        default:
            return sayi(d);
        }
    }

    bool sabit(std::string_view yazilis, Json& d, Json deger) {
        if (s_.substr(i_, yazilis.size()) != yazilis)
            return false;
        i_ += yazilis.size();
        d = std::move(deger);
        return true;
    }

    bool nesne(Json& d, int derinlik) {
        if (derinlik > AZAMI_DERINLIK)
            return false;
        ++i_;
        d = Json::object();
        bosluk();
        if (var('}')) {
            ++i_;
            return true;
        }
        for (;;) {
            std::string ad;
            if (!var('"') || !metin(ad))
                return false;
            bosluk();
            if (!var(':'))
                return false;
            ++i_;
            bosluk();
            Json oge;
            if (!deger(oge, derinlik))
                return false;
            d[std::move(ad)] = std::move(oge); // a repeated name: the last value, at the first one's place
            bosluk();
            if (var(',')) {
                ++i_;
                bosluk();
            } else if (var('}')) {
                ++i_;
                return true;
            } else {
                return false;
            }
        }
    }

    bool dizi(Json& d, int derinlik) {
        if (derinlik > AZAMI_DERINLIK)
            return false;
        ++i_;
        d = Json::array();
        bosluk();
        if (var(']')) {
            ++i_;
            return true;
        }
        for (;;) {
            Json oge;
            if (!deger(oge, derinlik))
                return false;
            d.get_ref<Json::array_t&>().push_back(std::move(oge));
            bosluk();
            if (var(',')) {
                ++i_;
                bosluk();
            } else if (var(']')) {
                ++i_;
                return true;
            } else {
                return false;
            }
        }
    }

    // A whole number; nlohmann reads one without a sign as unsigned.
    bool sayi(Json& d) {
        const bool eksi = var('-');
        const std::size_t bas = i_ + (eksi ? 1 : 0);
        std::size_t j = bas;
        while (j < s_.size() && s_[j] >= '0' && s_[j] <= '9')
            ++j;
        const std::size_t hane = j - bas;
        if (hane == 0 || hane > AZAMI_HANE || (hane > 1 && s_[bas] == '0'))
            return false;
        if (j < s_.size() && (s_[j] == '.' || s_[j] == 'e' || s_[j] == 'E'))
            return false;
        std::uint64_t n = 0;
        for (std::size_t k = bas; k < j; ++k)
            n = n * 10 + static_cast<std::uint64_t>(s_[k] - '0');
        i_ = j;
        if (eksi)
            d = -static_cast<std::int64_t>(n);
        else
            d = n;
        return true;
    }

    static int onaltilik(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Four hex digits after "\u", `i_` on the "u".
    bool kod_birimi(char32_t& c) {
        if (i_ + 5 > s_.size())
            return false;
        c = 0;
        for (std::size_t k = 1; k <= 4; ++k) {
            const int h = onaltilik(s_[i_ + k]);
            if (h < 0)
                return false;
            c = (c << 4) | static_cast<char32_t>(h);
        }
        i_ += 5;
        return true;
    }

    static void utf8_ekle(std::string& o, char32_t c) {
        if (c < 0x80) {
            o.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            o.push_back(static_cast<char>(0xC0 | (c >> 6)));
            o.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            o.push_back(static_cast<char>(0xE0 | (c >> 12)));
            o.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            o.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            o.push_back(static_cast<char>(0xF0 | (c >> 18)));
            o.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            o.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            o.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }

    // A string, `i_` on its opening quote. The bytes are known to be well-formed UTF-8.
    bool metin(std::string& m) {
        ++i_;
        for (;;) {
            const std::size_t bas = i_;
            while (i_ < s_.size() && !KACIS[static_cast<unsigned char>(s_[i_])])
                ++i_;
            m.append(s_, bas, i_ - bas);
            if (i_ >= s_.size() || s_[i_] != '\\') {
                if (!var('"'))
                    return false; // a control character or the end of the text
                ++i_;
                return true;
            }
            if (++i_ >= s_.size())
                return false;
            const char e = s_[i_];
            char tek = 0;
            switch (e) {
            case '"':
            case '\\':
            case '/':
                tek = e;
                break;
            case 'b':
                tek = '\b';
                break;
            case 'f':
                tek = '\f';
                break;
            case 'n':
                tek = '\n';
                break;
            case 'r':
                tek = '\r';
                break;
            case 't':
                tek = '\t';
                break;
            case 'u': {
                char32_t c = 0;
                if (!kod_birimi(c) || (c >= 0xDC00 && c <= 0xDFFF))
                    return false;
                if (c >= 0xD800 && c <= 0xDBFF) {
                    char32_t alt = 0;
                    if (!var('\\') || ++i_ >= s_.size() || s_[i_] != 'u' || !kod_birimi(alt) || alt < 0xDC00 ||
                        alt > 0xDFFF)
                        return false;
                    c = 0x10000 + ((c - 0xD800) << 10) + (alt - 0xDC00);
                }
                utf8_ekle(m, c);
                continue;
            }
            default:
                return false;
            }
            m.push_back(tek);
            ++i_;
        }
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

} // namespace

void yaz(std::string& cikis, const Json& deger, int girinti) {
    deger_yaz(cikis, deger, girinti, 0);
}

std::string yazi(const Json& deger, int girinti) {
    std::string o;
    yaz(o, deger, girinti);
    return o;
}

Json oku(std::string_view metin) {
    // Invalid UTF-8 is an error wherever it stands, and nlohmann says which.
    if (cekirdek::metin::utf8_gecerli_onek(metin) == metin.size()) {
        Json sonuc;
        if (Okuyucu(metin).oku(sonuc))
            return sonuc;
    }
    return Json::parse(metin.begin(), metin.end(), nullptr, false);
}

} // namespace ormivast::mcp::json_metni
