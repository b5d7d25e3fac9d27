#include "ormivast/cekirdek/ayarlar.h"

#include "ormivast/cekirdek/metin.h"
#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"
#include "ormivast/isletim.h"
#include "ormivast/yollar.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <system_error>
#include <unordered_set>

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace ormivast::cekirdek::ayarlar {

namespace {

const gunluk::Gunlukcu& gunlukcu() {
    static const gunluk::Gunlukcu g = gunluk::logger("ormivast.cekirdek.ayarlar");
    return g;
}

// Calls `f(key, field)` for the nine fields in file order.
template <class A, class F> void her_alan(A& a, F&& f) {
    f("her_yerde", a.her_yerde);
    f("kapali_turler", a.kapali_turler);
    f("sozluk", a.sozluk);
    f("dil", a.dil);
    f("tema", a.tema);
    f("bildirimler", a.bildirimler);
    f("tanitim_goruldu", a.tanitim_goruldu);
    f("son_surum", a.son_surum);
    f("pencere", a.pencere);
}

// Whether a JSON value has exactly the kind of the field's default (a number is never a boolean).
bool ayni_tur(const json& deger, const bool&) {
    return deger.is_boolean();
}
bool ayni_tur(const json& deger, const std::string&) {
    return deger.is_string();
}
bool ayni_tur(const json& deger, const std::vector<std::string>&) {
    return deger.is_array();
}

void al(const json& deger, bool& alan) {
    alan = deger.get<bool>();
}
void al(const json& deger, std::string& alan) {
    alan = deger.get<std::string>();
}
// The text items of a list, in order; other items are left out (a record holds texts only).
void al(const json& deger, std::vector<std::string>& alan) {
    alan.clear();
    for (const json& oge : deger)
        if (oge.is_string())
            alan.push_back(oge.get<std::string>());
}

// The parsed file, or the name of the kind of failure: bytes that are not UTF-8, or text that is not JSON.
struct Cozum {
    json deger;
    const char* hata = nullptr;
};

Cozum coz(const std::string& bayt) {
    if (!metin::utf8_gecerli_mi(bayt))
        return {{}, "utf8_hatasi"};
    // The file is read as plain UTF-8, so a byte-order mark is a character before the JSON value.
    if (bayt.starts_with("\xEF\xBB\xBF"))
        return {{}, "json_hatasi"};
    std::string okunan = bayt;
    metin::json_yalniz_vekilleri_degistir(okunan);
    json deger = json::parse(okunan, nullptr, false);
    if (deger.is_discarded())
        return {{}, "json_hatasi"};
    return {std::move(deger), nullptr};
}

fs::path ekli(const fs::path& yol, std::string_view ek) {
    fs::path sonuc = yol;
    sonuc += ek;
    return sonuc;
}

void kenara_al(const fs::path& yol) {
    std::error_code ec;
    fs::rename(yol, ekli(yol, yollar::BOZUK_EK), ec);
    if (ec)
        throw OsHatasi(ec.value(), "cannot move the unreadable settings file aside");
}

Ayarlar kayittan(const json& nesne, bool uyar) {
    Ayarlar a;
    her_alan(a, [&](const char* anahtar, auto& alan) {
        const auto it = nesne.find(anahtar);
        if (it == nesne.end())
            return;
        if (ayni_tur(*it, alan))
            al(*it, alan);
        else if (uyar)
            gunlukcu().warning("settings: wrong type for %s, default used", anahtar);
    });
    return a;
}

std::string dosya_metni(const Ayarlar& a) {
    json nesne = json::object();
    her_alan(a, [&](const char* anahtar, const auto& alan) { nesne[anahtar] = alan; });
    // Indent 2, non-ASCII as itself, the short escapes and \u00xx (lower-case) below U+0020: JSON's usual form.
    const std::string lf = nesne.dump(2, ' ', false, json::error_handler_t::replace);
    std::string crlf;
    crlf.reserve(lf.size() + 16);
    for (char c : lf) {
        if (c == '\n') // a line feed inside a text is escaped, so each one here ends a line
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

const char* aksama_iletisi(isletim::Aksama::Adim adim) {
    switch (adim) {
    case isletim::Aksama::Adim::olustur:
        return "cannot create the temporary settings file";
    case isletim::Aksama::Adim::yaz:
        return "cannot write the temporary settings file";
    case isletim::Aksama::Adim::degistir:
        break;
    }
    return "cannot replace the settings file";
}

template <class Aralik> std::vector<std::string> temizle(const Aralik& terimler) {
    std::vector<std::string> sonuc;
    std::unordered_set<std::u32string> anahtarlar;
    for (const auto& oge : terimler) {
        std::string_view ham;
        if constexpr (std::is_same_v<std::decay_t<decltype(oge)>, json>) {
            if (!oge.is_string())
                continue;
            ham = oge.template get_ref<const std::string&>();
        } else {
            ham = oge;
        }
        const std::u32string terim = metin::bosluklari_sadelestir(metin::utf8_den(ham));
        if (terim.empty() || !anahtarlar.insert(metin::katla(terim)).second)
            continue;
        sonuc.push_back(metin::utf8_ya(terim));
    }
    return sonuc;
}

} // namespace

std::unique_lock<std::recursive_mutex> kilit() {
    static std::recursive_mutex m;
    return std::unique_lock(m);
}

std::optional<std::string> baytlar(const fs::path& yol) {
    std::FILE* f = isletim::okumak_icin_ac(yol);
    if (f == nullptr) {
        if (errno == ENOENT)
            return std::nullopt;
        throw OsHatasi(errno, "cannot open the settings file");
    }
    std::string icerik;
    char tampon[8192];
    std::size_t n;
    while ((n = std::fread(tampon, 1, sizeof tampon, f)) > 0)
        icerik.append(tampon, n);
    const bool hatali = std::ferror(f) != 0;
    const int kod = errno;
    std::fclose(f);
    if (hatali)
        throw OsHatasi(kod, "cannot read the settings file");
    return icerik;
}

Yukleme yukle(const fs::path& yol) {
    const auto k = kilit();
    std::optional<std::string> bayt = baytlar(yol);
    if (!bayt)
        return {};
    Cozum c = coz(*bayt);
    if (c.hata) {
        gunlukcu().warning("settings unreadable (%s), moved aside", c.hata);
        kenara_al(yol);
        return {{}, true};
    }
    if (!c.deger.is_object()) {
        kenara_al(yol);
        return {{}, true};
    }
    Ayarlar a = kayittan(c.deger, true);
    a.sozluk = temiz_sozluk(a.sozluk);
    return {std::move(a), false, std::move(bayt)};
}

Tercih oku_tercih(const fs::path& yol) {
    try {
        const std::optional<std::string> bayt = baytlar(yol);
        if (!bayt)
            return {};
        const Cozum c = coz(*bayt);
        if (c.hata || !c.deger.is_object())
            return {};
        return {kayittan(c.deger, false), true};
    } catch (const std::exception&) {
        return {};
    }
}

void kaydet(const Ayarlar& ayarlar, const fs::path& yol) {
    const auto k = kilit();
    const std::string icerik = dosya_metni(ayarlar);
    std::error_code ec;
    if (const fs::path klasor = yol.parent_path(); !klasor.empty()) {
        fs::create_directories(klasor, ec);
        if (ec)
            throw OsHatasi(ec.value(), "cannot create the settings folder");
    }
    if (const auto aksama = isletim::yerine_yaz(yol, icerik, yollar::GECICI_EK))
        throw OsHatasi(aksama->kod, aksama_iletisi(aksama->adim));
}

Yukleme degistir(const fs::path& yol, const std::function<void(Ayarlar&)>& degisiklik) {
    const auto k = kilit();
    if (const fs::path klasor = yol.parent_path(); !klasor.empty()) {
        std::error_code ec;
        fs::create_directories(klasor, ec);
        if (ec)
            throw OsHatasi(ec.value(), "cannot create the settings folder");
    }
    const isletim::DosyaKilidi dosya_kilidi(ekli(yol, yollar::KILIT_EK), KILIT_BEKLEME);
    if (!dosya_kilidi.tutuluyor())
        throw OsHatasi(static_cast<int>(std::errc::timed_out), "settings lock not taken");
    Yukleme y = yukle(yol);
    degisiklik(y.ayarlar);
    kaydet(y.ayarlar, yol);
    return y;
}

std::vector<std::string> temiz_sozluk(const json& terimler) {
    if (!terimler.is_array())
        return {};
    return temizle(terimler);
}

std::vector<std::string> temiz_sozluk(const std::vector<std::string>& terimler) {
    return temizle(terimler);
}

} // namespace ormivast::cekirdek::ayarlar
