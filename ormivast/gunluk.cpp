/*
 * Writes log records to one rotating file shared by the whole process. `Gunlukcu::kayit` filters
 * and formats a record and passes it to the handler that `kur` made active; the handler's `yaz`
 * rotates the file when needed and appends. One lock guards which handler is active and another,
 * inside the handler, guards its file, so a handler can be replaced or released while other
 * threads are logging. A failure while writing a record ends as a line on stderr and does not
 * reach the caller, whereas `kur` and `cikis` can throw. The exit reason and unhandled exceptions
 * are logged through the same path.
 */
#include "ormivast/gunluk.h"

#include "ormivast/hatalar.h"
#include "ormivast/isletim.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace ormivast::gunluk {

namespace detail {

void kalip_hatali() {}

// `ne` completes the error message, as in "cannot create the folder of the log file". A bare file
// name has no parent path, so there is nothing to create; a folder that already exists is no
// error.
void klasor_olustur(const fs::path& dosya, const char* ne) {
    const fs::path klasor = dosya.parent_path();
    if (klasor.empty())
        return;
    std::error_code ec;
    fs::create_directories(klasor, ec);
    if (ec)
        throw OsHatasi(ec.value(), std::string("cannot create the folder of the ") + ne);
}

} // namespace detail

namespace {

// A short report on stderr for a record that could not be written.
void kayip_raporu(int kod) noexcept {
    std::fprintf(stderr, "ormivast log: a record was lost (error %d)\n", kod);
}

// ---- Formatting ----

const char* seviye_adi(Seviye s) {
    switch (s) {
    case Seviye::debug:
        return "DEBUG";
    case Seviye::info:
        return "INFO";
    case Seviye::warning:
        return "WARNING";
    case Seviye::error:
        return "ERROR";
    case Seviye::critical:
        return "CRITICAL";
    }
    return "?";
}

// The dot is required, so a name that merely begins with the same letters does not belong to the
// tree.
bool agacta(std::string_view ad) {
    return ad == URUN || (ad.size() > URUN.size() && ad.starts_with(URUN) && ad[URUN.size()] == '.');
}

// The local time as "YYYY-MM-DD HH:MM:SS,mmm".
std::string zaman_damgasi() {
    const auto simdi = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(simdi);
    // The remainder is the part within the second: 1234567 ms gives 567.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(simdi.time_since_epoch()).count() % 1000;
    const std::tm yerel = isletim::yerel_zaman(t);
    char tampon[80];
    std::snprintf(tampon, sizeof tampon, "%04d-%02d-%02d %02d:%02d:%02d,%03d", yerel.tm_year + 1900, yerel.tm_mon + 1,
                  yerel.tm_mday, yerel.tm_hour, yerel.tm_min, yerel.tm_sec, static_cast<int>(ms));
    return tampon;
}

// Fills the placeholders. The pattern was checked against the arguments at compile time.
void doldur(std::string& cikti, std::string_view kalip, std::initializer_list<detail::Arguman> argumanlar) {
    auto arg = argumanlar.begin();
    for (std::size_t i = 0; i < kalip.size(); ++i) {
        if (kalip[i] != '%' || i + 1 == kalip.size()) {
            cikti += kalip[i];
            continue;
        }
        // The letter after the percent sign is skipped; the argument's own kind decides how it is
        // written. "%%" gives one percent sign and uses up no argument.
        const char tur = kalip[++i];
        if (tur == '%' || arg == argumanlar.end()) {
            cikti += '%';
            continue;
        }
        if (arg->sayi_mi)
            cikti += std::to_string(arg->sayi);
        else
            cikti += arg->metin;
        ++arg;
    }
}

// Code points in UTF-8 text: the rotation limit counts the record's characters, as the file's readers see them.
std::size_t karakter_sayisi(std::string_view s) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so a two-byte letter
    // counts as one.
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

// ---- The rotating file handler ----

class Isleyici {
public:
    // Opens the file at once, so a log that cannot be opened fails in `kur`; later failures are
    // only reported on stderr.
    explicit Isleyici(fs::path yol) : yol_(std::move(yol)) {
        fd_ = isletim::ekleme_icin_ac(yol_);
        if (fd_ < 0)
            throw OsHatasi(errno, "cannot open the log file");
    }
    ~Isleyici() { kapat_(); }
    Isleyici(const Isleyici&) = delete;
    Isleyici& operator=(const Isleyici&) = delete;

