/*
 * Drives a JSON-RPC tool server in two ways: one request line goes straight to satir_isle, which
 * returns an optional answer, or calistir runs over descriptors of files or pipes until the input
 * ends or the output fails. ornek_sunucu builds the server that most tests start from; cagri
 * builds a tools/call line for it, tek sends one line and parses the answer, and konus splits what
 * akit collected from the streams. Version choice, argument preparation and the hand-written
 * result line are also checked by calling their functions directly. Expected texts are often
 * compared whole, so member order and spacing matter.
 */
#include "ormivast/isletim.h"
#include "ormivast/mcp_protokol/json_metni.h"
#include "ormivast/mcp_protokol/protokol.h"
#include "tests/gecici_klasor.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <thread>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace ormivast::mcp {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Registration order is part of what is tested: the list test expects four tools and reads them by
// index, so a tool added or moved here changes it. The line feeds and indentation in the
// instructions and the first description must reach the client unchanged.
Sunucu ornek_sunucu() {
    Sunucu s("ornek", "line one\n  line two");
    // A parameter without a default is required; one with a default may be left out. So text must
    // be sent, while tekrar arrives as 2 when the call omits it.
    s.arac_ekle({"yankila",
                 "Echo.\n        Second line.",
                 {{"text", Tur::metin, {}}, {"tekrar", Tur::tamsayi, Json(2)}},
                 {.salt_okunur = true, .acik_dunya = false},
                 [](const Json& a) {
                     // Both keys are read without a check, because missing required arguments are
                     // refused and defaults filled in before the handler runs. The empty array
                     // shows how an empty container is printed in the result text.
                     return Json{{"text", a["text"]}, {"tekrar", a["tekrar"]}, {"bos", Json::array()}};
                 }});
    // Sets one hint and leaves the others unset, so the list test can tell an unset hint, which is
    // left out, from one set to false, which is written.
    s.arac_ekle({"liste",
                 "Lists.",
                 {{"terms", Tur::metin_dizisi, {}}, {"bayrak", Tur::mantiksal, Json(false)}},
                 {.esgucul = true},
                 [](const Json& a) {
                     return Json{{"terms", a["terms"]}, {"bayrak", a["bayrak"]}};
                 }});
    // An AracHatasi carries a message meant for the client, and its text is passed on after the
    // tool's name.
    s.arac_ekle({"reddet", "Refuses.", {}, {}, [](const Json&) -> Json { throw AracHatasi("Not a file: /x/y"); }});
    // Any other exception is reported by tool name alone; its message, here a path, must not show
    // up in the answer.
    s.arac_ekle({"patla", "Fails.", {}, {}, [](const Json&) -> Json { throw std::runtime_error("/secret/path"); }});
    return s;
}

// Runs the server over files standing in for the two streams and returns what it wrote.
std::string akit(Sunucu& s, std::string_view girdi) {
    // Declared first so that the folder object is still alive when the return expression reads the
    // output file.
    test::GeciciKlasor klasor;
    test::dosya_yaz(klasor / "girdi", girdi);
    const int giris = isletim::beklemeden_ac(klasor / "girdi");
    const int cikis = isletim::olustur(klasor / "cikti", 0600);
    // Returns once the input file is used up, so no second thread is needed. The descriptors stay
    // open for the caller to close.
    s.calistir(giris, cikis);
    isletim::kapat(giris);
    isletim::kapat(cikis);
    return test::dosya_oku(klasor / "cikti");
}

// The same, the answer lines.
std::vector<Json> konus(Sunucu& s, std::string_view girdi) {
    std::vector<Json> cevaplar;
    std::istringstream akis(akit(s, girdi));
    // getline also yields a last piece without a line feed, and no output gives an empty vector.
    // An answer with a raw line feed inside would be split here and fail to parse.
    for (std::string satir; std::getline(akis, satir);)
        cevaplar.push_back(Json::parse(satir));
    return cevaplar;
}

