/*
 * Supplies the Windows side of the entry point: it registers the application id and rebuilds the
 * arguments as UTF-8 from the wide command line.
 */
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include "ormivast/giris.h"

#include <windows.h>

#include <shellapi.h>

namespace ormivast::giris::detail {

namespace {

// With length -1 the count includes the ending null: "ab" gives 3, so the string gets 2 characters
// and the null lands on its own terminator. A count of 1 is an empty text, 0 a failed conversion.
std::string utf8(const wchar_t* s) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, s, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return {};
    std::string sonuc(static_cast<std::size_t>(n - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s, -1, sonuc.data(), n, nullptr, nullptr);
    return sonuc;
}

} // namespace

void uygulama_kimligi() noexcept {
    // Looked up at run time: the call is missing on systems older than the program supports.
    using Islev = HRESULT(WINAPI*)(PCWSTR);
    HMODULE kabuk = LoadLibraryExW(L"Shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!kabuk)
        return;
    if (const auto islev = reinterpret_cast<Islev>(
            reinterpret_cast<void*>(GetProcAddress(kabuk, "SetCurrentProcessExplicitAppUserModelID"))))
        islev(L"Draventi.Vantorel");
}

std::vector<std::string> argumanlar(int, char**) {
    int n = 0;
    wchar_t** liste = CommandLineToArgvW(GetCommandLineW(), &n);
    std::vector<std::string> sonuc;
    if (!liste)
        return sonuc;
    // Index 0 is the program name.
    for (int i = 1; i < n; ++i)
        sonuc.push_back(utf8(liste[i]));
    LocalFree(liste);
    return sonuc;
}

} // namespace ormivast::giris::detail
