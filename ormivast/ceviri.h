#pragma once

// UI texts and language choice. Every user-visible text of the tray role comes from a language file through `D`:
// one flat JSON object per language, "<code>.json" in the language folder, from text key to text. The language is
// chosen once at start-up (`dil_sec`, then `yukle`, then `qt_ceviri_yukle`) and never changes while the program
// runs; numbers and dates keep following the system locale, which is never set.
//
// The language folder is "ormivast/diller" beside the executable. The build copies ormivast/diller there for every
// executable that calls `ormivast_diller_yanina` (ormivast/CMakeLists.txt), and the delivered program carries it in
// the same place.
//
// Texts come from files that anyone can edit, so they are never used as a printf or std::format pattern: `doldur`
// knows only named fields ("{sayi}"), "{{" and "}}" for literal braces, and rejects everything else.
//
// The MCP role never links this library.

#include "ormivast/hatalar.h"

#include <QString>
#include <QStringList>
#include <concepts>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QCoreApplication;
class QTranslator;

namespace ormivast::ceviri {

// A text that cannot be filled: it names a field the caller did not pass, holds a positional field ("{}", "{0}")
// or anything else between braces that is not a field name, or a lone brace.
class BicimHatasi : public DegerHatasi {
public:
    using DegerHatasi::DegerHatasi;
    const char* tur_adi() const noexcept override { return "BicimHatasi"; }
};

// One named field of a text: a whole number (written in plain decimal digits) or a text.
class Alan {
public:
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) Alan(std::string_view ad, T sayi)
        : ad_(ad), deger_(std::to_string(sayi)) {}
    Alan(std::string_view ad, std::string_view metin) : ad_(ad), deger_(metin) {}
    Alan(std::string_view ad, const char* metin) : ad_(ad), deger_(metin) {}
    Alan(std::string_view ad, const std::string& metin) : ad_(ad), deger_(metin) {}
    Alan(std::string_view ad, const QString& metin) : ad_(ad), deger_(metin.toStdString()) {}

    const std::string& ad() const { return ad_; }
    const std::string& deger() const { return deger_; } // UTF-8

private:
    std::string ad_;
    std::string deger_;
};

// The language folder (DILLER): "ormivast/diller" in the executable's folder. Needs the application object.
std::filesystem::path diller_klasoru();

// Loads English as the fallback, then the language `kod` (English when it has no file). Throws OsHatasi for a
// missing or unreadable file and DegerHatasi for one that is not UTF-8 JSON (a byte-order mark included); a failing
// English file replaces nothing, a failing `kod` file leaves the fallback and the active code already replaced.
void yukle(std::string_view kod, const std::filesystem::path& klasor = diller_klasoru());

// The active language code; "en" before `yukle`.
std::string etkin_dil();

// The codes of the "*.json" files in `klasor` (the ending's case ignored), sorted; none for a missing folder.
std::vector<std::string> diller(const std::filesystem::path& klasor = diller_klasoru());

// The Windows display languages as language tags (tr-TR), in the system's order.
std::vector<std::string> ekran_dilleri();

// The language to load for the setting `dil` ("sistem", "tr", "en"): `tercih` when it has a file, else the first
// display language whose part before "-", lower-cased, has a file, else "en".
std::string dil_sec(std::string_view tercih, const std::filesystem::path& klasor = diller_klasoru(),
                    const std::vector<std::string>& ekran = ekran_dilleri());

// The text of `anahtar` in the active language; an empty or missing text falls back to English, then to the key.
// Without fields the text comes back exactly as stored (doubled braces stay doubled).
QString D(std::string_view anahtar);

// The same text with its named fields filled; fields the text does not name are ignored. A text that cannot be
// filled raises BicimHatasi, with no fallback to another text: the calling slot decides what is logged or shown.
QString D(std::string_view anahtar, std::initializer_list<Alan> alanlar);

// Fills the named fields of `metin` (UTF-8). Throws BicimHatasi for a text that cannot be filled.
std::string doldur(std::string_view metin, std::span<const Alan> alanlar);

// The folders that may hold Qt's own catalogues, in the order tried: Qt's translations folder, then the
// "translations" folder beside the executable.
QStringList qt_ceviri_klasorleri();

// Installs Qt's catalogue "qtbase_<kod>" from the first folder that has it and returns the translator (a child of
// `uygulama`); none for "en" or when no folder has it (then one warning is logged).
QTranslator* qt_ceviri_yukle(QCoreApplication* uygulama, std::string_view kod,
                             const QStringList& klasorler = qt_ceviri_klasorleri());

namespace detail {
// For tests: back to the state before `yukle` (no texts, "en").
void sifirla();
} // namespace detail

} // namespace ormivast::ceviri
