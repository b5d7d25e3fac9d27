// The tray controller's answers to the user, end to end in one process: Mask, Undo, Ignore and reopening the alert,
// restoring placeholders and forgetting the mapping, the tray menu with its switches, and the exit.

#include "denetci_ortami.h"
#include "ormivast/ceviri.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <gmock/gmock.h>
#include <set>

namespace {

using namespace ormivast::test;
using ormivast::ceviri::Alan;
using ormivast::ceviri::D;
using ::testing::ElementsAre;
using ::testing::Pair;

// One e-mail address twice and an IBAN.
const QString IKI_EPOSTA_IBAN = QStringLiteral("Yazın: ayse.kaya@firma.com.tr; tekrar: ayse.kaya@firma.com.tr, "
                                               "IBAN TR330006100519786457841326. Teşekkürler.");

// Placeholders are returned in text order with repeats kept, so tests can compare by position. The
// pattern wants a capital, at least one more capital, digit or underscore, then an underscore and
// up to six digits: [EMAIL_1] matches, [A_1] does not. A masked text holding a placeholder of
// another shape would come back with too few entries.
QStringList yer_tutucular(const QString& metin) {
    static const QRegularExpression desen(QStringLiteral("\\[[A-Z][A-Z0-9_]{1,40}_[0-9]{1,6}\\]"));
    QStringList l;
    for (auto it = desen.globalMatch(metin); it.hasNext();)
        l << it.next().captured();
    return l;
}

// Adds nothing to DenetciOrtami; it gives these tests a suite name of their own.
class TepsiAkisi : public DenetciOrtami {};

// ---- Mask ----

TEST_F(TepsiAkisi, MaskeleAyniDegerBirYerTutucuyuPaylasirKartDegerSayisiniGunlukBulguSayisiniVerir) {
    // No window is put in front here: the alert opens right after the copy and the event names
    // claude, so the fixture already starts with an AI window in front. Tests that need a waiting
    // alert call one_al(NOT_DEFTERI) first.
    kur();
    kopyala(IKI_EPOSTA_IBAN);
    ASSERT_TRUE(Erisim::kart(d()).uyari_acik());
    karta_tikla("maskele");

    const QString maskeli = pano_metni();
    const QStringList yt = yer_tutucular(maskeli);
    // One placeholder per occurrence: the address at 0 and 1, the IBAN at 2. Later checks index
    // yt, hence the ASSERT.
    ASSERT_EQ(yt.size(), 3);
    EXPECT_EQ(yt[0], yt[1]);
    EXPECT_NE(yt[0], yt[2]);
    EXPECT_FALSE(maskeli.contains(QStringLiteral("ayse.kaya")));
    // Counts distinct values, so three placeholders give two entries: one address and one IBAN.
    EXPECT_EQ(Erisim::eslesme_boyu(d()), 2u);
    EXPECT_FALSE(Erisim::bekleyen(d()).has_value());

    // The card and the log count differently on purpose: the card names the 2 distinct values in
    // the mapping, the log line the 3 findings replaced.
    auto* alt = Erisim::kart(d()).findChild<QLabel*>(QStringLiteral("alt"));
    ASSERT_NE(alt, nullptr);
    EXPECT_EQ(alt->text(), D("maskelendi.alt", {Alan("sayi", 2)}));
    EXPECT_EQ(gunlukte("masked: 3 values"), 1);

    // The alert writes the first event and Mask the second. Types are counted by occurrence, so
    // the repeated address gives eposta 2, although it takes one mapping entry.
    const auto olaylar = olay_kayitlari();
    ASSERT_EQ(olaylar.size(), 2u);
    EXPECT_EQ(olaylar[1].olay, "maskele");
    EXPECT_EQ(olaylar[1].hedef(), "claude");
    EXPECT_THAT(olaylar[1].turler(), ElementsAre(Pair("eposta", 2), Pair("iban", 1)));

    // The tray leaves its findings state; the forget entry counts the mapping.
    auto& t = Erisim::tepsi(d());
    EXPECT_EQ(t.simge()->toolTip(), D("tepsi.ipucu.etkin"));
    EXPECT_EQ(t.unut_eylem()->text(), D("menu.eslemeyi_unut", {Alan("sayi", 2)}));
    EXPECT_TRUE(t.unut_eylem()->isEnabled());
    EXPECT_TRUE(t.geri_coz_eylem()->isEnabled());

    // A second text with the same address keeps its placeholder; only the new value is added.
    kopyala(QStringLiteral("Yine ayse.kaya@firma.com.tr ve yeni@ornek.org"));
    karta_tikla("maskele");
    const QStringList ikinci = yer_tutucular(pano_metni());
    ASSERT_EQ(ikinci.size(), 2);
    EXPECT_EQ(ikinci[0], yt[0]);
    // 2 entries from the first text plus the new address make 3; the known address adds none.
    EXPECT_EQ(Erisim::eslesme_boyu(d()), 3u);
}

TEST_F(TepsiAkisi, DegisenPanoMaskelenmezBilgiGosterirUyariBekler) {
    kur();
    // With Notepad in front the copy leaves an alert pending without a card. Bringing Claude
    // forward opens it a little later, through polling, hence the wait of up to two seconds.
    one_al(NOT_DEFTERI);
    kopyala(IKI_EPOSTA_IBAN);
    one_al(CLAUDE);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Erisim::kart(d()).uyari_acik(); }, 2000));
    // Copied elsewhere by another program, not yet seen by the controller.
    {
        // Blocks the clipboard's change signal for this scope, so the controller still holds the
        // old alert when Mask is clicked. Without it the new text would be scanned first and the
        // mismatch never reached.
        const QSignalBlocker engel(pano());
        pano()->setText(QStringLiteral("başka bir şey"));
    }
    karta_tikla("maskele");
    // Mask must not overwrite a text it did not scan: the clipboard keeps the other program's
    // text, the alert stays pending, and no maskele event is written.
    EXPECT_EQ(pano_metni(), QStringLiteral("başka bir şey"));
    EXPECT_TRUE(Erisim::bekleyen(d()).has_value());
    EXPECT_EQ(Erisim::kart(d()).findChild<QLabel*>(QStringLiteral("baslik"))->text(), D("maskelendi.degisti.baslik"));
    EXPECT_EQ(olay_turleri(), (std::vector<std::string>{"uyari"}));
}

