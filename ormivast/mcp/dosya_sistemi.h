#pragma once

// The MCP role's own file-system calls, which follow each platform's rules: resolving a client's path before the
// sandbox check, and moving a written temporary file into place. dosya_sistemi_posix.cpp and dosya_sistemi_win.cpp
// hold them; they use nothing but the system and std, so the Windows half is also tested on its own.

#include <filesystem>

namespace ormivast::mcp::dosya_sistemi {

// Links followed while resolving one path before it counts as a loop (POSIX; Windows keeps its own limit).
inline constexpr int AZAMI_ATLAMA = 40;

// Makes `yol` absolute against the current folder, removes "." and "..", and replaces each link in the part that
// exists by its target; from the first part that does not exist on, the rest is taken as written. Raises OsHatasi
// for a link loop and for any failure of the file system other than a missing part.
//
// POSIX: component by component, every symbolic link followed, a dangling one too (to where it points), with at
// most AZAMI_ATLAMA links; ".." after a link climbs from its target.
// Windows: "." and ".." go first, by the text, as Windows itself reads a path; then the longest part that exists is
// opened (following symbolic links and junctions alike, every kind of reparse point) and its final path taken, in
// drive form with the letter case of the disk. A link that cannot be followed (dangling, or into a loop) is refused
// with OsHatasi rather than followed.
std::filesystem::path coz(const std::filesystem::path& yol);

// What `tasi` gives when it must not replace and the target exists.
inline constexpr long HEDEF_VAR = -1;

// Moves `gecici` onto `hedef` in one step: 0, HEDEF_VAR when `degistir` is false and something exists at `hedef`
// (which is then left alone, however late it appeared), or the error code (errno, a Windows error code on Windows).
// A replaced target keeps its attributes and ACL on Windows. There a replacement can fail halfway, once the old file
// has left the target's name: the new one then takes the name the plain way, and where that fails too
// `*gecici_kalir` is set, the temporary file holding the only copy of the new content, so it must stay.
long tasi(const std::filesystem::path& gecici, const std::filesystem::path& hedef, bool degistir,
          bool* gecici_kalir = nullptr);

#ifdef _WIN32
namespace detail {
// For tests: what is called in place of ReplaceFileW(hedef, gecici, no backup, ...) while set; it returns whether it
// replaced, with the error code for GetLastError when not.
extern bool (*degistirme_denemesi)(const std::filesystem::path& hedef, const std::filesystem::path& gecici);
} // namespace detail
#endif

} // namespace ormivast::mcp::dosya_sistemi
