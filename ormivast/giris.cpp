// The program's entry point: one executable, two roles.

#include "ormivast/giris.h"

#include "ormivast/mcp_sunucu.h"

#include <iostream>

int main(int argc, char** argv) {
    ormivast::giris::detail::uygulama_kimligi();
    std::vector<std::string> argumanlar = ormivast::giris::detail::argumanlar(argc, argv);
    if (ormivast::giris::mcp_ayikla(argumanlar))
        return ormivast::mcp_sunucu::main(argumanlar);
    // The tray role is not part of this build yet.
    std::cerr << "vantorel: the tray application is not available in this build; start the MCP server with --mcp\n";
    return 1;
}