// Starts from a new server on each call, so nothing carries over between requests. A missing
// answer is recorded as a failure and gives a null value instead of reading an empty optional.
Json tek(std::string_view istek) {
    Sunucu s = ornek_sunucu();
    const auto cevap = s.satir_isle(istek);
    EXPECT_TRUE(cevap.has_value()) << istek;
    return cevap ? Json::parse(*cevap) : Json();
}

// The id is fixed at 5, which callers may check. The returned line has no line feed at its end, so
// it suits satir_isle as it is, and callers that go through the streams add one.
std::string cagri(std::string_view arac, const Json& argumanlar) {
    return satir({{"jsonrpc", "2.0"},
                  {"id", 5},
                  {"method", "tools/call"},
                  {"params", {{"name", arac}, {"arguments", argumanlar}}}});
}

// Comparing the whole dump pins the member order as well as the values. The id 0 must be echoed as
// a real id, not taken for a missing one.
TEST(McpKatmani, BaslatmaKimligiTalimatiVeSurumuVerir) {
    const Json c = tek(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-06-18",)"
                       R"("capabilities":{},"clientInfo":{"name":"t","version":"0"}}})");
    EXPECT_EQ(c.dump(), R"({"jsonrpc":"2.0","id":0,"result":{"protocolVersion":"2025-06-18","capabilities":)"
                        R"({"tools":{"listChanged":false}},"serverInfo":{"name":"ornek","version":""},)"
                        R"("instructions":"line one\n  line two"}})");
}

// A supported version is echoed and any other gets the newest one: 2024-10-07 is a well-formed
// date but not in the supported set, so 2025-11-25 comes back.
TEST(McpKatmani, SurumPazarligi) {
    for (auto [istenen, beklenen] :
         std::vector<std::pair<std::string_view, std::string_view>>{{"2024-11-05", "2024-11-05"},
                                                                    {"2025-03-26", "2025-03-26"},
                                                                    {"2025-06-18", "2025-06-18"},
                                                                    {"2025-11-25", "2025-11-25"},
                                                                    {"2024-10-07", "2025-11-25"},
                                                                    {"1999-01-01", "2025-11-25"},
                                                                    {"", "2025-11-25"}})
        EXPECT_EQ(surum_sec(istenen), beklenen) << istenen;
    // Leaving the version out is not negotiated like an unknown one; it is an invalid parameter.
    EXPECT_EQ(tek(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})")["error"]["code"], -32602);
}

TEST(McpKatmani, HatalarVeKimlikYankisi) {
    // kimlik is the id expected back, with null where the request had none that could be used.
    struct Durum {
        std::string_view istek;
        Json kimlik;
        int kod;
    };
    // A string or integer id is echoed even when the rest of the request is bad: version 1.0 with
    // id 3 still answers to 3. A fraction or an explicit null is no usable id, so the error
    // carries null. A batch is refused as a whole, with one error and not one per element.
    for (const Durum& d : std::vector<Durum>{
             {"{not json", nullptr, -32700},
             {R"([{"jsonrpc":"2.0","id":1,"method":"ping"}])", nullptr, -32600},
             {R"("ping")", nullptr, -32600},
             {R"({"jsonrpc":"2.0","id":0,"method":"resources/list"})", 0, -32601},
             {R"({"jsonrpc":"2.0","id":"a-1","method":"nope"})", "a-1", -32601},
             {R"({"jsonrpc":"1.0","id":3,"method":"ping"})", 3, -32600},
             {R"({"id":3,"method":"ping"})", 3, -32600},
             {R"({"jsonrpc":"2.0","id":3})", 3, -32600},
             {R"({"jsonrpc":"2.0","id":3,"method":7})", 3, -32600},
             {R"({"jsonrpc":"2.0","id":1.5,"method":"ping"})", nullptr, -32600},
             {R"({"jsonrpc":"2.0","id":null,"method":"ping"})", nullptr, -32600},
             {R"({"jsonrpc":"2.0","id":4,"method":"ping","params":[1]})", 4, -32602},
             {R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{}})", 4, -32602},
             {R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"liste","arguments":[]}})", 4, -32602},
         }) {
        const Json c = tek(d.istek);
        // Exactly three members, so an error answer cannot carry a result beside its error.
        EXPECT_EQ(c.size(), 3u) << d.istek;
        EXPECT_EQ(c["jsonrpc"], "2.0") << d.istek;
        EXPECT_EQ(c["id"], d.kimlik) << d.istek;
        EXPECT_EQ(c["error"]["code"], d.kod) << d.istek;
    }
}

