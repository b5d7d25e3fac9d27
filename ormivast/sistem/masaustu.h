#pragma once

// The stand-in Windows desktop behind the `*_taklit.cpp` implementations (every platform but Windows). It answers in
// Windows form (paths such as "C:\Program Files\...\chrome.exe", handles as integers), so everything above the
// Windows layer runs as it would on Windows.
//
// Tests set the state in-process with `kur` or `duzenle`. A whole process (a demo, an end-to-end test) takes it
// from the JSON file named by the environment variable ORMIVAST_TAKLIT, read again whenever the file's time or
// size changes. Without either it is an empty desktop: no window in front, no clipboard (writing fails with an OS
// error, reading gives nothing), an empty Run key and no other registry keys.
//
// Failing Windows calls are simulated by naming the call in `hatalar` with the error code it fails with, for
// example {"SetClipboardData": 5} or {"CoInitializeEx": 2147549446}.

#include "ormivast/hatalar.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace ormivast::sistem::masaustu {

struct Pencere {
    std::u16string yol;
    std::u16string baslik;
    // The first Edit control's value; nothing when the window has no Edit control with a value pattern.
    std::optional<std::u16string> adres;
    // The HRESULT that reading the address bar fails with; 0 for none.
    long adres_hatasi = 0;
};

// Registry value types, numbered as Windows numbers them.
enum class KayitTuru : unsigned long { Sz = 1, GenisletilebilirSz = 2, Ikili = 3, Dword = 4, CokluSz = 7, Qword = 11 };

struct KayitDegeri {
    KayitTuru tur = KayitTuru::Sz;
    std::u16string metin;   // for the text types
    std::uint64_t sayi = 0; // for REG_DWORD and REG_QWORD

    friend bool operator==(const KayitDegeri&, const KayitDegeri&) = default;
};

inline constexpr std::u16string_view RUN_ANAHTARI = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

struct Masaustu {
    std::uintptr_t on_plan = 0;                   // the window in front; 0 for none
    std::map<std::uintptr_t, Pencere> pencereler; // a handle missing here is a window that has closed
    bool pano_var = false;                        // whether the session has a clipboard at all
    std::optional<std::u16string> pano;           // the clipboard's Unicode text, stored whole
    bool pano_mesgul = false;                     // another process holds the clipboard open
    std::map<std::u16string, std::map<std::u16string, KayitDegeri>> kayit{{std::u16string(RUN_ANAHTARI), {}}};
    std::map<std::u16string, long> anahtar_hatalari; // opening this HKCU key fails with the code (2: missing)
    std::map<std::string, long> hatalar;             // a Windows call by name, and the code it fails with
    bool animasyon = true;
    std::u16string exe_yolu = u"C:\\Program Files\\Vantorel\\Vantorel.exe";
    // Observed by tests: COM initialisations not yet balanced, and whether the foreground was handed over.
    int com_sayaci = 0;
    bool one_gecme_izni = false;
};

// A copy of the current state (after taking in a changed ORMIVAST_TAKLIT file).
Masaustu durum();
// Replaces the state.
void kur(Masaustu yeni);
// Changes the state under its lock, after taking in a changed ORMIVAST_TAKLIT file. The stand-in implementations do
// all their work through this.
void duzenle(const std::function<void(Masaustu&)>& degistir);

// Reads a stand-in ORMIVAST_TAKLIT file's text into a desktop. Raises DegerHatasi for text that is not such a file.
Masaustu json_den(std::string_view metin);

// For the stand-in implementations: the code a named call fails with (0 when it does not fail), the error a failing
// call raises, and an HKCU value read like RegOpenKeyExW + RegQueryValueExW (nothing when the key or the value is
// missing; OsHatasi for other failures).
long hata_kodu(const Masaustu& m, const std::string& cagri);
OsHatasi os_hatasi(long kod);
std::optional<KayitDegeri> kayit_oku(const Masaustu& m, std::u16string_view anahtar, std::u16string_view ad);

} // namespace ormivast::sistem::masaustu
