#include "ormivast/yollar.h"

#include "ormivast/urun.h"

#include <cstdlib>
#include <optional>

namespace ormivast::yollar {

namespace {

// The variable's value as a path when it is set to an absolute one.
#ifdef _WIN32
std::optional<std::filesystem::path> mutlak_ortam(const wchar_t* ad) {
    const wchar_t* deger = _wgetenv(ad);
#else
std::optional<std::filesystem::path> mutlak_ortam(const char* ad) {
    const char* deger = std::getenv(ad);
#endif
    if (deger == nullptr || *deger == 0)
        return std::nullopt;
    std::filesystem::path yol(deger);
    if (!yol.is_absolute())
        return std::nullopt;
    return yol;
}

} // namespace

std::filesystem::path veri_dizini() {
#ifdef _WIN32
    auto taban = mutlak_ortam(L"LOCALAPPDATA");
    if (!taban)
        taban = mutlak_ortam(L"USERPROFILE");
#else
    auto taban = mutlak_ortam("LOCALAPPDATA");
    if (!taban)
        taban = mutlak_ortam("HOME");
#endif
    if (!taban)
        throw VeriDiziniHatasi("no absolute data folder: LOCALAPPDATA and the home folder are unset or relative");
    return *taban / std::filesystem::path(std::string(AD));
}

} // namespace ormivast::yollar
