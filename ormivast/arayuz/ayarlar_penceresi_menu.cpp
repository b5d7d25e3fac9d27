// The settings window's menu bar: File, Tools and Help. Most entries only emit one of the window's signals; the FAQ
// page, the support mail link and the log folder are opened here, through the one link-opening seam.

#include "ormivast/arayuz/ayarlar_iskelet.h"
#include "ormivast/arayuz/ayarlar_penceresi.h"
#include "ormivast/arayuz/baglanti_ac.h"
#include "ormivast/arayuz/koruma.h"
#include "ormivast/baglantilar.h"
#include "ormivast/ceviri.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QUrl>

namespace ormivast::arayuz {

namespace {
void web_ac(const std::string& adres) {
    baglanti_ac(QUrl(QString::fromStdString(adres)));
}
} // namespace

QMenuBar* AyarlarPenceresi::menu_cubugu_kur() {
    using ceviri::D;
    // The texts carry their own access keys ("&"); the shortcuts keep the window context, so Ctrl+Q and F1 act
    // only while this window is the active one.
    menu_cubugu_ = new QMenuBar(this);

    QMenu* dosya = menu_cubugu_->addMenu(D("menubar.dosya"));
    QAction* cikis = dosya->addAction(D("menubar.cikis"), this, &AyarlarPenceresi::cikis_istendi);
    cikis->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));

    QMenu* araclar = menu_cubugu_->addMenu(D("menubar.araclar"));
    geri_coz_eylem_ = araclar->addAction(D("menubar.geri_coz"), this, &AyarlarPenceresi::geri_coz_istendi);
    duraklat_eylem_ = new QAction(D("menubar.duraklat"), this);
    duraklat_eylem_->setCheckable(true);
    connect(duraklat_eylem_, &QAction::toggled, this, &AyarlarPenceresi::duraklat_degisti);
    araclar->addAction(duraklat_eylem_);
    araclar->addSeparator();
    araclar->addAction(D("menubar.ayarlar"), this, [this] { sayfa_goster(iskelet::GENEL); });

    QMenu* yardim_menusu = menu_cubugu_->addMenu(D("menubar.yardim"));
    QAction* kilavuz = yardim_menusu->addAction(D("menubar.kilavuz"), this, [this] { yardim(); });
    kilavuz->setShortcut(QKeySequence(QKeySequence::HelpContents));
    yardim_menusu->addAction(D("menubar.sss"), this, [] { korumali([] { web_ac(baglantilar::adres("sss")); }); });
    yardim_menusu->addSeparator();
    yardim_menusu->addAction(D("menubar.log"), this, [this] { log_klasorunu_ac(); });
    yardim_menusu->addAction(D("menubar.destek"), this,
                             [] { korumali([] { web_ac(baglantilar::destek_postasi()); }); });
    yardim_menusu->addSeparator();
    yardim_menusu->addAction(D("menubar.hakkinda"), this, &AyarlarPenceresi::hakkinda_istendi);
    return menu_cubugu_;
}

void AyarlarPenceresi::yardim() {
    const auto& konu = YARDIM_KONUSU[static_cast<std::size_t>(yigin_->currentIndex())];
    emit yardim_istendi(QString::fromLatin1(konu.data(), static_cast<qsizetype>(konu.size())));
}

void AyarlarPenceresi::log_klasorunu_ac() {
    // The event log's folder is the data folder, which also holds the diagnostic logs. Whether it exists is not
    // tested, and it is not created.
    korumali(
        [this] { baglanti_ac(QUrl::fromLocalFile(QString::fromStdU16String(olay_yolu_.parent_path().u16string()))); });
}

} // namespace ormivast::arayuz
