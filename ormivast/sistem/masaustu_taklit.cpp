/*
 * Holds one process-wide, in-memory desktop (windows, clipboard, registry values, error codes)
 * behind a single mutex. Callers read it as a copy from durum, change it in place through duzenle
 * or replace it with kur. All three first take in the JSON file named by ORMIVAST_TAKLIT if it
 * changed, so a file written from outside can replace the state between two calls. json_den builds
 * a whole desktop from such text, and the functions at the end turn the error codes stored in the
 * state into failures of named calls.
 */
#include "ormivast/sistem/masaustu.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

namespace ormivast::sistem::masaustu {

namespace {

using nlohmann::json;

// UTF-8 (already checked by the JSON reader) to UTF-16.
std::u16string utf16(const std::string& s) {
    std::u16string sonuc;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length of the sequence, and each later byte adds six bits. Bytes
        // C5 9F: C5 & 1F is 5, shifted left by six is 0x140, and the low bits 1F of the second
        // byte make U+015F.
        const int uzunluk = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = uzunluk == 1 ? b : uzunluk == 2 ? b & 0x1F : uzunluk == 3 ? b & 0x0F : b & 0x07;
        for (int k = 1; k < uzunluk && i + k < s.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += uzunluk;
        if (c >= 0x10000) {
            // Above U+FFFF a surrogate pair is needed: U+1F600 minus 0x10000 is 0xF600, whose
            // upper bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
            c -= 0x10000;
            sonuc += static_cast<char16_t>(0xD800 + (c >> 10));
            sonuc += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            sonuc += static_cast<char16_t>(c);
        }
    }
    return sonuc;
}

std::u16string metin(const json& j, const char* ad) {
    return j.contains(ad) ? utf16(j.at(ad).get<std::string>()) : u"";
}

// A member, or `yoksa` when it is missing; returned by reference so that loops over it see a live object.
const json& alan(const json& j, const char* ad, const json& yoksa) {
    return j.contains(ad) ? j.at(ad) : yoksa;
}

// Accepts two short forms, an unsigned number for a Dword and a string for a Sz; any other value
// must be an object with "tur" and "deger", and at() throws when either is missing.
KayitDegeri kayit_degeri(const json& j) {
    if (j.is_number_unsigned())
        return {KayitTuru::Dword, u"", j.get<std::uint64_t>()};
    if (j.is_string())
        return {KayitTuru::Sz, utf16(j.get<std::string>()), 0};
    static const std::map<std::string, KayitTuru> turler{{"REG_SZ", KayitTuru::Sz},
                                                         {"REG_EXPAND_SZ", KayitTuru::GenisletilebilirSz},
                                                         {"REG_BINARY", KayitTuru::Ikili},
                                                         {"REG_DWORD", KayitTuru::Dword},
                                                         {"REG_MULTI_SZ", KayitTuru::CokluSz},
                                                         {"REG_QWORD", KayitTuru::Qword}};
    const auto tur = turler.find(j.at("tur").get<std::string>());
    if (tur == turler.end())
        throw DegerHatasi("unknown registry value type");
    KayitDegeri d{tur->second, u"", 0};
    const json& deger = j.at("deger");
    if (deger.is_string())
        d.metin = utf16(deger.get<std::string>());
    else
        d.sayi = deger.get<std::uint64_t>();
    return d;
}

// The mutex guards both the desktop and the file signature, which must change together.
struct Durum {
    std::mutex kilit;
    Masaustu masaustu;
    // The (time, size) of the ORMIVAST_TAKLIT file last taken in.
    std::optional<std::pair<std::filesystem::file_time_type, std::uintmax_t>> imza;
};

Durum& durum_() {
    static Durum d;
    return d;
}

// Takes in the ORMIVAST_TAKLIT file when its signature changed. A file that is missing, half-written or broken
// leaves the state as it is; it is taken in once it reads whole.
void dosyayi_al(Durum& d) {
    const char* yol = std::getenv("ORMIVAST_TAKLIT");
    if (!yol || !*yol)
        return;
    std::error_code hata;
    const auto zaman = std::filesystem::last_write_time(yol, hata);
    if (hata)
        return;
    const auto boyut = std::filesystem::file_size(yol, hata);
    if (hata)
        return;
    // Taken before the file is read, so a write that lands during the read leaves a different
    // signature and is picked up at the next call.
    const std::pair imza{zaman, boyut};
    if (d.imza == imza)
        return;
    std::ifstream dosya(yol, std::ios::binary);
    std::ostringstream icerik;
    icerik << dosya.rdbuf();
    try {
        Masaustu yeni = json_den(icerik.str());
        // json_den does not fill this counter, so it is carried over; otherwise every new file
        // would reset it.
        yeni.com_sayaci = d.masaustu.com_sayaci;
        d.masaustu = std::move(yeni);
        // Stored only after the text parsed, so a file that failed is read again at the next call.
        d.imza = imza;
    } catch (const std::exception&) {
        // Kept as it was; the next change of the file is tried again.
    }
}

} // namespace

Masaustu json_den(std::string_view metin_) {
    try {
        const json j = json::parse(metin_);
        const json dizi = json::array(), nesne = json::object();
        Masaustu m;
        m.pano_var = true;
        m.on_plan = j.value("on_plan", std::uintptr_t{0});
        for (const json& p : alan(j, "pencereler", dizi)) {
            Pencere pencere{metin(p, "yol"), metin(p, "baslik"), std::nullopt, p.value("adres_hatasi", 0L)};
            // A missing or null address stays nullopt, which is distinct from an address that is
            // empty text.
            if (p.contains("adres") && !p.at("adres").is_null())
                pencere.adres = utf16(p.at("adres").get<std::string>());
            m.pencereler[p.at("hwnd").get<std::uintptr_t>()] = std::move(pencere);
        }
        if (j.contains("pano") && !j.at("pano").is_null())
            m.pano = utf16(j.at("pano").get<std::string>());
        m.pano_mesgul = j.value("pano_mesgul", false);
        for (const auto& [anahtar, degerler] : alan(j, "kayit", nesne).items()) {
            auto& hedef = m.kayit[utf16(anahtar)];
            for (const auto& [ad, deger] : degerler.items())
                hedef[utf16(ad)] = kayit_degeri(deger);
        }
        for (const auto& [anahtar, kod] : alan(j, "anahtar_hatalari", nesne).items())
            m.anahtar_hatalari[utf16(anahtar)] = kod.get<long>();
        for (const auto& [cagri, kod] : alan(j, "hatalar", nesne).items())
            m.hatalar[cagri] = kod.get<long>();
        m.animasyon = j.value("animasyon", true);
        if (j.contains("exe_yolu"))
            m.exe_yolu = metin(j, "exe_yolu");
        return m;
    } catch (const json::exception&) {
        throw DegerHatasi("not a stand-in desktop file");
    }
}

// The copy is made under the lock, so the caller can read it without one but sees no later change.
Masaustu durum() {
    Masaustu kopya;
    duzenle([&](Masaustu& m) { kopya = m; });
    return kopya;
}

void kur(Masaustu yeni) {
    Durum& d = durum_();
    std::lock_guard kilit(d.kilit);
    // Takes in a pending file first, so that its signature is recorded and the next call does not
    // overwrite `yeni` with it.
    dosyayi_al(d);
    d.masaustu = std::move(yeni);
}

// The callback runs with the mutex held, and the mutex is not recursive: calling durum, kur or
// duzenle from inside it would lock twice. If the callback throws, the lock is released but
// changes already made stay.
void duzenle(const std::function<void(Masaustu&)>& degistir) {
    Durum& d = durum_();
    std::lock_guard kilit(d.kilit);
    dosyayi_al(d);
    degistir(d.masaustu);
}

long hata_kodu(const Masaustu& m, const std::string& cagri) {
    const auto h = m.hatalar.find(cagri);
    return h == m.hatalar.end() ? 0 : h->second;
}

OsHatasi os_hatasi(long kod) {
    char mesaj[64];
    std::snprintf(mesaj, sizeof mesaj, "Windows error %ld (stand-in)", kod);
    return OsHatasi(kod, mesaj);
}

// The key's own error comes first, then a missing key, then the error set for RegQueryValueExW.
// Code 2 from whichever source means "not there" and gives nothing; other codes throw, so a key
// with error 5 throws even when it is absent from `kayit`.
std::optional<KayitDegeri> kayit_oku(const Masaustu& m, std::u16string_view anahtar, std::u16string_view ad) {
    constexpr long BULUNAMADI = 2;
    const std::u16string a(anahtar);
    long kod = 0;
    if (const auto h = m.anahtar_hatalari.find(a); h != m.anahtar_hatalari.end())
        kod = h->second;
    const auto k = m.kayit.find(a);
    if (kod == 0 && k == m.kayit.end())
        kod = BULUNAMADI;
    if (kod == 0)
        kod = hata_kodu(m, "RegQueryValueExW");
    if (kod == BULUNAMADI)
        return std::nullopt;
    if (kod != 0)
        throw os_hatasi(kod);
    // `k` is valid here: a missing key has ended above with code 2 or with an error of its own.
    const auto d = k->second.find(std::u16string(ad));
    if (d == k->second.end())
        return std::nullopt;
    return d->second;
}

} // namespace ormivast::sistem::masaustu
