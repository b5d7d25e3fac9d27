// The tray controller end to end in one process: the real QClipboard (offscreen), the stand-in desktop for the
// window in front and its address bar, the real detection workers, the alert card and the event log on disk.

#include "ormivast/arayuz/tepsi.h"
#include "ormivast/arayuz/uyari.h"
#include "ormivast/ceviri.h"
#include "ormivast/gunluk.h"
#include "ormivast/sistem/adres.h"
#include "ormivast/sistem/masaustu.h"
#include "tests/arayuz/denetci_ortami.h"
#include "tests/gecici_klasor.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTimer>
#include <QtCore/qtestsupport_core.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace ar = ormivast::arayuz;
namespace tepsi = ormivast::arayuz::tepsi;
namespace desenler = ormivast::cekirdek::desenler;
namespace olaylar = ormivast::cekirdek::olaylar;
namespace masaustu = ormivast::sistem::masaustu;
namespace sa = ormivast::sistem::adres;
namespace gunluk = ormivast::gunluk;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using Erisim = tepsi::DenetciErisimi;

constexpr std::uintptr_t NOT_DEFTERI = 11, CLAUDE = 12, CHROME = 13;
const std::u16string CHROME_YOLU = u"C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe";

// Two e-mail addresses and an IBAN, in that order.
const QString GIZLI = QStringLiteral("Merhaba, ayse.kaya@firma.com.tr ve mehmet.oz@kurum.org; IBAN: "
                                     "TR330006100519786457841326. Görüşmek üzere.");

// An address layer that reads the stand-in desktop, but only once the gate is open, so a test can hold an answer.
struct Kapi {
    // Atomic, because the test opens the gate from its own thread while a reader polls it on
    // another.
    std::atomic<bool> acik{true};
};

// Looks up the window by handle once the gate opens: an unknown window gives no address, a set
// error code throws, and otherwise the stored address is returned, which may itself be empty of a
// value.
class KapiliOkuyucu final : public sa::AdresOkuyucu {
public:
    // Shares ownership of the gate, so a reader still waiting on it keeps it alive.
    explicit KapiliOkuyucu(std::shared_ptr<Kapi> k) : k_(std::move(k)) {}
    std::optional<std::u16string> oku(std::uintptr_t hwnd) override {
        // There is no time limit here, so a test that closes the gate must open it again before
        // the controller is expected to finish.
        while (!k_->acik.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The copy is taken after the wait, so the answer reflects the desktop at the moment of
        // release and not at the moment of the question.
        const masaustu::Masaustu m = masaustu::durum();
        const auto p = m.pencereler.find(hwnd);
        if (p == m.pencereler.end())
            return std::nullopt;
        // The error is checked before the address, so a window that has both counts as unreadable.
        if (p->second.adres_hatasi != 0)
            throw sa::UiaHatasi(p->second.adres_hatasi, "unreadable");
        return p->second.adres;
    }

private:
    std::shared_ptr<Kapi> k_;
};

class KapiliKatman final : public sa::AdresKatmani {
public:
    explicit KapiliKatman(std::shared_ptr<Kapi> k) : k_(std::move(k)) {}
    // The reader only looks at data in memory, so there is no COM to start or end.
    void com_baslat() override {}
    void com_bitir() override {}
    std::unique_ptr<sa::AdresOkuyucu> okuyucu_yap() override { return std::make_unique<KapiliOkuyucu>(k_); }

private:
    std::shared_ptr<Kapi> k_;
};

using ormivast::test::Balon;

class DenetciTest : public ::testing::Test {
protected:
    void SetUp() override {
        isleyici_ = gunluk::kur(veri_ / "uygulama.log");
        masaustu::Masaustu m;
        m.pencereler[NOT_DEFTERI] = {u"C:\\Windows\\System32\\notepad.exe", u"notlar.txt - Notepad", {}, 0};
        m.pencereler[CLAUDE] = {
            u"C:\\Users\\u\\AppData\\Local\\AnthropicClaude\\app-1.0\\claude.exe", u"Claude", {}, 0};
        m.pencereler[CHROME] = {CHROME_YOLU, u"Yeni sohbet - Google Chrome", u"https://claude.ai/new", 0};
        m.on_plan = NOT_DEFTERI;
        masaustu::kur(m);
        // Balloons are collected in a list instead of being shown. The hook is set for the class
        // and not for one object, so it is in place before a controller is constructed.
        tepsi::Denetci::balon_yerine([this](const QString& b, const QString& m, QSystemTrayIcon::MessageIcon s) {
            balonlar_.push_back({b, m, s});
        });
        // Cleared while no controller exists, so text left by an earlier test cannot become a job.
        pano()->clear();
    }
    void TearDown() override {
        // The controller goes first, because its workers may still use the log, the desktop and
        // the hooks that are taken away below.
        denetci_.reset();
        // The hook captures this fixture and must not outlive it.
        tepsi::Denetci::balon_yerine({});
        // Window factories can capture local variables of a test, so they are removed after each
        // one.
        ar::pencere_ureticilerini_kur({});
        gunluk::birak(isleyici_);
        masaustu::kur({});
    }

    static QClipboard* pano() { return QGuiApplication::clipboard(); }

