/*
 * Tests the log by writing records through gunluk::logger and reading back the bytes that reach
 * real files in a temporary folder. The Gunluk fixture puts a handler in force before each test
 * and releases it afterwards; its tests cover the form of a line, filtering, rotation, threads and
 * exit reasons. The Iz tests check how a call stack is captured and turned into text. The Cokme
 * tests install the hooks inside a death-test child, let it die, and then read in the parent what
 * it left behind. The handler in force and the exit reason are shared by the whole process, so a
 * test has to leave both as the next one expects them.
 */
#include "gecici_klasor.h"
#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"

#include <condition_variable>
#include <csignal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mutex>
#include <pthread.h>
#include <regex>
#include <stdexcept>
#include <sys/mman.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace gunluk = ormivast::gunluk;
using ormivast::test::dosya_oku;
using ormivast::test::dosya_yaz;
using ::testing::HasSubstr;
using ::testing::Not;

// The records of a log file, one string per CR LF line.
std::vector<std::string> satirlar(const std::string& icerik) {
    std::vector<std::string> sonuc;
    std::size_t bas = 0;
    // Splits at CR LF only, so a lone line feed would stay inside a record. For "a\r\nb\r\n" the
    // finds are at 1 and 4, and `bas` ends at 6, the size of the text.
    for (std::size_t i; (i = icerik.find("\r\n", bas)) != std::string::npos; bas = i + 2)
        sonuc.push_back(icerik.substr(bas, i - bas));
    // Holds only if the last record is closed by CR LF. An empty file passes and gives no records.
    EXPECT_EQ(bas, icerik.size()) << "the file ends inside a line";
    return sonuc;
}

// The part of a line after "<time> <LEVEL> ".
std::string zamansiz(const std::string& satir) {
    // Cuts off the time of 23 characters and the space after it, so the result begins with the
    // level, as in "INFO ormivast.main: after". A line shorter than 24 characters makes substr
    // throw.
    return satir.substr(24);
}

// The members are built in the order they are declared, so the folder exists before log_ is formed
// from it and is removed last.
class Gunluk : public ::testing::Test {
protected:
    void SetUp() override { isleyici_ = gunluk::kur(log_); }
    void TearDown() override { gunluk::birak(isleyici_); }

    ormivast::test::GeciciKlasor klasor_;
    // The folder "alt" does not exist yet, so every test also relies on kur making it.
    fs::path log_ = klasor_ / "alt/test.log";
    std::shared_ptr<gunluk::Isleyici> isleyici_;
};

