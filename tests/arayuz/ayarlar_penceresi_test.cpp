// The settings window's shell: construction, sidebar and pages, status line, geometry, close, menu bar and links.
// The pages' own content is tested with the pages.

#include "ormivast/arayuz/ayarlar_genel.h"
#include "ormivast/arayuz/ayarlar_iskelet.h"
#include "ormivast/arayuz/ayarlar_penceresi.h"
#include "ormivast/arayuz/ayarlar_sozluk.h"
#include "ormivast/arayuz/baglanti_ac.h"
#include "ormivast/arayuz/bilesenler.h"
#include "ormivast/arayuz/tema.h"
#include "ormivast/baglantilar.h"
#include "ormivast/cekirdek/olaylar.h"
#include "ormivast/ceviri.h"
#include "ormivast/gunluk.h"
#include "ormivast/sistem/baslangic.h"
#include "ormivast/sistem/masaustu.h"
#include "tests/arayuz/ayarlar_ortami.h"
#include "tests/gecici_klasor.h"

#include <QAction>
#include <QButtonGroup>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace ormivast::arayuz {
namespace {

namespace fs = std::filesystem;
namespace masaustu = sistem::masaustu;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

const fs::path DILLER = fs::path(ORMIVAST_KAYNAK) / "ormivast" / "diller";

// Every signal of the window, spied on at once.
struct Casus {
    explicit Casus(AyarlarPenceresi& p)
        : her_yerde(&p, &AyarlarPenceresi::her_yerde_degisti), duraklat(&p, &AyarlarPenceresi::duraklat_degisti),
          kapali_turler(&p, &AyarlarPenceresi::kapali_turler_degisti), sozluk(&p, &AyarlarPenceresi::sozluk_degisti),
          dil(&p, &AyarlarPenceresi::dil_degisti), tema(&p, &AyarlarPenceresi::tema_degisti),
          bildirimler(&p, &AyarlarPenceresi::bildirimler_degisti), geri_coz(&p, &AyarlarPenceresi::geri_coz_istendi),
          yardim(&p, &AyarlarPenceresi::yardim_istendi), hakkinda(&p, &AyarlarPenceresi::hakkinda_istendi),
          cikis(&p, &AyarlarPenceresi::cikis_istendi), konum(&p, &AyarlarPenceresi::konum_degisti) {}

    qsizetype toplam() const {
        qsizetype n = 0;
        for (const QSignalSpy* s : {&her_yerde, &duraklat, &kapali_turler, &sozluk, &dil, &tema, &bildirimler,
                                    &geri_coz, &yardim, &hakkinda, &cikis, &konum})
            n += s->count();
        return n;
    }

    QSignalSpy her_yerde, duraklat, kapali_turler, sozluk, dil, tema, bildirimler, geri_coz, yardim, hakkinda, cikis,
        konum;
};

// Each test gets an empty stand-in desktop, the English texts, a diagnostic log of its own, an event log path in a
// temporary folder, and every link captured instead of opened.
class AyarlarPenceresiTest : public test::AyarlarOrtami {
protected:
    std::unique_ptr<AyarlarPenceresi> pencere(bool duraklatildi = false, bool her_yerde = false) {
        cekirdek::ayarlar::Ayarlar a;
        a.her_yerde = her_yerde;
        a.sozluk = {"Acme", "Proje X"};
        return std::make_unique<AyarlarPenceresi>(a, olay_yolu(), duraklatildi);
    }

