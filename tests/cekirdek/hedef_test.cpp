/*
 * Checks the functions that turn a desktop window or a web address into one of the names claude,
 * chatgpt, gemini and copilot, or into no result. A window goes in as its program path and title,
 * an address as a single string; the browser check, the address check and the reading of one title
 * part are also tested by themselves. Most tests walk a table of rows, and ad() turns each result
 * into text, so that a null expectation and an empty result both compare as "(none)". The last
 * test repeats both kinds of lookup from eight threads at once.
 */
#include "ormivast/cekirdek/hedef.h"
#include "ormivast/cekirdek/metin.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace hedef = ormivast::cekirdek::hedef;

namespace {

// A printable form of a result for failure messages.
std::string ad(hedef::Hedef h) {
    // The parentheses keep the text for an empty result distinct from every name the tables
    // expect.
    return h ? std::string(*h) : std::string("(none)");
}
// Failure messages are narrow streams, so UTF-32 text is encoded as UTF-8 before it is streamed.
std::string u8(std::u32string_view s) {
    return ormivast::cekirdek::metin::utf8_ya(s);
}

// One window and the name it should give. The views point at string literals, which live as long
// as the program, so a row owns nothing; a row built from a temporary string would dangle.
struct PencereDurumu {
    std::u32string_view yol;
    std::u32string_view baslik;
    const char* beklenen; // nullptr: none
};

// The claude program needs its folder as well as its file name, at any depth, with either slash
// and in any letter case: D:/deep/a/b/anthropicClaude/c/d/Claude.EXE matches although two folders
// stand between them. For chatgpt and copilot the file name alone is enough.
TEST(HedefTest, DesktopApplicationsAreRecognisedByPathAlone) {
    const PencereDurumu durumlar[] = {
        {U"C:\\Users\\ay\\AppData\\Local\\AnthropicClaude\\app-1.0\\claude.exe", U"", "claude"},
        {U"C:\\Users\\ay\\AppData\\Local\\ANTHROPICCLAUDE\\claude.exe", U"Anything", "claude"},
        {U"D:/deep/a/b/anthropicClaude/c/d/Claude.EXE", U"", "claude"},
        // The required folder must be a whole folder name, and the file name does not count as one.
        {U"C:\\Tools\\claude.exe", U"Claude", nullptr},
        {U"C:\\AnthropicClaudeX\\claude.exe", U"", nullptr},
        {U"C:\\xAnthropicClaude\\claude.exe", U"", nullptr},
        {U"anthropicclaude", U"", nullptr},
        {U"C:\\Program Files\\WindowsApps\\ChatGPT.EXE", U"", "chatgpt"},
        {U"chatgpt.exe", U"", "chatgpt"},
        {U"C:\\x\\COPILOT.exe", U"", "copilot"},
        {U"C:/x/Microsoft.Copilot.exe", U"Claude - Google Chrome", "copilot"},
        // Neither a desktop AI application nor a browser: the title plays no part.
        {U"C:\\Windows\\notepad.exe", U"Claude - Google Chrome", nullptr},
        {U"", U"Claude - Google Chrome", nullptr},
        {U"C:\\Windows\\", U"Claude - Google Chrome", nullptr},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the streamed
    // path tells which row failed.
    for (const auto& d : durumlar)
        EXPECT_EQ(ad(hedef::hedef(d.yol, d.baslik)), d.beklenen ? d.beklenen : "(none)") << u8(d.yol);
}

// A title is split at a hyphen, en dash or em dash with spaces around it, and the last part is
// dropped as the browser's name. "Copilot - Profile 1 - Microsoft Edge" leaves "Copilot" and
// "Profile 1"; Edge reads both and finds copilot, while under Chrome only "Profile 1" is read and
// nothing is found.
TEST(HedefTest, BrowserTitlesAreReadBeforeTheBrowsersName) {
    const PencereDurumu durumlar[] = {
        {U"C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe", U"Claude - Google Chrome", "claude"},
        {U"C:/x/chrome.exe", U"Claude \u2013 Google Chrome", "claude"},
        {U"C:/x/chrome.exe", U"Claude \u2014 Google Chrome", "claude"},
        {U"C:/x/chrome.exe", U"claude - Google Chrome", nullptr},
        {U"C:/x/chrome.exe", U"Claude", nullptr}, // no separator: the only part is the browser's name
        {U"C:/x/chrome.exe", U"", nullptr},
        {U"C:/x/chrome.exe", U"Claude-Google Chrome", nullptr},
        {U"C:/x/brave.exe", U"Gemini\u200B - Brave", "gemini"},
        {U"C:/x/vivaldi.exe", U"  Gemini \u00A0 - Vivaldi", "gemini"},
        {U"C:/x/opera.exe", U"Google Gemini - Opera", "gemini"},
        {U"C:/x/FIREFOX.EXE", U"New chat - ChatGPT \u2014 Mozilla Firefox", "chatgpt"},
        // Only the last part before the browser's name is read by Chrome, the last two by Edge, left to right.
        {U"C:/x/chrome.exe", U"ChatGPT - Some page - Google Chrome", nullptr},
        {U"C:/x/msedge.exe", U"Copilot - Profile 1 - Microsoft\u200B Edge", "copilot"},
        {U"C:/x/chrome.exe", U"Copilot - Profile 1 - Google Chrome", nullptr},
        {U"C:/x/msedge.exe", U"Claude - Gemini - Microsoft Edge", "claude"},
        {U"C:/x/msedge.exe", U"Gemini - x - y - Microsoft Edge", nullptr},
        {U"C:/x/msedge.exe", U"Microsoft Copilot: your AI companion - Microsoft Edge", "copilot"},
        {U"C:/x/msedge.exe", U"Copilot chat - Microsoft Edge", nullptr},
        {U"C:/x/msedge.exe", U" - Claude - Microsoft Edge", "claude"}, // an empty part is read and gives nothing
        // A desktop application's title is never read; a browser named like one is not a browser.
        {U"C:/x/claude.exe", U"ChatGPT - Google Chrome", nullptr},
    };
    // Many rows share a path, so the title is streamed too.
    for (const auto& d : durumlar)
        EXPECT_EQ(ad(hedef::hedef(d.yol, d.baslik)), d.beklenen ? d.beklenen : "(none)")
            << u8(d.yol) << " " << u8(d.baslik);
}

TEST(HedefTest, SiteRemovesZeroWidthSpacesAndComparesExactly) {
    // Zero width spaces go even from inside the word, and the space left at the end does not
    // count: what is compared is "Claude".
    EXPECT_EQ(ad(hedef::detail::site(U"\u200BCla\u200Bude\u200B ")), "claude");
    EXPECT_EQ(ad(hedef::detail::site(U"Microsoft Copilot")), "copilot");
    // The long Copilot name is matched by its beginning, so trailing text is accepted here, unlike
    // after "Gemini" below.
    EXPECT_EQ(ad(hedef::detail::site(U"Microsoft Copilotx")), "copilot");
    EXPECT_EQ(ad(hedef::detail::site(U"CLAUDE")), "(none)");
    EXPECT_EQ(ad(hedef::detail::site(U"Gemini Pro")), "(none)");
    EXPECT_EQ(ad(hedef::detail::site(U"")), "(none)");
}

TEST(HedefTest, TarayiciMiKnowsTheBrowsersOnly) {
    EXPECT_TRUE(hedef::tarayici_mi(U"C:\\Program Files\\Microsoft\\Edge\\Application\\MSEDGE.EXE"));
    EXPECT_TRUE(hedef::tarayici_mi(U"/opt/firefox.exe"));
    EXPECT_TRUE(hedef::tarayici_mi(U"chrome.exe"));
    EXPECT_FALSE(hedef::tarayici_mi(U"C:\\x\\claude.exe"));
    // The closing backslash leaves an empty file name, so the folder called chrome.exe does not
    // count.
    EXPECT_FALSE(hedef::tarayici_mi(U"C:\\x\\chrome.exe\\"));
    EXPECT_FALSE(hedef::tarayici_mi(U"C:\\x\\chrome"));
    EXPECT_FALSE(hedef::tarayici_mi(U""));
}

// Outer whitespace, an http or https scheme, a port and a path, query or fragment may surround the
// host, but the whole text must be an address: "search claude.ai" fails. A port needs at least one
// digit, and six are too many.
TEST(HedefTest, AdresMiAcceptsHostsWithADotOnly) {
    struct {
        std::u32string_view deger;
        bool beklenen;
    } const durumlar[] = {
        {U"claude.ai", true},
        {U"  claude.ai/new\t", true},
        {U"https://claude.ai", true},
        {U"HTTP://a.b:8080", true},
        {U"a.b?q=1", true},
        {U"a.b#x", true},
        {U"a.b/", true},
        {U"1.2.3.4", true},
        {U"-a-.b-", true},
        {U"a.b:\u0661\u0662", true},      // any decimal digits form a port
        {U"\u212A.a\u0131/\u017F", true}, // Kelvin sign, dotless i and long s match as letters
        {U"a.b:123456", false},
        {U"a.b:", false},
        {U"localhost", false},
        {U"localhost:3000/x", false},
        {U"claude.ai is great", false},
        {U"search claude.ai", false},
        {U"ftp://claude.ai", false},
        {U"a..b", false},
        {U"a.b_c", false},
        {U"", false},
        {U"   ", false},
        {U"https://", false},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(hedef::adres_mi(d.deger), d.beklenen) << u8(d.deger);

    // A host label may have 63 characters, the DNS limit. Both sides of the limit are tried on the
    // first label, and the last label is held to it as well.
    const std::u32string etiket63(63, U'a'), etiket64(64, U'a');
    EXPECT_TRUE(hedef::adres_mi(etiket63 + U".com"));
    EXPECT_FALSE(hedef::adres_mi(etiket64 + U".com"));
    EXPECT_FALSE(hedef::adres_mi(U"com." + etiket64));
}

TEST(HedefTest, AdresHedefiMatchesHostsAndTheirSubdomains) {
    struct {
        std::u32string_view adres;
        const char* beklenen;
    } const durumlar[] = {
        {U"chatgpt.com", "chatgpt"},
        {U"CHAT.OPENAI.COM/c/123", "chatgpt"},
        {U"HTTPS://CLAUDE.AI:443/chat", "claude"},
        {U"claude.ai/new?x=1", "claude"},
        {U" https://gemini.google.com/app ", "gemini"},
        {U"copilot.microsoft.com", "copilot"},
        {U"www.claude.ai", "claude"},
        {U"a.b.chatgpt.com#x", "chatgpt"},
        // Letters that match an ASCII letter caselessly but lower-case to something else give no host of the table.
        {U"copilot.micro\u017Foft.com", nullptr}, // long s
        {U"claude.a\u0131", nullptr},             // dotless i
        {U"claude.a\u0130", nullptr},             // dotted capital I
        {U"evilclaude.ai", nullptr},
        {U"claude.ai.evil.com", nullptr},
        {U"google.com", nullptr},
        {U"mygemini.google.com", nullptr},
        {U"1.2.3.4", nullptr},
        {U"claude.ai evil", nullptr},
        {U"see https://claude.ai", nullptr},
        {U"", nullptr},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(ad(hedef::adres_hedefi(d.adres)), d.beklenen ? d.beklenen : "(none)") << u8(d.adres);
}

TEST(HedefTest, SafeForConcurrentCallers) {
    std::vector<std::thread> isler;
    // One counter per thread, allocated before any thread starts: each thread writes only its own
    // element, so no lock is needed.
    std::vector<int> hatalar(8, 0);
    for (int t = 0; t < 8; ++t)
        isler.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                // Each comparison adds 1 when the result is wrong. Counting here leaves the
                // reporting to the main thread.
                hatalar[t] += hedef::adres_hedefi(U"https://www.claude.ai/x") != hedef::Hedef("claude");
                hatalar[t] +=
                    hedef::hedef(U"C:/x/msedge.exe", U"Copilot - P - Microsoft Edge") != hedef::Hedef("copilot");
            }
        });
    // Joining comes before the counters are read, so that all writes to them are finished and
    // visible; destroying a thread that is still joinable would also end the program.
    for (auto& i : isler)
        i.join();
    for (int h : hatalar)
        EXPECT_EQ(h, 0);
}

} // namespace
