// The crash report written from a fault handler. Everything in this file runs at crash time and keeps to the rules
// of that moment: no allocation, no locks, nothing of the C library that may take either; numbers are formatted into
// stack buffers and written with isletim::tam_yaz to the crash file opened in advance.
//
// Frames are module-relative offsets (and a symbol name where the module exports one), which `addr2line` turns
// into source lines; the report never holds memory contents.

#include "ormivast/gunluk_cokme.h"

#include "ormivast/isletim.h"

#include <csignal>
#include <cstring>
#include <ctime>

namespace ormivast::gunluk {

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

// "  module+0xoffset in symbol" per frame, innermost first. With `ilk_tam` the first address is the interrupted
// instruction itself, not a return address.
void cerceveleri_yaz(int fd, void* const* adresler, int n, bool ilk_tam) {
    for (int i = 0; i < n; ++i) {
        const cokme::Modul m = cokme::modul_bul(i == 0 && ilk_tam ? adresler[0] : cokme::cagri_adresi(adresler[i]));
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

} // namespace ormivast::gunluk
