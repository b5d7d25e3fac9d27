/*
 * Answers the address layer's platform calls from a simulated desktop, so a call listed there as
 * failing raises what the same failure raises on Windows, with no COM involved.
 */
#include "ormivast/sistem/adres.h"
#include "ormivast/sistem/masaustu.h"

#include <cstdio>

namespace ormivast::sistem::adres {

namespace {

constexpr long UIA_E_ELEMENTNOTAVAILABLE = 0x80040201L;

[[noreturn]] void uia_hatasi(long hr) {
    throw UiaHatasi(hr, detail::hata_metni(static_cast<unsigned long>(hr)));
}

// Answers from the stand-in desktop's per-window address text.
class TaklitOkuyucu final : public AdresOkuyucu {
public:
    // Checks run in order: the named ElementFromHandle failure, a window missing from the map
    // (closed), then the window's own error. Otherwise the address is returned, which may be
    // nothing.
    std::optional<std::u16string> oku(std::uintptr_t hwnd) override {
        const masaustu::Masaustu m = masaustu::durum();
        if (const long hr = masaustu::hata_kodu(m, "ElementFromHandle"))
            uia_hatasi(hr);
        const auto p = m.pencereler.find(hwnd);
        if (p == m.pencereler.end())
            uia_hatasi(UIA_E_ELEMENTNOTAVAILABLE);
        if (p->second.adres_hatasi != 0)
            uia_hatasi(p->second.adres_hatasi);
        return p->second.adres;
    }
};

} // namespace

namespace detail {

long com_ilklendir() {
    long hr = 0;
    masaustu::duzenle([&](masaustu::Masaustu& m) {
        // A failing code is returned uncounted. For example, 2147549446 is 0x80010106, which the
        // common layer ignores, so no `com_birak` follows and the counter stays balanced.
        hr = masaustu::hata_kodu(m, "CoInitializeEx");
        if (hr == 0)
            ++m.com_sayaci;
    });
    return hr;
}

void com_birak() {
    masaustu::duzenle([](masaustu::Masaustu& m) { --m.com_sayaci; });
}

std::unique_ptr<AdresOkuyucu> okuyucu_yap() {
    const masaustu::Masaustu m = masaustu::durum();
    for (const char* cagri : {"CoCreateInstance", "CreatePropertyCondition"})
        if (const long hr = masaustu::hata_kodu(m, cagri))
            uia_hatasi(hr);
    return std::make_unique<TaklitOkuyucu>();
}

std::string hata_metni(unsigned long hr) {
    char mesaj[64];
    // Where long has 64 bits, the mask drops a negative code's sign extension, leaving eight hex
    // digits.
    std::snprintf(mesaj, sizeof mesaj, "COM error 0x%08lX (stand-in)", hr & 0xFFFFFFFFUL);
    return mesaj;
}

} // namespace detail

} // namespace ormivast::sistem::adres