TEST_F(Gunluk, WritesOneLineWithTimeLevelNameAndFilledMessage) {
    EXPECT_TRUE(fs::exists(log_)); // opened by kur, not at the first record
    gunluk::logger("ormivast.cekirdek.olaylar").warning("events: %d damaged, kind %s, 100%% sure", 3, "json_hatasi");
    const auto s = satirlar(dosya_oku(log_));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_TRUE(std::regex_match(s[0], std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,\d{3} .*)"))) << s[0];
    EXPECT_EQ(zamansiz(s[0]), "WARNING ormivast.cekirdek.olaylar: events: 3 damaged, kind json_hatasi, 100% sure");
}

TEST_F(Gunluk, OnlyTheProductTreeAtInfoAndAboveReachesTheFile) {
    gunluk::logger("ormivast.main").debug("dropped %d", 1);
    gunluk::logger("ormivast.main").info("info");
    gunluk::logger("ormivast").warning("root");
    gunluk::logger("ormivast.arayuz.tepsi").error("error");
    gunluk::logger("ormivast.mcp").critical("critical");
    // Begins with the same letters as the product's tree but has no dot after them, so matching on
    // the bare prefix would let it in.
    gunluk::logger("ormivastx").critical("outside");
    gunluk::logger("qt.core").critical("outside");
    gunluk::logger("mcp").error("outside");
    const auto s = satirlar(dosya_oku(log_));
    // Drops the time by searching: index 10 is the space between date and hour, so a search from
    // 11 finds the one at 23 that ends the time, and the text after it starts at the level.
    std::vector<std::string> govde;
    for (const auto& x : s)
        govde.push_back(x.substr(x.find(' ', 11) + 1));
    EXPECT_THAT(govde, ::testing::ElementsAre("INFO ormivast.main: info", "WARNING ormivast: root",
                                              "ERROR ormivast.arayuz.tepsi: error", "CRITICAL ormivast.mcp: critical"));
}

TEST_F(Gunluk, LineFeedsInAMessageBecomeCrLfContinuationLines) {
    gunluk::logger("ormivast.hata").error("trace: %s", "T\n  a.cpp:1 in f");
    const std::string icerik = dosya_oku(log_);
    EXPECT_THAT(icerik, HasSubstr("ERROR ormivast.hata: trace: T\r\n  a.cpp:1 in f\r\n"));
    // The first line feed in the file is the second half of the first CR LF, so no bare one comes
    // before it.
    EXPECT_EQ(icerik.find("\n"), icerik.find("\r\n") + 1);
}

TEST_F(Gunluk, ASecondSetUpSendsLaterRecordsToTheNewFileOnly) {
    const fs::path ikinci = klasor_ / "ikinci.log";
    const auto yeni = gunluk::kur(ikinci);
    gunluk::logger("ormivast.main").info("later");
    // The first file is there, opened by SetUp, but has received nothing.
    EXPECT_EQ(dosya_oku(log_), "");
    EXPECT_THAT(dosya_oku(ikinci), HasSubstr("INFO ormivast.main: later\r\n"));
    // Releases the second handler. TearDown still releases the first one, which is no longer in
    // force by then.
    gunluk::birak(yeni);
    gunluk::logger("ormivast.main").info("after release");
    EXPECT_THAT(dosya_oku(ikinci), Not(HasSubstr("after release")));
}

TEST_F(Gunluk, SetUpFailureRaisesAndKeepsTheCurrentHandler) {
    // A plain file stands where the path below needs a folder, so neither "dosya" nor "alt" can be
    // made as one.
    dosya_yaz(klasor_ / "dosya", "x");
    EXPECT_THROW(gunluk::kur(klasor_ / "dosya/alt/x.log"), ormivast::OsHatasi); // folder cannot be made
    EXPECT_THROW(gunluk::kur(klasor_.yol()), ormivast::OsHatasi);               // a folder is no log file
    gunluk::logger("ormivast.main").info("still here");
    EXPECT_THAT(dosya_oku(log_), HasSubstr("still here"));
}

// A record whose formatted line ("<23-char time> INFO ormivast.main: <msg>") has exactly `n` characters.
void kayit_yaz(std::size_t n, const std::string& harf = "x") {
    // The fixed part is 23 + 21 = 44 characters, so n = 98 leaves 54 letters for the message. With
    // n below 44 the message is empty and the line is still 44 long.
    const std::size_t onek = 23 + std::string(" INFO ormivast.main: ").size();
    std::string mesaj;
    for (std::size_t i = onek; i < n; ++i)
        mesaj += harf;
    // Passed as an argument to "%s", so the message is never read as a format itself.
    gunluk::logger("ormivast.main").info("%s", mesaj);
}

// The file starts 100 bytes below the limit, so a record of n characters rotates it when BOYUT -
// 100 + n + 1 reaches BOYUT, that is from n = 99 on: 98 gives BOYUT - 1 and stays, 99 gives BOYUT
// and rotates. The last case has 54 letters of two bytes each, 152 bytes for 98 characters, and
// would rotate if bytes were counted.
TEST_F(Gunluk, RotatesWhenSizePlusRecordCharactersPlusOneReachTheLimit) {
    struct Durum {
        std::size_t karakter;
        std::string harf;
        bool donmeli;
    } durumlar[] = {
        {98, "x", false}, {99, "x", true}, {150, "x", true}, {98, "\xc5\x9f", false}, // characters count, not bytes
    };
    for (const auto& d : durumlar) {
        // The handler is released before its files are removed and refilled, and a new one is set
        // up on the prepared file, so each case starts without backups.
        gunluk::birak(isleyici_);
        for (const char* ek : {"", ".1", ".2", ".3"})
            fs::remove(fs::path(log_) += ek);
        // Different from any record, so it is easy to tell whether the old content moved to ".1"
        // or stayed in front of the new line.
        const std::string eski(gunluk::BOYUT - 100, 'o');
        dosya_yaz(log_, eski);
        isleyici_ = gunluk::kur(log_);
        kayit_yaz(d.karakter, d.harf);
        const std::string simdi = dosya_oku(log_);
        if (d.donmeli) {
            EXPECT_EQ(dosya_oku(fs::path(log_) += ".1"), eski) << d.karakter;
            EXPECT_EQ(satirlar(simdi).size(), 1u) << d.karakter;
        } else {
            EXPECT_FALSE(fs::exists(fs::path(log_) += ".1")) << d.karakter;
            EXPECT_TRUE(simdi.starts_with(eski)) << d.karakter;
        }
    }
}

TEST_F(Gunluk, AnEmptyFileIsNeverRotatedEvenForAnOversizedRecord) {
    kayit_yaz(gunluk::BOYUT + 10);
    EXPECT_FALSE(fs::exists(fs::path(log_) += ".1"));
    // The record is plain ASCII, one byte a character, so the size is BOYUT + 10 plus 2 for CR LF.
    EXPECT_EQ(fs::file_size(log_), gunluk::BOYUT + 12);
}

TEST_F(Gunluk, KeepsThreeBackupsNewestFirst) {
    // Each round appends a full load from outside the handler, and the record after it triggers
    // the rotation. After round 1 the log holds "after 1" and ".1" holds "tur 1". After round 5
    // the log holds "after 5", ".1" holds "after 4" and "tur 5", ".2" holds "after 3" and "tur 4",
    // and ".3" holds "after 2" and "tur 3"; the two older files have dropped off the end.
    for (int tur = 1; tur <= 5; ++tur) {
        // The next record finds the file full and rotates it away.
        std::ofstream(log_, std::ios::binary | std::ios::app) << "tur " << tur << std::string(gunluk::BOYUT, '.');
        gunluk::logger("ormivast.main").info("after %d", tur);
    }
    // Each backup holds the record written after one rotation and the fill that forced the next.
    const std::string icerikler[] = {dosya_oku(log_), dosya_oku(fs::path(log_) += ".1"),
                                     dosya_oku(fs::path(log_) += ".2"), dosya_oku(fs::path(log_) += ".3")};
    EXPECT_THAT(icerikler[0], HasSubstr("after 5"));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_THAT(icerikler[i], HasSubstr("after " + std::to_string(5 - i))) << i;
        EXPECT_THAT(icerikler[i], HasSubstr("tur " + std::to_string(6 - i))) << i;
    }
    for (const auto& x : icerikler)
        EXPECT_THAT(x, Not(HasSubstr("tur 2")));
    EXPECT_FALSE(fs::exists(fs::path(log_) += ".4"));
}

