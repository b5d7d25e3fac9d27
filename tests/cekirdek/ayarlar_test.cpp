/*
 * Checks how the settings record is saved, loaded, peeked at and changed, including broken files,
 * file system failures and simultaneous writers. Loading moves an unreadable file aside and cleans
 * the terms, while the peek only reads and reports whether it could. Saving replaces the file by a
 * rename, so a reader sees a whole file; changing wraps load, edit and save in a lock file, so
 * that edits are not lost. The fixture gives each test its own folder and a log that shows which
 * warnings were written. The tests with several processes use fork and are left out on Windows.
 */
#include "../gecici_klasor.h"
#include "ormivast/cekirdek/ayarlar.h"
#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"
#include "ormivast/isletim.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
namespace ayar = ormivast::cekirdek::ayarlar;
using ayar::Ayarlar;
using ormivast::test::dosya_oku;
using ormivast::test::dosya_yaz;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using json = nlohmann::ordered_json;

// The exact bytes of a saved default record: CRLF line ends, two spaces of indent, keys in a fixed
// order and no line end after the closing brace.
const std::string VARSAYILAN_DOSYA = "{\r\n"
                                     "  \"her_yerde\": false,\r\n"
                                     "  \"kapali_turler\": [],\r\n"
                                     "  \"sozluk\": [],\r\n"
                                     "  \"dil\": \"sistem\",\r\n"
                                     "  \"tema\": \"sistem\",\r\n"
                                     "  \"bildirimler\": true,\r\n"
                                     "  \"tanitim_goruldu\": false,\r\n"
                                     "  \"son_surum\": \"\",\r\n"
                                     "  \"pencere\": \"\"\r\n"
                                     "}";

#ifndef _WIN32 // child processes through fork
// Runs `is(i)` in `n` child processes at once (i = 0 .. n - 1), each exiting with what it returns, and expects
// every one to end with 0.
template <class Is> void surecler(int n, Is is) {
    std::vector<pid_t> cocuklar;
    for (int i = 0; i < n; ++i) {
        const pid_t pid = fork();
        // A fatal assertion returns from the function, which is why this helper returns void and
        // hands back no result.
        ASSERT_GE(pid, 0);
        // Leaves without running destructors or exit handlers. A normal exit could let the child
        // delete the temporary folder that the parent and the other children still use.
        if (pid == 0)
            std::_Exit(is(i));
        cocuklar.push_back(pid);
    }
    // Waiting starts only after every child has been forked, so that they run at the same time. A
    // child killed by a signal fails too, since it did not exit normally.
    for (pid_t pid : cocuklar) {
        int durum = 0;
        waitpid(pid, &durum, 0);
        EXPECT_TRUE(WIFEXITED(durum) && WEXITSTATUS(durum) == 0) << durum;
    }
}
#endif

// Gives each test a settings path inside a folder "veri" that does not exist yet, so tests that
// write the file directly create that folder first. The log lies one level higher and does not
// show up in klasordekiler().
class AyarDosyasi : public ::testing::Test {
protected:
    void SetUp() override { isleyici_ = ormivast::gunluk::kur(klasor_ / "test.log"); }
    // The handler is released before klasor_ is destroyed together with the log file in it.
    void TearDown() override { ormivast::gunluk::birak(isleyici_); }

