#pragma once

// Start with Windows: one REG_SZ value named after the product under HKCU's Run key, holding the quoted path of the
// program's own executable. Each call opens and closes the key; nothing is held and nothing is logged.

#include <string>
#include <string_view>

namespace ormivast::sistem::baslangic {

inline constexpr std::u16string_view ANAHTAR = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The Run value's data when the switch is on: the executable's path in double quotation marks, no arguments.
std::u16string komut();

// True when the value exists and its text equals `komut()` ignoring letter case (full Unicode lower-casing; nothing
// trimmed, expanded or resolved). False when the key or the value is missing; other failures raise OsHatasi.
bool acik_mi();

// Writes (`acik`) or deletes the value in the existing Run key, which is never created. A value already missing
// when switching off is success; every other failure, a missing key included, raises OsHatasi.
void ayarla(bool acik);

} // namespace ormivast::sistem::baslangic