// A JavaScript client cuts an emoji in two and sends a lone surrogate escape: the request is answered, the surrogate
// read as one replacement character.
TEST(McpKatmani, YalnizVekilKacisiliIstekCevaplanir) {
    // In a raw string the escapes reach the parser as JSON escapes. The high half is followed by a
    // space and the low half ends the text, so neither finds a partner and each becomes its own
    // U+FFFD, the bytes EF BF BD.
    const Json c = tek(R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{"name":"yankila",)"
                       R"("arguments":{"text":"a\ud83d b \udc00"}}})");
    EXPECT_EQ(c["id"], 9);
    ASSERT_TRUE(c.contains("result")) << c.dump();
    // The tool's result is JSON printed into a text item, so it has to be parsed a second time.
    const Json sonuc = Json::parse(c["result"]["content"][0]["text"].get<std::string>());
    EXPECT_EQ(sonuc["text"], "a\xEF\xBF\xBD b \xEF\xBF\xBD");
}

TEST(McpKatmani, BildirimVeYanitlarCevapsizKalir) {
    Sunucu s = ornek_sunucu();
    // Without an id there is nobody to answer, so even a malformed method such as 42 or a real one
    // such as tools/list stays silent. The message with id 9 has a result and no method: it is a
    // reply from the client, not a request. Blank lines are skipped, a lone carriage return
    // included.
    for (std::string_view ileti : {R"({"jsonrpc":"2.0","method":"notifications/initialized"})",
                                   R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":1}})",
                                   R"({"jsonrpc":"2.0","method":"tools/list"})", R"({"method":42})",
                                   R"({"jsonrpc":"2.0","id":9,"result":{}})", "", "  \r"})
        EXPECT_FALSE(s.satir_isle(ileti).has_value()) << ileti;
}

TEST(McpKatmani, Cerceveleme) {
    Sunucu s = ornek_sunucu();
    // Six lines go in and four answers come out: the notification and the empty line give none.
    // Lines may end in a line feed alone or with a carriage return before it, and the last one is
    // served at the end of input without either.
    const std::string girdi = std::string(R"({"jsonrpc":"2.0","id":1,"method":"ping","params":{"x":"a)") + "\xff\xfe" +
                              R"("}})" + "\n" + // invalid UTF-8 inside a text: replaced, still served
                              "\xc3(\n" +       // not JSON at all: a parse error, and the loop goes on
                              R"({"jsonrpc":"2.0","method":"notifications/initialized"})"
                              "\r\n" +
                              "\n" +
                              R"({"jsonrpc":"2.0","id":2,"method":"ping"})"
                              "\r\n" +
                              R"({"jsonrpc":"2.0","id":3,"method":"ping"})"; // no final line feed
    const std::vector<Json> c = konus(s, girdi);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0], Json::parse(R"({"jsonrpc":"2.0","id":1,"result":{}})"));
    EXPECT_EQ(c[1]["error"]["code"], -32700);
    EXPECT_EQ(c[2]["id"], 2);
    EXPECT_EQ(c[3]["id"], 3);
}

