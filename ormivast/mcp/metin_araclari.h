#pragma once

// The two tools that work on a text the client passes in: `scan_text` says what kinds of sensitive data it holds
// and where, `mask_text` returns it with every value replaced by a session placeholder. Neither result ever holds a
// value, and neither touches a file other than the settings read and, for a masking, the event log.

#include "ormivast/mcp/oturum.h"
#include "ormivast/mcp_protokol/protokol.h"

#include <string_view>

namespace ormivast::mcp {

// {"findings": [{"type", "start", "end"}...], "counts": {type: n}}; offsets in code points. Changes nothing.
Json scan_text(const Oturum& oturum, std::string_view text);
// Appends what `json_metni::metin_olarak_yaz(cikis, scan_text(oturum, text), 2)` would, written straight from the
// findings in one allocation.
void scan_text_yaz(std::string& cikis, const Oturum& oturum, std::string_view text);
// {"masked": text, "counts": {type: n}}; grows the session's mapping and writes the event "maskele" when
// something was masked.
Json mask_text(Oturum& oturum, std::string_view text);

} // namespace ormivast::mcp
