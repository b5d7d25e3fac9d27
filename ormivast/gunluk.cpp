#include "ormivast/gunluk.h"

#include "ormivast/hatalar.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define ORMIVAST_CXXABI 1
#endif

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define ORMIVAST_EXECINFO 1
#endif
#ifdef __linux__
#include <sys/syscall.h>
#endif
#endif

namespace fs = std::filesystem;

namespace ormivast::gunluk {

namespace detail {
void kalip_hatali() {}
} // namespace detail

namespace {

// ---- Files through plain descriptors: the crash report writes with nothing but write(2). ----

int ekleme_icin_ac(const fs::path& yol) {
#ifdef _WIN32
    return _wopen(yol.c_str(), _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
#else
    return ::open(yol.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
#endif
}

void kapat(int fd) {
#ifdef _WIN32
    _close(fd);
#else
    ::close(fd);
#endif
}

// Writes all of `n` bytes; false (errno set) when the system refuses. Async-signal-safe.
bool tam_yaz(int fd, const char* p, std::size_t n) {
    while (n > 0) {
#ifdef _WIN32
        const int yazilan = _write(fd, p, static_cast<unsigned>(std::min<std::size_t>(n, 1u << 30)));
#else
        const ssize_t yazilan = ::write(fd, p, n);
        if (yazilan < 0 && errno == EINTR)
            continue;
#endif
        if (yazilan <= 0)
            return false;
        p += yazilan;
        n -= static_cast<std::size_t>(yazilan);
    }
    return true;
}

long long boyut(int fd) {
#ifdef _WIN32
    struct _stat64 st;
    return _fstat64(fd, &st) == 0 ? st.st_size : -1;
#else
    struct stat st;
    return ::fstat(fd, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
#endif
}

void klasor_olustur(const fs::path& dosya, const char* ne) {
    const fs::path klasor = dosya.parent_path();
    if (klasor.empty())
        return;
    std::error_code ec;
    fs::create_directories(klasor, ec);
    if (ec)
        throw OsHatasi(ec.value(), std::string("cannot create the folder of the ") + ne);
}

// A short report on stderr for a record that could not be written.
void kayip_raporu(int kod) noexcept {
    std::fprintf(stderr, "ormivast log: a record was lost (error %d)\n", kod);
}

// ---- Formatting ----

const char* seviye_adi(Seviye s) {
    switch (s) {
    case Seviye::debug:
        return "DEBUG";
    case Seviye::info:
        return "INFO";
    case Seviye::warning:
        return "WARNING";
    case Seviye::error:
        return "ERROR";
    case Seviye::critical:
        return "CRITICAL";
    }
    return "?";
}

bool agacta(std::string_view ad) {
    return ad == URUN || (ad.size() > URUN.size() && ad.starts_with(URUN) && ad[URUN.size()] == '.');
}

// The local time as "YYYY-MM-DD HH:MM:SS,mmm".
std::string zaman_damgasi() {
    const auto simdi = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(simdi);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(simdi.time_since_epoch()).count() % 1000;
    std::tm yerel{};
#ifdef _WIN32
    localtime_s(&yerel, &t);
#else
    localtime_r(&t, &yerel);
#endif
    char tampon[80];
    std::snprintf(tampon, sizeof tampon, "%04d-%02d-%02d %02d:%02d:%02d,%03d", yerel.tm_year + 1900, yerel.tm_mon + 1,
                  yerel.tm_mday, yerel.tm_hour, yerel.tm_min, yerel.tm_sec, static_cast<int>(ms));
    return tampon;
}

// Fills the placeholders. The pattern was checked against the arguments at compile time.
void doldur(std::string& cikti, std::string_view kalip, std::initializer_list<detail::Arguman> argumanlar) {
    auto arg = argumanlar.begin();
    for (std::size_t i = 0; i < kalip.size(); ++i) {
        if (kalip[i] != '%' || i + 1 == kalip.size()) {
            cikti += kalip[i];
            continue;
        }
        const char tur = kalip[++i];
        if (tur == '%' || arg == argumanlar.end()) {
            cikti += '%';
            continue;
        }
        if (arg->sayi_mi)
            cikti += std::to_string(arg->sayi);
        else
            cikti += arg->metin;
        ++arg;
    }
}

// Code points in UTF-8 text: the rotation limit counts the record's characters, as the file's readers see them.
std::size_t karakter_sayisi(std::string_view s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

// ---- The rotating file handler ----

class Isleyici {
public:
    explicit Isleyici(fs::path yol) : yol_(std::move(yol)) {
        fd_ = ekleme_icin_ac(yol_);
        if (fd_ < 0)
            throw OsHatasi(errno, "cannot open the log file");
    }
    ~Isleyici() { kapat_(); }
    Isleyici(const Isleyici&) = delete;
    Isleyici& operator=(const Isleyici&) = delete;

    // `kayit` is one formatted record without its line end; line feeds inside it become CR LF.
    void yaz(std::string_view kayit) noexcept {
        std::string satirlar;
        try {
            satirlar.reserve(kayit.size() + 8);
            for (char c : kayit) {
                if (c == '\n')
                    satirlar += '\r';
                satirlar += c;
            }
            satirlar += "\r\n";
        } catch (...) {
            kayip_raporu(ENOMEM);
            return;
        }
        std::lock_guard kilit(kilit_);
        if (kapandi_)
            return;
        if (fd_ < 0 && (fd_ = ekleme_icin_ac(yol_)) < 0)
            return kayip_raporu(errno);
        const long long mevcut = boyut(fd_);
        if (mevcut < 0)
            return kayip_raporu(errno);
        if (mevcut > 0 && static_cast<std::uintmax_t>(mevcut) + karakter_sayisi(kayit) + 1 >= BOYUT) {
            if (const int kod = dondur())
                return kayip_raporu(kod);
        }
        if (!tam_yaz(fd_, satirlar.data(), satirlar.size())) {
            kayip_raporu(errno);
            kapat_();
        }
    }

    void kapat() noexcept {
        std::lock_guard kilit(kilit_);
        kapandi_ = true;
        kapat_();
    }

private:
    void kapat_() noexcept {
        if (fd_ >= 0)
            gunluk::kapat(fd_);
        fd_ = -1;
    }

    fs::path yedek(int n) const {
        fs::path p = yol_;
        p += ".";
        p += std::to_string(n);
        return p;
    }

    // ".2" -> ".3", ".1" -> ".2", log -> ".1", each target deleted first, then a fresh log. Returns 0 or the error
    // code; on failure the file stays closed and the next record opens it again and retries the rotation.
    int dondur() noexcept {
        kapat_();
        std::error_code ec;
        for (int i = YEDEK - 1; i >= 1 && !ec; --i) {
            const fs::path kaynak = yedek(i), hedef = yedek(i + 1);
            if (fs::exists(kaynak, ec) && !ec) {
                if (fs::exists(hedef, ec) && !ec)
                    fs::remove(hedef, ec);
                if (!ec)
                    fs::rename(kaynak, hedef, ec);
            }
        }
        if (!ec) {
            const fs::path ilk = yedek(1);
            if (fs::exists(ilk, ec) && !ec)
                fs::remove(ilk, ec);
            if (!ec && fs::exists(yol_, ec) && !ec)
                fs::rename(yol_, ilk, ec);
        }
        if (ec)
            return ec.value() ? ec.value() : EIO;
        fd_ = ekleme_icin_ac(yol_);
        return fd_ < 0 ? errno : 0;
    }

    const fs::path yol_;
    std::mutex kilit_;
    int fd_ = -1;
    bool kapandi_ = false;
};

namespace {

struct Kayitci {
    std::mutex kilit;
    std::shared_ptr<Isleyici> isleyici;
};

// Never destroyed: threads may still log while static objects are torn down at exit.
Kayitci& kayitci() {
    static Kayitci* k = new Kayitci;
    return *k;
}

std::shared_ptr<Isleyici> etkin_isleyici() {
    Kayitci& k = kayitci();
    std::lock_guard kilit(k.kilit);
    return k.isleyici;
}

const Gunlukcu& cikis_log() {
    static const Gunlukcu* g = new Gunlukcu("ormivast.cikis");
    return *g;
}
const Gunlukcu& hata_log() {
    static const Gunlukcu* g = new Gunlukcu("ormivast.hata");
    return *g;
}

std::atomic<bool> cikis_yazildi_{false};

} // namespace

void Gunlukcu::kayit(Seviye seviye, std::string_view kalip,
                     std::initializer_list<detail::Arguman> argumanlar) const noexcept {
    if (seviye < Seviye::info || !agacta(ad_))
        return;
    const auto isleyici = etkin_isleyici();
    if (!isleyici)
        return;
    try {
        std::string satir = zaman_damgasi();
        satir += ' ';
        satir += seviye_adi(seviye);
        satir += ' ';
        satir += ad_;
        satir += ": ";
        doldur(satir, kalip, argumanlar);
        isleyici->yaz(satir);
    } catch (...) {
        kayip_raporu(ENOMEM);
    }
}

std::shared_ptr<Isleyici> kur(const fs::path& dosya) {
    klasor_olustur(dosya, "log file");
    auto isleyici = std::make_shared<Isleyici>(dosya);
    Kayitci& k = kayitci();
    std::lock_guard kilit(k.kilit);
    k.isleyici = isleyici;
    return isleyici;
}

void birak(const std::shared_ptr<Isleyici>& isleyici) {
    if (!isleyici)
        return;
    {
        Kayitci& k = kayitci();
        std::lock_guard kilit(k.kilit);
        if (k.isleyici == isleyici)
            k.isleyici.reset();
    }
    isleyici->kapat();
}

std::string iz(std::string_view tur, std::span<const Cerceve> yigin) {
    std::string metin(tur);
    char ofset[2 + 2 * sizeof(std::uintptr_t) + 1];
    for (const Cerceve& c : yigin) {
        metin += "\n  ";
        metin += c.dosya;
        if (c.satir > 0) {
            metin += ':';
            metin += std::to_string(c.satir);
        } else {
            std::snprintf(ofset, sizeof ofset, "+0x%llx", static_cast<unsigned long long>(c.ofset));
            metin += ofset;
        }
        metin += " in ";
        metin += c.islev.empty() ? "?" : c.islev;
    }
    return metin;
}

void cikis(std::string_view sebep) {
    if (std::find(SEBEPLER.begin(), SEBEPLER.end(), sebep) == SEBEPLER.end())
        throw DegerHatasi(std::string(sebep));
    if (cikis_yazildi_.exchange(true))
        return;
    cikis_log().info("cikis sebep=%s", sebep);
}

bool cikis_yazildi() noexcept {
    return cikis_yazildi_.load();
}

namespace detail {

void cikis_sifirla() noexcept {
    cikis_yazildi_.store(false);
}

void istisna(std::string_view tur, std::span<const Cerceve> yigin) {
    hata_log().error("unhandled exception: %s", iz(tur, yigin));
}

void is_parcacigi_istisnasi(std::optional<std::string_view> is_parcacigi, std::string_view tur,
                            std::span<const Cerceve> yigin) {
    hata_log().error("unhandled exception in thread %s: %s", is_parcacigi.value_or("?"), iz(tur, yigin));
}

} // namespace detail

// ---- Frames and the crash report ----
//
// Everything from here to the signal handlers runs at crash time and so keeps to calls that neither allocate nor
// take locks of their own: numbers are formatted into stack buffers and written with write(2) to the crash file
// opened in advance. Frames are module-relative offsets (and a symbol name where the module exports one), which
// `addr2line` turns into source lines; the report never holds memory contents.

namespace {

constexpr int AZAMI_CERCEVE = 64;

struct Modul {
    const char* ad = nullptr; // file name without folders; nullptr when unknown
    const char* sembol = nullptr;
    std::uintptr_t ofset = 0;
};

const char* dosya_adi(const char* yol) {
    const char* son = yol;
    for (const char* p = yol; *p; ++p)
        if (*p == '/' || *p == '\\')
            son = p + 1;
    return son;
}

#ifdef _WIN32
// The module's file name is kept per thread in a static buffer, so the lookup allocates nothing.
thread_local char modul_adi_tamponu[MAX_PATH];
#endif

Modul modul_bul(void* adres) {
    Modul m;
#ifdef _WIN32
    HMODULE modul = nullptr;
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(adres), &modul) &&
        GetModuleFileNameA(modul, modul_adi_tamponu, MAX_PATH) > 0) {
        m.ad = dosya_adi(modul_adi_tamponu);
        m.ofset = reinterpret_cast<std::uintptr_t>(adres) - reinterpret_cast<std::uintptr_t>(modul);
    } else {
        m.ofset = reinterpret_cast<std::uintptr_t>(adres);
    }
#else
    Dl_info bilgi{};
    if (dladdr(adres, &bilgi) && bilgi.dli_fname) {
        m.ad = dosya_adi(bilgi.dli_fname);
        m.sembol = bilgi.dli_sname;
        m.ofset = reinterpret_cast<std::uintptr_t>(adres) - reinterpret_cast<std::uintptr_t>(bilgi.dli_fbase);
    } else {
        m.ofset = reinterpret_cast<std::uintptr_t>(adres);
    }
#endif
    return m;
}

// Return addresses of the calling thread, innermost first.
int adresler_al(void** adresler, int azami) {
#if defined(_WIN32)
    return CaptureStackBackTrace(0, static_cast<DWORD>(std::min(azami, 62)), adresler, nullptr);
#elif defined(ORMIVAST_EXECINFO)
    return backtrace(adresler, azami);
#else
    (void)adresler;
    (void)azami;
    return 0;
#endif
}

// A return address points after the call; one byte back lies inside the calling instruction.
void* cagri_adresi(void* donus) {
    return static_cast<char*>(donus) - 1;
}

// Unsigned number into `tampon` (at least 24 bytes), in base 10 or 16; returns the text's length.
std::size_t sayi_yazi(char* tampon, unsigned long long n, unsigned taban) {
    char ters[24];
    std::size_t k = 0;
    do {
        ters[k++] = "0123456789abcdef"[n % taban];
        n /= taban;
    } while (n > 0);
    for (std::size_t i = 0; i < k; ++i)
        tampon[i] = ters[k - 1 - i];
    return k;
}

void ham_yaz(int fd, const char* s) {
    tam_yaz(fd, s, std::strlen(s));
}
void ham_yaz(int fd, unsigned long long n, unsigned taban = 10) {
    char tampon[24];
    tam_yaz(fd, tampon, sayi_yazi(tampon, n, taban));
}

// "  module+0xoffset in symbol" per frame, innermost first. With `ilk_tam` the first address is the interrupted
// instruction itself, not a return address.
void cerceveleri_yaz(int fd, void* const* adresler, int n, bool ilk_tam) {
    for (int i = 0; i < n; ++i) {
        const Modul m = modul_bul(i == 0 && ilk_tam ? adresler[0] : cagri_adresi(adresler[i]));
        ham_yaz(fd, "  ");
        ham_yaz(fd, m.ad ? m.ad : "?");
        ham_yaz(fd, "+0x");
        ham_yaz(fd, m.ofset, 16);
        ham_yaz(fd, " in ");
        ham_yaz(fd, m.sembol ? m.sembol : "?");
        ham_yaz(fd, "\r\n");
    }
}

// The current thread's frames into the crash file without the report's own: from the interrupted instruction `pc`
// when it is known and found among them, else leaving out the innermost `atla`.
void bu_is_parcacigini_yaz(int fd, int atla, void* pc) {
    void* adresler[AZAMI_CERCEVE];
    const int n = adresler_al(adresler, AZAMI_CERCEVE);
    int bas = atla;
    bool tam = false;
    for (int i = 0; pc && i < n && !tam; ++i)
        if (adresler[i] == pc) {
            bas = i;
            tam = true;
        }
    if (n <= bas)
        return ham_yaz(fd, "  (no frames)\r\n");
    cerceveleri_yaz(fd, adresler + bas, n - bas, tam);
}

// The instruction a signal interrupted, where the platform's signal context says.
[[maybe_unused]] void* kesilen_adres([[maybe_unused]] void* baglam) {
#if defined(__linux__) && defined(__x86_64__)
    return reinterpret_cast<void*>(static_cast<ucontext_t*>(baglam)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__linux__) && defined(__aarch64__)
    return reinterpret_cast<void*>(static_cast<ucontext_t*>(baglam)->uc_mcontext.pc);
#else
    return nullptr;
#endif
}

unsigned long long is_parcacigi_no() {
#if defined(_WIN32)
    return GetCurrentThreadId();
#elif defined(__linux__)
    return static_cast<unsigned long long>(::syscall(SYS_gettid));
#else
    return reinterpret_cast<unsigned long long>(pthread_self());
#endif
}

// UTC date and time written without the C library's time zone machinery, which is not safe at crash time.
void utc_zaman_yaz(int fd) {
    const long long saniye = static_cast<long long>(std::time(nullptr));
    long long gun = saniye / 86400;
    const long long gunde = saniye % 86400;
    // Days since 1970-01-01 to a civil date (proleptic Gregorian calendar).
    gun += 719468;
    const long long cag = gun / 146097;
    const long long cag_gunu = gun - cag * 146097;
    const long long yil_cag = (cag_gunu - cag_gunu / 1460 + cag_gunu / 36524 - cag_gunu / 146096) / 365;
    const long long yil_gunu = cag_gunu - (365 * yil_cag + yil_cag / 4 - yil_cag / 100);
    const long long ay_k = (5 * yil_gunu + 2) / 153;
    const long long gun_ay = yil_gunu - (153 * ay_k + 2) / 5 + 1;
    const long long ay = ay_k < 10 ? ay_k + 3 : ay_k - 9;
    const long long yil = yil_cag + cag * 400 + (ay <= 2);
    auto iki = [fd](long long n) {
        if (n < 10)
            ham_yaz(fd, "0");
        ham_yaz(fd, static_cast<unsigned long long>(n));
    };
    ham_yaz(fd, static_cast<unsigned long long>(yil));
    ham_yaz(fd, "-");
    iki(ay);
    ham_yaz(fd, "-");
    iki(gun_ay);
    ham_yaz(fd, " ");
    iki(gunde / 3600);
    ham_yaz(fd, ":");
    iki(gunde / 60 % 60);
    ham_yaz(fd, ":");
    iki(gunde % 60);
    ham_yaz(fd, " UTC");
}

std::atomic<int> cokme_fd{-1};
std::atomic<bool> raporlaniyor{false};
std::thread::id ana_is_parcacigi;

void rapor_basligi(int fd, const char* ariza) {
    ham_yaz(fd, "Fatal fault: ");
    ham_yaz(fd, ariza);
    ham_yaz(fd, ", process ");
#ifdef _WIN32
    ham_yaz(fd, GetCurrentProcessId());
#else
    ham_yaz(fd, static_cast<unsigned long long>(::getpid()));
#endif
    ham_yaz(fd, ", ");
    utc_zaman_yaz(fd);
    ham_yaz(fd, "\r\n\r\nThread ");
    ham_yaz(fd, is_parcacigi_no());
    ham_yaz(fd, " (faulting thread):\r\n");
}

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

void diger_is_parcaciklarini_yaz(int fd) {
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
}
#endif

const char* sinyal_adi(int sinyal) {
    switch (sinyal) {
    case SIGSEGV:
        return "SIGSEGV (segmentation fault)";
    case SIGFPE:
        return "SIGFPE (arithmetic fault)";
    case SIGILL:
        return "SIGILL (illegal instruction)";
    case SIGABRT:
        return "SIGABRT (abort)";
#ifdef SIGBUS
    case SIGBUS:
        return "SIGBUS (bus error)";
#endif
    }
    return "signal";
}

constexpr int ARIZA_SINYALLERI[] = {SIGSEGV, SIGFPE, SIGILL, SIGABRT,
#ifdef SIGBUS
                                    SIGBUS
#endif
};

// The whole report for a fatal signal; each fault is reported once, by the first thread that meets one.
void sinyal_raporu(int sinyal, void* pc) {
    const int fd = cokme_fd.load();
    if (fd < 0 || raporlaniyor.exchange(true))
        return;
    rapor_basligi(fd, sinyal_adi(sinyal));
    bu_is_parcacigini_yaz(fd, 2, pc);
#if defined(__linux__) && defined(ORMIVAST_EXECINFO)
    diger_is_parcaciklarini_yaz(fd);
#endif
    ham_yaz(fd, "\r\n");
}

#ifdef _WIN32
void ariza_isleyicisi(int sinyal) {
    signal(sinyal, SIG_DFL);
    sinyal_raporu(sinyal, nullptr);
    raise(sinyal);
}

LONG WINAPI windows_ariza_suzgeci(EXCEPTION_POINTERS* ayrinti) {
    const int fd = cokme_fd.load();
    if (fd >= 0 && !raporlaniyor.exchange(true)) {
        char kod[24] = "exception 0x";
        const std::size_t n = sayi_yazi(kod + 12, ayrinti ? ayrinti->ExceptionRecord->ExceptionCode : 0, 16);
        kod[12 + n] = 0;
        rapor_basligi(fd, kod);
        if (ayrinti) {
            ham_yaz(fd, "  at ");
            const Modul m = modul_bul(ayrinti->ExceptionRecord->ExceptionAddress);
            ham_yaz(fd, m.ad ? m.ad : "?");
            ham_yaz(fd, "+0x");
            ham_yaz(fd, m.ofset, 16);
            ham_yaz(fd, "\r\n");
        }
        bu_is_parcacigini_yaz(fd, 1, nullptr);
        ham_yaz(fd, "\r\n");
    }
    return EXCEPTION_CONTINUE_SEARCH;
}
#else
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
#endif

void ariza_isleyicilerini_kur() {
#ifdef _WIN32
    SetUnhandledExceptionFilter(windows_ariza_suzgeci);
    signal(SIGABRT, ariza_isleyicisi);
#else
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
#endif
    // The first backtrace loads the unwinder, which allocates; do it now rather than at crash time.
    void* adresler[4];
    adresler_al(adresler, 4);
}

// ---- Uncaught errors: std::terminate ----

std::string etkin_istisna_turu() {
#ifdef ORMIVAST_CXXABI
    if (const std::type_info* tur = abi::__cxa_current_exception_type()) {
        int durum = 0;
        char* acik = abi::__cxa_demangle(tur->name(), nullptr, nullptr, &durum);
        std::string ad = (durum == 0 && acik) ? acik : tur->name();
        std::free(acik);
        return ad;
    }
    return "?";
#else
    try {
        throw;
    } catch (const std::exception& e) {
        return typeid(e).name();
    } catch (...) {
        return "?";
    }
#endif
}

std::string demangle(const char* ad) {
#ifdef ORMIVAST_CXXABI
    int durum = 0;
    char* acik = abi::__cxa_demangle(ad, nullptr, nullptr, &durum);
    std::string sonuc = (durum == 0 && acik) ? acik : ad;
    std::free(acik);
    return sonuc;
#else
    return ad;
#endif
}

// Frames `ilk` .. `n - 1` of a capture (innermost first), turned round to outermost first. Addresses in no module
// (the ends of a stack walk) say nothing and are left out.
std::vector<Cerceve> cerceveler(void* const* adresler, int n, int ilk) {
    std::vector<Cerceve> yigin;
    for (int i = n - 1; i >= ilk; --i) {
        const Modul m = modul_bul(cagri_adresi(adresler[i]));
        if (m.ad)
            yigin.push_back({m.ad, 0, m.sembol ? demangle(m.sembol) : "?", m.ofset});
    }
    return yigin;
}

bool atis_mekanizmasi_mi(const char* sembol) {
    constexpr const char* adlar[] = {"__cxa_throw", "__cxa_rethrow", "__cxa_call_terminate",
                                     "_ZSt17rethrow_exceptionNSt15__exception_ptr13exception_ptrE"};
    return sembol && std::any_of(std::begin(adlar), std::end(adlar),
                                 [sembol](const char* ad) { return std::strcmp(sembol, ad) == 0; });
}

// The frames at the throw site, seen from inside the terminate handler: the C++ run time calls terminate without
// unwinding when no handler is found, so the frames beyond its throw machinery are still the thrower's.
std::vector<Cerceve> atis_yigini() {
    void* adresler[AZAMI_CERCEVE];
    const int n = adresler_al(adresler, AZAMI_CERCEVE);
    int ilk = std::min(n, 2); // this function and the terminate handler
    for (int i = 0; i < n; ++i)
        if (atis_mekanizmasi_mi(modul_bul(cagri_adresi(adresler[i])).sembol))
            ilk = i + 1;
    return cerceveler(adresler, n, ilk);
}

std::optional<std::string> is_parcacigi_adi() {
#if defined(__GLIBC__)
    char ad[64] = {};
    if (pthread_getname_np(pthread_self(), ad, sizeof ad) == 0 && ad[0])
        return std::string(ad);
#endif
    return std::nullopt;
}

[[noreturn]] void sonlandirma_isleyicisi() {
    if (std::current_exception()) {
        try {
            const std::string tur = etkin_istisna_turu();
            const std::vector<Cerceve> yigin = atis_yigini();
            if (std::this_thread::get_id() == ana_is_parcacigi)
                detail::istisna(tur, yigin);
            else
                detail::is_parcacigi_istisnasi(is_parcacigi_adi(), tur, yigin);
        } catch (...) {
        }
        std::_Exit(1);
    }
    // Terminate with no exception is a fatal run-time error: the abort report says where.
    std::abort();
}

} // namespace

namespace detail {
std::vector<Cerceve> yigin_al(int atla) {
    void* adresler[AZAMI_CERCEVE];
    const int n = adresler_al(adresler, AZAMI_CERCEVE);
    return cerceveler(adresler, n, std::min(n, 1 + atla));
}
} // namespace detail

void cokme_kancalari(const fs::path& cokme_dosyasi) {
    ana_is_parcacigi = std::this_thread::get_id();
    std::set_terminate(sonlandirma_isleyicisi);
    ariza_isleyicilerini_kur();
    if (const int eski = cokme_fd.exchange(-1); eski >= 0)
        kapat(eski);
    klasor_olustur(cokme_dosyasi, "crash file");
    const int fd = ekleme_icin_ac(cokme_dosyasi);
    if (fd < 0)
        throw OsHatasi(errno, "cannot open the crash file");
    cokme_fd.store(fd);
}

} // namespace ormivast::gunluk
