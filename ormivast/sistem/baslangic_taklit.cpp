/*
 * Keeps the start-up switch in the simulated desktop's registry map: `acik_mi` compares the value
 * in a copied state with the quoted path, while `ayarla` first checks that the key opens and then
 * changes the value in a second locked step.
 */
#include "ormivast/sistem/baslangic.h"
#include "ormivast/sistem/masaustu.h"
#include "ormivast/urun.h"

#include <unicode/ustring.h>

namespace ormivast::sistem::baslangic {

namespace {

constexpr long ERROR_FILE_NOT_FOUND = 2;

std::u16string deger_adi() {
    return std::u16string(AD.begin(), AD.end());
}

// Full, locale-independent Unicode lower-casing (the root locale).
std::u16string kucuk(const std::u16string& s) {
    // Lower-casing can lengthen text: U+0130 alone becomes two units, which fit in 1 * 3 + 1 = 4.
    // The extra unit leaves room for the terminator, even for empty input.
    std::u16string sonuc(s.size() * 3 + 1, u'\0');
    UErrorCode durum = U_ZERO_ERROR;
    const int32_t n = u_strToLower(sonuc.data(), static_cast<int32_t>(sonuc.size()), s.data(),
                                   static_cast<int32_t>(s.size()), "", &durum);
    if (U_FAILURE(durum))
        throw DegerHatasi("lower-casing failed");
    sonuc.resize(static_cast<std::size_t>(n));
    return sonuc;
}

} // namespace

bool acik_mi() {
    const auto deger = masaustu::kayit_oku(masaustu::durum(), ANAHTAR, deger_adi());
    if (!deger)
        return false;
    // A numeric or binary value cannot equal the command, so it reads as off and raises nothing.
    if (deger->tur != masaustu::KayitTuru::Sz && deger->tur != masaustu::KayitTuru::GenisletilebilirSz)
        return false;
    return kucuk(deger->metin) == kucuk(komut());
}

void ayarla(bool acik) {
    // `komut` asks the stand-in itself, so it runs between the two locked steps, once the key is known to open.
    std::optional<std::u16string> veri;
    masaustu::duzenle([&](masaustu::Masaustu& m) {
        const std::u16string anahtar(ANAHTAR);
        // A configured open failure wins over the key's presence in the map.
        if (const auto h = m.anahtar_hatalari.find(anahtar); h != m.anahtar_hatalari.end())
            throw masaustu::os_hatasi(h->second);
        if (!m.kayit.contains(anahtar))
            throw masaustu::os_hatasi(ERROR_FILE_NOT_FOUND);
    });
    if (acik)
        veri = komut();
    masaustu::duzenle([&](masaustu::Masaustu& m) {
        auto& degerler = m.kayit[std::u16string(ANAHTAR)];
        if (veri) {
            if (const long kod = masaustu::hata_kodu(m, "RegSetValueExW"))
                throw masaustu::os_hatasi(kod);
            degerler[deger_adi()] = {masaustu::KayitTuru::Sz, *veri, 0};
        } else {
            if (const long kod = masaustu::hata_kodu(m, "RegDeleteValueW"))
                throw masaustu::os_hatasi(kod);
            // Erasing a missing name does nothing, so switching off twice succeeds.
            degerler.erase(deger_adi());
        }
    });
}

} // namespace ormivast::sistem::baslangic