// A line several reads long is put together whole, its room grown on the way, and the lines after it follow.
TEST(McpKatmani, BirkacOkumalikSatirButunOkunur) {
    Sunucu s = ornek_sunucu();
    std::string uzun;
    // Stops once the text has reached 5 << 20 = 5242880 bytes. The test sets no line limit, so the
    // default one must lie above this for the ping to be answered.
    for (int i = 0; uzun.size() < (5u << 20); ++i)
        uzun += "satir " + std::to_string(i) + " ";
    const std::string girdi = satir({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "ping"}, {"params", {{"x", uzun}}}}) +
                              "\n" + R"({"jsonrpc":"2.0","id":2,"method":"ping"})" + "\n";
    const std::vector<Json> c = konus(s, girdi);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0], Json::parse(R"({"jsonrpc":"2.0","id":1,"result":{}})"));
    EXPECT_EQ(c[1]["id"], 2);
}

// Over the streams each answer is written in the room the one before it left, unless that was large: every line is
// still the answer of its call alone, after a longer answer and after a shorter one, from a tool that writes its
// result and from one that returns it.
TEST(McpKatmani, ArdisikCevaplarKendiCagrilarininCevabidir) {
    const auto sunucu = [] {
        Sunucu s = ornek_sunucu();
        // The returning handler is left empty and yaz is set instead, which gives the tool the
        // output string to write into.
        Arac yazan{"yazan", "Writes.", {{"text", Tur::metin, {}}}, {}, {}};
        yazan.yaz = [](std::string& cikis, const Json& a) {
            json_metni::metin_olarak_yaz(cikis, Json{{"text", a["text"]}}, 2);
        };
        s.arac_ekle(std::move(yazan));
        return s;
    };
    // The sizes run 1500000, 300000, 1, 70000, 1, 70000 and then a short error, so long and short
    // answers alternate, and bytes left over from a longer answer would show up in the shorter one
    // after it.
    const std::string cok_uzun(1500000, 'c'), uzun(300000, 'u'), orta(70000, 'o');
    const std::vector<std::string> istekler = {cagri("yazan", {{"text", cok_uzun}}), // its room is not kept
                                               cagri("yazan", {{"text", uzun}}),     cagri("yazan", {{"text", "k"}}),
                                               cagri("yankila", {{"text", orta}}),   cagri("yankila", {{"text", "x"}}),
                                               cagri("yazan", {{"text", orta}}),     cagri("reddet", Json::object())};
    std::string girdi, beklenen;
    for (const std::string& istek : istekler) {
        girdi += istek + "\n";
        // The expected line comes from a server that has answered nothing before, so no earlier
        // answer can have shaped it.
        Sunucu tek_basina = sunucu();
        beklenen += *tek_basina.satir_isle(istek) + "\n";
    }
    Sunucu s = sunucu();
    // Compared as a plain truth value, so a failure does not print strings of more than a million
    // characters.
    EXPECT_TRUE(akit(s, girdi) == beklenen);
}

TEST(McpKatmani, AsiriUzunSatirAtlanirSonrakiIslenir) {
    Sunucu s = ornek_sunucu();
    // The first line is 250000 bytes against a limit of 100000. It must give one parse error for
    // the whole line, not one for each stretch of it, and reading must resume right after its line
    // feed.
    s.azami_satir_ayarla(100000);
    std::string girdi(250000, 'x');
    girdi += "\n{\"jsonrpc\":\"2.0\",\"id\":7,\"method\":\"ping\"}\n";
    const std::vector<Json> c = konus(s, girdi);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0]["error"]["code"], -32700);
    EXPECT_EQ(c[1]["id"], 7);
}

