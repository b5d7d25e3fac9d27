#include "ormivast/cekirdek/olaylar.h"

#include "ormivast/cekirdek/metin.h"
#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"
#include "ormivast/isletim.h"
#include "ormivast/yollar.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <limits>
#include <memory>
#include <system_error>

namespace ormivast::cekirdek::olaylar {

namespace fs = std::filesystem;
using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

namespace {

const gunluk::Gunlukcu& gunlukcu() {
    static const gunluk::Gunlukcu g = gunluk::logger("ormivast.cekirdek.olaylar");
    return g;
}

[[noreturn]] void dosya_hatasi(long kod, const std::string& ne) {
    throw OsHatasi(kod, "event log: " + ne + ": " + std::generic_category().message(static_cast<int>(kod)));
}

[[noreturn]] void dosya_hatasi(const std::error_code& ec, const std::string& ne) {
    throw OsHatasi(ec.value(), "event log: " + ne + ": " + ec.message());
}

bool olay_mi(std::string_view olay) {
    return std::find(OLAYLAR.begin(), OLAYLAR.end(), olay) != OLAYLAR.end();
}

fs::path ekli(const fs::path& yol, std::string_view ek) {
    fs::path p = yol;
    p += std::string(ek);
    return p;
}

// --- time -----------------------------------------------------------------------------------------------------

std::string iki(unsigned n) {
    return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

// YYYY-MM-DDTHH:MM:SS
std::string zaman_yaz(Zaman z) {
    const auto gun = std::chrono::floor<days>(z);
    const std::chrono::year_month_day ymd{gun};
    const std::chrono::hh_mm_ss<seconds> saat{z - gun};
    const int yil = static_cast<int>(ymd.year());
    std::string yil_metni = std::to_string(yil);
    if (yil >= 0 && yil_metni.size() < 4)
        yil_metni.insert(0, 4 - yil_metni.size(), '0');
    return yil_metni + "-" + iki(static_cast<unsigned>(ymd.month())) + "-" + iki(static_cast<unsigned>(ymd.day())) +
           "T" + iki(static_cast<unsigned>(saat.hours().count())) + ":" +
           iki(static_cast<unsigned>(saat.minutes().count())) + ":" +
           iki(static_cast<unsigned>(saat.seconds().count()));
}

bool rakamlar(std::string_view s, std::size_t bas, std::size_t n, int& deger) {
    if (bas + n > s.size())
        return false;
    deger = 0;
    for (std::size_t i = bas; i < bas + n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        deger = deger * 10 + (s[i] - '0');
    }
    return true;
}

// Accepts YYYY-MM-DD, optionally followed by "T" or a space and HH:MM, HH:MM:SS or HH:MM:SS.f (1 to 6 digits,
// dropped). A UTC offset is not accepted: times are compared as local times, and an offset would have no meaning.
std::optional<Zaman> zaman_oku(std::string_view s) {
    int y, mo, d, h = 0, mi = 0, sn = 0;
    if (!rakamlar(s, 0, 4, y) || s.size() < 10 || s[4] != '-' || !rakamlar(s, 5, 2, mo) || s[7] != '-' ||
        !rakamlar(s, 8, 2, d))
        return std::nullopt;
    std::size_t i = 10;
    if (i < s.size()) {
        if ((s[i] != 'T' && s[i] != ' ') || !rakamlar(s, i + 1, 2, h) || i + 3 >= s.size() || s[i + 3] != ':' ||
            !rakamlar(s, i + 4, 2, mi))
            return std::nullopt;
        i += 6;
        if (i < s.size()) {
            if (s[i] != ':' || !rakamlar(s, i + 1, 2, sn))
                return std::nullopt;
            i += 3;
            if (i < s.size()) {
                const std::size_t kesir = s.size() - i - 1;
                int yok;
                if (s[i] != '.' || kesir < 1 || kesir > 6 || !rakamlar(s, i + 1, kesir, yok))
                    return std::nullopt;
            }
        }
    }
    const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(mo)},
                                          std::chrono::day{static_cast<unsigned>(d)}};
    if (!ymd.ok() || h > 23 || mi > 59 || sn > 59)
        return std::nullopt;
    return std::chrono::local_days{ymd} + hours{h} + minutes{mi} + seconds{sn};
}

// --- lines ----------------------------------------------------------------------------------------------------

struct Satir {
    std::string_view icerik;
    std::string_view son; // the line end as it stands; empty for a last line without one
};

// Splits at LF, CR, CR LF, VT, FF, FS, GS, RS and the UTF-8 forms of U+0085, U+2028 and U+2029, working on bytes so
// a damaged byte harms only its own line. No empty line follows a final line end.
std::vector<Satir> satirlara_bol(std::string_view b) {
    std::vector<Satir> satirlar;
    std::size_t bas = 0, i = 0;
    while (i < b.size()) {
        const unsigned char c = static_cast<unsigned char>(b[i]);
        std::size_t n = 0;
        if (c == '\r')
            n = (i + 1 < b.size() && b[i + 1] == '\n') ? 2 : 1;
        else if (c == '\n' || c == 0x0B || c == 0x0C || (c >= 0x1C && c <= 0x1E))
            n = 1;
        else if (c == 0xC2 && i + 1 < b.size() && static_cast<unsigned char>(b[i + 1]) == 0x85)
            n = 2;
        else if (c == 0xE2 && i + 2 < b.size() && static_cast<unsigned char>(b[i + 1]) == 0x80 &&
                 (static_cast<unsigned char>(b[i + 2]) == 0xA8 || static_cast<unsigned char>(b[i + 2]) == 0xA9))
            n = 3;
        if (n == 0) {
            ++i;
            continue;
        }
        satirlar.push_back({b.substr(bas, i - bas), b.substr(i, n)});
        i += n;
        bas = i;
    }
    if (bas < b.size())
        satirlar.push_back({b.substr(bas), {}});
    return satirlar;
}

// Reads the whole file; none when it (or its folder) does not exist.
std::optional<std::string> dosyayi_oku(const fs::path& yol) {
    std::error_code ec;
    const auto durum = fs::status(yol, ec);
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
        dosya_hatasi(ec, "read");
    if (!fs::exists(durum))
        return std::nullopt;
    // Plain reads rather than a stream: a read error (a folder in the file's place, say) must come out as
    // OsHatasi, where the stream library would throw its own failure type.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> dosya(isletim::okumak_icin_ac(yol), &std::fclose);
    if (!dosya)
        dosya_hatasi(errno ? errno : EIO, "read");
    std::string icerik;
    char parca[64 * 1024];
    errno = 0;
    while (const std::size_t n = std::fread(parca, 1, sizeof parca, dosya.get()))
        icerik.append(parca, n);
    if (std::ferror(dosya.get()))
        dosya_hatasi(errno ? errno : EIO, "read");
    return icerik;
}

// One line of JSON text with ", " and ": " between members and non-ASCII written as itself.
std::string json_metni(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string satir_yap(std::string_view olay, const std::optional<std::string>& hedef, const Sayimlar& turler,
                      Zaman zaman) {
    std::string s = "{\"zaman\": \"" + zaman_yaz(zaman) + "\", \"olay\": " + json_metni(std::string(olay)) +
                    ", \"hedef\": " + (hedef ? json_metni(*hedef) : std::string("null")) + ", \"turler\": {";
    for (std::size_t i = 0; i < turler.size(); ++i) {
        if (i > 0)
            s += ", ";
        s += json_metni(turler[i].first) + ": " + std::to_string(turler[i].second);
    }
    s += "}}\r\n";
    return s;
}

// Appends `veri` in one write: the stream is unbuffered, so the whole line goes to the system at once. Through C
// stdio rather than a C++ file stream, whose first use sets up the C++ locale machinery in a process that has no
// other need for it.
void ekle(const fs::path& yol, std::string_view veri) {
    errno = 0;
    std::FILE* const f = isletim::eklemek_icin_ac(yol);
    if (!f)
        dosya_hatasi(errno ? errno : EIO, "append");
    std::setvbuf(f, nullptr, _IONBF, 0);
    const bool yazildi = std::fwrite(veri.data(), 1, veri.size(), f) == veri.size();
    const int kod = errno;
    if (std::fclose(f) != 0 || !yazildi)
        dosya_hatasi(!yazildi && kod ? kod : (errno ? errno : EIO), "append");
}

// A hostile line can hold counts near the integer limits; the total stops there instead of overflowing.
std::int64_t doygun_topla(std::int64_t a, std::int64_t b) {
    using L = std::numeric_limits<std::int64_t>;
    if (b > 0 && a > L::max() - b)
        return L::max();
    if (b < 0 && a < L::min() - b)
        return L::min();
    return a + b;
}

} // namespace

std::optional<std::string> Kayit::hedef() const {
    const auto it = nesne.find("hedef");
    if (it == nesne.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

Sayimlar Kayit::turler() const {
    Sayimlar s;
    const auto it = nesne.find("turler");
    if (it == nesne.end() || !it->is_object())
        return s;
    for (const auto& [tur, sayi] : it->items()) {
        const bool sigar = sayi.is_number_unsigned()
                               ? sayi.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max())
                               : sayi.is_number_integer();
        if (sigar)
            s.emplace_back(tur, sayi.get<std::int64_t>());
    }
    return s;
}

Zaman simdi() {
    const std::tm yerel = isletim::yerel_zaman(std::time(nullptr));
    const std::chrono::year_month_day ymd{std::chrono::year{yerel.tm_year + 1900},
                                          std::chrono::month{static_cast<unsigned>(yerel.tm_mon + 1)},
                                          std::chrono::day{static_cast<unsigned>(yerel.tm_mday)}};
    // A leap second (tm_sec 60) is written as :59 rather than as a time that does not read back.
    return std::chrono::local_days{ymd} + hours{yerel.tm_hour} + minutes{yerel.tm_min} +
           seconds{std::min(yerel.tm_sec, 59)};
}

void yaz(const fs::path& yol, std::string_view olay, const std::optional<std::string>& hedef, const Sayimlar& turler,
         std::optional<Zaman> zaman) {
    if (!olay_mi(olay))
        throw DegerHatasi("unknown event kind: " + std::string(olay));
    const std::string satir = satir_yap(olay, hedef, turler, zaman ? *zaman : simdi());

    if (yol.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(yol.parent_path(), ec);
        if (ec)
            dosya_hatasi(ec, "create folder");
    }

    const isletim::DosyaKilidi kilit(ekli(yol, yollar::KILIT_EK), KILIT_BEKLEME);
    ekle(yol, satir);
    if (!kilit.tutuluyor()) {
        // Trimming without the lock could drop another writer's line; the next append trims instead.
        gunlukcu().warning("events: log lock not taken, appended without trimming");
        return;
    }
    std::error_code ec;
    const auto boyut = fs::file_size(yol, ec);
    if (ec)
        dosya_hatasi(ec, "size");
    if (boyut > AZAMI_BAYT)
        detail::kirp(yol);
}

void detail::kirp(const fs::path& yol) {
    const auto icerik = dosyayi_oku(yol);
    if (!icerik)
        dosya_hatasi(ENOENT, "trim");
    const auto satirlar = satirlara_bol(*icerik);
    std::string kalan;
    kalan.reserve(icerik->size() / 2 + 2);
    for (std::size_t i = satirlar.size() / 2; i < satirlar.size(); ++i) {
        const Satir& s = satirlar[i];
        kalan += s.icerik;
        // Line feeds and carriage returns become CR LF; the rarer Unicode boundaries stay as they are.
        if (s.son == "\n" || s.son == "\r" || s.son == "\r\n")
            kalan += "\r\n";
        else
            kalan += s.son;
    }
    if (const auto aksama = isletim::yerine_yaz(yol, kalan, yollar::GECICI_EK))
        dosya_hatasi(aksama->kod, "trim");
}

std::vector<Kayit> oku(const fs::path& yol, std::size_t en_fazla) {
    if (en_fazla == 0)
        throw DegerHatasi("en_fazla must be positive");
    std::vector<Kayit> sonuc;
    const auto icerik = dosyayi_oku(yol);
    if (!icerik)
        return sonuc;
    const auto satirlar = satirlara_bol(*icerik);
    int hasarli = 0;
    for (auto it = satirlar.rbegin(); it != satirlar.rend(); ++it) {
        const std::string_view s = it->icerik;
        // nlohmann would skip a byte-order mark; a line that starts with one is damaged like any other stray byte.
        if (!metin::utf8_gecerli_mi(s) || s.starts_with("\xEF\xBB\xBF")) {
            ++hasarli;
            continue;
        }
        std::string satir(s);
        metin::json_yalniz_vekilleri_degistir(satir);
        auto nesne = nlohmann::ordered_json::parse(satir, nullptr, false);
        const auto z = nesne.is_object() ? nesne.find("zaman") : nesne.end();
        std::optional<Zaman> zaman;
        if (z != nesne.end() && z->is_string())
            zaman = zaman_oku(z->get_ref<const std::string&>());
        const auto o = nesne.is_object() ? nesne.find("olay") : nesne.end();
        if (!zaman || o == nesne.end()) {
            ++hasarli;
            continue;
        }
        if (o->is_string() && olay_mi(o->get_ref<const std::string&>())) {
            std::string olay = o->get<std::string>();
            sonuc.push_back({*zaman, std::move(olay), std::move(nesne)});
        }
        if (sonuc.size() >= en_fazla)
            break;
    }
    if (hasarli > 0)
        gunlukcu().warning("events: %d damaged lines skipped", hasarli);
    return sonuc;
}

Ozet ozet(const std::vector<Kayit>& kayitlar, Zaman baslangic) {
    Ozet o;
    for (const auto olay : OLAYLAR)
        o.olay_sayilari.emplace_back(std::string(olay), 0);
    for (const Kayit& k : kayitlar) {
        if (k.zaman < baslangic)
            continue;
        const auto sayi = std::find_if(o.olay_sayilari.begin(), o.olay_sayilari.end(),
                                       [&](const auto& p) { return p.first == k.olay; });
        if (sayi == o.olay_sayilari.end())
            continue;
        ++sayi->second;
        if (k.olay != "uyari")
            continue;
        // An odd `turler` (missing, not an object, a non-integer count) still counts its record, adding nothing.
        for (const auto& [tur, n] : k.turler()) {
            auto t = std::find_if(o.tur_toplamlari.begin(), o.tur_toplamlari.end(),
                                  [&ad = tur](const auto& p) { return p.first == ad; });
            if (t == o.tur_toplamlari.end())
                o.tur_toplamlari.emplace_back(tur, n);
            else
                t->second = doygun_topla(t->second, n);
        }
    }
    return o;
}

} // namespace ormivast::cekirdek::olaylar
