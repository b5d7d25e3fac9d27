// The tray role's single-instance lock, its hand-over channel and its start-up, driven in-process with the message
// boxes, the tray check and the tray controller replaced, and against a stand-in for another tray process.

#include "gecici_klasor.h"
#include "ormivast/ceviri.h"
#include "ormivast/gunluk.h"
#include "ormivast/main.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ormivast::main {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Sayac : TepsiDenetcisi {
    int kac = 0;
    void one_getir() override { ++kac; }
};

// Spins the event loop until `kosul` holds or `ms` have passed; the final value of `kosul`.
template <class F> bool bekle(F kosul, int ms = 5000) {
    QElapsedTimer sure;
    sure.start();
    while (!kosul() && sure.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return kosul();
}

// Another tray process (tests/main_yardimci.cpp) holding the lock of a data folder, and in mode "kanal" also
// listening on its channel. Ends when its standard input closes, or at once with `oldur`.
class Yardimci {
public:
    Yardimci(const char* kip, const fs::path& dizin) {
        int girdi[2], cikti[2];
        EXPECT_EQ(pipe(girdi), 0);
        EXPECT_EQ(pipe(cikti), 0);
        posix_spawn_file_actions_t eylemler;
        posix_spawn_file_actions_init(&eylemler);
        posix_spawn_file_actions_adddup2(&eylemler, girdi[0], 0);
        posix_spawn_file_actions_adddup2(&eylemler, cikti[1], 1);
        posix_spawn_file_actions_addclose(&eylemler, girdi[1]);
        posix_spawn_file_actions_addclose(&eylemler, cikti[0]);
        const std::string yol = ORMIVAST_MAIN_YARDIMCI, d = dizin.string();
        char* argv[] = {const_cast<char*>(yol.c_str()), const_cast<char*>(kip), const_cast<char*>(d.c_str()), nullptr};
        EXPECT_EQ(posix_spawn(&pid_, yol.c_str(), &eylemler, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&eylemler);
        close(girdi[0]);
        close(cikti[1]);
        girdi_ = girdi[1];
        cikti_ = cikti[0];
        EXPECT_EQ(satir(10000), "hazir");
    }
    ~Yardimci() {
        close(girdi_);
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
        close(cikti_);
    }
    // The next line it printed, waiting at most `ms`.
    std::optional<std::string> satir(int ms) {
        std::string s;
        for (;;) {
            pollfd p{cikti_, POLLIN, 0};
            char c;
            if (poll(&p, 1, ms) <= 0 || read(cikti_, &c, 1) != 1)
                return std::nullopt;
            if (c == '\n')
                return s;
            s += c;
        }
    }
    void oldur() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int girdi_ = -1, cikti_ = -1;
};

QString kilit_yolu(const fs::path& dizin) {
    return QFile::decodeName((dizin / "calisiyor.lock").c_str());
}

// ---- channel name -------------------------------------------------------------------------------------------

TEST(KanalAdi, VeriKlasorununKucukHarfliOzeti) {
    // printf %s /home/ali/vantorel | sha256sum | cut -c1-16
    EXPECT_EQ(detail::kanal_adi("/home/ali/vantorel"), "Vantorel-15886970daeaebfd");
    EXPECT_EQ(detail::kanal_adi("/HOME/Ali/VANTOREL"), "Vantorel-15886970daeaebfd");
    EXPECT_NE(detail::kanal_adi("/home/veli/vantorel"), detail::kanal_adi("/home/ali/vantorel"));
    // Full lower-casing: the dotted capital I becomes "i" and a combining dot, the final sigma its final form.
    EXPECT_EQ(detail::kanal_adi("/home/\xC4\xB0pek"), detail::kanal_adi("/home/i\xCC\x87pek"));
    EXPECT_EQ(detail::kanal_adi("/home/\xCE\x9F\xCE\xA3"), detail::kanal_adi("/home/\xCE\xBF\xCF\x82"));
    const QString ad = detail::kanal_adi("/home/ali/vantorel");
    EXPECT_EQ(ad.size(), 8 + 1 + 16);
}

// ---- channel, in process: a sender thread against the receiver on this thread ----------------------------------

class Kanal : public ::testing::Test {
protected:
    void SetUp() override {
        uygulama_ = std::make_unique<QCoreApplication>(argc_, argv_);
        QLocalServer::removeServer(ad_);
        ASSERT_TRUE(sunucu_.listen(ad_));
        QObject::connect(&sunucu_, &QLocalServer::newConnection, &sunucu_,
                         [this] { detail::mesaj_al(sunucu_, sayac_); });
    }
    void TearDown() override {
        sunucu_.close();
        uygulama_.reset();
    }
    // Runs `gonderen` on a thread of its own while this thread serves the channel, then gives the deliveries a
    // moment to be dispatched.
    template <class F> void gonder(F gonderen) {
        std::atomic<bool> bitti{false};
        std::thread t([&] {
            gonderen();
            bitti = true;
        });
        bekle([&] { return bitti.load(); }, 10000);
        t.join();
        bekle([] { return false; }, 150);
    }

    static inline int argc_ = 1;
    static inline char ad0_[] = "main_test";
    static inline char* argv_[] = {ad0_, nullptr};
    std::unique_ptr<QCoreApplication> uygulama_;
    const QString ad_ = QStringLiteral("Vantorel-test-%1").arg(QCoreApplication::applicationPid());
    QLocalServer sunucu_;
    Sayac sayac_;
};

// Connects, writes each part (letting it leave before the next), then disconnects.
void parcalar_halinde(const QString& ad, const std::vector<QByteArray>& parcalar) {
    QLocalSocket s;
    s.connectToServer(ad);
    ASSERT_TRUE(s.waitForConnected(1000));
    for (const QByteArray& p : parcalar) {
        s.write(p);
        while (s.bytesToWrite() > 0)
            s.waitForBytesWritten(100);
        std::this_thread::sleep_for(30ms);
    }
    s.disconnectFromServer();
    if (s.state() != QLocalSocket::UnconnectedState)
        s.waitForDisconnected(1000);
}

TEST_F(Kanal, YalnizTamGosterIletisiOneGetirir) {
    struct Durum {
        std::vector<QByteArray> parcalar;
        int beklenen;
    };
    const std::vector<Durum> durumlar = {
        {{"goster"}, 1},
        {{"gos", "ter"}, 1},
        {{"g", "o", "s", "t", "e", "r"}, 1},
        {{}, 0}, // connected and gone without a byte
        {{"goster\n"}, 0},
        {{"goster\r\n"}, 0},
        {{"GOSTER"}, 0},
        {{" goster"}, 0},
        {{"goster "}, 0},
        {{"goste"}, 0},
        {{"goster", "goster"}, 0}, // two writes are one message
        {{QByteArray("goster\0", 7)}, 0},
        {{QByteArray(8192, 'x')}, 0}, // the largest message: dispatched, and ignored
    };
    for (const Durum& d : durumlar) {
        sayac_.kac = 0;
        gonder([&] { parcalar_halinde(ad_, d.parcalar); });
        EXPECT_EQ(sayac_.kac, d.beklenen) << d.parcalar.size() << " part(s), first "
                                          << (d.parcalar.empty() ? "" : d.parcalar[0].left(20).toStdString());
    }
}

TEST_F(Kanal, IlkOrnegeHaberVerGosterGonderir) {
    std::atomic<bool> sonuc{false};
    gonder([&] { sonuc = detail::ilk_ornege_haber_ver(ad_); });
    EXPECT_TRUE(sonuc);
    EXPECT_EQ(sayac_.kac, 1);
}

TEST_F(Kanal, BagliKalanGondericiAyrilanaKadarBirSeyYaptirmaz) {
    std::atomic<int> adim{0};
    std::thread t([&] {
        QLocalSocket s;
        s.connectToServer(ad_);
        if (!s.waitForConnected(1000))
            return;
        s.write("goster");
        s.waitForBytesWritten(1000);
        adim = 1;
        while (adim.load() != 2)
            std::this_thread::sleep_for(5ms);
        s.disconnectFromServer();
        if (s.state() != QLocalSocket::UnconnectedState)
            s.waitForDisconnected(1000);
        adim = 3;
    });
    ASSERT_TRUE(bekle([&] { return adim.load() == 1; }));
    bekle([] { return false; }, 300);
    EXPECT_EQ(sayac_.kac, 0);
    adim = 2;
    EXPECT_TRUE(bekle([&] { return sayac_.kac == 1; }));
    t.join();
}

// Past 8,192 bytes the receiver drops the connection itself; at 8,192 it waits for the sender.
TEST_F(Kanal, SiniriAsanIletideBaglantiKesilir) {
    for (const qsizetype boyut : {qsizetype{8192}, qsizetype{8193}, qsizetype{100000}}) {
        std::atomic<bool> bitti{false}, kesildi{false};
        std::thread t([&] {
            QLocalSocket s;
            s.connectToServer(ad_);
            if (s.waitForConnected(1000)) {
                s.write(QByteArray(boyut, 'g'));
                while (s.bytesToWrite() > 0 && s.waitForBytesWritten(100)) {
                }
                kesildi = s.state() == QLocalSocket::UnconnectedState || s.waitForDisconnected(1500);
            }
            bitti = true;
        });
        bekle([&] { return bitti.load(); }, 10000);
        t.join();
        EXPECT_EQ(kesildi.load(), boyut > 8192) << boyut;
    }
    EXPECT_EQ(sayac_.kac, 0);
}

TEST_F(Kanal, AyniAndaAcikBaglantilarAyriAyriIslenir) {
    gonder([&] {
        QLocalSocket a, b;
        a.connectToServer(ad_);
        b.connectToServer(ad_);
        ASSERT_TRUE(a.waitForConnected(1000) && b.waitForConnected(1000));
        a.write("gos");
        b.write("gos");
        a.waitForBytesWritten(1000);
        b.waitForBytesWritten(1000);
        std::this_thread::sleep_for(50ms);
        a.write("ter");
        b.write("ter");
        a.waitForBytesWritten(1000);
        b.waitForBytesWritten(1000);
        a.disconnectFromServer();
        b.disconnectFromServer();
    });
    EXPECT_TRUE(bekle([&] { return sayac_.kac == 2; }));
}

TEST(KanalYok, DinleyenYoksaBirSaniyeIcindeFalse) {
    QElapsedTimer sure;
    sure.start();
    EXPECT_FALSE(detail::ilk_ornege_haber_ver(QStringLiteral("Vantorel-kimse-dinlemiyor-%1").arg(getpid())));
    EXPECT_LE(sure.elapsed(), 1500);
}

// ---- lock ---------------------------------------------------------------------------------------------------

TEST(Kilit, BaskaSurecinKilidiAlinamazOlunceDevralinir) {
    const test::GeciciKlasor k;
    Yardimci yardimci("kilit", k.yol());
    QLockFile kilit(kilit_yolu(k.yol()));
    EXPECT_FALSE(kilit.tryLock(100));
    EXPECT_EQ(kilit.error(), QLockFile::LockFailedError);
    // A holder killed outright leaves its file behind; it no longer counts.
    yardimci.oldur();
    EXPECT_TRUE(fs::exists(k / "calisiyor.lock"));
    EXPECT_TRUE(kilit.tryLock(100));
}

// ---- the start-up -------------------------------------------------------------------------------------------

class Baslangic : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LOCALAPPDATA", k_.yol().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        gunluk::detail::cikis_sifirla();
        ceviri::detail::sifirla();
        detail::yerine_koy({.mesaj_kutusu =
                                [this](detail::Kutu t, const QString& m) {
                                    kutular_.push_back({t, m});
                                },
                            .tepsi_var = {},
                            .denetci = {}});
    }
    void TearDown() override { detail::yerine_koy({}); }

    int calistir() {
        int argc = 1;
        char ad[] = "vantorel";
        char* argv[] = {ad, nullptr};
        return main(argc, argv);
    }
    fs::path dizin() const { return k_ / "Vantorel"; }
    std::string gunluk() const { return test::dosya_oku(dizin() / "uygulama.log"); }
    static std::size_t say(const std::string& metin, std::string_view parca) {
        std::size_t n = 0;
        for (auto i = metin.find(parca); i != std::string::npos; i = metin.find(parca, i + 1))
            ++n;
        return n;
    }

    const test::GeciciKlasor k_;
    std::vector<std::pair<detail::Kutu, QString>> kutular_;
};

