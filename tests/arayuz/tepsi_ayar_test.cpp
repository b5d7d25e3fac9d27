// Settings changes of the tray controller and the sync with changes made outside (the `--mcp` role, a hand edit):
// the merge rules as tables, then the controller with the real settings window and file.

#include "denetci_ortami.h"
#include "ormivast/arayuz/ayarlar_sozluk.h"
#include "ormivast/arayuz/bilesenler.h"
#include "ormivast/arayuz/sozluk_birlesimi.h"
#include "ormivast/arayuz/tepsi_ayarlar.h"
#include "ormivast/ceviri.h"
#include "ormivast/isletim.h"
#include "ormivast/urun.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStringList>
#include <gmock/gmock.h>
#include <thread>

namespace {

using namespace ormivast::test;
namespace ayarlar = ormivast::cekirdek::ayarlar;
namespace tepsi = ormivast::arayuz::tepsi;
using Liste = std::vector<std::string>;
using ::testing::ElementsAre;

// ---- The rules ----

TEST(AyarBirlesimi, CevrilenTurlerIkiListedenYalnizBirindeOlanlar) {
    EXPECT_EQ(tepsi::cevrilen_turler({"eposta", "iban"}, {"iban", "tckn"}), (Liste{"eposta", "tckn"}));
    EXPECT_EQ(tepsi::cevrilen_turler({"iban"}, {"iban"}), Liste{});
}

TEST(AyarBirlesimi, KapaliTurlerYalnizCevrilenleriUygularSirayiKorurBilinmeyeniAtar) {
    struct Durum {
        Liste once, dosyadaki, pencere, beklenen;
    };
    const Durum durumlar[] = {
        // Another process switched eposta on while the user switched tckn off in a window that still shows it off.
        {{"eposta", "iban"}, {"iban"}, {"iban", "tckn", "eposta"}, {"iban", "tckn"}},
        // The user flipped it as well: the user's choice wins.
        {{"eposta", "iban"}, {"iban"}, {"iban", "tckn"}, {"iban", "tckn"}},
        {{}, {"eposta"}, {"eposta"}, {"eposta"}},
        // Detection-type order, and an id that is no type dropped, from the file or from the window.
        {{}, {"eposta", "bilinmeyen", "token"}, {"ozel", "yok_boyle"}, {"token", "eposta", "ozel"}},
        // Nothing flipped: the file's list, cleaned.
        {{"iban"}, {"tckn", "iban"}, {"iban"}, {"iban", "tckn"}},
    };
    for (const Durum& d : durumlar)
        EXPECT_EQ(tepsi::kapali_turleri_birlestir(tepsi::cevrilen_turler(d.once, d.pencere), d.dosyadaki, d.pencere),
                  d.beklenen);
}

TEST(AyarBirlesimi, SozlukPencereninListesiArtiDosyadaYeniBelirenler) {
    struct Durum {
        const char* ad;
        Liste bilinen, dosyadaki, pencere, beklenen;
    };
    const Durum durumlar[] = {
        {"the window shows A, B came from outside, the user adds C", {"A"}, {"A", "B"}, {"A", "C"}, {"A", "C", "B"}},
        {"B already known and deleted by the user", {"A", "B"}, {"A", "B"}, {"A"}, {"A"}},
        {"removed by hand, still in the window", {"A", "B"}, {"A"}, {"A", "B"}, {"A", "B"}},
        {"removed by hand and in the window no more", {"A", "B"}, {"A"}, {"A"}, {"A"}},
        {"the window's spelling wins", {"X"}, {"X", "Acme"}, {"X", "ACME"}, {"X", "ACME"}},
        {"full case folding: STRASSE is known as Straße", {"Straße"}, {"STRASSE", "Yeni"}, {}, {"Yeni"}},
        {"cleaned like every stored list", {}, {"  iki   kelime "}, {" A ", "a"}, {"A", "iki kelime"}},
    };
    for (const Durum& d : durumlar)
        EXPECT_EQ(tepsi::sozlugu_birlestir(d.bilinen, d.dosyadaki, d.pencere), d.beklenen) << d.ad;
}

TEST(AyarImzasi, KendiKaydindanSonraOkunanFarkliysaImzaBilinmez) {
    const tepsi::DosyaImzasi a = std::pair<std::int64_t, std::uintmax_t>{100, 20};
    const tepsi::DosyaImzasi b = std::pair<std::int64_t, std::uintmax_t>{101, 20};
    EXPECT_EQ(tepsi::kayit_sonrasi_imza(a, true, a), a);
    // Another write landed between the save and the read-back, or while the file was read.
    EXPECT_EQ(tepsi::kayit_sonrasi_imza(a, false, a), tepsi::BILINMEYEN_IMZA);
    EXPECT_EQ(tepsi::kayit_sonrasi_imza(a, true, b), tepsi::BILINMEYEN_IMZA);
    EXPECT_EQ(tepsi::kayit_sonrasi_imza(std::nullopt, true, std::nullopt), tepsi::BILINMEYEN_IMZA);
}

TEST(AyarImzasi, DosyaYoksaYokVarsaZamanVeBoyut) {
    GeciciKlasor k;
    EXPECT_EQ(tepsi::dosya_imzasi(k / "ayarlar.json"), std::nullopt);
    dosya_yaz(k / "ayarlar.json", "{}");
    const tepsi::DosyaImzasi i = tepsi::dosya_imzasi(k / "ayarlar.json");
    ASSERT_TRUE(i.has_value());
    EXPECT_EQ(i->second, 2u);
    EXPECT_NE(*i, tepsi::BILINMEYEN_IMZA);
}

// ---- The controller ----

class AyarEsitleme : public DenetciOrtami {
protected:
    // Settings with the first-start marks set, so no window shows at the first turn of the loop.
    ayarlar::Ayarlar baslangic(Liste sozluk = {}, Liste kapali = {}) {
        ayarlar::Ayarlar a;
        a.tanitim_goruldu = true;
        a.son_surum = std::string(ormivast::SURUM);
        a.sozluk = std::move(sozluk);
        a.kapali_turler = std::move(kapali);
        return a;
    }
    ormivast::arayuz::AyarlarPenceresi& ac(const ayarlar::Ayarlar& a) {
        ayarlar::kaydet(a, dosya());
        kur();
        QCoreApplication::processEvents();
        Erisim::ayarlar_ac(d(), std::nullopt);
        return *Erisim::pencere(d());
    }
    std::filesystem::path dosya() const { return veri_ / "ayarlar.json"; }
    ayarlar::Ayarlar dosyadaki() const { return ayarlar::yukle(dosya()).ayarlar; }
    // The other role's change, made as it makes it.
    void disaridan(const std::function<void(ayarlar::Ayarlar&)>& degisiklik) { ayarlar::degistir(dosya(), degisiklik); }
    // Lets the folder watcher report: until `bitti` holds, or for a while when nothing is awaited.
    void izleyici_bildirsin(const std::function<bool()>& bitti = {}) {
        if (bitti)
            EXPECT_TRUE(QTest::qWaitFor(bitti, 5000));
        else
            QTest::qWait(300);
    }
    static QStringList q(const Liste& l) {
        QStringList s;
        for (const auto& t : l)
            s << QString::fromStdString(t);
        return s;
    }
};

TEST_F(AyarEsitleme, PencereninTerimleriDisaridanEklenenlerleKaydedilir) {
    auto& p = ac(baslangic({"Alfa"}));
    disaridan([](ayarlar::Ayarlar& a) { a.sozluk.push_back("Beta Proje"); });
    // The user adds a term before the watcher has reported the other role's.
    emit p.sozluk_degisti(q({"Alfa", "Cedi"}));
    EXPECT_EQ(dosyadaki().sozluk, (Liste{"Alfa", "Cedi", "Beta Proje"}));
    EXPECT_EQ(Erisim::ayarlar(d()).sozluk, (Liste{"Alfa", "Cedi", "Beta Proje"}));
    // The window is handed the merged list, with the user's term in it.
    EXPECT_THAT(ormivast::arayuz::sozluk::terim_listesi(p.sozluk()->sozluk()->toPlainText()),
                ElementsAre("Alfa", "Cedi", "Beta Proje"));
}

TEST_F(AyarEsitleme, AlinmisTerimSilinirseSilinmisKalir) {
    auto& p = ac(baslangic({"Alfa"}));
    disaridan([](ayarlar::Ayarlar& a) { a.sozluk.push_back("Beta Proje"); });
    izleyici_bildirsin([this] { return Erisim::ayarlar(d()).sozluk.size() == 2; });
    ASSERT_EQ(Erisim::ayarlar(d()).sozluk, (Liste{"Alfa", "Beta Proje"}));
    emit p.sozluk_degisti(q({"Alfa"}));
    EXPECT_EQ(dosyadaki().sozluk, Liste{"Alfa"});
}

TEST_F(AyarEsitleme, ElleSilinenTerimYalnizcaPencereTutuyorsaGeriGelir) {
    for (const bool tutuyor : {true, false}) {
        SCOPED_TRACE(tutuyor);
        auto& p = ac(baslangic({"Alfa", "Beta Proje"}));
        disaridan([](ayarlar::Ayarlar& a) { a.sozluk = {"Alfa"}; });
        emit p.sozluk_degisti(q(tutuyor ? Liste{"Alfa", "Beta Proje"} : Liste{"Alfa"}));
        EXPECT_EQ(dosyadaki().sozluk, tutuyor ? (Liste{"Alfa", "Beta Proje"}) : Liste{"Alfa"});
        denetci_.reset();
    }
}

TEST_F(AyarEsitleme, BuyukKucukHarfCakismasindaPencereninYazimiKalir) {
    auto& p = ac(baslangic({"Xeno"}));
    disaridan([](ayarlar::Ayarlar& a) { a.sozluk.push_back("Acme"); });
    emit p.sozluk_degisti(q({"Xeno", "ACME"}));
    EXPECT_EQ(dosyadaki().sozluk, (Liste{"Xeno", "ACME"}));
}

TEST_F(AyarEsitleme, YalnizcaCevrilenTurlerUygulanirTurSirasiyla) {
    auto& p = ac(baslangic({}, {"iban", "eposta"}));
    disaridan([](ayarlar::Ayarlar& a) { a.kapali_turler = {"iban"}; });
    // The window still shows eposta off; the user switches tckn off.
    emit p.kapali_turler_degisti(q({"iban", "tckn", "eposta"}));
    EXPECT_EQ(dosyadaki().kapali_turler, (Liste{"iban", "tckn"}));
    EXPECT_EQ(Erisim::ayarlar(d()).kapali_turler, (Liste{"iban", "tckn"}));
    // The rules follow at once: an IBAN is no longer found, an e-mail address is.
    kopyala(QStringLiteral("IBAN TR330006100519786457841326"));
    EXPECT_FALSE(Erisim::bekleyen(d()).has_value());
    kopyala(QStringLiteral("ayse.kaya@firma.com.tr"));
    EXPECT_TRUE(Erisim::bekleyen(d()).has_value());
}

TEST_F(AyarEsitleme, AyniDegerYazilmazAmaDisDegisiklikAlinir) {
    auto& p = ac(baslangic());
    const auto once = std::filesystem::last_write_time(dosya());
    emit p.dil_degisti(QStringLiteral("sistem"));
    emit p.bildirimler_degisti(true);
    EXPECT_EQ(std::filesystem::last_write_time(dosya()), once);

    disaridan([](ayarlar::Ayarlar& a) { a.sozluk = {"Disaridan Gelen"}; });
    const auto disari = std::filesystem::last_write_time(dosya());
    emit p.dil_degisti(QStringLiteral("sistem"));
    EXPECT_EQ(Erisim::ayarlar(d()).sozluk, Liste{"Disaridan Gelen"});
    EXPECT_EQ(std::filesystem::last_write_time(dosya()), disari);
}

TEST_F(AyarEsitleme, DegistirmeyenTurVeTerimBildirimiYineTararVeKaydeder) {
    auto& p = ac(baslangic({"Alfa"}, {"iban"}));
    kopyala(QStringLiteral("ayse.kaya@firma.com.tr"));
    const int is_no = Erisim::is_no(d());
    const auto yazildi_mi = [this](auto kaydi) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // past the file times' granularity
        kaydi();
        return std::filesystem::last_write_time(dosya());
    };
    const auto once = std::filesystem::last_write_time(dosya());
    const auto sonra = yazildi_mi([&] { emit p.kapali_turler_degisti(q({"iban"})); });
    EXPECT_EQ(Erisim::is_no(d()), is_no + 1);
    EXPECT_GT(sonra, once);
    EXPECT_GT(yazildi_mi([&] { emit p.sozluk_degisti(q({"Alfa"})); }), sonra);
    EXPECT_EQ(Erisim::is_no(d()), is_no + 2);
    EXPECT_EQ(dosyadaki().sozluk, Liste{"Alfa"});
}

