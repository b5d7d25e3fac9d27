// The program's entry point: one executable, two roles.

#include "ormivast/giris.h"

#include "ormivast/main.h"
#include "ormivast/mcp_sunucu.h"

int main(int argc, char** argv) {
    ormivast::giris::detail::uygulama_kimligi();
    std::vector<std::string> argumanlar = ormivast::giris::detail::argumanlar(argc, argv);
    if (ormivast::giris::mcp_ayikla(argumanlar))
        return ormivast::mcp_sunucu::main(argumanlar);
    return ormivast::main::main(argc, argv);
}
