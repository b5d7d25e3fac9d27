/*
 * Exercises the MCP server from its command line to its tool calls, in one process and with no
 * real client. Parsing cases go straight to detail::ayristir, while exit codes and printed texts
 * are checked through this namespace's main. The later tests build a server with sunucu_kur from
 * shared folders and a data folder, hand it JSON-RPC requests through satir_isle, and compare the
 * replies or the file written. A server carries state between requests, so which instance gets a
 * request, and when, matters.
 */
#include "ormivast/cekirdek/desenler.h"
#include "ormivast/mcp_protokol/protokol.h"
#include "ormivast/mcp_sunucu.h"
#include "tests/gecici_klasor.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace ormivast::mcp_sunucu {
namespace {

using detail::Komut;

// An option may be cut to a prefix, so --ko=/a and --k b=c both add a folder, but case counts and
// --KOK is unknown. Unknown words are gathered into one message, --mcp x, with the valid --kok A
// between them left out. Help wins over unknown words, as in x --help.
TEST(McpSunucu, KomutSatiri) {
    struct Durum {
        std::vector<std::string> argumanlar;
        Komut::Sonuc sonuc;
        std::vector<std::string> kokler;
        std::string hata;
    };
    // -.5 and -2.25 pass as values because they read as complete negative numbers; -1. and -1.2.3
    // do not, which leaves --kok without its argument. After a bare -- even --kok is a plain word,
    // and so unrecognized.
    for (const Durum& d : std::vector<Durum>{
             {{}, Komut::calis, {}, ""},
             {{"--kok", "A", "--kok", "B"}, Komut::calis, {"A", "B"}, ""},
             {{"--kok", "A", "--kok", "A"}, Komut::calis, {"A", "A"}, ""},
             {{"--kok=A", "--ko=/a", "--k", "b=c"}, Komut::calis, {"A", "/a", "b=c"}, ""},
             {{"--kok="}, Komut::calis, {""}, ""},
             {{"--kok", "-5"}, Komut::calis, {"-5"}, ""},
             // What the usual parsers take for a value: a lone "-", a negative number, anything with a blank.
             {{"--kok", "-", "--kok", "-.5", "--kok", "-2.25"}, Komut::calis, {"-", "-.5", "-2.25"}, ""},
             {{"--kok", "-my docs"}, Komut::calis, {"-my docs"}, ""},
             {{"--kok", "-."}, Komut::hata, {}, "argument --kok: expected one argument"},
             {{"--kok", "-1."}, Komut::hata, {}, "argument --kok: expected one argument"},
             {{"--kok", "-1.2.3"}, Komut::hata, {}, "argument --kok: expected one argument"},
             {{"-h"}, Komut::yardim, {}, ""},
             {{"x", "--help"}, Komut::yardim, {}, ""},
             {{"--he"}, Komut::yardim, {}, ""},
             {{"--kok"}, Komut::hata, {}, "argument --kok: expected one argument"},
             {{"--kok", "--help"}, Komut::hata, {}, "argument --kok: expected one argument"},
             {{"--kok", "-x"}, Komut::hata, {}, "argument --kok: expected one argument"},
             {{"A"}, Komut::hata, {}, "unrecognized arguments: A"},
             {{"--mcp", "--kok", "A", "x"}, Komut::hata, {}, "unrecognized arguments: --mcp x"},
             {{"--KOK", "A"}, Komut::hata, {}, "unrecognized arguments: --KOK A"},
             {{"--", "--kok"}, Komut::hata, {}, "unrecognized arguments: --kok"},
             {{"--help=1"}, Komut::hata, {}, "argument -h/--help: ignored explicit argument '1'"},
         }) {
        const Komut k = detail::ayristir(d.argumanlar);
        const std::string ad = d.argumanlar.empty() ? "(none)" : d.argumanlar.front();
        EXPECT_EQ(k.sonuc, d.sonuc) << ad;
        if (d.sonuc == Komut::calis) {
            EXPECT_EQ(k.kokler, d.kokler) << ad;
        }
        EXPECT_EQ(k.hata_metni, d.hata) << ad;
    }
}

TEST(McpSunucu, YanlisArgumanVeYardimHicbirSeyYapmadan) {
    test::GeciciKlasor t;
    // Set before main runs, so that a data folder made under LOCALAPPDATA would land in the
    // temporary folder and show up in the last check.
    test::ortam_ata("LOCALAPPDATA", t.yol().string());
    testing::internal::CaptureStderr();
    EXPECT_EQ(main({"--kok"}), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "usage: ormivast.mcp_sunucu [-h] [--kok KOK]\n"
              "ormivast.mcp_sunucu: error: argument --kok: expected one argument\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(main({"--help"}), 0);
    EXPECT_NE(
        testing::internal::GetCapturedStdout().find("  --kok KOK   folder Vantorel may read and write (repeatable)\n"),
        std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(t.yol() / "Vantorel"));
}

TEST(McpSunucu, TalimatOnBirSatir) {
    // Ten line breaks and none at the end make eleven lines.
    EXPECT_EQ(std::count(TALIMAT.begin(), TALIMAT.end(), '\n'), 10);
    EXPECT_FALSE(TALIMAT.ends_with("\n"));
}

TEST(McpSunucu, AraclarKayitSirasiyla) {
    test::GeciciKlasor t;
    const mcp::Sunucu s = sunucu_kur({}, t.yol());
    std::vector<std::string> adlar;
    for (const mcp::Arac& a : s.araclar())
        adlar.push_back(a.ad);
    EXPECT_EQ(adlar,
              (std::vector<std::string>{"scan_text", "mask_text", "read_file_masked", "write_file_restored",
                                        "copy_restored_to_clipboard", "add_custom_terms", "enable_detection_types",
                                        "get_protection_status", "get_activity_summary"}));
    // The definition is compared as text, so key order and the line break with eight blanks inside
    // the description count too.
    EXPECT_EQ(mcp::arac_tanimi(s.araclar()[0]).dump(),
              R"({"name":"scan_text","description":"Report which kinds of sensitive data a text contains )"
              R"((type, position, counts).\n        Values are not returned.","inputSchema":{"type":"object",)"
              R"("properties":{"text":{"type":"string"}},"required":["text"]},"annotations":)"
              R"({"readOnlyHint":true,"openWorldHint":false}})");
    EXPECT_FALSE(std::filesystem::exists(t.yol() / "ayarlar.json"));
}

// The server decodes a long text while it reads a message, and a tool takes those code points only for the very
// text they came from: not for one read later in a message, nor for one of the same size read the short way where
// a long string freed by a repeated name stood.
TEST(McpSunucu, OkurkenCozulenMetinYalnizKendiMetnineGider) {
    test::GeciciKlasor t;
    const auto cagri = [](int kimlik, const std::string& argumanlar) {
        return R"({"jsonrpc":"2.0","id":)" + std::to_string(kimlik) +
               R"(,"method":"tools/call","params":{"name":"scan_text","arguments":{)" + argumanlar + "}}}";
    };
    std::string kacisli; // long on the wire, 12,000 bytes read
    for (int i = 0; i < 6000; ++i)
        kacisli += R"(\u0041 )";
    std::string kisa; // the same size, read the short way
    for (int i = 0; kisa.size() < 12000; ++i)
        kisa += "ali" + std::to_string(i) + "@firma.com.tr ";
    // The loop ends at 12,000 bytes or just past, so this cuts the text to exactly the 6000 x 2
    // bytes the escaped string decodes to.
    kisa.resize(12000, ' ');
    std::string uzun;
    for (int i = 0; uzun.size() < 100000; ++i)
        uzun += "veli" + std::to_string(i % 500) + "@firma.com.tr satir ";
    // In request 2 the second x replaces the long string before text is read. Request 4 brings the
    // same short text in the message after the refused one, and request 5 holds two equal long
    // strings of which only one is the tool's text.
    const std::vector<std::string> istekler = {
        cagri(1, R"("text":")" + uzun + R"(")"), cagri(2, R"("x":")" + kacisli + R"(","x":1,"text":")" + kisa + R"(")"),
        cagri(3, R"("x":")" + kacisli + R"(")"), // no text: refused, the long string freed with its message
        cagri(4, R"("text":")" + kisa + R"(")"), cagri(5, R"("text":")" + uzun + R"(","y":")" + uzun + R"(")"),
    };
    mcp::Sunucu s = sunucu_kur({}, t.yol());
    for (const std::string& istek : istekler) {
        mcp::Sunucu tek_basina = sunucu_kur({}, t.yol());
        // Each request alone, its long strings not shown to anything beforehand.
        EXPECT_EQ(s.satir_isle(istek), tek_basina.satir_isle(istek)) << istek.substr(0, 120);
    }
    // And what each text gives in a message of its own.
    mcp::Sunucu yalin = sunucu_kur({}, t.yol());
    // The same id and text without the x members must give the same reply, although s has handled
    // five requests by now.
    EXPECT_EQ(s.satir_isle(istekler[1]), yalin.satir_isle(cagri(2, R"("text":")" + kisa + R"(")")));
}

// A long content written back takes its code points from the reading of its request: the file holds the content
// with the session's placeholder restored.
TEST(McpSunucu, UzunIcerikGeriCozulerekYazilir) {
    test::GeciciKlasor t;
    const std::filesystem::path kok = t.yol() / "kok";
    std::filesystem::create_directories(kok);
    // One server has to serve both calls, since the placeholder that mask_text hands out belongs
    // to its session.
    mcp::Sunucu s = sunucu_kur({kok.string()}, t.yol() / "veri");
    const auto cagri = [](const std::string& arac, const mcp::Json& argumanlar) {
        return mcp::satir({{"jsonrpc", "2.0"},
                           {"id", 1},
                           {"method", "tools/call"},
                           {"params", {{"name", arac}, {"arguments", argumanlar}}}});
    };
    // The tool's answer is JSON inside a JSON string, so the reply is parsed first and its text
    // once more below.
    const mcp::Json maskeli =
        mcp::Json::parse(*s.satir_isle(cagri("mask_text", {{"text", "ali@firma.com.tr"}})))["result"]["content"][0];
    const std::string yer_tutucu = mcp::Json::parse(maskeli["text"].get<std::string>())["masked"];
    std::string icerik, beklenen;
    for (int i = 0; icerik.size() < 100000; ++i) {
        // é takes two bytes and the emoji four, so with each line byte offsets run four further
        // ahead of code point positions, and mixing the two up would misplace the restored text.
        const std::string satir = "satir " + std::to_string(i) + " é 😀 ";
        icerik += satir + yer_tutucu + "\n";
        beklenen += satir + "ali@firma.com.tr\n";
    }
    const std::filesystem::path hedef = kok / "yazilan.txt";
    const mcp::Json cevap =
        mcp::Json::parse(*s.satir_isle(cagri("write_file_restored", {{"path", hedef.string()}, {"content", icerik}})));
    ASSERT_EQ(cevap["result"]["isError"], false) << cevap.dump();
    // Compared inside EXPECT_TRUE so that a mismatch does not print both long texts.
    EXPECT_TRUE(test::dosya_oku(hedef) == beklenen);
}

} // namespace
} // namespace ormivast::mcp_sunucu
