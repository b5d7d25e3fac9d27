#pragma once

// The design tokens of the theme: the twelve colours of the light and the dark set, and the scales of spacing,
// corner radii, text sizes and weights and animation length. Plain data with no toolkit in it: every colour of the
// interface is one of these, read through the palette or directly from the set in force (`etkin_belirtecler()`).
//
// The colour values are used exactly as given; the contrast pairs they were chosen for rest on them together
// (text on the accent fill and accent text on the page at least 4.5:1, check-box frames at least 3:1).

#include <array>
#include <optional>
#include <string_view>

namespace ormivast::arayuz::draventi_tema {

// One set of colour tokens, each "#RRGGBB" in upper-case hexadecimal. The fields are const, so a set cannot be
// changed once made, and every field must be given when it is made (a missing one is a compiler warning, an error
// here).
struct Belirtecler {
    const std::string_view vurgu;             // thin accent: selection bar, accent lines; never small text
    const std::string_view vurgu_dolgu;       // accent fill, links and accent-coloured text
    const std::string_view vurgu_dolgu_metin; // text and marks on a `vurgu_dolgu` fill
    const std::string_view vurgu_acik;        // selection background, soft fills of selected items
    const std::string_view metin;             // primary text and single-colour icons
    const std::string_view metin_soluk;       // muted and disabled text, check-box frames, the paused state
    const std::string_view zemin;             // window background
    const std::string_view zemin_alt;         // cards, buttons, alternate rows, tool tips
    const std::string_view cizgi;             // hairlines and borders
    const std::string_view olumlu;            // protection active
    const std::string_view uyari;             // findings waiting
    const std::string_view olumsuz;           // negative state; the palette's bright text

    friend constexpr bool operator==(const Belirtecler&, const Belirtecler&) = default;
};

// The light and the dark set: the only two of the process.
inline constexpr Belirtecler ACIK{
    .vurgu = "#3A7BFD",
    .vurgu_dolgu = "#2B62D9",
    .vurgu_dolgu_metin = "#FFFFFF",
    .vurgu_acik = "#EAF1FF",
    .metin = "#0F141B",
    .metin_soluk = "#566171",
    .zemin = "#FFFFFF",
    .zemin_alt = "#F5F7FA",
    .cizgi = "#E2E7EE",
    .olumlu = "#1A7F4B",
    .uyari = "#9A5B00",
    .olumsuz = "#B4232A",
};

inline constexpr Belirtecler KOYU{
    .vurgu = "#8AB4FF",
    .vurgu_dolgu = "#8AB4FF",
    .vurgu_dolgu_metin = "#0B1017",
    .vurgu_acik = "#16233A",
    .metin = "#EEF2F7",
    .metin_soluk = "#9AA7B6",
    .zemin = "#0B1017",
    .zemin_alt = "#121923",
    .cizgi = "#253041",
    .olumlu = "#4CC38A",
    .uyari = "#F0B34A",
    .olumsuz = "#FF7B80",
};

// Spacing steps, in logical pixels.
inline constexpr int BOSLUK_4 = 4;
inline constexpr int BOSLUK_8 = 8;
inline constexpr int BOSLUK_12 = 12;
inline constexpr int BOSLUK_16 = 16;
inline constexpr int BOSLUK_24 = 24;
inline constexpr int BOSLUK_32 = 32;
inline constexpr std::array<int, 6> BOSLUKLAR{BOSLUK_4, BOSLUK_8, BOSLUK_12, BOSLUK_16, BOSLUK_24, BOSLUK_32};

// Corner radii of controls and of cards and panels.
inline constexpr int YARICAP_KONTROL = 4;
inline constexpr int YARICAP_PANEL = 8;

// The text scale, in points: body text keeps the system's size (no value, not zero).
inline constexpr std::optional<int> PUNTO_GOVDE{};
inline constexpr int PUNTO_ALT_BASLIK = 11;
inline constexpr int PUNTO_BASLIK = 14;
inline constexpr bool KALIN_ALT_BASLIK = true;
inline constexpr bool KALIN_BASLIK = true;

// The longest an animation of the interface may take.
inline constexpr int ANIMASYON_SURE_MAKS_MS = 200;

} // namespace ormivast::arayuz::draventi_tema
