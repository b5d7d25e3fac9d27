// The settings window's four pages: General, Detection, Custom terms and Activity, through the window the tray
// controller uses, on the stand-in desktop.

#include "ormivast/arayuz/ayarlar_algilama.h"
#include "ormivast/arayuz/ayarlar_genel.h"
#include "ormivast/arayuz/ayarlar_iskelet.h"
#include "ormivast/arayuz/ayarlar_olaylar.h"
#include "ormivast/arayuz/ayarlar_penceresi.h"
#include "ormivast/arayuz/ayarlar_sozluk.h"
#include "ormivast/arayuz/baglanti_ac.h"
#include "ormivast/arayuz/bilesenler.h"
#include "ormivast/arayuz/sozluk_birlesimi.h"
#include "ormivast/cekirdek/desenler.h"
#include "ormivast/ceviri.h"
#include "ormivast/gunluk.h"
#include "ormivast/sistem/baslangic.h"
#include "ormivast/sistem/masaustu.h"
#include "tests/arayuz/ayarlar_ortami.h"

#include <QComboBox>
#include <QDateTime>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

namespace ormivast::arayuz {
namespace {

namespace fs = std::filesystem;
namespace masaustu = sistem::masaustu;
using ::testing::ElementsAre;

// Checks the settings window from outside: a test builds it from a settings value, attaches signal
// spies, works its widgets with clicks or edits, then compares what was emitted with the simulated
// registry, the log and the widgets' own state. The common rule is that a change by the user emits
// exactly once, while settings shown from code move the widgets without emitting. The General
// tests add the Run value and the clipboard-history value, which live in the registry instead of
// the settings. The Custom terms tests add a delay: edits start a timer, and settings that arrive
// before it fires are merged into the text instead of replacing it.
const std::u16string RUN(masaustu::RUN_ANAHTARI);

// Every signal of the window, counted at once.
struct Casus {
    // The spies can only connect to a window that already exists, so the counts begin after its
    // constructor has returned.
    explicit Casus(AyarlarPenceresi& p)
        : her_yerde(&p, &AyarlarPenceresi::her_yerde_degisti), duraklat(&p, &AyarlarPenceresi::duraklat_degisti),
          kapali_turler(&p, &AyarlarPenceresi::kapali_turler_degisti), sozluk(&p, &AyarlarPenceresi::sozluk_degisti),
          dil(&p, &AyarlarPenceresi::dil_degisti), tema(&p, &AyarlarPenceresi::tema_degisti),
          bildirimler(&p, &AyarlarPenceresi::bildirimler_degisti), konum(&p, &AyarlarPenceresi::konum_degisti) {}

    // The sum lets a test assert silence over the whole window: zero, or the exact number of
    // expected emissions, also rules out a stray signal from another page. A signal added to the
    // window has to join this list as well, or such checks will not see it.
    qsizetype toplam() const {
        qsizetype n = 0;
        for (const QSignalSpy* s : {&her_yerde, &duraklat, &kapali_turler, &sozluk, &dil, &tema, &bildirimler, &konum})
            n += s->count();
        return n;
    }

    QSignalSpy her_yerde, duraklat, kapali_turler, sozluk, dil, tema, bildirimler, konum;
};

class AyarlarSayfalariTest : public test::AyarlarOrtami {
protected:
    std::unique_ptr<AyarlarPenceresi> pencere(const cekirdek::ayarlar::Ayarlar& a = {}, bool duraklatildi = false) {
        return std::make_unique<AyarlarPenceresi>(a, olay_yolu(), duraklatildi);
    }

