#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
// The MCP role's file-system calls on Windows.
//
// std::filesystem cannot resolve here: mingw-w64's library reports no symbolic link at all, and a junction, which any
// user can make, is no symbolic link to it either. So the system resolves the existing part itself: opening a path
// follows every kind of link, and the open handle names the file it reached.

#include "ormivast/hatalar.h"
#include "ormivast/mcp/dosya_sistemi.h"

#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace ormivast::mcp::dosya_sistemi {

namespace fs = std::filesystem;

namespace {

// Closes a handle when it goes out of scope.
class Tutamac {
public:
    explicit Tutamac(HANDLE h) noexcept : h_(h) {}
    ~Tutamac() {
        if (h_ != INVALID_HANDLE_VALUE)
            CloseHandle(h_);
    }
    Tutamac(const Tutamac&) = delete;
    Tutamac& operator=(const Tutamac&) = delete;
    HANDLE get() const noexcept { return h_; }

private:
    HANDLE h_;
};

// Calls `f(buffer, size)` of the Win32 kind that returns the length written, or the size needed when the buffer is
// too small, or 0 on failure (OsHatasi with `mesaj`).
template <class F> std::wstring uzunlugu_bilinmeyen(F f, const char* mesaj) {
    std::wstring metin(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = f(metin.data(), static_cast<DWORD>(metin.size()));
        if (n == 0)
            throw OsHatasi(static_cast<long>(GetLastError()), mesaj);
        if (n < metin.size()) {
            metin.resize(n);
            return metin;
        }
        metin.resize(n); // the size needed, its terminating zero included
    }
}

// The errors that say a part of the path does not exist (or cannot, by its name), so the rest is taken as written.
bool yok_mu(DWORD kod) {
    switch (kod) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return true;
    default:
        return false;
    }
}

// A final path in drive form: "\\?\C:\x" as "C:\x", "\\?\UNC\server\share\x" as "\\server\share\x".
std::wstring surucu_bicimi(std::wstring yol) {
    constexpr std::wstring_view UNC = L"\\\\?\\UNC\\";
    constexpr std::wstring_view UZUN = L"\\\\?\\";
    if (yol.starts_with(UNC))
        return L"\\\\" + yol.substr(UNC.size());
    if (yol.starts_with(UZUN))
        return yol.substr(UZUN.size());
    return yol;
}

// Where the existing path `yol` leads, every link on the way followed by the system. `oznitelik`: its own
// attributes, which tell a link that cannot be followed from any other failure.
std::wstring son_yol(const std::wstring& yol, DWORD oznitelik) {
    // No access is asked for: this only names the file, and it must work on a folder the user cannot read.
    const Tutamac h(CreateFileW(yol.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (h.get() == INVALID_HANDLE_VALUE) {
        const auto kod = static_cast<long>(GetLastError());
        // A link whose target is gone (or that leads into a loop) cannot be checked against the folders, so it is
        // refused rather than taken as written: what would be created through it lies wherever it points.
        if (oznitelik & FILE_ATTRIBUTE_REPARSE_POINT)
            throw OsHatasi(kod, "a link that cannot be followed");
        throw OsHatasi(kod, "cannot resolve a path");
    }
    return surucu_bicimi(uzunlugu_bilinmeyen(
        [&](wchar_t* p, DWORD n) {
            return GetFinalPathNameByHandleW(h.get(), p, n, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        },
        "cannot name a resolved path"));
}

} // namespace

fs::path coz(const fs::path& yol) {
    // Absolute against the current folder (of the path's drive), "." and ".." removed by the text: Windows reads a
    // path so before it looks at any file, so "link\.." is where the link lies, not where it leads.
    const std::wstring tam = uzunlugu_bilinmeyen(
        [&](wchar_t* p, DWORD n) { return GetFullPathNameW(yol.c_str(), n, p, nullptr); }, "cannot resolve a path");
    const fs::path mutlak(tam);
    const fs::path kok = mutlak.root_path();
    const fs::path goreli = mutlak.relative_path();
    std::vector<fs::path> parcalar;
    for (const fs::path& p : goreli)
        if (!p.empty())
            parcalar.push_back(p);

    // The longest part that exists; links in it are followed by the system, except a last one, whose own
    // attributes come back.
    std::size_t var = parcalar.size() + 1;
    DWORD oznitelik = INVALID_FILE_ATTRIBUTES;
    for (std::size_t k = parcalar.size() + 1; k-- > 0;) {
        fs::path bas = kok;
        for (std::size_t i = 0; i < k; ++i)
            bas /= parcalar[i];
        oznitelik = GetFileAttributesW(bas.c_str());
        if (oznitelik != INVALID_FILE_ATTRIBUTES) {
            var = k;
            break;
        }
        if (const DWORD kod = GetLastError(); !yok_mu(kod))
            throw OsHatasi(static_cast<long>(kod), "cannot resolve a path");
    }
    if (var > parcalar.size())
        return mutlak; // not even the drive or share exists: all of it as written

    fs::path bas = kok;
    for (std::size_t i = 0; i < var; ++i)
        bas /= parcalar[i];
    fs::path cozulen(son_yol(bas.native(), oznitelik));
    for (std::size_t i = var; i < parcalar.size(); ++i)
        cozulen /= parcalar[i];
    return cozulen;
}

namespace detail {
bool (*degistirme_denemesi)(const fs::path& hedef, const fs::path& gecici) = nullptr;
} // namespace detail

long tasi(const fs::path& gecici, const fs::path& hedef, bool degistir, bool* gecici_kalir) {
    if (degistir) {
        if (detail::degistirme_denemesi ? detail::degistirme_denemesi(hedef, gecici)
                                        : ReplaceFileW(hedef.c_str(), gecici.c_str(), nullptr,
                                                       REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
            return 0;
        const DWORD kod = GetLastError();
        if (kod == ERROR_UNABLE_TO_MOVE_REPLACEMENT || kod == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
            // Halfway: the old file has left the target's name (deleted, or moved to a name of the system's choosing)
            // and the new one did not take it. It takes it the plain way; failing that, it stays where it is, the
            // only copy of what was written.
            if (MoveFileExW(gecici.c_str(), hedef.c_str(), MOVEFILE_REPLACE_EXISTING))
                return 0;
            const DWORD ikinci = GetLastError();
            if (gecici_kalir)
                *gecici_kalir = true;
            return static_cast<long>(ikinci);
        }
        if (kod != ERROR_FILE_NOT_FOUND)
            return static_cast<long>(kod);
    }
    if (MoveFileExW(gecici.c_str(), hedef.c_str(), degistir ? MOVEFILE_REPLACE_EXISTING : 0))
        return 0;
    const DWORD kod = GetLastError();
    return kod == ERROR_FILE_EXISTS || kod == ERROR_ALREADY_EXISTS ? HEDEF_VAR : static_cast<long>(kod);
}

} // namespace ormivast::mcp::dosya_sistemi
