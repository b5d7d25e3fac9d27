#pragma once

// Is the foreground window an AI chat, and which one? Decided from the executable's path, the window title and,
// for a browser, the address bar. Constant tables and pure functions only: nothing is read, cached or logged, and
// every function may be called from any thread.
//
// Paths arrive in the Windows form ("C:\...\claude.exe") on every platform; both "\" and "/" separate folders.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ormivast::cekirdek::hedef {

// An AI target id ("claude", "chatgpt", "gemini", "copilot"), or nothing.
using Hedef = std::optional<std::string_view>;

struct MasaustuUygulamasi {
    std::u32string_view exe;    // the executable's file name in lower case
    std::string_view ai;        // AI target id
    std::u32string_view klasor; // a folder that must occur in the path; empty when any location counts
};

inline constexpr std::array<MasaustuUygulamasi, 4> MASAUSTU{{
    {U"claude.exe", "claude", U"anthropicclaude"},
    {U"chatgpt.exe", "chatgpt", U""},
    {U"copilot.exe", "copilot", U""},
    {U"microsoft.copilot.exe", "copilot", U""},
}};

struct Tarayici {
    std::u32string_view exe; // the executable's file name in lower case
    std::size_t parca;       // how many title parts before the browser's own name are read
};

inline constexpr std::array<Tarayici, 6> TARAYICILAR{{
    {U"chrome.exe", 1},
    {U"brave.exe", 1},
    {U"vivaldi.exe", 1},
    {U"opera.exe", 1},
    {U"firefox.exe", 1},
    {U"msedge.exe", 2},
}};

struct Site {
    std::u32string_view parca; // a title part, compared exactly
    std::string_view ai;
};

inline constexpr std::array<Site, 6> SITELER{{
    {U"Claude", "claude"},
    {U"ChatGPT", "chatgpt"},
    {U"Gemini", "gemini"},
    {U"Google Gemini", "gemini"},
    {U"Copilot", "copilot"},
    {U"Microsoft Copilot", "copilot"},
}};

struct Adres {
    std::u32string_view alan; // bare lower-case host; its subdomains count too
    std::string_view ai;
};

// Tried in this order.
inline constexpr std::array<Adres, 5> ADRESLER{{
    {U"chatgpt.com", "chatgpt"},
    {U"chat.openai.com", "chatgpt"},
    {U"claude.ai", "claude"},
    {U"gemini.google.com", "gemini"},
    {U"copilot.microsoft.com", "copilot"},
}};

// The AI target of a window from its executable's path and its title (either may be empty). A desktop AI
// application is recognised by its path alone; a known browser by the parts of its title before its own name.
Hedef hedef(std::u32string_view surec_yolu, std::u32string_view baslik);

// True when the executable is a known browser (whose address bar then decides).
bool tarayici_mi(std::u32string_view surec_yolu);

// True when the text of a browser edit box looks like an address rather than free text.
bool adres_mi(std::u32string_view deger);

// The AI target of an address-bar text: its host, or a subdomain of it, is one of ADRESLER.
Hedef adres_hedefi(std::u32string_view adres);

namespace detail {
// The executable's file name in lower case; empty for an empty path or one that ends in a separator.
std::u32string exe(std::u32string_view surec_yolu);
// The AI target of one part of a browser window title.
Hedef site(std::u32string_view parca);
} // namespace detail

} // namespace ormivast::cekirdek::hedef