    static void etkinlestir(QWidget& w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

std::vector<bool> isaretler(const QButtonGroup& g) {
    std::vector<bool> v;
    for (QAbstractButton* b : g.buttons())
        v.push_back(b->isChecked());
    return v;
}

std::size_t say(const std::string& metin, std::string_view parca) {
    std::size_t n = 0;
    for (auto i = metin.find(parca); i != std::string::npos; i = metin.find(parca, i + 1))
        ++n;
    return n;
}

// The tray controller connects right after construction: from then on nothing goes out that the user did not do,
// and building wrote nothing to Windows and read no event log.
TEST_F(AyarlarPenceresiTest, YapilirkenHicSinyalYokVeDurumVerildigiGibi) {
    for (const bool duraklatildi : {false, true}) {
        for (const bool her_yerde : {false, true}) {
            SCOPED_TRACE(testing::Message() << "duraklatildi=" << duraklatildi << " her_yerde=" << her_yerde);
            cekirdek::ayarlar::Ayarlar a;
            a.her_yerde = her_yerde;
            a.bildirimler = !duraklatildi;
            a.kapali_turler = {"eposta"};
            a.dil = "tr";
            a.tema = "koyu";
            AyarlarPenceresi p(a, olay_yolu(), duraklatildi);
            Casus casus(p);
            EXPECT_FALSE(p.isVisible());
            EXPECT_EQ(p.yigin()->currentIndex(), 0);
            EXPECT_THAT(isaretler(*p.gezinme()), ElementsAre(true, false, false, false));
            EXPECT_EQ(p.genel()->duraklat()->isChecked(), duraklatildi);
            EXPECT_EQ(p.genel()->her_yerde()->isChecked(), her_yerde);
            EXPECT_EQ(p.duraklat_eylem()->isChecked(), duraklatildi);
            EXPECT_EQ(p.durum()->text(), ceviri::D(duraklatildi ? "menu.durum.duraklatildi" : "ayarlar.durum.etkin"));
            EXPECT_FALSE(p.marka_simge()->pixmap().isNull());
            EXPECT_EQ(p.windowTitle(), QStringLiteral("Vantorel"));
            EXPECT_FALSE(p.testAttribute(Qt::WA_DeleteOnClose));
            EXPECT_EQ(p.parentWidget(), nullptr);
            // Nothing was left to go out once the tray controller has connected (no queued call, no timer).
            QTest::qWait(50);
            EXPECT_EQ(casus.toplam(), 0);
        }
    }
    // Nothing was written to the Run value and the event log was not touched.
    EXPECT_TRUE(masaustu::durum().kayit.at(std::u16string(masaustu::RUN_ANAHTARI)).empty());
    EXPECT_FALSE(fs::exists(olay_yolu()));
}

// The page signals are connected only after the values are set: flipping a switch afterwards goes out once, through
// the window's own signal, and `durum_ayarla` sets everything back without a word.
TEST_F(AyarlarPenceresiTest, DurumAyarlaSessizceGosterir) {
    auto p = pencere();
    Casus casus(*p);
    p->genel()->her_yerde()->toggle();
    EXPECT_EQ(casus.her_yerde.count(), 1);
    p->durum_ayarla(true, false);
    EXPECT_TRUE(p->genel()->duraklat()->isChecked());
    EXPECT_FALSE(p->genel()->her_yerde()->isChecked());
    EXPECT_TRUE(p->duraklat_eylem()->isChecked());
    EXPECT_EQ(p->durum()->text(), ceviri::D("menu.durum.duraklatildi"));
    p->durum_ayarla(false, false);
    EXPECT_EQ(p->durum()->text(), ceviri::D("ayarlar.durum.etkin"));
    EXPECT_EQ(casus.toplam(), 1);
    // The signals are not left blocked.
    p->genel()->duraklat()->toggle();
    EXPECT_EQ(casus.duraklat.count(), 1);
}

TEST_F(AyarlarPenceresiTest, KisayollarVeGirislerSayfaDegistirirHepTekGirisIsaretli) {
    auto p = pencere();
    etkinlestir(*p);
    const auto tek_isaretli = [&](int i) {
        EXPECT_EQ(p->yigin()->currentIndex(), i);
        std::vector<bool> beklenen(4, false);
        beklenen[static_cast<std::size_t>(i)] = true;
        EXPECT_EQ(isaretler(*p->gezinme()), beklenen);
    };
    for (const int i : {2, 0, 3, 1}) {
        QTest::keyClick(p.get(), static_cast<Qt::Key>(Qt::Key_1 + i), Qt::ControlModifier);
        tek_isaretli(i);
    }
    // Ctrl+5 has no page.
    QTest::keyClick(p.get(), Qt::Key_5, Qt::ControlModifier);
    tek_isaretli(1);
    // A click on an entry, then a shortcut for another page: the page shown is always the checked one.
    QTest::mouseClick(p->gezinme()->button(3), Qt::LeftButton);
    tek_isaretli(3);
    QTest::keyClick(p.get(), Qt::Key_1, Qt::ControlModifier);
    tek_isaretli(0);
    p->sayfa_goster(2);
    tek_isaretli(2);
    // No caller passes an index outside the pages; one that comes anyway changes nothing.
    for (const int disarida : {-1, 4, 99}) {
        p->sayfa_goster(disarida);
        tek_isaretli(2);
    }
}

// The Activity page reads the event log whenever it is selected (also when it already is) and when the window is
// shown on it; no other page reads it. Each read of a log with one damaged line logs one warning.
TEST_F(AyarlarPenceresiTest, EtkinlikSayfasiSecildikceVeGosterildikceOkur) {
    ormivast::test::dosya_yaz(olay_yolu(), "not json\r\n");
    auto p = pencere();
    etkinlestir(*p);                                            // page 0: no read
    p->sayfa_goster(1);                                         // no read
    p->sayfa_goster(3);                                         // 1
    QTest::mouseClick(p->gezinme()->button(3), Qt::LeftButton); // 2, already current
    QTest::keyClick(p.get(), Qt::Key_4, Qt::ControlModifier);   // 3
    p->hide();
    etkinlestir(*p);                                          // 4: shown on the Activity page
    QTest::keyClick(p.get(), Qt::Key_2, Qt::ControlModifier); // no read
    p->hide();
    etkinlestir(*p);      // shown on another page: no read
    p->olaylari_yenile(); // 5: the tray controller after writing an event
    EXPECT_EQ(say(gunluk_metni(), "damaged lines skipped"), 5u);
}

// A log that exists but cannot be read (here a folder in its place) is logged as an unhandled error with its type
// only, and the page still switches.
TEST_F(AyarlarPenceresiTest, OkunamayanOlayGunluguKaydedilirPencereDevamEder) {
    fs::create_directories(olay_yolu());
    auto p = pencere();
    p->sayfa_goster(3);
    EXPECT_EQ(p->yigin()->currentIndex(), 3);
    const std::string log = gunluk_metni();
    EXPECT_NE(log.find("ormivast.hata: unhandled exception: OsHatasi"), std::string::npos) << log;
    EXPECT_EQ(log.find(klasor_.yol().string()), std::string::npos);
}

// Every show re-reads the Run value into the start switch without writing it; a registry read that fails is logged
// and keeps neither the other steps nor the show itself from happening.
TEST_F(AyarlarPenceresiTest, GosterilinceWindowsDurumuYenidenOkunurHataAdimlariDurdurmaz) {
    auto p = pencere();
    Casus casus(*p);
    EXPECT_FALSE(p->genel()->baslangic()->isChecked());
    const std::u16string komut = sistem::baslangic::komut();
    masaustu::duzenle([&](masaustu::Masaustu& m) {
        m.kayit[std::u16string(masaustu::RUN_ANAHTARI)][u"Vantorel"] = {masaustu::KayitTuru::Sz, komut};
        m.anahtar_hatalari[u"Software\\Microsoft\\Clipboard"] = 5;
    });
    const auto once = masaustu::durum().kayit;
    ormivast::test::dosya_yaz(olay_yolu(), "not json\r\n");
    p->sayfa_goster(3); // 1 read
    p->show();          // 2: the history read fails, the rest goes on
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->genel()->baslangic()->isChecked());
    EXPECT_EQ(masaustu::durum().kayit, once);

    // Now the Run key cannot be read either: the switch keeps what it showed and the log is still read.
    p->hide();
    masaustu::duzenle([](masaustu::Masaustu& m) { m.anahtar_hatalari[std::u16string(masaustu::RUN_ANAHTARI)] = 5; });
    p->show(); // 3
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->genel()->baslangic()->isChecked());
    EXPECT_EQ(casus.toplam(), 0);
    const std::string log = gunluk_metni();
    EXPECT_EQ(say(log, "damaged lines skipped"), 3u);
    EXPECT_EQ(say(log, "OsHatasi"), 3u);
}

TEST_F(AyarlarPenceresiTest, EnKucukBoyutVeSabitKenarCubugu) {
    auto p = pencere();
    EXPECT_EQ(p->minimumSize(), QSize(760, 540));
    p->show();
    for (const QSize boyut : {QSize(100, 100), QSize(760, 540), QSize(790, 700)}) {
        p->resize(boyut);
        QApplication::processEvents();
        EXPECT_GE(p->width(), 760);
        EXPECT_GE(p->height(), 540);
        EXPECT_EQ(p->kenar_cubugu()->width(), 210);
    }
}

// The sidebar is one tint step off the window colour: darker on a light palette, lighter on a dark one, read at
// paint time, so a palette change while the window is open repaints it.
TEST_F(AyarlarPenceresiTest, KenarCubuguTonuPaletteGore) {
    auto p = pencere();
    p->show();
    const auto ornek = [&] {
        const QImage resim = p->kenar_cubugu()->grab().toImage();
        // Inside the right margin, next to the brand row: nothing but the surface.
        return resim.pixelColor(resim.width() - 4, 6).rgb();
    };
    const QColor acik(0xf3, 0xf3, 0xf3), koyu(0x20, 0x20, 0x20);
    p->setPalette(QPalette(acik));
    EXPECT_EQ(ornek(), acik.darker(104).rgb());
    p->setPalette(QPalette(koyu));
    EXPECT_EQ(ornek(), koyu.lighter(118).rgb());
    // The page area shows the window colour itself.
    const QImage sayfa = p->yigin()->grab().toImage();
    EXPECT_EQ(sayfa.pixelColor(sayfa.width() - 4, sayfa.height() - 4).rgb(), koyu.rgb());
}

TEST_F(AyarlarPenceresiTest, KonumGidipGelir) {
    const QRect alan = QGuiApplication::primaryScreen()->availableGeometry();
    auto ilk = pencere();
    Casus casus(*ilk);
    ilk->konum_yukle({});
    ilk->show();
    ilk->setGeometry(alan.x() + 10, alan.y() + 20, 770, 550);
    QApplication::processEvents();
    const QRect beklenen = ilk->geometry();
    ilk->close();
    ASSERT_EQ(casus.konum.count(), 1);
    const QString kayit = casus.konum.at(0).at(0).toString();
    EXPECT_EQ(QByteArray::fromBase64(kayit.toLatin1()).toBase64(), kayit.toLatin1()); // standard Base64, no breaks

    auto ikinci = pencere();
    ikinci->konum_yukle(kayit);
    ikinci->show();
    QApplication::processEvents();
    EXPECT_EQ(ikinci->geometry(), beklenen);
}

// No geometry, or a text that is none of ours, opens the window in the middle of the primary screen's work area,
// shrunk to fit where larger, never below its minimum size.
TEST_F(AyarlarPenceresiTest, BosYaDaYabanciKonumOrtalar) {
    const QRect alan = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QString& kayit : {QString(), QStringLiteral("bozuk"), QStringLiteral("çöp çöp çöp")}) {
        SCOPED_TRACE(kayit.toStdString());
        auto p = pencere();
        p->move(alan.x() + 3, alan.y() + 3);
        p->konum_yukle(kayit);
        EXPECT_LE(p->width(), alan.width());
        EXPECT_LE(p->height(), alan.height());
        EXPECT_GE(p->width(), 760);
        EXPECT_LE((p->frameGeometry().center() - alan.center()).manhattanLength(), 2);
    }
    // A block that only starts like a geometry is taken as one (Qt does not check it further); the window still ends
    // up on a screen, at least at its minimum size.
    for (const QString& kayit : {QStringLiteral("AdnQyw=="), QStringLiteral("AdnQywADAAA=")}) {
        auto kirik = pencere();
        kirik->konum_yukle(kayit);
        EXPECT_NE(QGuiApplication::screenAt(kirik->frameGeometry().center()), nullptr);
        EXPECT_GE(kirik->width(), 760);
    }
    auto buyuk = pencere();
    buyuk->resize(alan.width() + 500, alan.height() + 500);
    buyuk->konum_yukle({});
    EXPECT_EQ(buyuk->size(), alan.size().expandedTo(buyuk->minimumSize()));
}

