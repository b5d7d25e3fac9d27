/*
 * Turns text keys into the strings the user sees. `yukle` fills two tables through `oku`, the
 * active language and English; `D` picks a text from them and, when fields are passed, runs it
 * through `doldur` before making a QString. `diller` and `dil_sec` settle which code to hand to
 * `yukle` from file names alone, without opening a file. The tables have no lock, so loading has
 * to be over before another thread looks up a text. Qt's own texts take a separate path, through
 * an installed translator.
 */
#include "ormivast/ceviri.h"

#include "ormivast/gunluk.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>

namespace ormivast::ceviri {

namespace fs = std::filesystem;

namespace {

using Tablo = std::map<std::string, std::string, std::less<>>;

// Written once by `yukle` at start-up, before any window or worker thread exists; only read after that.
Tablo metin_;
// Filled with English even when English is also the active language, so `metin_sec` needs no
// special case.
Tablo yedek_;
std::string kod_ = "en";

const gunluk::Gunlukcu& gunlukcu() {
    static const gunluk::Gunlukcu g = gunluk::logger("ormivast.ceviri");
    return g;
}

std::string utf8(const fs::path& p) {
    const auto u = p.u8string();
    return {u.begin(), u.end()};
}

// The char8_t string makes the path constructor read the code as UTF-8 on each platform, not in
// the ANSI code page on Windows.
fs::path dosya_yolu(const fs::path& klasor, std::string_view kod) {
    return klasor / fs::path(std::u8string(kod.begin(), kod.end()) + u8".json");
}

// One language file: strict UTF-8 JSON. A value that is not an object gives an empty table and non-text members
// are left out, so lookups in such a file fall back to English.
Tablo oku(const fs::path& klasor, std::string_view kod) {
    const fs::path yol = dosya_yolu(klasor, kod);
    // Opening a stream need not set errno. Without the reset, a value left by an earlier call
    // could be reported; when it stays 0, ENOENT stands in.
    errno = 0;
    // Binary mode keeps the bytes as stored, with no line-end translation on Windows.
    std::ifstream in(yol, std::ios::binary);
    if (!in)
        throw OsHatasi(errno ? errno : ENOENT, "language file " + std::string(kod) + ": cannot open");
    const std::string icerik((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw OsHatasi(errno ? errno : EIO, "language file " + std::string(kod) + ": cannot read");
    // nlohmann would skip a byte-order mark; the files are UTF-8 without one.
    if (icerik.starts_with("\xEF\xBB\xBF"))
        throw DegerHatasi("language file " + std::string(kod) + ": starts with a byte-order mark");
    nlohmann::json deger;
    try {
        deger = nlohmann::json::parse(icerik); // rejects malformed UTF-8; of a repeated key the later value wins
    } catch (const nlohmann::json::exception& e) {
        // The library's exception is turned into the program's own type, so callers of `yukle`
        // need not know the JSON library.
        throw DegerHatasi("language file " + std::string(kod) + ": " + e.what());
    }
    Tablo tablo;
    if (deger.is_object())
        for (auto& [anahtar, metin] : deger.items())
            if (metin.is_string())
                tablo.emplace(anahtar, metin.get<std::string>());
    return tablo;
}

// Null for a missing or empty text. The pointer leads into the table and holds only until the
// table is replaced or cleared.
const std::string* bul(const Tablo& tablo, std::string_view anahtar) {
    const auto it = tablo.find(anahtar);
    return it == tablo.end() || it->second.empty() ? nullptr : &it->second;
}

// The active text, else the English one, else the key itself; an empty text counts as missing.
std::string_view metin_sec(std::string_view anahtar) {
    if (const std::string* m = bul(metin_, anahtar))
        return *m;
    if (const std::string* m = bul(yedek_, anahtar))
        return *m;
    return anahtar;
}

// ASCII ranges are compared by hand, so the locale has no say. A digit cannot come first: "{a1}"
// names a field, "{0}" does not.
bool ad_karakteri(char c, bool ilk) {
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (!ilk && c >= '0' && c <= '9');
}

// The length is passed along because a string_view need not end in a null.
QString qmetin(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

fs::path diller_klasoru() {
    return fs::path(QCoreApplication::applicationDirPath().toStdU16String()) / "ormivast" / "diller";
}

void yukle(std::string_view kod, const fs::path& klasor) {
    yedek_ = oku(klasor, "en");
    std::error_code ec;
    // A failing check counts as no file. With "de" and no de.json, the active code becomes "en"
    // and en.json is read a second time, into `metin_`.
    kod_ = fs::is_regular_file(dosya_yolu(klasor, kod), ec) ? std::string(kod) : "en";
    metin_ = oku(klasor, kod_);
}

std::string etkin_dil() {
    return kod_;
}

std::vector<std::string> diller(const fs::path& klasor) {
    std::vector<std::string> kodlar;
    std::error_code ec;
    fs::directory_iterator it(klasor, ec);
    if (ec) {
        if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory)
            return kodlar;
        throw OsHatasi(ec.value(), "language folder: " + ec.message());
    }
    for (const auto& giris : it) {
        const std::string ad = utf8(giris.path().filename());
        // Shorter names cannot hold the ending, and the subtraction below would wrap around.
        if (ad.size() < 5)
            continue;
        std::string son = ad.substr(ad.size() - 5);
        // Only the copy of the ending is lower-cased; the code keeps its case, so "TR.JSON" gives
        // "TR". The lambda takes unsigned char because tolower is undefined for negative values.
        std::transform(son.begin(), son.end(), son.begin(), [](unsigned char c) { return std::tolower(c); });
        if (son == ".json")
            kodlar.push_back(ad.substr(0, ad.size() - 5));
    }
    std::sort(kodlar.begin(), kodlar.end()); // byte order of UTF-8 is code-point order
    return kodlar;
}

std::vector<std::string> ekran_dilleri() {
    std::vector<std::string> etiketler;
    for (const QString& e : QLocale::system().uiLanguages())
        etiketler.push_back(e.toStdString());
    return etiketler;
}

// With files for en and tr, the setting "sistem" and the display languages de-DE and tr-TR,
// "sistem" and "de" have no file, so the answer is "tr".
std::string dil_sec(std::string_view tercih, const fs::path& klasor, const std::vector<std::string>& ekran) {
    const auto kodlar = diller(klasor);
    const auto var = [&](std::string_view k) { return std::find(kodlar.begin(), kodlar.end(), k) != kodlar.end(); };
    if (var(tercih))
        return std::string(tercih);
    for (const std::string& etiket : ekran) {
        // Without a hyphen, find gives npos and substr keeps the whole tag.
        std::string aday = etiket.substr(0, etiket.find('-'));
        std::transform(aday.begin(), aday.end(), aday.begin(), [](unsigned char c) { return std::tolower(c); });
        if (var(aday))
            return aday;
    }
    return "en";
}

// One pass from left to right; filled values are appended and not scanned again, so braces inside
// a value stay as they are. For "{{{sayi}}}" with sayi 3, the first two braces give "{", the field
// gives "3" and the last two give "}": "{3}".
std::string doldur(std::string_view metin, std::span<const Alan> alanlar) {
    std::string sonuc;
    sonuc.reserve(metin.size());
    for (std::size_t i = 0; i < metin.size(); ++i) {
        const char c = metin[i];
        if (c == '}') {
            if (i + 1 < metin.size() && metin[i + 1] == '}') {
                sonuc += '}';
                ++i;
                continue;
            }
            throw BicimHatasi("lone '}' in text");
        }
        if (c != '{') {
            sonuc += c;
            continue;
        }
        if (i + 1 < metin.size() && metin[i + 1] == '{') {
            sonuc += '{';
            ++i;
            continue;
        }
        // The name runs to the first closing brace, so "{a{b}" yields the name "a{b", which the
        // character check rejects.
        const std::size_t kapanis = metin.find('}', i + 1);
        if (kapanis == std::string_view::npos)
            throw BicimHatasi("lone '{' in text");
        const std::string_view ad = metin.substr(i + 1, kapanis - i - 1);
        if (ad.empty() || !ad_karakteri(ad[0], true) ||
            !std::all_of(ad.begin() + 1, ad.end(), [](char k) { return ad_karakteri(k, false); }))
            throw BicimHatasi("not a named field in text");
        // If a name is passed twice, the first one is used.
        const auto alan = std::find_if(alanlar.begin(), alanlar.end(), [&](const Alan& a) { return a.ad() == ad; });
        if (alan == alanlar.end())
            throw BicimHatasi("field not passed: " + std::string(ad));
        sonuc += alan->deger();
        // Leaves `i` on the closing brace; the loop's own step moves past it.
        i = kapanis;
    }
    return sonuc;
}

QString D(std::string_view anahtar) {
    return qmetin(metin_sec(anahtar));
}

// An empty list acts like the overload without fields: the text is not parsed, and doubled braces
// stay doubled.
QString D(std::string_view anahtar, std::initializer_list<Alan> alanlar) {
    if (alanlar.size() == 0)
        return D(anahtar);
    return qmetin(doldur(metin_sec(anahtar), std::span<const Alan>(alanlar.begin(), alanlar.size())));
}

QStringList qt_ceviri_klasorleri() {
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
            QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
}

QTranslator* qt_ceviri_yukle(QCoreApplication* uygulama, std::string_view kod, const QStringList& klasorler) {
    if (kod == "en")
        return nullptr; // Qt's own texts are English
    const QString ad = QStringLiteral("qtbase_") + qmetin(kod);
    // The application is the parent and owns the translator once it is installed.
    auto* cevirmen = new QTranslator(uygulama);
    for (const QString& klasor : klasorler) {
        if (cevirmen->load(ad, klasor)) {
            uygulama->installTranslator(cevirmen);
            return cevirmen;
        }
    }
    // Deleting the translator also takes it off the application's list of children, so nothing is
    // left behind when no folder has the catalogue.
    delete cevirmen;
    gunlukcu().warning("qt translation missing: %s", kod);
    return nullptr;
}

void detail::sifirla() {
    metin_.clear();
    yedek_.clear();
    kod_ = "en";
}

} // namespace ormivast::ceviri