// Another process sharing the log rotated it away and started a new one: the next record goes into the new file by
// that name, not into the backup this handler still had open.
TEST_F(Gunluk, AfterAnotherProcessRotatedTheLogRecordsGoToTheNewFile) {
    gunluk::logger("ormivast.main").info("before");
    fs::rename(log_, fs::path(log_) += ".1");
    dosya_yaz(log_, "other\r\n");
    gunluk::logger("ormivast.main").info("after");
    const auto yeni = satirlar(dosya_oku(log_));
    ASSERT_EQ(yeni.size(), 2u);
    // The line the other process wrote is still there, so the new file was appended to and not
    // emptied.
    EXPECT_EQ(yeni[0], "other");
    EXPECT_EQ(zamansiz(yeni[1]), "INFO ormivast.main: after");
    EXPECT_THAT(dosya_oku(fs::path(log_) += ".1"), Not(HasSubstr("after")));
    // Removed altogether: made again by name.
    fs::remove(log_);
    gunluk::logger("ormivast.main").info("again");
    EXPECT_THAT(dosya_oku(log_), HasSubstr("again"));
}

TEST_F(Gunluk, RecordsFromManyThreadsArriveWhole) {
    constexpr int ISCI = 8, KAYIT = 300;
    std::vector<std::thread> iscilar;
    for (int i = 0; i < ISCI; ++i)
        iscilar.emplace_back([i] {
            for (int k = 0; k < KAYIT; ++k)
                gunluk::logger("ormivast.arayuz.isci").info("worker %d record %d of a line long enough to tear", i, k);
        });
    // All the threads have to be done before the file is read, and a joinable std::thread must be
    // joined before it is destroyed.
    for (auto& t : iscilar)
        t.join();
    const auto s = satirlar(dosya_oku(log_));
    // 8 threads with 300 records each make 2400 lines. Two records run together or one split in
    // two would change the count or fail the pattern below.
    ASSERT_EQ(s.size(), static_cast<std::size_t>(ISCI * KAYIT));
    // The single \d for the worker is enough for the numbers 0 to 7; more than ten workers would
    // need \d+.
    const std::regex bicim(
        R"(\S+ \S+ INFO ormivast\.arayuz\.isci: worker \d record \d+ of a line long enough to tear)");
    for (const auto& x : s)
        ASSERT_TRUE(std::regex_match(x, bicim)) << x;
}

