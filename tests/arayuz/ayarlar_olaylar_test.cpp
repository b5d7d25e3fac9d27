// The Activity page of the settings window, from fixture event logs written with times relative to now.

#include "ormivast/arayuz/akis_duzeni.h"
#include "ormivast/arayuz/ayarlar_iskelet.h"
#include "ormivast/arayuz/ayarlar_olaylar.h"
#include "ormivast/arayuz/ayarlar_penceresi.h"
#include "ormivast/arayuz/baglanti_ac.h"
#include "ormivast/arayuz/bilesenler.h"
#include "ormivast/arayuz/simgeler.h"
#include "ormivast/ceviri.h"
#include "ormivast/gunluk.h"
#include "ormivast/sistem/masaustu.h"
#include "tests/arayuz/ayarlar_ortami.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QTreeWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

namespace ormivast::arayuz {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using ::testing::ElementsAre;

// One line of the log, `once` seconds before now (negative: in the future).
struct Olay {
    qint64 once;
    std::string olay;
    // Starts as an empty object, so an event without types is written as {} and not as null. Tests
    // fill it with type keys and their counts.
    json turler = json::object();
    // Passing nullptr writes a JSON null, and "" writes an empty string. The table shows both as a
    // dash.
    json hedef = "claude";
};

// What the badge row holds: "rozet" for a badge, "-" for the no-types label, "|" for a spacer.
std::vector<std::string> rozet_satiri(const AkisDuzeni* l) {
    // Reads the layout and not the page's children, so a replaced badge that is still waiting for
    // its deletion does not appear here. A label with other text gives "?", so it fails the
    // comparison instead of going unnoticed.
    std::vector<std::string> v;
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* o = l->itemAt(i);
        if (o->spacerItem() != nullptr)
            v.push_back("|");
        else if (qobject_cast<bilesenler::Rozet*>(o->widget()) != nullptr)
            v.push_back("rozet");
        else if (auto* e = qobject_cast<QLabel*>(o->widget()))
            v.push_back(e->text() == ceviri::D("olaylar.tur_yok") ? "-" : "?");
    }
    return v;
}

class EtkinlikSayfasiTest : public test::AyarlarOrtami {
protected:
    void SetUp() override {
        AyarlarOrtami::SetUp();
        pencere_ = std::make_unique<AyarlarPenceresi>(cekirdek::ayarlar::Ayarlar{}, olay_yolu(), false);
        // Not owned: the page is reached through the window, and this pointer must not be used
        // once `pencere_` is reset.
        sayfa_ = pencere_->olaylar();
    }
    void TearDown() override {
        // The window goes before the base takes down the texts, the log handler and the desktop it
        // was built on.
        pencere_.reset();
        AyarlarOrtami::TearDown();
    }

    // Writes the log oldest first, as the program appends, with CR LF line ends; returns "now" to the second.
    QDateTime gunluk_yaz(std::vector<Olay> olaylar, const std::string& ek = {}) {
        QDateTime simdi = QDateTime::currentDateTime();
        // ISODate writes whole seconds, so the milliseconds are dropped here as well. Otherwise
        // the returned time would not equal the one read back from the log.
        simdi.setTime(QTime(simdi.time().hour(), simdi.time().minute(), simdi.time().second()));
        std::string metin;
        // Tests list their events newest first, so walking backwards puts the oldest at the top of
        // the file, and table row i can be compared with entry i of the list.
        for (auto it = olaylar.rbegin(); it != olaylar.rend(); ++it) {
            const json satir = {{"zaman", simdi.addSecs(-it->once).toString(Qt::ISODate).toStdString()},
                                {"olay", it->olay},
                                {"hedef", it->hedef},
                                {"turler", it->turler}};
            metin += satir.dump() + "\r\n";
        }
        // `ek` goes in as it is after the events, so a test can add lines that are no valid
        // record. With no events and no `ek` the file exists but is empty.
        ormivast::test::dosya_yaz(klasor_ / "olaylar.jsonl", metin + ek);
        return simdi;
    }

    // Alerts, maskings and ignored ones in one text, so that "3/1/1" checks the three cards at
    // once.
    QString kartlar() const {
        return sayfa_->kart_uyari()->sayi()->text() + "/" + sayfa_->kart_maskele()->sayi()->text() + "/" +
               sayfa_->kart_yoksay()->sayi()->text();
    }