// A geometry stored on a monitor since disconnected ends up on a screen.
TEST_F(AyarlarPenceresiTest, EkranDisiKonumEkranaGelir) {
    auto ilk = pencere();
    ilk->setGeometry(40000, 40000, 770, 550);
    const QString kayit = QString::fromLatin1(ilk->saveGeometry().toBase64());
    auto p = pencere();
    p->konum_yukle(kayit);
    EXPECT_NE(QGuiApplication::screenAt(p->frameGeometry().center()), nullptr);
}

// Closing hands over terms still waiting for their timer first, then the geometry; the timer does not fire later,
// and the window is only hidden.
TEST_F(AyarlarPenceresiTest, KapanirkenBekleyenSozlukSonraKonum) {
    auto p = pencere();
    p->show();
    std::vector<std::string> sira;
    QObject::connect(p.get(), &AyarlarPenceresi::sozluk_degisti, [&](const QStringList& t) {
        sira.push_back("sozluk");
        EXPECT_EQ(t, (QStringList{"Acme", "Proje X"}));
    });
    QObject::connect(p.get(), &AyarlarPenceresi::konum_degisti, [&] { sira.push_back("konum"); });
    p->sozluk()->kaydet()->start();
    p->close();
    EXPECT_THAT(sira, ElementsAre("sozluk", "konum"));
    EXPECT_FALSE(p->sozluk()->kaydet()->isActive());
    EXPECT_FALSE(p->isVisible());
    QTest::qWait(iskelet::KAYDETME_MS + 100);
    p->show();
    p->close();
    EXPECT_THAT(sira, ElementsAre("sozluk", "konum", "konum"));
}