    tepsi::Denetci& kur() {
        // Builds the new controller before the old one is released, so a test that restarts resets
        // denetci_ first. The layer factory copies the gate pointer and does not depend on the
        // fixture.
        denetci_ = std::make_unique<tepsi::Denetci>(veri_.yol(), [k = kapi_]() -> std::unique_ptr<sa::AdresKatmani> {
            return std::make_unique<KapiliKatman>(k);
        });
        return *denetci_;
    }
    static void one_al(std::uintptr_t hwnd) {
        masaustu::duzenle([hwnd](masaustu::Masaustu& m) { m.on_plan = hwnd; });
    }
    // Waits until every worker has finished and its result has been handled.
    bool isler_bitsin() {
        // qWaitFor keeps the event loop running, which the results need in order to be delivered.
        // It gives up with false after ten seconds, so callers assert on it.
        return QTest::qWaitFor([this] { return Erisim::isci_sayisi(*denetci_) == 0; }, 10000);
    }
    std::vector<olaylar::Kayit> olay_kayitlari() const {
        auto k = olaylar::oku(veri_ / "olaylar.jsonl");
        // The log is read newest first; turned round, index 0 is the first event written, usually
        // the alert.
        std::reverse(k.begin(), k.end());
        return k;
    }
    // Timers running in the controller and its card.
    static int etkin_zamanlayicilar(tepsi::Denetci& d) {
        int n = 0;
        for (QObject* o : {static_cast<QObject*>(&d), static_cast<QObject*>(&Erisim::kart(d))})
            for (const QTimer* t : o->findChildren<QTimer*>())
                n += t->isActive();
        return n;
    }
    std::string gunluk_metni() const { return ormivast::test::dosya_oku(veri_ / "uygulama.log"); }
    int gunlukte(std::string_view parca) const {
        // The file is read again on each call, so lines written since the last check are counted
        // too.
        const std::string g = gunluk_metni();
        int n = 0;
        for (auto i = g.find(parca); i != std::string::npos; i = g.find(parca, i + 1))
            ++n;
        return n;
    }

