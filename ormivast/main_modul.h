#pragma once

// The tray role as a shared module of its own, which the executable loads from its own folder only when the tray
// role is asked for: the --mcp role's process then never maps Qt or the libraries below it. The module exports one
// C function, `ormivast_tepsi_main`, and nothing else; its copies of our static libraries stay hidden, so they
// neither interpose with the executable's nor are reached from it. Qt-free, for the entry point's sake.

namespace ormivast::main {

// The entry point's type: the whole command line, as `main` got it; returns the tray role's exit status.
using ModulGirisi = int(int argc, char** argv);

// The name the executable looks the entry point up by.
inline constexpr char MODUL_GIRISI[] = "ormivast_tepsi_main";

} // namespace ormivast::main
