#include "ormivast/gunluk.h"

#include "ormivast/gunluk_cokme.h"
#include "ormivast/hatalar.h"
#include "ormivast/isletim.h"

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

namespace fs = std::filesystem;

namespace ormivast::gunluk {

namespace detail {
void kalip_hatali() {}
} // namespace detail

namespace {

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
    const std::tm yerel = isletim::yerel_zaman(t);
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
        fd_ = isletim::ekleme_icin_ac(yol_);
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
        if (fd_ < 0 && (fd_ = isletim::ekleme_icin_ac(yol_)) < 0)
            return kayip_raporu(errno);
        const long long mevcut = isletim::boyut(fd_);
        if (mevcut < 0)
            return kayip_raporu(errno);
        if (mevcut > 0 && static_cast<std::uintmax_t>(mevcut) + karakter_sayisi(kayit) + 1 >= BOYUT) {
            if (const int kod = dondur())
                return kayip_raporu(kod);
        }
        if (const int kod = isletim::tam_yaz(fd_, satirlar.data(), satirlar.size())) {
            kayip_raporu(kod);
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
            isletim::kapat(fd_);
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
        fd_ = isletim::ekleme_icin_ac(yol_);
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
// Frames are module-relative offsets (and a symbol name where the module exports one), which `addr2line` turns
// into source lines; the report never holds memory contents. gunluk_cokme.h says what may run at crash time.

namespace cokme {

std::atomic<int> cokme_fd{-1};
std::atomic<bool> raporlaniyor{false};

const char* dosya_adi(const char* yol) {
    const char* son = yol;
    for (const char* p = yol; *p; ++p)
        if (*p == '/' || *p == '\\')
            son = p + 1;
    return son;
}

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
    (void)isletim::tam_yaz(fd, s, std::strlen(s));
}
void ham_yaz(int fd, unsigned long long n, unsigned taban) {
    char tampon[24];
    (void)isletim::tam_yaz(fd, tampon, sayi_yazi(tampon, n, taban));
}

} // namespace cokme

namespace {

using cokme::ham_yaz;

// A return address points after the call; one byte back lies inside the calling instruction.
void* cagri_adresi(void* donus) {
    return static_cast<char*>(donus) - 1;
}

// "  module+0xoffset in symbol" per frame, innermost first. With `ilk_tam` the first address is the interrupted
// instruction itself, not a return address.
void cerceveleri_yaz(int fd, void* const* adresler, int n, bool ilk_tam) {
    for (int i = 0; i < n; ++i) {
        const cokme::Modul m = cokme::modul_bul(i == 0 && ilk_tam ? adresler[0] : cagri_adresi(adresler[i]));
        ham_yaz(fd, "  ");
        ham_yaz(fd, m.ad ? m.ad : "?");
        ham_yaz(fd, "+0x");
        ham_yaz(fd, m.ofset, 16);
        ham_yaz(fd, " in ");
        ham_yaz(fd, m.sembol ? m.sembol : "?");
        ham_yaz(fd, "\r\n");
    }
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

std::thread::id ana_is_parcacigi;

} // namespace

namespace cokme {

void rapor_basligi(int fd, const char* ariza) {
    ham_yaz(fd, "Fatal fault: ");
    ham_yaz(fd, ariza);
    ham_yaz(fd, ", process ");
    ham_yaz(fd, surec_no());
    ham_yaz(fd, ", ");
    utc_zaman_yaz(fd);
    ham_yaz(fd, "\r\n\r\nThread ");
    ham_yaz(fd, is_parcacigi_no());
    ham_yaz(fd, " (faulting thread):\r\n");
}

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

void sinyal_raporu(int sinyal, void* pc) {
    const int fd = cokme_fd.load();
    if (fd < 0 || raporlaniyor.exchange(true))
        return;
    rapor_basligi(fd, sinyal_adi(sinyal));
    bu_is_parcacigini_yaz(fd, 2, pc);
    diger_is_parcaciklarini_yaz(fd);
    ham_yaz(fd, "\r\n");
}

} // namespace cokme

namespace {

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
        const cokme::Modul m = cokme::modul_bul(cagri_adresi(adresler[i]));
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
    void* adresler[cokme::AZAMI_CERCEVE];
    const int n = cokme::adresler_al(adresler, cokme::AZAMI_CERCEVE);
    int ilk = std::min(n, 2); // this function and the terminate handler
    for (int i = 0; i < n; ++i)
        if (atis_mekanizmasi_mi(cokme::modul_bul(cagri_adresi(adresler[i])).sembol))
            ilk = i + 1;
    return cerceveler(adresler, n, ilk);
}

[[noreturn]] void sonlandirma_isleyicisi() {
    if (std::current_exception()) {
        try {
            const std::string tur = etkin_istisna_turu();
            const std::vector<Cerceve> yigin = atis_yigini();
            if (std::this_thread::get_id() == ana_is_parcacigi)
                detail::istisna(tur, yigin);
            else
                detail::is_parcacigi_istisnasi(cokme::is_parcacigi_adi(), tur, yigin);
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
    void* adresler[cokme::AZAMI_CERCEVE];
    const int n = cokme::adresler_al(adresler, cokme::AZAMI_CERCEVE);
    return cerceveler(adresler, n, std::min(n, 1 + atla));
}
} // namespace detail

void cokme_kancalari(const fs::path& cokme_dosyasi) {
    ana_is_parcacigi = std::this_thread::get_id();
    std::set_terminate(sonlandirma_isleyicisi);
    cokme::ariza_isleyicilerini_kur();
    // The first capture loads the unwinder, which allocates; do it now rather than at crash time.
    void* adresler[4];
    cokme::adresler_al(adresler, 4);
    if (const int eski = cokme::cokme_fd.exchange(-1); eski >= 0)
        isletim::kapat(eski);
    klasor_olustur(cokme_dosyasi, "crash file");
    const int fd = isletim::ekleme_icin_ac(cokme_dosyasi);
    if (fd < 0)
        throw OsHatasi(errno, "cannot open the crash file");
    cokme::cokme_fd.store(fd);
}

} // namespace ormivast::gunluk