TEST(Iz, TypeNameThenFramesOutermostFirst) {
    // The middle frame has neither line nor function, only a module and an offset. It is written
    // as "+0x1f" with "?" for the name, and an empty stack leaves the type name alone.
    const gunluk::Cerceve yigin[] = {
        {"main.cpp", 12, "main", 0}, {"ormivast_ortak", 0, "", 0x1f}, {"a.cpp", 3, "f", 0}};
    EXPECT_EQ(gunluk::iz("std::runtime_error", {}), "std::runtime_error");
    EXPECT_EQ(gunluk::iz("std::runtime_error", yigin),
              "std::runtime_error\n  main.cpp:12 in main\n  ormivast_ortak+0x1f in ?\n  a.cpp:3 in f");
}

// Not inlined, so that it has a frame of its own for the capture to end at.
[[gnu::noinline]] std::vector<gunluk::Cerceve> derin_cagri() {
    return gunluk::detail::yigin_al(0);
}

TEST(Iz, CapturedFramesEndAtTheCaller) {
    const auto yigin = derin_cagri();
    // Stops the test here if the capture is too short, since back() on an empty vector is
    // undefined.
    ASSERT_GE(yigin.size(), 2u);
    // Innermost last: the capturing function itself (its module and offset at least).
    EXPECT_THAT(yigin.back().dosya, HasSubstr("test_kok_gunluk_test"));
    EXPECT_THAT(gunluk::iz("T", yigin), ::testing::StartsWith("T\n  "));
}

TEST_F(Gunluk, ExitReasonFirstOneWinsAndUnknownReasonsFail) {
    // The reason is kept for the whole process, so one written by an earlier test would make this
    // one see nothing.
    gunluk::detail::cikis_sifirla();
    EXPECT_FALSE(gunluk::cikis_yazildi());
    // A reason that is not on the list throws and does not count as written, so a valid one can
    // still follow.
    EXPECT_THROW(gunluk::cikis("kapat"), ormivast::DegerHatasi);
    EXPECT_FALSE(gunluk::cikis_yazildi());
    gunluk::cikis("tepsi_menusu");
    EXPECT_TRUE(gunluk::cikis_yazildi());
    // A valid second reason is accepted without an error but adds no line; the count of one record
    // below depends on that.
    gunluk::cikis("kurulum");
    try {
        // Still refused after a reason has been written, so the check comes before the rule that
        // the first one wins. It also shows that case matters.
        gunluk::cikis("TEPSI_MENUSU");
        ADD_FAILURE() << "accepted a reason outside SEBEPLER";
    } catch (const ormivast::DegerHatasi& e) {
        EXPECT_STREQ(e.what(), "TEPSI_MENUSU");
    }
    const auto s = satirlar(dosya_oku(log_));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(zamansiz(s[0]), "INFO ormivast.cikis: cikis sebep=tepsi_menusu");
}

TEST_F(Gunluk, EveryListedReasonIsAccepted) {
    for (auto sebep : gunluk::SEBEPLER) {
        // Without the reset only the first reason of the list would be written.
        gunluk::detail::cikis_sifirla();
        gunluk::cikis(sebep);
    }
    const auto s = satirlar(dosya_oku(log_));
    ASSERT_EQ(s.size(), gunluk::SEBEPLER.size());
    // Fixes the order of the list too: the fourth entry has to stay "oturum_kapanisi".
    EXPECT_EQ(zamansiz(s[3]), "INFO ormivast.cikis: cikis sebep=oturum_kapanisi");
    gunluk::detail::cikis_sifirla();
}