    ormivast::test::GeciciKlasor veri_;
    std::shared_ptr<gunluk::Isleyici> isleyici_;
    std::shared_ptr<Kapi> kapi_ = std::make_shared<Kapi>();
    std::vector<Balon> balonlar_;
    // Declared last and so destroyed first, before the folder, log and gate it works with.
    std::unique_ptr<tepsi::Denetci> denetci_;
};

// A rule set that holds a scan while the text contains "YAVAS" and fails it when it contains "PATLA", before the
// built-in rules.
ar::KuralKumesi denetimli_kurallar(std::shared_ptr<std::atomic<bool>> birak) {
    desenler::Kural k;
    k.tur = "ozel";
    k.etiket = "TERM";
    // The lambda copies the shared pointer, so the flag lives as long as a worker holds the rules.
    // It never returns a range, so every finding in these tests comes from the built-in rules.
    k.bul = [birak](std::u32string_view m) -> std::vector<desenler::Aralik> {
        // The hold comes before the failure check: "YAVAS PATLA" waits for the flag and then
        // throws, which gives a job that fails late.
        if (m.find(U"YAVAS") != std::u32string_view::npos)
            while (!birak->load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (m.find(U"PATLA") != std::u32string_view::npos)
            throw ormivast::DegerHatasi("PATLA");
        return {};
    };
    // The control rule stands first, so the hold or failure happens before the built-in rules look
    // at the text.
    std::vector<desenler::Kural> v{k};
    for (const auto& r : desenler::KURALLAR())
        v.push_back(r);
    // A constant shared set lets running workers keep the rules they started with while the
    // controller is given others.
    return std::make_shared<const std::vector<desenler::Kural>>(std::move(v));
}

// ---- Construction ----

TEST_F(DenetciTest, AyarDosyasiYoksaVarsayilanlarBalonsuz) {
    tepsi::Denetci& d = kur();
    EXPECT_EQ(Erisim::ayarlar(d), ormivast::cekirdek::ayarlar::Ayarlar{});
    // The signature describes the settings file, so there is none while the file does not exist.
    EXPECT_FALSE(Erisim::imza(d).has_value());
    EXPECT_FALSE(Erisim::yoklama_calisiyor(d));
    EXPECT_FALSE(Erisim::kart(d).isVisible());
    EXPECT_EQ(Erisim::ipucu(d), ormivast::ceviri::D("tepsi.ipucu.etkin"));
    // A start-up balloon may arrive through the event loop, so the loop runs before the list is
    // checked for being empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(balonlar_.empty());
    // While no alert waits, no timer runs.
    EXPECT_EQ(etkin_zamanlayicilar(d), 0);
}

TEST_F(DenetciTest, BozukAyarDosyasiKenaraAlinirVeBirUyariBalonuVerir) {
    // Not valid JSON. The controller must set the file aside under an added ".bozuk" ending, go on
    // with the defaults and say so once.
    ormivast::test::dosya_yaz(veri_ / "ayarlar.json", "{bozuk");
    tepsi::Denetci& d = kur();
    EXPECT_TRUE(std::filesystem::exists(veri_ / "ayarlar.json.bozuk"));
    EXPECT_EQ(Erisim::ayarlar(d), ormivast::cekirdek::ayarlar::Ayarlar{});
    QCoreApplication::processEvents();
    ASSERT_EQ(balonlar_.size(), 1u);
    EXPECT_EQ(balonlar_[0].baslik, QStringLiteral("Vantorel"));
    EXPECT_EQ(balonlar_[0].metin, ormivast::ceviri::D("hata.ayarlar_bozuk"));
    EXPECT_EQ(balonlar_[0].simge, QSystemTrayIcon::Warning);
}

TEST_F(DenetciTest, AyarlarDosyadanOkunurVeImzaAlinir) {
    ormivast::test::dosya_yaz(veri_ / "ayarlar.json", R"({"her_yerde": true, "kapali_turler": ["eposta"]})");
    tepsi::Denetci& d = kur();
    EXPECT_TRUE(Erisim::her_yerde(d));
    ASSERT_TRUE(Erisim::imza(d).has_value());
    // The second part of the signature is the file size.
    EXPECT_EQ(Erisim::imza(d)->second, std::filesystem::file_size(veri_ / "ayarlar.json"));
    // Switched-off types are out of the rules the workers get.
    one_al(CLAUDE);
    // The address is the only thing to find in this text, so with eposta switched off no finding
    // is left and nothing waits.
    pano()->setText(QStringLiteral("yalnızca ayse.kaya@firma.com.tr"));
    ASSERT_TRUE(isler_bitsin());
    EXPECT_FALSE(Erisim::bekleyen(d).has_value());
}

TEST_F(DenetciTest, BaslangictakiPanoTaranmaz) {
    pano()->setText(GIZLI);
    one_al(CLAUDE);
    tepsi::Denetci& d = kur();
    // Claude is in front and the text has findings, so a scan at start would have led to an alert
    // within this time.
    QTest::qWait(200);
    EXPECT_EQ(Erisim::is_no(d), 0);
    EXPECT_FALSE(Erisim::bekleyen(d).has_value());
    EXPECT_FALSE(Erisim::kart(d).isVisible());
    // The first change that is handled takes job number 1.
    pano()->setText(GIZLI + QStringLiteral(" "));
    // Checked without waiting: the number is taken while the clipboard change is handled, before
    // the worker finishes.
    EXPECT_EQ(Erisim::is_no(d), 1);
}

TEST_F(DenetciTest, YavasTaramaSirasindaBirakilanDenetciBekler) {
    tepsi::Denetci& d = kur();
    auto birak = std::make_shared<std::atomic<bool>>(false);
    Erisim::kurallar(d, denetimli_kurallar(birak));
    pano()->setText(QStringLiteral("YAVAS ") + GIZLI);
    ASSERT_EQ(Erisim::isci_sayisi(d), 1u);
    // The reset below blocks this thread until the scan ends, so the flag has to be set from
    // another one; without it both would wait for ever.
    std::thread acan([birak] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        *birak = true;
    });
    denetci_.reset(); // waits for the scan; its result is not delivered
    acan.join();
    QCoreApplication::processEvents();
    EXPECT_TRUE(olay_kayitlari().empty());
}

// ---- Jobs ----

TEST_F(DenetciTest, HerDegisiklikBirIsVeBulgularBekler) {
    // The basic path: a clipboard change takes a job number, a worker scans the text, and the
    // findings are kept until an AI window comes to the front.
    tepsi::Denetci& d = kur();
    pano()->setText(GIZLI);
    EXPECT_EQ(Erisim::is_no(d), 1);
    ASSERT_TRUE(isler_bitsin());
    ASSERT_TRUE(Erisim::bekleyen(d).has_value());
    EXPECT_EQ(Erisim::bekleyen(d)->metin, GIZLI);
    EXPECT_EQ(Erisim::bekleyen(d)->bulgular.size(), 3u);
    EXPECT_EQ(Erisim::ipucu(d), ormivast::ceviri::D("tepsi.ipucu.bulgu", {ormivast::ceviri::Alan("sayi", 3)}));
    // Notepad is in front: the poll waits, the card stays hidden and nothing is recorded.
    EXPECT_TRUE(Erisim::yoklama_calisiyor(d));
    EXPECT_FALSE(Erisim::kart(d).isVisible());
    EXPECT_TRUE(olay_kayitlari().empty());
    // The types appear in the order found, the two addresses before the IBAN. Log lines end in
    // CRLF, so the match covers the whole end of the line.
    EXPECT_EQ(gunlukte(" INFO ormivast.arayuz.tepsi: findings: {'eposta': 2, 'iban': 1}\r\n"), 1);
    // The log may hold types and counts but none of the copied values.
    EXPECT_THAT(gunluk_metni(), Not(HasSubstr("ayse.kaya")));
    pano()->setText(QStringLiteral("temiz bir metin"));
    EXPECT_EQ(Erisim::is_no(d), 2);
    ASSERT_TRUE(isler_bitsin());
    EXPECT_FALSE(Erisim::bekleyen(d).has_value());
    EXPECT_FALSE(Erisim::yoklama_calisiyor(d));
}

TEST_F(DenetciTest, KendiYazisiIsAlmazVeBekleyeniKorur) {
    tepsi::Denetci& d = kur();
    pano()->setText(GIZLI);
    ASSERT_TRUE(isler_bitsin());
    ASSERT_TRUE(Erisim::bekleyen(d).has_value());
    // The write fires the clipboard's change signal like any other copy; the controller knows it
    // by comparing the text with what it wrote last, so no number is taken.
    Erisim::yaz(d, QStringLiteral("[EMAIL_1] kendi yazımız"));
    EXPECT_EQ(pano()->text(), QStringLiteral("[EMAIL_1] kendi yazımız"));
    EXPECT_EQ(Erisim::is_no(d), 1);
    EXPECT_EQ(Erisim::isci_sayisi(d), 0u);
    EXPECT_TRUE(Erisim::bekleyen(d).has_value());
    // Copying that same text again later is ignored as well.
    pano()->setText(QStringLiteral("başka"));
    pano()->setText(QStringLiteral("[EMAIL_1] kendi yazımız"));
    // The foreign text took number 2 and the repeated one took none: the last written text is
    // remembered across other copies.
    EXPECT_EQ(Erisim::is_no(d), 2);
}

TEST_F(DenetciTest, IkiHizliDegisiklikteYalnizcaSonuncusuSayilir) {
    tepsi::Denetci& d = kur();
    auto birak = std::make_shared<std::atomic<bool>>(false);
    Erisim::kurallar(d, denetimli_kurallar(birak));
    pano()->setText(QStringLiteral("YAVAS ") + GIZLI); // job 1, held
    pano()->setText(QStringLiteral("temiz"));          // job 2
    // A new copy does not stop or wait for the running scan, so both workers exist at once.
    EXPECT_EQ(Erisim::isci_sayisi(d), 2u);
    // One worker left means that job 2 is done and only the held job 1 is still running.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Erisim::isci_sayisi(d) == 1; }, 5000));
    *birak = true; // job 1 ends last, with findings, and is stale
    ASSERT_TRUE(isler_bitsin());
    EXPECT_FALSE(Erisim::bekleyen(d).has_value());
    // A stale result is dropped before its findings are logged, not only before they are kept.
    EXPECT_EQ(gunlukte("findings:"), 0);

    // The other way round: the held job is the latest.
    *birak = false;
    pano()->setText(QStringLiteral("temiz 2"));              // job 3
    pano()->setText(QStringLiteral("YAVAS ") + GIZLI + "!"); // job 4, held
    EXPECT_TRUE(QTest::qWaitFor([&] { return Erisim::isci_sayisi(d) == 1; }, 5000));
    // Job 3 has finished by now, but it was no longer the latest and its text was clean.
    EXPECT_FALSE(Erisim::bekleyen(d).has_value());
    *birak = true;
    ASSERT_TRUE(isler_bitsin());
    ASSERT_TRUE(Erisim::bekleyen(d).has_value());
    EXPECT_EQ(Erisim::bekleyen(d)->metin, QStringLiteral("YAVAS ") + GIZLI + "!");
}

TEST_F(DenetciTest, DuraklatilmiskenDegisiklikYokSayilirGecSonucDuserDevamYenidenTarar) {
    tepsi::Denetci& d = kur();
    auto birak = std::make_shared<std::atomic<bool>>(false);
    Erisim::kurallar(d, denetimli_kurallar(birak));
    pano()->setText(QStringLiteral("YAVAS ") + GIZLI); // job 1, held
    Erisim::duraklat(d, true);
    pano()->setText(GIZLI);
    // The copy made while paused took no number. Job 1 is therefore still the latest, and its
    // result falls because of the pause and not because it is stale.
    EXPECT_EQ(Erisim::is_no(d), 1);
    *birak = true;
    ASSERT_TRUE(isler_bitsin());
    EXPECT_FALSE(Erisim::bekleyen(d).has_value());
    Erisim::duraklat(d, false);
    Erisim::pano_degisti(d); // resuming scans the clipboard again
    // Only the explicit call above took a number; lifting the pause in this way starts no job by
    // itself.
    EXPECT_EQ(Erisim::is_no(d), 2);
    ASSERT_TRUE(isler_bitsin());
    EXPECT_TRUE(Erisim::bekleyen(d).has_value());
}

TEST_F(DenetciTest, ResimVeyaBosPanoBekleyeniBitirir) {
    tepsi::Denetci& d = kur();
    for (int kez = 0; kez < 2; ++kez) {
        // The round number makes the second text differ from the first. Round 0 ends with an image
        // on the clipboard, round 1 with an empty one.
        pano()->setText(GIZLI + QString::number(kez));
        ASSERT_TRUE(isler_bitsin());
        one_al(CLAUDE);
        // The alert has to be open first, so that the checks below show it being closed and not
        // merely absent.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Erisim::kart(d).uyari_acik(); }, 2000));
        one_al(NOT_DEFTERI);
        const int no = Erisim::is_no(d);
        if (kez == 0) {
            QImage resim(4, 4, QImage::Format_RGB32);
            resim.fill(Qt::red);
            pano()->setImage(resim);
        } else {
            pano()->clear();
        }
        // A change without text takes a number too, so a scan still running at that moment would
        // come back stale.
        EXPECT_EQ(Erisim::is_no(d), no + 1);
        EXPECT_FALSE(Erisim::bekleyen(d).has_value());
        EXPECT_FALSE(Erisim::yoklama_calisiyor(d));
        EXPECT_FALSE(Erisim::kart(d).isVisible());
        EXPECT_EQ(Erisim::ipucu(d), ormivast::ceviri::D("tepsi.ipucu.etkin"));
    }
}

TEST_F(DenetciTest, EskiIsinHatasiSessizSonIsinkiBalonVerirDuraklatilmisken) {
    tepsi::Denetci& d = kur();
    auto birak = std::make_shared<std::atomic<bool>>(false);
    Erisim::kurallar(d, denetimli_kurallar(birak));
    pano()->setText(QStringLiteral("YAVAS PATLA")); // job 1 fails late
    pano()->setText(QStringLiteral("temiz"));       // job 2
    *birak = true;
    ASSERT_TRUE(isler_bitsin());
    EXPECT_TRUE(balonlar_.empty());
    // The worker logs the failure whether or not its job is still the latest; only the balloon
    // depends on that.
    EXPECT_EQ(gunlukte("ERROR ormivast.arayuz.isci: tespit failed: DegerHatasi"), 1);

    pano()->setText(QStringLiteral("PATLA")); // job 3, the latest
    // The failure is delivered through the event loop, so the pause is in force before it is
    // handled. Unlike findings, the failure of the latest job is still reported.
    Erisim::duraklat(d, true);
    ASSERT_TRUE(isler_bitsin());
    ASSERT_EQ(balonlar_.size(), 1u);
    EXPECT_EQ(balonlar_[0].metin, ormivast::ceviri::D("hata.tespit"));
    EXPECT_EQ(balonlar_[0].simge, QSystemTrayIcon::Warning);
}

TEST_F(DenetciTest, BaslatilamayanIsciBasarisizTaramaSayilir) {
    tepsi::Denetci& d = kur();
    // With this value the worker thread cannot be started. It is put back right after the copy, so
    // that the next change gets a normal worker.
    ar::detail::yigin_boyu(1);
    pano()->setText(GIZLI);
    ar::detail::yigin_boyu(0);
    EXPECT_EQ(Erisim::isci_sayisi(d), 0u);
    // No event loop has run since the copy: a failed start is reported at once, in the same call.
    ASSERT_EQ(balonlar_.size(), 1u);
    EXPECT_EQ(balonlar_[0].metin, ormivast::ceviri::D("hata.tespit"));
    EXPECT_EQ(gunlukte("ERROR ormivast.arayuz.tepsi: worker thread not started\r\n"), 1);
    // The next change is scanned as usual.
    pano()->setText(GIZLI + QStringLiteral("."));
    ASSERT_TRUE(isler_bitsin());
    EXPECT_TRUE(Erisim::bekleyen(d).has_value());
}

// ---- Waiting for an AI window ----

TEST_F(DenetciTest, OneGelenMasaustuYapayZekasiBirYoklamadaUyarir) {
    tepsi::Denetci& d = kur();
    pano()->setText(GIZLI);
    ASSERT_TRUE(isler_bitsin());
    ASSERT_TRUE(Erisim::yoklama_calisiyor(d));
    // The event is on disk by the time the card shows.
    std::vector<std::size_t> gosterilirken;
    // Watches the card for its Show event and counts the events on disk at that moment. Returning
    // false lets the card handle the event as usual.
    struct Izleyici : QObject {
        std::function<void()> f;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Show)
                f();
            return false;
        }
    } izleyici;
    izleyici.f = [&] { gosterilirken.push_back(olay_kayitlari().size()); };
    Erisim::kart(d).installEventFilter(&izleyici);
    EXPECT_EQ(Erisim::yoklama_araligi(d), tepsi::YOKLAMA_MS);
    one_al(CLAUDE); // the next tick finds it
    ASSERT_TRUE(QTest::qWaitFor([&] { return Erisim::kart(d).uyari_acik(); }, 2000));
    EXPECT_FALSE(Erisim::yoklama_calisiyor(d));
    EXPECT_EQ(etkin_zamanlayicilar(d), 0);
    // One entry means the card was shown once; its value 1 means the alert had been written before
    // that.
    EXPECT_EQ(gosterilirken, std::vector<std::size_t>{1});
    const auto kayitlar = olay_kayitlari();
    ASSERT_EQ(kayitlar.size(), 1u);
    EXPECT_EQ(kayitlar[0].olay, "uyari");
    EXPECT_EQ(kayitlar[0].hedef(), std::optional<std::string>("claude"));
    EXPECT_EQ(kayitlar[0].turler(), (olaylar::Sayimlar{{"eposta", 2}, {"iban", 1}}));
    EXPECT_EQ(gunlukte(" INFO ormivast.arayuz.tepsi: alert: target=claude\r\n"), 1);
    // Nothing in the event but the kind, the target and the counts.
    EXPECT_THAT(ormivast::test::dosya_oku(veri_ / "olaylar.jsonl"), Not(HasSubstr("ayse")));
    // The preview shows placeholders, and showing it added nothing to the mapping.
    const auto* onizleme = Erisim::kart(d).findChild<QLabel*>(QStringLiteral("onizleme"));
    ASSERT_NE(onizleme, nullptr);
    EXPECT_THAT(onizleme->text().toStdString(), HasSubstr("[EMAIL_1]"));
    EXPECT_THAT(onizleme->text().toStdString(), Not(HasSubstr("ayse.kaya")));
    // The preview works out its placeholders without storing them. The mapping grows only when the
    // text is really masked.
    EXPECT_EQ(Erisim::eslesme_boyu(d), 0u);
    // A later address answer or tick raises nothing more.
    Erisim::adres_geldi(d);
    // Long enough for two more polls, had the timer been left running.
    QTest::qWait(2 * tepsi::YOKLAMA_MS);
    EXPECT_EQ(olay_kayitlari().size(), 1u);
}