// ---- Undo ----

TEST_F(TepsiAkisi, GeriAlAsliniYazarVeAyniMetinYenidenTaranmaz) {
    kur();
    kopyala(IKI_EPOSTA_IBAN);
    karta_tikla("maskele");
    karta_tikla("geri_al");
    EXPECT_EQ(pano_metni(), IKI_EPOSTA_IBAN);
    EXPECT_FALSE(Erisim::kart(d()).isVisible());
    // Undo is logged with the alert's target but without types.
    EXPECT_EQ(olay_turleri(), (std::vector<std::string>{"uyari", "maskele", "geri_al"}));
    EXPECT_EQ(olay_kayitlari().back().hedef(), "claude");
    EXPECT_TRUE(olay_kayitlari().back().turler().empty());

    // Copying the unmasked text again is the controller's own last write: no job, no alert.
    const int is_no = Erisim::is_no(d());
    pano()->setText(IKI_EPOSTA_IBAN);
    // Delivers any clipboard notification still queued; without it the checks below could pass
    // before the controller had a chance to react.
    QCoreApplication::processEvents();
    EXPECT_EQ(Erisim::is_no(d()), is_no);
    EXPECT_EQ(Erisim::isci_sayisi(d()), 0u);
    EXPECT_FALSE(Erisim::bekleyen(d()).has_value());
}

