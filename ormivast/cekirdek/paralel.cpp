#include "ormivast/cekirdek/paralel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace ormivast::cekirdek::paralel {

namespace {

// Past this many threads the pieces a scan makes are too few and too uneven to keep them busy.
constexpr std::size_t EN_COK = 8;

// Below this a piece's work (about a tenth of a millisecond) is not much more than waking a thread for it.
constexpr std::size_t EN_KUCUK_PARCA = 16 * 1024;
constexpr std::size_t IS_PARCACIGI_BASINA = 4;

// How long a thread that has just done its part keeps looking for the next before it sleeps: the steps of a scan
// follow one another within microseconds, and waking a sleeping thread costs tens of them (more on a virtual
// machine, whose idle processor the host must wake first).
constexpr std::chrono::microseconds BEKLEME{100};

std::atomic<std::size_t> sinir{0};    // 0: no limit set
std::atomic<std::size_t> en_kucuk{0}; // 0: EN_KUCUK_PARCA

// Asked once: on Linux the answer is read from a file each time, three system calls that every small text written
// or read would pay again.
std::size_t makinenin() noexcept {
    static const std::size_t sayi = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, EN_COK);
    return sayi;
}

// One call's pieces: whoever takes part claims the next piece until none is left.
struct Is {
    std::size_t n;
    void (*parca)(void*, std::size_t);
    void* baglam;
    std::size_t en_cok; // threads that may take part, the caller's included
    // Pool threads taking part: one joins under the pool's lock, and leaves with its last touch of the call.
    std::atomic<std::size_t> calisan{0};
    std::atomic<std::size_t> sonraki{0};

    void parcalari_yap() noexcept {
        for (std::size_t i; (i = sonraki.fetch_add(1, std::memory_order_relaxed)) < n;)
            parca(baglam, i);
    }
};

class Havuz {
public:
    explicit Havuz(std::size_t isci_sayisi) {
#ifndef _WIN32
        sahip_ = ::getpid();
#endif
        for (std::size_t i = 0; i < isci_sayisi; ++i) {
            try {
                iscileri_.emplace_back([this] { calis(); });
            } catch (const std::system_error&) {
                break; // fewer threads then; the caller still runs every piece that no one else takes
            }
        }
    }

    // Threads that can work on one call, the caller's included.
    std::size_t kapasite() const noexcept {
#ifndef _WIN32
        // A child made by fork has none of the parent's threads.
        if (::getpid() != sahip_)
            return 1;
#endif
        return iscileri_.size() + 1;
    }

    void calistir(Is& is) {
        {
            const std::lock_guard kilit(kilit_);
            kuyruk_.push_back(&is);
            cagrilar_.fetch_add(1, std::memory_order_relaxed);
        }
        // As many as can help; waking all for two pieces would only make them queue for the lock. When all are
        // wanted, one call wakes them.
        const std::size_t yardimci = std::min(is.n, is.en_cok) - 1;
        if (yardimci >= iscileri_.size())
            uyan_.notify_all();
        else
            for (std::size_t i = yardimci; i > 0; --i)
                uyan_.notify_one();
        is.parcalari_yap();
        {
            const std::lock_guard kilit(kilit_);
            cikar(is); // no other thread joins now
        }
        const auto bitti = [&] { return is.calisan.load(std::memory_order_acquire) == 0; };
        if (bekle(bitti))
            return;
        std::unique_lock kilit(kilit_);
        bitti_.wait(kilit, bitti);
    }

private:
    void calis() {
        std::unique_lock kilit(kilit_);
        for (;;) {
            if (kuyruk_.empty()) {
                // A moment's look for the next call, by as many threads as there are other cores, before sleeping.
                const std::size_t gorulen = cagrilar_.load(std::memory_order_relaxed);
                kilit.unlock();
                if (bakan_.fetch_add(1, std::memory_order_relaxed) + 1 < makinenin())
                    bekle([&] { return cagrilar_.load(std::memory_order_relaxed) != gorulen; });
                bakan_.fetch_sub(1, std::memory_order_relaxed);
                kilit.lock();
            }
            uyan_.wait(kilit, [&] { return !kuyruk_.empty(); });
            Is& is = *kuyruk_.front();
            if (is.sonraki.load(std::memory_order_relaxed) >= is.n) {
                cikar(is); // nothing left to claim
                continue;
            }
            if (is.calisan.fetch_add(1, std::memory_order_relaxed) + 2 >= is.en_cok)
                cikar(is); // as many as may take part have
            kilit.unlock();
            is.parcalari_yap();
            kilit.lock();
            cikar(is);                                                   // every piece is claimed now
            if (is.calisan.fetch_sub(1, std::memory_order_acq_rel) == 1) // the call may be gone after this
                bitti_.notify_all();
        }
    }