struct Giris {
    QString metin;
    QKeySequence kisayol;
    bool isaretlenebilir = false;
    bool operator==(const Giris&) const = default;
};

void PrintTo(const Giris& g, std::ostream* os) {
    *os << (g.metin.isEmpty() ? "----" : g.metin.toStdString()) << " " << g.kisayol.toString().toStdString()
        << (g.isaretlenebilir ? " [x]" : "");
}

std::vector<Giris> girisler(const QMenu* menu) {
    std::vector<Giris> v;
    for (const QAction* a : menu->actions())
        v.push_back(a->isSeparator() ? Giris{} : Giris{a->text(), a->shortcut(), a->isCheckable()});
    return v;
}

std::vector<QMenu*> menuler(const AyarlarPenceresi& p) {
    std::vector<QMenu*> v;
    for (QAction* a : p.menu_cubugu()->actions())
        v.push_back(a->menu());
    return v;
}

TEST_F(AyarlarPenceresiTest, MenuCubuguDuzeni) {
    using ceviri::D;
    auto p = pencere();
    EXPECT_EQ(p->layout()->menuBar(), p->menu_cubugu());
    const auto m = menuler(*p);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0]->title(), D("menubar.dosya"));
    EXPECT_EQ(m[1]->title(), D("menubar.araclar"));
    EXPECT_EQ(m[2]->title(), D("menubar.yardim"));
    EXPECT_THAT(girisler(m[0]), ElementsAre(Giris{D("menubar.cikis"), QKeySequence(QStringLiteral("Ctrl+Q"))}));
    EXPECT_THAT(girisler(m[1]), ElementsAre(Giris{D("menubar.geri_coz"), {}}, Giris{D("menubar.duraklat"), {}, true},
                                            Giris{}, Giris{D("menubar.ayarlar"), {}}));
    EXPECT_THAT(girisler(m[2]), ElementsAre(Giris{D("menubar.kilavuz"), QKeySequence(QKeySequence::HelpContents)},
                                            Giris{D("menubar.sss"), {}}, Giris{}, Giris{D("menubar.log"), {}},
                                            Giris{D("menubar.destek"), {}}, Giris{}, Giris{D("menubar.hakkinda"), {}}));
    EXPECT_EQ(m[1]->actions().at(0), p->geri_coz_eylem());
    EXPECT_EQ(m[1]->actions().at(1), p->duraklat_eylem());
    EXPECT_TRUE(p->geri_coz_eylem()->isEnabled());
    for (const QMenu* menu : m)
        for (const QAction* a : menu->actions())
            EXPECT_EQ(a->shortcutContext(), Qt::WindowShortcut) << a->text().toStdString();
}