// Undo may write the original back just while the clipboard still holds the masked text. After
// another copy it closes the card, leaves the newer text alone and logs no geri_al.
TEST_F(TepsiAkisi, BaskaKopyadanSonraGeriAlHicbirSeyYazmaz) {
    kur();
    kopyala(IKI_EPOSTA_IBAN);
    karta_tikla("maskele");
    kopyala(QStringLiteral("temiz bir metin"));
    karta_tikla("geri_al");
    EXPECT_EQ(pano_metni(), QStringLiteral("temiz bir metin"));
    EXPECT_FALSE(Erisim::kart(d()).isVisible());
    EXPECT_EQ(olay_turleri(), (std::vector<std::string>{"uyari", "maskele"}));
}

// ---- Ignore and reopen ----

TEST_F(TepsiAkisi, YoksayBekletirTepsiTiklamasiAyniUyariyiOlaysizGosterir) {
    kur();
    kopyala(IKI_EPOSTA_IBAN);
    karta_tikla("yoksay");
    EXPECT_FALSE(Erisim::kart(d()).isVisible());
    EXPECT_TRUE(Erisim::bekleyen(d()).has_value());
    EXPECT_EQ(olay_turleri(), (std::vector<std::string>{"uyari", "yoksay"}));
    EXPECT_THAT(olay_kayitlari().back().turler(), ElementsAre(Pair("eposta", 2), Pair("iban", 1)));
    auto& t = Erisim::tepsi(d());
    // The tooltip counts findings, not distinct values: two addresses and one IBAN give 3.
    EXPECT_EQ(t.simge()->toolTip(), D("tepsi.ipucu.bulgu", {Alan("sayi", 3)}));
    EXPECT_TRUE(t.goster_eylem()->isVisible());

    // Emits the icon's own signal in place of a real click. With an alert pending, the click
    // reopens its card instead of the settings window, and the event count stays at 2 because the
    // alert was already logged.
    emit t.simge()->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(Erisim::kart(d()).uyari_acik());
    EXPECT_FALSE(Erisim::yoklama_calisiyor(d()));
    EXPECT_EQ(olay_kayitlari().size(), 2u);
    EXPECT_EQ(Erisim::pencere(d()), nullptr);
}

// Closing a result card while a newer alert still waits for an AI window: that alert was never seen, so it is
// not ignored and keeps waiting.
TEST_F(TepsiAkisi, SonucKartiKapaninceGorulmemisYeniUyariYoksayilmazBeklemeyeDevamEder) {
    kur();
    kopyala(IKI_EPOSTA_IBAN);
    karta_tikla("maskele");
    // Notepad goes in front before the second copy, so the new alert has to wait while the card
    // still shows the first text's result.
    one_al(NOT_DEFTERI);
    kopyala(QStringLiteral("parola: yeni@ornek.org"));
    ASSERT_TRUE(Erisim::yoklama_calisiyor(d()));
    karta_tikla("kapat");
    EXPECT_EQ(olay_turleri(), (std::vector<std::string>{"uyari", "maskele"}));
    EXPECT_TRUE(Erisim::yoklama_calisiyor(d()));
    one_al(CLAUDE);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Erisim::kart(d()).uyari_acik(); }, 2000));
    EXPECT_EQ(olay_turleri(), (std::vector<std::string>{"uyari", "maskele", "uyari"}));
    // Once it has been shown, closing it is Ignore.
    karta_tikla("kapat");
    EXPECT_EQ(olay_turleri().back(), "yoksay");
}

// ---- Restore and forget ----

