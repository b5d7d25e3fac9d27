#pragma once

// The two tools that work on a text the client passes in: `scan_text` says what kinds of sensitive data it holds
// and where, `mask_text` returns it with every value replaced by a session placeholder. Neither result ever holds a
// value, and neither touches a file other than the settings read and, for a masking, the event log.

#include "ormivast/mcp/metin_hazirligi.h"
#include "ormivast/mcp/oturum.h"
#include "ormivast/mcp_protokol/protokol.h"

#include <string>
#include <string_view>

namespace ormivast::mcp {

// {"findings": [{"type", "start", "end"}...], "counts": {type: n}}; offsets in code points. Changes nothing.
Json scan_text(const Oturum& oturum, std::string_view text);
// Appends what `json_metni::metin_olarak_yaz(cikis, scan_text(oturum, text), 2)` would, written straight from the
// findings in one allocation. The text's code points come from `hazirlik` when it has them.
void scan_text_yaz(std::string& cikis, const Oturum& oturum, std::string_view text, MetinHazirligi* hazirlik = nullptr);
// {"masked": text, "counts": {type: n}}; grows the session's mapping and writes the event "maskele" when
// something was masked. The text's code points come from `hazirlik` when it has them.
Json mask_text(Oturum& oturum, std::string_view text, MetinHazirligi* hazirlik = nullptr);

} // namespace ormivast::mcp
