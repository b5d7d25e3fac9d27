#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
// The crash report's platform half on Windows: the unhandled-exception filter and abort, the faulting thread's
// stack, and module lookup. Other threads' stacks are not walked here.

#include "ormivast/gunluk_cokme.h"

#include <algorithm>
#include <csignal>
#include <windows.h>

namespace ormivast::gunluk::cokme {

namespace {

// The module's file name is kept per thread in a static buffer, so the lookup allocates nothing.
thread_local char modul_adi_tamponu[MAX_PATH];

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

} // namespace

Modul modul_bul(void* adres) {
    Modul m;
    HMODULE modul = nullptr;
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(adres), &modul) &&
        GetModuleFileNameA(modul, modul_adi_tamponu, MAX_PATH) > 0) {
        m.ad = dosya_adi(modul_adi_tamponu);
        m.ofset = reinterpret_cast<std::uintptr_t>(adres) - reinterpret_cast<std::uintptr_t>(modul);
    } else {
        m.ofset = reinterpret_cast<std::uintptr_t>(adres);
    }
    return m;
}

int adresler_al(void** adresler, int azami) {
    // Skips this function's own frame.
    return CaptureStackBackTrace(1, static_cast<DWORD>(std::min(azami, 62)), adresler, nullptr);
}

unsigned long long surec_no() {
    return GetCurrentProcessId();
}

unsigned long long is_parcacigi_no() {
    return GetCurrentThreadId();
}

std::optional<std::string> is_parcacigi_adi() {
    return std::nullopt;
}

void diger_is_parcaciklarini_yaz(int) {}

void ariza_isleyicilerini_kur() {
    SetUnhandledExceptionFilter(windows_ariza_suzgeci);
    signal(SIGABRT, ariza_isleyicisi);
}

} // namespace ormivast::gunluk::cokme