TEST_F(Gunluk, HooksLogTypeAndFramesOnTheErrorLogger) {
    const gunluk::Cerceve yigin[] = {{"a.cpp", 7, "f", 0}};
    gunluk::detail::istisna("std::runtime_error", yigin);
    gunluk::detail::is_parcacigi_istisnasi(std::nullopt, "std::logic_error", {});
    gunluk::detail::is_parcacigi_istisnasi("isci", "E", {});
    const auto s = satirlar(dosya_oku(log_));
    // Three calls give four lines, because the frame of the first goes on a continuation line.
    // That line has no time, which is why s[1] is compared whole.
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(zamansiz(s[0]), "ERROR ormivast.hata: unhandled exception: std::runtime_error");
    EXPECT_EQ(s[1], "  a.cpp:7 in f");
    EXPECT_EQ(zamansiz(s[2]), "ERROR ormivast.hata: unhandled exception in thread ?: std::logic_error");
    EXPECT_EQ(zamansiz(s[3]), "ERROR ormivast.hata: unhandled exception in thread isci: E");
}

// ---- Child processes that die: the uncaught-error hook and the fatal-crash report ----

class Cokme : public ::testing::Test {
protected:
    // The folder belongs to the parent, which reads the files once the child is dead. A child that
    // dies by a signal or by _Exit does not run the destructor, so the files are still there.
    ormivast::test::GeciciKlasor klasor_;
    fs::path log_ = klasor_ / "test.log";
    fs::path cokme_ = klasor_ / "veri/cokme.log";
    // Called inside the child only, so the parent never has the hooks installed. "veri" does not
    // exist beforehand, so cokme_kancalari has to make the folder as well.
    void hazirla() const {
        gunluk::kur(log_);
        gunluk::cokme_kancalari(cokme_);
    }
};

[[gnu::noinline]] void yol_tasiyan_hata_at() {
    // The message looks like a private path, so that the test can prove the log holds the type and
    // the frames but not the text of the error.
    throw std::runtime_error("/home/kullanici/gizli/musteri.txt");
}
[[gnu::noinline]] void aralik_hatasi_at() {
    throw std::out_of_range("x");
}

// The death-test statement catches what it throws; an error must pass a noexcept boundary to go uncaught.
[[gnu::noinline]] void yakalanmadan(void (*f)()) noexcept {
    f();
}

TEST_F(Cokme, UncaughtErrorLogsTypeAndFramesNeverTheMessageThenExitsWithOne) {
    EXPECT_EXIT(
        {
            hazirla();
            yakalanmadan(yol_tasiyan_hata_at);
        },
        ::testing::ExitedWithCode(1), "");
    const std::string log = dosya_oku(log_);
    // The CR LF and two spaces after the type show that at least one frame follows it.
    EXPECT_THAT(log, HasSubstr("ERROR ormivast.hata: unhandled exception: std::runtime_error\r\n  "));
    EXPECT_THAT(log, Not(HasSubstr("gizli")));
    // The frames are to start at the code that threw, without the run time's own throwing
    // function.
    EXPECT_THAT(log, Not(HasSubstr("__cxa_throw")));
    EXPECT_EQ(dosya_oku(cokme_), "") << "an uncaught error is no crash";
}

TEST_F(Cokme, UncaughtErrorOnAnotherThreadNamesTheThread) {
    EXPECT_EXIT(
        {
            hazirla();
            std::thread t([] {
                // The name the log must show is the one the system holds for the thread, set here
                // just before the throw. No noexcept wrapper is needed, as an error that leaves a
                // thread's function ends in std::terminate.
                pthread_setname_np(pthread_self(), "isci");
                throw std::logic_error("value 4111111111111111");
            });
            t.join();
        },
        ::testing::ExitedWithCode(1), "");
    const std::string log = dosya_oku(log_);
    EXPECT_THAT(log, HasSubstr("ERROR ormivast.hata: unhandled exception in thread isci: std::logic_error"));
    EXPECT_THAT(log, Not(HasSubstr("4111")));
}

// Threads parked on a condition, so the report has others to list.
struct Bekleyenler {
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::thread> t;
    // Made with new and never deleted in the child: destroying threads that are still joinable
    // would call std::terminate and cover up the fault being tested.
    explicit Bekleyenler(int n) {
        for (int i = 0; i < n; ++i)
            t.emplace_back([this] {
                std::unique_lock k(m);
                // The condition is never true, so neither a notification nor a spurious wake-up
                // lets the thread go on.
                cv.wait(k, [] { return false; });
            });
    }
};