// In both languages every menu title and entry has exactly one access key, and no two in one menu (or on the bar)
// share a letter.
TEST_F(AyarlarPenceresiTest, ErisimTuslariHerDildeTekVeBenzersiz) {
    for (const char* dil : {"en", "tr"}) {
        SCOPED_TRACE(dil);
        ceviri::yukle(dil, DILLER);
        auto p = pencere();
        const auto tus = [](const QString& metin) {
            const auto i = metin.indexOf(QLatin1Char('&'));
            EXPECT_GE(i, 0) << metin.toStdString();
            EXPECT_EQ(metin.indexOf(QLatin1Char('&'), i + 1), -1) << metin.toStdString();
            return i < 0 || i + 1 >= metin.size() ? QString() : metin.mid(i + 1, 1).toLower();
        };
        std::vector<QStringList> gruplar(1);
        for (QMenu* menu : menuler(*p)) {
            gruplar[0].append(tus(menu->title()));
            QStringList tuslar;
            for (const QAction* a : menu->actions())
                if (!a->isSeparator())
                    tuslar.append(tus(a->text()));
            gruplar.push_back(tuslar);
        }
        for (const QStringList& g : gruplar) {
            const std::set<QString> farkli(g.begin(), g.end());
            EXPECT_EQ(farkli.size(), static_cast<std::size_t>(g.size())) << g.join(QLatin1Char(' ')).toStdString();
        }
    }
}