TEST(McpKatmani, DerinIcIceGirdiCokertmez) {
    // With 200000 levels, a parser or a destructor that recursed once per level could run out of
    // stack. The ping itself does not use the value, so the answer is still an empty object.
    const std::string derin = R"({"jsonrpc":"2.0","id":1,"method":"ping","params":{"a":)" + std::string(200000, '[') +
                              std::string(200000, ']') + "}}";
    EXPECT_EQ(tek(derin)["result"], Json::object());
    // Inside a tool call's arguments too, as an unknown argument (dropped) and as a known one (refused).
    const std::string ic = std::string(200000, '[') + std::string(200000, ']');
    const Json bilinmeyen = tek(R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"yankila",)"
                                R"("arguments":{"text":"t","fazla":)" +
                                ic + "}}}");
    EXPECT_EQ(bilinmeyen["result"]["isError"], false);
    // The type check refuses the value by its outermost type, so the message says array and
    // repeats nothing of the content.
    const Json bilinen = tek(R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"yankila",)"
                             R"("arguments":{"text":)" +
                             ic + "}}}");
    EXPECT_EQ(bilinen["result"]["content"][0]["text"],
              "Error executing tool yankila: invalid arguments: text: expected string, got array");
}

TEST(McpKatmani, AracListesiSirayiSemayiVeIpuclariniVerir) {
    const Json araclar = tek(R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})")["result"]["tools"];
    ASSERT_EQ(araclar.size(), 4u);
    // A default shows up in the schema and also keeps its parameter out of the required list, so
    // only text is listed there.
    EXPECT_EQ(araclar[0].dump(), R"({"name":"yankila","description":"Echo.\n        Second line.","inputSchema":)"
                                 R"({"type":"object","properties":{"text":{"type":"string"},"tekrar":)"
                                 R"({"type":"integer","default":2}},"required":["text"]},"annotations":)"
                                 R"({"readOnlyHint":true,"openWorldHint":false}})");
    EXPECT_EQ(araclar[1]["inputSchema"]["properties"]["terms"].dump(), R"({"type":"array","items":{"type":"string"}})");
    EXPECT_EQ(araclar[1]["annotations"].dump(), R"({"idempotentHint":true})");
    // Without parameters the properties object stays, empty, while the required list is left out.
    // In the same way a tool with no hints has no annotations member at all.
    EXPECT_EQ(araclar[2]["inputSchema"].dump(), R"({"type":"object","properties":{}})");
    EXPECT_FALSE(araclar[2].contains("annotations"));
}

TEST(McpKatmani, AracSonucuIkiBoslukluJsonMetnidir) {
    const Json c = tek(cagri("yankila", {{"text", "é ✓ 😀"}}));
    EXPECT_EQ(c["id"], 5);
    // tekrar was not sent, so the 2 is its default. Characters outside ASCII stay as UTF-8 and are
    // not escaped, and the empty array stays on one line.
    EXPECT_EQ(c["result"].dump(), Json({{"content",
                                         {{{"type", "text"},
                                           {"text", "{\n  \"text\": \"é ✓ 😀\",\n  \"tekrar\": 2,\n"
                                                    "  \"bos\": []\n}"}}}},
                                        {"isError", false}})
                                      .dump());
}

TEST(McpKatmani, AracHatalariIstemcininGorduguMetinler) {
    // A failing tool is still a successful JSON-RPC answer: the failure sits in the result with
    // isError set. This holds for an unknown tool too, unlike an unknown method, which gives a
    // protocol error.
    const auto metin = [](const std::string& istek) {
        const Json c = tek(istek)["result"];
        EXPECT_EQ(c["isError"], true) << istek;
        return c["content"][0]["text"].get<std::string>();
    };
    EXPECT_EQ(metin(cagri("reddet", Json::object())), "Error executing tool reddet: Not a file: /x/y");
    EXPECT_EQ(metin(cagri("patla", Json::object())), "Error executing tool patla");
    EXPECT_EQ(metin(cagri("yok_boyle", Json::object())), "Unknown tool: yok_boyle");
    EXPECT_EQ(metin(cagri("yankila", Json::object())),
              "Error executing tool yankila: invalid arguments: text: required");
    // The problems are gathered and joined in the order of the parameters instead of stopping at
    // the first. The text "3" is not turned into a number for an integer parameter.
    EXPECT_EQ(metin(cagri("yankila", {{"text", 5}, {"tekrar", "3"}})),
              "Error executing tool yankila: invalid arguments: text: expected string, got integer; tekrar: "
              "expected integer, got string");
    // One element of the wrong type is enough to refuse the list. The message names the type of
    // the whole value, hence the odd-looking array against array.
    EXPECT_EQ(metin(cagri("liste", {{"terms", {"a", 1}}})),
              "Error executing tool liste: invalid arguments: terms: expected array of strings, got array");
}