    // Looks for `hazir` to hold for up to BEKLEME; whether it did.
    template <class Kosul> static bool bekle(Kosul hazir) {
        const auto son = std::chrono::steady_clock::now() + BEKLEME;
        for (unsigned k = 0;; ++k) {
            if (hazir())
                return true;
            if (k % 64 == 63 && std::chrono::steady_clock::now() >= son)
                return false;
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
    }

    void cikar(const Is& is) {
        const auto yer = std::find(kuyruk_.begin(), kuyruk_.end(), &is);
        if (yer != kuyruk_.end())
            kuyruk_.erase(yer);
    }

    std::mutex kilit_;
    std::condition_variable uyan_;         // a call waits in the queue
    std::condition_variable bitti_;        // a pool thread left a call
    std::deque<Is*> kuyruk_;               // calls with pieces left and room for one more thread
    std::atomic<std::size_t> cagrilar_{0}; // calls queued so far, for threads that look before they sleep
    std::atomic<std::size_t> bakan_{0};    // threads looking
    std::vector<std::thread> iscileri_;
#ifndef _WIN32
    pid_t sahip_ = 0;
#endif
};

// As many threads as any call may use, whatever this machine has, so a test can ask for several on a small one;
// a call uses as many as the machine has cores unless told otherwise. Started at the first call that can use it
// and never stopped: its threads wait on a condition when idle, and the process's end takes them with it, so no
// exit path has to join them.
Havuz& havuz() {
    static Havuz* const h = new Havuz(EN_COK - 1);
    return *h;
}

} // namespace

std::size_t is_parcacigi_sayisi() noexcept {
    const std::size_t s = sinir.load(std::memory_order_relaxed);
    return s != 0 ? std::min(s, EN_COK) : makinenin();
}

std::size_t en_kucuk_parca() noexcept {
    const std::size_t e = en_kucuk.load(std::memory_order_relaxed);
    return e != 0 ? e : EN_KUCUK_PARCA;
}

std::size_t parca_sayisi(std::size_t miktar) noexcept {
    const std::size_t k = is_parcacigi_sayisi();
    if (k == 1)
        return 1;
    return std::clamp<std::size_t>(miktar / en_kucuk_parca(), 1, k * IS_PARCACIGI_BASINA);
}

std::size_t okuma_parcasi(std::size_t okunacak, std::size_t adet) noexcept {
    return std::min(parca_sayisi(okunacak), adet / 256 + 1);
}

namespace detail {

void calistir(std::size_t n, void (*parca)(void*, std::size_t), void* baglam) {
    Havuz& h = havuz();
    Is is{n, parca, baglam, std::min(is_parcacigi_sayisi(), h.kapasite())};
    if (is.en_cok <= 1) {
        is.parcalari_yap();
        return;
    }
    h.calistir(is);
}

Ayar ayarla(Ayar ayar) noexcept {
    return {sinir.exchange(ayar.is_parcacigi, std::memory_order_relaxed),
            en_kucuk.exchange(ayar.en_kucuk_parca, std::memory_order_relaxed)};
}

} // namespace detail

} // namespace ormivast::cekirdek::paralel
