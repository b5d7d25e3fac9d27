#include "ormivast/mcp/dosya_araclari.h"

#include "ormivast/cekirdek/metin.h"
#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"
#include "ormivast/isletim.h"
#include "ormivast/mcp/sinirlar.h"
#include "ormivast/mcp/yol.h"
#include "ormivast/mcp_protokol/json_metni.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace ormivast::mcp {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view BOM = "\xEF\xBB\xBF";

// A descriptor closed when it goes out of scope.
class Tanitici {
public:
    explicit Tanitici(int fd) noexcept : fd_(fd) {}
    ~Tanitici() { bitir(); }
    Tanitici(const Tanitici&) = delete;
    Tanitici& operator=(const Tanitici&) = delete;

    int fd() const noexcept { return fd_; }
    bool acik() const noexcept { return fd_ >= 0; }
    // 0, or the error of closing.
    int bitir() noexcept {
        if (fd_ < 0)
            return 0;
        const int kod = isletim::kapat(fd_);
        fd_ = -1;
        return kod;
    }

private:
    int fd_;
};

// Reads up to `n` bytes, retrying when interrupted; 0 at the end. Raises OsHatasi when reading fails.
std::size_t parca_oku(int fd, char* p, std::size_t n) {
    const long r = isletim::oku(fd, p, n);
    if (r < 0)
        throw OsHatasi(errno, "cannot read the file");
    return static_cast<std::size_t>(r);
}

std::string dosya_degil(const fs::path& yol) {
    return "Not a file: " + yol::yazi(yol);
}

std::string buyuk_dosya() {
    return "File is larger than " + std::to_string(mcp_sunucu::AZAMI_DOSYA) + " bytes";
}

std::string dosya_var(const fs::path& yol) {
    return "File exists: " + yol::yazi(yol) + ". Pass overwrite=true to replace it.";
}

// The file's bytes, at most `sinir`. The file is opened first and checked through the handle, so what is read is
// what was checked; and at most one byte beyond the limit is read, however much the file has grown meanwhile.
std::string sinirli_oku(const fs::path& yol, std::size_t sinir) {
    Tanitici f(isletim::beklemeden_ac(yol));
    if (!f.acik()) {
        const int kod = errno;
        std::error_code ec;
        if (!fs::is_regular_file(fs::symlink_status(yol, ec)))
            throw AracHatasi(dosya_degil(yol));
        // The size on disk is looked at before the file is read, so one over the limit says so even when it cannot
        // be opened.
        if (const std::uintmax_t boy = fs::file_size(yol, ec); !ec && boy > sinir)
            throw AracHatasi(buyuk_dosya());
        throw OsHatasi(kod, "cannot open the file");
    }
    const std::optional<isletim::Bilgi> d = isletim::bilgi(f.fd());
    if (!d)
        throw OsHatasi(errno, "cannot inspect the file");
    if (!d->duzenli)
        throw AracHatasi(dosya_degil(yol));
    if (d->boyut < 0 || static_cast<unsigned long long>(d->boyut) > sinir)
        throw AracHatasi(buyuk_dosya());
    // Room for the size seen and one byte more, which tells a file that has grown since; only then does it grow.
    std::string bayt(static_cast<std::size_t>(d->boyut) + 1, '\0');
    std::size_t n = 0;
    for (;;) {
        if (n == bayt.size()) {
            if (n > sinir)
                break;
            bayt.resize(std::min<std::size_t>(sinir + 1, n + 64 * 1024));
        }
        const std::size_t r = parca_oku(f.fd(), bayt.data() + n, bayt.size() - n);
        if (r == 0)
            break;
        n += r;
    }
    bayt.resize(n);
    if (n > sinir)
        throw AracHatasi(buyuk_dosya());
    return bayt;
}

std::string sayim_yazisi(const cekirdek::olaylar::Sayimlar& sayimlar) {
    std::string metin = "{";
    for (std::size_t i = 0; i < sayimlar.size(); ++i)
        metin += (i ? ", '" : "'") + sayimlar[i].first + "': " + std::to_string(sayimlar[i].second);
    return metin + "}";
}

// What a replaced file passes on to its successor.
struct Eski {
    detail::Bicim bicim;
    std::optional<unsigned> kip; // POSIX permission bits
};

Eski eski_dosya(const fs::path& yol) {
    Tanitici f(isletim::beklemeden_ac(yol));
    if (!f.acik())
        throw OsHatasi(errno, "cannot open the file to replace");
    const std::optional<isletim::Bilgi> d = isletim::bilgi(f.fd());
    if (!d)
        throw OsHatasi(errno, "cannot inspect the file to replace");
    if (!d->duzenli)
        return {}; // swapped for something else meanwhile: written as a new file
    return {detail::bicim_oku(f.fd()), d->kip};
}

