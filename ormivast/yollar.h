#pragma once

// Where the program keeps its files: the data folder and the names of the files in it.

#include "ormivast/hatalar.h"

#include <filesystem>
#include <string_view>

namespace ormivast::yollar {

// File names inside the data folder.
inline constexpr std::string_view AYARLAR = "ayarlar.json";        // settings file
inline constexpr std::string_view OLAYLAR = "olaylar.jsonl";       // event log, written by both roles
inline constexpr std::string_view UYGULAMA_LOG = "uygulama.log";   // tray role's diagnostic log
inline constexpr std::string_view COKME_LOG = "cokme.log";         // tray role's crash file
inline constexpr std::string_view MCP_LOG = "mcp.log";             // MCP role's diagnostic log
inline constexpr std::string_view MCP_COKME_LOG = "mcp-cokme.log"; // MCP role's crash file
inline constexpr std::string_view KILIT = "calisiyor.lock";        // tray role's single-instance lock
// Appended to a file's name: its temporary file while it is rewritten, and an unreadable file moved aside.
inline constexpr std::string_view GECICI_EK = ".tmp";
inline constexpr std::string_view BOZUK_EK = ".bozuk";
inline constexpr std::string_view KILIT_EK = ".lock"; // a shared file's lock between processes, beside it

// No absolute folder could be found for the data folder.
class VeriDiziniHatasi : public Hata {
public:
    using Hata::Hata;
    const char* tur_adi() const noexcept override { return "VeriDiziniHatasi"; }
};

// The data folder: `AD` inside the user's local application-data folder (LOCALAPPDATA), or inside the home folder
// (USERPROFILE on Windows, HOME elsewhere) when LOCALAPPDATA is unset, empty or not an absolute path. A relative
// folder would follow the working directory, which for a role started by an AI client may be a folder that client
// writes; so when neither gives an absolute path this raises `VeriDiziniHatasi` rather than guess.
// Reads the environment on every call and touches nothing on disk.
std::filesystem::path veri_dizini();

} // namespace ormivast::yollar
