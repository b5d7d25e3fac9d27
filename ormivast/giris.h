#pragma once

// The entry point's role choice: the exact argument "--mcp" anywhere after the program name picks the MCP server,
// anything else the tray application.

#include <algorithm>
#include <string>
#include <vector>

namespace ormivast::giris {

// Removes the first argument equal to "--mcp" (whole and case-sensitive; a later one stays) and says whether there
// was one. `argumanlar` holds the arguments after the program name.
inline bool mcp_ayikla(std::vector<std::string>& argumanlar) {
    const auto yer = std::find(argumanlar.begin(), argumanlar.end(), "--mcp");
    if (yer == argumanlar.end())
        return false;
    argumanlar.erase(yer);
    return true;
}

namespace detail {

// Registers the process's application user model id with Windows, when the system offers the call; elsewhere it
// does nothing. Never fails.
void uygulama_kimligi() noexcept;
// The arguments after the program name, in UTF-8 (on Windows taken from the wide command line, so names outside
// the ANSI code page survive).
std::vector<std::string> argumanlar(int argc, char** argv);
// The tray role (builds that have it): loads the tray module from the executable's own folder, never through a
// search path or the current folder, and runs its entry point with the whole command line. A module that cannot be
// loaded, or that lacks the entry point, is reported on standard error and gives status 1.
int tepsi_calistir(int argc, char** argv);

} // namespace detail

} // namespace ormivast::giris
