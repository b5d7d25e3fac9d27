#include "ormivast/giris.h"

namespace ormivast::giris::detail {

void uygulama_kimligi() noexcept {}

std::vector<std::string> argumanlar(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

} // namespace ormivast::giris::detail