TEST_F(AyarEsitleme, AyniTemaYenidenUygulanirYazilmaz) {
    auto& p = ac(baslangic());
    const auto once = std::filesystem::last_write_time(dosya());
    emit p.tema_degisti(QStringLiteral("sistem"));
    EXPECT_EQ(std::filesystem::last_write_time(dosya()), once);
    emit p.tema_degisti(QStringLiteral("koyu"));
    EXPECT_EQ(dosyadaki().tema, "koyu");
    EXPECT_TRUE(ormivast::arayuz::bilesenler::koyu_mu(QApplication::palette()));
    emit p.tema_degisti(QStringLiteral("acik"));
    EXPECT_FALSE(ormivast::arayuz::bilesenler::koyu_mu(QApplication::palette()));
}

TEST_F(AyarEsitleme, KendiKaydiYenidenYuklenmez) {
    auto& p = ac(baslangic());
    emit p.bildirimler_degisti(false);
    EXPECT_FALSE(dosyadaki().bildirimler);
    EXPECT_FALSE(Erisim::tepsi(d()).bildirim_eylem()->isChecked());
    izleyici_bildirsin();
    EXPECT_EQ(gunlukte("settings changed outside the app, reloaded"), 0);
    EXPECT_TRUE(balonlar_.empty());
}

