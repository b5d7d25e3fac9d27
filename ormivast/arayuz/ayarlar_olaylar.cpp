/*
 * Lays out the Activity page once and refills it from the event log on request. The constructor
 * creates the cards, the badge row, the table and the notice for an empty log, but reads nothing.
 * A refresh then runs in two phases: the log is read, summarised and turned into finished texts
 * held in local variables, and after that the widgets take those texts over. Helpers turn records
 * into translated cell texts, and the same translations set the initial column widths.
 */
#include "ormivast/arayuz/ayarlar_olaylar.h"

#include "ormivast/arayuz/akis_duzeni.h"
#include "ormivast/arayuz/bilesenler.h"
#include "ormivast/arayuz/olay_ozeti.h"
#include "ormivast/arayuz/simgeler.h"
#include "ormivast/cekirdek/olaylar.h"
#include "ormivast/ceviri.h"
#include "ormivast/gunluk.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ormivast::arayuz {

namespace {

namespace olaylar = cekirdek::olaylar;

// The target ids the table's application column can name, for its width.
constexpr std::array<std::string_view, 5> HEDEFLER = {"claude", "chatgpt", "gemini", "copilot", "mcp"};

// Splits the time into midnight and the remainder. Flooring rounds towards the earlier day even
// before the epoch, so the remainder is never negative; fractions of a second are dropped. The
// fields are taken as `z` holds them, without a time zone conversion.
QDateTime tarih_saat(olaylar::Zaman z) {
    const auto gun = std::chrono::floor<std::chrono::days>(z);
    const std::chrono::year_month_day tarih{gun};
    const std::chrono::hh_mm_ss saat{z - gun};
    return {QDate(static_cast<int>(tarih.year()), static_cast<int>(static_cast<unsigned>(tarih.month())),
                  static_cast<int>(static_cast<unsigned>(tarih.day()))),
            QTime(static_cast<int>(saat.hours().count()), static_cast<int>(saat.minutes().count()),
                  static_cast<int>(saat.seconds().count()))};
}

// Looks up the text whose key is the prefix followed by the name: "hedef." and "claude" give
// "hedef.claude". The prefix must bring its own dot.
QString anahtarli(std::string_view on_ek, std::string_view ad) {
    return ceviri::D(std::string(on_ek) + std::string(ad));
}

// The four cell texts of one record's row.
QStringList hucreler(const olaylar::Kayit& k) {
    const auto hedef = k.hedef();
    QStringList turler;
    // A record without types leaves this list empty, and its last cell blank.
    for (const auto& [tur, sayi] : k.turler())
        turler.append(ceviri::D("olaylar.tur_sayi", {{"tur", anahtarli("tur.", tur)}, {"sayi", sayi}}));
    // The order must match the header labels set in the constructor. A missing target and an empty
    // one both show a dash, so no text is looked up for a bare "hedef." key.
    return {QLocale().toString(tarih_saat(k.zaman), QLocale::ShortFormat), anahtarli("olay.", k.olay),
            hedef && !hedef->empty() ? anahtarli("hedef.", *hedef) : QStringLiteral("\u2014"),
            turler.join(QStringLiteral(", "))};
}

// Measures the translated texts, not the names themselves, and returns the widest in pixels; an
// empty list gives 0.
template <class Dizi> int en_genis(const QFontMetrics& olcu, std::string_view on_ek, const Dizi& adlar) {
    int g = 0;
    for (const auto ad : adlar)
        g = std::max(g, olcu.horizontalAdvance(anahtarli(on_ek, ad)));
    return g;
}

// Created at the first call rather than at program start, then reused.
const gunluk::Gunlukcu& gunlukcu() {
    static const gunluk::Gunlukcu g = gunluk::logger("ormivast.arayuz.ayarlar_penceresi");
    return g;
}

} // namespace

