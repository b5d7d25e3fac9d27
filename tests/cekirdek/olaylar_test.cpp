/*
 * Exercises the event log: yaz appends one JSON object per line and trims the log once it passes
 * AZAMI_BAYT, oku returns the records newest first, and ozet counts them from a start time. The
 * shared fixture supplies a log path in a temporary folder and captures the program's own log
 * output in test.log, so a test can check which warnings a call raised or that it raised none.
 * Damaged or unusual lines are written raw, past yaz, and then read back through oku. The locking
 * tests hold the lock file with flock or fork two writers, so they are not built on Windows.
 */
#include "ormivast/cekirdek/olaylar.h"
#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"
#include "tests/gecici_klasor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace o = ormivast::cekirdek::olaylar;
namespace fs = std::filesystem;
using ormivast::test::dosya_oku;
using ormivast::test::dosya_yaz;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

namespace {

o::Zaman zaman(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return std::chrono::local_days{std::chrono::year{y} / mo / d} + std::chrono::hours{h} + std::chrono::minutes{mi} +
           std::chrono::seconds{s};
}

// The declaration order matters: yol_ is initialised from klasor_, so klasor_ must come first.
// TearDown detaches the log handler while the folder still exists, since members are destroyed
// only afterwards.
class Olaylar : public ::testing::Test {
protected:
    void SetUp() override { isleyici_ = ormivast::gunluk::kur(klasor_ / "test.log"); }
    void TearDown() override { ormivast::gunluk::birak(isleyici_); }
    std::string gunluk() const { return dosya_oku(klasor_ / "test.log"); }

    ormivast::test::GeciciKlasor klasor_;
    fs::path yol_ = klasor_ / "olaylar.jsonl";
    std::shared_ptr<ormivast::gunluk::Isleyici> isleyici_;
};

// The exact bytes yaz produces for an alert without target or types at that time, less the CR LF.
// The trim test relies on both its length and its content.
const std::string ORNEK_SATIR =
    "{\"zaman\": \"2024-02-29T08:02:11\", \"olay\": \"uyari\", \"hedef\": null, \"turler\": {}}";

} // namespace

TEST_F(Olaylar, UnknownKindIsRefusedBeforeTheDiskIsTouched) {
    // The next test shows that yaz creates missing folders, so an absent "yok" afterwards proves
    // the kind was checked before any folder was made.
    const fs::path eksik = klasor_ / "yok" / "olaylar.jsonl";
    try {
        o::yaz(eksik, "x");
        FAIL() << "no error";
    } catch (const ormivast::DegerHatasi& e) {
        EXPECT_STREQ(e.what(), "unknown event kind: x");
    }
    EXPECT_FALSE(fs::exists(eksik.parent_path()));
}

TEST_F(Olaylar, WritesTheExactLineIntoAMissingFolder) {
    const fs::path yol = klasor_ / "a" / "b" / "olaylar.jsonl";
    o::yaz(yol, "uyari");
    const std::string icerik = dosya_oku(yol);
    // No time was passed, so the current one is written and only its shape can be checked.
    // regex_match must cover the whole content, which also rules out a second line or a bare LF.
    EXPECT_TRUE(std::regex_match(
        icerik,
        std::regex(
            R"(\{"zaman": "\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d", "olay": "uyari", "hedef": null, "turler": \{\}\}\r\n)")))
        << icerik;

    o::yaz(yol_, "maskele", "mcp", {{"eposta", 2}, {"iban", 1}}, zaman(2024, 2, 29, 8, 2, 11));
    // Covers the escaping: the two-byte UTF-8 letter stays as it is, while the control byte 1, the
    // quote, the backslash and the newline are escaped, so a record can't break over two lines.
    // Year 987 must be padded to four digits.
    o::yaz(yol_, "geri_coz", "\xC3\xA9\x01\"\\\n", {}, zaman(987, 1, 2, 0, 0, 0));
    EXPECT_EQ(dosya_oku(yol_), "{\"zaman\": \"2024-02-29T08:02:11\", \"olay\": \"maskele\", \"hedef\": \"mcp\", "
                               "\"turler\": {\"eposta\": 2, \"iban\": 1}}\r\n"
                               "{\"zaman\": \"0987-01-02T00:00:00\", \"olay\": \"geri_coz\", "
                               "\"hedef\": \"\xC3\xA9\\u0001\\\"\\\\\\n\", \"turler\": {}}\r\n");
}

