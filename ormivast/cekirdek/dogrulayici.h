#pragma once

// Checksum validators of the detection engine. A pattern only proposes a candidate; the candidate becomes a finding
// when its validator passes. Each function is pure, keeps nothing between calls and never fails: whatever cannot be a
// valid number gives false.
//
// Digits are the characters whose Unicode numeric type is decimal or digit (ASCII digits, the decimal digits of
// other scripts, superscript digits and the like). They are read by their numeric values throughout, so a number
// written in, say, Arabic-Indic digits is checked like the same number in ASCII digits.

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace ormivast::cekirdek::dogrulayici {

// Country code -> total IBAN length (country code and check digits included), sorted by code.
inline constexpr std::array<std::pair<std::string_view, int>, 75> IBAN_UZUNLUK{{
    {"AD", 24}, {"AE", 23}, {"AL", 28}, {"AT", 20}, {"AZ", 28}, {"BA", 20}, {"BE", 16}, {"BG", 22}, {"BH", 22},
    {"BR", 29}, {"BY", 28}, {"CH", 21}, {"CR", 22}, {"CY", 28}, {"CZ", 24}, {"DE", 22}, {"DK", 18}, {"DO", 28},
    {"EE", 20}, {"EG", 29}, {"ES", 24}, {"FI", 18}, {"FO", 18}, {"FR", 27}, {"GB", 22}, {"GE", 22}, {"GI", 23},
    {"GL", 18}, {"GR", 27}, {"GT", 28}, {"HR", 21}, {"HU", 28}, {"IE", 22}, {"IL", 23}, {"IQ", 23}, {"IS", 26},
    {"IT", 27}, {"JO", 30}, {"KW", 30}, {"KZ", 20}, {"LB", 28}, {"LC", 32}, {"LI", 21}, {"LT", 20}, {"LU", 20},
    {"LV", 21}, {"MC", 27}, {"MD", 24}, {"ME", 22}, {"MK", 19}, {"MR", 27}, {"MT", 31}, {"MU", 30}, {"NL", 18},
    {"NO", 15}, {"PK", 24}, {"PL", 28}, {"PS", 29}, {"PT", 25}, {"QA", 29}, {"RO", 24}, {"RS", 22}, {"SA", 24},
    {"SC", 31}, {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27}, {"TL", 23}, {"TN", 24}, {"TR", 26}, {"UA", 29},
    {"VA", 22}, {"VG", 24}, {"XK", 20},
}};

// The digit characters of `metin`, in order.
std::u32string sadece_rakam(std::u32string_view metin);

// The Luhn check (ISO/IEC 7812-1) over a string of digits; true for the empty string, false when a character is not
// a digit.
bool luhn(std::u32string_view rakamlar);

// A plausible payment-card number: 13 to 19 digits (every other character is ignored), not all the same digit, a
// known issuer prefix, and the Luhn check.
bool kredi_karti(std::u32string_view metin);

// A Turkish national identity number: exactly 11 digits, not starting with zero, both check digits right.
bool tckn(std::u32string_view metin);

// An IBAN: whitespace removed and upper-cased, the country's length from IBAN_UZUNLUK, ASCII letters and digits only,
// and the ISO 13616 mod-97 check.
bool iban(std::u32string_view metin);

} // namespace ormivast::cekirdek::dogrulayici
