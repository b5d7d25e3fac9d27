/*
 * Answers the questions of pencere.h with direct Windows calls. on_plan goes from the foreground
 * window to its title, then through the process id to the executable path, and turns what cannot
 * be read into empty text. The settings that live in the registry go through kullanici_sayisi,
 * which separates a missing value from one of the wrong type; each caller then applies its own
 * default.
 */
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include "ormivast/sistem/pencere.h"
#include "ormivast/sistem/win_hatasi.h"

#include <cstring>
#include <optional>
#include <vector>
#include <windows.h>

namespace ormivast::sistem::pencere {

namespace {

constexpr DWORD PROCESS_QUERY_LIMITED_INFORMATION_ = 0x1000;
constexpr UINT SPI_GETCLIENTAREAANIMATION_ = 0x1042;
constexpr DWORD ASFW_ANY_ = static_cast<DWORD>(-1);
constexpr DWORD YOL_BIRIMI = 1024;

// Text up to the first zero unit of a buffer.
std::u16string sifira_kadar(const wchar_t* bas, std::size_t azami) {
    std::size_t n = 0;
    while (n < azami && bas[n] != 0)
        ++n;
    // On Windows wchar_t is a 16-bit UTF-16 unit, so the units are copied without conversion.
    return std::u16string(reinterpret_cast<const char16_t*>(bas), n);
}

// Gives empty text when the process cannot be opened or its path does not fit in YOL_BIRIMI units.
std::u16string surec_yolu(DWORD pid) {
    HANDLE surec = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION_, FALSE, pid);
    if (!surec)
        return {};
    std::vector<wchar_t> tampon(YOL_BIRIMI, 0);
    DWORD boyut = YOL_BIRIMI;
    const BOOL tamam = QueryFullProcessImageNameW(surec, 0, tampon.data(), &boyut);
    CloseHandle(surec);
    return tamam ? sifira_kadar(tampon.data(), tampon.size()) : std::u16string();
}

// Closes the key on every way out of kullanici_sayisi, the throw included; the handle stays null
// when the open failed.
struct Anahtar {
    HKEY h = nullptr;
    ~Anahtar() {
        if (h)
            RegCloseKey(h);
    }
};

// The numeric value (REG_DWORD or REG_QWORD) under HKCU `anahtar`, or nothing when the key or value is missing or
// the value is of any other type. Other failures raise OsHatasi.
std::optional<std::uint64_t> kullanici_sayisi(const wchar_t* anahtar, const wchar_t* ad, bool& eksik) {
    // Set to true only for a missing key or value. A value of another type also returns nothing
    // but leaves it false, which is how a caller tells the two apart.
    eksik = false;
    Anahtar k;
    LSTATUS durum = RegOpenKeyExW(HKEY_CURRENT_USER, anahtar, 0, KEY_READ, &k.h);
    if (durum == ERROR_SUCCESS) {
        DWORD tur = 0;
        BYTE veri[8] = {};
        DWORD boyut = sizeof veri;
        durum = RegQueryValueExW(k.h, ad, nullptr, &tur, veri, &boyut);
        // Data longer than eight bytes cannot be a number, so it never equals one.
        if (durum == ERROR_MORE_DATA)
            return std::nullopt;
        if (durum == ERROR_SUCCESS) {
            if (tur == REG_DWORD && boyut == 4) {
                // Copied bytewise because the byte buffer has no alignment guarantee for an
                // integer.
                std::uint32_t d;
                std::memcpy(&d, veri, 4);
                return d;
            }
            if (tur == REG_QWORD && boyut == 8) {
                std::uint64_t q;
                std::memcpy(&q, veri, 8);
                return q;
            }
            return std::nullopt;
        }
    }
    // Reached when either the open or the query failed, so a missing key and a missing value are
    // treated alike.
    if (durum == ERROR_FILE_NOT_FOUND) {
        eksik = true;
        return std::nullopt;
    }
    throw sistem::detail::win_hatasi(static_cast<unsigned long>(durum));
}

} // namespace

OnPlan on_plan() {
    HWND pencere = GetForegroundWindow();
    if (!pencere)
        return {u"", u"", 0};
    std::u16string baslik;
    const int n = GetWindowTextLengthW(pencere);
    if (n > 0) {
        // One unit more than the reported length, for the terminating zero. The title may change
        // between the two calls: a longer one is cut to fit, and a failed read leaves the
        // zero-filled buffer, hence an empty title.
        std::vector<wchar_t> tampon(static_cast<std::size_t>(n) + 1, 0);
        GetWindowTextW(pencere, tampon.data(), n + 1);
        baslik = sifira_kadar(tampon.data(), tampon.size());
    }
    // Stays 0 when the window has gone in the meantime; OpenProcess refuses that id, so the path
    // comes back empty.
    DWORD pid = 0;
    GetWindowThreadProcessId(pencere, &pid);
    return {surec_yolu(pid), std::move(baslik), reinterpret_cast<std::uintptr_t>(pencere)};
}

bool pano_gecmisi_acik() {
    bool eksik = false;
    // An empty optional never equals a number, so missing values and values of another type both
    // give false.
    return kullanici_sayisi(L"Software\\Microsoft\\Clipboard", L"EnableClipboardHistory", eksik) == 1u;
}

bool gorev_cubugu_koyu_mu() {
    bool eksik = false;
    const auto deger = kullanici_sayisi(L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                        L"SystemUsesLightTheme", eksik);
    // Only a missing value counts as dark by default; one of another type compares unequal to 0
    // and gives false.
    return eksik || deger == 0u;
}

bool uygulamalar_koyu_mu() {
    bool eksik = false;
    const auto deger = kullanici_sayisi(L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                        L"AppsUseLightTheme", eksik);
    return deger == 0u;
}

unsigned long windows_derlemesi() noexcept {
    // RtlGetVersion answers the true version; GetVersionEx is lowered to 6.2 for programs without a manifest.
    using RtlGetVersion_ = LONG(WINAPI*)(RTL_OSVERSIONINFOW*);
    // This call adds no reference to the module, so there is nothing to release.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!ntdll)
        return 0;
    const auto islev =
        reinterpret_cast<RtlGetVersion_>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    if (!islev)
        return 0;
    RTL_OSVERSIONINFOW surum{};
    surum.dwOSVersionInfoSize = sizeof surum;
    return islev(&surum) == 0 ? surum.dwBuildNumber : 0;
}

bool animasyonlar_acik() {
    BOOL acik = TRUE;
    if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION_, 0, &acik, 0))
        return true;
    return acik != FALSE;
}

void one_gecmeye_izin_ver() {
    AllowSetForegroundWindow(ASFW_ANY_);
}

} // namespace ormivast::sistem::pencere