TEST_F(AyarEsitleme, DisDegisiklikIzleyiciyleAlinirMenuVePencereUyar) {
    auto& p = ac(baslangic());
    disaridan([](ayarlar::Ayarlar& a) {
        a.her_yerde = true;
        a.bildirimler = false;
        a.sozluk = {"Gizli Proje"};
    });
    izleyici_bildirsin([this] { return Erisim::her_yerde(d()); });
    EXPECT_EQ(gunlukte("settings changed outside the app, reloaded"), 1);
    EXPECT_TRUE(Erisim::her_yerde(d()));
    EXPECT_TRUE(Erisim::tepsi(d()).her_yerde_eylem()->isChecked());
    EXPECT_FALSE(Erisim::tepsi(d()).bildirim_eylem()->isChecked());
    EXPECT_THAT(ormivast::arayuz::sozluk::terim_listesi(p.sozluk()->sozluk()->toPlainText()),
                ElementsAre("Gizli Proje"));
    // The new rules scan the clipboard again.
    kopyala(QStringLiteral("gizli proje toplantısı"));
    EXPECT_TRUE(Erisim::bekleyen(d()).has_value());
}

TEST_F(AyarEsitleme, DisaridanDilVeTemaGunluklenirUygulanmaz) {
    ac(baslangic());
    const QString ac_metni = ormivast::ceviri::D("menu.ac");
    const QColor zemin = QApplication::palette().color(QPalette::Window);
    disaridan([](ayarlar::Ayarlar& a) {
        a.dil = "en";
        a.tema = "koyu";
    });
    izleyici_bildirsin([this] { return Erisim::ayarlar(d()).tema == "koyu"; });
    EXPECT_EQ(gunlukte("settings changed outside the app, reloaded"), 1);
    EXPECT_EQ(Erisim::ayarlar(d()).tema, "koyu");
    EXPECT_EQ(ormivast::ceviri::D("menu.ac"), ac_metni);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), zemin);
}