    // `kayit` is one formatted record without its line end; line feeds inside it become CR LF.
    void yaz(std::string_view kayit) noexcept {
        // The text is built before the lock is taken, so other threads wait only for the file
        // work.
        std::string satirlar;
        try {
            satirlar.reserve(kayit.size() + 8);
            for (char c : kayit) {
                if (c == '\n')
                    satirlar += '\r';
                satirlar += c;
            }
            satirlar += "\r\n";
        } catch (...) {
            kayip_raporu(ENOMEM);
            return;
        }
        std::lock_guard kilit(kilit_);
        // A thread may have fetched this handler just before `birak` closed it; its record is
        // dropped silently and the file is not opened again.
        if (kapandi_)
            return;
        // Another process sharing the log may have rotated it: the open file is then its backup, and the records
        // belong in the new file of that name.
        if (fd_ >= 0 && !isletim::ayni_dosya_mi(fd_, yol_))
            kapat_();
        // The file may be closed here because of the check above, or because an earlier write or
        // rotation failed; each record tries again.
        if (fd_ < 0 && (fd_ = isletim::ekleme_icin_ac(yol_)) < 0)
            return kayip_raporu(errno);
        const long long mevcut = isletim::boyut(fd_);
        if (mevcut < 0)
            return kayip_raporu(errno);
        // The 1 stands for the line end. If the limit were 1000 and the file held 990, a record of
        // 9 characters would rotate first (990 + 9 + 1) and one of 8 would not. An empty file is
        // not rotated, so a record larger than the limit is still written.
        if (mevcut > 0 && static_cast<std::uintmax_t>(mevcut) + karakter_sayisi(kayit) + 1 >= BOYUT) {
            if (const int kod = dondur())
                return kayip_raporu(kod);
        }
        if (const int kod = isletim::tam_yaz(fd_, satirlar.data(), satirlar.size())) {
            kayip_raporu(kod);
            kapat_();
        }
    }

    // Final, unlike `kapat_`: once the flag is set, `yaz` does not reopen the file.
    void kapat() noexcept {
        std::lock_guard kilit(kilit_);
        kapandi_ = true;
        kapat_();
    }

private:
    // Apart from the destructor, callers hold `kilit_`. With `fd_` at -1, a second call does
    // nothing.
    void kapat_() noexcept {
        if (fd_ >= 0)
            isletim::kapat(fd_);
        fd_ = -1;
    }

    // += appends to the file name itself, where / would start a new path component: "a.log"
    // becomes "a.log.1".
    fs::path yedek(int n) const {
        fs::path p = yol_;
        p += ".";
        p += std::to_string(n);
        return p;
    }

    // ".2" -> ".3", ".1" -> ".2", log -> ".1", each target deleted first, then a fresh log. Returns 0 or the error
    // code; on failure the file stays closed and the next record opens it again and retries the rotation.
    int dondur() noexcept {
        // Closed before the renames, since Windows may refuse to rename an open file.
        kapat_();
        std::error_code ec;
        // Counts down so that each backup has moved on before the next one takes its name;
        // counting up would overwrite them. A missing source is skipped and its target kept, and
        // the first error stops the chain.
        for (int i = YEDEK - 1; i >= 1 && !ec; --i) {
            const fs::path kaynak = yedek(i), hedef = yedek(i + 1);
            if (fs::exists(kaynak, ec) && !ec) {
                if (fs::exists(hedef, ec) && !ec)
                    fs::remove(hedef, ec);
                if (!ec)
                    fs::rename(kaynak, hedef, ec);
            }
        }
        if (!ec) {
            const fs::path ilk = yedek(1);
            if (fs::exists(ilk, ec) && !ec)
                fs::remove(ilk, ec);
            if (!ec && fs::exists(yol_, ec) && !ec)
                fs::rename(yol_, ilk, ec);
        }
        if (ec)
            return ec.value() ? ec.value() : EIO;
        fd_ = isletim::ekleme_icin_ac(yol_);
        return fd_ < 0 ? errno : 0;
    }

