#pragma once

// The tray controller's share of the settings file, which the `--mcp` role writes too: the merge rules that let
// the other role's additions survive a save of the user's own change, the file signature that tells a change from
// outside from the controller's own write, and the cross-process lock every save takes.
//
// The rules are plain functions over the settings' own types; the controller (tepsi_ayarlar.cpp) wires them to
// the settings window's signals and the folder watcher.

#include "ormivast/isletim.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ormivast::arayuz::tepsi {

// ---- Merging a change from the settings window with what the file holds now ----

// The type ids in exactly one of `once` (the controller's list before it took in outside changes) and `pencere`
// (the window's whole list): the switches the user flipped.
std::vector<std::string> cevrilen_turler(const std::vector<std::string>& once, const std::vector<std::string>& pencere);

// The list to store: `dosyadaki` (the switched-off types as the file holds them now) with each id of `cevrilen` set
// as `pencere` has it, in the order of the detection types; an id that is no detection type is dropped. So a type
// that another process switched on stays on unless the user flipped it too.
std::vector<std::string> kapali_turleri_birlestir(const std::vector<std::string>& cevrilen,
                                                  const std::vector<std::string>& dosyadaki,
                                                  const std::vector<std::string>& pencere);

// The terms to store: the window's list `pencere`, then the terms of `dosyadaki` whose case folding is not among
// those of `bilinen` (what the controller knew before the intake: terms that appeared in the file since), the
// whole cleaned like every stored term list (on a clash of folding the window's form wins). A term the user deleted
// stays deleted; a term removed from the file by hand comes back while the window still lists it.
std::vector<std::string> sozlugu_birlestir(const std::vector<std::string>& bilinen,
                                           const std::vector<std::string>& dosyadaki,
                                           const std::vector<std::string>& pencere);

// ---- The file signature ----

// (last-modification time in nanoseconds, size in bytes); none when the file does not exist.
using DosyaImzasi = std::optional<std::pair<std::int64_t, std::uintmax_t>>;

// A signature no file has: stored when the controller cannot tell whether the file on disk is its own write, so the
// next check reads the file.
inline constexpr std::pair<std::int64_t, std::uintmax_t> BILINMEYEN_IMZA{std::numeric_limits<std::int64_t>::min(),
                                                                         std::numeric_limits<std::uintmax_t>::max()};

// The signature of a file: none for a missing one. Raises OsHatasi when the status cannot be read.
DosyaImzasi dosya_imzasi(const std::filesystem::path& yol);

// The signature to keep after the controller's own save: `once`, taken right after the write, when the file read
// back held what was written (`icerik_ayni`) and its signature did not move while it was read (`sonra`); otherwise
// unknown, because another write landed in between and must be taken in, not overwritten later.
DosyaImzasi kayit_sonrasi_imza(const DosyaImzasi& once, bool icerik_ayni, const DosyaImzasi& sonra);

// ---- The lock ----

// The settings lock of `ayarlar::degistir` for a change the controller makes in several steps: within the process
// and, through the lock file beside the settings file, between processes, so an `--mcp` server's change cannot
// fall between the controller's intake of the file and its write. Taken once per change; the wait is that of
// `degistir`. When the lock file cannot be had in time, `tutuluyor` is false and the change is not saved.
class AyarKilidi {
public:
    explicit AyarKilidi(const std::filesystem::path& ayar_yolu);
    bool tutuluyor() const noexcept { return dosya_.tutuluyor(); }

private:
    std::unique_lock<std::recursive_mutex> surec_;
    isletim::DosyaKilidi dosya_;
};

} // namespace ormivast::arayuz::tepsi
