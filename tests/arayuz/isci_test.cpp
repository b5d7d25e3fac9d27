/*
 * Runs the scan worker on real threads and checks what it reports. A started worker ends with
 * either bitti, carrying the job number, the scanned text and the findings, or hata, carrying the
 * number, while the cause goes to the log by type name only. Tests that use spies join the thread
 * before counting signals; the overlap test has to keep the event loop turning instead.
 */
#include "ormivast/arayuz/isci.h"
#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"
#include "tests/gecici_klasor.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QtCore/qtestsupport_core.h>
#include <atomic>
#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace ar = ormivast::arayuz;
namespace desenler = ormivast::cekirdek::desenler;
namespace gunluk = ormivast::gunluk;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// A rule whose finder fails with a message that quotes the text, as a careless one might.
ar::KuralKumesi bozuk_kurallar() {
    desenler::Kural k;
    k.tur = "ozel";
    k.etiket = "TERM";
    k.bul = [](std::u32string_view) -> std::vector<desenler::Aralik> {
        throw ormivast::DegerHatasi("cannot scan gizli-deger-42");
    };
    return std::make_shared<const std::vector<desenler::Kural>>(std::vector{k});
}

class TespitIscisiTest : public ::testing::Test {
protected:
    void SetUp() override { isleyici_ = gunluk::kur(klasor_ / "uygulama.log"); }
    void TearDown() override {
        // Runs before the members are destroyed, so the log is let go while its folder still
        // exists.
        gunluk::birak(isleyici_);
        // Puts back the value that the last test sets to 1, so that it can't keep a later worker
        // from starting.
        ar::detail::yigin_boyu(0);
    }
    std::string gunluk_metni() const { return ormivast::test::dosya_oku(klasor_ / "uygulama.log"); }

    ormivast::test::GeciciKlasor klasor_;
    std::shared_ptr<gunluk::Isleyici> isleyici_;
};

TEST_F(TespitIscisiTest, BulgulariIsNumarasiVeTaranmisMetinleVerir) {
    const auto kurallar = std::make_shared<const std::vector<desenler::Kural>>(desenler::kurallari_kur());
    struct Durum {
        QString metin;
        std::vector<std::string> turler;
    };
    // A text without findings must still give bitti, with an empty list, and not silence.
    for (const Durum& d :
         {Durum{QStringLiteral("merhaba dünya"), {}},
          Durum{QStringLiteral("yaz: ayse.kaya@firma.com.tr \U0001F600 ve mehmet@kurum.org"), {"eposta", "eposta"}}}) {
        ar::TespitIscisi isci(7, d.metin, kurallar);
        QSignalSpy bitti(&isci, &ar::TespitIscisi::bitti);
        QSignalSpy hata(&isci, &ar::TespitIscisi::hata);
        ASSERT_TRUE(isci.baslat());
        // The spy records on the worker thread, possibly before a spy's own wait could start: join the thread.
        ASSERT_TRUE(isci.wait(5000));
        // Lets anything queued for this thread arrive before the signals are counted.
        QCoreApplication::processEvents();
        ASSERT_EQ(bitti.size(), 1);
        EXPECT_EQ(hata.size(), 0);
        EXPECT_EQ(bitti[0][0].toInt(), 7);
        EXPECT_EQ(bitti[0][1].toString(), d.metin);
        const auto bulgular = bitti[0][2].value<ar::Bulgular>();
        std::vector<std::string> turler;
        for (const auto& b : bulgular)
            turler.push_back(b.tur);
        EXPECT_EQ(turler, d.turler);
        if (!bulgular.empty()) { // offsets in code points: the emoji before the second address counts once
            // indexOf counts UTF-16 units and the emoji takes two of them: "mehmet" is at unit 34
            // but at code point 33, hence the minus 1.
            EXPECT_EQ(bulgular[1].bas, static_cast<std::size_t>(d.metin.indexOf(QStringLiteral("mehmet")) - 1));
        }
    }
}

TEST_F(TespitIscisiTest, BasarisizTaramaBirHataVeMesajsizBirSatirVerir) {
    ar::TespitIscisi isci(3, QStringLiteral("gizli-deger-42 burada"), bozuk_kurallar());
    QSignalSpy bitti(&isci, &ar::TespitIscisi::bitti);
    QSignalSpy hata(&isci, &ar::TespitIscisi::hata);
    ASSERT_TRUE(isci.baslat());
    ASSERT_TRUE(isci.wait(5000));
    QCoreApplication::processEvents();
    ASSERT_EQ(hata.size(), 1);
    EXPECT_EQ(hata[0][0].toInt(), 3);
    EXPECT_EQ(bitti.size(), 0);
    const std::string satirlar = gunluk_metni();
    // The match runs from the level to the line end, so nothing can follow the type name. The two
    // checks after it cover the rest of the log.
    EXPECT_THAT(satirlar, HasSubstr(" ERROR ormivast.arayuz.isci: tespit failed: DegerHatasi\r\n"));
    EXPECT_THAT(satirlar, Not(HasSubstr("gizli-deger")));
    EXPECT_THAT(satirlar, Not(HasSubstr("cannot scan")));
}

TEST_F(TespitIscisiTest, IkiIsAyniAndaKendiNumaralariylaBiter) {
    // The first scan is held until the second has finished, so they overlap and end in reverse order.
    std::atomic<bool> ikinci_bitti{false};
    desenler::Kural bekleyen;
    bekleyen.tur = "ozel";
    bekleyen.etiket = "TERM";
    // The rule captures a local by reference, which holds only because both workers are joined
    // before the test returns.
    bekleyen.bul = [&](std::u32string_view m) -> std::vector<desenler::Aralik> {
        if (m == U"birinci")
            while (!ikinci_bitti.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return {};
    };
    const auto kurallar = std::make_shared<const std::vector<desenler::Kural>>(std::vector{bekleyen});
    ar::TespitIscisi a(1, QStringLiteral("birinci"), kurallar);
    ar::TespitIscisi b(2, QStringLiteral("ikinci"), kurallar);
    std::vector<int> sira;
    for (auto* isci : {&a, &b})
        QObject::connect(isci, &ar::TespitIscisi::bitti, isci, [&](int no, const QString&, const ar::Bulgular&) {
            sira.push_back(no);
            ikinci_bitti = true;
        });
    ASSERT_TRUE(a.baslat());
    ASSERT_TRUE(b.baslat());
    // Waiting has to process events: a plain a.wait() here would block the slot that sets the
    // flag, and the first scan would never end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sira.size() == 2; }, 5000));
    a.wait();
    b.wait();
    EXPECT_EQ(sira, (std::vector<int>{2, 1}));
}

TEST_F(TespitIscisiTest, BaslatilamayanIsParcacigiSinyalVermez) {
    // With this value the thread can't be started, so baslat() has to return false and the null
    // rule set is not used.
    ar::detail::yigin_boyu(1);
    ar::TespitIscisi isci(5, QStringLiteral("ayse.kaya@firma.com.tr"), nullptr);
    QSignalSpy bitti(&isci, &ar::TespitIscisi::bitti);
    QSignalSpy hata(&isci, &ar::TespitIscisi::hata);
    EXPECT_FALSE(isci.baslat());
    // Gives a signal sent late the time to show up before the count.
    QTest::qWait(50);
    EXPECT_FALSE(isci.isRunning());
    EXPECT_EQ(bitti.size() + hata.size(), 0);
}

} // namespace
