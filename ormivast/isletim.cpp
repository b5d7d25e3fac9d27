#include "ormivast/isletim.h"

#include <atomic>
#include <cerrno>
#include <random>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace ormivast::isletim {

namespace {

// A name no other write uses, so two writers never share a temporary file.
std::string benzersiz_ek() {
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
        gecici = hedef;
        gecici += on_ek;
        gecici += benzersiz_ek();
        gecici += son_ek;
        const int fd = olustur(gecici, kip);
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
        if (std::chrono::steady_clock::now() >= son) {
            detail::kilit_kapat(tutamac_, false);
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
