/*
 * Checks the site, e-mail and page addresses that the program links to. Page addresses are joined
 * from the site and a path chosen by page name and language, where a missing or empty language
 * means the active one.
 */
#include "ormivast/baglantilar.h"
#include "ormivast/ceviri.h"
#include "ormivast/hatalar.h"
#include "tests/gecici_klasor.h"

#include <gtest/gtest.h>
#include <regex>

namespace b = ormivast::baglantilar;
namespace c = ormivast::ceviri;

TEST(Baglantilar, BuildSettingsAreUsableInLinks) {
    // The pattern must match the whole text, so a trailing slash is refused; the paths joined to
    // it begin with their own.
    EXPECT_TRUE(std::regex_match(std::string(b::SITE), std::regex("https://[A-Za-z0-9.-]+"))) << b::SITE;
    EXPECT_TRUE(std::regex_match(std::string(b::DESTEK_EPOSTA), std::regex("[A-Za-z0-9._+-]+@[A-Za-z0-9.-]+")));
    EXPECT_EQ(b::destek_postasi(), "mailto:" + std::string(b::DESTEK_EPOSTA) + "?subject=Vantorel");
}

TEST(Baglantilar, PageAddressesPerLanguage) {
    struct Durum {
        const char* ad;
        const char* dil;
        const char* yol;
    };
    // Only the exact code "tr" leads to the Turkish pages: "TR" and "de" both get the English
    // ones.
    const Durum durumlar[] = {
        {"gizlilik", "tr", "/tr/vantorel/gizlilik.html"},
        {"gizlilik", "en", "/vantorel/privacy.html"},
        {"urun", "en", "/vantorel/"},
        {"urun", "tr", "/tr/vantorel/"},
        {"sss", "en", "/vantorel/#sss"},
        {"sss", "tr", "/tr/vantorel/#sss"},
        {"lisanslar", "tr", "/tr/vantorel/lisanslar.html"},
        {"lisanslar", "de", "/vantorel/licenses.html"},
        {"rehber", "TR", "/vantorel/guides/"},
        {"rehber", "tr", "/tr/vantorel/rehber/"},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(b::adres(d.ad, d.dil), std::string(b::SITE) + d.yol) << d.ad << " " << d.dil;
    EXPECT_THROW(b::adres("blog", "en"), ormivast::DegerHatasi);
}

TEST(Baglantilar, NoLanguageFollowsTheActiveOne) {
    // The active language is shared by the whole process, so it is reset first to make English the
    // starting point, and again at the end for later tests.
    c::detail::sifirla();
    EXPECT_EQ(b::adres("rehber"), std::string(b::SITE) + "/vantorel/guides/");
    const ormivast::test::GeciciKlasor k;
    ormivast::test::dosya_yaz(k / "en.json", "{}");
    ormivast::test::dosya_yaz(k / "tr.json", "{}");
    c::yukle("tr", k.yol());
    EXPECT_EQ(b::adres("rehber"), std::string(b::SITE) + "/tr/vantorel/rehber/");
    EXPECT_EQ(b::adres("rehber", ""), std::string(b::SITE) + "/tr/vantorel/rehber/");
    EXPECT_EQ(b::adres("rehber", "en"), std::string(b::SITE) + "/vantorel/guides/");
    c::detail::sifirla();
}
