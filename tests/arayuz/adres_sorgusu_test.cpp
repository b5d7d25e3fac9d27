/*
 * Tests the asynchronous address query against a fake address layer. SahteMasaustu hands out a
 * loader whose layer and reader report every step and its thread back to it, so a test can compare
 * the exact order of events. The fixture starts the query with that loader, counts the answers
 * through the geldi signal and reads warnings back from a real log file. The case of a read that
 * hangs runs in a second process: the test starts its own executable with a special argument, and
 * main sends that run to kapanis_cocugu.
 */
#include "ormivast/arayuz/adres_sorgusu.h"
#include "ormivast/gunluk.h"
#include "tests/gecici_klasor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QtCore/qtestsupport_core.h>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

namespace ar = ormivast::arayuz;
namespace sa = ormivast::sistem::adres;
namespace gunluk = ormivast::gunluk;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

constexpr std::uintptr_t SINIR = 0xFEED; // a window whose answer shows that the worker has handled all before it
// First argument that makes main run the child instead of the tests.
constexpr std::string_view KAPANIS_COCUGU = "--adres-sorgusu-kapanis-cocugu";

// The warm-up step the fake layer fails in.
enum class Bozuk { hic, yukle, com_baslat, okuyucu };

// A fake address layer that records what was done to it, and on which thread.
class SahteMasaustu : public std::enable_shared_from_this<SahteMasaustu> {
public:
    using Cevap = std::function<std::optional<std::u16string>()>;

    Bozuk bozuk = Bozuk::hic; // set before the query starts

    void cevap(std::uintptr_t hwnd, Cevap c) {
        std::lock_guard kilit(m_);
        cevaplar_[hwnd] = std::move(c);
    }
    // Events and thread ids are stored under the same lock, so a set of one id shows that all
    // recorded events ran on one thread.
    void kaydet(std::string olay) {
        std::lock_guard kilit(m_);
        olaylar_.push_back(std::move(olay));
        iplikler_.insert(std::this_thread::get_id());
    }
    std::vector<std::string> olaylar() const {
        std::lock_guard kilit(m_);
        return olaylar_;
    }
    std::vector<std::uintptr_t> okumalar() const {
        std::lock_guard kilit(m_);
        return okumalar_;
    }
    std::set<std::thread::id> iplikler() const {
        std::lock_guard kilit(m_);
        return iplikler_;
    }

    // SINIR is answered without a trace, so a barrier does not disturb the lists a test compares.
    // Other reads are recorded before their answer runs, which lets a test see that a read has
    // begun.
    std::optional<std::u16string> oku(std::uintptr_t hwnd) {
        Cevap c;
        if (hwnd != SINIR) {
            // Called before the guard below, because kaydet locks the same non-recursive mutex.
            kaydet("oku");
            std::lock_guard kilit(m_);
            okumalar_.push_back(hwnd);
            if (auto i = cevaplar_.find(hwnd); i != cevaplar_.end())
                c = i->second;
        }
        // Runs after the lock is released: an answer may block for seconds, and the test thread
        // must still be able to call okumalar meanwhile.
        return c ? c() : std::nullopt;
    }

    ar::AdresKatmaniYukleyici yukleyici();

private:
    mutable std::mutex m_;
    std::map<std::uintptr_t, Cevap> cevaplar_;
    std::vector<std::string> olaylar_;
    std::vector<std::uintptr_t> okumalar_;
    std::set<std::thread::id> iplikler_;
};

// Its destructor is recorded, so the tests can check that the reader goes before com_bitir.
class SahteOkuyucu final : public sa::AdresOkuyucu {
public:
    explicit SahteOkuyucu(std::shared_ptr<SahteMasaustu> m) : m_(std::move(m)) {}
    ~SahteOkuyucu() override { m_->kaydet("okuyucu_sil"); }
    std::optional<std::u16string> oku(std::uintptr_t hwnd) override { return m_->oku(hwnd); }

private:
    std::shared_ptr<SahteMasaustu> m_;
};