    std::string gunluk() const { return dosya_oku(klasor_ / "test.log"); }
    // Empties the log between the cases of a loop, so that each case can demand exactly one line
    // of its own.
    void log_bosalt() const { dosya_yaz(klasor_ / "test.log", ""); }
    std::vector<std::string> klasordekiler() const {
        std::vector<std::string> adlar;
        for (const auto& g : fs::directory_iterator(yol_.parent_path()))
            adlar.push_back(g.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted to allow
        // comparison with a fixed list.
        std::sort(adlar.begin(), adlar.end());
        return adlar;
    }

    // Must stay ahead of the two paths below: members are initialised in the order of declaration,
    // and both paths are built from this folder.
    ormivast::test::GeciciKlasor klasor_;
    fs::path yol_ = klasor_ / "veri/ayarlar.json";
    fs::path bozuk_ = klasor_ / "veri/ayarlar.json.bozuk";
    std::shared_ptr<ormivast::gunluk::Isleyici> isleyici_;
};

TEST_F(AyarDosyasi, DefaultRecordIsWrittenByteForByte) {
    ayar::kaydet(Ayarlar{}, yol_); // the folder does not exist yet
    const std::string yazilan = dosya_oku(yol_);
    EXPECT_EQ(yazilan.size(), 199u);
    EXPECT_EQ(yazilan, VARSAYILAN_DOSYA);
    EXPECT_THAT(klasordekiler(), ElementsAre("ayarlar.json")) << "no temporary file left behind";
    EXPECT_EQ(gunluk(), "");
}

TEST_F(AyarDosyasi, ListsNonAsciiAndEscapesAreWrittenInTheFixedLayout) {
    Ayarlar a;
    a.her_yerde = true;
    a.kapali_turler = {"iban", "tckn"};
    a.sozluk = {"Straße \xe2\x80\xa8 \xf0\x9f\x94\x91", std::string("q\"b\\s/\b\f\n\r\t\x01\x1f\x7f", 14)};
    a.dil = "tr";
    a.bildirimler = false;
    a.pencere = "AdnQyw==";
    ayar::kaydet(a, yol_);
    EXPECT_EQ(dosya_oku(yol_), "{\r\n"
                               "  \"her_yerde\": true,\r\n"
                               "  \"kapali_turler\": [\r\n"
                               "    \"iban\",\r\n"
                               "    \"tckn\"\r\n"
                               "  ],\r\n"
                               "  \"sozluk\": [\r\n"
                               "    \"Straße \xe2\x80\xa8 \xf0\x9f\x94\x91\",\r\n"
                               "    \"q\\\"b\\\\s/\\b\\f\\n\\r\\t\\u0001\\u001f\x7f\"\r\n"
                               "  ],\r\n"
                               "  \"dil\": \"tr\",\r\n"
                               "  \"tema\": \"sistem\",\r\n"
                               "  \"bildirimler\": false,\r\n"
                               "  \"tanitim_goruldu\": false,\r\n"
                               "  \"son_surum\": \"\",\r\n"
                               "  \"pencere\": \"AdnQyw==\"\r\n"
                               "}");
    // Only this list is compared. Loading cleans the terms, so the line breaks and the tab in the
    // second one would not come back unchanged.
    EXPECT_EQ(ayar::yukle(yol_).ayarlar.kapali_turler, a.kapali_turler);
}

TEST_F(AyarDosyasi, SaveThenLoadGivesTheSameRecord) {
    Ayarlar a;
    // The doubled name and the unknown one must both survive, since loading does not tidy this
    // list. The terms in the next line are already clean, so the whole record can be compared.
    a.kapali_turler = {"eposta", "eposta", "bilinmeyen"};
    a.sozluk = {"Acme Corp", "İzmir"};
    a.tema = "koyu";
    a.tanitim_goruldu = true;
    a.son_surum = "1.0.2";
    ayar::kaydet(a, yol_);
    const auto y = ayar::yukle(yol_);
    EXPECT_FALSE(y.bozuk);
    EXPECT_EQ(y.ayarlar, a);
    const auto t = ayar::oku_tercih(yol_);
    EXPECT_TRUE(t.okunabilir);
    EXPECT_EQ(t.ayarlar, a);
}

TEST_F(AyarDosyasi, RecordsAreEqualOnlyWhenEveryFieldIs) {
    EXPECT_EQ(Ayarlar{}, Ayarlar{});
    // Each entry changes one field of a fresh record. A field that the comparison forgot would
    // leave the record equal to the default and fail its case.
    const std::function<void(Ayarlar&)> degisiklikler[] = {
        [](Ayarlar& a) { a.her_yerde = true; },       [](Ayarlar& a) { a.kapali_turler = {"iban"}; },
        [](Ayarlar& a) { a.sozluk = {"x"}; },         [](Ayarlar& a) { a.dil = "en"; },
        [](Ayarlar& a) { a.tema = "acik"; },          [](Ayarlar& a) { a.bildirimler = false; },
        [](Ayarlar& a) { a.tanitim_goruldu = true; }, [](Ayarlar& a) { a.son_surum = "1.0.2"; },
        [](Ayarlar& a) { a.pencere = "AA=="; },
    };
    for (const auto& degistir : degisiklikler) {
        Ayarlar a;
        degistir(a);
        EXPECT_NE(a, Ayarlar{});
    }
    // The same terms in another order make a different record.
    Ayarlar sirali, ters;
    sirali.sozluk = {"a", "b"};
    ters.sozluk = {"b", "a"};
    EXPECT_NE(sirali, ters);
}

TEST_F(AyarDosyasi, NoFileGivesDefaultsAndCreatesNothing) {
    // In both cases the parent folder is missing too, so the last check of the loop shows that
    // reading creates no folders. A missing file is not called broken, but the peek does report it
    // as not readable.
    for (const fs::path& yol : {yol_, klasor_ / "yok/yok/ayarlar.json"}) {
        const auto y = ayar::yukle(yol);
        EXPECT_EQ(y.ayarlar, Ayarlar{});
        EXPECT_FALSE(y.bozuk);
        const auto t = ayar::oku_tercih(yol);
        EXPECT_EQ(t.ayarlar, Ayarlar{});
        EXPECT_FALSE(t.okunabilir);
        EXPECT_FALSE(fs::exists(yol.parent_path()));
    }
    EXPECT_EQ(gunluk(), "");
}

TEST_F(AyarDosyasi, UnreadableFilesAreMovedAsideWithTheKindInTheWarning) {
    // Two kinds of damage are told apart: bytes that are not valid UTF-8, and valid text that is
    // not strict JSON. A byte-order mark is valid UTF-8, so it counts as a JSON error.
    struct Durum {
        std::string icerik;
        const char* tur;
    } durumlar[] = {
        {"", "json_hatasi"},
        {"\xEF\xBB\xBF{}", "json_hatasi"}, // a byte-order mark
        {"{\"dil\": \"tr\"", "json_hatasi"},
        {"{\"a\": NaN}", "json_hatasi"},
        {"{\"dil\": \"a\tb\"}", "json_hatasi"}, // a raw control character inside a text
        {"{} {}", "json_hatasi"},
        {"\xff\xfe{}", "utf8_hatasi"},
        {"{\"dil\": \"\xed\xa0\x80\"}", "utf8_hatasi"}, // an encoded surrogate
        {"{\"dil\": \"\xc0\xaf\"}", "utf8_hatasi"},     // an overlong form
    };
    fs::create_directories(yol_.parent_path());
    for (const auto& d : durumlar) {
        log_bosalt();
        dosya_yaz(yol_, d.icerik);
        // The peek leaves a broken file where it is, for the tray controller's load to report.
        const auto t = ayar::oku_tercih(yol_);
        EXPECT_FALSE(t.okunabilir);
        EXPECT_EQ(t.ayarlar, Ayarlar{});
        // The peek has to run before the load, because the load moves the file away. This line
        // proves that the peek did not.
        ASSERT_TRUE(fs::exists(yol_));

        const auto y = ayar::yukle(yol_);
        EXPECT_TRUE(y.bozuk) << d.icerik;
        EXPECT_EQ(y.ayarlar, Ayarlar{});
        EXPECT_FALSE(fs::exists(yol_));
        EXPECT_EQ(dosya_oku(bozuk_), d.icerik) << "a later broken file replaces the earlier one";
        const std::string log = gunluk();
        EXPECT_THAT(log, HasSubstr(std::string(" WARNING ormivast.cekirdek.ayarlar: settings unreadable (") + d.tur +
                                   "), moved aside\r\n"))
            << d.icerik;
        // The first line end found is also the end of the log, so exactly one line was written.
        EXPECT_EQ(log.find("\r\n"), log.size() - 2) << "one line";
    }
}

// Another JSON writer may leave a lone surrogate escape in a term: the file is read, the surrogate as U+FFFD, and
// written back as UTF-8.
TEST_F(AyarDosyasi, ALoneSurrogateEscapeIsReadNotBroken) {
    fs::create_directories(yol_.parent_path());
    // In this raw string the surrogate is a six-character ASCII escape, so the file is valid
    // UTF-8. That sets it apart from the surrogate encoded as bytes above, which makes a file
    // unreadable.
    dosya_yaz(yol_, R"({"sozluk": ["Kartal\ud83d", "Proje"], "dil": "tr"})");
    const ayar::Yukleme y = ayar::yukle(yol_);
    EXPECT_FALSE(y.bozuk);
    EXPECT_THAT(y.ayarlar.sozluk, ElementsAre("Kartal\xEF\xBF\xBD", "Proje"));
    EXPECT_EQ(y.ayarlar.dil, "tr");
    EXPECT_FALSE(fs::exists(bozuk_));
    ayar::kaydet(y.ayarlar, yol_);
    EXPECT_THAT(dosya_oku(yol_), HasSubstr("\"Kartal\xEF\xBF\xBD\""));
}

TEST_F(AyarDosyasi, AValueThatIsNotAnObjectIsMovedAsideSilently) {
    fs::create_directories(yol_.parent_path());
    // All of these are well-formed JSON, so there is no parse error to report. They still count as
    // broken because the settings must be an object, and each one replaces the file moved aside
    // before it.
    for (const char* icerik : {"[]", "\"x\"", "3", "true", "null", " [1, {\"a\": 2}] "}) {
        dosya_yaz(yol_, icerik);
        EXPECT_FALSE(ayar::oku_tercih(yol_).okunabilir);
        const auto y = ayar::yukle(yol_);
        EXPECT_TRUE(y.bozuk) << icerik;
        EXPECT_EQ(y.ayarlar, Ayarlar{});
        EXPECT_EQ(dosya_oku(bozuk_), icerik);
    }
    EXPECT_EQ(gunluk(), "");
}

TEST_F(AyarDosyasi, AKeyOfTheWrongKindTakesItsDefaultWithOneWarning) {
    // Values are not converted between kinds: 1, 0.0, null and "true" are all refused for a yes/no
    // setting. Only the key concerned falls back to its default, and the file stays in place.
    struct Durum {
        const char* icerik;
        const char* anahtar; // named in the warning; nullptr when none is due
    } durumlar[] = {
        {R"({"her_yerde": 1})", "her_yerde"},
        {R"({"her_yerde": null})", "her_yerde"},
        {R"({"her_yerde": 0.0})", "her_yerde"},
        {R"({"her_yerde": "true"})", "her_yerde"},
        {R"({"bildirimler": 0})", "bildirimler"},
        {R"({"dil": 5})", "dil"},
        {R"({"pencere": []})", "pencere"},
        {R"({"kapali_turler": {"iban": 1}})", "kapali_turler"},
        {R"({"sozluk": "Acme"})", "sozluk"},
        {R"({"son_surum": false})", "son_surum"},
        {R"({"tanitim_goruldu": "yes"})", "tanitim_goruldu"},
    };
    fs::create_directories(yol_.parent_path());
    for (const auto& d : durumlar) {
        log_bosalt();
        dosya_yaz(yol_, d.icerik);
        const auto y = ayar::yukle(yol_);
        EXPECT_FALSE(y.bozuk);
        EXPECT_EQ(y.ayarlar, Ayarlar{}) << d.icerik;
        EXPECT_TRUE(fs::exists(yol_)) << "a wrong kind never makes the file broken";
        const std::string log = gunluk();
        EXPECT_THAT(log, HasSubstr(std::string(" WARNING ormivast.cekirdek.ayarlar: settings: wrong type for ") +
                                   d.anahtar + ", default used\r\n"));
        EXPECT_EQ(log.find("\r\n"), log.size() - 2) << d.icerik;
        EXPECT_TRUE(ayar::oku_tercih(yol_).okunabilir);
    }
    EXPECT_EQ(dosya_oku(klasor_ / "test.log").find("Acme"), std::string::npos) << "no value in the log";
}

TEST_F(AyarDosyasi, ListItemsAreFilteredAndTermsCleaned) {
    fs::create_directories(yol_.parent_path());
    // The first three terms become equal once whitespace is collapsed and case is ignored, so only
    // "Acme Corp" stays; the number and the empty text are dropped. In the second list the items
    // that are not text go, but the repeated "tckn" and the unknown "yok" remain. None of this
    // causes a warning.
    dosya_yaz(yol_, "  {\"sozluk\": [\"  Acme   Corp \", \"acme corp\", \"ACME\\tCORP\", 7, \"\"],\n"
                    "\"kapali_turler\": [\"iban\", 3, null, \"tckn\", \"tckn\", \"yok\", [\"eposta\"]],\n"
                    "\"dil\": \"de\", \"dil\": \"en\", \"fazla\": {\"x\": 1}}\n");
    const auto y = ayar::yukle(yol_);
    EXPECT_FALSE(y.bozuk);
    EXPECT_THAT(y.ayarlar.sozluk, ElementsAre("Acme Corp"));
    EXPECT_THAT(y.ayarlar.kapali_turler, ElementsAre("iban", "tckn", "tckn", "yok"));
    EXPECT_EQ(y.ayarlar.dil, "en") << "the last of a doubled key counts";
    EXPECT_EQ(gunluk(), "");
    // The peek cleans nothing.
    EXPECT_THAT(ayar::oku_tercih(yol_).ayarlar.sozluk, ElementsAre("  Acme   Corp ", "acme corp", "ACME\tCORP", ""));
    // Keys beyond the nine vanish at the next save.
    ayar::kaydet(y.ayarlar, yol_);
    EXPECT_EQ(dosya_oku(yol_).find("fazla"), std::string::npos);
    // Cleaning is stable: a record that was cleaned, saved and loaded again no longer changes.
    EXPECT_EQ(ayar::yukle(yol_).ayarlar, y.ayarlar);
}

TEST(TemizSozluk, CleansWhitespaceAndDropsCaseFoldedDuplicates) {
    // Whitespace runs become one space, the ends are trimmed, empty terms vanish, and of terms
    // equal under case folding the first is kept as written. "Straße" folds to "strasse" and so
    // swallows "STRASSE"; the final sigma folds to the ordinary one. The separators 0x1C and 0x1F
    // count as whitespace, so "x\x1fy" becomes "x y".
    struct Durum {
        std::vector<std::string> girdi;
        std::vector<std::string> beklenen;
    } durumlar[] = {
        {{"Straße", "STRASSE", "strasse"}, {"Straße"}},
        {{"İzmir", "izmir"}, {"İzmir", "izmir"}}, // full default folding keeps the dotted capital apart
        {{"IZMIR", "izmir"}, {"IZMIR"}},
        {{"\xe3\x80\x80"
          "a\xc2\xa0\xc2\xa0"
          "b\xe2\x80\xa9"},
         {"a b"}}, // U+3000, U+00A0, U+2029
        {{"a\xe2\x80\x8b"
          "b",
          "ab",
          "\xef\xbb\xbf"
          "c"},
         {"a\xe2\x80\x8b"
          "b",
          "ab",
          "\xef\xbb\xbf"
          "c"}}, // U+200B, U+FEFF stay
        {{"\x1c\t \r\n", "", "x\x1fy"}, {"x y"}},
        {{"ΣΊΣΥΦΟΣ", "σίσυφος", "σίσυφοσ"}, {"ΣΊΣΥΦΟΣ"}},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(ayar::temiz_sozluk(d.girdi), d.beklenen);
    // The JSON form takes only the texts of an array and then cleans them the same way: "A" falls
    // away as a repeat of "a". A value that is not an array gives an empty list.
    EXPECT_THAT(ayar::temiz_sozluk(json::parse(R"([" a ", 1, null, {"b": 1}, ["c"], "A", true, "d"])")),
                ElementsAre("a", "d"));
    EXPECT_TRUE(ayar::temiz_sozluk(json::parse(R"({"a": "b"})")).empty());
}

TEST_F(AyarDosyasi, FileSystemFailuresReachTheCallerAndLeaveNothingHalfWritten) {
    // A folder in place of the file: reading fails, and so does the replacing rename.
    fs::create_directories(yol_);
    EXPECT_THROW(ayar::yukle(yol_), ormivast::OsHatasi);
    EXPECT_FALSE(ayar::oku_tercih(yol_).okunabilir);
    EXPECT_THROW(ayar::kaydet(Ayarlar{}, yol_), ormivast::OsHatasi);
    EXPECT_THAT(klasordekiler(), ElementsAre("ayarlar.json")) << "the temporary file is removed";
    // A folder that cannot be made (its parent is a file).
    dosya_yaz(klasor_ / "dosya", "x");
    EXPECT_THROW(ayar::kaydet(Ayarlar{}, klasor_ / "dosya/ayarlar.json"), ormivast::OsHatasi);
    EXPECT_EQ(dosya_oku(klasor_ / "dosya"), "x");
}

TEST_F(AyarDosyasi, ConcurrentChangesInOneProcessKeepEveryEdit) {
    constexpr int ISCI = 4, DEGISIKLIK = 10;
    // The workers add to this together, so it is atomic. Each broken load adds 1, and the total
    // must stay 0.
    std::atomic<int> bozuk{0};
    std::vector<std::thread> iscilar;
    // The worker number is copied into each thread. A reference would follow the loop variable
    // while the threads are already running.
    for (int i = 0; i < ISCI; ++i)
        iscilar.emplace_back([&, i] {
            for (int k = 0; k < DEGISIKLIK; ++k) {
                // The edit runs on the record read under the lock. Loading and saving separately
                // would let two workers start from the same record, and the later save would drop
                // the other's term.
                const auto y = ayar::degistir(yol_, [&](Ayarlar& a) {
                    a.sozluk.push_back("terim " + std::to_string(i) + "-" + std::to_string(k));
                });
                bozuk += y.bozuk;
                bozuk += ayar::yukle(yol_).bozuk; // a plain load between saves never sees a torn file
            }
        });
    for (auto& t : iscilar)
        t.join();
    EXPECT_EQ(bozuk.load(), 0);
    // Every term has its own text, so cleaning removes none and 4 workers with 10 changes each
    // must leave 40.
    EXPECT_EQ(ayar::yukle(yol_).ayarlar.sozluk.size(), static_cast<std::size_t>(ISCI * DEGISIKLIK));
    // The lock file stays after use, while the temporary files of the saves are gone.
    EXPECT_THAT(klasordekiler(), ElementsAre("ayarlar.json", "ayarlar.json.lock"));
}

#ifndef _WIN32 // child processes through fork
TEST_F(AyarDosyasi, SavesFromSeveralProcessesNeverLeaveATornFile) {
    fs::create_directories(yol_.parent_path());
    surecler(4, [&](int i) {
        Ayarlar a;
        // Each process writes its own number 200 times, so the files are long and differ between
        // processes. The peek does not remove the repeats.
        a.sozluk.assign(200, "terim " + std::to_string(i));
        // The exit code collects what went wrong: 1 for a file that could not be read, 2 for an
        // exception, 3 for both.
        int sonuc = 0;
        for (int k = 0; k < 50; ++k) {
            try {
                ayar::kaydet(a, yol_);
                sonuc |= ayar::oku_tercih(yol_).okunabilir ? 0 : 1;
            } catch (...) {
                // Nothing may be thrown out of the child's function, or the exception would travel
                // up into the copy of the test runner in that process.
                sonuc |= 2;
            }
        }
        return sonuc;
    });
    EXPECT_FALSE(ayar::yukle(yol_).bozuk);
    // A plain save takes no lock, so there is no lock file here. The last writer wins, which is
    // why the test asks only for a whole file and not for particular terms.
    EXPECT_THAT(klasordekiler(), ElementsAre("ayarlar.json"));
}

// Two processes (two AI clients' servers on one data folder) adding terms at the same time lose none of them. On a
// loaded machine one process may keep the lock past the other's wait while it makes change after change; that change
// then fails as it should, with an OS error, and is made again, as a caller would: what must never happen is an edit
// that returned and is not in the file.
TEST_F(AyarDosyasi, ChangesFromTwoProcessesKeepEveryEdit) {
    constexpr int DEGISIKLIK = 40;
    // Each process adds 40 terms, named after its own number and a counter, so all 80 are distinct
    // and can be looked up later.
    surecler(2, [&](int i) {
        for (int k = 0; k < DEGISIKLIK; ++k)
            for (int deneme = 0;; ++deneme) {
                try {
                    ayar::degistir(yol_, [&](Ayarlar& a) {
                        a.sozluk.push_back("terim " + std::to_string(i) + "-" + std::to_string(k));
                    });
                    break;
                } catch (const ormivast::OsHatasi&) {
                    // A change gets at most 21 tries, numbered 0 to 20, before the child gives up.
                    // Errors other than OS errors are not tried again.
                    if (deneme == 20)
                        return 1;
                } catch (...) {
                    return 1;
                }
            }
        return 0;
    });
    const auto sozluk = ayar::yukle(yol_).ayarlar.sozluk;
    EXPECT_EQ(sozluk.size(), 2u * DEGISIKLIK);
    // The size shows that nothing extra was added; looking up each term shows that every reported
    // change arrived.
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < DEGISIKLIK; ++k)
            EXPECT_NE(std::find(sozluk.begin(), sozluk.end(), "terim " + std::to_string(i) + "-" + std::to_string(k)),
                      sozluk.end());
}

// While another process holds the lock past the wait, a change fails as an OS error and the file stays as it was.
TEST_F(AyarDosyasi, AChangeThatCannotTakeTheLockFailsAndChangesNothing) {
    // Creates the data folder as well, which the child needs for opening the lock file in it.
    ayar::degistir(yol_, [](Ayarlar& a) { a.sozluk = {"eski"}; });
    const std::string once = dosya_oku(yol_);
    // Through this pipe the child reports whether it holds the lock, so the parent does not have
    // to guess with a delay.
    int boru[2];
    ASSERT_EQ(pipe(boru), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const ormivast::isletim::DosyaKilidi kilit(klasor_ / "veri/ayarlar.json.lock", std::chrono::seconds(1));
        char c = kilit.tutuluyor() ? 'k' : 'x';
        if (write(boru[1], &c, 1) != 1)
            std::_Exit(1);
        // Holds the lock 1.5 seconds longer than a change is willing to wait, so the parent's
        // attempt runs out before the lock is free.
        std::this_thread::sleep_for(ayar::KILIT_BEKLEME + std::chrono::milliseconds(1500));
        // The lock object's destructor is skipped here, so the lock is given up by the end of the
        // process.
        std::_Exit(0);
    }
    char c = 0;
    // Blocks until the child has reported, so the time measured below starts with the lock already
    // taken.
    ASSERT_EQ(read(boru[0], &c, 1), 1);
    ASSERT_EQ(c, 'k');
    const auto bas = std::chrono::steady_clock::now();
    EXPECT_THROW(ayar::degistir(yol_, [](Ayarlar& a) { a.sozluk.push_back("yeni"); }), ormivast::OsHatasi);
    // The failure may come only after the full waiting time. A steady clock is used because
    // changes to the system time do not affect it.
    EXPECT_GE(std::chrono::steady_clock::now() - bas, ayar::KILIT_BEKLEME);
    EXPECT_EQ(dosya_oku(yol_), once);
    int durum = 0;
    // Waits for the child to end before the last change, which would otherwise have to compete for
    // the lock.
    waitpid(pid, &durum, 0);
    close(boru[0]);
    close(boru[1]);
    // Once the holder is gone the next change goes through.
    EXPECT_THAT(ayar::degistir(yol_, [](Ayarlar& a) { a.sozluk.push_back("yeni"); }).ayarlar.sozluk,
                ElementsAre("eski", "yeni"));
}

#endif

} // namespace
