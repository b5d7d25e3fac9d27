#pragma once

// The MCP role's folder sandbox: the allowed folders, resolved once at start, and the check every client path goes
// through before a file is touched. Both sides are resolved with every link followed (on POSIX dangling ones too;
// on Windows a link that cannot be followed is refused) and compared by whole path components, so neither a sibling
// folder sharing a name prefix nor a link pointing out of a folder gets in. Tools must use the path returned here,
// never the one they were given.

#include "ormivast/mcp/dosya_sistemi.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ormivast::mcp::yol {

// The refusals, word for word; the two folder messages are followed by the folders joined with ", ".
inline constexpr std::string_view KLASOR_YOK =
    "No folders are shared with Vantorel. Start the server with --kok <folder>.";
inline constexpr std::string_view MUTLAK_GEREK = "Use an absolute path; allowed folders: ";
inline constexpr std::string_view DISARIDA = "Path is outside the allowed folders: ";

// Resolves a path with the platform's rules (dosya_sistemi.h): absolute, "." and ".." gone, every link in the part
// that exists replaced by its target, the part that does not exist taken as written.
using dosya_sistemi::AZAMI_ATLAMA;
using dosya_sistemi::coz;

// The allowed folders from the command-line texts, in order, duplicates kept; an empty text is the current folder.
std::vector<std::filesystem::path> kokler(const std::vector<std::string>& metinler);

// The resolved form of `verilen` (UTF-8, taken as written: no "~" or variable expansion) when it is one of `kokler`
// or lies below one; otherwise AracHatasi with one of the three refusals. A relative path is joined onto the folder
// when there is exactly one. A path holding U+0000 never reaches the file system: DegerHatasi.
std::filesystem::path denetle(const std::vector<std::filesystem::path>& kokler, std::string_view verilen);

// A path as the platform writes it, in UTF-8 (backslashes on Windows).
std::string yazi(const std::filesystem::path& yol);
// A UTF-8 text as a path.
std::filesystem::path yol_yap(std::string_view utf8);

// Whether `yol` is `kok` or lies below it, comparing whole components; both must be resolved already.
bool icinde_mi(const std::filesystem::path& kok, const std::filesystem::path& yol);

// The Windows rules, as pure functions on UTF-8 texts so they can be checked on any platform. "\" and "/" both
// separate; a path starts with a drive ("C:"), a share ("\\server\share") or neither, then maybe a root "\".
namespace windows {

struct Parcalar {
    std::string surucu;             // "C:" or "\\server\share", empty when none
    bool kok = false;               // a root separator follows the drive (always true for a share)
    std::vector<std::string> adlar; // the components after it, as written
};

Parcalar ayir(std::string_view yol);
// Absolute only with both a drive (or a share) and a root: "\x" and "C:x" are relative.
bool mutlak_mu(std::string_view yol);
// `yol` joined onto the absolute folder `klasor`: an absolute path replaces it; "\x" keeps only its drive; "C:x"
// on the folder's drive is appended to it, on another drive replaces it; anything else is appended.
std::string birlestir(std::string_view klasor, std::string_view yol);
// Backslashes only, "." dropped, ".." removing the component before it (never the drive or the root).
std::string sadelestir(std::string_view yol);
// `icinde_mi` with Windows' letter case rule: drives and components compare without regard to case.
bool icinde_mi(std::string_view kok, std::string_view yol);

} // namespace windows

} // namespace ormivast::mcp::yol
