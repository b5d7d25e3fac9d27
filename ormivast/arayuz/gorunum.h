#pragma once

// Joins the shared theme to the Windows layer: hands it the true Windows build number and the apps' light or dark
// setting, and turns the system's changes of that setting into the theme's colour-scheme notifications. The theme
// itself reads no system setting, and the Windows layer knows no Qt.

namespace ormivast::arayuz::gorunum {

// Installs the answers and starts listening for changes; once per process, later calls do nothing. UI thread, after
// the application object exists and before the theme is installed.
void baglan();

namespace detail {
// The platform half: starts listening for the system's changes of the setting.
void dinle();
} // namespace detail

} // namespace ormivast::arayuz::gorunum
