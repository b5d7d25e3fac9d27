// The program's entry point: one executable, two roles.

#include "ormivast/giris.h"

#include "ormivast/mcp_sunucu.h"

#include <iostream>

int main(int argc, char** argv) {
    ormivast::giris::detail::uygulama_kimligi();
    std::vector<std::string> argumanlar = ormivast::giris::detail::argumanlar(argc, argv);
    if (ormivast::giris::mcp_ayikla(argumanlar))
        return ormivast::mcp_sunucu::main(argumanlar);
#ifdef _WIN32
    // The Windows program is cross-built without Qt for Windows, so it has no tray role.
    std::cerr << "vantorel: the tray application is not available in this Windows build; start the MCP server with "
                 "--mcp\n";
#else
    // The tray role is not part of this build yet.
    std::cerr << "vantorel: the tray application is not available in this build; start the MCP server with --mcp\n";
#endif
    return 1;
}
