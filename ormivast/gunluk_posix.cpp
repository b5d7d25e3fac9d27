// The crash report's platform half on POSIX systems: fatal signals, the stacks of the faulting thread and (on
// Linux) of every other thread, and module lookup through the dynamic linker.

#include "ormivast/gunluk_cokme.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define ORMIVAST_EXECINFO 1
#endif
#ifdef __linux__
#include <sys/syscall.h>
#endif

namespace ormivast::gunluk::cokme {

namespace {

// The instruction a signal interrupted, where the platform's signal context says.
void* kesilen_adres([[maybe_unused]] void* baglam) {
#if defined(__linux__) && defined(__x86_64__)
    return reinterpret_cast<void*>(static_cast<ucontext_t*>(baglam)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__linux__) && defined(__aarch64__)
    return reinterpret_cast<void*>(static_cast<ucontext_t*>(baglam)->uc_mcontext.pc);
#else
    return nullptr;
#endif
}

constexpr int ARIZA_SINYALLERI[] = {SIGSEGV, SIGFPE, SIGILL, SIGABRT, SIGBUS};

void ariza_isleyicisi(int sinyal, siginfo_t*, void* baglam) {
    // Back to the default first, so a fault inside the report itself ends the process at once.
    for (int s : ARIZA_SINYALLERI)
        std::signal(s, SIG_DFL);
    const int eski_errno = errno;
    sinyal_raporu(sinyal, kesilen_adres(baglam));
    errno = eski_errno;
    // Die of the same fault: raised again here, delivered with the default action once the handler returns.
    raise(sinyal);
}

// Room for the handler to run when the fault is a stack overflow.
alignas(16) char yedek_yigin[64 * 1024];

#if defined(__linux__) && defined(ORMIVAST_EXECINFO)
// The other threads: each is asked in turn, by a signal, to write its own frames while the faulting thread waits.
std::atomic<long> istenen_is_parcacigi{0};
std::atomic<bool> dokum_bitti{false};
int dokum_sinyali = 0;

void dokum_isleyicisi(int, siginfo_t*, void* baglam) {
    const int eski_errno = errno;
    const int fd = cokme_fd.load();
    if (fd >= 0 && istenen_is_parcacigi.load() == ::syscall(SYS_gettid)) {
        bu_is_parcacigini_yaz(fd, 1, kesilen_adres(baglam));
        dokum_bitti.store(true);
    }
    errno = eski_errno;
}
#endif

} // namespace

Modul modul_bul(void* adres) {
    Modul m;
    Dl_info bilgi{};
    if (dladdr(adres, &bilgi) && bilgi.dli_fname) {
        m.ad = dosya_adi(bilgi.dli_fname);
        m.sembol = bilgi.dli_sname;
        m.ofset = reinterpret_cast<std::uintptr_t>(adres) - reinterpret_cast<std::uintptr_t>(bilgi.dli_fbase);
    } else {
        m.ofset = reinterpret_cast<std::uintptr_t>(adres);
    }
    return m;
}

int adresler_al(void** adresler, int azami) {
#ifdef ORMIVAST_EXECINFO
    // The first address lies in this function; the caller's frames follow it.
    const int n = backtrace(adresler, azami);
    if (n <= 0)
        return 0;
    std::memmove(adresler, adresler + 1, static_cast<std::size_t>(n - 1) * sizeof *adresler);
    return n - 1;
#else
    (void)adresler;
    (void)azami;
    return 0;
#endif
}

unsigned long long surec_no() {
    return static_cast<unsigned long long>(::getpid());
}

unsigned long long is_parcacigi_no() {
#ifdef __linux__
    return static_cast<unsigned long long>(::syscall(SYS_gettid));
#else
    return reinterpret_cast<unsigned long long>(pthread_self());
#endif
}

std::optional<std::string> is_parcacigi_adi() {
#if defined(__GLIBC__)
    char ad[64] = {};
    if (pthread_getname_np(pthread_self(), ad, sizeof ad) == 0 && ad[0])
        return std::string(ad);
#endif
    return std::nullopt;
}

void diger_is_parcaciklarini_yaz([[maybe_unused]] int fd) {
#if defined(__linux__) && defined(ORMIVAST_EXECINFO)
    struct sigaction sa {};
    sa.sa_sigaction = dokum_isleyicisi;
    sa.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    if (dokum_sinyali == 0 || sigaction(dokum_sinyali, &sa, nullptr) != 0)
        return;
    const int dizin = ::open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dizin < 0)
        return;
    const long ben = ::syscall(SYS_gettid);
    alignas(8) char tampon[4096];
    for (;;) {
        const long n = ::syscall(SYS_getdents64, dizin, tampon, sizeof tampon);
        if (n <= 0)
            break;
        for (long konum = 0; konum < n;) {
            // struct linux_dirent64: inode (8), offset (8), record length (2), type (1), name.
            unsigned short uzunluk;
            std::memcpy(&uzunluk, tampon + konum + 16, sizeof uzunluk);
            const char* ad = tampon + konum + 19;
            konum += uzunluk;
            long tid = 0;
            for (const char* p = ad; *p; ++p)
                tid = (*p >= '0' && *p <= '9') ? tid * 10 + (*p - '0') : -1;
            if (tid <= 0 || tid == ben)
                continue;
            ham_yaz(fd, "\r\nThread ");
            ham_yaz(fd, static_cast<unsigned long long>(tid));
            ham_yaz(fd, ":\r\n");
            dokum_bitti.store(false);
            istenen_is_parcacigi.store(tid);
            bool bitti = false;
            if (::syscall(SYS_tgkill, ::getpid(), tid, dokum_sinyali) == 0) {
                for (int bekleme = 0; bekleme < 500 && !(bitti = dokum_bitti.load()); ++bekleme) {
                    const timespec ms{0, 1000000};
                    nanosleep(&ms, nullptr);
                }
            }
            istenen_is_parcacigi.store(0);
            if (!bitti)
                ham_yaz(fd, "  (no answer)\r\n");
        }
    }
    ::close(dizin);
#endif
}

void ariza_isleyicilerini_kur() {
    stack_t mevcut{};
    if (sigaltstack(nullptr, &mevcut) == 0 && (mevcut.ss_flags & SS_DISABLE)) {
        stack_t yeni{};
        yeni.ss_sp = yedek_yigin;
        yeni.ss_size = sizeof yedek_yigin;
        sigaltstack(&yeni, nullptr);
    }
    struct sigaction sa {};
    sa.sa_sigaction = ariza_isleyicisi;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int s : ARIZA_SINYALLERI)
        sigaction(s, &sa, nullptr);
#if defined(__linux__) && defined(ORMIVAST_EXECINFO)
    dokum_sinyali = SIGRTMIN + 4;
#endif
}

} // namespace ormivast::gunluk::cokme