TEST_F(Olaylar, TrimsOnlyPastTheLimitToTheNewerHalf) {
    const std::string kayit = ORNEK_SATIR + "\r\n";
    // Ten filler lines sized so that the appended record brings the file to exactly AZAMI_BAYT.
    std::vector<std::string> satirlar;
    const std::size_t dolgu = o::AZAMI_BAYT - kayit.size();
    for (int i = 0; i < 10; ++i) {
        // The tenth line takes the remainder of the division, so the sizes add up to exactly
        // dolgu. With 1003 bytes, nine lines would get 100 and the last 103.
        const std::size_t n = i < 9 ? dolgu / 10 : dolgu - 9 * (dolgu / 10);
        satirlar.push_back(std::string(n - 2, char('a' + i)) + "\r\n");
    }
    std::string on;
    for (const auto& s : satirlar)
        on += s;
    dosya_yaz(yol_, on);
    o::yaz(yol_, "uyari", std::nullopt, {}, zaman(2024, 2, 29, 8, 2, 11));
    // A log of exactly AZAMI_BAYT is still within the limit, so nothing may be cut here.
    EXPECT_EQ(fs::file_size(yol_), o::AZAMI_BAYT);

    // One byte more: of the 11 lines the newest 6 stay.
    dosya_yaz(yol_, "x" + on);
    o::yaz(yol_, "uyari", std::nullopt, {}, zaman(2024, 2, 29, 8, 2, 11));
    std::string beklenen;
    // Of 11 lines, 11 / 2 = 5 are dropped: fillers 0 to 4, the first of which carries the extra
    // "x". Fillers 5 to 9 and the new record remain.
    for (int i = 5; i < 10; ++i)
        beklenen += satirlar[i];
    EXPECT_EQ(dosya_oku(yol_), beklenen + kayit);
    EXPECT_FALSE(fs::exists(klasor_ / "olaylar.jsonl.tmp"));
}

TEST_F(Olaylar, TrimWorksOnBytesAndWritesCrLf) {
    // A damaged byte neither stops the trim nor spreads past its own line; LF and CR ends become CR LF, the rarer
    // Unicode boundaries stay, and a last line without an end stays without one.
    dosya_yaz(yol_, "1\n2\xFF\r3\r\n4\xE2\x80\xA8"
                    "5\n6\xFF\x0B"
                    "7");
    // Called directly, kirp trims whatever the size. The input splits into seven lines, because a
    // lone CR, U+2028 and the vertical tab also end a line; 7 / 2 = 3 go and the last four stay.
    o::detail::kirp(yol_);
    EXPECT_EQ(dosya_oku(yol_), "4\xE2\x80\xA8"
                               "5\r\n6\xFF\x0B"
                               "7");
    dosya_yaz(yol_, "tek\n");
    // With one line, 1 / 2 = 0 are dropped, so a trim never empties such a log; only the line end
    // changes.
    o::detail::kirp(yol_);
    EXPECT_EQ(dosya_oku(yol_), "tek\r\n");
}

TEST_F(Olaylar, MissingFileOrFolderReadsAsNothingAndLogsNothing) {
    EXPECT_TRUE(o::oku(yol_).empty());
    EXPECT_TRUE(o::oku(klasor_.yol() / "yok" / "olaylar.jsonl").empty());
    EXPECT_EQ(gunluk(), "");
}

TEST_F(Olaylar, AFolderInTheLogsPlaceIsAnOsError) {
    fs::create_directory(yol_);
    // Unlike a missing log, one that exists but can't be read as a file must not pass for an empty
    // history.
    EXPECT_THROW(o::oku(yol_), ormivast::OsHatasi);
}

TEST_F(Olaylar, ReadsNewestFirstUpToTheLimit) {
    dosya_yaz(yol_, "bozuk\r\n");
    // The index serves as kind, count and second at once, so each record read back shows its place
    // in the writing order. The damaged line written before the loop is the oldest.
    for (int i = 0; i < 5; ++i)
        o::yaz(yol_, o::OLAYLAR[i], "claude", {{"eposta", i}}, zaman(2024, 1, 1, 0, 0, i));
    const auto hepsi = o::oku(yol_);
    ASSERT_EQ(hepsi.size(), 5u);
    EXPECT_EQ(hepsi[0].olay, "geri_coz");
    EXPECT_EQ(hepsi[0].zaman, zaman(2024, 1, 1, 0, 0, 4));
    EXPECT_EQ(hepsi[0].hedef(), "claude");
    EXPECT_THAT(hepsi[0].turler(), ElementsAre(Pair("eposta", 4)));
    EXPECT_EQ(hepsi[4].olay, "uyari");
    EXPECT_THAT(gunluk(), HasSubstr("events: 1 damaged lines skipped"));

    // The damaged line lies beyond the limit and is neither read nor counted.
    fs::resize_file(klasor_ / "test.log", 0);
    const auto iki = o::oku(yol_, 2);
    ASSERT_EQ(iki.size(), 2u);
    EXPECT_EQ(iki[0].olay, "geri_coz");
    EXPECT_EQ(iki[1].olay, "geri_al");
    EXPECT_EQ(gunluk(), "");
}

