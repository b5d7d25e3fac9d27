#pragma once

// Questions about Windows itself: the window in front and its program, the clipboard-history, taskbar-theme and
// app-theme settings, the animation setting, the build number, and handing the foreground to another process. Each call
// asks Windows afresh; nothing is kept between calls and nothing is logged.

#include <cstdint>
#include <string>

namespace ormivast::sistem::pencere {

// The foreground window: the executable path of its process in Win32 form ("" when unreadable), its title ("" when
// it has none) and the handle's value (0 when no window is in front). Texts are UTF-16 as Windows gives them.
struct OnPlan {
    std::u16string yol;
    std::u16string baslik;
    std::uintptr_t hwnd;

    friend bool operator==(const OnPlan&, const OnPlan&) = default;
};

// ("", "", 0) when no window is in front.
OnPlan on_plan();

// True when Windows clipboard history is on (the value is the number 1). A missing key or value gives false; any
// other registry failure raises OsHatasi.
bool pano_gecmisi_acik();

// True when the taskbar (system) theme is dark (the value is the number 0). A missing key or value gives true, the
// Windows 10 default; any other registry failure raises OsHatasi.
bool gorev_cubugu_koyu_mu();

// True when applications should be dark (the value AppsUseLightTheme is the number 0). A missing key or value gives
// false, the Windows default; any other registry failure raises OsHatasi.
bool uygulamalar_koyu_mu();

// The build number of the running Windows as the kernel reports it (19044 on a Windows 10, 22000 or more on a
// Windows 11), not the one lowered for programs without a compatibility manifest; 0 when it cannot be read.
unsigned long windows_derlemesi() noexcept;

// True when Windows animates controls inside windows; also true when the setting cannot be read.
bool animasyonlar_acik();

// Lets any process take the foreground; a refusal is ignored.
void one_gecmeye_izin_ver();

} // namespace ormivast::sistem::pencere
