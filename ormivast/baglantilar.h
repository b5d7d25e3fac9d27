#pragma once

// Every web address the program opens, made in one place in the interface language: English pages under the
// site root, Turkish ones under "/tr/". Nothing is encoded and no query is ever added. The site root and the
// support address are settings of the build (ORMIVAST_SITE and ORMIVAST_DESTEK_EPOSTA in CMake).
//
// Plain functions without Qt; the default language is the active one of the text lookup (ceviri), so this module
// is built into the ormivast_ceviri library.

#include <string>
#include <string_view>

namespace ormivast::baglantilar {

// The maker's web site: "https://" and a host, no trailing slash.
extern const std::string_view SITE;
// The product's folder on the site.
inline constexpr std::string_view SITE_KODU = "vantorel";
// The support e-mail address, without a scheme.
extern const std::string_view DESTEK_EPOSTA;

// The address of the page `ad` ("urun", "sss", "gizlilik", "lisanslar", "rehber") in the language `dil`; an empty
// `dil` means the active interface language. Only "tr" exactly gives the Turkish page. Throws DegerHatasi for an
// unknown page id.
std::string adres(std::string_view ad, std::string_view dil = {});

// "mailto:" + DESTEK_EPOSTA + "?subject=" + AD.
std::string destek_postasi();

} // namespace ormivast::baglantilar
