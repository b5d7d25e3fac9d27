// The byte streams under the protocol: reading lines from a file descriptor, writing answers, and taking over the
// process's standard streams while serving.

#include "ormivast/isletim.h"
#include "ormivast/mcp_protokol/protokol.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace ormivast::mcp {

namespace {

// How long the input must stay quiet before the server counts as idle.
constexpr std::chrono::milliseconds BOSTA{100};

// Writes all of `veri`; false when the other end is gone.
bool hepsini_yaz(int fd, std::string_view veri) {
    return isletim::tam_yaz(fd, veri.data(), veri.size()) == 0;
}

} // namespace

void Sunucu::calistir(int giris, int cikis) {
    isletim::bellegi_cagrilar_arasinda_tut();
    std::string tampon;
    std::size_t bakilan = 0; // bytes of `tampon` already known to hold no line feed
    bool atlaniyor = false;  // inside an over-long line, dropping bytes up to its end
    // Large reads: a request carrying a megabyte of text arrives in one or two.
    // Left uninitialised: only what reads fill becomes resident.
    constexpr std::size_t PARCA = 1 << 20;
    const std::unique_ptr<char[]> parca(new char[PARCA]);

    // Handles one complete line; false when the answer could not be written.
    bool cevapli = false; // a call was answered since the server last went idle
    const auto isle = [&](std::string_view satir) {
        if (!satir.empty() && satir.back() == '\r')
            satir.remove_suffix(1);
        const std::optional<std::string> cevap = satir_isle(satir);
        if (!cevap)
            return true;
        cevapli = true;
        // The line end on its own: appended, it could cost a copy of an answer megabytes long.
        return hepsini_yaz(cikis, *cevap) && hepsini_yaz(cikis, "\n");
    };
    const auto asildi = [&]() {
        return hepsini_yaz(cikis, satir(Json{{"jsonrpc", "2.0"},
                                             {"id", nullptr},
                                             {"error", {{"code", -32700}, {"message", "Parse error"}}}}) +
                                      "\n");
    };

    for (;;) {
        // The memory of the calls goes back once no other follows within a moment.
        if (cevapli && tampon.empty()) {
            if (isletim::bosta_mi(giris, BOSTA)) {
                if (bostayken_)
                    bostayken_();
                isletim::bellegi_geri_ver();
            }
            cevapli = false;
        }
        const long n = isletim::oku(giris, parca.get(), PARCA);
        if (n <= 0)
            break;
        tampon.append(parca.get(), static_cast<std::size_t>(n));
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
        if (tampon.empty() && tampon.capacity() > PARCA)
            std::string().swap(tampon); // the room of a long line, given back with the rest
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
    // The C++ streams write through these buffers while they stay synchronised with stdio, as they are here.
    std::fflush(stdout);
    const isletim::StandartAkislar akislar;
    calistir(akislar.giris(), akislar.cikis());
    std::fflush(stdout);
}

} // namespace ormivast::mcp
