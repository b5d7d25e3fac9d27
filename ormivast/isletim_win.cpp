#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
// The operating-system calls of isletim.h on Windows, through the C run time's descriptors and Win32.

#include "ormivast/isletim.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <sys/stat.h>
#include <windows.h>

namespace fs = std::filesystem;

namespace ormivast::isletim {

int ekleme_icin_ac(const fs::path& yol) noexcept {
    return _wopen(yol.c_str(), _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

int ozel_olustur(const fs::path& yol) noexcept {
    return _wopen(yol.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

int diske_yaz(int fd) noexcept {
    return _commit(fd) == 0 ? 0 : errno;
}

int kapat(int fd) noexcept {
    return _close(fd) == 0 ? 0 : errno;
}

long long boyut(int fd) noexcept {
    struct _stat64 st;
    return _fstat64(fd, &st) == 0 ? st.st_size : -1;
}

std::FILE* okumak_icin_ac(const fs::path& yol) noexcept {
    return _wfopen(yol.c_str(), L"rb");
}

namespace {
// A handle kept as an integer: INVALID_HANDLE_VALUE is -1.
HANDLE tutamac(std::intptr_t t) {
    return reinterpret_cast<HANDLE>(t);
}
} // namespace

const char* const EV_DEGISKENI = "USERPROFILE";

namespace detail {

long bir_kez_yaz(int fd, const char* p, std::size_t n) noexcept {
    return _write(fd, p, static_cast<unsigned>(std::min<std::size_t>(n, 1u << 30)));
}

// Variable names are ASCII, so each character widens as it is.
const wchar_t* ortam_degeri(const char* ad) {
    return _wgetenv(std::wstring(ad, ad + std::char_traits<char>::length(ad)).c_str());
}

std::intptr_t kilit_ac(const fs::path& yol) noexcept {
    return reinterpret_cast<std::intptr_t>(CreateFileW(yol.c_str(), GENERIC_READ | GENERIC_WRITE,
                                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool kilit_dene(std::intptr_t t) noexcept {
    OVERLAPPED ov{};
    return LockFileEx(tutamac(t), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov) != 0;
}

void kilit_kapat(std::intptr_t t, bool tutuluyor) noexcept {
    if (tutuluyor) {
        OVERLAPPED ov{};
        UnlockFileEx(tutamac(t), 0, 1, 0, &ov);
    }
    CloseHandle(tutamac(t));
}

} // namespace detail

std::tm yerel_zaman(std::time_t t) noexcept {
    std::tm yerel{};
    localtime_s(&yerel, &t);
    return yerel;
}

} // namespace ormivast::isletim