// Offscreen there is no system tray.
TEST_F(Baslangic, TepsiYoksaKritikMesajVeDurum1) {
    bool denetci_kuruldu = false;
    detail::Yerine y{.mesaj_kutusu =
                         [this](detail::Kutu t, const QString& m) {
                             kutular_.push_back({t, m});
                         },
                     .tepsi_var = {},
                     .denetci = [&](const fs::path&) -> std::unique_ptr<TepsiDenetcisi> {
                         denetci_kuruldu = true;
                         return std::make_unique<Sayac>();
                     }};
    detail::yerine_koy(std::move(y));
    EXPECT_EQ(calistir(), 1);
    ASSERT_EQ(kutular_.size(), 1u);
    EXPECT_EQ(kutular_[0].first, detail::Kutu::kritik);
    EXPECT_EQ(kutular_[0].second, ceviri::D("hata.tepsi_yok"));
    EXPECT_FALSE(denetci_kuruldu);
    const std::string g = gunluk();
    EXPECT_EQ(say(g, "cikis sebep=hata"), 1u);
    EXPECT_EQ(say(g, "started"), 0u);
    EXPECT_EQ(say(g, "exit without a recorded reason"), 0u);
    EXPECT_FALSE(fs::exists(dizin() / "calisiyor.lock")); // held during the message, released on return
}

