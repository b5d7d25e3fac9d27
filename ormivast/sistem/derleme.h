#pragma once

// Facts about the running process: whether it is the built release, and the path of its own executable.

#include <string>

namespace ormivast::sistem::derleme {

// Always true: a C++ program only ever runs built, so there is no development-sources form to start.
constexpr bool derlenmis() noexcept {
    return true;
}

// The full path of the running executable, as Windows reports it for the process (never from the command line or
// the working folder). Raises OsHatasi with the last error when the path cannot be read whole (over 32767 units).
std::u16string exe_yolu();

} // namespace ormivast::sistem::derleme