TEST_F(DenetciTest, HemenOndekiYapayZekaBeklemedenUyarir) {
    tepsi::Denetci& d = kur();
    one_al(CLAUDE);
    pano()->setText(GIZLI);
    ASSERT_TRUE(isler_bitsin());
    // No further wait is needed: the window in front is checked as soon as the findings arrive, so
    // the poll is not needed.
    EXPECT_TRUE(Erisim::kart(d).uyari_acik());
    EXPECT_FALSE(Erisim::yoklama_calisiyor(d));
}

TEST_F(DenetciTest, TarayiciAdresCevabiylaKararVerir) {
    // Closed before the controller is built, so the first question about the browser's address
    // stays open.
    kapi_->acik = false;
    ormivast::test::dosya_yaz(veri_ / "ayarlar.json", R"({"her_yerde": true})");
    tepsi::Denetci& d = kur();
    one_al(CHROME);
    pano()->setText(GIZLI);
    ASSERT_TRUE(isler_bitsin());
    // The answer is awaited: no alert, even with alert-everywhere on, and the poll goes on.
    QTest::qWait(2 * tepsi::YOKLAMA_MS);
    EXPECT_FALSE(Erisim::kart(d).isVisible());
    EXPECT_TRUE(Erisim::yoklama_calisiyor(d));
    kapi_->acik = true; // the answer arrives and the check runs at once
    ASSERT_TRUE(QTest::qWaitFor([&] { return Erisim::kart(d).uyari_acik(); }, 2000));
    const auto kayitlar = olay_kayitlari();
    ASSERT_EQ(kayitlar.size(), 1u);
    // The window title names no AI service, so this target can come only from the address.
    EXPECT_EQ(kayitlar[0].hedef(), std::optional<std::string>("claude"));
}

