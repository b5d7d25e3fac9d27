// The program's entry point: one executable, two roles.

#include "ormivast/giris.h"

#include "ormivast/mcp_sunucu.h"
#ifndef ORMIVAST_TEPSI
#include <iostream>
#endif

int main(int argc, char** argv) {
    ormivast::giris::detail::uygulama_kimligi();
    std::vector<std::string> argumanlar = ormivast::giris::detail::argumanlar(argc, argv);
    if (ormivast::giris::mcp_ayikla(argumanlar))
        return ormivast::mcp_sunucu::main(argumanlar);
#ifdef ORMIVAST_TEPSI
    return ormivast::giris::detail::tepsi_calistir(argc, argv);
#else
    // The Windows program is cross-built without Qt for Windows, so it has the --mcp role alone.
    std::cerr << "vantorel: the tray application is not available in this Windows build; start the MCP server with "
                 "--mcp\n";
    return 1;
#endif
}