TEST_F(TepsiAkisi, GeriCozBilinenleriTekGeciseKoyarTekrarlariSayar) {
    kur();
    kopyala(IKI_EPOSTA_IBAN);
    karta_tikla("maskele");
    const QStringList yt = yer_tutucular(pano_metni());
    // yt[1] equals yt[0], so %1 covers both. The text holds three known placeholders and
    // [EMAIL_99], which is not in the mapping and must survive unchanged.
    const QString cevap = QStringLiteral("Cevap: %1, yine %1, %2 ve [EMAIL_99] kalır.").arg(yt[0], yt[2]);
    kopyala(cevap);
    Erisim::tepsi(d()).geri_coz_eylem()->trigger();
    EXPECT_EQ(pano_metni(), QStringLiteral("Cevap: ayse.kaya@firma.com.tr, yine ayse.kaya@firma.com.tr, "
                                           "TR330006100519786457841326 ve [EMAIL_99] kalır."));
    const auto olaylar = olay_kayitlari();
    EXPECT_EQ(olaylar.back().olay, "geri_coz");
    EXPECT_EQ(olaylar.back().hedef(), "claude");
    EXPECT_TRUE(olaylar.back().turler().empty());
    ASSERT_FALSE(balonlar_.empty());
    // Counts replacements, not values: the address twice and the IBAN once give 3.
    EXPECT_EQ(balonlar_.back().metin, D("geri_coz.tamam", {Alan("sayi", 3)}));
    EXPECT_EQ(balonlar_.back().simge, QSystemTrayIcon::Information);
    // The restored text is the controller's own write: not scanned.
    EXPECT_EQ(Erisim::isci_sayisi(d()), 0u);
}

TEST_F(TepsiAkisi, BosEslemeyleGeriCozYalnizcaBildirimAcikkenSoyler) {
    kur();
    Erisim::ayarlar_ac(d(), 0);
    auto* p = Erisim::pencere(d());
    ASSERT_NE(p, nullptr);
    kopyala(QStringLiteral("Cevap: [EMAIL_1]"));
    // The request comes from the window because the tray's own restore entry is disabled while the
    // mapping is empty.
    emit p->geri_coz_istendi();
    EXPECT_EQ(pano_metni(), QStringLiteral("Cevap: [EMAIL_1]"));
    ASSERT_EQ(balonlar_.size(), 1u);
    EXPECT_EQ(balonlar_[0].metin, D("geri_coz.yok"));
    // From the settings window the window is in front: no event is written for nothing restored.
    EXPECT_TRUE(olay_kayitlari().empty());

    // One trigger turns notifications off. The same request then adds no balloon, so the count
    // stays at 1.
    Erisim::tepsi(d()).bildirim_eylem()->trigger();
    ASSERT_FALSE(Erisim::ayarlar(d()).bildirimler);
    emit p->geri_coz_istendi();
    EXPECT_EQ(balonlar_.size(), 1u);
}

TEST_F(TepsiAkisi, EslemeyiUnutGirdileriKapatirGeriAlYazmaz) {
    kur();
    kopyala(IKI_EPOSTA_IBAN);
    karta_tikla("maskele");
    const QString maskeli = pano_metni();
    auto& t = Erisim::tepsi(d());
    // Forgetting drops the mapping but does not touch the clipboard. Undo, clicked afterwards, has
    // to leave the masked text in place and log nothing.
    t.unut_eylem()->trigger();
    EXPECT_EQ(Erisim::eslesme_boyu(d()), 0u);
    EXPECT_FALSE(t.unut_eylem()->isEnabled());
    EXPECT_FALSE(t.geri_coz_eylem()->isEnabled());
    EXPECT_EQ(t.unut_eylem()->text(), D("menu.eslemeyi_unut", {Alan("sayi", 0)}));
    karta_tikla("geri_al");
    EXPECT_EQ(pano_metni(), maskeli);
    EXPECT_EQ(olay_turleri(), (std::vector<std::string>{"uyari", "maskele"}));
}

// ---- The menu, status and switches ----