TEST_F(DenetciTest, TarayicidaAdresBaslikIleCelisirseAdresOkunamazsaBaslikKazanir) {
    struct Durum {
        std::optional<std::u16string> adres;
        long adres_hatasi;
        std::optional<std::string> hedef; // none: no alert
    };
    // All three windows carry a title that names Claude. A readable address overrides it, towards
    // no alert or towards chatgpt, and only the failed read lets the title decide.
    const std::vector<Durum> durumlar = {
        {u"https://haberler.example.com/", 0, std::nullopt},
        {u"https://chatgpt.com/c/1", 0, "chatgpt"},
        {std::nullopt, static_cast<long>(0x80040201L), "claude"},
    };
    int pencere = 100;
    for (const Durum& durum : durumlar) {
        // A new handle for each round, also added to the text, so that every case is a new window
        // and a new copy.
        ++pencere;
        masaustu::duzenle([&](masaustu::Masaustu& m) {
            m.pencereler[pencere] = {CHROME_YOLU, u"Claude - Google Chrome", durum.adres, durum.adres_hatasi};
            m.on_plan = pencere;
        });
        tepsi::Denetci& d = kur();
        pano()->setText(GIZLI + QString::number(pencere));
        ASSERT_TRUE(isler_bitsin());
        if (durum.hedef) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return Erisim::kart(d).uyari_acik(); }, 2000));
            // The rounds share one data folder and so one event log, which keeps growing; the last
            // event belongs to this round.
            ASSERT_EQ(olay_kayitlari().back().hedef(), durum.hedef);
        } else {
            // An alert that must not come can only be waited out; three poll periods give it time
            // to appear. The poll must still run, as the user may move to an AI window.
            QTest::qWait(3 * tepsi::YOKLAMA_MS);
            EXPECT_FALSE(Erisim::kart(d).isVisible());
            EXPECT_TRUE(Erisim::yoklama_calisiyor(d));
        }
        denetci_.reset();
    }
}

