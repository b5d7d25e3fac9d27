#include "ormivast/sistem/masaustu.h"
#include "ormivast/sistem/pencere.h"

namespace ormivast::sistem::pencere {

namespace {

// Present, numeric and equal to `sayi`; nothing when the key or the value is missing.
std::optional<bool> sayi_mi(std::u16string_view anahtar, std::u16string_view ad, std::uint64_t sayi) {
    const auto deger = masaustu::kayit_oku(masaustu::durum(), anahtar, ad);
    if (!deger)
        return std::nullopt;
    const bool sayisal = deger->tur == masaustu::KayitTuru::Dword || deger->tur == masaustu::KayitTuru::Qword;
    return sayisal && deger->sayi == sayi;
}

} // namespace

OnPlan on_plan() {
    const masaustu::Masaustu m = masaustu::durum();
    if (m.on_plan == 0)
        return {u"", u"", 0};
    // A window that closed while it was read gives no title and no process.
    const auto p = m.pencereler.find(m.on_plan);
    if (p == m.pencereler.end())
        return {u"", u"", m.on_plan};
    return {p->second.yol, p->second.baslik, m.on_plan};
}

bool pano_gecmisi_acik() {
    return sayi_mi(u"Software\\Microsoft\\Clipboard", u"EnableClipboardHistory", 1).value_or(false);
}

bool gorev_cubugu_koyu_mu() {
    return sayi_mi(u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", u"SystemUsesLightTheme", 0)
        .value_or(true);
}

bool uygulamalar_koyu_mu() {
    return sayi_mi(u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", u"AppsUseLightTheme", 0)
        .value_or(false);
}

// The stand-in is no Windows build.
unsigned long windows_derlemesi() noexcept {
    return 0;
}

bool animasyonlar_acik() {
    const masaustu::Masaustu m = masaustu::durum();
    return masaustu::hata_kodu(m, "SystemParametersInfoW") != 0 || m.animasyon;
}

void one_gecmeye_izin_ver() {
    masaustu::duzenle([](masaustu::Masaustu& m) { m.one_gecme_izni = true; });
}

} // namespace ormivast::sistem::pencere