TEST(McpKatmani, ArgumanlarinOnAyristirmasi) {
    const std::vector<Parametre> p{{"terms", Tur::metin_dizisi, {}}, {"text", Tur::metin, Json("v")}};
    // Some clients send a list as text holding JSON, so for a list parameter such a text is
    // parsed. Here it becomes the two elements, the unknown fazla is dropped and text takes its
    // default v.
    EXPECT_EQ(detail::argumanlari_hazirla(p, {{"terms", R"(["a","b"])"}, {"fazla", 1}}),
              Json({{"terms", {"a", "b"}}, {"text", "v"}}));
    // A text meant as a text is never parsed, and a text that is not JSON stays a text (and then fails).
    EXPECT_EQ(detail::argumanlari_hazirla(p, {{"terms", Json::array()}, {"text", "[1]"}})["text"], "[1]");
    EXPECT_THROW(detail::argumanlari_hazirla(p, {{"terms", "[a"}}), AracHatasi);
    // Both this text and the next are valid JSON but do not parse to a list, so they are refused
    // just like the broken one above.
    EXPECT_THROW(detail::argumanlari_hazirla(p, {{"terms", "null"}}), AracHatasi);
    EXPECT_THROW(detail::argumanlari_hazirla(p, {{"terms", "\"a\""}}), AracHatasi);
    // Arguments that are left out entirely count as an empty object.
    Sunucu s = ornek_sunucu();
    // The same parsing seen through a whole call: the text for terms arrives at the handler as a
    // list with one element, and bayrak is filled in as false.
    const Json c = Json::parse(*s.satir_isle(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":)"
                                             R"({"name":"liste","arguments":{"terms":"[\"x\"]"}}})"));
    EXPECT_EQ(c["result"]["content"][0]["text"], "{\n  \"terms\": [\n    \"x\"\n  ],\n  \"bayrak\": false\n}");
}

TEST(McpKatmani, AracSatiriSonucuBirMetinOgesiOlarakYazar) {
    // The line is written by hand for speed; it must be the one the message as a value gives.
    const auto beklenen = [](const Json& kimlik, const std::string& metin, bool hata) {
        // Builds the reference line through the ordinary serializer, so a change to the
        // hand-written form that alters even one byte is caught.
        return satir(
            {{"jsonrpc", "2.0"},
             {"id", kimlik},
             {"result", {{"content", Json::array({{{"type", "text"}, {"text", metin}}})}, {"isError", hata}}}});
    };
    // Mixes what is hard to escape: quotes, line feed, tab, backslash, a control character, a
    // two-byte character and a stray byte that is not UTF-8. The object is printed as text and
    // then quoted again, so a quote inside it is escaped once by each step.
    const Json nesne = {
        {"masked", "a \"b\"\n\tc\\ \x01 \xC3\xA7 \xFF"}, {"counts", {{"EMAIL", 2}}}, {"bos", Json::array()}};
    // The id is written by hand too, so the negative number and the string with a quote inside
    // check its sign and its escaping.
    for (const Json& kimlik : {Json(0), Json(-7), Json("k\"1")}) {
        EXPECT_EQ(arac_satiri(kimlik, {nesne, {}}), beklenen(kimlik, json_metni::yazi(nesne, 2), false));
        // When an error text is given it takes the place of the value, and isError becomes true.
        EXPECT_EQ(arac_satiri(kimlik, {{}, "Error executing tool x: \"quoted\"\n"}),
                  beklenen(kimlik, "Error executing tool x: \"quoted\"\n", true));
    }
}

