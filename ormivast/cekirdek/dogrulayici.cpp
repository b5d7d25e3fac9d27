#include "ormivast/cekirdek/dogrulayici.h"

#include "ormivast/cekirdek/metin.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <vector>

namespace ormivast::cekirdek::dogrulayici {

namespace {

// The value 0..9 of a digit character past ASCII, or -1 for any other character, as ICU gives it.
int icu_rakam_degeri(char32_t c) noexcept {
    const auto c32 = static_cast<UChar32>(c);
    const int tur = u_getIntPropertyValue(c32, UCHAR_NUMERIC_TYPE);
    if (tur != U_NT_DECIMAL && tur != U_NT_DIGIT)
        return -1;
    return static_cast<int>(u_getNumericValue(c32));
}

// ICU's answers for the Basic Multilingual Plane, kept once asked for (0 not yet, else the value plus 2): the
// validators read every digit of every candidate, and a text written in other digits asks for the same ten code
// points over and over. Any number of threads may ask at once: each writes only the answer ICU gives.
class RakamDegerleri {
public:
    int deger(char32_t c) const noexcept {
        if (c >= SAYI)
            return icu_rakam_degeri(c);
        int d = yanitlar_[c].load(std::memory_order_relaxed);
        if (d == 0) {
            d = icu_rakam_degeri(c) + 2;
            yanitlar_[c].store(static_cast<std::int8_t>(d), std::memory_order_relaxed);
        }
        return d - 2;
    }

private:
    static constexpr char32_t SAYI = 0x10000;
    mutable std::array<std::atomic<std::int8_t>, SAYI> yanitlar_{};
};

// The value 0..9 of a digit character, or -1 for any other character.
int rakam_degeri(char32_t c) noexcept {
    if (c >= U'0' && c <= U'9')
        return static_cast<int>(c - U'0');
    if (c < 0x80)
        return -1;
    static const RakamDegerleri DEGERLER;
    return DEGERLER.deger(c);
}

// The number the first `n` digit values form.
int bastaki_sayi(const int* rakamlar, std::size_t n) {
    int sayi = 0;
    for (std::size_t i = 0; i < n; ++i)
        sayi = sayi * 10 + rakamlar[i];
    return sayi;
}

bool bilinen_onek(const int* r) {
    const int iki = bastaki_sayi(r, 2);
    const int dort = bastaki_sayi(r, 4);
    return r[0] == 4 || (iki >= 51 && iki <= 55) || (dort >= 2221 && dort <= 2720) || iki == 34 || iki == 37 ||
           dort == 6011 || iki == 65 || (dort >= 3528 && dort <= 3589) || iki == 62 || dort == 9792;
}

// The Luhn check over digit values.
bool luhn_toplami_tutar(const int* r, std::size_t n) {
    int toplam = 0;
    for (std::size_t konum = 0; konum < n; ++konum) {
        int d = r[n - 1 - konum];
        if (konum % 2 == 1) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        toplam += d;
    }
    return toplam % 10 == 0;
}

// Full Unicode upper-casing in the root locale.
std::u32string buyuk_harf(std::u32string_view s) {
    if (std::all_of(s.begin(), s.end(), [](char32_t c) { return c < 0x80; })) {
        std::u32string o(s);
        for (char32_t& c : o)
            if (c >= U'a' && c <= U'z')
                c -= U'a' - U'A';
        return o;
    }
    const std::u16string kaynak = metin::utf16_ya(s);
    std::u16string hedef(kaynak.size() * 3 + 8, u'\0');
    UErrorCode durum = U_ZERO_ERROR;
    const int32_t n = u_strToUpper(hedef.data(), static_cast<int32_t>(hedef.size()), kaynak.data(),
                                   static_cast<int32_t>(kaynak.size()), "", &durum);
    if (U_FAILURE(durum))
        return std::u32string(s); // cannot happen with room for three units per unit; any text then fails step 3
    hedef.resize(static_cast<std::size_t>(n));
    return metin::utf16_den(hedef);
}

// IBAN_UZUNLUK as a table indexed by the two capitals, 0 for a code no country has.
constexpr std::array<std::uint8_t, 26 * 26> IBAN_UZUNLUK_TABLOSU = [] {
    std::array<std::uint8_t, 26 * 26> t{};
    for (const auto& [kod, uzunluk] : IBAN_UZUNLUK)
        t[static_cast<std::size_t>((kod[0] - 'A') * 26 + (kod[1] - 'A'))] = static_cast<std::uint8_t>(uzunluk);
    return t;
}();

std::optional<int> iban_uzunlugu(char32_t a, char32_t b) {
    if (a - U'A' >= 26u || b - U'A' >= 26u)
        return std::nullopt;
    const int uzunluk = IBAN_UZUNLUK_TABLOSU[(a - U'A') * 26 + (b - U'A')];
    return uzunluk ? std::optional(uzunluk) : std::nullopt;
}

bool rakam_ya_da_buyuk_harf(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z');
}

} // namespace

std::u32string sadece_rakam(std::u32string_view metin) {
    std::u32string r;
    for (char32_t c : metin)
        if (rakam_degeri(c) >= 0)
            r.push_back(c);
    return r;
}

bool luhn(std::u32string_view rakamlar) {
    std::vector<int> r;
    r.reserve(rakamlar.size());
    for (char32_t c : rakamlar) {
        r.push_back(rakam_degeri(c));
        if (r.back() < 0)
            return false;
    }
    return luhn_toplami_tutar(r.data(), r.size());
}

bool kredi_karti(std::u32string_view metin) {
    if (metin.size() < 13) // thirteen digits at least
        return false;
    // The digits' values, read without building the digit text: the scan calls this for every trimmed candidate.
    // Most candidates fail on their issuer prefix, which the first four digits decide: they are looked at first.
    std::array<int, 19> r;
    std::size_t n = 0;
    for (char32_t c : metin) {
        const int d = rakam_degeri(c);
        if (d < 0)
            continue;
        if (n == r.size())
            return false;
        r[n++] = d;
        if (n == 4 && !bilinen_onek(r.data()))
            return false;
    }
    if (n < 13)
        return false;
    if (std::all_of(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(n), [&](int d) { return d == r[0]; }))
        return false;
    return luhn_toplami_tutar(r.data(), n);
}

bool tckn(std::u32string_view metin) {
    if (metin.size() != 11)
        return false;
    int d[11];
    for (std::size_t i = 0; i < 11; ++i) {
        d[i] = rakam_degeri(metin[i]);
        if (d[i] < 0)
            return false;
    }
    if (d[0] == 0)
        return false;
    const int tek = d[0] + d[2] + d[4] + d[6] + d[8];
    const int cift = d[1] + d[3] + d[5] + d[7];
    int ilk_on = 0;
    for (int i = 0; i < 10; ++i)
        ilk_on += d[i];
    const int onuncu = ((7 * tek - cift) % 10 + 10) % 10; // the non-negative remainder also for a negative difference
    return onuncu == d[9] && ilk_on % 10 == d[10];
}

namespace {

// The IBAN check of an upper-cased text without whitespace.
bool iban_denetimi(std::u32string_view s) {
    if (s.size() < 2)
        return false;
    const auto uzunluk = iban_uzunlugu(s[0], s[1]);
    if (!uzunluk || static_cast<std::size_t>(*uzunluk) != s.size())
        return false;
    if (!std::all_of(s.begin(), s.end(), rakam_ya_da_buyuk_harf))
        return false;
    // Mod 97 of the rotated text (the first four characters moved to the end) read in base 36, digit by digit: a
    // letter stands for two decimal digits.
    // The remainder is taken after every fourth character: four steps of at most a factor of 100 stay far inside 64
    // bits.
    std::uint64_t kalan = 0;
    std::size_t adim = 0;
    const auto ekle = [&](char32_t c) {
        const auto deger = static_cast<std::uint64_t>(c <= U'9' ? c - U'0' : c - U'A' + 10);
        kalan = kalan * (deger < 10 ? 10 : 100) + deger;
        if (++adim % 4 == 0)
            kalan %= 97;
    };
    std::for_each(s.begin() + 4, s.end(), ekle);
    std::for_each(s.begin(), s.begin() + 4, ekle);
    return kalan % 97 == 1;
}

} // namespace

bool iban(std::u32string_view metin) {
    // The usual candidate, ASCII, is upper-cased in place on the stack; longer than any country's IBAN, it fails.
    constexpr std::size_t AZAMI = 34;
    if (std::all_of(metin.begin(), metin.end(), [](char32_t c) { return c < 0x80; })) {
        std::array<char32_t, AZAMI + 1> s;
        std::size_t n = 0;
        for (char32_t c : metin) {
            if (metin::bosluk_mu(c))
                continue;
            if (n == s.size())
                return false;
            s[n++] = c >= U'a' && c <= U'z' ? c - (U'a' - U'A') : c;
        }
        return iban_denetimi(std::u32string_view(s.data(), n));
    }
    std::u32string bosluksuz;
    bosluksuz.reserve(metin.size());
    for (char32_t c : metin)
        if (!metin::bosluk_mu(c))
            bosluksuz.push_back(c);
    return iban_denetimi(buyuk_harf(bosluksuz));
}

} // namespace ormivast::cekirdek::dogrulayici
