/*
 * Picks the first absolute base folder from the environment and appends the product name, without
 * creating anything.
 */
#include "ormivast/yollar.h"

#include "ormivast/isletim.h"
#include "ormivast/urun.h"

#include <optional>

namespace ormivast::yollar {

namespace {

// The folder when it is known and absolute.
std::optional<std::filesystem::path> mutlak(std::optional<std::filesystem::path> yol) {
    if (yol && !yol->is_absolute())
        return std::nullopt;
    return yol;
}

} // namespace

std::filesystem::path veri_dizini() {
    auto taban = mutlak(isletim::ortam("LOCALAPPDATA"));
    // With LOCALAPPDATA set to "veri" and the home folder to "/srv/ev", the relative one is
    // dropped and the result is "/srv/ev/Vantorel".
    if (!taban)
        taban = mutlak(isletim::ortam(isletim::EV_DEGISKENI));
    if (!taban)
        throw VeriDiziniHatasi("no absolute data folder: LOCALAPPDATA and the home folder are unset or relative");
    return *taban / std::filesystem::path(std::string(AD));
}

} // namespace ormivast::yollar