// The first `yenile` fills the cards and decides whether the table or the notice is shown; until
// then neither has been hidden.
OlaylarSayfasi::OlaylarSayfasi(std::filesystem::path olay_yolu)
    : Sayfa(ceviri::D("ayarlar.olaylar"), ceviri::D("ayarlar.olaylar.aciklama")), olay_yolu_(std::move(olay_yolu)) {
    auto* kartlar = new QHBoxLayout;
    kartlar->setSpacing(10);
    kart_uyari_ = new bilesenler::OzetKarti(ceviri::D("olaylar.kart.uyari"), simgeler::renk(QStringLiteral("uyari")));
    kart_maskele_ =
        new bilesenler::OzetKarti(ceviri::D("olaylar.kart.maskele"), simgeler::renk(QStringLiteral("etkin")));
    kart_yoksay_ =
        new bilesenler::OzetKarti(ceviri::D("olaylar.kart.yoksay"), simgeler::renk(QStringLiteral("duraklatildi")));
    // Equal stretch factors share the row's width evenly between the cards.
    for (auto* kart : {kart_uyari_, kart_maskele_, kart_yoksay_})
        kartlar->addWidget(kart, 1);
    duzen()->addLayout(kartlar);

    duzen()->addWidget(iskelet::bolum(ceviri::D("olaylar.sik_turler")));
    rozetler_ = new AkisDuzeni(6);
    duzen()->addLayout(rozetler_);

    duzen()->addWidget(iskelet::bolum(ceviri::D("olaylar.son")));
    tablo_ = new QTreeWidget;
    tablo_->setRootIsDecorated(false);
    tablo_->setUniformRowHeights(true);
    tablo_->setSelectionMode(QAbstractItemView::NoSelection);
    tablo_->setFocusPolicy(Qt::NoFocus);
    tablo_->setHeaderLabels({ceviri::D("olaylar.sutun.zaman"), ceviri::D("olaylar.sutun.olay"),
                             ceviri::D("olaylar.sutun.uygulama"), ceviri::D("olaylar.sutun.turler")});
    tablo_->header()->setStretchLastSection(true);
    tablo_->header()->setSectionResizeMode(QHeaderView::Interactive);
    // Rows stay in the order in which `yenile` adds them, which is the order of the summary.
    tablo_->setSortingEnabled(false);
    // Set once, in the language of the start: widths the user drags stay as long as the window lives.
    const QFontMetrics olcu = tablo_->fontMetrics();
    // A sample with two digits in day, month, hour and minute stands for a long time text. The 28
    // px added to each measured width leave room around the text: 100 px measured gives a 128 px
    // column.
    const QString ornek_zaman = QLocale().toString(QDateTime(QDate(2026, 12, 28), QTime(23, 59)), QLocale::ShortFormat);
    tablo_->setColumnWidth(0, olcu.horizontalAdvance(ornek_zaman) + 28);
    // Measured over the whole list of event names, so the width does not depend on what the log
    // holds.
    tablo_->setColumnWidth(1, en_genis(olcu, "olay.", olaylar::OLAYLAR) + 28);
    tablo_->setColumnWidth(2, en_genis(olcu, "hedef.", HEDEFLER) + 28);
    tablo_->setMinimumHeight(240);
    duzen()->addWidget(tablo_, 1);

    bos_ = bilesenler::ikincil(new QLabel(ceviri::D("olaylar.bos")));
    bos_->setAlignment(Qt::AlignCenter);
    // It stands in for the table, so it takes the free height when the table is hidden.
    duzen()->addWidget(bos_, 1);
}

void OlaylarSayfasi::yenile() {
    // Everything that can fail comes first: the read, the summary and every text.
    const olay_ozeti::Gorunum g =
        olay_ozeti::hazirla(olaylar::oku(olay_yolu_), olaylar::simdi(), static_cast<std::size_t>(iskelet::TABLO_SATIR));
    // Logged before the texts are built, so the count is reported even if a later lookup fails.
    if (g.bozuk > 0)
        gunlukcu().warning("events: %d records of another shape skipped as damaged", g.bozuk);
    std::vector<std::pair<QString, std::int64_t>> rozetler;
    for (const auto& [tur, toplam] : g.rozetler)
        rozetler.emplace_back(anahtarli("tur.", tur), toplam);
    // Looked up even when there are badges, because a failure further down would leave the page
    // half updated.
    const QString tur_yok = ceviri::D("olaylar.tur_yok");
    std::vector<QStringList> satirlar;
    satirlar.reserve(g.satirlar.size());
    for (const olaylar::Kayit& k : g.satirlar)
        satirlar.push_back(hucreler(k));

    const QLocale yerel;
    kart_uyari_->sayi()->setText(yerel.toString(static_cast<qlonglong>(g.uyari)));
    kart_maskele_->sayi()->setText(yerel.toString(static_cast<qlonglong>(g.maskele)));
    kart_yoksay_->sayi()->setText(yerel.toString(static_cast<qlonglong>(g.yoksay)));

    // `takeAt` hands over the layout item but not the widget inside it, so the two are disposed of
    // separately. Taking index 0 until nothing comes back empties the row without an index that
    // shifts.
    while (QLayoutItem* oge = rozetler_->takeAt(0)) {
        if (QWidget* w = oge->widget()) {
            // Out of sight at once; deleted on return to the event loop.
            w->hide();
            w->deleteLater();
        }
        delete oge;
    }
    for (const auto& [metin, toplam] : rozetler)
        rozetler_->addWidget(new bilesenler::Rozet(metin, toplam));
    if (rozetler.empty()) {
        auto* yok = bilesenler::ikincil(new QLabel(tur_yok));
        yok->setWordWrap(false); // one line: a wrapping label would ask the row for a narrow width
        rozetler_->addWidget(yok);
    }

    // Deletes the old rows but keeps the header, and with it the column widths the user has
    // dragged.
    tablo_->clear();
    QList<QTreeWidgetItem*> ogeler;
    ogeler.reserve(static_cast<qsizetype>(satirlar.size()));
    for (const QStringList& h : satirlar)
        ogeler.append(new QTreeWidgetItem(h));
    // Inserts all rows in one call, and the table becomes their owner.
    tablo_->addTopLevelItems(ogeler);
    // One flag drives both calls, so exactly one of the two is shown. Both have stretch 1 in the
    // layout, so whichever is visible gets the free height.
    tablo_->setVisible(!g.bos);
    bos_->setVisible(g.bos);
}

} // namespace ormivast::arayuz
