/*
 * Builds the text for a Windows error code: the system message is fetched as UTF-16, trimmed and
 * converted to UTF-8, with a fixed text when no step yields anything.
 */
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include "ormivast/sistem/win_hatasi.h"

#include <cstdio>
#include <windows.h>

namespace ormivast::sistem::detail {

std::string win_mesaji(unsigned long kod) {
    wchar_t* metin = nullptr;
    // Windows allocates the buffer, so it must go back through LocalFree. Inserts are ignored
    // because no arguments are passed for them.
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, kod, 0, reinterpret_cast<wchar_t*>(&metin), 0, nullptr);
    std::string sonuc;
    if (n > 0 && metin) {
        DWORD uzunluk = n;
        while (uzunluk > 0 &&
               (metin[uzunluk - 1] == L'\r' || metin[uzunluk - 1] == L'\n' || metin[uzunluk - 1] == L' '))
            --uzunluk;
        const int bayt =
            WideCharToMultiByte(CP_UTF8, 0, metin, static_cast<int>(uzunluk), nullptr, 0, nullptr, nullptr);
        if (bayt > 0) {
            sonuc.resize(static_cast<std::size_t>(bayt));
            WideCharToMultiByte(CP_UTF8, 0, metin, static_cast<int>(uzunluk), sonuc.data(), bayt, nullptr, nullptr);
        }
    }
    if (metin)
        LocalFree(metin);
    // Also covers a message that was nothing but line ends and spaces; code 5 then gives "Windows
    // error 0x00000005".
    if (sonuc.empty()) {
        char yedek[40];
        std::snprintf(yedek, sizeof yedek, "Windows error 0x%08lX", kod);
        sonuc = yedek;
    }
    return sonuc;
}

} // namespace ormivast::sistem::detail
