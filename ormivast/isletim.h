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
#include <memory>
#include <optional>
#include <string_view>

namespace ormivast::isletim {

// ---- Descriptors ----

// Opens `yol` for appending, creating it when missing. A descriptor, or -1 with errno set.
int ekleme_icin_ac(const std::filesystem::path& yol) noexcept;
// Creates `yol` for writing; fails with EEXIST when anything exists there, a symbolic link included (it is not
// followed). Where the system has file modes the file gets `kip` less the umask; elsewhere `kip` is ignored.
// A descriptor, or -1 with errno set.
int olustur(const std::filesystem::path& yol, unsigned kip) noexcept;
// `olustur`, readable and writable by the owner alone.
int ozel_olustur(const std::filesystem::path& yol) noexcept;
// A temporary file of its own beside `hedef`, for what is about to replace it: named as `hedef` followed by
// `on_ek`, a part no other call uses and `son_ek`, and created by `olustur` with `kip`, so two writers never share
// one and nothing planted under the name is ever written through. Where that would pass the system's limit on a
// name (255 bytes or UTF-16 units), as much of `hedef`'s name is kept as fits, cut between characters. The descriptor,
// its path in `gecici`; or -1 with errno set.
int gecici_olustur(const std::filesystem::path& hedef, std::string_view on_ek, std::string_view son_ek, unsigned kip,
                   std::filesystem::path& gecici);
// Opens `yol` for reading in binary mode without waiting on it: a FIFO or device put where a file was expected
// does not block, and a symbolic link as the last part is not followed (where the system has them; see `bilgi` to
// tell what was opened). A descriptor, or -1 with errno set.
int beklemeden_ac(const std::filesystem::path& yol) noexcept;
// One read of at most `n` bytes (an interrupted one is retried): the count read, 0 at the end, or -1 with errno set.
long oku(int fd, char* p, std::size_t n) noexcept;
// Writes all `n` bytes, going on after interrupted and partial writes. 0, or the error code (EIO when the system
// wrote nothing and said no error). Async-signal-safe.
int tam_yaz(int fd, const char* p, std::size_t n) noexcept;
// Flushes the file's data to the disk. 0 or the error code.
int diske_yaz(int fd) noexcept;
// 0 or the error code; the descriptor is gone either way.
int kapat(int fd) noexcept;
// The file's size in bytes, or -1 with errno set.
long long boyut(int fd) noexcept;

// What the system tells of an open file.
struct Bilgi {
    bool duzenli;    // a regular file (no folder, FIFO, device or socket)
    long long boyut; // in bytes
    unsigned kip;    // the permission bits (07777) where the system has file modes, 0 elsewhere
};
// None, with errno set, when the system cannot tell.
std::optional<Bilgi> bilgi(int fd) noexcept;
// Whether `yol` names the very file `fd` has open (not a file put in its place, as when another process renamed it
// away and made a new one); false when nothing is there or it cannot be looked at.
bool ayni_dosya_mi(int fd, const std::filesystem::path& yol) noexcept;
// Gives the file the permission bits `kip` where the system has file modes (0 or the error code); elsewhere 0.
int kip_ver(int fd, unsigned kip) noexcept;

// Opens `yol` for reading in binary mode, or nullptr with errno set (ENOENT when it does not exist).
std::FILE* okumak_icin_ac(const std::filesystem::path& yol) noexcept;
// Opens `yol` for appending in binary mode (created when missing), or nullptr with errno set.
std::FILE* eklemek_icin_ac(const std::filesystem::path& yol) noexcept;

// ---- Random bytes ----

// Fills `p` with `n` bytes from the system's cryptographically strong source. 0 or the error code.
int rastgele_baytlar(unsigned char* p, std::size_t n) noexcept;

// ---- Standard streams ----

// The process's standard input and output taken over, for the life of this object, by a protocol spoken on them:
// `giris` and `cikis` are new descriptors of the two, in binary mode (on POSIX not inherited by child processes), while
// descriptor 0 reads from the null device and descriptor 1 writes to the standard error, so nothing else the process
// prints lands in the protocol's stream; and a write to a peer that has gone fails (EPIPE) instead of ending the
// process. Everything is put back when destroyed. Raises OsHatasi when the streams cannot be taken.
class StandartAkislar {
public:
    StandartAkislar();
    ~StandartAkislar();
    StandartAkislar(const StandartAkislar&) = delete;
    StandartAkislar& operator=(const StandartAkislar&) = delete;

    int giris() const noexcept { return giris_; }
    int cikis() const noexcept { return cikis_; }

private:
    struct Eski; // what the platform puts back besides the two descriptors
    std::unique_ptr<Eski> eski_;
    int giris_ = -1;
    int cikis_ = -1;
};

// ---- Replacing a whole file ----

// The step of `yerine_yaz` that failed, with its error code.
struct Aksama {
    enum class Adim { olustur, yaz, degistir } adim;
    int kod;
};

// Puts `icerik` in place of `hedef` so that a reader in any process sees the old file or the new one whole: the
// bytes go to a temporary file of its own beside `hedef` ("<name><ek>.<unique>", created exclusively, so two
// writers never share one), are flushed to the disk, and the temporary file then replaces `hedef` in one rename.
// The folder must exist. On failure `hedef` is untouched, the temporary file is removed, and the result says which
// step failed. The ending `ek` is the caller's: which names its files' temporary copies have is the files' rule.
[[nodiscard]] std::optional<Aksama> yerine_yaz(const std::filesystem::path& hedef, std::string_view icerik,
                                               std::string_view ek);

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

// ---- Memory ----

// Waits up to `sure` for something to read on `fd`: true when nothing came. On Windows a stream cannot be waited on
// without holding up the read that follows, so it counts as quiet at once.
bool bosta_mi(int fd, std::chrono::milliseconds sure) noexcept;
// Hands the heap's free memory back to the system, so a process that has just worked on a large text does not
// keep its peak size while it idles; called once the calls stop (bosta_mi), one that is kept busy does not pay for
// it on every call. Windows heaps return large blocks as they are freed; there it does nothing.
void bellegi_geri_ver() noexcept;
// Keeps the memory of one call for the next while calls keep coming: blocks of a few megabytes come from the heap
// instead of mappings of their own, and freeing them does not shrink the heap, so a call does not fault in its
// working memory page by page again; bellegi_geri_ver hands it back once the calls stop. Nothing on Windows.
void bellegi_cagrilar_arasinda_tut() noexcept;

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
