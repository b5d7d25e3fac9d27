/*
 * Merges a settings window change with a settings file that another process may have rewritten,
 * and tells the controller's own write from a foreign one. Under AyarKilidi, the lists known
 * before the file is taken in separate the user's edits from outside ones, and the merge applies
 * both. After the save, the signatures from before and after reading the file back go through
 * kayit_sonrasi_imza. Outside the lock class, the functions keep no state.
 */
#include "ormivast/arayuz/tepsi_ayarlar.h"
#include "ormivast/cekirdek/ayarlar.h"
#include "ormivast/cekirdek/desenler.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/hatalar.h"
#include "ormivast/yollar.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <system_error>

namespace ormivast::arayuz::tepsi {

namespace fs = std::filesystem;

namespace {

bool icinde(const std::vector<std::string>& liste, const std::string& s) {
    return std::find(liste.begin(), liste.end(), s) != liste.end();
}

std::u32string katlanmis(const std::string& terim) {
    return cekirdek::metin::katla(cekirdek::metin::utf8_den(terim));
}

// Appends the suffix to the file name itself; `/=` would look for the lock inside a folder named
// after the settings file.
fs::path kilit_yolu(const fs::path& ayar_yolu) {
    fs::path yol = ayar_yolu;
    yol += yollar::KILIT_EK;
    return yol;
}

} // namespace

// With `once` {eposta, iban} and `pencere` {iban}, the result is {eposta}. The controller must
// call this before the intake replaces its list, or outside changes would count as the user's
// flips.
std::vector<std::string> cevrilen_turler(const std::vector<std::string>& once,
                                         const std::vector<std::string>& pencere) {
    std::vector<std::string> sonuc;
    for (const std::string& t : once)
        if (!icinde(pencere, t) && !icinde(sonuc, t))
            sonuc.push_back(t);
    for (const std::string& t : pencere)
        if (!icinde(once, t) && !icinde(sonuc, t))
            sonuc.push_back(t);
    return sonuc;
}

std::vector<std::string> kapali_turleri_birlestir(const std::vector<std::string>& cevrilen,
                                                  const std::vector<std::string>& dosyadaki,
                                                  const std::vector<std::string>& pencere) {
    std::set<std::string> kapali(dosyadaki.begin(), dosyadaki.end());
    // Only flipped ids follow the window: with {eposta} flipped, an empty window list and {eposta,
    // iban} in the file, eposta is erased and iban stays off.
    for (const std::string& t : cevrilen) {
        if (icinde(pencere, t))
            kapali.insert(t);
        else
            kapali.erase(t);
    }
    std::vector<std::string> sonuc;
    for (const std::string& t : cekirdek::desenler::TURLER())
        if (kapali.contains(t))
            sonuc.push_back(t);
    return sonuc;
}

std::vector<std::string> sozlugu_birlestir(const std::vector<std::string>& bilinen,
                                           const std::vector<std::string>& dosyadaki,
                                           const std::vector<std::string>& pencere) {
    std::set<std::u32string> bilinenler;
    for (const std::string& t : bilinen)
        bilinenler.insert(katlanmis(t));
    std::vector<std::string> liste = pencere;
    // With A in `bilinen`, A and B in the file and an empty window list, A counts as deleted by
    // the user and only B is added.
    for (const std::string& t : dosyadaki)
        if (!bilinenler.contains(katlanmis(t)))
            liste.push_back(t);
    return cekirdek::ayarlar::temiz_sozluk(liste);
}

DosyaImzasi dosya_imzasi(const fs::path& yol) {
    std::error_code ec;
    const fs::file_time_type zaman = fs::last_write_time(yol, ec);
    if (ec == std::errc::no_such_file_or_directory)
        return std::nullopt;
    if (ec)
        throw OsHatasi(ec.value(), "settings file status unreadable");
    const std::uintmax_t boyut = fs::file_size(yol, ec);
    // The file can vanish between the two status reads, which still means missing, not an error.
    if (ec == std::errc::no_such_file_or_directory)
        return std::nullopt;
    if (ec)
        throw OsHatasi(ec.value(), "settings file status unreadable");
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(zaman.time_since_epoch()).count();
    return std::pair<std::int64_t, std::uintmax_t>(static_cast<std::int64_t>(ns), boyut);
}

DosyaImzasi kayit_sonrasi_imza(const DosyaImzasi& once, bool icerik_ayni, const DosyaImzasi& sonra) {
    // Two missing signatures compare equal, so `once` must also hold a value; a file gone after
    // the save gives the unknown signature.
    if (icerik_ayni && once && once == sonra)
        return once;
    return BILINMEYEN_IMZA;
}

// The process mutex is taken before the lock file, by the members' declaration order, and released
// after it.
AyarKilidi::AyarKilidi(const fs::path& ayar_yolu)
    : surec_(cekirdek::ayarlar::kilit()), dosya_(kilit_yolu(ayar_yolu), cekirdek::ayarlar::KILIT_BEKLEME) {}

} // namespace ormivast::arayuz::tepsi
