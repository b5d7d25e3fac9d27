#include "ormivast/giris.h"

#ifdef ORMIVAST_TEPSI
#include "ormivast/main_modul.h"

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <system_error>
#endif

namespace ormivast::giris::detail {

void uygulama_kimligi() noexcept {}

std::vector<std::string> argumanlar(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

#ifdef ORMIVAST_TEPSI
int tepsi_calistir(int argc, char** argv) {
    namespace fs = std::filesystem;
    // The kernel's own record of the executable (symbolic links resolved), not argv[0], which the caller chooses.
    std::error_code hata;
    const fs::path program = fs::read_symlink("/proc/self/exe", hata);
    if (hata) {
        std::fputs("vantorel: cannot load the tray application: the program's own folder is unknown\n", stderr);
        return 1;
    }
    // An absolute path: dlopen searches nothing, so no environment variable or current folder picks the code.
    const fs::path modul = program.parent_path() / ORMIVAST_TEPSI_MODULU;
    // Never closed: the toolkit leaves exit handlers behind that run after `main` returns.
    void* tutamac = ::dlopen(modul.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!tutamac) {
        std::fprintf(stderr, "vantorel: cannot load the tray application: %s\n", ::dlerror());
        return 1;
    }
    auto* giris = reinterpret_cast<main::ModulGirisi*>(::dlsym(tutamac, main::MODUL_GIRISI));
    if (!giris) {
        std::fprintf(stderr, "vantorel: cannot load the tray application: %s has no entry point %s\n", modul.c_str(),
                     main::MODUL_GIRISI);
        return 1;
    }
    return giris(argc, argv);
}
#endif

} // namespace ormivast::giris::detail