// Each step is recorded before it may throw, so a failing step still appears in the event list;
// the step counts of the warm-up tests rely on this.
class SahteKatman final : public sa::AdresKatmani {
public:
    explicit SahteKatman(std::shared_ptr<SahteMasaustu> m) : m_(std::move(m)) {}
    ~SahteKatman() override { m_->kaydet("katman_sil"); }
    void com_baslat() override {
        m_->kaydet("com_baslat");
        if (m_->bozuk == Bozuk::com_baslat)
            throw sa::ComHatasi(0x80004005L, "E_FAIL");
    }
    void com_bitir() override { m_->kaydet("com_bitir"); }
    std::unique_ptr<sa::AdresOkuyucu> okuyucu_yap() override {
        m_->kaydet("okuyucu");
        if (m_->bozuk == Bozuk::okuyucu)
            throw sa::UiaHatasi(0x80040154L, "class not registered");
        return std::make_unique<SahteOkuyucu>(m_);
    }

private:
    std::shared_ptr<SahteMasaustu> m_;
};

// The loader shares ownership of the desktop, as do the layer and reader made from it, so a worker
// that outlives the test code still has a live object. This needs the desktop to be held by a
// shared_ptr.
ar::AdresKatmaniYukleyici SahteMasaustu::yukleyici() {
    return [m = shared_from_this()]() -> std::unique_ptr<sa::AdresKatmani> {
        m->kaydet("yukle");
        if (m->bozuk == Bozuk::yukle)
            throw sa::ComHatasi(0x80004005L, "E_FAIL");
        return std::make_unique<SahteKatman>(m);
    };
}

SahteMasaustu::Cevap metin(std::u16string s) {
    return [s] { return std::optional<std::u16string>(s); };
}

// The answer for a key whose result has not arrived yet.
const ar::AdresCevabi BILINMIYOR{};
// The answer has arrived, but no address could be read.
const ar::AdresCevabi OKUNAMADI{true, false, std::nullopt};

// The messages of the query's warnings, in order.
std::vector<std::string> uyarilar(const std::filesystem::path& dosya) {
    constexpr std::string_view onek = " WARNING ormivast.arayuz.adres_sorgusu: ";
    std::vector<std::string> sonuc;
    const std::string icerik = ormivast::test::dosya_oku(dosya);
    for (std::size_t bas = 0; bas < icerik.size();) {
        std::size_t son = icerik.find("\r\n", bas);
        // A last line without a line end runs to the end of the text; adding two then moves past
        // the size and ends the loop.
        if (son == std::string::npos)
            son = icerik.size();
        const std::string_view satir(icerik.data() + bas, son - bas);
        if (const auto i = satir.find(onek); i != std::string_view::npos)
            sonuc.emplace_back(satir.substr(i + onek.size()));
        bas = son + 2;
    }
    return sonuc;
}

class AdresSorgusuTest : public ::testing::Test {
protected:
    void SetUp() override { isleyici_ = gunluk::kur(gunluk_dosyasi()); }
    void TearDown() override {
        // The query goes before the log handler is released, so a warning raised while it closes
        // still reaches the file.
        sorgu_.reset();
        gunluk::birak(isleyici_);
    }

    // A test must set `bozuk` and the answers it needs before calling this, since the worker may
    // begin the warm-up at once.
    ar::AdresSorgusu& baslat() {
        sorgu_ = std::make_unique<ar::AdresSorgusu>(masaustu_->yukleyici());
        QObject::connect(sorgu_.get(), &ar::AdresSorgusu::geldi, [this] { ++geldi_; });
        return *sorgu_;
    }
    // Runs the event loop while it waits. `n` is the total since the start of the test, and every
    // call of bosalt adds one to it.
    bool cevap_bekle(int n) {
        return QTest::qWaitFor([&] { return geldi_ >= n; });
    }
    // Waits until the worker has handled everything sent so far: it handles keys in the order they were sent.
    void bosalt() {
        // Each call uses a new title ("sinir a", then "sinir b"), because a title used before
        // would be answered from the cache and prove nothing about the worker.
        const std::u16string baslik = u"sinir " + std::u16string(1, static_cast<char16_t>(u'a' + sinir_++));
        ASSERT_TRUE(QTest::qWaitFor([&] { return sorgu_->bilinen(SINIR, baslik).bilinen; }));
    }
    std::filesystem::path gunluk_dosyasi() const { return klasor_ / "uygulama.log"; }
    std::vector<std::string> uyarilar() const { return ::uyarilar(gunluk_dosyasi()); }

