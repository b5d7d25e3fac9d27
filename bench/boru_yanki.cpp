// The floor of a round trip over standard streams: a process that answers every line on its input with a line of
// `boyut` bytes (the first argument) and does nothing else, its pipes as large as the server makes its own. What
// scan_text costs over the streams beyond this and the scan is the server's own work.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool hepsini_yaz(const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t yazilan = ::write(1, p, n);
        if (yazilan <= 0)
            return false;
        p += yazilan;
        n -= static_cast<std::size_t>(yazilan);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const std::size_t boyut = std::strtoul(argv[1], nullptr, 10);
#ifdef F_SETPIPE_SZ
    ::fcntl(0, F_SETPIPE_SZ, 1 << 20);
    ::fcntl(1, F_SETPIPE_SZ, 1 << 20);
#endif
    std::string cevap(boyut, 'x');
    cevap += '\n';
    std::vector<char> parca(1 << 20);
    for (;;) {
        const ssize_t n = ::read(0, parca.data(), parca.size());
        if (n <= 0)
            return 0;
        // Every line end read is a line to answer.
        for (const char* p = parca.data();
             (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(parca.data() + n - p)))) !=
             nullptr;
             ++p)
            if (!hepsini_yaz(cevap.data(), cevap.size()))
                return 0;
    }
}
