#pragma once

// The MCP role: the command line, the role's log and crash file, and the server with its session and tools,
// served on standard input and output until the client closes the input.

#include "ormivast/mcp/sinirlar.h"
#include "ormivast/mcp_protokol/protokol.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ormivast::mcp_sunucu {

// The instructions the client receives in the handshake.
inline constexpr std::string_view TALIMAT =
    "Vantorel keeps secrets and personal data out of this conversation.\n"
    "- To look at a local file that may hold secrets (.env, configs, logs, customer exports), use\n"
    "  read_file_masked instead of reading it directly: values are replaced by placeholders such as\n"
    "  [ZV4F2A1B_EMAIL_1] (the prefix is random per session).\n"
    "- Edit with the placeholders in place, then save with write_file_restored: the real values are\n"
    "  put back on disk and never shown to you.\n"
    "- copy_restored_to_clipboard puts restored text on the user's clipboard for pasting elsewhere.\n"
    "- You can add sensitive terms the user names (add_custom_terms) and switch detection types on\n"
    "  (enable_detection_types). Removing terms or switching types off is done by the user in the\n"
    "  Vantorel settings window, not here.\n"
    "- Placeholders are only known within this server session.";

// The session of the process and the server named "ormivast" with its tools, not yet running. `kokler` are the
// folder texts as the command line gives them.
mcp::Sunucu sunucu_kur(const std::vector<std::string>& kokler, const std::filesystem::path& dizin);

// The role's main function, with the arguments after the program name (and without "--mcp"). Returns the exit
// status: 2 for wrong arguments and 0 for -h/--help, both before anything else happens; 1 when the data folder or
// the log cannot be set up; otherwise 0 once the client has closed the input.
int main(const std::vector<std::string>& argumanlar);

namespace detail {

inline constexpr std::string_view KULLANIM = "usage: ormivast.mcp_sunucu [-h] [--kok KOK]\n";
inline constexpr std::string_view YARDIM = "usage: ormivast.mcp_sunucu [-h] [--kok KOK]\n"
                                           "\n"
                                           "options:\n"
                                           "  -h, --help  show this help message and exit\n"
                                           "  --kok KOK   folder Vantorel may read and write (repeatable)\n";

struct Komut {
    enum Sonuc { calis, yardim, hata } sonuc = calis;
    std::vector<std::string> kokler;
    std::string hata_metni; // for `hata`: what is wrong, without the usage line
};

// The command line in the manner of the usual parsers: "--kok VALUE" or "--kok=VALUE", any unambiguous prefix of
// an option name, "-h"/"--help" wherever it stands unless an error comes first; unknown options and any positional
// argument are errors.
Komut ayristir(const std::vector<std::string>& argumanlar);

} // namespace detail

} // namespace ormivast::mcp_sunucu
