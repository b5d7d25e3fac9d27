#pragma once

// The three tools that act outside the conversation on the user's behalf: `copy_restored_to_clipboard` puts a text
// with the real values on the clipboard, `add_custom_terms` and `enable_detection_types` change the settings file
// shared with the tray role. The settings tools can only raise protection (add a term, switch a type on), and no
// result ever holds a restored value or a term.

#include "ormivast/mcp/metin_hazirligi.h"
#include "ormivast/mcp/oturum.h"
#include "ormivast/mcp_protokol/protokol.h"

#include <string>
#include <string_view>
#include <vector>

namespace ormivast::mcp {

// {"restored", "unknown_placeholders"}; writes the event "geri_coz" once the clipboard holds the text. The text's
// code points come from `hazirlik` when it has them.
Json copy_restored_to_clipboard(Oturum& oturum, std::string_view text, MetinHazirligi* hazirlik = nullptr);
// {"added", "total"}: the terms appended to the stored ones, cleaned; the settings file is saved in every case.
Json add_custom_terms(const Oturum& oturum, const std::vector<std::string>& terms);
// {"enabled", "still_disabled"}: the named types taken off the switched-off list; the file is saved in every case.
Json enable_detection_types(const Oturum& oturum, const std::vector<std::string>& types);

namespace detail {

// A list of texts in bracket notation: ['a', 'b']. An entry holding a single quote and no double quote is put in
// double quotes; backslashes, the enclosing quote and control characters are escaped (\\, \', \n, \r, \t, \xhh,
// \u2028).
std::string liste_yazisi(const std::vector<std::string>& ogeler);

} // namespace detail

} // namespace ormivast::mcp
