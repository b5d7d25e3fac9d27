#pragma once

// The limits the tools of the --mcp role hold a client to. They are the role's own figures, so they keep its
// namespace; the tools read them here, below the server that composes them.

#include <cstddef>

namespace ormivast::mcp_sunucu {

inline constexpr std::size_t AZAMI_DOSYA = 2000000;     // bytes read_file_masked reads at most
inline constexpr std::size_t AZAMI_TERIM = 500;         // terms one add_custom_terms call may pass
inline constexpr std::size_t AZAMI_TERIM_UZUNLUK = 200; // code points of one term passed to add_custom_terms

} // namespace ormivast::mcp_sunucu