bool izinli_klasor(const std::vector<fs::path>& kokler, const fs::path& klasor) {
    return std::any_of(kokler.begin(), kokler.end(), [&](const fs::path& k) { return yol::icinde_mi(k, klasor); });
}

// Removes the temporary file unless the write went through.
class GeciciSil {
public:
    explicit GeciciSil(fs::path yol) : yol_(std::move(yol)) {}
    ~GeciciSil() {
        if (!yol_.empty()) {
            std::error_code ec;
            fs::remove(yol_, ec);
        }
    }
    GeciciSil(const GeciciSil&) = delete;
    GeciciSil& operator=(const GeciciSil&) = delete;
    void birak() noexcept { yol_.clear(); }

private:
    fs::path yol_;
};

// Writes `bayt` to a new temporary file beside `hedef` and moves it over the target; the temporary file is gone
// afterwards, unless the move failed halfway with the old file gone from the target's name (Windows), when it holds
// the only copy of what was written.
void degistirerek_yaz(const fs::path& hedef, std::string_view bayt, const Eski& eski, bool overwrite) {
    // Readable by the owner alone until the old file's mode is put on it.
    fs::path gecici;
    const int fd = isletim::gecici_olustur(hedef, {}, detail::GECICI_EK, eski.kip ? 0600 : 0666, gecici);
    if (fd < 0)
        throw OsHatasi(errno, "cannot create the temporary file");
    GeciciSil sil(gecici);
    Tanitici f(fd); // closed before `sil` removes the file, which Windows requires
    if (const int kod = isletim::tam_yaz(f.fd(), bayt.data(), bayt.size()))
        throw OsHatasi(kod, "cannot write the temporary file");
    if (const int kod = eski.kip ? isletim::kip_ver(f.fd(), *eski.kip) : 0)
        throw OsHatasi(kod, "cannot keep the file's mode");
    if (const int kod = isletim::diske_yaz(f.fd()))
        throw OsHatasi(kod, "cannot flush the temporary file");
    if (const int kod = f.bitir())
        throw OsHatasi(kod, "cannot close the temporary file");
    bool gecici_kalir = false;
    const long sonuc = detail::tasi(gecici, hedef, overwrite, &gecici_kalir);
    if (gecici_kalir)
        sil.birak();
    if (sonuc == detail::HEDEF_VAR)
        throw AracHatasi(dosya_var(hedef));
    if (sonuc != 0)
        throw OsHatasi(sonuc, "cannot replace the file");
    sil.birak();
}

} // namespace

namespace detail {

Bicim bicim_oku(int fd, std::size_t parca) {
    Bicim b;
    std::vector<char> tampon(std::max<std::size_t>(parca, 1));
    std::string bas;
    char onceki = 0;
    while (!(b.crlf && bas.size() >= BOM.size())) {
        const std::size_t n = parca_oku(fd, tampon.data(), tampon.size());
        if (n == 0)
            break;
        for (std::size_t i = 0; i < n; ++i) {
            const char c = tampon[i];
            if (bas.size() < BOM.size())
                bas += c;
            if (onceki == '\r' && c == '\n')
                b.crlf = true;
            onceki = c;
        }
    }
    b.bom = bas == BOM;
    return b;
}

std::string lf_yap(std::string_view metin) {
    std::string sonuc(metin);
    sonuc.resize(lf_yap_yerinde(sonuc, 0).size());
    return sonuc;
}

std::string_view lf_yap_yerinde(std::string& metin, std::size_t bas) {
    // CR and LF never occur inside a multi-byte sequence, so the line ends can be read on the bytes. The runs
    // between CRs move down as blocks.
    char* const p = metin.data();
    const std::size_t n = metin.size();
    std::size_t y = bas;
    for (std::size_t i = bas; i < n;) {
        const void* cr = std::memchr(p + i, '\r', n - i);
        const std::size_t j = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - p) : n;
        if (y != i)
            std::memmove(p + y, p + i, j - i);
        y += j - i;
        if (j == n)
            break;
        p[y++] = '\n';
        i = j + 1 < n && p[j + 1] == '\n' ? j + 2 : j + 1;
    }
    return std::string_view(metin).substr(bas, y - bas);
}

std::string dosya_baytlari(std::string_view metin, Bicim bicim) {
    const std::string lf = lf_yap(metin);
    std::string bayt(bicim.bom ? BOM : std::string_view());
    if (!bicim.crlf)
        return bayt + lf;
    bayt.reserve(bayt.size() + lf.size() + lf.size() / 16);
    for (char c : lf) {
        if (c == '\n')
            bayt += '\r';
        bayt += c;
    }
    return bayt;
}

} // namespace detail