TEST_F(AyarEsitleme, DuraklatilmiskenDisDegisiklikDuraklatmayiKorur) {
    ac(baslangic());
    Erisim::tepsi(d()).duraklat_eylem()->trigger();
    disaridan([](ayarlar::Ayarlar& a) { a.sozluk = {"Gizli Proje"}; });
    izleyici_bildirsin([this] { return !Erisim::ayarlar(d()).sozluk.empty(); });
    EXPECT_EQ(Erisim::ayarlar(d()).sozluk, Liste{"Gizli Proje"});
    EXPECT_TRUE(Erisim::duraklatildi(d()));
    EXPECT_TRUE(Erisim::tepsi(d()).duraklat_eylem()->isChecked());
    EXPECT_EQ(Erisim::isci_sayisi(d()), 0u);
}

// A file broken while the program runs: set aside with the warning, and the settings in force written back, so a
// later save cannot store the defaults over the user's terms.
TEST_F(AyarEsitleme, CalisirkenBozulanDosyaAyarlariKorurVeGeriYazilir) {
    ac(baslangic({"Alfa"}, {"eposta"}));
    Erisim::tepsi(d()).bildirim_eylem()->trigger(); // warnings show all the same
    dosya_yaz(dosya(), "{bozuk");
    izleyici_bildirsin([this] { return !balonlar_.empty(); });
    ASSERT_EQ(balonlar_.size(), 1u);
    EXPECT_EQ(balonlar_[0].metin, ormivast::ceviri::D("hata.ayarlar_bozuk"));
    EXPECT_EQ(balonlar_[0].simge, QSystemTrayIcon::Warning);
    EXPECT_TRUE(std::filesystem::exists(veri_ / "ayarlar.json.bozuk"));
    EXPECT_EQ(Erisim::ayarlar(d()).sozluk, Liste{"Alfa"});
    const ayarlar::Yukleme y = ayarlar::yukle(dosya());
    EXPECT_FALSE(y.bozuk);
    EXPECT_EQ(y.ayarlar, Erisim::ayarlar(d()));
    EXPECT_EQ(y.ayarlar.kapali_turler, Liste{"eposta"});
    // Its own write-back is not taken for an outside change.
    izleyici_bildirsin();
    EXPECT_EQ(gunlukte("settings changed outside the app, reloaded"), 0);
}

