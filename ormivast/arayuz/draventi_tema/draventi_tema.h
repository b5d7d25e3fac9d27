#pragma once

// The shared theme package, as the rest of the program reaches it: the version, the token sets, the engine's
// operations, the single-colour icons and the three style-sheet components.

#include "ormivast/arayuz/draventi_tema/belirtecler.h"
#include "ormivast/arayuz/draventi_tema/bilesenler.h"
#include "ormivast/arayuz/draventi_tema/simgeler.h"
#include "ormivast/arayuz/draventi_tema/tema.h"

#include <string_view>

namespace ormivast::arayuz::draventi_tema {

// The theme package's own version; not the product's.
inline constexpr std::string_view SURUM = "1.2.1";

} // namespace ormivast::arayuz::draventi_tema