    std::unique_ptr<AyarlarPenceresi> pencere_;
    OlaylarSayfasi* sayfa_ = nullptr;
};

TEST_F(EtkinlikSayfasiTest, YapilirkenOkumazTabloAyarli) {
    gunluk_yaz({{10, "uyari"}});
    EXPECT_EQ(kartlar(), QStringLiteral("0/0/0"));
    EXPECT_EQ(sayfa_->tablo()->topLevelItemCount(), 0);
    // Not even the no-types label is there before the first read; a read that finds no types adds
    // it.
    EXPECT_EQ(sayfa_->rozetler()->count(), 0);
    QTreeWidget* t = sayfa_->tablo();
    EXPECT_FALSE(t->rootIsDecorated());
    EXPECT_TRUE(t->uniformRowHeights());
    EXPECT_EQ(t->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_EQ(t->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(t->isSortingEnabled());
    EXPECT_TRUE(t->header()->stretchLastSection());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t->header()->sectionResizeMode(i), QHeaderView::Interactive);
    EXPECT_EQ(t->headerItem()->text(2), ceviri::D("olaylar.sutun.uygulama"));
    // The event column is sized from the text of one event name in the table's own font, plus 28
    // pixels, so it follows language and font.
    EXPECT_EQ(t->columnWidth(1), t->fontMetrics().horizontalAdvance(ceviri::D("olay.geri_coz")) + 28);
}

TEST_F(EtkinlikSayfasiTest, GunlukYoksaSifirlarVeBosYazisi) {
    // No log was written: a missing file counts as an empty one.
    pencere_->sayfa_goster(iskelet::OLAYLAR);
    EXPECT_EQ(kartlar(), QStringLiteral("0/0/0"));
    EXPECT_THAT(rozet_satiri(sayfa_->rozetler()), ElementsAre("-"));
    // The window is never shown in this test, so isVisible would be false for both widgets.
    // isHidden tells which one the page itself has hidden.
    EXPECT_TRUE(sayfa_->tablo()->isHidden());
    EXPECT_FALSE(sayfa_->bos()->isHidden());
}

TEST_F(EtkinlikSayfasiTest, YalnizEskiOlaylarSayilmazListelenir) {
    // Eight and nine days old, so both are past the seven days that the cards and badges cover.
    // The table has no such limit.
    gunluk_yaz({{8 * 86400, "uyari", {{"iban", 1}}}, {9 * 86400, "maskele"}});
    pencere_->olaylari_yenile();
    EXPECT_EQ(kartlar(), QStringLiteral("0/0/0"));
    EXPECT_THAT(rozet_satiri(sayfa_->rozetler()), ElementsAre("-"));
    EXPECT_EQ(sayfa_->tablo()->topLevelItemCount(), 2);
    EXPECT_FALSE(sayfa_->tablo()->isHidden());
    EXPECT_TRUE(sayfa_->bos()->isHidden());
}

TEST_F(EtkinlikSayfasiTest, KartlarRozetlerVeSatirlar) {
    // Newest first: a future alert counts; `gizli` is the seventh type, with the lowest total, and gets no badge;
    // the masking's types feed no badge; `geri_al` and `geri_coz` are listed but on no card.
    gunluk_yaz({
        {-60, "uyari", {{"iban", 2}, {"eposta", 1}}, nullptr},
        {5, "maskele", {{"gizli", 40}}, "mcp"},
        {10, "uyari", {{"tckn", 4}, {"token", 3}, {"ozel", 5}}},
        {20, "uyari", {{"kredi_karti", 6}, {"gizli", 1}, {"api_anahtari", 2}}, ""},
        {30, "yoksay"},
        {40, "geri_al"},
        {50, "geri_coz", json::object(), "chatgpt"},
        {50 + 7 * 86400, "uyari", {{"gizli", 100}}},
    });
    pencere_->sayfa_goster(iskelet::OLAYLAR);
    // The three alerts are those at -60, 10 and 20 seconds. The fourth is 604850 seconds old, 50
    // more than seven days, so it is listed as the eighth row but not counted.
    EXPECT_EQ(kartlar(), QStringLiteral("3/1/1"));
    EXPECT_THAT(rozet_satiri(sayfa_->rozetler()), ElementsAre("rozet", "rozet", "rozet", "rozet", "rozet", "rozet"));

    QTreeWidget* t = sayfa_->tablo();
    ASSERT_EQ(t->topLevelItemCount(), 8);
    const QTreeWidgetItem* ilk = t->topLevelItem(0);
    EXPECT_EQ(ilk->text(1), ceviri::D("olay.uyari"));
    EXPECT_EQ(ilk->text(2), QStringLiteral("\u2014")); // null target
    EXPECT_EQ(ilk->text(3), QStringLiteral("IBAN \u00D72, E-mail address \u00D71"));
    EXPECT_EQ(t->topLevelItem(1)->text(2), ceviri::D("hedef.mcp"));
    EXPECT_EQ(t->topLevelItem(3)->text(2), QStringLiteral("\u2014")); // empty target
    EXPECT_EQ(t->topLevelItem(4)->text(3), QString());                // empty types map
    EXPECT_EQ(t->topLevelItem(6)->text(1), ceviri::D("olay.geri_coz"));
    EXPECT_EQ(t->topLevelItem(6)->text(2), QStringLiteral("ChatGPT"));
    EXPECT_FALSE(t->topLevelItem(0)->text(0).isEmpty());
    EXPECT_EQ(t->topLevelItem(0)->flags() & Qt::ItemIsEditable, Qt::ItemFlags());
    EXPECT_FALSE(t->isHidden());
    EXPECT_TRUE(sayfa_->bos()->isHidden());
}

TEST_F(EtkinlikSayfasiTest, RozetlerUyariRengindeHerYenilemedeYeniden) {
    // Three different types over two alerts give three badges. A single refresh leaves no replaced
    // badges among the children.
    gunluk_yaz({{1, "uyari", {{"tckn", 3}, {"eposta", 3}}}, {2, "uyari", {{"iban", 5}}}});
    pencere_->olaylari_yenile();
    const auto rozetler = sayfa_->findChildren<bilesenler::Rozet*>();
    ASSERT_EQ(rozetler.size(), 3);
    for (const auto* r : rozetler)
        EXPECT_EQ(r->renk(), simgeler::renk(QStringLiteral("uyari")));
}

// At the window's smallest size six badges take two rows instead of widening the page past its window.
TEST_F(EtkinlikSayfasiTest, DarPenceredeRozetlerSarilir) {
    gunluk_yaz(
        {{1,
          "uyari",
          {{"gizli", 6}, {"api_anahtari", 5}, {"kredi_karti", 4}, {"eposta", 3}, {"tckn", 2}, {"ozel_anahtar", 1}}}});
    pencere_->resize(pencere_->minimumSize());
    pencere_->show();
    pencere_->sayfa_goster(iskelet::OLAYLAR);
    // Geometry is only real once the shown window has handled its pending layout events; the
    // checks below depend on it.
    QApplication::processEvents();
    EXPECT_LE(sayfa_->widget()->width(), sayfa_->viewport()->width());
    // Badges on one row share their y, so the number of distinct values is the number of rows.
    std::set<int> satirlar;
    for (const auto* r : sayfa_->findChildren<bilesenler::Rozet*>()) {
        satirlar.insert(r->y());
        EXPECT_LE(r->geometry().right(), sayfa_->viewport()->width());
    }
    EXPECT_GE(satirlar.size(), 2u);
}

TEST_F(EtkinlikSayfasiTest, IkiYenilemeTekTakimBirakir) {
    gunluk_yaz({{1, "uyari", {{"iban", 1}, {"eposta", 2}}}});
    pencere_->olaylari_yenile();
    pencere_->olaylari_yenile();
    EXPECT_THAT(rozet_satiri(sayfa_->rozetler()), ElementsAre("rozet", "rozet"));
    // The old badges are out of sight at once and gone after the deferred deletion.
    std::size_t gorunen = 0;
    for (auto* r : sayfa_->findChildren<bilesenler::Rozet*>())
        gorunen += r->isHidden() ? 0 : 1;
    EXPECT_EQ(gorunen, 2u);
    // No event loop runs in the test, so deferred deletions must be sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(sayfa_->findChildren<bilesenler::Rozet*>().size(), 2);
    gunluk_yaz({});
    pencere_->olaylari_yenile();
    pencere_->olaylari_yenile();
    EXPECT_THAT(rozet_satiri(sayfa_->rozetler()), ElementsAre("-"));
    // Counts the no-types labels among all the page's children. With `true` the hidden ones are
    // left out, so a replaced label awaiting deletion does not count.
    const auto tur_yok = [&](bool yalniz_gorunen) {
        int n = 0;
        for (const QLabel* e : sayfa_->findChildren<QLabel*>())
            n += e->text() == ceviri::D("olaylar.tur_yok") && !(yalniz_gorunen && e->isHidden());
        return n;
    };
    EXPECT_EQ(tur_yok(true), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tur_yok(false), 1);
}

TEST_F(EtkinlikSayfasiTest, SatirVeSayimSinirlari) {
    std::vector<Olay> olaylar;
    // All 600 alerts fall within the last ten minutes, so age excludes none of them: the 500 on
    // the card comes from a limit on the number of events.
    for (int i = 0; i < 600; ++i)
        olaylar.push_back({i, "uyari", {{"iban", 1}}});
    const QDateTime en_yeni = gunluk_yaz(olaylar);
    pencere_->olaylari_yenile();
    EXPECT_EQ(sayfa_->kart_uyari()->sayi()->text(), QLocale().toString(500));
    ASSERT_EQ(sayfa_->tablo()->topLevelItemCount(), iskelet::TABLO_SATIR);
    EXPECT_EQ(sayfa_->tablo()->topLevelItem(0)->text(0), QLocale().toString(en_yeni, QLocale::ShortFormat));
    // Entry i is i seconds old, so row 199 must show the newest time less 199 seconds. This proves
    // that the table keeps the newest events, in order.
    EXPECT_EQ(sayfa_->tablo()->topLevelItem(199)->text(0),
              QLocale().toString(en_yeni.addSecs(-199), QLocale::ShortFormat));
}

TEST_F(EtkinlikSayfasiTest, BaskaBicimdekiKayitlarAtlanirSayfaGuncellenir) {
    // The first two extra lines are valid JSON with a wrong field, an array for `turler` and a
    // number for `hedef`; the third does not parse. The log counts the two kinds separately, and
    // the two good events still reach the page.
    gunluk_yaz({{1, "uyari", {{"iban", 1}}}, {2, "maskele"}},
               "{\"zaman\":\"2026-01-01T00:00:00\",\"olay\":\"uyari\",\"hedef\":null,\"turler\":[1]}\r\n"
               "{\"zaman\":\"2026-01-01T00:00:00\",\"olay\":\"uyari\",\"hedef\":5,\"turler\":{}}\r\n"
               "not json\r\n");
    pencere_->olaylari_yenile();
    EXPECT_EQ(kartlar(), QStringLiteral("1/1/0"));
    EXPECT_EQ(sayfa_->tablo()->topLevelItemCount(), 2);
    // Closes the log handler, so it has to come after the last refresh whose messages are checked.
    const std::string log = gunluk_metni();
    EXPECT_NE(log.find("events: 1 damaged lines skipped"), std::string::npos) << log;
    EXPECT_NE(log.find("events: 2 records of another shape skipped as damaged"), std::string::npos) << log;
    EXPECT_EQ(log.find("unhandled exception"), std::string::npos) << log;
}

TEST_F(EtkinlikSayfasiTest, OkunamayanGunlukHicbirWidgetiDegistirmez) {
    gunluk_yaz({{1, "uyari", {{"iban", 1}}}, {2, "maskele"}});
    pencere_->olaylari_yenile();
    // The file has to go first, as a folder cannot be created under a name that a file holds. The
    // folder then makes the next read fail, unlike a missing log.
    fs::remove(klasor_ / "olaylar.jsonl");
    fs::create_directories(klasor_ / "olaylar.jsonl");
    pencere_->olaylari_yenile();
    // These are the values of the first refresh: the failed read neither cleared nor partly
    // updated the page, and its exception did not reach the caller.
    EXPECT_EQ(kartlar(), QStringLiteral("1/1/0"));
    EXPECT_EQ(sayfa_->tablo()->topLevelItemCount(), 2);
    EXPECT_THAT(rozet_satiri(sayfa_->rozetler()), ElementsAre("rozet"));
    EXPECT_NE(gunluk_metni().find("unhandled exception: OsHatasi"), std::string::npos);
}

} // namespace
} // namespace ormivast::arayuz
