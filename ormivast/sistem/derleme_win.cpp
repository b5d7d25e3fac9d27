#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include "ormivast/sistem/derleme.h"
#include "ormivast/sistem/win_hatasi.h"

#include <vector>
#include <windows.h>

namespace ormivast::sistem::derleme {

std::u16string exe_yolu() {
    constexpr DWORD BIRIM = 32768;
    std::vector<wchar_t> tampon(BIRIM, 0);
    const DWORD n = GetModuleFileNameW(nullptr, tampon.data(), BIRIM);
    const DWORD kod = GetLastError();
    // A full buffer means the path was cut (and, on older systems, left without its terminator).
    if (n == 0 || n >= BIRIM)
        throw sistem::detail::win_hatasi(kod);
    return std::u16string(reinterpret_cast<const char16_t*>(tampon.data()), n);
}

} // namespace ormivast::sistem::derleme