    ormivast::test::GeciciKlasor klasor_;
    std::shared_ptr<gunluk::Isleyici> isleyici_;
    std::shared_ptr<SahteMasaustu> masaustu_ = std::make_shared<SahteMasaustu>();
    std::unique_ptr<ar::AdresSorgusu> sorgu_;
    int geldi_ = 0;
    int sinir_ = 0;
};

TEST_F(AdresSorgusuTest, FirstAskIsUnknownAndSendsExactlyOneReadOnTheWarmReader) {
    masaustu_->cevap(1, metin(u"https://claude.ai/new"));
    auto& s = baslat();

    EXPECT_EQ(s.bilinen(1, u"Claude"), BILINMIYOR);
    ASSERT_TRUE(cevap_bekle(1));
    EXPECT_EQ(s.bilinen(1, u"Claude"), (ar::AdresCevabi{true, true, "claude"}));
    EXPECT_EQ(geldi_, 1);
    bosalt();
    EXPECT_EQ(geldi_, 2); // the cached key was not sent again

    // The key was asked before the warm-up had run; the warm-up still came first, all on one worker thread.
    EXPECT_THAT(masaustu_->olaylar(), ElementsAre("yukle", "com_baslat", "okuyucu", "oku"));
    const auto iplikler = masaustu_->iplikler();
    EXPECT_EQ(iplikler.size(), 1u);
    EXPECT_FALSE(iplikler.contains(std::this_thread::get_id()));
}

TEST_F(AdresSorgusuTest, AKeyAlreadySentIsNotSentAgainUntilItsAnswerArrives) {
    auto& s = baslat();
    EXPECT_EQ(s.bilinen(1, u"a"), BILINMIYOR);
    EXPECT_EQ(s.bilinen(1, u"a"), BILINMIYOR);
    EXPECT_EQ(s.bilinen(1, u"b"), BILINMIYOR); // the same window with another title is another key
    EXPECT_EQ(s.bilinen(2, u"a"), BILINMIYOR); // and so is another window with the same title
    EXPECT_EQ(s.bilinen(1, u"a"), BILINMIYOR);
    ASSERT_TRUE(cevap_bekle(3));
    // A repeated read would have been handled before the barrier, so the list checked next is
    // final.
    bosalt();
    EXPECT_THAT(masaustu_->okumalar(), ElementsAre(1u, 1u, 2u));
    EXPECT_EQ(s.bilinen(1, u"a"), OKUNAMADI);
    EXPECT_EQ(s.bilinen(1, u"b"), OKUNAMADI);
    EXPECT_EQ(s.bilinen(2, u"a"), OKUNAMADI);
}

TEST_F(AdresSorgusuTest, TheAnswerSaysWhetherAnAddressWasReadAndItsTarget) {
    struct {
        // Windows are numbered from 1 in table order, so the number in a failure message is the
        // row's index plus one.
        SahteMasaustu::Cevap cevap;
        ar::AdresCevabi beklenen;
    } const durumlar[] = {
        {[] { return std::nullopt; }, OKUNAMADI}, // no Edit control, or no value pattern
        {metin(u""), OKUNAMADI},
        {metin(u"what is the capital of France"), OKUNAMADI},
        {metin(u"https://www.example.com/chat"), {true, true, std::nullopt}},
        {metin(u"https://claude.ai/new"), {true, true, "claude"}},
        {metin(u"gemini.google.com/app"), {true, true, "gemini"}},
        {[]() -> std::optional<std::u16string> { throw sa::UiaHatasi(0x80040201L, "gone"); }, OKUNAMADI},
    };
    for (std::size_t i = 0; i < std::size(durumlar); ++i)
        masaustu_->cevap(i + 1, durumlar[i].cevap);
    auto& s = baslat();
    for (std::size_t i = 0; i < std::size(durumlar); ++i)
        s.bilinen(i + 1, u"t");
    ASSERT_TRUE(cevap_bekle(static_cast<int>(std::size(durumlar))));
    for (std::size_t i = 0; i < std::size(durumlar); ++i)
        EXPECT_EQ(s.bilinen(i + 1, u"t"), durumlar[i].beklenen) << "window " << i + 1;
}