TEST_F(AyarlarPenceresiTest, MenuGirisleriSinyalVerir) {
    auto p = pencere();
    Casus casus(*p);
    const auto m = menuler(*p);
    m[0]->actions().at(0)->trigger();
    EXPECT_EQ(casus.cikis.count(), 1);
    p->geri_coz_eylem()->trigger();
    EXPECT_EQ(casus.geri_coz.count(), 1);
    m[2]->actions().at(6)->trigger();
    EXPECT_EQ(casus.hakkinda.count(), 1);
    // Tools, Settings while the Activity page is in view: the General page and its entry.
    p->sayfa_goster(3);
    m[1]->actions().at(3)->trigger();
    EXPECT_EQ(p->yigin()->currentIndex(), 0);
    EXPECT_THAT(isaretler(*p->gezinme()), ElementsAre(true, false, false, false));
    EXPECT_EQ(casus.toplam(), 3);
}

// The pause entry only reports: it ticks and emits once, the General page's switch waits for the tray controller's
// answer, and that answer emits nothing further.
TEST_F(AyarlarPenceresiTest, DuraklatGirisiBirKezYayarAnahtariOynatmaz) {
    auto p = pencere();
    Casus casus(*p);
    p->duraklat_eylem()->trigger();
    EXPECT_TRUE(p->duraklat_eylem()->isChecked());
    ASSERT_EQ(casus.duraklat.count(), 1);
    EXPECT_EQ(casus.duraklat.at(0).at(0).toBool(), true);
    EXPECT_FALSE(p->genel()->duraklat()->isChecked());
    EXPECT_EQ(p->durum()->text(), ceviri::D("ayarlar.durum.etkin"));
    p->durum_ayarla(true, false);
    EXPECT_TRUE(p->genel()->duraklat()->isChecked());
    EXPECT_EQ(casus.duraklat.count(), 1);
    // The other way round: the switch leaves the entry alone until the answer.
    p->genel()->duraklat()->toggle();
    EXPECT_EQ(casus.duraklat.count(), 2);
    EXPECT_TRUE(p->duraklat_eylem()->isChecked());
    p->durum_ayarla(false, false);
    EXPECT_FALSE(p->duraklat_eylem()->isChecked());
    EXPECT_EQ(casus.toplam(), 2);
}

TEST_F(AyarlarPenceresiTest, F1GosterilenSayfaninKonusunuIster) {
    auto p = pencere();
    Casus casus(*p);
    etkinlestir(*p);
    for (int i = 0; i < 4; ++i) {
        p->sayfa_goster(i);
        QTest::keyClick(p.get(), Qt::Key_F1);
    }
    QStringList konular;
    for (const auto& c : casus.yardim)
        konular.append(c.at(0).toString());
    EXPECT_EQ(konular,
              (QStringList{"01-baslarken", "03-veri-turleri", "04-sozluk-ve-olaylar", "04-sozluk-ve-olaylar"}));
    EXPECT_EQ(YARDIM_KONUSU.size(), static_cast<std::size_t>(p->yigin()->count()));
}

