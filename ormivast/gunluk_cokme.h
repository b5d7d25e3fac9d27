#pragma once

// The crash report's parts, shared between gunluk_cokme.cpp (the report itself), gunluk_kancalar.cpp (which sets it
// up) and its per-platform half, gunluk_posix.cpp or gunluk_win.cpp (the fault handlers, stack capture and module
// lookup).
//
// Everything here runs at crash time and so keeps to calls that neither allocate nor take locks of their own:
// numbers are formatted into stack buffers and written with isletim::tam_yaz to the crash file opened in advance.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ormivast::gunluk::cokme {

inline constexpr int AZAMI_CERCEVE = 64;

struct Modul {
    const char* ad = nullptr; // file name without folders; nullptr when unknown
    const char* sembol = nullptr;
    std::uintptr_t ofset = 0;
};

// ---- In gunluk_cokme.cpp ----

// A return address points after the call; one byte back lies inside the calling instruction.
inline void* cagri_adresi(void* donus) {
    return static_cast<char*>(donus) - 1;
}

extern std::atomic<int> cokme_fd;      // the crash file; -1 before `cokme_kancalari`
extern std::atomic<bool> raporlaniyor; // set by the first thread that reports a fault

// The part of `yol` after its last '/' or '\'.
const char* dosya_adi(const char* yol);
// Unsigned number into `tampon` (at least 24 bytes), in base 10 or 16; returns the text's length.
std::size_t sayi_yazi(char* tampon, unsigned long long n, unsigned taban);
void ham_yaz(int fd, const char* s);
void ham_yaz(int fd, unsigned long long n, unsigned taban = 10);
// "Fatal fault: <ariza>, process <id>, <UTC time>" and the faulting thread's heading.
void rapor_basligi(int fd, const char* ariza);
// The current thread's frames without the report's own: from the interrupted instruction `pc` when it is known and
// found among them, else leaving out the innermost `atla`.
void bu_is_parcacigini_yaz(int fd, int atla, void* pc);
// The whole report for a fatal signal; each fault is reported once, by the first thread that meets one.
void sinyal_raporu(int sinyal, void* pc);

// ---- Per platform ----

// The module holding `adres`, its offset there, and the exported symbol when the platform names one.
Modul modul_bul(void* adres);
// Up to `azami` return addresses of the caller's stack, innermost first, starting in the caller; their count.
int adresler_al(void** adresler, int azami);
unsigned long long surec_no();
unsigned long long is_parcacigi_no();
// The calling thread's name, when the platform keeps one.
std::optional<std::string> is_parcacigi_adi();
// The frames of every other thread, each under its own heading, where the platform can get them.
void diger_is_parcaciklarini_yaz(int fd);
// Installs the handlers of fatal faults, which call `sinyal_raporu` (or write a report of their own), then let the
// process die of the fault.
void ariza_isleyicilerini_kur();

} // namespace ormivast::gunluk::cokme