TEST_F(AdresSorgusuTest, TheAnswerAfterSixtyFourEmptiesTheWholeCacheFirst) {
    auto& s = baslat();
    for (std::uintptr_t h = 1; h <= 64; ++h)
        s.bilinen(h, u"t");
    ASSERT_TRUE(cevap_bekle(64));
    // These asks are answered from the cache and send nothing; a repeated read here would push the
    // total at the end above 129.
    for (std::uintptr_t h = 1; h <= 64; ++h)
        ASSERT_TRUE(s.bilinen(h, u"t").bilinen) << h;

    s.bilinen(65, u"t");
    ASSERT_TRUE(cevap_bekle(65));
    EXPECT_EQ(s.bilinen(65, u"t"), OKUNAMADI);
    for (std::uintptr_t h = 1; h <= 64; ++h)
        EXPECT_EQ(s.bilinen(h, u"t"), BILINMIYOR) << h; // each is sent again
    // 65 first answers and 64 repeated ones make 129.
    ASSERT_TRUE(cevap_bekle(129));
    EXPECT_EQ(masaustu_->okumalar().size(), 129u);
}

TEST_F(AdresSorgusuTest, ReadFailuresWarnOncePerErrorTypeWithoutTheirText) {
    const auto uia = []() -> std::optional<std::u16string> {
        throw sa::UiaHatasi(0x80040201L, "gizli https://claude.ai");
    };
    // Windows 1, 2 and 4 fail with UiaHatasi and window 3 with runtime_error: four failures, but
    // only two warnings, in the order in which each type first occurred. Window 5 shows that
    // reading goes on after failures.
    masaustu_->cevap(1, uia);
    masaustu_->cevap(2, uia);
    masaustu_->cevap(3, []() -> std::optional<std::u16string> { throw std::runtime_error("gizli"); });
    masaustu_->cevap(4, uia);
    masaustu_->cevap(5, metin(u"https://chatgpt.com/"));
    auto& s = baslat();
    for (std::uintptr_t h = 1; h <= 5; ++h)
        s.bilinen(h, u"gizli başlık");
    ASSERT_TRUE(cevap_bekle(5));

    EXPECT_THAT(uyarilar(),
                ElementsAre("address bar read failed: UiaHatasi", "address bar read failed: runtime_error"));
    for (std::uintptr_t h = 1; h <= 4; ++h)
        EXPECT_EQ(s.bilinen(h, u"gizli başlık"), OKUNAMADI) << h;
    EXPECT_EQ(s.bilinen(5, u"gizli başlık"), (ar::AdresCevabi{true, true, "chatgpt"}));
    // The word stands in the error texts and in the title, so its absence from the whole log shows
    // that neither was written there.
    EXPECT_THAT(ormivast::test::dosya_oku(gunluk_dosyasi()), Not(HasSubstr("gizli")));
}

TEST_F(AdresSorgusuTest, IdleKapatStopsTheWorkerWhichReleasesEverythingOnItsOwnThread) {
    masaustu_->cevap(1, metin(u"https://claude.ai/"));
    auto& s = baslat();
    s.bilinen(1, u"a");
    ASSERT_TRUE(cevap_bekle(1));

    // The events are compared directly after this call with no further wait, so kapat itself has
    // to wait for the worker to finish.
    s.kapat();
    // The reader goes before COM is balanced, and the layer after; all on the worker thread.
    EXPECT_THAT(masaustu_->olaylar(),
                ElementsAre("yukle", "com_baslat", "okuyucu", "oku", "okuyucu_sil", "com_bitir", "katman_sil"));
    EXPECT_EQ(masaustu_->iplikler().size(), 1u);
    EXPECT_THAT(uyarilar(), IsEmpty()); // the thread ended within the wait

    // The cache still answers; a new key stays pending for good.
    EXPECT_EQ(s.bilinen(1, u"a"), (ar::AdresCevabi{true, true, "claude"}));
    EXPECT_EQ(s.bilinen(2, u"a"), BILINMIYOR);
    // Gives a late answer the chance to arrive before the key is checked again.
    QCoreApplication::processEvents();
    EXPECT_EQ(s.bilinen(2, u"a"), BILINMIYOR);
    EXPECT_THAT(masaustu_->okumalar(), ElementsAre(1u));
}

