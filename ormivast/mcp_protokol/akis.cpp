// The byte streams under the protocol: reading lines from a file descriptor, writing answers, and taking over the
// process's standard streams while serving.

#include "ormivast/isletim.h"
#include "ormivast/mcp_protokol/protokol.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ormivast::mcp {

namespace {

// How long the input must stay quiet before the server counts as idle.
constexpr std::chrono::milliseconds BOSTA{100};

// The output. An answer of some size goes to a pipe by reference rather than copied into it (where the system can
// hand pages over): the client then reads it straight from the answer's own buffer, one copy of it fewer. Such a
// buffer must stay as it is, neither changed nor freed, until the client has read past its last byte, so it waits
// here with the count of bytes written up to its end until the pipe holds fewer than were written after it. Bytes
// another process writes into the same pipe only make the pipe hold more, so a buffer is never let go early.
class Cikti {
public:
    explicit Cikti(int fd) noexcept : fd_(fd) {}
    Cikti(const Cikti&) = delete;
    Cikti& operator=(const Cikti&) = delete;
    // Buffers the client has not read yet outlive the serving: they stay until the process ends.
    ~Cikti() {
        okunanlari_al([](std::string&&) {});
        static auto* const sona_kalan = new std::vector<std::string>; // reachable to the end, never freed
        for (Bekleyen& b : bekleyenler_)
            sona_kalan->push_back(std::move(b.tampon));
    }

    // Writes all of `veri`, copied; false when the other end is gone.
    bool yaz(std::string_view veri) {
        if (isletim::tam_yaz(fd_, veri.data(), veri.size()) != 0)
            return false;
        yazilan_ += veri.size();
        return true;
    }

    // Writes all of `cevap`, then `ek`; false when the other end is gone. A buffer handed to the pipe is taken
    // (`cevap` is left empty) until the client has read it; one copied stays with the caller.
    bool cevap_yaz(std::string& cevap, std::string_view ek) {
        std::size_t verilen = 0;
        while (verilen_olur_ && cevap.size() - verilen >= EN_AZ_VERILEN) {
            const long n = isletim::boruya_ver(fd_, cevap.data() + verilen, cevap.size() - verilen);
            if (n <= 0) {
                verilen_olur_ = errno != ENOSYS && errno != EBADF && errno != EINVAL;
                break;
            }
            verilen += static_cast<std::size_t>(n);
            yazilan_ += static_cast<unsigned long long>(n);
        }
        if (verilen > 0)
            bekleyenler_.push_back({std::move(cevap), yazilan_});
        const std::string_view kalan =
            verilen > 0 ? std::string_view(bekleyenler_.back().tampon).substr(verilen) : std::string_view(cevap);
        // The rest, if any, is copied: a failed hand-over leaves the pipe as it was, and a write tells why.
        return yaz(kalan) && yaz(ek);
    }

    // Hands each buffer the client has read past to `al`, to use again or free.
    template <class Al> void okunanlari_al(Al&& al) {
        if (bekleyenler_.empty())
            return;
        // More unread than this side wrote: another writer's bytes, and nothing can be told of this side's.
        const long long borudaki = isletim::borudaki(fd_);
        if (borudaki < 0 || static_cast<unsigned long long>(borudaki) > yazilan_)
            return;
        const unsigned long long okunan = yazilan_ - static_cast<unsigned long long>(borudaki);
        std::size_t k = 0;
        for (; k < bekleyenler_.size() && bekleyenler_[k].son <= okunan; ++k)
            al(std::move(bekleyenler_[k].tampon));
        bekleyenler_.erase(bekleyenler_.begin(), bekleyenler_.begin() + static_cast<std::ptrdiff_t>(k));
    }

private:
    // Below this a copy costs less than handing the pages over.
    static constexpr std::size_t EN_AZ_VERILEN = 64 * 1024;

    struct Bekleyen {
        std::string tampon;
        unsigned long long son; // the bytes written up to its end
    };

    int fd_;
    bool verilen_olur_ = true; // the output takes buffers by reference, as far as is known
    unsigned long long yazilan_ = 0;
    std::vector<Bekleyen> bekleyenler_; // in the order written
};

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

void Sunucu::calistir(int giris, int cikis_fd) {
    isletim::bellegi_cagrilar_arasinda_tut();
    Cikti cikis(cikis_fd);
    // Large reads: a request carrying a megabyte of text arrives in one or two, the second into room the first
    // left.
    constexpr std::size_t PARCA = 1 << 20;
    Girdi tampon(2 * PARCA);
    std::size_t bakilan = 0; // bytes of `tampon` already known to hold no line feed
    bool atlaniyor = false;  // inside an over-long line, dropping bytes up to its end

    // Handles one complete line; false when the answer could not be written.
    bool cevapli = false; // a call was answered since the server last went idle
    // The room of an answer is kept for the next when it is no more than a read's; a larger one (a file's) would
    // stand beside everything the next call works with and raise its peak, so it goes back at once.
    const auto oda_al = [&](std::string&& oda) {
        if (oda.capacity() <= PARCA && oda.capacity() > cevap_odasi_.capacity())
            cevap_odasi_ = std::move(oda);
    };
    const auto isle = [&](std::string_view satir) {
        if (!satir.empty() && satir.back() == '\r')
            satir.remove_suffix(1);
        cikis.okunanlari_al(oda_al);
        std::optional<std::string> cevap = satir_isle(satir);
        if (!cevap)
            return true;
        cevapli = true;
        // The line end goes out with the answer where there is room for it (a long result leaves some), so the
        // client is woken once; appended to a full buffer it could cost a copy of an answer megabytes long.
        const bool yer_var = cevap->size() < cevap->capacity();
        if (yer_var)
            cevap->push_back('\n');
        const bool yazildi = cikis.cevap_yaz(*cevap, yer_var ? "" : "\n");
        oda_al(std::move(*cevap));
        return yazildi;
    };
    const auto asildi = [&]() {
        return cikis.yaz(
            satir(
                Json{{"jsonrpc", "2.0"}, {"id", nullptr}, {"error", {{"code", -32700}, {"message", "Parse error"}}}}) +
            "\n");
    };

    for (;;) {
        // The memory of the calls goes back once no other follows within a moment.
        if (cevapli && tampon.empty()) {
            if (isletim::bosta_mi(giris, BOSTA)) {
                if (bostayken_)
                    bostayken_();
                tampon.birak();
                cikis.okunanlari_al([](std::string&&) {});
                cevap_odasi_ = std::string();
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