#ifndef _WIN32 // on Windows the input counts as quiet at once
// What the tools keep between calls is given up once the client has been quiet for a moment after an answer, and
// not before the first answer; so is the room the answer left for the next.
TEST(McpKatmani, BostayaIslevCevaptanSonraSessizlikteCagrilir) {
    Sunucu s = ornek_sunucu();
    // Atomic because the callback runs on the server's thread while this one reads the count.
    std::atomic<int> cagrilar{0};
    s.bostayken([&] { ++cagrilar; });
    int girdi[2], cikti[2];
    ASSERT_EQ(::pipe(girdi), 0);
    ASSERT_EQ(::pipe(cikti), 0);
    // The server reads from girdi[0] and writes to cikti[1]; the test holds the opposite ends.
    std::thread sunucu([&] { s.calistir(girdi[0], cikti[1]); });
    // A quiet spell before any request, which must not trigger the callback.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(cagrilar, 0);
    const std::string istek = cagri("yankila", {{"text", std::string(100000, 'y')}}) + "\n";
    ASSERT_EQ(::write(girdi[1], istek.data(), istek.size()), static_cast<ssize_t>(istek.size()));
    std::string cevap;
    // The answer is longer than one read can take, so pieces are joined until the line feed. Line
    // feeds within the JSON are escaped, so a raw one marks the end.
    while (!cevap.ends_with('\n')) {
        char parca[65536];
        const ssize_t n = ::read(cikti[0], parca, sizeof parca);
        ASSERT_GT(n, 0);
        cevap.append(parca, static_cast<std::size_t>(n));
    }
    // Polls for at most 200 * 25 ms = 5 s and leaves as soon as the callback has run, so a slow
    // machine gets time without delaying a fast one.
    for (int i = 0; i < 200 && cagrilar == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(cagrilar, 1);
    // Closing the writing end gives the server its end of input; without it calistir would keep
    // waiting and the join would not return.
    isletim::kapat(girdi[1]);
    sunucu.join();
    // The end of input must not count as another quiet spell. The room is read only after the
    // join, when the server's thread no longer touches it; the answer of over 100000 bytes would
    // otherwise have left far more than 1000.
    EXPECT_EQ(cagrilar, 1);
    EXPECT_LT(s.cevap_odasi(), 1000u);
    for (const int fd : {girdi[0], cikti[0], cikti[1]})
        isletim::kapat(fd);
}
#endif

TEST(McpKatmani, KapaliCiktiDongunuBitirir) {
    Sunucu s = ornek_sunucu();
    int boru[2];
#ifdef _WIN32
    ASSERT_EQ(_pipe(boru, 4096, _O_BINARY), 0);
#else
    ASSERT_EQ(::pipe(boru), 0);
#endif
    // With the reading end closed before the server starts, its first write already fails. The
    // second request gives the loop something left to read, so stopping is due to the failed write
    // and not to the input running out.
    isletim::kapat(boru[0]);
    test::GeciciKlasor klasor;
    test::dosya_yaz(klasor / "girdi", R"({"jsonrpc":"2.0","id":1,"method":"ping"})"
                                      "\n"
                                      R"({"jsonrpc":"2.0","id":2,"method":"ping"})"
                                      "\n");
    const int giris = isletim::beklemeden_ac(klasor / "girdi");
#ifdef SIGPIPE
    // By default SIGPIPE would end the whole test process at that write. Ignored, it lets the
    // write return an error that the server can act on; the earlier handler is put back afterwards
    // for the other tests.
    auto eski = std::signal(SIGPIPE, SIG_IGN);
#endif
    s.calistir(giris, boru[1]); // returns instead of looping or dying
#ifdef SIGPIPE
    std::signal(SIGPIPE, eski);
#endif
    isletim::kapat(giris);
    isletim::kapat(boru[1]);
    SUCCEED();
}

} // namespace
} // namespace ormivast::mcp
