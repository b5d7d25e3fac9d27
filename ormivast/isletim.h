#pragma once

// The few operating-system calls the shared code needs, as plain functions. isletim_posix.cpp and isletim_win.cpp
// hold the calls themselves, and only those two include system headers; isletim.cpp builds the rest on them.
//
// Files are plain descriptors (POSIX descriptors, or those of the Windows C run time) that child processes do not
// inherit. Error codes are errno values.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>

namespace ormivast::isletim {

// ---- Descriptors ----

// Opens `yol` for appending, creating it when missing. A descriptor, or -1 with errno set.
int ekleme_icin_ac(const std::filesystem::path& yol) noexcept;
// Creates `yol` for writing, owner-only where the system has file modes; fails with EEXIST when it exists.
// A descriptor, or -1 with errno set.
int ozel_olustur(const std::filesystem::path& yol) noexcept;
// Writes all `n` bytes, going on after interrupted and partial writes. 0, or the error code (EIO when the system
// wrote nothing and said no error). Async-signal-safe.
int tam_yaz(int fd, const char* p, std::size_t n) noexcept;
// Flushes the file's data to the disk. 0 or the error code.
int diske_yaz(int fd) noexcept;
// 0 or the error code; the descriptor is gone either way.
int kapat(int fd) noexcept;
// The file's size in bytes, or -1 with errno set.
long long boyut(int fd) noexcept;

// Opens `yol` for reading in binary mode, or nullptr with errno set (ENOENT when it does not exist).
std::FILE* okumak_icin_ac(const std::filesystem::path& yol) noexcept;

// ---- Replacing a whole file ----

// The step of `yerine_yaz` that failed, with its error code.
struct Aksama {
    enum class Adim { olustur, yaz, degistir } adim;
    int kod;
};

// Puts `icerik` in place of `hedef` so that a reader in any process sees the old file or the new one whole: the
// bytes go to a temporary file of its own beside `hedef` ("<name>.tmp.<unique>", created exclusively, so two
// writers never share one), are flushed to the disk, and the temporary file then replaces `hedef` in one rename.
// The folder must exist. On failure `hedef` is untouched, the temporary file is removed, and the result says which
// step failed.
[[nodiscard]] std::optional<Aksama> yerine_yaz(const std::filesystem::path& hedef, std::string_view icerik);

// ---- Lock between processes ----

// An exclusive lock on the file `yol` (created when missing) that conflicts between every two holders, in separate
// processes or in one: each opens the file on its own. Taken within at most `bekleme`, retried every 5 ms meanwhile;
// when the file cannot be opened it is not waited for. Released when destroyed.
class DosyaKilidi {
public:
    DosyaKilidi(const std::filesystem::path& yol, std::chrono::milliseconds bekleme);
    ~DosyaKilidi();
    DosyaKilidi(const DosyaKilidi&) = delete;
    DosyaKilidi& operator=(const DosyaKilidi&) = delete;

    bool tutuluyor() const noexcept { return tutuluyor_; }

private:
    std::intptr_t tutamac_ = -1; // the open lock file, a descriptor or a handle; -1 for none
    bool tutuluyor_ = false;
};

// ---- Time and environment ----

// The local calendar time of `t` in the system's time zone; safe from any thread.
std::tm yerel_zaman(std::time_t t) noexcept;

// The environment variable's value as a path (read as UTF-16 on Windows, so any folder name comes through); none
// when it is unset or empty.
std::optional<std::filesystem::path> ortam(const char* ad);
// The environment variable that names the user's home folder: USERPROFILE on Windows, HOME elsewhere.
extern const char* const EV_DEGISKENI;

namespace detail {
// The per-platform parts of the shared functions above, for isletim.cpp.
// One write of at most `n` bytes (an interrupted one is retried): the count written, or -1 with errno set.
// Async-signal-safe.
long bir_kez_yaz(int fd, const char* p, std::size_t n) noexcept;
// The environment variable's value in the platform's own characters, nullptr when unset.
const std::filesystem::path::value_type* ortam_degeri(const char* ad);
// DosyaKilidi's: open the lock file (-1 when it cannot be), try to take the lock without waiting, and close the
// file, releasing the lock when `tutuluyor`.
std::intptr_t kilit_ac(const std::filesystem::path& yol) noexcept;
bool kilit_dene(std::intptr_t tutamac) noexcept;
void kilit_kapat(std::intptr_t tutamac, bool tutuluyor) noexcept;
} // namespace detail

} // namespace ormivast::isletim