// The language and theme come from the settings before any box; a broken file stays as it was.
TEST_F(Baslangic, AyarlardakiDilIlkMesajdaGecerliBozukDosyaYerindeKalir) {
    fs::create_directories(dizin());
    test::dosya_yaz(dizin() / "ayarlar.json", R"({"dil": "tr", "tema": "koyu"})");
    EXPECT_EQ(calistir(), 1);
    ASSERT_EQ(kutular_.size(), 1u);
    EXPECT_EQ(ceviri::etkin_dil(), "tr");
    EXPECT_EQ(kutular_[0].second, ceviri::D("hata.tepsi_yok"));
    EXPECT_TRUE(kutular_[0].second.startsWith(QString::fromUtf8("Görev")));

    const std::string bozuk = "{\"dil\": \"tr\"";
    test::dosya_yaz(dizin() / "ayarlar.json", bozuk);
    gunluk::detail::cikis_sifirla();
    kutular_.clear();
    EXPECT_EQ(calistir(), 1);
    EXPECT_EQ(ceviri::etkin_dil(), "en"); // the defaults: the system's language, English here
    EXPECT_EQ(test::dosya_oku(dizin() / "ayarlar.json"), bozuk);
    EXPECT_FALSE(fs::exists(dizin() / "ayarlar.json.bozuk"));
}

