// The byte streams under the protocol: reading lines from a file descriptor, writing answers, and taking over the
// process's standard streams while serving.

#include "ormivast/mcp/protokol.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ormivast::mcp {

namespace {

#ifdef _WIN32
long oku(int fd, char* tampon, std::size_t boyut) {
    return _read(fd, tampon, static_cast<unsigned>(boyut));
}
long yaz(int fd, const char* veri, std::size_t boyut) {
    return _write(fd, veri, static_cast<unsigned>(boyut));
}
#else
long oku(int fd, char* tampon, std::size_t boyut) {
    ssize_t n;
    do
        n = ::read(fd, tampon, boyut);
    while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}
long yaz(int fd, const char* veri, std::size_t boyut) {
    ssize_t n;
    do
        n = ::write(fd, veri, boyut);
    while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}
#endif

// Writes all of `veri`; false when the other end is gone.
bool hepsini_yaz(int fd, std::string_view veri) {
    while (!veri.empty()) {
        const long n = yaz(fd, veri.data(), veri.size());
        if (n <= 0)
            return false;
        veri.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

void Sunucu::calistir(int giris, int cikis) {
    std::string tampon;
    std::size_t bakilan = 0; // bytes of `tampon` already known to hold no line feed
    bool atlaniyor = false;  // inside an over-long line, dropping bytes up to its end
    char parca[1 << 16];

    // Handles one complete line; false when the answer could not be written.
    const auto isle = [&](std::string_view satir) {
        if (!satir.empty() && satir.back() == '\r')
            satir.remove_suffix(1);
        const std::optional<std::string> cevap = satir_isle(satir);
        return !cevap || hepsini_yaz(cikis, *cevap + "\n");
    };
    const auto asildi = [&]() {
        return hepsini_yaz(cikis, satir(Json{{"jsonrpc", "2.0"},
                                             {"id", nullptr},
                                             {"error", {{"code", -32700}, {"message", "Parse error"}}}}) +
                                      "\n");
    };

    for (;;) {
        const long n = oku(giris, parca, sizeof parca);
        if (n <= 0)
            break;
        tampon.append(parca, static_cast<std::size_t>(n));
        std::size_t bas = 0;
        for (;;) {
            const void* lf = std::memchr(tampon.data() + bakilan, '\n', tampon.size() - bakilan);
            if (!lf)
                break;
            const std::size_t son = static_cast<std::size_t>(static_cast<const char*>(lf) - tampon.data());
            if (atlaniyor)
                atlaniyor = false;
            else if (!isle(std::string_view(tampon).substr(bas, son - bas)))
                return;
            bas = bakilan = son + 1;
        }
        tampon.erase(0, bas);
        bakilan = tampon.size();
        if (tampon.size() > azami_satir_) {
            tampon.clear();
            bakilan = 0;
            if (!atlaniyor && !asildi())
                return;
            atlaniyor = true;
        }
    }
    // A last message without a line end is still a message.
    if (!atlaniyor && !tampon.empty())
        isle(tampon);
}

void Sunucu::stdio_calistir() {
    std::cout.flush();
    std::fflush(stdout);
#ifdef _WIN32
    const int giris = _dup(0);
    const int cikis = _dup(1);
    if (giris < 0 || cikis < 0)
        throw OsHatasi(errno, "cannot take over the standard streams");
    _setmode(giris, _O_BINARY);
    _setmode(cikis, _O_BINARY);
    const int bos = _open("NUL", _O_RDONLY);
    if (bos >= 0) {
        _dup2(bos, 0);
        _close(bos);
    }
    _dup2(2, 1);
    calistir(giris, cikis);
    std::cout.flush();
    std::fflush(stdout);
    _dup2(cikis, 1);
    _dup2(giris, 0);
    _close(cikis);
    _close(giris);
#else
    const int giris = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
    const int cikis = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
    if (giris < 0 || cikis < 0)
        throw OsHatasi(errno, "cannot take over the standard streams");
    const int bos = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (bos >= 0) {
        ::dup2(bos, 0);
        ::close(bos);
    }
    ::dup2(2, 1);
    // A client that closes our output must end the loop, not kill the process.
    struct sigaction yok {
    }, eski{};
    yok.sa_handler = SIG_IGN;
    sigemptyset(&yok.sa_mask);
    ::sigaction(SIGPIPE, &yok, &eski);
    calistir(giris, cikis);
    ::sigaction(SIGPIPE, &eski, nullptr);
    std::cout.flush();
    std::fflush(stdout);
    ::dup2(cikis, 1);
    ::dup2(giris, 0);
    ::close(cikis);
    ::close(giris);
#endif
}

} // namespace ormivast::mcp
