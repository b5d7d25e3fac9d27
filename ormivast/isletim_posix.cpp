// The operating-system calls of isletim.h on POSIX systems.

#include "ormivast/hatalar.h"
#include "ormivast/isletim.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ormivast::isletim {

int ekleme_icin_ac(const fs::path& yol) noexcept {
    return ::open(yol.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
}

int olustur(const fs::path& yol, unsigned kip) noexcept {
    return ::open(yol.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(kip));
}

int beklemeden_ac(const fs::path& yol) noexcept {
    return ::open(yol.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
}

long oku(int fd, char* p, std::size_t n) noexcept {
    ssize_t okunan;
    do
        okunan = ::read(fd, p, n);
    while (okunan < 0 && errno == EINTR);
    return static_cast<long>(okunan);
}

int diske_yaz(int fd) noexcept {
    return ::fsync(fd) == 0 ? 0 : errno;
}

int kapat(int fd) noexcept {
    return ::close(fd) == 0 ? 0 : errno;
}

std::optional<Bilgi> bilgi(int fd) noexcept {
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return Bilgi{S_ISREG(st.st_mode), static_cast<long long>(st.st_size), static_cast<unsigned>(st.st_mode) & 07777u};
}

bool ayni_dosya_mi(int fd, const fs::path& yol) noexcept {
    struct stat acik, adli;
    return ::fstat(fd, &acik) == 0 && ::stat(yol.c_str(), &adli) == 0 && acik.st_dev == adli.st_dev &&
           acik.st_ino == adli.st_ino;
}

int kip_ver(int fd, unsigned kip) noexcept {
    return ::fchmod(fd, static_cast<mode_t>(kip)) == 0 ? 0 : errno;
}

int rastgele_baytlar(unsigned char* p, std::size_t n) noexcept {
    while (n > 0) {
        const ssize_t alinan = ::getrandom(p, n, 0);
        if (alinan < 0 && errno == EINTR)
            continue;
        if (alinan < 0)
            return errno;
        p += alinan;
        n -= static_cast<std::size_t>(alinan);
    }
    return 0;
}

// On POSIX the old SIGPIPE action; the descriptors need no mode.
struct StandartAkislar::Eski {
    struct sigaction sigpipe {};
};

StandartAkislar::StandartAkislar() : eski_(std::make_unique<Eski>()) {
    giris_ = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
    cikis_ = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
    if (giris_ < 0 || cikis_ < 0) {
        const int kod = errno;
        if (giris_ >= 0)
            ::close(giris_);
        if (cikis_ >= 0)
            ::close(cikis_);
        throw OsHatasi(kod, "cannot take over the standard streams");
    }
#ifdef F_SETPIPE_SZ
    // Where the streams are pipes (Linux), room for a whole large message: a megabyte crosses in one hand-over
    // instead of sixteen. A pipe has one buffer, so the client's end grows too. Refused or not a pipe, they stay
    // as they are.
    ::fcntl(giris_, F_SETPIPE_SZ, 1 << 20);
    ::fcntl(cikis_, F_SETPIPE_SZ, 1 << 20);
#endif
    const int bos = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (bos >= 0) {
        ::dup2(bos, 0);
        ::close(bos);
    }
    ::dup2(2, 1);
    struct sigaction yok {};
    yok.sa_handler = SIG_IGN;
    sigemptyset(&yok.sa_mask);
    ::sigaction(SIGPIPE, &yok, &eski_->sigpipe);
}

StandartAkislar::~StandartAkislar() {
    ::sigaction(SIGPIPE, &eski_->sigpipe, nullptr);
    ::dup2(cikis_, 1);
    ::dup2(giris_, 0);
    ::close(cikis_);
    ::close(giris_);
}

std::FILE* okumak_icin_ac(const fs::path& yol) noexcept {
    return std::fopen(yol.c_str(), "rbe"); // "e": close on exec
}

std::FILE* eklemek_icin_ac(const fs::path& yol) noexcept {
    return std::fopen(yol.c_str(), "abe");
}

const char* const EV_DEGISKENI = "HOME";

namespace detail {

long bir_kez_yaz(int fd, const char* p, std::size_t n) noexcept {
    ssize_t yazilan;
    do
        yazilan = ::write(fd, p, n);
    while (yazilan < 0 && errno == EINTR);
    return static_cast<long>(yazilan);
}

const char* ortam_degeri(const char* ad) {
    return std::getenv(ad);
}

std::intptr_t kilit_ac(const fs::path& yol) noexcept {
    return ::open(yol.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
}

bool kilit_dene(std::intptr_t tutamac) noexcept {
    return ::flock(static_cast<int>(tutamac), LOCK_EX | LOCK_NB) == 0;
}

void kilit_kapat(std::intptr_t tutamac, bool) noexcept {
    ::close(static_cast<int>(tutamac)); // closing the last descriptor releases the flock
}

} // namespace detail

std::tm yerel_zaman(std::time_t t) noexcept {
    std::tm yerel{};
    localtime_r(&t, &yerel);
    return yerel;
}

bool bosta_mi(int fd, std::chrono::milliseconds sure) noexcept {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, static_cast<int>(sure.count())) == 0;
}

void bellegi_geri_ver() noexcept {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

void bellegi_cagrilar_arasinda_tut() noexcept {
#if defined(__GLIBC__)
    // Blocks up to 32 MB (a decoded file, the answer of a scan with tens of thousands of findings and everything a
    // call of that size works with) come from the heap and stay there for the next call: mapped afresh, each would
    // have its pages faulted in on every call, one after another (several milliseconds for an answer of 8 MB). The
    // heap goes back once the calls stop (bellegi_geri_ver); only a block larger still gets a mapping of its own.
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // The threads a long scan works on take from that one heap too, instead of each keeping a heap of its own.
    ::mallopt(M_ARENA_MAX, 1);
#endif
}

} // namespace ormivast::isletim