// Ctrl+Q quits only from this window: with another window of the program active it does nothing.
TEST_F(AyarlarPenceresiTest, CtrlQYalnizcaBuPencereEtkinken) {
    auto p = pencere();
    Casus casus(*p);
    etkinlestir(*p);
    QWidget baska;
    etkinlestir(baska);
    QTest::keyClick(&baska, Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(&baska, Qt::Key_F1);
    EXPECT_EQ(casus.toplam(), 0);
    etkinlestir(*p);
    QTest::keyClick(p.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(casus.cikis.count(), 1);
}

// The FAQ page, the support mail and the log folder go through the link seam and nowhere else: the desktop's URL
// handling, watched here for every scheme the window uses, never sees them, so no browser, mail program or file
// manager is started. The General page's log-folder button opens the same folder as the menu entry.
TEST_F(AyarlarPenceresiTest, BaglantilarYakalanirMasaustuneGitmez) {
    QTextBrowser masaustu;
    const QStringList semalar{"https", "http", "mailto", "file", "ms-settings"};
    for (const QString& s : semalar)
        QDesktopServices::setUrlHandler(s, &masaustu, "setSource");
    auto p = pencere();
    const auto m = menuler(*p);
    m[2]->actions().at(1)->trigger(); // FAQ
    m[2]->actions().at(3)->trigger(); // log folder
    m[2]->actions().at(4)->trigger(); // support
    emit p->genel()->log_klasoru_istendi();
    for (const QString& s : semalar)
        QDesktopServices::unsetUrlHandler(s);
    EXPECT_TRUE(masaustu.source().isEmpty());
    const QUrl klasor = QUrl::fromLocalFile(QString::fromStdString(klasor_.yol().string()));
    EXPECT_THAT(acilan_, ElementsAre(QUrl(QString::fromStdString(baglantilar::adres("sss"))), klasor,
                                     QUrl(QString::fromStdString(baglantilar::destek_postasi())), klasor));
    EXPECT_EQ(acilan_[2].scheme(), QStringLiteral("mailto"));
}

// The same through the program's theme, in both token sets: the sidebar keeps its width and sits one tint step
// off the page colour, which is the window colour of the set in force.
TEST_F(AyarlarPenceresiTest, KenarCubuguIkiTemadaDa) {
    for (const char* tercih : {"koyu", "acik"}) {
        SCOPED_TRACE(tercih);
        tema::tercih_uygula(*qApp, QString::fromLatin1(tercih));
        auto p = pencere();
        p->show();
        QApplication::processEvents();
        const QColor zemin = p->palette().color(QPalette::Window);
        EXPECT_EQ(bilesenler::koyu_mu(p->palette()), std::string_view(tercih) == "koyu");
        const QImage kenar = p->kenar_cubugu()->grab().toImage();
        const QImage sayfa = p->yigin()->grab().toImage();
        EXPECT_EQ(kenar.width(), 210);
        EXPECT_EQ(kenar.pixelColor(kenar.width() - 4, 6).rgb(),
                  (bilesenler::koyu_mu(p->palette()) ? zemin.lighter(118) : zemin.darker(104)).rgb());
        // In the page margin at the left: the right edge holds the scroll bar once a page is taller than the window.
        EXPECT_EQ(sayfa.pixelColor(8, sayfa.height() - 4).rgb(), zemin.rgb());
    }
}

TEST(SayfaIskeleti, BaslikVeBolumYazilari) {
    const QFont varsayilan = QLabel().font();
    const std::unique_ptr<QLabel> urun(iskelet::baslik(QStringLiteral("Vantorel"), 1.15));
    const std::unique_ptr<QLabel> sayfa(iskelet::baslik(QStringLiteral("General")));
    const std::unique_ptr<QLabel> bolum(iskelet::bolum(QStringLiteral("Appearance")));
    EXPECT_DOUBLE_EQ(urun->font().pointSizeF(), varsayilan.pointSizeF() * 1.15);
    EXPECT_DOUBLE_EQ(sayfa->font().pointSizeF(), varsayilan.pointSizeF() * 1.6);
    EXPECT_DOUBLE_EQ(bolum->font().pointSizeF(), varsayilan.pointSizeF());
    for (const QLabel* e : {urun.get(), sayfa.get(), bolum.get()}) {
        EXPECT_EQ(e->font().weight(), QFont::DemiBold);
        EXPECT_EQ(e->parent(), nullptr);
    }
    EXPECT_EQ(bolum->contentsMargins(), QMargins(2, 10, 0, 0));

    QFont on = varsayilan;
    on.setPointSizeF(10);
    const QFont es = iskelet::es_aralikli(on);
    EXPECT_DOUBLE_EQ(es.pointSizeF(), 9.5);
    EXPECT_EQ(es.family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
}

TEST(SayfaIskeleti, SayfaCercevesi) {
    iskelet::Sayfa bos(QStringLiteral("General"));
    iskelet::Sayfa dolu(QStringLiteral("Detection"), QStringLiteral("A long description. ").repeated(40));
    for (iskelet::Sayfa* s : {&bos, &dolu}) {
        EXPECT_TRUE(s->widgetResizable());
        EXPECT_EQ(s->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(s->viewport()->backgroundRole(), QPalette::Window);
        EXPECT_EQ(s->widget()->backgroundRole(), QPalette::Window);
        EXPECT_EQ(s->duzen()->contentsMargins(), QMargins(32, 28, 32, 28));
        EXPECT_EQ(s->duzen()->spacing(), 10);
        // Title, description (always there), the 6 px gap.
        ASSERT_EQ(s->duzen()->count(), 3);
        EXPECT_EQ(s->duzen()->itemAt(0)->widget(), s->baslik());
        EXPECT_EQ(s->duzen()->itemAt(1)->widget(), s->aciklama());
        EXPECT_EQ(s->duzen()->itemAt(2)->spacerItem()->sizeHint().height(), 6);
        EXPECT_EQ(s->baslik()->font().weight(), QFont::DemiBold);
        EXPECT_TRUE(s->aciklama()->wordWrap());
        EXPECT_EQ(s->aciklama()->foregroundRole(), QPalette::PlaceholderText);
    }
    EXPECT_TRUE(bos.aciklama()->isHidden());
    EXPECT_FALSE(dolu.aciklama()->isHidden());

    // Shown in a narrow frame, the long description wraps within the page instead of widening it, and `bitir`
    // keeps a short page's content at the top.
    dolu.resize(500, 700);
    dolu.show();
    QApplication::processEvents();
    EXPECT_LE(dolu.widget()->width(), 500);
    EXPECT_GT(dolu.aciklama()->height(), 2 * dolu.aciklama()->fontMetrics().height());
    auto* satir = new QLabel(QStringLiteral("row"));
    bos.duzen()->addWidget(satir);
    bos.bitir();
    bos.resize(500, 700);
    bos.show();
    QApplication::processEvents();
    EXPECT_LT(satir->geometry().bottom(), 200);
}

// Building a page with a description opens no window of its own on the way: the description label is a child of
// the page before it is made visible.
TEST(SayfaIskeleti, AciklamaKendiPenceresiniAcmaz) {
    struct PencereGozcusu : QObject {
        int acilan = 0;
        bool eventFilter(QObject* nesne, QEvent* olay) override {
            if (olay->type() == QEvent::Show && nesne->isWidgetType() && static_cast<QWidget*>(nesne)->isWindow())
                ++acilan;
            return false;
        }
    } gozcu;
    qApp->installEventFilter(&gozcu);
    const iskelet::Sayfa sayfa(QStringLiteral("Detection"), QStringLiteral("What is looked for."));
    qApp->removeEventFilter(&gozcu);
    EXPECT_EQ(gozcu.acilan, 0);
    EXPECT_EQ(sayfa.aciklama()->window(), &sayfa);
    EXPECT_FALSE(sayfa.aciklama()->isHidden());
}

} // namespace
} // namespace ormivast::arayuz