TEST_F(TepsiAkisi, MenuYapisiKalinVarsayilanAyiricilarVeKurulurkenIsleyiciCalismaz) {
    ormivast::test::dosya_yaz(
        veri_ / "ayarlar.json",
        R"({"her_yerde": true, "bildirimler": false, "tanitim_goruldu": true, "son_surum": "1.0.2"})");
    // Taken after the test's own write and before the controller starts, so a save made while the
    // menu is being built would show as a newer time.
    const auto once = std::filesystem::last_write_time(veri_ / "ayarlar.json");
    kur();
    auto& t = Erisim::tepsi(d());
    const QList<QAction*> e = t.menu()->actions();
    // Nine actions and three separators. The loop below indexes beklenen by the menu's size, so a
    // longer menu must stop the test here.
    ASSERT_EQ(e.size(), 12);
    // nullptr marks the place of a separator.
    const std::vector<QAction*> beklenen = {t.ac_eylem(),        nullptr, t.goster_eylem(),   t.geri_coz_eylem(),
                                            t.unut_eylem(),      nullptr, t.duraklat_eylem(), t.bildirim_eylem(),
                                            t.her_yerde_eylem(), nullptr, t.ayarlar_eylem(),  t.cikis_eylem()};
    for (int i = 0; i < e.size(); ++i) {
        if (beklenen[static_cast<std::size_t>(i)] == nullptr)
            EXPECT_TRUE(e[i]->isSeparator()) << i;
        else
            EXPECT_EQ(e[i], beklenen[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(t.menu()->defaultAction(), t.ac_eylem());
    EXPECT_TRUE(t.ac_eylem()->font().bold());
    EXPECT_EQ(t.ac_eylem()->text(), D("menu.ac"));
    EXPECT_EQ(t.cikis_eylem()->text(), D("menu.cikis"));
    EXPECT_FALSE(t.goster_eylem()->isVisible());
    EXPECT_FALSE(t.geri_coz_eylem()->isEnabled());
    EXPECT_EQ(t.unut_eylem()->text(), D("menu.eslemeyi_unut", {Alan("sayi", 0)}));
    EXPECT_FALSE(t.duraklat_eylem()->isChecked());
    EXPECT_FALSE(t.bildirim_eylem()->isChecked());
    EXPECT_TRUE(t.her_yerde_eylem()->isChecked());
    EXPECT_EQ(t.simge()->contextMenu(), t.menu());
    // Lets queued handlers run before the checks that none did.
    QCoreApplication::processEvents();
    // No handler ran: nothing saved, no window opened.
    EXPECT_EQ(std::filesystem::last_write_time(veri_ / "ayarlar.json"), once);
    EXPECT_EQ(Erisim::pencere(d()), nullptr);
    EXPECT_FALSE(Erisim::duraklatildi(d()));
}

TEST_F(TepsiAkisi, IpucuVeSimgeHerDurumdaDuraklatmaBulguyuGecer) {
    kur();
    auto& t = Erisim::tepsi(d());
    // Copies of a QIcon share a cache key, while icons built separately differ even with the same
    // picture. The comparison therefore relies on the tray using the very icon that Erisim::simge
    // returns.
    const auto simge_durumu = [&](const char* durum) {
        return t.simge()->icon().cacheKey() == Erisim::simge(d(), QString::fromLatin1(durum)).cacheKey();
    };
    EXPECT_TRUE(simge_durumu("etkin"));
    EXPECT_EQ(t.simge()->toolTip(), D("tepsi.ipucu.etkin"));

    one_al(NOT_DEFTERI);
    kopyala(IKI_EPOSTA_IBAN);
    EXPECT_TRUE(simge_durumu("bulgu"));
    EXPECT_EQ(t.simge()->toolTip(), D("tepsi.ipucu.bulgu", {Alan("sayi", 3)}));

    t.duraklat_eylem()->trigger();
    EXPECT_TRUE(simge_durumu("duraklatildi"));
    EXPECT_EQ(t.simge()->toolTip(), D("tepsi.ipucu.duraklatildi"));
    EXPECT_FALSE(t.goster_eylem()->isVisible());
    EXPECT_FALSE(Erisim::yoklama_calisiyor(d()));

    // Resuming scans the clipboard again: the same text becomes pending anew.
    t.duraklat_eylem()->trigger();
    // The rescan runs on a worker, so the state is read once no worker is left; ten seconds is the
    // upper limit.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Erisim::isci_sayisi(d()) == 0; }, 10000));
    EXPECT_TRUE(simge_durumu("bulgu"));
    EXPECT_TRUE(t.goster_eylem()->isVisible());
}

TEST_F(TepsiAkisi, DuraklatmaPencereVeMenudeYankisizEsitlenir) {
    kur();
    Erisim::ayarlar_ac(d(), std::nullopt);
    auto* p = Erisim::pencere(d());
    ASSERT_NE(p, nullptr);
    auto& t = Erisim::tepsi(d());
    // The spies catch echoes: setting the other view's check mark must not emit its
    // duraklat_degisti. The menu click gives 0 and 1, the window click then 1 and 1.
    QSignalSpy pencereden(p, &ormivast::arayuz::AyarlarPenceresi::duraklat_degisti);
    QSignalSpy menuden(&t, &ormivast::arayuz::tepsi::TepsiGorunumu::duraklat_degisti);

    t.duraklat_eylem()->trigger();
    EXPECT_TRUE(Erisim::duraklatildi(d()));
    EXPECT_TRUE(p->duraklat_eylem()->isChecked());
    EXPECT_EQ(pencereden.count(), 0);
    EXPECT_EQ(menuden.count(), 1);

    p->duraklat_eylem()->trigger();
    EXPECT_FALSE(Erisim::duraklatildi(d()));
    EXPECT_FALSE(t.duraklat_eylem()->isChecked());
    EXPECT_EQ(pencereden.count(), 1);
    EXPECT_EQ(menuden.count(), 1);
}

TEST_F(TepsiAkisi, HerYerdeAcilincaBekleyenUyariOndekiPenceredeHemenCikar) {
    kur();
    one_al(NOT_DEFTERI);
    kopyala(IKI_EPOSTA_IBAN);
    ASSERT_FALSE(Erisim::kart(d()).uyari_acik());
    Erisim::tepsi(d()).her_yerde_eylem()->trigger();
    EXPECT_TRUE(Erisim::her_yerde(d()));
    // Checked without a wait: the switch itself shows the pending alert and does not leave it to
    // the next poll.
    EXPECT_TRUE(Erisim::kart(d()).uyari_acik());
    EXPECT_EQ(olay_turleri(), (std::vector<std::string>{"uyari"}));
    // Notepad is no AI window, so the event is written without a target.
    EXPECT_FALSE(olay_kayitlari()[0].hedef().has_value());
    EXPECT_TRUE(ormivast::cekirdek::ayarlar::yukle(veri_ / "ayarlar.json").ayarlar.her_yerde);
}

// ---- Exit ----

TEST_F(TepsiAkisi, MenudenCikisSebebiniYazarVeYeniIsBaslatmaz) {
    kur();
    Erisim::tepsi(d()).cikis_eylem()->trigger();
    EXPECT_EQ(gunlukte("cikis sebep=tepsi_menusu"), 1);
    // Read after the exit request. The test's process lives on and the clipboard can still signal,
    // so an unchanged number shows that the controller ignores it.
    const int is_no = Erisim::is_no(d());
    pano()->setText(IKI_EPOSTA_IBAN);
    QCoreApplication::processEvents();
    EXPECT_EQ(Erisim::is_no(d()), is_no);
    EXPECT_EQ(Erisim::isci_sayisi(d()), 0u);
}

TEST_F(TepsiAkisi, OnceKaydedilenCikisSebebiKalir) {
    kur();
    // The first recorded reason wins: the window's exit request that follows must neither replace
    // it nor add a second line.
    ormivast::gunluk::cikis("oturum_kapanisi");
    Erisim::ayarlar_ac(d(), std::nullopt);
    emit Erisim::pencere(d())->cikis_istendi();
    EXPECT_EQ(gunlukte("cikis sebep=oturum_kapanisi"), 1);
    EXPECT_EQ(gunlukte("cikis sebep=pencere_menusu"), 0);
}

} // namespace