TEST_F(Baslangic, KilitBaskasindaKanalYoksaBilgiMesajiVeDurum0) {
    fs::create_directories(dizin());
    Yardimci yardimci("kilit", dizin());
    EXPECT_EQ(calistir(), 0);
    ASSERT_EQ(kutular_.size(), 1u);
    EXPECT_EQ(kutular_[0].first, detail::Kutu::bilgi);
    EXPECT_EQ(kutular_[0].second, ceviri::D("hata.zaten_calisiyor"));
    const std::string g = gunluk();
    EXPECT_EQ(say(g, "cikis sebep=tek_ornek"), 1u);
    EXPECT_EQ(say(g, "exit without a recorded reason"), 0u);
}

TEST_F(Baslangic, CalisanKopyayaDevredipDurum0) {
    fs::create_directories(dizin());
    Yardimci ilk("kanal", dizin());
    EXPECT_EQ(calistir(), 0);
    EXPECT_TRUE(kutular_.empty());
    EXPECT_EQ(ilk.satir(5000), "one_getir");
    EXPECT_EQ(say(gunluk(), "cikis sebep=tek_ornek"), 1u);
    EXPECT_TRUE(fs::exists(dizin() / "calisiyor.lock")); // still the first copy's
}

TEST_F(Baslangic, OlmusKopyaninKilidiDevralinir) {
    fs::create_directories(dizin());
    Yardimci eski("kanal", dizin());
    eski.oldur();
    EXPECT_EQ(calistir(), 1); // past the lock, up to the missing tray
    ASSERT_EQ(kutular_.size(), 1u);
    EXPECT_EQ(kutular_[0].first, detail::Kutu::kritik);
}

