/*
 * Reports the simulated desktop's executable path: a failure named for GetModuleFileNameW comes
 * first, a path of 32767 units is returned whole, and one of 32768 raises error 122.
 */
#include "ormivast/sistem/derleme.h"
#include "ormivast/sistem/masaustu.h"

namespace ormivast::sistem::derleme {

std::u16string exe_yolu() {
    constexpr long ERROR_INSUFFICIENT_BUFFER = 122;
    constexpr std::size_t AZAMI = 32767;
    const masaustu::Masaustu m = masaustu::durum();
    if (const long kod = masaustu::hata_kodu(m, "GetModuleFileNameW"))
        throw masaustu::os_hatasi(kod);
    if (m.exe_yolu.size() > AZAMI)
        throw masaustu::os_hatasi(ERROR_INSUFFICIENT_BUFFER);
    return m.exe_yolu;
}

} // namespace ormivast::sistem::derleme
