// The hooks of a dying process: the terminate handler, which logs an uncaught error with the frames of its throw
// site and ends the process, the frame capture behind `yigin_al`, and the set-up of the crash report. These run in
// ordinary context (they may allocate and log); what runs inside a fault handler is in gunluk_cokme.cpp.

#include "ormivast/gunluk.h"
#include "ormivast/gunluk_cokme.h"
#include "ormivast/hatalar.h"
#include "ormivast/isletim.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define ORMIVAST_CXXABI 1
#endif

namespace fs = std::filesystem;

namespace ormivast::gunluk {

namespace {

std::thread::id ana_is_parcacigi;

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
        const cokme::Modul m = cokme::modul_bul(cokme::cagri_adresi(adresler[i]));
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
        if (atis_mekanizmasi_mi(cokme::modul_bul(cokme::cagri_adresi(adresler[i])).sembol))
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
    detail::klasor_olustur(cokme_dosyasi, "crash file");
    const int fd = isletim::ekleme_icin_ac(cokme_dosyasi);
    if (fd < 0)
        throw OsHatasi(errno, "cannot open the crash file");
    cokme::cokme_fd.store(fd);
}

} // namespace ormivast::gunluk