// A controller that runs the road of a started copy once the event loop turns: a second start's message reaches
// it, then it ends the loop the way `bitir` says.
struct Yolcu : TepsiDenetcisi {
    explicit Yolcu(fs::path d, std::function<void()> b) : dizin(std::move(d)), bitir(std::move(b)) {
        QTimer::singleShot(0, [this] {
            kilit_vardi = fs::exists(dizin / "calisiyor.lock");
            ikinci = std::thread([this] { gonderildi = detail::ilk_ornege_haber_ver(detail::kanal_adi(dizin)); });
        });
    }
    ~Yolcu() override {
        if (ikinci.joinable())
            ikinci.join();
    }
    void one_getir() override {
        ++kac;
        QTimer::singleShot(0, [this] {
            ikinci.join(); // the sender has returned
            bitir();
        });
    }
    fs::path dizin;
    std::function<void()> bitir;
    std::thread ikinci;
    std::atomic<bool> gonderildi{false};
    bool kilit_vardi = false;
    int kac = 0;
};

TEST_F(Baslangic, CalisanKopyaKanaldanGosterAlirCikisSebebiyleBiter) {
    Yolcu* yolcu = nullptr;
    bool gonderildi = false, kilit_vardi = false;
    int kac = 0;
    detail::yerine_koy({.mesaj_kutusu = {},
                        .tepsi_var = [] { return true; },
                        .denetci = [&](const fs::path& d) -> std::unique_ptr<TepsiDenetcisi> {
                            auto y = std::make_unique<Yolcu>(d, [&] {
                                gonderildi = yolcu->gonderildi;
                                kilit_vardi = yolcu->kilit_vardi;
                                kac = yolcu->kac;
                                gunluk::cikis("tepsi_menusu");
                                QCoreApplication::exit(0);
                            });
                            yolcu = y.get();
                            return y;
                        }});
    EXPECT_EQ(calistir(), 0);
    EXPECT_TRUE(gonderildi);
    EXPECT_TRUE(kilit_vardi);
    EXPECT_EQ(kac, 1);
    EXPECT_FALSE(fs::exists(dizin() / "calisiyor.lock"));
    const std::string g = gunluk();
    EXPECT_EQ(say(g, "INFO ormivast.main: started"), 1u);
    EXPECT_EQ(say(g, "cikis sebep=tepsi_menusu"), 1u);
    EXPECT_EQ(say(g, "exit without a recorded reason"), 0u);
}

TEST_F(Baslangic, SebepsizCikisUyarirDurumDegismez) {
    detail::yerine_koy({.mesaj_kutusu = {},
                        .tepsi_var = [] { return true; },
                        .denetci = [](const fs::path& d) -> std::unique_ptr<TepsiDenetcisi> {
                            return std::make_unique<Yolcu>(d, [] { QCoreApplication::exit(3); });
                        }});
    EXPECT_EQ(calistir(), 3);
    const std::string g = gunluk();
    EXPECT_EQ(say(g, "WARNING ormivast.main: exit without a recorded reason"), 1u);
    EXPECT_EQ(say(g, "cikis sebep="), 0u);
}

// The error escapes the top of a program of its own (the stand-in's mode "hata"), as it would the real one's.
TEST_F(Baslangic, KacanHataSebepHataIleDurum1) {
    const std::string yol = ORMIVAST_MAIN_YARDIMCI, ortam = "LOCALAPPDATA=" + k_.yol().string();
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LOCALAPPDATA=", 13) != 0)
            env.push_back(*e);
    env.push_back(const_cast<char*>(ortam.c_str()));
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(yol.c_str()), const_cast<char*>("hata"), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, yol.c_str(), nullptr, nullptr, argv, env.data()), 0);
    int durum = 0;
    ASSERT_EQ(waitpid(pid, &durum, 0), pid);
    ASSERT_TRUE(WIFEXITED(durum)) << durum;
    EXPECT_EQ(WEXITSTATUS(durum), 1);
    const std::string g = gunluk();
    EXPECT_EQ(say(g, "cikis sebep=hata"), 1u) << g;
    EXPECT_LT(g.find("cikis sebep=hata"), g.find("unhandled exception: DenemeHatasi")) << g;
    // The frames are the throw site's, not those of a catch and rethrow further out; never the message.
    EXPECT_EQ(say(g, "deneme_hatasi_at"), 1u) << g;
    EXPECT_EQ(say(g, "gizli-ayrinti"), 0u);
    // Left behind by a process that ended without unwinding, and free for the next start.
    QLockFile kilit(kilit_yolu(dizin()));
    EXPECT_TRUE(kilit.tryLock(100));
}

} // namespace
} // namespace ormivast::main