TEST_F(AyarEsitleme, SilinenDosyaVarsayilanlariBalonsuzGetirir) {
    ac(baslangic({"Alfa"}));
    std::filesystem::remove(dosya());
    izleyici_bildirsin([this] { return Erisim::ayarlar(d()).sozluk.empty(); });
    EXPECT_EQ(Erisim::ayarlar(d()), ayarlar::Ayarlar{});
    EXPECT_TRUE(balonlar_.empty());
}

// The other role holds the settings lock past the wait: the change stays in force, is reported as not saved, and
// the file is untouched.
TEST_F(AyarEsitleme, KilitAlinamazsaKaydedilmediDenirDegisiklikBellekteKalir) {
    auto& p = ac(baslangic({"Alfa"}));
    const std::string once = dosya_oku(dosya());
    std::filesystem::path kilit = dosya();
    kilit += ".lock";
    const ormivast::isletim::DosyaKilidi tutan(kilit, std::chrono::milliseconds(100));
    ASSERT_TRUE(tutan.tutuluyor());
    emit p.sozluk_degisti(q({"Alfa", "Beta"}));
    EXPECT_EQ(dosya_oku(dosya()), once);
    EXPECT_EQ(Erisim::ayarlar(d()).sozluk, (Liste{"Alfa", "Beta"}));
    ASSERT_EQ(balonlar_.size(), 1u);
    EXPECT_EQ(balonlar_[0].metin, ormivast::ceviri::D("hata.ayarlar_kaydedilemedi"));
    EXPECT_EQ(gunlukte("settings not saved: settings lock not taken"), 1);
    EXPECT_EQ(p.sozluk()->sozluk_durum()->text(), ormivast::ceviri::D("ayarlar.sozluk.hata"));
}

} // namespace