TEST_F(Olaylar, DamagedLinesAreCountedInOneWarningAndOddKindsSkipped) {
    const std::string iyi = "{\"zaman\": \"2024-05-06T07:08:09\", \"olay\": \"yoksay\"}";
    // The first nine lines are damaged and counted. The last two are valid JSON with a valid time,
    // but their kind is unknown or not a string, so they are passed over without being counted.
    dosya_yaz(yol_, "\r\n"                                                          // empty line
                    "{nope\r\n"                                                     // not JSON
                    "[1, 2]\r\n"                                                    // not an object
                    "{\"olay\": \"uyari\"}\r\n"                                     // no zaman
                    "{\"zaman\": \"2024-13-01T00:00:00\", \"olay\": \"uyari\"}\r\n" // not a date-time
                    "{\"zaman\": 5, \"olay\": \"uyari\"}\r\n"                       // zaman not a string
                    "{\"zaman\": \"2024-05-06T07:08:09\"}\r\n"                      // no olay
                    "\xEF\xBB\xBF" +
                        iyi +
                        "\r\n"                                                         // byte-order mark
                        "{\"zaman\": \"2024-05-06T07:08:09\", \"olay\": \"\xFF\"}\r\n" // not UTF-8
                        + iyi +
                        "\r\n"
                        "{\"zaman\": \"2024-05-06T07:08:10\", \"olay\": \"baska\"}\r\n"
                        "{\"zaman\": \"2024-05-06T07:08:11\", \"olay\": [\"uyari\"]}\r\n");
    // Reading from the end, oku passes the two odd kinds, fills the limit with the good line and
    // stops before reaching the damaged ones, so this call logs nothing.
    const auto kayitlar = o::oku(yol_, 1);
    ASSERT_EQ(kayitlar.size(), 1u); // the unknown kinds did not use up the limit
    EXPECT_EQ(kayitlar[0].olay, "yoksay");
    EXPECT_FALSE(kayitlar[0].hedef());
    EXPECT_FALSE(kayitlar[0].nesne.contains("hedef"));
    EXPECT_FALSE(kayitlar[0].nesne.contains("turler"));
    EXPECT_TRUE(kayitlar[0].turler().empty());

    const auto hepsi = o::oku(yol_);
    EXPECT_EQ(hepsi.size(), 1u);
    const std::string g = gunluk();
    EXPECT_THAT(g, HasSubstr("WARNING ormivast.cekirdek.olaylar: events: 9 damaged lines skipped\r\n"));
    // The earlier call with limit 1 logged nothing, so the single line comes from the full read,
    // which reports its nine damaged lines together.
    EXPECT_EQ(std::count(g.begin(), g.end(), '\n'), 1) << "one warning per call";
}

TEST_F(Olaylar, ALoneSurrogateEscapeDoesNotDamageALine) {
    dosya_yaz(yol_, "{\"zaman\": \"2024-05-06T07:08:09\", \"olay\": \"uyari\", \"hedef\": \"cl\\ud800aude\"}\r\n");
    const auto kayitlar = o::oku(yol_);
    ASSERT_EQ(kayitlar.size(), 1u);
    // The lone surrogate has no UTF-8 form and comes back as U+FFFD; the text on both sides of it
    // is kept.
    EXPECT_EQ(kayitlar[0].hedef(), "cl\xEF\xBF\xBD"
                                   "aude");
    EXPECT_EQ(gunluk(), "");
}