TEST_F(DenetciTest, HerYerdeDuzMetinDuzenleyicidedeHedefsizHemenUyarir) {
    ormivast::test::dosya_yaz(veri_ / "ayarlar.json", R"({"her_yerde": true})");
    tepsi::Denetci& d = kur();
    pano()->setText(GIZLI);
    ASSERT_TRUE(isler_bitsin());
    EXPECT_TRUE(Erisim::kart(d).uyari_acik());
    const auto kayitlar = olay_kayitlari();
    ASSERT_EQ(kayitlar.size(), 1u);
    // An alert that comes only from the alert-everywhere setting has no target; the log shows a
    // dash in its place.
    EXPECT_EQ(kayitlar[0].hedef(), std::nullopt);
    EXPECT_EQ(gunlukte("alert: target=-\r\n"), 1);
}

TEST_F(DenetciTest, YazilamayanOlayGunluguBirSatirBirakirKartYineGorunur) {
    // The log cannot be opened for writing at a path that is a folder. The alert must not depend
    // on the record, so the failure leaves one log line and the card still opens.
    std::filesystem::create_directory(veri_ / "olaylar.jsonl"); // a folder where the file should be
    tepsi::Denetci& d = kur();
    one_al(CLAUDE);
    pano()->setText(GIZLI);
    ASSERT_TRUE(isler_bitsin());
    EXPECT_TRUE(Erisim::kart(d).uyari_acik());
    EXPECT_EQ(gunlukte("ERROR ormivast.arayuz.tepsi: event not written: "), 1);
}

