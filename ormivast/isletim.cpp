/*
 * Builds whole-file replacement, complete writes and a timed file lock on primitives each platform
 * supplies. A replacement runs in a fixed order: create a temporary file beside the target, write,
 * flush, close, then rename it over the target. Failures of these steps come back as error codes,
 * while the lock shows through its flag whether it was obtained.
 */
#include "ormivast/isletim.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <random>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace ormivast::isletim {

namespace {

// The longest name of one folder entry on the systems the program runs on: 255 bytes (Linux and most other POSIX
// file systems), 255 UTF-16 units (Windows).
constexpr std::size_t AD_SINIRI = 255;

// A name no other write uses, so two writers never share a temporary file.
std::string benzersiz_ek() {
    // The counter separates calls within this process, the random words separate processes. At
    // most 1 + 8 + 8 + 16 = 33 characters, so the buffer is large enough.
    static std::atomic<unsigned long long> sayac{0};
    std::random_device rastgele;
    char ek[64];
    std::snprintf(ek, sizeof ek, ".%08x%08x%llx", rastgele(), rastgele(), sayac++);
    return ek;
}

// Writes everything and flushes it to the disk; 0 or the error code. Closes the descriptor in every case.
int yaz_ve_kapat(int fd, std::string_view icerik) {
    int kod = tam_yaz(fd, icerik.data(), icerik.size());
    if (kod == 0)
        kod = diske_yaz(fd);
    // Runs after a failed write or flush too, so the descriptor is not leaked; a closing error
    // counts only when nothing failed earlier.
    if (const int kapanis = kapat(fd); kod == 0)
        kod = kapanis;
    return kod;
}

} // namespace

int ozel_olustur(const fs::path& yol) noexcept {
    return olustur(yol, 0600);
}

int gecici_olustur(const fs::path& hedef, std::string_view on_ek, std::string_view son_ek, unsigned kip,
                   fs::path& gecici) {
    for (int deneme = 0; deneme < 8; ++deneme) {
        const fs::path::string_type ekler =
            fs::path(std::string(on_ek) + benzersiz_ek() + std::string(son_ek)).native();
        fs::path::string_type ad = hedef.filename().native();
        if (ad.size() + ekler.size() > AD_SINIRI) {
            // The additions stay whole and only the target's name shrinks: 240 units with 30 added
            // keep 225; additions of 255 or more leave none of it.
            ad.resize(ekler.size() < AD_SINIRI ? AD_SINIRI - ekler.size() : 0);
            // Not inside a character: no UTF-8 sequence or UTF-16 pair is left without its end.
            if constexpr (sizeof(fs::path::value_type) == 1) {
                const auto devam = [](auto c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
                std::size_t n = ad.size();
                while (n > 0 && devam(ad[n - 1]))
                    --n;
                // A cut through E2 82 AC that leaves E2 82 steps back to E2, which announces 3
                // bytes; only 2 remain, so both go.
                if (n > 0 && static_cast<unsigned char>(ad[n - 1]) >= 0xC0) {
                    const auto bas = static_cast<unsigned char>(ad[n - 1]);
                    const std::size_t boy = bas >= 0xF0 ? 4 : bas >= 0xE0 ? 3 : 2;
                    if (ad.size() - (n - 1) < boy)
                        ad.resize(n - 1);
                }
            } else {
                const auto yuksek_vekil = [](auto c) {
                    return static_cast<std::uint32_t>(c) >= 0xD800 && static_cast<std::uint32_t>(c) <= 0xDBFF;
                };
                if (!ad.empty() && yuksek_vekil(ad.back()))
                    ad.pop_back();
            }
        }
        gecici = hedef.parent_path() / fs::path(ad + ekler);
        const int fd = olustur(gecici, kip);
        // Only a name already taken gets another try with a new suffix; other errors go straight
        // to the caller.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

long long boyut(int fd) noexcept {
    const std::optional<Bilgi> b = bilgi(fd);
    return b ? b->boyut : -1;
}

int tam_yaz(int fd, const char* p, std::size_t n) noexcept {
    while (n > 0) {
        const long yazilan = detail::bir_kez_yaz(fd, p, n);
        // Zero bytes written ends as EIO, since retrying could loop forever. After 4 of 10 bytes,
        // the next round sends 6 from p + 4.
        if (yazilan <= 0)
            return yazilan < 0 ? errno : EIO;
        p += yazilan;
        n -= static_cast<std::size_t>(yazilan);
    }
    return 0;
}

std::optional<Aksama> yerine_yaz(const fs::path& hedef, std::string_view icerik, std::string_view ek) {
    using Adim = Aksama::Adim;
    fs::path gecici;
    const int fd = gecici_olustur(hedef, ek, {}, 0600, gecici);
    if (fd < 0)
        return Aksama{Adim::olustur, errno};
    std::error_code ec;
    if (const int kod = yaz_ve_kapat(fd, icerik)) {
        fs::remove(gecici, ec);
        return Aksama{Adim::yaz, kod};
    }
    fs::rename(gecici, hedef, ec);
    if (ec) {
        // Saved before the cleanup, whose remove call overwrites ec.
        const int kod = ec.value();
        fs::remove(gecici, ec);
        return Aksama{Adim::degistir, kod};
    }
    return std::nullopt;
}

DosyaKilidi::DosyaKilidi(const fs::path& yol, std::chrono::milliseconds bekleme) {
    const auto son = std::chrono::steady_clock::now() + bekleme;
    tutamac_ = detail::kilit_ac(yol);
    if (tutamac_ == -1)
        return;
    while (!detail::kilit_dene(tutamac_)) {
        // Checked after an attempt, so a wait of zero still tries once.
        if (std::chrono::steady_clock::now() >= son) {
            detail::kilit_kapat(tutamac_, false);
            // Keeps the destructor from closing the handle again.
            tutamac_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    tutuluyor_ = true;
}

DosyaKilidi::~DosyaKilidi() {
    if (tutamac_ != -1)
        detail::kilit_kapat(tutamac_, tutuluyor_);
}

std::optional<fs::path> ortam(const char* ad) {
    const fs::path::value_type* deger = detail::ortam_degeri(ad);
    if (deger == nullptr || *deger == 0)
        return std::nullopt;
    return fs::path(deger);
}

} // namespace ormivast::isletim