    // An absent value gives nullopt, but the lookup with at() expects the Run key itself to exist.
    // Tests that remove the value therefore clear the key's contents and keep the key.
    static std::optional<masaustu::KayitDegeri> run_degeri() {
        const auto m = masaustu::durum();
        const auto& degerler = m.kayit.at(RUN);
        const auto d = degerler.find(u"Vantorel");
        return d == degerler.end() ? std::nullopt : std::optional(d->second);
    }
};

// Every other field keeps its default, so a test that uses this differs from the default window in
// its terms alone.
cekirdek::ayarlar::Ayarlar terimlerle(std::vector<std::string> sozluk) {
    cekirdek::ayarlar::Ayarlar a;
    a.sozluk = std::move(sozluk);
    return a;
}

// ---- General -------------------------------------------------------------------------------------------------

TEST_F(AyarlarSayfalariTest, GenelYapilirkenSinyalYokRunDegeriYazilmaz) {
    sistem::baslangic::ayarla(true);
    // Taken after the Run value was written and before the window exists, so the later comparison
    // covers everything that building the window does to the registry. The switch has to come up
    // on from this value without writing it again.
    const auto once = masaustu::durum().kayit;
    cekirdek::ayarlar::Ayarlar a;
    a.her_yerde = true;
    a.bildirimler = false;
    a.kapali_turler = {"iban", "bilinmeyen"};
    a.sozluk = {"Acme"};
    a.dil = "tr";
    a.tema = "koyu";
    auto p = std::make_unique<AyarlarPenceresi>(a, olay_yolu(), true);
    Casus c(*p);
    // Lets anything the constructor queued run before the counts are read, so a late emission
    // would show up too.
    QApplication::processEvents();
    EXPECT_EQ(c.toplam(), 0);
    EXPECT_EQ(masaustu::durum().kayit, once);
    const GenelSayfasi& g = *p->genel();
    EXPECT_TRUE(g.her_yerde()->isChecked());
    EXPECT_TRUE(g.baslangic()->isChecked());
    EXPECT_TRUE(g.duraklat()->isChecked());
    EXPECT_FALSE(g.bildirimler()->isChecked());
    // The clipboard-history row waits for the first show.
    EXPECT_TRUE(g.gecmis_satiri()->baslik()->text().isEmpty());
    EXPECT_TRUE(g.gecmis_satiri()->aciklama()->isHidden());
    EXPECT_FALSE(p->sozluk()->kaydet()->isActive());
}

// The default settings start with the first two switches off and notifications on, which is why
// the expected arguments are true, true and false.
TEST_F(AyarlarSayfalariTest, GenelAnahtarlarSinyalVerir) {
    auto p = pencere();
    Casus c(*p);
    QTest::mouseClick(p->genel()->her_yerde(), Qt::LeftButton);
    QTest::mouseClick(p->genel()->duraklat(), Qt::LeftButton);
    QTest::mouseClick(p->genel()->bildirimler(), Qt::LeftButton);
    ASSERT_EQ(c.her_yerde.count(), 1);
    EXPECT_TRUE(c.her_yerde.at(0).at(0).toBool());
    ASSERT_EQ(c.duraklat.count(), 1);
    EXPECT_TRUE(c.duraklat.at(0).at(0).toBool());
    ASSERT_EQ(c.bildirimler.count(), 1);
    EXPECT_FALSE(c.bildirimler.at(0).at(0).toBool());
    // The controller's call-backs set what the switches show and emit nothing more.
    p->durum_ayarla(true, true);
    cekirdek::ayarlar::Ayarlar a;
    // The click above left notifications off, so showing this value really moves the switch back
    // on. The total staying at 3 proves that the move was silent, and not merely that nothing
    // changed.
    a.bildirimler = true;
    p->ayarlari_goster(a);
    EXPECT_TRUE(p->genel()->bildirimler()->isChecked());
    EXPECT_EQ(c.toplam(), 3);
}

TEST_F(AyarlarSayfalariTest, SecimKutulariYalnizGercekDegisimdeYayar) {
    cekirdek::ayarlar::Ayarlar a;
    a.dil = "tr";
    a.tema = "koyu";
    auto p = pencere(a);
    Casus c(*p);
    QComboBox* dil = p->genel()->dil();
    QComboBox* tema = p->genel()->tema();
    EXPECT_EQ(dil->currentData().toString(), QStringLiteral("tr"));
    EXPECT_EQ(dil->currentText(), QStringLiteral("Türkçe"));
    EXPECT_EQ(tema->currentData().toString(), QStringLiteral("koyu"));
    std::vector<QString> temalar, dil_metinleri;
    for (int i = 0; i < tema->count(); ++i)
        temalar.push_back(tema->itemData(i).toString());
    for (int i = 0; i < dil->count(); ++i)
        dil_metinleri.push_back(dil->itemText(i));
    // The order matters to the tests that select by index: 0 is "sistem" in both boxes, and 1 is
    // "tr" in the language box.
    EXPECT_THAT(temalar, ElementsAre("sistem", "acik", "koyu"));
    EXPECT_THAT(dil_metinleri, ElementsAre("Follow Windows", "Türkçe", "English"));

    dil->setCurrentIndex(dil->findData(QStringLiteral("en")));
    // Selecting the entry that is already current must not count as a change, so two calls still
    // give one emission.
    dil->setCurrentIndex(dil->findData(QStringLiteral("en")));
    tema->setCurrentIndex(0);
    ASSERT_EQ(c.dil.count(), 1);
    EXPECT_EQ(c.dil.at(0).at(0).toString(), QStringLiteral("en"));
    ASSERT_EQ(c.tema.count(), 1);
    EXPECT_EQ(c.tema.at(0).at(0).toString(), QStringLiteral("sistem"));
}

// An unknown stored value falls back to the first entry in both boxes. Choosing that entry again
// emits nothing, so the unknown value is not overwritten just because it was displayed; only a
// move to another entry, here index 1, reports a new language.
TEST_F(AyarlarSayfalariTest, BilinmeyenDilSistemGosterirSessizce) {
    cekirdek::ayarlar::Ayarlar a;
    a.dil = "de";
    a.tema = "mor";
    auto p = pencere(a);
    Casus c(*p);
    QComboBox* dil = p->genel()->dil();
    EXPECT_EQ(dil->currentData().toString(), QStringLiteral("sistem"));
    EXPECT_EQ(p->genel()->tema()->currentData().toString(), QStringLiteral("sistem"));
    dil->setCurrentIndex(0);
    EXPECT_EQ(c.dil.count(), 0);
    dil->setCurrentIndex(1);
    ASSERT_EQ(c.dil.count(), 1);
    EXPECT_EQ(c.dil.at(0).at(0).toString(), QStringLiteral("tr"));
}

// The startup switch acts on the registry directly and has no signal on the window, so the total
// must stay at zero through every flip.
TEST_F(AyarlarSayfalariTest, BaslangicAnahtariRunDegeriniYazarVeSiler) {
    auto p = pencere();
    Casus c(*p);
    bilesenler::Anahtar* s = p->genel()->baslangic();
    ASSERT_FALSE(s->isChecked());
    QTest::mouseClick(s, Qt::LeftButton);
    ASSERT_TRUE(run_degeri().has_value());
    EXPECT_EQ(run_degeri()->metin, sistem::baslangic::komut());
    EXPECT_TRUE(sistem::baslangic::acik_mi());
    QTest::mouseClick(s, Qt::LeftButton);
    EXPECT_FALSE(run_degeri().has_value());
    // Off again while the value is already missing: done, silently.
    s->setChecked(true);
    // Cleared only after the switch has been set on, which leaves switch and registry disagreeing:
    // the next click asks to delete a value that is not there. That has to count as success, with
    // the switch off and no exception in the log.
    masaustu::duzenle([](masaustu::Masaustu& m) { m.kayit[RUN].clear(); });
    QTest::mouseClick(s, Qt::LeftButton);
    EXPECT_FALSE(s->isChecked());
    EXPECT_EQ(c.toplam(), 0);
    EXPECT_EQ(gunluk_metni().find("unhandled exception"), std::string::npos);
}

// A write that fails puts the switch back, signals blocked, to what the Run value then says: no claim that the
// program starts with Windows when it does not, and no message box.
TEST_F(AyarlarSayfalariTest, BaslangicYazilamazsaAnahtarGeriDoner) {
    auto p = pencere();
    Casus c(*p);
    bilesenler::Anahtar* s = p->genel()->baslangic();
    // Watches the switch itself, not the window, so that a revert made without blocking signals
    // would raise the count at the end of the test.
    QSignalSpy degisti(s, &bilesenler::Anahtar::toggled);

    masaustu::duzenle([](masaustu::Masaustu& m) { m.hatalar["RegSetValueExW"] = 5; });
    QTest::mouseClick(s, Qt::LeftButton);
    EXPECT_FALSE(s->isChecked());
    EXPECT_FALSE(run_degeri().has_value());

    // Deleting fails while the value stays: the switch shows it on again.
    masaustu::duzenle([komut = sistem::baslangic::komut()](masaustu::Masaustu& m) {
        // Assigning the whole map also drops the earlier write failure, so deleting is the only
        // call that fails from here on. The value is placed straight into the simulated registry,
        // because the failed click before this left none.
        m.hatalar = {{"RegDeleteValueW", 5}};
        m.kayit[RUN][u"Vantorel"] = {masaustu::KayitTuru::Sz, komut, 0};
    });
    s->setChecked(true);
    QTest::mouseClick(s, Qt::LeftButton);
    EXPECT_TRUE(s->isChecked());

    // The key cannot be opened at all, so not even read back: the position before the flip.
    masaustu::duzenle([](masaustu::Masaustu& m) {
        // The delete failure is removed first, so that the key error alone decides the outcome.
        // With nothing to read back, the switch can only rely on its position before the click,
        // which was on.
        m.hatalar.clear();
        m.anahtar_hatalari[RUN] = 5;
    });
    QTest::mouseClick(s, Qt::LeftButton);
    EXPECT_TRUE(s->isChecked());

    EXPECT_EQ(degisti.count(), 4); // the user's three flips and the test's own setChecked; no revert emitted
    EXPECT_EQ(c.toplam(), 0);
    // The failure reaches the maintainer through the log, the only place where these reverted
    // flips leave a trace.
    const std::string log = gunluk_metni();
    EXPECT_NE(log.find("unhandled exception: OsHatasi"), std::string::npos) << log;
}

TEST_F(AyarlarSayfalariTest, PanoGecmisiSatiriHerGosteristeOkunur) {
    auto p = pencere();
    bilesenler::AyarSatiri* satir = p->genel()->gecmis_satiri();
    // Empties the key before each setting, so nullopt leaves a key without the value. The page
    // must show that case just like a stored 0: history off.
    const auto gecmis = [](std::optional<std::uint64_t> deger) {
        masaustu::duzenle([&](masaustu::Masaustu& m) {
            auto& d = m.kayit[u"Software\\Microsoft\\Clipboard"];
            d.clear();
            if (deger)
                d[u"EnableClipboardHistory"] = {masaustu::KayitTuru::Dword, {}, *deger};
        });
    };
    gecmis(1);
    p->show();
    EXPECT_EQ(satir->baslik()->text(), ceviri::D("ayarlar.gecmis.acik"));
    EXPECT_EQ(satir->aciklama()->text(), ceviri::D("ayarlar.gecmis.acik.aciklama"));
    EXPECT_FALSE(satir->aciklama()->isHidden());
    gecmis(0);
    QApplication::processEvents();
    EXPECT_EQ(satir->baslik()->text(), ceviri::D("ayarlar.gecmis.acik")); // no show, no read
    // The window has to be hidden first, since show() on a window that is already visible delivers
    // no new show event and the row would keep its old text.
    p->hide();
    p->show();
    EXPECT_EQ(satir->baslik()->text(), ceviri::D("ayarlar.gecmis.kapali"));
    EXPECT_EQ(satir->aciklama()->text(), ceviri::D("ayarlar.gecmis.kapali.aciklama"));
    gecmis(std::nullopt);
    p->hide();
    p->show();
    EXPECT_EQ(satir->baslik()->text(), ceviri::D("ayarlar.gecmis.kapali"));

    const auto dugmeler = satir->findChildren<bilesenler::Dugme*>();
    ASSERT_EQ(dugmeler.size(), 1);
    EXPECT_EQ(dugmeler[0]->text(), ceviri::D("ayarlar.gecmis.ac"));
    QTest::mouseClick(dugmeler[0], Qt::LeftButton);
    EXPECT_THAT(acilan_, ElementsAre(QUrl(QStringLiteral("ms-settings:clipboard"))));
}

TEST_F(AyarlarSayfalariTest, LogDugmesiOlayGunluguKlasorunuAcar) {
    auto p = pencere();
    bilesenler::Dugme* log = nullptr;
    // Picked by its caption and not by its position, so adding or moving other buttons on the page
    // does not break the test.
    for (auto* d : p->genel()->findChildren<bilesenler::Dugme*>())
        if (d->text() == ceviri::D("ayarlar.log.ac"))
            log = d;
    ASSERT_NE(log, nullptr);
    QTest::mouseClick(log, Qt::LeftButton);
    EXPECT_THAT(acilan_, ElementsAre(QUrl::fromLocalFile(QString::fromStdString(klasor_.yol().string()))));
}

// ---- Detection -----------------------------------------------------------------------------------------------

std::vector<QString> kimlikler(const AlgilamaSayfasi& s) {
    std::vector<QString> v;
    for (const auto& [tur, anahtar] : s.tur_anahtarlari())
        v.push_back(tur);
    return v;
}

TEST_F(AyarlarSayfalariTest, AlgilamaDokuzAnahtarMotorSirasiyla) {
    cekirdek::ayarlar::Ayarlar a;
    // The unknown id must be ignored without shifting the rest: nine switches appear and only
    // "iban" is off. It is also missing from the lists emitted below, so the page rebuilds them
    // from its switches and does not pass on what it was given.
    a.kapali_turler = {"bilinmeyen", "iban"};
    auto p = pencere(a);
    Casus c(*p);
    const AlgilamaSayfasi& s = *p->algilama();
    EXPECT_THAT(kimlikler(s), ElementsAre("ozel_anahtar", "api_anahtari", "token", "gizli", "iban", "kredi_karti",
                                          "tckn", "eposta", "ozel"));
    for (const auto& [tur, anahtar] : s.tur_anahtarlari()) {
        SCOPED_TRACE(tur.toStdString());
        EXPECT_EQ(anahtar->isChecked(), tur != QStringLiteral("iban"));
        // Relies on each switch being a direct child of its row; a container placed between the
        // two would make this cast give null.
        const auto* satir = qobject_cast<bilesenler::AyarSatiri*>(anahtar->parentWidget());
        ASSERT_NE(satir, nullptr);
        EXPECT_EQ(satir->baslik()->text(), ceviri::D("tur." + tur.toStdString()));
        EXPECT_EQ(satir->aciklama()->text(), ceviri::D("ornek." + tur.toStdString()));
        EXPECT_EQ(satir->aciklama()->font().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    }
    EXPECT_EQ(c.toplam(), 0);

    const auto anahtar = [&](const char* tur) {
        for (const auto& [t, a] : s.tur_anahtarlari())
            if (t == QLatin1String(tur))
                return a;
        // The cast is needed because both returns of the lambda must deduce the same pointer type;
        // a bare nullptr would not compile here.
        return static_cast<bilesenler::Anahtar*>(nullptr);
    };
    QTest::mouseClick(anahtar("eposta"), Qt::LeftButton);
    QTest::mouseClick(anahtar("iban"), Qt::LeftButton);
    ASSERT_EQ(c.kapali_turler.count(), 2);
    // The list follows the page's order, not the order of the clicks. "iban" was off from the
    // start and stands before "eposta", so switching "eposta" off gives both in that order;
    // switching "iban" on then leaves "eposta" alone.
    EXPECT_EQ(c.kapali_turler.at(0).at(0).toStringList(), (QStringList{"iban", "eposta"}));
    EXPECT_EQ(c.kapali_turler.at(1).at(0).toStringList(), (QStringList{"eposta"}));
}

TEST_F(AyarlarSayfalariTest, AlgilamaHepsiKapaliSonAcilincaBosListe) {
    cekirdek::ayarlar::Ayarlar a;
    a.kapali_turler = cekirdek::desenler::TURLER();
    auto p = pencere(a);
    Casus c(*p);
    for (const auto& [tur, anahtar] : p->algilama()->tur_anahtarlari())
        EXPECT_FALSE(anahtar->isChecked());
    QTest::mouseClick(p->algilama()->tur_anahtarlari().front().second, Qt::LeftButton);
    ASSERT_EQ(c.kapali_turler.count(), 1);
    // All nine types start off, and turning the first one on leaves eight.
    EXPECT_EQ(c.kapali_turler.at(0).at(0).toStringList().size(), 8);
    // Default settings turn every switch on again. The count being 2 after the next click shows
    // that this reset emitted nothing, and the single "ozel" shows that no closed type was left
    // over.
    p->algilama()->ayarlari_goster({});
    QTest::mouseClick(p->algilama()->tur_anahtarlari().back().second, Qt::LeftButton);
    ASSERT_EQ(c.kapali_turler.count(), 2);
    EXPECT_EQ(c.kapali_turler.at(1).at(0).toStringList(), (QStringList{"ozel"}));
}

// The tray controller answers a flip inside its emission with `ayarlari_goster`, which sets every switch again,
// the one still delivering its toggled included; that emits nothing further.
TEST_F(AyarlarSayfalariTest, AlgilamaIcIceAyarlariGosterYaymaz) {
    auto p = pencere();
    Casus c(*p);
    // Runs synchronously within the emission, while the clicked switch is still reporting its
    // change. If showing settings emitted, this handler would call itself again and the count of 1
    // would not hold.
    QObject::connect(p.get(), &AyarlarPenceresi::kapali_turler_degisti, p.get(), [&](const QStringList& kapali) {
        cekirdek::ayarlar::Ayarlar a;
        for (const QString& t : kapali)
            a.kapali_turler.push_back(t.toStdString());
        // Makes the reply differ from the window on another page too, so the silence is tested for
        // a switch that really moves and was not the one clicked.
        a.bildirimler = false;
        p->ayarlari_goster(a);
    });
    bilesenler::Anahtar* token = p->algilama()->tur_anahtarlari()[2].second;
    QTest::mouseClick(token, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(token->isChecked());
    EXPECT_EQ(c.kapali_turler.count(), 1);
    EXPECT_EQ(c.bildirimler.count(), 0);
    EXPECT_FALSE(p->genel()->bildirimler()->isChecked());
    EXPECT_EQ(c.toplam(), 1);
}

// ---- Custom terms --------------------------------------------------------------------------------------------

void yaz(QPlainTextEdit* e, const QString& metin) {
    QTextCursor imlec(e->document());
    imlec.movePosition(QTextCursor::End);
    imlec.insertText(metin);
}

TEST_F(AyarlarSayfalariTest, SozlukYapilirkenDevirYok) {
    auto p = pencere(terimlerle({"Acme", "Proje X"}));
    Casus c(*p);
    const SozlukSayfasi& s = *p->sozluk();
    EXPECT_EQ(s.sozluk()->toPlainText(), QStringLiteral("Acme\nProje X"));
    EXPECT_EQ(s.sozluk()->placeholderText(), ceviri::D("ayarlar.sozluk.ornek"));
    EXPECT_FALSE(s.kaydet()->isActive());
    EXPECT_TRUE(s.sozluk_durum()->text().isEmpty());
    EXPECT_EQ(s.sozluk_sayi()->text(), ceviri::D("ayarlar.sozluk.sayi", {{"sayi", "2"}}));
    EXPECT_FALSE(s.sozluk()->isReadOnly());
    // Waits past the full delay, so a hand-over started while the window was being built would
    // have fired by now.
    QTest::qWait(iskelet::KAYDETME_MS + 100);
    EXPECT_EQ(c.toplam(), 0);
}

TEST_F(AyarlarSayfalariTest, SozlukTemizListeyiDevreder) {
    auto p = pencere();
    Casus c(*p);
    SozlukSayfasi& s = *p->sozluk();
    EXPECT_EQ(s.sozluk_sayi()->text(), ceviri::D("ayarlar.sozluk.sayi", {{"sayi", "0"}}));
    // Cleaning trims each line, reduces inner spaces to one, drops empty lines and ignores case
    // when looking for duplicates. The four lines become "Acme" and "Acme Corp", since "acme"
    // repeats the first, so the count reads 2. It updates at once, while the hand-over waits for
    // the timer.
    s.sozluk()->setPlainText(QStringLiteral("Acme\n  Acme  Corp  \n\nacme"));
    EXPECT_EQ(s.sozluk_sayi()->text(), ceviri::D("ayarlar.sozluk.sayi", {{"sayi", "2"}}));
    EXPECT_TRUE(s.kaydet()->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(c.sozluk.count(), 1, 3000);
    EXPECT_EQ(c.sozluk.at(0).at(0).toStringList(), (QStringList{"Acme", "Acme Corp"}));
    EXPECT_EQ(s.sozluk_durum()->text(), ceviri::D("ayarlar.sozluk.kaydedildi"));
    // The text stays as typed until the settings come back.
    EXPECT_EQ(s.sozluk()->toPlainText(), QStringLiteral("Acme\n  Acme  Corp  \n\nacme"));
    EXPECT_EQ(s.bilinen_sozluk(), (QStringList{"Acme", "Acme Corp"}));
    // Emptied, it hands over an empty list.
    s.sozluk()->clear();
    QTRY_COMPARE_WITH_TIMEOUT(c.sozluk.count(), 2, 3000);
    EXPECT_TRUE(c.sozluk.at(1).at(0).toStringList().isEmpty());
}

TEST_F(AyarlarSayfalariTest, SozlukUcHizliDuzenlemeTekDevir) {
    auto p = pencere();
    Casus c(*p);
    SozlukSayfasi& s = *p->sozluk();
    for (const char* harf : {"A", "c", "m"}) {
        yaz(s.sozluk(), QString::fromLatin1(harf));
        // Each edit must start the full delay again. Without the restart, the two waits of 50 ms
        // would have used up about 100 ms by the third letter, and this check would fail there.
        EXPECT_GT(s.kaydet()->remainingTime(), iskelet::KAYDETME_MS - 100);
        QTest::qWait(50);
    }
    EXPECT_EQ(c.sozluk.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(c.sozluk.count(), 1, 3000);
    // One more full delay, to show that the three edits left no second hand-over behind.
    QTest::qWait(iskelet::KAYDETME_MS + 100);
    EXPECT_EQ(c.sozluk.count(), 1);
    EXPECT_EQ(c.sozluk.at(0).at(0).toStringList(), (QStringList{"Acm"}));
}

TEST_F(AyarlarSayfalariTest, SozlukKaydedilemediSonrakiDegisikligeKadar) {
    auto p = pencere(terimlerle({"Acme"}));
    SozlukSayfasi& s = *p->sozluk();
    QObject::connect(p.get(), &AyarlarPenceresi::sozluk_degisti, p.get(), [&] { p->sozluk_kaydedilemedi(); });
    yaz(s.sozluk(), QStringLiteral("\nBeta"));
    // Stopping the timer and calling the save directly does at once what the timeout would do,
    // without waiting and without a second hand-over later.
    s.kaydet()->stop();
    s.sozlugu_kaydet();
    // The failure is reported from within the emission, so the saved message must not be written
    // after the signal returns, or it would cover the error.
    EXPECT_EQ(s.sozluk_durum()->text(), ceviri::D("ayarlar.sozluk.hata"));
    EXPECT_FALSE(s.kaydet()->isActive()); // no retry of its own
    // The known list moves on to what was handed over even when storing failed.
    EXPECT_EQ(s.bilinen_sozluk(), (QStringList{"Acme", "Beta"}));
    yaz(s.sozluk(), QStringLiteral("x"));
    EXPECT_TRUE(s.sozluk_durum()->text().isEmpty());
    EXPECT_TRUE(s.kaydet()->isActive());
}

TEST_F(AyarlarSayfalariTest, SozlukBosundaAyarlarMetniDegistirirDevirBaslatmaz) {
    auto p = pencere(terimlerle({"Acme"}));
    Casus c(*p);
    SozlukSayfasi& s = *p->sozluk();
    // Cleans down to the single term "Acme", the list the window already had, and is still handed
    // over. Afterwards the timer is idle, so the incoming settings may replace the untidy text
    // completely.
    yaz(s.sozluk(), QStringLiteral("\n\n  acme  "));
    s.kaydet()->stop();
    s.sozlugu_kaydet();
    ASSERT_EQ(c.sozluk.count(), 1);
    p->ayarlari_goster(terimlerle({"Acme", "Beta"}));
    EXPECT_EQ(s.sozluk()->toPlainText(), QStringLiteral("Acme\nBeta"));
    EXPECT_FALSE(s.kaydet()->isActive());
    EXPECT_EQ(s.sozluk_durum()->text(), ceviri::D("ayarlar.sozluk.kaydedildi")); // kept
    EXPECT_EQ(s.sozluk_sayi()->text(), ceviri::D("ayarlar.sozluk.sayi", {{"sayi", "2"}}));
    EXPECT_EQ(s.bilinen_sozluk(), (QStringList{"Acme", "Beta"}));
    EXPECT_EQ(c.sozluk.count(), 1);
}

struct Bekleyen {
    const char* ad;
    std::vector<std::string> bilinen; // the settings the window was built with
    QString metin;                    // the editor's text when the settings arrive, a hand-over pending
    std::vector<std::string> gelen;   // the settings that arrive
    QString sonra;                    // the editor's text afterwards
};

TEST_F(AyarlarSayfalariTest, SozlukBeklerkenYalnizYeniTerimlerEklenir) {
    // An incoming term is appended only if it is neither in the editor, ignoring case, nor among
    // the known terms. In the second row "Acme" is known but missing from the editor, so the user
    // deleted it and it stays out, while "Gamma" is new and is added. The last row shows the other
    // side: a term missing from the incoming settings is not removed from the text.
    const Bekleyen tablo[] = {
        {"yeni terim", {"Acme"}, "Acme", {"Acme", "Beta"}, "Acme\nBeta"},
        {"silinen geri gelmez", {"Acme", "Beta"}, "Beta", {"Acme", "Beta", "Gamma"}, "Beta\nGamma"},
        {"son bos satir dolar", {"Acme"}, "Acme\n", {"Acme", "Beta"}, "Acme\nBeta"},
        {"bos editor", {"Acme"}, "", {"Acme", "Beta"}, "Beta"},
        {"kullanicinin bicimi kalir", {}, "ACME", {"acme"}, "ACME"},
        {"baskasinin sildigi kalir", {"Acme", "Beta"}, "Acme\nBeta", {"Beta"}, "Acme\nBeta"},
    };
    for (const auto& d : tablo) {
        SCOPED_TRACE(d.ad);
        auto p = pencere(terimlerle(d.bilinen));
        Casus c(*p);
        SozlukSayfasi& s = *p->sozluk();
        // Counts as an edit even when the text is unchanged, as in the first row, so each row
        // reaches the merge with a hand-over pending.
        s.sozluk()->setPlainText(d.metin);
        ASSERT_TRUE(s.kaydet()->isActive());
        QTextCursor kendi = s.sozluk()->textCursor();
        kendi.movePosition(QTextCursor::End);
        // textCursor() returns a copy, so the move takes effect only once it is set back.
        // setPlainText had left the cursor at the start.
        s.sozluk()->setTextCursor(kendi);
        p->ayarlari_goster(terimlerle(d.gelen));
        EXPECT_EQ(s.sozluk()->toPlainText(), d.sonra);
        EXPECT_TRUE(s.kaydet()->isActive());
        // The user's cursor at the very end ends up after what was appended.
        EXPECT_EQ(s.sozluk()->textCursor().position(), s.sozluk()->document()->characterCount() - 1);
        s.kaydet()->stop();
        s.sozlugu_kaydet();
        ASSERT_EQ(c.sozluk.count(), 1);
        EXPECT_EQ(c.sozluk.at(0).at(0).toStringList(), sozluk::terim_listesi(d.sonra));
    }
}

TEST_F(AyarlarSayfalariTest, SozlukBeklerkenAyniAyarlarHicbirSeyiDegistirmez) {
    auto p = pencere(terimlerle({"Acme", "Beta"}));
    SozlukSayfasi& s = *p->sozluk();
    yaz(s.sozluk(), QStringLiteral("\nGamma"));
    // Lets part of the delay pass, so a restarted timer would show clearly more remaining time
    // than the value taken here.
    QTest::qWait(200);
    const int kalan = s.kaydet()->remainingTime();
    QSignalSpy degisti(s.sozluk(), &QPlainTextEdit::textChanged);
    p->ayarlari_goster(terimlerle({"Acme", "Beta"}));
    EXPECT_EQ(degisti.count(), 0);
    EXPECT_LE(s.kaydet()->remainingTime(), kalan); // not started again
    EXPECT_EQ(s.sozluk()->toPlainText(), QStringLiteral("Acme\nBeta\nGamma"));
}

// Inside the hand-over the tray controller takes in a settings file changed outside (here a term the `--mcp` role
// added) and shows it before it stores the user's list: the user's edit stays, the outside term is appended, the
// term the user deleted does not come back, and the next hand-over carries the list the controller stored.
TEST_F(AyarlarSayfalariTest, SozlukDevirIcindekiAyarlarKullaniciyiKorurDisariyiEkler) {
    auto p = pencere(terimlerle({"Acme", "Beta"}));
    Casus c(*p);
    SozlukSayfasi& s = *p->sozluk();
    s.sozluk()->setPlainText(QStringLiteral("Beta\nYeni"));
    bool ilk = true;
    QObject::connect(p.get(), &AyarlarPenceresi::sozluk_degisti, p.get(), [&](const QStringList& terimler) {
        // Only the first hand-over gets the outside settings. The appended term causes a second
        // one, which has to pass without a reply so its contents can be checked.
        if (!std::exchange(ilk, false))
            return;
        EXPECT_EQ(terimler, (QStringList{"Beta", "Yeni"}));
        p->ayarlari_goster(terimlerle({"Acme", "Beta", "Dış"}));
    });
    QTRY_COMPARE_WITH_TIMEOUT(c.sozluk.count(), 1, 3000);
    // "Acme" must still count as known while the signal is being delivered, although the list just
    // handed over no longer has it. Otherwise it would look like a new outside term and return.
    EXPECT_EQ(s.sozluk()->toPlainText(), QStringLiteral("Beta\nYeni\nDış"));
    EXPECT_EQ(s.bilinen_sozluk(), (QStringList{"Beta", "Yeni", "Dış"}));
    QTRY_COMPARE_WITH_TIMEOUT(c.sozluk.count(), 2, 3000);
    EXPECT_EQ(c.sozluk.at(1).at(0).toStringList(), (QStringList{"Beta", "Yeni", "Dış"}));

    // The same through the flush on close.
    s.sozluk()->setPlainText(QStringLiteral("Yeni"));
    // Removes only the handler registered with the window as receiver; the spies are receivers of
    // their own and go on counting.
    QObject::disconnect(p.get(), &AyarlarPenceresi::sozluk_degisti, p.get(), nullptr);
    QObject::connect(p.get(), &AyarlarPenceresi::sozluk_degisti, p.get(), [&] {
        p->ayarlari_goster(terimlerle({"Beta", "Yeni", "Dış", "Sonra"}));
    });
    p->show();
    p->close();
    // Read straight after close() with no waiting, so the pending edit must be handed over during
    // the close itself. The reply sent inside it follows the same rule: "Beta" and "Dış" are known
    // and stay deleted, and only "Sonra" is appended.
    EXPECT_EQ(c.sozluk.at(2).at(0).toStringList(), (QStringList{"Yeni"}));
    EXPECT_EQ(s.sozluk()->toPlainText(), QStringLiteral("Yeni\nSonra"));
}

} // namespace
} // namespace ormivast::arayuz
