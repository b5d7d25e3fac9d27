#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#define _CRT_RAND_S // rand_s in <stdlib.h>
// The operating-system calls of isletim.h on Windows, through the C run time's descriptors and Win32.

#include "ormivast/hatalar.h"
#include "ormivast/isletim.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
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

int olustur(const fs::path& yol, unsigned) noexcept {
    return _wopen(yol.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

// Windows has no FIFO to block on in the file system; a link is followed, and the path resolution of whoever opens
// the file has already seen where it leads.
int beklemeden_ac(const fs::path& yol) noexcept {
    return _wopen(yol.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

long oku(int fd, char* p, std::size_t n) noexcept {
    return _read(fd, p, static_cast<unsigned>(std::min<std::size_t>(n, 1u << 30)));
}

int diske_yaz(int fd) noexcept {
    return _commit(fd) == 0 ? 0 : errno;
}

int kapat(int fd) noexcept {
    return _close(fd) == 0 ? 0 : errno;
}

bool ayni_dosya_mi(int fd, const fs::path& yol) noexcept {
    const auto acik = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (acik == INVALID_HANDLE_VALUE)
        return false;
    // Opened for no access at all, sharing everything, so the check never stands in another writer's way.
    const HANDLE adli = CreateFileW(yol.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (adli == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    const bool ayni = GetFileInformationByHandle(acik, &a) && GetFileInformationByHandle(adli, &b) &&
                      a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
                      a.nFileIndexLow == b.nFileIndexLow;
    CloseHandle(adli);
    return ayni;
}

std::optional<Bilgi> bilgi(int fd) noexcept {
    struct _stat64 st;
    if (_fstat64(fd, &st) != 0)
        return std::nullopt;
    return Bilgi{(st.st_mode & _S_IFMT) == _S_IFREG, st.st_size, 0};
}

int kip_ver(int, unsigned) noexcept {
    return 0;
}

// rand_s draws four bytes at a time from RtlGenRandom.
int rastgele_baytlar(unsigned char* p, std::size_t n) noexcept {
    while (n > 0) {
        unsigned int sayi = 0;
        if (const errno_t kod = rand_s(&sayi))
            return kod;
        const std::size_t k = std::min(n, sizeof sayi);
        std::memcpy(p, &sayi, k);
        p += k;
        n -= k;
    }
    return 0;
}

// Windows has no SIGPIPE: a write to a closed pipe fails already.
struct StandartAkislar::Eski {};

namespace {
// Win32 code that writes through the process's standard handles (GetStdHandle) rather than the C run time's
// descriptors follows the descriptors too: the handles are pointed where descriptors 0 and 1 now lead.
void tutamaclari_esle() noexcept {
    SetStdHandle(STD_INPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(0)));
    SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(1)));
}
} // namespace

StandartAkislar::StandartAkislar() : eski_(std::make_unique<Eski>()) {
    giris_ = _dup(0);
    cikis_ = _dup(1);
    if (giris_ < 0 || cikis_ < 0) {
        const int kod = errno;
        if (giris_ >= 0)
            _close(giris_);
        if (cikis_ >= 0)
            _close(cikis_);
        throw OsHatasi(kod, "cannot take over the standard streams");
    }
    _setmode(giris_, _O_BINARY);
    _setmode(cikis_, _O_BINARY);
    const int bos = _open("NUL", _O_RDWR);
    if (bos >= 0)
        _dup2(bos, 0);
    // Without a standard error (a process started with none) stray output goes nowhere rather than to the peer.
    if (_dup2(2, 1) != 0 && bos >= 0)
        _dup2(bos, 1);
    if (bos >= 0)
        _close(bos);
    tutamaclari_esle();
}

StandartAkislar::~StandartAkislar() {
    _dup2(cikis_, 1);
    _dup2(giris_, 0);
    _close(cikis_);
    _close(giris_);
    tutamaclari_esle();
}

std::FILE* okumak_icin_ac(const fs::path& yol) noexcept {
    return _wfopen(yol.c_str(), L"rb");
}

std::FILE* eklemek_icin_ac(const fs::path& yol) noexcept {
    return _wfopen(yol.c_str(), L"ab");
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

bool bosta_mi(int, std::chrono::milliseconds) noexcept {
    return true;
}

void bellegi_geri_ver() noexcept {}

void bellegi_cagrilar_arasinda_tut() noexcept {}

} // namespace ormivast::isletim
