#pragma once

// The user's settings: one record stored as one JSON object in "ayarlar.json", shared by both roles.
// The file holds configuration only, never a captured value.

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace ormivast::cekirdek::ayarlar {

// Field order is the key order of the file.
struct Ayarlar {
    bool her_yerde = false;                 // alert in every foreground window, not only in AI chats
    std::vector<std::string> kapali_turler; // detection type ids switched off
    std::vector<std::string> sozluk;        // custom terms, cleaned by temiz_sozluk
    std::string dil = "sistem";             // "sistem", "tr" or "en"; not checked here
    std::string tema = "sistem";            // "sistem", "acik" or "koyu"; not checked here
    bool bildirimler = true;                // information balloons of the tray
    bool tanitim_goruldu = false;           // the first-start introduction was shown
    std::string son_surum;                  // product version last seen
    std::string pencere;                    // settings window geometry, base64

    bool operator==(const Ayarlar&) const = default;
};

struct Yukleme {
    Ayarlar ayarlar;
    bool bozuk = false; // the file was unreadable or not an object, and was moved aside to "<name>.bozuk"
    std::optional<std::string> bayt{}; // the bytes the record was read from; none when missing or moved aside
};

struct Tercih {
    Ayarlar ayarlar;
    bool okunabilir = false; // the file could be read as a JSON object
};

// Loads the settings with a check of every key. A missing file (or folder) gives the defaults. A file that is not
// UTF-8, not JSON (an empty file or a leading byte-order mark included) or not a JSON object is renamed to
// "<name>.bozuk", replacing an earlier one, and gives the defaults with `bozuk` set; the first two cases log a
// warning with the kind of failure. A key of the wrong JSON kind takes its default with a warning naming the key.
// Other read failures, and a failed rename, raise OsHatasi.
Yukleme yukle(const std::filesystem::path& yol);

// The file's bytes as they stand, unchecked; none when it (or its folder) is missing. Raises OsHatasi when it
// cannot be read.
std::optional<std::string> baytlar(const std::filesystem::path& yol);

// A read-only peek for language and theme: never raises, logs, renames or writes. Lists are taken unchanged.
Tercih oku_tercih(const std::filesystem::path& yol);

// Writes the whole record: folders are created, the text goes to a temporary file of its own beside `yol`
// ("<name>.tmp.<unique>", created exclusively), which then replaces `yol` in one step, so a reader in any process
// sees the old file or the new one whole. Raises OsHatasi when a step fails; `yol` is then untouched and the
// temporary file removed.
void kaydet(const Ayarlar& ayarlar, const std::filesystem::path& yol);

// Cleans custom terms: texts only, whitespace runs collapsed to one space and trimmed, empty ones dropped, and a
// later term whose full Unicode case folding equals an earlier one's dropped (the first form wins).
std::vector<std::string> temiz_sozluk(const nlohmann::ordered_json& terimler);
std::vector<std::string> temiz_sozluk(const std::vector<std::string>& terimler);

// Serialises load-change-save within this process: hold it across `yukle` … `kaydet` so overlapping changes
// (the MCP library's concurrent calls, the tray controller's saves) never drop each other's edits. `yukle` and
// `kaydet` take it themselves too; it may be taken again by the thread that holds it.
[[nodiscard]] std::unique_lock<std::recursive_mutex> kilit();

// How long a change waits for another process's change of the same file before it fails.
inline constexpr std::chrono::milliseconds KILIT_BEKLEME{1000};

// Loads, applies `degisiklik` and saves, in one step no other change can split: under `kilit` within this process,
// and between processes (the tray controller and every `--mcp` server of one data folder) under the lock file
// "<name>.lock" beside `yol`, made with the folder when missing. Every read-modify-write of the settings goes
// through here. A change that cannot take the file lock within KILIT_BEKLEME raises OsHatasi, as a failed save does,
// and leaves the file untouched; so do the load's and the save's failures. Returns the load's result with the
// changed record.
Yukleme degistir(const std::filesystem::path& yol, const std::function<void(Ayarlar&)>& degisiklik);

} // namespace ormivast::cekirdek::ayarlar
