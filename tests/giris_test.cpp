/*
 * Checks mcp_ayikla against a table: only an argument that is exactly "--mcp" counts, and just the
 * first one is removed, with the rest kept in order.
 */
#include "ormivast/giris.h"

#include <gtest/gtest.h>

namespace ormivast::giris {
namespace {

TEST(Giris, RolSecimi) {
    struct Durum {
        std::vector<std::string> argumanlar;
        bool mcp;
        std::vector<std::string> kalan;
    };
    for (const Durum& d : std::vector<Durum>{
             {{}, false, {}},
             {{"--mcp"}, true, {}},
             {{"--kok", "A", "--mcp", "--kok", "B"}, true, {"--kok", "A", "--kok", "B"}},
             {{"--mcp", "--mcp"}, true, {"--mcp"}},
             {{"--MCP"}, false, {"--MCP"}},
             {{"--mcp=1", "-mcp", "--mcp "}, false, {"--mcp=1", "-mcp", "--mcp "}},
         }) {
        // A copy, because mcp_ayikla edits the list it is given.
        std::vector<std::string> a = d.argumanlar;
        EXPECT_EQ(mcp_ayikla(a), d.mcp);
        EXPECT_EQ(a, d.kalan);
    }
}

} // namespace
} // namespace ormivast::giris