TEST_F(AdresSorgusuTest, DestroyingTheQueryWithoutKapatStillReleasesOnTheWorker) {
    baslat();
    // Waits for the three warm-up events, so that the release is checked on a worker that has made
    // its reader rather than one that has barely started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return masaustu_->olaylar().size() == 3; }));
    sorgu_.reset();
    EXPECT_THAT(masaustu_->olaylar(),
                ElementsAre("yukle", "com_baslat", "okuyucu", "okuyucu_sil", "com_bitir", "katman_sil"));
    EXPECT_EQ(masaustu_->iplikler().size(), 1u);
}

// The parameters are the step that fails, the error type named in the warning and the number of
// warm-up events recorded, the failing one included.
class AdresSorgusuIsinmaTest : public AdresSorgusuTest,
                               public ::testing::WithParamInterface<std::tuple<Bozuk, const char*, int>> {};

TEST_P(AdresSorgusuIsinmaTest, AFailedWarmUpWarnsOnceAndEveryKeyIsAnsweredNotRead) {
    const auto [bozuk, tur, adim] = GetParam();
    masaustu_->bozuk = bozuk;
    auto& s = baslat();
    for (std::uintptr_t h = 1; h <= 3; ++h)
        EXPECT_EQ(s.bilinen(h, u"t"), BILINMIYOR);
    ASSERT_TRUE(cevap_bekle(3));
    for (std::uintptr_t h = 1; h <= 3; ++h)
        EXPECT_EQ(s.bilinen(h, u"t"), OKUNAMADI);
    // The keys were answered, yet none reached the reader, because the warm-up produced none.
    EXPECT_THAT(masaustu_->okumalar(), IsEmpty());
    EXPECT_THAT(uyarilar(), ElementsAre(std::string("address bar reading unavailable: ") + tur));

    // Whatever loaded is still balanced on the worker thread at quit.
    s.kapat();
    const std::vector<std::string> isinma = {"yukle", "com_baslat", "okuyucu"};
    std::vector<std::string> beklenen(isinma.begin(), isinma.begin() + adim);
    // When loading itself fails there is no layer to release. Otherwise com_bitir and katman_sil
    // are expected, also after a com_baslat that threw; a failure in okuyucu thus gives all three
    // warm-up events and these two, with no okuyucu_sil.
    if (bozuk != Bozuk::yukle)
        beklenen.insert(beklenen.end(), {"com_bitir", "katman_sil"});
    EXPECT_EQ(masaustu_->olaylar(), beklenen);
    EXPECT_EQ(masaustu_->iplikler().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Adimlar, AdresSorgusuIsinmaTest,
                         ::testing::Values(std::tuple{Bozuk::yukle, "ComHatasi", 1},
                                           std::tuple{Bozuk::com_baslat, "ComHatasi", 2},
                                           std::tuple{Bozuk::okuyucu, "UiaHatasi", 3}));

// The real layer is the default (here, the stand-in desktop with no such window).
TEST_F(AdresSorgusuTest, TheRealLayerIsTheDefault) {
    // Built without a loader, so the query uses its default layer; the local counter stands apart
    // from the fixture's, which is tied to sorgu_.
    ar::AdresSorgusu s;
    int geldi = 0;
    QObject::connect(&s, &ar::AdresSorgusu::geldi, [&] { ++geldi; });
    EXPECT_EQ(s.bilinen(0x7FFF0001, u"t"), BILINMIYOR);
    ASSERT_TRUE(QTest::qWaitFor([&] { return geldi == 1; }));
    EXPECT_EQ(s.bilinen(0x7FFF0001, u"t"), OKUNAMADI);
}

// Quitting while a read is blocked in a hung browser: run in a child process, which must still end normally.
TEST_F(AdresSorgusuTest, KapatWithAReadBlockedGivesUpAfterTwoSecondsAndTheProcessExitsZero) {
    QProcess cocuk;
    cocuk.setProcessChannelMode(QProcess::SeparateChannels);
    cocuk.setReadChannel(QProcess::StandardOutput);
    cocuk.start(QCoreApplication::applicationFilePath(),
                {QString::fromUtf8(KAPANIS_COCUGU.data(), static_cast<qsizetype>(KAPANIS_COCUGU.size())),
                 QString::fromStdString((klasor_ / "cocuk.log").string())});
    // The blocked read lasts 10 s; the process must not wait for it.
    const bool bitti = cocuk.waitForFinished(9000);
    // A child that is still running is ended here, so that it does not outlive the failed test.
    if (!bitti)
        cocuk.kill();
    ASSERT_TRUE(bitti) << cocuk.readAllStandardError().toStdString();
    EXPECT_EQ(cocuk.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cocuk.exitCode(), 0) << cocuk.readAllStandardError().toStdString();

    long long ms = -1;
    EXPECT_EQ(std::sscanf(cocuk.readAllStandardOutput().constData(), "kapat %lld", &ms), 1);
    // The lower bound leaves 100 ms of tolerance below the two-second wait; the upper one allows
    // for a slow machine but stays well under the ten seconds of the blocked read.
    EXPECT_GE(ms, 1900);
    EXPECT_LT(ms, 6000);
    EXPECT_THAT(::uyarilar(klasor_ / "cocuk.log"), ElementsAre("address worker still busy at exit"));
}

// A gate that a read waits at.
struct Kapi {
    std::mutex m;
    std::condition_variable cv;
    bool acik = false;
    // Returns once `acik` is true or after `sure`, whichever comes first. The child leaves `acik`
    // false, so its read would take the full ten seconds.
    void bekle(std::chrono::milliseconds sure) {
        std::unique_lock kilit(m);
        cv.wait_for(kilit, sure, [&] { return acik; });
    }
};

// Runs in the child process with the log path as second argument. It returns 3 when the read never
// began and 0 after a normal close, and the parent checks that code, the printed time and the log.
int kapanis_cocugu(int argc, char** argv) {
    QCoreApplication uygulama(argc, argv);
    const auto isleyici = gunluk::kur(argv[2]);
    auto masaustu = std::make_shared<SahteMasaustu>();
    auto kapi = std::make_shared<Kapi>(); // kept alive by the reader, which outlives this function
    masaustu->cevap(7, [kapi] {
        kapi->bekle(std::chrono::seconds(10));
        return std::optional<std::u16string>(u"https://claude.ai/");
    });
    auto sorgu = std::make_unique<ar::AdresSorgusu>(masaustu->yukleyici());
    sorgu->bilinen(7, u"hung");
    // kapat must meet a read in progress, so the child waits until the reader has recorded it.
    if (!QTest::qWaitFor([&] { return !masaustu->okumalar().empty(); }))
        return 3;

    QElapsedTimer sure;
    sure.start();
    sorgu->kapat();
    std::printf("kapat %lld\n", static_cast<long long>(sure.elapsed()));
    // Flushed at once, so the parent gets the time even if the steps after it do not end normally.
    std::fflush(stdout);
    // Happens after the time was printed, so a second wait here would be caught only by the
    // parent's nine-second limit. The log handler is released last to keep the warning.
    sorgu.reset();
    gunluk::birak(isleyici);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Checked before GoogleTest sees the arguments, since the child runs no tests and makes its
    // own application object.
    if (argc == 3 && argv[1] == KAPANIS_COCUGU)
        return kapanis_cocugu(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    // Test discovery at build time only lists the tests; it needs no application object.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Must exist before the tests run, because they wait in the event loop and ask for the path of
    // the executable.
    QCoreApplication uygulama(argc, argv);
    return RUN_ALL_TESTS();
}