namespace {

// A file read and masked: its path as the client is shown it, the masked text and the counts.
struct Okunan {
    std::string yol;
    std::string icerik;
    cekirdek::olaylar::Sayimlar sayimlar;
};

Okunan maskeli_oku(Oturum& oturum, std::string_view path) {
    const fs::path yol = oturum.yol(path);
    // One buffer for the file, its line ends made LF in place, decoded once into the session's buffer for it and
    // given back before the scan; the masked text is made in UTF-8.
    Oturum::Utf8Maskeleme m;
    {
        const Oturum::MetinTamponu tampon = oturum.metin_tamponu();
        std::optional<std::u32string_view> metin;
        {
            std::string bayt = sinirli_oku(yol, mcp_sunucu::AZAMI_DOSYA);
            const std::size_t bas = std::string_view(bayt).starts_with(BOM) ? BOM.size() : 0;
            metin = cekirdek::metin::utf8_den_kati(detail::lf_yap_yerinde(bayt, bas), tampon.metin);
        }
        if (!metin)
            throw AracHatasi("Not a UTF-8 text file");
        m = oturum.maskele_utf8(*metin);
    }
    if (!m.sayimlar.empty())
        oturum.olay("maskele", m.sayimlar);
    gunlukcu().info("read_file_masked: %s", sayim_yazisi(m.sayimlar));
    return {yol::yazi(yol), std::move(m.metin), std::move(m.sayimlar)};
}

} // namespace

Json read_file_masked(Oturum& oturum, std::string_view path) {
    Okunan o = maskeli_oku(oturum, path);
    Json sayimlar = Json::object();
    for (const auto& [tur, sayi] : o.sayimlar)
        sayimlar[tur] = sayi;
    Json sonuc = Json::object();
    sonuc["path"] = std::move(o.yol);
    sonuc["content"] = std::move(o.icerik);
    sonuc["counts"] = std::move(sayimlar);
    return sonuc;
}

void read_file_masked_yaz(std::string& cikis, Oturum& oturum, std::string_view path) {
    const Okunan o = maskeli_oku(oturum, path);
    // The bytes of json_metni::metin_olarak_yaz on the object with two-space indents, the masked text escaped
    // straight into the answer; what follows it is written first, so the answer is one allocation of its size.
    std::string kuyruk = R"(,\n  \"counts\": )";
    if (o.sayimlar.empty()) {
        kuyruk += "{}";
    } else {
        kuyruk += R"({\n)";
        for (std::size_t i = 0; i < o.sayimlar.size(); ++i) {
            kuyruk += i ? R"(,\n    )" : "    ";
            json_metni::icteki_metin_yaz(kuyruk, o.sayimlar[i].first);
            kuyruk += ": " + std::to_string(o.sayimlar[i].second);
        }
        kuyruk += R"(\n  })";
    }
    kuyruk += R"(\n}")";
    cikis += R"("{\n  \"path\": )";
    json_metni::icteki_metin_yaz(cikis, o.yol);
    cikis += R"(,\n  \"content\": )";
    json_metni::icteki_metin_yaz(cikis, o.icerik, kuyruk.size() + SATIR_SONU_PAYI);
    cikis += kuyruk;
}

Json write_file_restored(Oturum& oturum, std::string_view path, std::string_view content, bool overwrite,
                         MetinHazirligi* hazirlik) {
    const fs::path yol = oturum.yol(path);
    std::error_code ec;
    const fs::file_status durum = fs::symlink_status(yol, ec);
    if (ec && durum.type() != fs::file_type::not_found)
        throw OsHatasi(ec.value(), "cannot inspect the target");
    if (fs::exists(durum) && !overwrite)
        throw AracHatasi(dosya_var(yol));
    const fs::path klasor = yol.parent_path();
    if (!fs::is_directory(klasor, ec))
        throw AracHatasi("Folder does not exist: " + yol::yazi(klasor));
    // A folder cannot be replaced by a file; and the temporary file must never be made outside the sandbox, as it
    // would be beside an allowed folder named as the target itself.
    if (fs::is_directory(durum))
        throw OsHatasi(EISDIR, "the target is a folder");
    if (!izinli_klasor(oturum.kokler(), klasor))
        throw OsHatasi(EACCES, "the target's folder is not an allowed folder");

    const Eski eski = fs::is_regular_file(durum) ? eski_dosya(yol) : Eski{};
    std::u32string cozulen;
    const Oturum::GeriCozum g = oturum.geri_coz(MetinHazirligi::kod_noktalari(hazirlik, content, cozulen));
    degistirerek_yaz(yol, detail::dosya_baytlari(cekirdek::metin::utf8_ya(g.metin), eski.bicim), eski, overwrite);

    oturum.olay("geri_coz");
    gunlukcu().info("write_file_restored: %d restored, %d unknown", g.sayi, g.bilinmeyen.size());
    Json bilinmeyen = Json::array();
    for (const std::u32string& y : g.bilinmeyen)
        bilinmeyen.push_back(cekirdek::metin::utf8_ya(y));
    return {{"path", yol::yazi(yol)}, {"restored", g.sayi}, {"unknown_placeholders", std::move(bilinmeyen)}};
}

} // namespace ormivast::mcp
