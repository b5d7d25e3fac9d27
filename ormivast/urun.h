#pragma once

// The product's name and version, shown to users and used to name its files, registry value and channel.

#include <string_view>

namespace ormivast {

inline constexpr std::string_view AD = "Vantorel";
inline constexpr std::string_view SURUM = "1.0.2";

} // namespace ormivast
