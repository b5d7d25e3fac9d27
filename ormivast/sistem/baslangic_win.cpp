/*
 * Reads, writes and deletes the program's value under the current user's Run key. Reading fetches
 * the stored text, closes the key, and compares the text with `komut()` after lower-casing both;
 * writing opens the key with set access only. The registry calls return their error code directly,
 * while LCMapStringEx failures are fetched with GetLastError.
 */
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include "ormivast/sistem/baslangic.h"
#include "ormivast/sistem/win_hatasi.h"
#include "ormivast/urun.h"

#include <vector>
#include <windows.h>

namespace ormivast::sistem::baslangic {

namespace {

// Adds no terminator, so a registry call may only get zero-terminated text, as the ANAHTAR literal
// is; LCMapStringEx gets an explicit length.
const wchar_t* genis(std::u16string_view s) {
    return reinterpret_cast<const wchar_t*>(s.data());
}

// The value's name: the product name (ASCII).
std::u16string deger_adi() {
    return std::u16string(AD.begin(), AD.end());
}

struct Anahtar {
    HKEY h = nullptr;
    ~Anahtar() {
        if (h)
            RegCloseKey(h);
    }
};

// Locale-independent lower-casing. Windows maps one unit to one unit, so U+0130's full mapping (i and a combining
// dot) is applied first; Windows leaves out the Greek final-sigma rule.
std::u16string kucuk(std::u16string_view s) {
    std::u16string girdi;
    girdi.reserve(s.size());
    for (char16_t c : s) {
        if (c == 0x0130)
            girdi += u"i\u0307";
        else
            girdi += c;
    }
    // LCMapStringEx rejects a source length of 0, so empty text returns early.
    if (girdi.empty())
        return girdi;
    const DWORD bayraklar = LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING;
    // Without an output buffer the call returns the size needed. As the source length is explicit,
    // no terminator is counted and n is the exact result length.
    const int n = LCMapStringEx(LOCALE_NAME_INVARIANT, bayraklar, genis(girdi), static_cast<int>(girdi.size()), nullptr,
                                0, nullptr, nullptr, 0);
    if (n <= 0)
        throw sistem::detail::win_hatasi(GetLastError());
    std::u16string sonuc(static_cast<std::size_t>(n), u'\0');
    if (LCMapStringEx(LOCALE_NAME_INVARIANT, bayraklar, genis(girdi), static_cast<int>(girdi.size()),
                      reinterpret_cast<wchar_t*>(sonuc.data()), n, nullptr, nullptr, 0) <= 0)
        throw sistem::detail::win_hatasi(GetLastError());
    return sonuc;
}

} // namespace

bool acik_mi() {
    const std::u16string ad = deger_adi();
    std::u16string kayitli;
    DWORD tur = 0;
    {
        Anahtar k;
        LSTATUS durum = RegOpenKeyExW(HKEY_CURRENT_USER, genis(ANAHTAR), 0, KEY_READ, &k.h);
        std::vector<BYTE> veri;
        DWORD boyut = 0;
        if (durum == ERROR_SUCCESS)
            durum = RegQueryValueExW(k.h, genis(ad), nullptr, &tur, nullptr, &boyut);
        // The value may grow between the size query and the read; ask again until it fits.
        while (durum == ERROR_SUCCESS) {
            veri.assign(boyut, 0);
            // If a value of 20 bytes has grown to 30, this returns ERROR_MORE_DATA and sets
            // `boyut` to 30, the buffer size for the next round.
            durum = RegQueryValueExW(k.h, genis(ad), nullptr, &tur, veri.data(), &boyut);
            if (durum != ERROR_MORE_DATA)
                break;
            durum = ERROR_SUCCESS;
        }
        if (durum == ERROR_FILE_NOT_FOUND)
            return false;
        if (durum != ERROR_SUCCESS)
            throw sistem::detail::win_hatasi(static_cast<unsigned long>(durum));
        // Only text can equal the command; the stored data may lack its terminating zero.
        if (tur != REG_SZ && tur != REG_EXPAND_SZ)
            return false;
        // `boyut` counts bytes: 8 bytes holding three letters and a zero give 4 units, cut to 3 at
        // the zero. With no zero, find returns npos and the whole text is kept.
        const std::u16string_view gorunen(reinterpret_cast<const char16_t*>(veri.data()), boyut / sizeof(char16_t));
        kayitli = gorunen.substr(0, gorunen.find(u'\0'));
    }
    return kucuk(kayitli) == kucuk(komut());
}

void ayarla(bool acik) {
    const std::u16string ad = deger_adi();
    Anahtar k;
    LSTATUS durum = RegOpenKeyExW(HKEY_CURRENT_USER, genis(ANAHTAR), 0, KEY_SET_VALUE, &k.h);
    if (durum != ERROR_SUCCESS)
        throw sistem::detail::win_hatasi(static_cast<unsigned long>(durum));
    if (acik) {
        const std::u16string veri = komut();
        // The size is in bytes and includes the terminator: a quoted path of 10 units gives (10 +
        // 1) * 2 = 22.
        durum = RegSetValueExW(k.h, genis(ad), 0, REG_SZ, reinterpret_cast<const BYTE*>(veri.c_str()),
                               static_cast<DWORD>((veri.size() + 1) * sizeof(char16_t)));
    } else {
        durum = RegDeleteValueW(k.h, genis(ad));
        // Only the value can be missing here, since a missing key has already raised after the
        // open.
        if (durum == ERROR_FILE_NOT_FOUND)
            durum = ERROR_SUCCESS;
    }
    if (durum != ERROR_SUCCESS)
        throw sistem::detail::win_hatasi(static_cast<unsigned long>(durum));
}

} // namespace ormivast::sistem::baslangic
