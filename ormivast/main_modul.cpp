// The tray module's only export: the tray role's start-up (main.cpp) behind a C entry point.

#include "ormivast/main_modul.h"

#include "ormivast/main.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) int ormivast_tepsi_main(int argc, char** argv) {
    // The application object keeps a reference to argc for its whole life, which ends before this call does.
    return ormivast::main::main(argc, argv);
}

static_assert(std::is_same_v<decltype(ormivast_tepsi_main), ormivast::main::ModulGirisi>);