TEST_F(Olaylar, AcceptedTimeForms) {
    struct Durum {
        const char* metin;
        // nullopt means that the line must be refused and no record returned.
        std::optional<o::Zaman> beklenen;
    };
    // Fractions are cut, not rounded, so 11.999 gives second 11, and missing time parts count as
    // zero. Refused are 29 February in a non-leap year, hour 24, any of the zone suffixes tried,
    // and a month without its leading zero.
    const Durum durumlar[] = {
        {"2024-02-29T08:02:11", zaman(2024, 2, 29, 8, 2, 11)},
        {"2024-02-29 08:02:11.999", zaman(2024, 2, 29, 8, 2, 11)},
        {"2024-02-29T08:02", zaman(2024, 2, 29, 8, 2, 0)},
        {"2024-02-29", zaman(2024, 2, 29, 0, 0, 0)},
        {"2023-02-29T00:00:00", std::nullopt},
        {"2024-02-29T24:00:00", std::nullopt},
        {"2024-02-29T08:02:11+01:00", std::nullopt},
        {"2024-02-29T08:02:11Z", std::nullopt},
        {"2024-2-29", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& d : durumlar) {
        dosya_yaz(yol_, std::string("{\"zaman\": \"") + d.metin + "\", \"olay\": \"uyari\"}\n");
        const auto k = o::oku(yol_);
        if (d.beklenen) {
            ASSERT_EQ(k.size(), 1u) << d.metin;
            EXPECT_EQ(k[0].zaman, *d.beklenen) << d.metin;
        } else {
            EXPECT_TRUE(k.empty()) << d.metin;
        }
    }
}

TEST_F(Olaylar, SummaryCountsKindsAndAddsOnlyAlertCounts) {
    // Even without events each kind appears with a zero, in a fixed order, so callers needn't
    // handle absent kinds.
    const auto bos = o::ozet({}, zaman(2024, 1, 1, 0, 0, 0));
    EXPECT_THAT(bos.olay_sayilari, ElementsAre(Pair("uyari", 0), Pair("maskele", 0), Pair("yoksay", 0),
                                               Pair("geri_al", 0), Pair("geri_coz", 0)));
    EXPECT_TRUE(bos.tur_toplamlari.empty());

    const auto t0 = zaman(2024, 3, 1, 12, 0, 0);
    o::yaz(yol_, "uyari", "claude", {{"eposta", 7}}, t0 - 1s); // one second too early
    o::yaz(yol_, "uyari", "claude", {{"eposta", 2}}, t0);      // exactly at the start
    o::yaz(yol_, "maskele", "claude", {{"eposta", 5}}, t0 + 1s);
    o::yaz(yol_, "uyari", std::nullopt, {{"iban", 1}, {"eposta", 1}}, t0 + 2s);
    // The e-mail total is 2 + 1 = 3: the 7 lies before t0, and the 5 belongs to a masking event,
    // which is counted as an event but adds nothing to the type totals.
    const auto s = o::ozet(o::oku(yol_), t0);
    EXPECT_THAT(s.olay_sayilari, ElementsAre(Pair("uyari", 2), Pair("maskele", 1), Pair("yoksay", 0),
                                             Pair("geri_al", 0), Pair("geri_coz", 0)));
    // Newest first: the type met first is the one of the newest alert.
    EXPECT_THAT(s.tur_toplamlari, ElementsAre(Pair("iban", 1), Pair("eposta", 3)));
}

TEST_F(Olaylar, OddCountsInAnAlertDoNotBreakTheSummary) {
    const std::string z = "{\"zaman\": \"2024-05-06T07:08:09\", \"olay\": \"uyari\"";
    dosya_yaz(yol_, z + "}\n" + z + ", \"turler\": [1]}\n" + z + ", \"turler\": \"x\"}\n" + z +
                        ", \"turler\": {\"eposta\": \"3\", \"iban\": 2.5, \"tckn\": true, \"token\": null, "
                        "\"gizli\": 4, \"ozel\": 18446744073709551615}}\n" +
                        z + ", \"turler\": {\"gizli\": 9223372036854775807}}\n");
    // All five lines count as alerts, however odd their "turler". Strings, fractions, booleans,
    // null and a number above the signed 64-bit range add nothing.
    const auto s = o::ozet(o::oku(yol_), zaman(2024, 1, 1, 0, 0, 0));
    EXPECT_THAT(s.olay_sayilari[0], Pair("uyari", 5));
    // Adding 4 to the largest signed 64-bit value must stop at that value instead of overflowing.
    EXPECT_THAT(s.tur_toplamlari, ElementsAre(Pair("gizli", std::numeric_limits<std::int64_t>::max())));
}

#ifndef _WIN32
TEST_F(Olaylar, LockTimeoutAppendsWithoutTrimming) {
    const std::string dolu(o::AZAMI_BAYT, 'x');
    dosya_yaz(yol_, dolu + "\r\n");
    const int fd = ::open((yol_.string() + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // flock ties the lock to this open of the lock file, so it also blocks a separate open made by
    // yaz in the same process.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    // Returns only after yaz has given up waiting. The record is still written, but the trim is
    // skipped, since rewriting the log without the lock could drop another writer's line.
    o::yaz(yol_, "uyari");
    ::close(fd);
    EXPECT_GT(fs::file_size(yol_), o::AZAMI_BAYT); // appended, not trimmed
    // The long run of x is one damaged line, so only the appended alert is returned.
    EXPECT_EQ(o::oku(yol_).size(), 1u);
    EXPECT_THAT(gunluk(), HasSubstr("WARNING ormivast.cekirdek.olaylar: events: log lock not taken"));
}

TEST_F(Olaylar, AppendWaitsWhileAnotherHoldsTheLock) {
    const int fd = ::open((yol_.string() + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    std::thread yazan([&] { o::yaz(yol_, "geri_al"); });
    // Gives the writer time to reach the lock, yet must stay shorter than its lock timeout, or it
    // would append without the lock and fail the check below.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(fs::exists(yol_)) << "appended while another writer held the lock";
    ::close(fd);
    yazan.join();
    EXPECT_EQ(o::oku(yol_).size(), 1u);
    // An empty log shows that the writer got the lock once the descriptor was closed, and did not
    // time out.
    EXPECT_EQ(gunluk(), "");
}

// Two processes start together and append 1500 lines of about 650 bytes each to a log just under the limit, so the
// log is trimmed several times while both write. A writer's surviving lines must be an unbroken run ending at its
// last line: a line dropped by a trim that raced an append shows up as a gap.
TEST_F(Olaylar, TwoProcessesAppendingWhileTrimmingLoseNoLine) {
    constexpr int ADET = 1500;
    // Starting about 10000 bytes below the limit, some 15 appends are enough to bring on the first
    // trim.
    dosya_yaz(yol_, std::string(o::AZAMI_BAYT - 10000, 'x') + "\r\n");
    const std::string dolgu(600, 'd');
    int baslat[2];
    ASSERT_EQ(::pipe(baslat), 0);
    pid_t cocuklar[2];
    for (int k = 0; k < 2; ++k) {
        cocuklar[k] = ::fork();
        ASSERT_GE(cocuklar[k], 0);
        if (cocuklar[k] == 0) {
            // Both writers start together, when the parent closes the pipe.
            ::close(baslat[1]);
            char c;
            // read blocks while any write end is open and returns 0 once the last one is closed.
            // Each child therefore has to close its own copy first, or it would wait for itself.
            while (::read(baslat[0], &c, 1) > 0) {
            }
            // A failure is passed on as the exit status. The child must leave through _exit and
            // not return into the test framework, where the fixture's cleanup would run a second
            // time on the shared folder.
            int durum = 0;
            try {
                for (int i = 0; i < ADET; ++i) {
                    std::string hedef(1, 'p');
                    hedef.append(std::to_string(k)).append(1, '-').append(std::to_string(i)).append(1, '-');
                    o::yaz(yol_, "uyari", hedef + dolgu);
                }
            } catch (...) {
                durum = 1;
            }
            ::_exit(durum);
        }
    }
    ::close(baslat[0]);
    ::close(baslat[1]);
    for (pid_t c : cocuklar) {
        int durum = 0;
        ASSERT_EQ(::waitpid(c, &durum, 0), c);
        ASSERT_TRUE(WIFEXITED(durum) && WEXITSTATUS(durum) == 0);
    }

    std::map<int, std::vector<int>> goruldu;
    // The limit is far above the 3000 lines written, so all surviving records are returned.
    for (const auto& k : o::oku(yol_, 100000)) {
        const std::string h = k.hedef().value();
        // For "p1-42-ddd", tire is 2: the writer is "1", and stoi reads 42 from "42-ddd", stopping
        // at the dash.
        const auto tire = h.find('-', 1);
        goruldu[std::stoi(h.substr(1, tire - 1))].push_back(std::stoi(h.substr(tire + 1)));
    }
    EXPECT_LE(fs::file_size(yol_), o::AZAMI_BAYT + 1000);
    // The filler was the oldest line, so its absence proves that a trim took place; without one,
    // the gap check below would show nothing.
    EXPECT_EQ(dosya_oku(yol_).find("xxx"), std::string::npos) << "the log was trimmed";
    for (int k = 0; k < 2; ++k) {
        const auto& sira = goruldu[k]; // newest first
        if (sira.empty())
            continue; // the other writer's later lines pushed all of this one's out
        EXPECT_EQ(sira.front(), ADET - 1);
        for (std::size_t i = 1; i < sira.size(); ++i)
            ASSERT_EQ(sira[i], sira[i - 1] - 1) << "writer " << k << " lost a line";
    }
}
#endif