    const fs::path yol_;
    std::mutex kilit_;
    int fd_ = -1;
    bool kapandi_ = false;
};

namespace {

struct Kayitci {
    std::mutex kilit;
    std::shared_ptr<Isleyici> isleyici;
};

// Never destroyed: threads may still log while static objects are torn down at exit.
Kayitci& kayitci() {
    static Kayitci* k = new Kayitci;
    return *k;
}

// Hands out a shared copy, so the handler outlives a write in progress even if it is replaced
// meanwhile, and the registry lock is not held during file work.
std::shared_ptr<Isleyici> etkin_isleyici() {
    Kayitci& k = kayitci();
    std::lock_guard kilit(k.kilit);
    return k.isleyici;
}

// Allocated and never freed, so it can still be used while static objects are destroyed at exit.
const Gunlukcu& cikis_log() {
    static const Gunlukcu* g = new Gunlukcu("ormivast.cikis");
    return *g;
}
const Gunlukcu& hata_log() {
    static const Gunlukcu* g = new Gunlukcu("ormivast.hata");
    return *g;
}

std::atomic<bool> cikis_yazildi_{false};

} // namespace

void Gunlukcu::kayit(Seviye seviye, std::string_view kalip,
                     std::initializer_list<detail::Arguman> argumanlar) const noexcept {
    // Both tests come before any formatting, so a record that will not be written costs little.
    if (seviye < Seviye::info || !agacta(ad_))
        return;
    const auto isleyici = etkin_isleyici();
    if (!isleyici)
        return;
    try {
        std::string satir = zaman_damgasi();
        satir += ' ';
        satir += seviye_adi(seviye);
        satir += ' ';
        satir += ad_;
        satir += ": ";
        doldur(satir, kalip, argumanlar);
        isleyici->yaz(satir);
    } catch (...) {
        kayip_raporu(ENOMEM);
    }
}

// The new handler is opened before the registry is touched, so if that fails the earlier one stays
// active. A replaced handler is not closed here; its file closes when its last holder lets go.
std::shared_ptr<Isleyici> kur(const fs::path& dosya) {
    detail::klasor_olustur(dosya, "log file");
    auto isleyici = std::make_shared<Isleyici>(dosya);
    Kayitci& k = kayitci();
    std::lock_guard kilit(k.kilit);
    k.isleyici = isleyici;
    return isleyici;
}

void birak(const std::shared_ptr<Isleyici>& isleyici) {
    if (!isleyici)
        return;
    {
        Kayitci& k = kayitci();
        std::lock_guard kilit(k.kilit);
        // Releasing an older handler must not switch off a newer one that `kur` has installed
        // since.
        if (k.isleyici == isleyici)
            k.isleyici.reset();
    }
    // Closes the file even while other threads still hold the handler, and does so after the
    // registry lock is released, so the two locks are not nested.
    isleyici->kapat();
}

// One line for the type, then one for each frame: "a.cpp:12 in f" when the line number is known,
// otherwise the offset in hexadecimal, as in "a+0x1f in ?" for offset 31 and no function name.
std::string iz(std::string_view tur, std::span<const Cerceve> yigin) {
    std::string metin(tur);
    char ofset[2 + 2 * sizeof(std::uintptr_t) + 1];
    for (const Cerceve& c : yigin) {
        metin += "\n  ";
        metin += c.dosya;
        if (c.satir > 0) {
            metin += ':';
            metin += std::to_string(c.satir);
        } else {
            std::snprintf(ofset, sizeof ofset, "+0x%llx", static_cast<unsigned long long>(c.ofset));
            metin += ofset;
        }
        metin += " in ";
        metin += c.islev.empty() ? "?" : c.islev;
    }
    return metin;
}

void cikis(std::string_view sebep) {
    // Checked before the flag is touched, so an unknown reason does not use up the single exit
    // record.
    if (std::find(SEBEPLER.begin(), SEBEPLER.end(), sebep) == SEBEPLER.end())
        throw DegerHatasi(std::string(sebep));
    // The exchange is atomic: if several threads report an exit at once, one goes on and the
    // others return without a record.
    if (cikis_yazildi_.exchange(true))
        return;
    cikis_log().info("cikis sebep=%s", sebep);
}

bool cikis_yazildi() noexcept {
    return cikis_yazildi_.load();
}

namespace detail {

void cikis_sifirla() noexcept {
    cikis_yazildi_.store(false);
}

void istisna(std::string_view tur, std::span<const Cerceve> yigin) {
    // The trace goes out as a single record; `yaz` turns its line feeds into CR LF.
    hata_log().error("unhandled exception: %s", iz(tur, yigin));
}

void is_parcacigi_istisnasi(std::optional<std::string_view> is_parcacigi, std::string_view tur,
                            std::span<const Cerceve> yigin) {
    hata_log().error("unhandled exception in thread %s: %s", is_parcacigi.value_or("?"), iz(tur, yigin));
}

} // namespace detail

} // namespace ormivast::gunluk
