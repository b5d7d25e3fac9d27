#pragma once

// Reading the two window messages with which Windows asks the program to close: the session-end notice and a close
// request. A native message comes from the toolkit as the address of a Windows MSG structure; `Mesaj` has that
// structure's layout, so the decoding needs neither Windows nor the toolkit, and tests build their own messages.

#include <cstdint>
#include <optional>
#include <string_view>

namespace ormivast::sistem::oturum {

// The Windows values, under their Windows names (which windows.h defines as macros: a file that includes it uses
// its own).
inline constexpr std::uint32_t WM_CLOSE = 0x10;          // a close request
inline constexpr std::uint32_t WM_ENDSESSION = 0x16;     // the session-end notice
inline constexpr std::uintptr_t ENDSESSION_CLOSEAPP = 1; // lParam bit: an installer or the Restart Manager closes us

// The layout of the Windows MSG structure (the Windows test checks it field by field against the real one).
struct Mesaj {
    void* hWnd;
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    std::uint32_t time;
    struct {
        std::int32_t x;
        std::int32_t y;
    } pt;
};

// The exit reason of a confirmed session end, read from the structure at `mesaj`: "kurulum" when an installer or the
// Restart Manager closes the program, "oturum_kapanisi" for a sign-out, restart or shutdown; nothing for any other
// message, and nothing when wParam says the session is not ending after all. Only message, wParam and lParam's
// lowest bit are read.
std::optional<std::string_view> oturum_sonu(const void* mesaj) noexcept;

// Whether the structure at `mesaj` is a close request; only its message id is read.
bool kapat_istegi(const void* mesaj) noexcept;

// A message as Windows would deliver it: no window, time 0, point (0, 0).
constexpr Mesaj mesaj_yap(std::uint32_t kod, std::uintptr_t wparam = 0, std::intptr_t lparam = 0) noexcept {
    return Mesaj{nullptr, kod, wparam, lparam, 0, {0, 0}};
}

// The structure's address in the form the toolkit passes a native message.
inline const void* adres(const Mesaj& mesaj) noexcept {
    return &mesaj;
}

} // namespace ormivast::sistem::oturum
