#pragma once

// The two tools that let the client work on text files in the allowed folders without seeing their sensitive
// values: `read_file_masked` returns a file's text masked with the session's placeholders, `write_file_restored`
// puts the real values back and writes the result, keeping the line endings and byte-order mark of the file it
// replaces. The restored text never goes back to the client.
//
// A write goes through a temporary file of its own (created exclusively, with a unique name, beside the target and
// inside an allowed folder), which then replaces the target in one step, so a reader sees the old file or the new
// one whole. The temporary file is removed on every failure, since it holds the restored values in the clear.

#include "ormivast/mcp/dosya_sistemi.h"
#include "ormivast/mcp/metin_hazirligi.h"
#include "ormivast/mcp/oturum.h"
#include "ormivast/mcp_protokol/protokol.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace ormivast::mcp {

// {"path", "content", "counts"}: the file as UTF-8 text, byte-order mark dropped, CR LF and lone CR read as LF,
// masked. Grows the session's mapping and writes the event "maskele" when something was masked.
Json read_file_masked(Oturum& oturum, std::string_view path);
// Appends what `json_metni::metin_olarak_yaz(cikis, read_file_masked(oturum, path), 2)` would, the masked text
// escaped straight into `cikis` in one allocation.
void read_file_masked_yaz(std::string& cikis, Oturum& oturum, std::string_view path);

// {"path", "restored", "unknown_placeholders"}: writes `content` with the session's placeholders restored. An
// existing target is replaced only with `overwrite`; its CR LF endings, byte-order mark and (on POSIX) mode are
// kept. Writes the event "geri_coz" on every successful write. The content's code points come from `hazirlik` when
// it has them.
Json write_file_restored(Oturum& oturum, std::string_view path, std::string_view content, bool overwrite,
                         MetinHazirligi* hazirlik = nullptr);

namespace detail {

// The temporary file's name ends with this.
inline constexpr std::string_view GECICI_EK = ".omtmp";

struct Bicim {
    bool crlf = false; // lines end with CR LF
    bool bom = false;  // the file starts with a UTF-8 byte-order mark
};

// The form of the file open on `fd`, read from its start in pieces of `parca` bytes; reading stops as soon as a
// CR LF pair has been seen (and the first three bytes are known). Raises OsHatasi when reading fails.
Bicim bicim_oku(int fd, std::size_t parca = 64 * 1024);

// CR LF and lone CR as LF.
std::string lf_yap(std::string_view metin);
// The same in place on `metin` from `bas` on: the text with LF line ends, a view into `metin`.
std::string_view lf_yap_yerinde(std::string& metin, std::size_t bas);

// The bytes to write for `metin`: the byte-order mark when chosen, then the text with every line end (LF, CR LF or
// a lone CR) written as the chosen ending, so no CR is ever doubled before an LF.
std::string dosya_baytlari(std::string_view metin, Bicim bicim);

// The step that moves the written temporary file onto the target (dosya_sistemi.h).
using dosya_sistemi::HEDEF_VAR;
using dosya_sistemi::tasi;

} // namespace detail

} // namespace ormivast::mcp
