#pragma once

// The engine's own: the fast finders of the built-in rules (desenler_hizli.cpp), which the rule list in
// desenler.cpp puts beside their patterns, and the few pieces both files share. Each finder gives exactly the
// matches of its rule's pattern, only faster.

#include "ormivast/cekirdek/desenler.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace ormivast::cekirdek::desenler::hizli {

inline constexpr std::u32string_view ASCII_HARF_RAKAM =
    U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// A private-key line of RFC 7468; the label may be preceded by an algorithm or "ENCRYPTED".
inline constexpr std::string_view PEM_BAS_SATIRI = "-----BEGIN [A-Z ]{0,30}PRIVATE KEY-----";
inline constexpr std::string_view PEM_SON_SATIRI = "-----END [A-Z ]{0,30}PRIVATE KEY-----";

inline char32_t ascii_kucuk(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

// Rule 1, a whole private-key block, and rule 2, a cut-off one.
Arayici pem_blogu_ara(const duzenli::Konu& konu);
Arayici pem_kesik_ara(const duzenli::Konu& konu);
// Rule 11, a JSON web token.
Arayici jwt_ara(const duzenli::Konu& konu);
// Rules 13 to 15: IBAN, card number and Turkish identity number.
Arayici iban_ara(const duzenli::Konu& konu);
Arayici kart_ara(const duzenli::Konu& konu);
Arayici tckn_ara(const duzenli::Konu& konu);
// The pass the three share over the narrow copy, built ahead of their searches.
void rakam_adaylarini_hazirla(const duzenli::Konu& konu);

// The last position of [a, e) of `s` where one of the secret rule's placeholder signs starts and ends by `e` in the
// lower-cased text, or npos.
std::size_t son_yer_tutucu(std::u32string_view s, std::size_t a, std::size_t e);

// What follows the prefix in a prefixed pattern that is one run of ASCII characters after it: the pattern
// `(?!yasak)[sinif]{en_az,en_cok}` (greedy or possessive, nothing after it) or, with `sinirli`,
// `(?!yasak)[sinif]{en_az,en_cok}+\b` (possessive, then a word boundary; the characters must then all be word
// characters).
struct OnekKosusu {
    std::u32string_view sinif;
    std::size_t en_az = 1;
    std::size_t en_cok = SIZE_MAX; // no upper bound
    bool sinirli = false;
    std::u32string_view yasak{}; // when not empty, a text that may not follow the prefix
};

// A pattern every match of which begins with one of a few ASCII texts of two characters or more.
struct OnekliDesen {
    std::shared_ptr<const duzenli::Desen> desen;
    std::vector<std::u32string_view> onekler; // the texts must outlive the searches
    // Given when all the prefixes are as long and the rest of the pattern is such a run: the search then finds the
    // matches without the pattern.
    std::optional<OnekKosusu> kos{};
};
// The searches of such patterns (the vendor keys), in their order: one pass over a text finds where the prefixes of
// all of them stand, and each pattern is then tried, anchored, only there (or matched by hand, for a run). With
// them, what builds that pass ahead of the searches.
struct OnekliAramalar {
    std::vector<HizliArama> aramalar;
    Islev<void(const duzenli::Konu&)> hazirla;
};
OnekliAramalar onekli(const std::vector<OnekliDesen>& desenler);

} // namespace ormivast::cekirdek::desenler::hizli
