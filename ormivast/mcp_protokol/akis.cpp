// The byte streams under the protocol: reading lines from a file descriptor, writing answers, and taking over the
// process's standard streams while serving.

#include "ormivast/isletim.h"
#include "ormivast/mcp_protokol/protokol.h"

#include <algorithm>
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

// The bytes read and not yet handled, in one buffer that reads fill in place, so a request a megabyte long is
// copied once, out of the pipe. Left uninitialised: only what reads fill becomes resident.
class Girdi {
public:
    // `olagan_oda`: the room kept between lines; a longer line's room goes back with it.
    explicit Girdi(std::size_t olagan_oda) noexcept : olagan_oda_(olagan_oda) {}

    // Room for at least `en_az` bytes after those held, grown by doubling.
    char* bos_yer(std::size_t en_az) {
        if (oda_ - boy_ < en_az) {
            const std::size_t yeni_oda = std::max({oda_ * 2, boy_ + en_az, olagan_oda_});
            std::unique_ptr<char[]> yeni(new char[yeni_oda]);
            if (boy_ > 0)
                std::memcpy(yeni.get(), veri_.get(), boy_);
            veri_ = std::move(yeni);
            oda_ = yeni_oda;
        }
        return veri_.get() + boy_;
    }
    void eklendi(std::size_t n) noexcept { boy_ += n; }
    // Drops the first `n` bytes; the room of a long line goes back once nothing is left of it.
    void bastan_at(std::size_t n) noexcept {
        if (n < boy_)
            std::memmove(veri_.get(), veri_.get() + n, boy_ - n);
        boy_ -= n;
        if (boy_ == 0 && oda_ > olagan_oda_)
            birak();
    }
    void temizle() noexcept { boy_ = 0; }
    // Gives the room back; only when nothing is held.
    void birak() noexcept {
        veri_.reset();
        oda_ = 0;
    }
    std::size_t size() const noexcept { return boy_; }
    bool empty() const noexcept { return boy_ == 0; }
    const char* data() const noexcept { return veri_.get(); }

private:
    std::unique_ptr<char[]> veri_;
    std::size_t boy_ = 0, oda_ = 0;
    std::size_t olagan_oda_;
};

} // namespace

void Sunucu::calistir(int giris, int cikis) {
    isletim::bellegi_cagrilar_arasinda_tut();
    // Large reads: a request carrying a megabyte of text arrives in one or two, the second into room the first
    // left.
    constexpr std::size_t PARCA = 1 << 20;
    Girdi tampon(2 * PARCA);
    std::size_t bakilan = 0; // bytes of `tampon` already known to hold no line feed
    bool atlaniyor = false;  // inside an over-long line, dropping bytes up to its end

    // Handles one complete line; false when the answer could not be written.
    bool cevapli = false; // a call was answered since the server last went idle
    const auto isle = [&](std::string_view satir) {
        if (!satir.empty() && satir.back() == '\r')
            satir.remove_suffix(1);
        std::optional<std::string> cevap = satir_isle(satir);
        if (!cevap)
            return true;
        cevapli = true;
        // The line end goes out with the answer where there is room for it (a long result leaves some), so the
        // client is woken once; appended to a full buffer it could cost a copy of an answer megabytes long.
        bool yazildi = false;
        if (cevap->size() < cevap->capacity()) {
            cevap->push_back('\n');
            yazildi = hepsini_yaz(cikis, *cevap);
        } else {
            yazildi = hepsini_yaz(cikis, *cevap) && hepsini_yaz(cikis, "\n");
        }
        // The room is kept for the next answer when it is no more than a read's; a larger one (a file's) would stand
        // beside everything the next call works with and raise its peak, so it goes back at once.
        if (cevap->capacity() <= PARCA)
            cevap_odasi_ = std::move(*cevap);
        return yazildi;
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
                tampon.birak();
                std::string().swap(cevap_odasi_); // assigning an empty string would keep the room
                isletim::bellegi_geri_ver();
            }
            cevapli = false;
        }
        const long n = isletim::oku(giris, tampon.bos_yer(PARCA), PARCA);
        if (n <= 0)
            break;
        tampon.eklendi(static_cast<std::size_t>(n));
        std::size_t bas = 0;
        for (;;) {
            const void* lf = std::memchr(tampon.data() + bakilan, '\n', tampon.size() - bakilan);
            if (!lf)
                break;
            const std::size_t son = static_cast<std::size_t>(static_cast<const char*>(lf) - tampon.data());
            if (atlaniyor)
                atlaniyor = false;
            else if (!isle(std::string_view(tampon.data() + bas, son - bas)))
                return;
            bas = bakilan = son + 1;
        }
        tampon.bastan_at(bas);
        bakilan = tampon.size();
        if (tampon.size() > azami_satir_) {
            tampon.temizle();
            bakilan = 0;
            if (!atlaniyor && !asildi())
                return;
            atlaniyor = true;
        }
    }
    // A last message without a line end is still a message.
    if (!atlaniyor && !tampon.empty())
        isle(std::string_view(tampon.data(), tampon.size()));
}

void Sunucu::stdio_calistir() {
    // The C++ streams write through these buffers while they stay synchronised with stdio, as they are here.
    std::fflush(stdout);
    const isletim::StandartAkislar akislar;
    calistir(akislar.giris(), akislar.cikis());
    std::fflush(stdout);
}

} // namespace ormivast::mcp
