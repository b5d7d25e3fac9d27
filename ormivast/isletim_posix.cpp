// The operating-system calls of isletim.h on POSIX systems.

#include "ormivast/isletim.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ormivast::isletim {

int ekleme_icin_ac(const fs::path& yol) noexcept {
    return ::open(yol.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
}

int ozel_olustur(const fs::path& yol) noexcept {
    return ::open(yol.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

int diske_yaz(int fd) noexcept {
    return ::fsync(fd) == 0 ? 0 : errno;
}

int kapat(int fd) noexcept {
    return ::close(fd) == 0 ? 0 : errno;
}

long long boyut(int fd) noexcept {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

std::FILE* okumak_icin_ac(const fs::path& yol) noexcept {
    return std::fopen(yol.c_str(), "rbe"); // "e": close on exec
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

} // namespace ormivast::isletim