TEST_F(DenetciTest, OnizlemeDahaOnceMaskelenenDegerinYerTutucusunuGosterir) {
    tepsi::Denetci& d = kur();
    one_al(CLAUDE);
    // This is the second address of the longer text used below. Masking it first gives it number
    // 1, although it comes later in that text.
    pano()->setText(QStringLiteral("ilk: mehmet.oz@kurum.org"));
    ASSERT_TRUE(isler_bitsin());
    ASSERT_TRUE(Erisim::kart(d).uyari_acik());
    Erisim::maskele(d);
    EXPECT_EQ(pano()->text(), QStringLiteral("ilk: [EMAIL_1]"));
    EXPECT_EQ(Erisim::eslesme_boyu(d), 1u);
    pano()->setText(GIZLI);
    ASSERT_TRUE(isler_bitsin());
    ASSERT_TRUE(Erisim::kart(d).uyari_acik());
    const auto* onizleme = Erisim::kart(d).findChild<QLabel*>(QStringLiteral("onizleme"));
    const std::string html = onizleme->text().toStdString();
    // mehmet keeps [EMAIL_1]; ayse, new, gets the next free number.
    EXPECT_LT(html.find("[EMAIL_2]"), html.find("[EMAIL_1]"));
    // The number 2 in the preview is provisional: the mapping still holds only the value that was
    // masked.
    EXPECT_EQ(Erisim::eslesme_boyu(d), 1u);
}

} // namespace

namespace {

// ---- The card's answers ----

void tikla(QWidget& kart, const char* ad) {
    // Buttons are found by object name. The assertion leaves only this helper, so a missing button
    // fails the test but the caller goes on.
    auto* d = kart.findChild<QAbstractButton*>(QString::fromLatin1(ad));
    ASSERT_NE(d, nullptr) << ad;
    d->click();
}

TEST_F(DenetciTest, MaskeleVeGeriAlPanoyuYazarOlaylariKaydederYeniIsAcmaz) {
    // The same address stands twice, so three places are masked while the mapping gets two
    // entries, one for the address and one for the IBAN.
    const QString metin = QStringLiteral("a: ayse.kaya@firma.com.tr b: ayse.kaya@firma.com.tr IBAN "
                                         "TR330006100519786457841326");
    tepsi::Denetci& d = kur();
    one_al(CLAUDE);
    pano()->setText(metin);
    ASSERT_TRUE(isler_bitsin());
    ASSERT_TRUE(Erisim::kart(d).uyari_acik());
    const int no = Erisim::is_no(d);

    tikla(Erisim::kart(d), "maskele");
    const QString maskeli = pano()->text();
    EXPECT_EQ(maskeli.count(QStringLiteral("[EMAIL_1]")), 2);
    EXPECT_FALSE(maskeli.contains(QStringLiteral("ayse")));
    EXPECT_FALSE(maskeli.contains(QStringLiteral("TR3300")));
    EXPECT_EQ(Erisim::eslesme_boyu(d), 2u);
    EXPECT_FALSE(Erisim::bekleyen(d).has_value());
    EXPECT_EQ(Erisim::is_no(d), no); // the write is the controller's own
    EXPECT_TRUE(Erisim::kart(d).isVisible());
    // The card stays open after masking to offer the undo, but no longer counts as an alert.
    EXPECT_FALSE(Erisim::kart(d).uyari_acik());
    EXPECT_EQ(gunlukte(" INFO ormivast.arayuz.tepsi: masked: 3 values\r\n"), 1);

    tikla(Erisim::kart(d), "geri_al");
    // Undo brings back the exact original text. It is again the controller's own write, so the
    // text that was just restored is not scanned and raises no new alert.
    EXPECT_EQ(pano()->text(), metin);
    EXPECT_EQ(Erisim::is_no(d), no);
    EXPECT_FALSE(Erisim::kart(d).isVisible());
    QTest::qWait(50);
    EXPECT_FALSE(Erisim::bekleyen(d).has_value());

    const auto kayitlar = olay_kayitlari();
    // In order: the alert, the masking and the undo. The undo keeps the target but carries no
    // counts.
    ASSERT_EQ(kayitlar.size(), 3u);
    EXPECT_EQ(kayitlar[1].olay, "maskele");
    EXPECT_EQ(kayitlar[1].hedef(), std::optional<std::string>("claude"));
    EXPECT_EQ(kayitlar[1].turler(), (olaylar::Sayimlar{{"eposta", 2}, {"iban", 1}}));
    EXPECT_EQ(kayitlar[2].olay, "geri_al");
    EXPECT_EQ(kayitlar[2].hedef(), std::optional<std::string>("claude"));
    EXPECT_TRUE(kayitlar[2].turler().empty());
}

TEST_F(DenetciTest, YoksayBekleyeniKorurVeOlayYazar) {
    tepsi::Denetci& d = kur();
    one_al(CLAUDE);
    pano()->setText(GIZLI);
    ASSERT_TRUE(isler_bitsin());
    ASSERT_TRUE(Erisim::kart(d).uyari_acik());
    tikla(Erisim::kart(d), "yoksay");
    EXPECT_FALSE(Erisim::kart(d).isVisible());
    // Ignoring closes the card and keeps the findings, but the poll stays off, so the same copy
    // does not raise a second alert while the AI window is still in front.
    EXPECT_TRUE(Erisim::bekleyen(d).has_value());
    EXPECT_FALSE(Erisim::yoklama_calisiyor(d));
    const auto kayitlar = olay_kayitlari();
    ASSERT_EQ(kayitlar.size(), 2u);
    EXPECT_EQ(kayitlar[1].olay, "yoksay");
    EXPECT_EQ(kayitlar[1].turler(), (olaylar::Sayimlar{{"eposta", 2}, {"iban", 1}}));
}

TEST_F(DenetciTest, PanoDegistiyseMaskeleYazmazBilgiGosterir) {
    tepsi::Denetci& d = kur();
    one_al(CLAUDE);
    pano()->setText(GIZLI);
    ASSERT_TRUE(isler_bitsin());
    ASSERT_TRUE(Erisim::kart(d).uyari_acik());
    Erisim::duraklat(d, true); // the new copy is not scanned, so the old findings stay pending
    pano()->setText(QStringLiteral("başka bir şey"));
    // Masking compares the clipboard with the scanned text first. They differ here, so nothing is
    // written or mapped, no event is added to the one for the alert, and the card turns into a
    // notice.
    tikla(Erisim::kart(d), "maskele");
    EXPECT_EQ(pano()->text(), QStringLiteral("başka bir şey"));
    EXPECT_TRUE(Erisim::kart(d).isVisible());
    EXPECT_FALSE(Erisim::kart(d).uyari_acik());
    EXPECT_TRUE(Erisim::bekleyen(d).has_value());
    EXPECT_EQ(Erisim::eslesme_boyu(d), 0u);
    EXPECT_EQ(olay_kayitlari().size(), 1u);
}

} // namespace

