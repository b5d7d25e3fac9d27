// The design tokens: the two sets exactly, immutability, the scales, and the contrast pairs the values were chosen
// for, computed from the tokens with the WCAG 2 formula.

#include "ormivast/arayuz/draventi_tema/belirtecler.h"

#include <cmath>
#include <gtest/gtest.h>
#include <type_traits>

namespace ormivast::arayuz::draventi_tema {
namespace {

static_assert(!std::is_assignable_v<Belirtecler&, const Belirtecler&>, "a token set cannot be changed");

// Each set is copied field by field into an array of twelve, so one comparison covers the whole
// set. The literals below must keep the order of this list: a value moved to another position
// fails even though it is still present.
TEST(Belirtecler, BothSetsHoldExactlyTheTwentyFourValues) {
    const auto alanlar = [](const Belirtecler& b) {
        return std::array{b.vurgu,       b.vurgu_dolgu, b.vurgu_dolgu_metin, b.vurgu_acik, b.metin,
                          b.metin_soluk, b.zemin,       b.zemin_alt,         b.cizgi,      b.olumlu,
                          b.uyari,       b.olumsuz};
    };
    const std::array<std::string_view, 12> acik{"#3A7BFD", "#2B62D9", "#FFFFFF", "#EAF1FF", "#0F141B", "#566171",
                                                "#FFFFFF", "#F5F7FA", "#E2E7EE", "#1A7F4B", "#9A5B00", "#B4232A"};
    const std::array<std::string_view, 12> koyu{"#8AB4FF", "#8AB4FF", "#0B1017", "#16233A", "#EEF2F7", "#9AA7B6",
                                                "#0B1017", "#121923", "#253041", "#4CC38A", "#F0B34A", "#FF7B80"};
    EXPECT_EQ(alanlar(ACIK), acik);
    EXPECT_EQ(alanlar(KOYU), koyu);
}

TEST(Belirtecler, ARecordWithTheSameValuesEqualsTheSet) {
    const Belirtecler kopya{KOYU.vurgu,       KOYU.vurgu_dolgu, KOYU.vurgu_dolgu_metin, KOYU.vurgu_acik, KOYU.metin,
                            KOYU.metin_soluk, KOYU.zemin,       KOYU.zemin_alt,         KOYU.cizgi,      KOYU.olumlu,
                            KOYU.uyari,       KOYU.olumsuz};
    EXPECT_EQ(kopya, KOYU);
    EXPECT_NE(kopya, ACIK);
}

TEST(Belirtecler, Scales) {
    EXPECT_EQ(BOSLUKLAR, (std::array{4, 8, 12, 16, 24, 32}));
    // There is no fixed body size, only an empty optional; the other two sizes are plain numbers.
    EXPECT_FALSE(PUNTO_GOVDE.has_value());
    EXPECT_EQ(PUNTO_ALT_BASLIK, 11);
    EXPECT_EQ(PUNTO_BASLIK, 14);
    EXPECT_EQ(YARICAP_KONTROL, 4);
    EXPECT_EQ(YARICAP_PANEL, 8);
}

// WCAG 2 relative luminance of "#RRGGBB" and the contrast ratio of two colours.
double parlaklik(std::string_view hex) {
    // Reads the i-th pair of hex digits after the '#': for "#3A7BFD", i = 1 starts at position 3
    // and takes "7B", which is 123, or about 0.482 of 255. The text must have all six digits,
    // since std::stoi throws when it finds none.
    const auto kanal = [&](int i) {
        const double c = std::stoi(std::string(hex.substr(1 + 2 * i, 2)), nullptr, 16) / 255.0;
        // The straight-line branch serves only very dark channels: 0.03928 × 255 is about 10.02,
        // so values 0 to 10 take it and 11 (hex 0B) already takes the power curve.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(0) + 0.7152 * kanal(1) + 0.0722 * kanal(2);
}

// The lighter colour is always divided by the darker one, so swapping the arguments gives the same
// result. The added 0.05 keeps black from dividing by zero and bounds the ratio between 1 (equal
// colours) and 21 (black and white).
double karsitlik(std::string_view on, std::string_view arka) {
    const double a = parlaklik(on), b = parlaklik(arka);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST(Belirtecler, ContrastPairs) {
    // Fields are named through member pointers, so one row measures the same pair in both sets,
    // with its own expected ratio for each.
    struct Cift {
        const std::string_view Belirtecler::*on;
        const std::string_view Belirtecler::*arka;
        double acik, koyu;
    };
    using B = Belirtecler;
    // Ratios repeat where the sets reuse a colour: in the dark set vurgu equals vurgu_dolgu and
    // vurgu_dolgu_metin equals zemin, hence 9.13 three times.
    const Cift ciftler[] = {
        {&B::vurgu_dolgu_metin, &B::vurgu_dolgu, 5.45, 9.13},
        {&B::vurgu_dolgu, &B::zemin, 5.45, 9.13},
        {&B::vurgu, &B::zemin, 3.87, 9.13},
        {&B::metin, &B::zemin, 18.48, 16.97},
        {&B::metin_soluk, &B::zemin, 6.28, 7.79},
        {&B::metin_soluk, &B::zemin_alt, 5.85, 7.21},
    };
    for (const Cift& c : ciftler) {
        // The table is rounded to two decimals, so the tolerance is half of the last digit: 5.45
        // accepts about 5.445 to 5.455.
        EXPECT_NEAR(karsitlik(ACIK.*c.on, ACIK.*c.arka), c.acik, 0.005) << ACIK.*c.on << " on " << ACIK.*c.arka;
        EXPECT_NEAR(karsitlik(KOYU.*c.on, KOYU.*c.arka), c.koyu, 0.005) << KOYU.*c.on << " on " << KOYU.*c.arka;
    }
    // Small text needs 4.5:1, the frames of check boxes 3:1; the thin accent alone stays below 4.5 in the light set.
    EXPECT_LT(karsitlik(ACIK.vurgu, ACIK.zemin), 4.5);
    // zemin_alt is the harder background for metin_soluk in the light set, 5.85 against 6.28 on
    // zemin, so this bound covers both.
    EXPECT_GE(karsitlik(ACIK.metin_soluk, ACIK.zemin_alt), 4.5);
}

} // namespace
} // namespace ormivast::arayuz::draventi_tema