// A real access violation: a store into a page mapped without access (no sanitizer stands in the way).
[[gnu::noinline]] void erisimsiz_sayfaya_yaz() {
    // The page is mapped but allows no access, so the store below raises SIGSEGV; volatile keeps
    // the compiler from dropping that store. If the mapping fails, the assertion returns early and
    // the child does not die as expected.
    void* sayfa = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(sayfa, MAP_FAILED);
    *static_cast<volatile int*>(sayfa) = 42;
}

// The short sleep gives the two extra threads time to park before the fault. The child has to die
// of SIGSEGV itself, so the hook must pass the signal on after writing its report instead of
// exiting.
TEST_F(Cokme, AccessViolationWritesAReportWithEveryThreadAndDiesOfTheFault) {
    EXPECT_EXIT(
        {
            hazirla();
            new Bekleyenler(2);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            erisimsiz_sayfaya_yaz();
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const std::string rapor = dosya_oku(cokme_);
    EXPECT_THAT(rapor, ::testing::StartsWith("Fatal fault: SIGSEGV (segmentation fault), process "));
    EXPECT_THAT(rapor, ::testing::ContainsRegex("\r\n\r\nThread [0-9]+ \\(faulting thread\\):\r\n  test_kok_gunluk"));
    std::size_t basliklar = 0;
    // Counts the headings that start a line. The ++i steps off the match just found, so the next
    // search does not find it again.
    for (std::size_t i = 0; (i = rapor.find("\r\nThread ", i)) != std::string::npos; ++i)
        ++basliklar;
    // The faulting thread and the two parked ones.
    EXPECT_EQ(basliklar, 3u) << rapor;
    EXPECT_THAT(rapor, Not(HasSubstr("(no answer)")));
    EXPECT_THAT(rapor, Not(HasSubstr("\n\n"))) << "CR LF line ends";
    // The report goes to the crash file alone, and the ordinary log stays empty.
    EXPECT_EQ(dosya_oku(log_), "");
}

// Both children write to the same crash file. The second calls std::terminate with no error in
// flight, which has to end as SIGABRT with a report and not as an uncaught error with exit code 1.
TEST_F(Cokme, AbortAndTerminateWithoutAnErrorAreFatalFaults) {
    EXPECT_EXIT(
        {
            hazirla();
            std::abort();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    EXPECT_EXIT(
        {
            hazirla();
            std::terminate();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    const std::string rapor = dosya_oku(cokme_);
    EXPECT_THAT(rapor, HasSubstr("Fatal fault: SIGABRT (abort)"));
    EXPECT_EQ(rapor.find("Fatal fault"), 0u);
    // Searching from 1 skips the report at the very start, so a match has to be the second
    // child's.
    EXPECT_NE(rapor.find("Fatal fault", 1), std::string::npos) << "appended, not overwritten";
}

TEST_F(Cokme, ASecondCallSwapsTheCrashFile) {
    const fs::path ikinci = klasor_ / "ikinci.log";
    EXPECT_EXIT(
        {
            hazirla();
            gunluk::cokme_kancalari(ikinci);
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    // Nothing reaches the first file once the second call has named another.
    EXPECT_EQ(dosya_oku(cokme_), "");
    EXPECT_THAT(dosya_oku(ikinci), HasSubstr("Fatal fault: SIGSEGV"));
}

TEST_F(Cokme, ACrashFileThatCannotBeOpenedRaisesButTheHooksStay) {
    EXPECT_EXIT(
        {
            gunluk::kur(log_);
            try {
                // A folder cannot be opened as a file, so this call has to throw.
                gunluk::cokme_kancalari(klasor_.yol());
                // Reached only if nothing was thrown. Code 3 differs from the expected 1, so the
                // test then fails.
                std::_Exit(3);
            } catch (const ormivast::OsHatasi&) {
            }
            yakalanmadan(aralik_hatasi_at);
        },
        ::testing::ExitedWithCode(1), "");
    // The hooks were installed although the call threw: the later error is still logged by type
    // and the child exits with 1.
    EXPECT_THAT(dosya_oku(log_), HasSubstr("unhandled exception: std::out_of_range"));
}

} // namespace