namespace {

// A settings window in place of the real one: a plain widget that counts what the controller asks of it.
class SahteAyarlar final : public ar::AyarlarPenceresiArayuzu {
public:
    // The widget is a member, so it lives and dies with this object; the pointer handed out by
    // pencere does not pass ownership.
    QWidget pencere_;
    int yenileme = 0;
    // The dash cannot be confused with a loaded value, so it shows whether konum_yukle was called.
    QString konum = QStringLiteral("-");
    QWidget* pencere() override { return &pencere_; }
    void durum_ayarla(bool, bool) override {}
    void ayarlari_goster(const ormivast::cekirdek::ayarlar::Ayarlar&) override {}
    void sozluk_kaydedilemedi() override {}
    void olaylari_yenile() override { ++yenileme; }
    void konum_yukle(const QString& kayit) override { konum = kayit; }
    void sayfa_goster(int) override {}
};

TEST_F(DenetciTest, OlayAcikAyarlarPenceresininEtkinlikSayfasiniYeniler) {
    // Stays null until the factory runs, which shows whether the controller has asked for a
    // window. The controller owns the object; this pointer only looks at it.
    SahteAyarlar* sahte = nullptr;
    ar::pencere_ureticilerini_kur({.ayarlar = [&](const ormivast::cekirdek::ayarlar::Ayarlar&,
                                                  const std::filesystem::path& olay_yolu, bool duraklatildi) {
        // These checks run inside the factory, at the moment the controller creates the window.
        EXPECT_EQ(olay_yolu, veri_ / "olaylar.jsonl");
        EXPECT_FALSE(duraklatildi);
        auto p = std::make_unique<SahteAyarlar>();
        sahte = p.get();
        return p;
    }});
    ormivast::test::dosya_yaz(veri_ / "ayarlar.json", R"({"pencere": "AAEC"})");
    tepsi::Denetci& d = kur();
    one_al(CLAUDE);
    // Never opened: nothing to refresh.
    pano()->setText(GIZLI);
    ASSERT_TRUE(isler_bitsin());
    ASSERT_EQ(olay_kayitlari().size(), 1u);
    EXPECT_EQ(sahte, nullptr);

    d.one_getir();
    ASSERT_NE(sahte, nullptr);
    // The stored geometry is handed to the new window unchanged, as text.
    EXPECT_EQ(sahte->konum, QStringLiteral("AAEC"));
    EXPECT_TRUE(sahte->pencere_.isVisible());
    // Claude is still in front, so each altered copy raises an alert and writes one more event;
    // the added character makes the text new.
    pano()->setText(GIZLI + QStringLiteral("!"));
    ASSERT_TRUE(isler_bitsin());
    EXPECT_EQ(sahte->yenileme, 1);

    // Hidden: the event is written, and no refresh asked.
    sahte->pencere_.hide();
    pano()->setText(GIZLI + QStringLiteral("?"));
    ASSERT_TRUE(isler_bitsin());
    // Three copies gave three events, but only the second came while the window was visible, so
    // the refresh count stays at 1.
    EXPECT_EQ(olay_kayitlari().size(), 3u);
    EXPECT_EQ(sahte->yenileme, 1);
}

} // namespace
