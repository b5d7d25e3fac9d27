#pragma once

// The two read-only tools that tell the client how the user is protected, in numbers only: which detection types
// are on, how many custom terms and session placeholders exist, which folders are shared, and what both roles did
// about findings over the last days. Neither returns a term, a value or any text of the user's data.

#include "ormivast/mcp/oturum.h"
#include "ormivast/mcp_protokol/protokol.h"

#include <cstdint>

namespace ormivast::mcp {

inline constexpr std::int64_t EN_AZ_GUN = 1;
inline constexpr std::int64_t EN_COK_GUN = 365;
inline constexpr std::size_t AZAMI_OLAY = 100000; // newest events an activity summary reads at most

// {"detection_types", "custom_term_count", "allowed_folders", "session_placeholders"}.
Json get_protection_status(const Oturum& oturum);
// {"days", "events", "types_in_alerts"} over the `days` days (clamped to 1..365) up to now, a rolling window.
// `days` is any JSON integer; one beyond the range of 64 bits is clamped like any other.
Json get_activity_summary(const Oturum& oturum, const Json& days);

} // namespace ormivast::mcp
