#pragma once

// The event log "olaylar.jsonl": what the program did about findings, never what was found. One JSON object per
// line ({"zaman": ..., "olay": ..., "hedef": ..., "turler": {...}}), appended by both roles, read back newest first.
//
// Appends and the trim hold an exclusive lock on the file named after the log with ".lock" appended, so a line
// appended by one process while another trims is never lost. The lock is waited for at most `KILIT_BEKLEME`; after
// that the line is appended without the lock and without trimming, and a warning is logged.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ormivast::cekirdek::olaylar {

inline constexpr std::array<std::string_view, 5> OLAYLAR = {"uyari", "maskele", "yoksay", "geri_al", "geri_coz"};

// An append that leaves the file larger than this cuts it to the newer half of its lines.
inline constexpr std::uintmax_t AZAMI_BAYT = 1000000;

inline constexpr std::chrono::milliseconds KILIT_BEKLEME{1000};

// Local wall-clock time to the whole second, without a time zone.
using Zaman = std::chrono::local_seconds;

// Type id to count, in the writer's order.
using Sayimlar = std::vector<std::pair<std::string, std::int64_t>>;

// One record as read back. `nesne` is the line's whole object (`zaman` still as its text); `zaman` and `olay` are
// its two members that reading checks.
struct Kayit {
    Zaman zaman;
    std::string olay;
    nlohmann::ordered_json nesne;

    // `hedef` when it is a string; none when it is null, missing or of another type.
    std::optional<std::string> hedef() const;
    // The integer counts of `turler`, in order; a missing or non-object `turler` and non-integer counts give nothing.
    Sayimlar turler() const;
};

struct Ozet {
    Sayimlar olay_sayilari;  // every kind of OLAYLAR, in that order
    Sayimlar tur_toplamlari; // summed counts of the `uyari` records, types in the order first met
};

// The current local time, fractions of a second dropped.
Zaman simdi();

// Appends one record to the log at `yol` (creating its folder) and trims the log when it grew past AZAMI_BAYT.
// Throws DegerHatasi("unknown event kind: " + olay) for a kind outside OLAYLAR before touching the disk, and
// OsHatasi for every failure of the file work, the trim included (the line may then already be in the file).
void yaz(const std::filesystem::path& yol, std::string_view olay, const std::optional<std::string>& hedef = {},
         const Sayimlar& turler = {}, std::optional<Zaman> zaman = {});

// Up to `en_fazla` (> 0) records, newest first. A missing file or folder gives none. Damaged lines (not UTF-8, not
// a JSON object, no valid `zaman`, no `olay`) are skipped and counted in one warning; kinds outside OLAYLAR are
// skipped silently. Throws OsHatasi when the file exists but cannot be read.
std::vector<Kayit> oku(const std::filesystem::path& yol, std::size_t en_fazla = 500);

// Counts per kind and summed `uyari` counts per type of the records at or after `baslangic`.
Ozet ozet(const std::vector<Kayit>& kayitlar, Zaman baslangic);

namespace detail {
// The trim: keeps the lines from index n/2 on, put in place of the log in one step (a temporary file beside it
// and one rename). Called by `yaz` while it holds the lock.
void kirp(const std::filesystem::path& yol);
} // namespace detail

} // namespace ormivast::cekirdek::olaylar
