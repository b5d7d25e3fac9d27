// One line from a client into the JSON-RPC server, which has a tool of each parameter kind and two that fail: the
// server never throws, answers with exactly one line of JSON-RPC 2.0, echoes the request's id, and never falls back
// to "Internal error", which only an unforeseen failure gives.

#include "ormivast/mcp_protokol/protokol.h"

#include "fuzz/ortak.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/mcp_protokol/json_metni.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using ormivast::fuzz::gerek;
using namespace ormivast::mcp;

Sunucu& sunucu() {
    static Sunucu s = [] {
        Sunucu s("fuzz", "Instructions.");
        s.arac_ekle({"yankila",
                     "Echoes its arguments.",
                     {{"text", Tur::metin, {}},
                      {"sayi", Tur::tamsayi, Json(2)},
                      {"terms", Tur::metin_dizisi, Json::array()},
                      {"bayrak", Tur::mantiksal, Json(false)}},
                     {.salt_okunur = true},
                     [](const Json& a) { return a; }});
        s.arac_ekle({"reddet", "Refuses.", {}, {}, [](const Json&) -> Json { throw AracHatasi("Refused."); }});
        s.arac_ekle({"patla", "Fails.", {}, {}, [](const Json&) -> Json { throw std::runtime_error("failure"); }});
        return s;
    }();
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
    const std::string_view satir(reinterpret_cast<const char*>(veri), boyut);
    const std::optional<std::string> cevap = sunucu().satir_isle(satir);
    if (!cevap)
        return 0;
    gerek(cevap->find_first_of("\r\n") == std::string::npos, "an answer is one line");
    gerek(ormivast::cekirdek::metin::utf8_gecerli_mi(*cevap), "an answer is UTF-8");
    const Json c = Json::parse(*cevap, nullptr, false);
    gerek(c.is_object() && c.value("jsonrpc", "") == "2.0" && c.contains("id"), "an answer is a JSON-RPC response");
    gerek(c.contains("result") != c.contains("error"), "an answer holds a result or an error");
    if (c.contains("error"))
        gerek(c["error"].value("code", 0) != -32603, "no request ends in an internal error");

    // The id of a request read as the server reads it comes back unchanged.
    Json istek = json_metni::oku(satir);
    if (istek.is_discarded())
        istek = json_metni::oku(ormivast::cekirdek::metin::utf8_onar(satir));
    if (istek.is_object() && istek.contains("id") && !c["id"].is_null())
        gerek(c["id"] == istek["id"], "an answer carries the request's id");
    return 0;
}
