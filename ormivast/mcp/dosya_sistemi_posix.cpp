// The MCP role's file-system calls on POSIX systems.

#include "ormivast/hatalar.h"
#include "ormivast/mcp/dosya_sistemi.h"

#include <cerrno>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace ormivast::mcp::dosya_sistemi {

namespace fs = std::filesystem;

fs::path coz(const fs::path& yol) {
    const fs::path mutlak = yol.is_absolute() ? yol : fs::current_path() / yol;
    fs::path cozulen = mutlak.root_path();
    const fs::path goreli = mutlak.relative_path();
    std::deque<fs::path> kalan(goreli.begin(), goreli.end());
    int atlama = 0;
    while (!kalan.empty()) {
        const fs::path parca = std::move(kalan.front());
        kalan.pop_front();
        if (parca.empty() || parca == ".")
            continue;
        if (parca == "..") {
            // `cozulen` holds no link, so its parent is the real parent.
            if (cozulen != cozulen.root_path())
                cozulen = cozulen.parent_path();
            continue;
        }
        fs::path aday = cozulen / parca;
        std::error_code hata;
        const fs::file_status durum = fs::symlink_status(aday, hata);
        if (durum.type() == fs::file_type::not_found) {
            cozulen = std::move(aday); // does not exist (yet): taken as written
            continue;
        }
        if (hata)
            throw OsHatasi(hata.value(), "cannot resolve a path");
        if (!fs::is_symlink(durum)) {
            cozulen = std::move(aday);
            continue;
        }
        if (++atlama > AZAMI_ATLAMA)
            throw OsHatasi(ELOOP, "too many levels of symbolic links");
        const fs::path hedef = fs::read_symlink(aday, hata);
        if (hata)
            throw OsHatasi(hata.value(), "cannot read a symbolic link");
        // The target's own components go first, then what was left of the path.
        const fs::path hedef_parcalari = hedef.relative_path();
        kalan.insert(kalan.begin(), hedef_parcalari.begin(), hedef_parcalari.end());
        if (hedef.has_root_path())
            cozulen = hedef.root_path();
    }
    return cozulen;
}

long tasi(const fs::path& gecici, const fs::path& hedef, bool degistir,
          bool* /*gecici_kalir: a rename cannot fail halfway*/) {
    if (degistir)
        return ::rename(gecici.c_str(), hedef.c_str()) == 0 ? 0 : errno;
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, gecici.c_str(), AT_FDCWD, hedef.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno == EEXIST)
        return HEDEF_VAR;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
#endif
    // Where the file system cannot rename without replacing, a new hard link fails just as well when the name is
    // taken.
    if (::link(gecici.c_str(), hedef.c_str()) == 0) {
        ::unlink(gecici.c_str());
        return 0;
    }
    if (errno == EEXIST)
        return HEDEF_VAR;
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP)
        return errno;
    // Neither (a file system without links): the check and the rename are as close together as it allows.
    struct stat d {};
    if (::lstat(hedef.c_str(), &d) == 0)
        return HEDEF_VAR;
    return ::rename(gecici.c_str(), hedef.c_str()) == 0 ? 0 : errno;
}

} // namespace ormivast::mcp::dosya_sistemi
