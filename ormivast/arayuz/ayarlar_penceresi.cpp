#include "ormivast/arayuz/ayarlar_penceresi.h"

#include "ormivast/arayuz/ayarlar_algilama.h"
#include "ormivast/arayuz/ayarlar_genel.h"
#include "ormivast/arayuz/ayarlar_iskelet.h"
#include "ormivast/arayuz/ayarlar_olaylar.h"
#include "ormivast/arayuz/ayarlar_sozluk.h"
#include "ormivast/arayuz/bilesenler.h"
#include "ormivast/arayuz/koruma.h"
#include "ormivast/arayuz/simgeler.h"
#include "ormivast/ceviri.h"
#include "ormivast/sistem/baslangic.h"
#include "ormivast/urun.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace ormivast::arayuz {

namespace {

// The text key of each page's sidebar entry, which is also its title.
constexpr std::array<std::string_view, iskelet::SAYFA_SAYISI> SAYFA_ANAHTARI = {"ayarlar.genel", "ayarlar.algilama",
                                                                                "ayarlar.sozluk", "ayarlar.olaylar"};

// Sets a switch or a checkable entry without its toggled going out.
template <class T> void sessizce(T* nesne, bool deger) {
    const QSignalBlocker sus(nesne);
    nesne->setChecked(deger);
}

const QString URUN_ADI = QString::fromUtf8(AD.data(), static_cast<qsizetype>(AD.size()));

} // namespace

AyarlarPenceresi::AyarlarPenceresi(const cekirdek::ayarlar::Ayarlar& ayarlar, std::filesystem::path olay_yolu,
                                   bool duraklatildi)
    : olay_yolu_(std::move(olay_yolu)) {
    setWindowTitle(URUN_ADI);
    setWindowIcon(simgeler::uygulama_simgesi());
    setMinimumSize(760, 540);

    // The pages, in index order; each has its values before anything is connected, so building emits nothing.
    yigin_ = new QStackedWidget;
    genel_ = new GenelSayfasi(ayarlar, duraklatildi);
    algilama_ = new AlgilamaSayfasi(ayarlar);
    sozluk_ = new SozlukSayfasi(ayarlar);
    olaylar_ = new OlaylarSayfasi(olay_yolu_);
    for (QWidget* sayfa : std::initializer_list<QWidget*>{genel_, algilama_, sozluk_, olaylar_})
        yigin_->addWidget(sayfa);
    connect(genel_, &GenelSayfasi::her_yerde_degisti, this, &AyarlarPenceresi::her_yerde_degisti);
    connect(genel_, &GenelSayfasi::duraklat_degisti, this, &AyarlarPenceresi::duraklat_degisti);
    connect(genel_, &GenelSayfasi::dil_degisti, this, &AyarlarPenceresi::dil_degisti);
    connect(genel_, &GenelSayfasi::tema_degisti, this, &AyarlarPenceresi::tema_degisti);
    connect(genel_, &GenelSayfasi::bildirimler_degisti, this, &AyarlarPenceresi::bildirimler_degisti);
    connect(genel_, &GenelSayfasi::log_klasoru_istendi, this, [this] { log_klasorunu_ac(); });
    connect(algilama_, &AlgilamaSayfasi::kapali_turler_degisti, this, &AyarlarPenceresi::kapali_turler_degisti);
    connect(sozluk_, &SozlukSayfasi::sozluk_degisti, this, &AyarlarPenceresi::sozluk_degisti);

    // The sidebar: brand, one entry per page, and the status line at the foot.
    kenar_cubugu_ = new iskelet::KenarCubugu;
    kenar_cubugu_->setFixedWidth(210);
    auto* kenar = new QVBoxLayout(kenar_cubugu_);
    kenar->setContentsMargins(12, 20, 12, 16);
    kenar->setSpacing(2);
    auto* marka = new QHBoxLayout;
    marka->setContentsMargins(8, 0, 0, 14);
    marka->setSpacing(10);
    marka_simge_ = new QLabel;
    marka->addWidget(marka_simge_);
    marka->addWidget(iskelet::baslik(URUN_ADI, 1.15), 1);
    kenar->addLayout(marka);
    gezinme_ = new QButtonGroup(this);
    for (int i = 0; i < iskelet::SAYFA_SAYISI; ++i) {
        auto* giris = new bilesenler::GezinmeDugmesi(ceviri::D(SAYFA_ANAHTARI[static_cast<std::size_t>(i)]));
        gezinme_->addButton(giris, i);
        kenar->addWidget(giris);
    }
    connect(gezinme_, &QButtonGroup::idClicked, this, [this](int i) { sayfa_degisti(i); });
    // Checked by program: no idClicked, so no page-change slot runs while the window is built.
    gezinme_->button(iskelet::GENEL)->setChecked(true);
    kenar->addStretch(1);
    durum_ = bilesenler::ikincil(new QLabel);
    durum_->setContentsMargins(8, 0, 0, 0);
    kenar->addWidget(durum_);

    // The menu bar spans the whole width above the sidebar and the pages; resizing changes only the page area.
    auto* dis = new QHBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    dis->setMenuBar(menu_cubugu_kur());
    dis->addWidget(kenar_cubugu_);
    dis->addWidget(yigin_, 1);

    // Ctrl+1 .. Ctrl+N, one per page, while this window is the active one.
    for (int i = 0; i < yigin_->count(); ++i) {
        auto* kisayol = new QShortcut(QKeySequence(QStringLiteral("Ctrl+%1").arg(i + 1)), this);
        connect(kisayol, &QShortcut::activated, this, [this, i] { sayfa_goster(i); });
    }

    durum_ayarla(duraklatildi, ayarlar.her_yerde);
    // The layout's natural size, at least the minimum, until the stored geometry is loaded.
    resize(sizeHint().expandedTo(minimumSize()));
}

void AyarlarPenceresi::sayfa_goster(int i) {
    QAbstractButton* giris = gezinme_->button(i);
    if (giris == nullptr)
        return;
    giris->setChecked(true);
    sayfa_degisti(i);
}

void AyarlarPenceresi::sayfa_degisti(int i) {
    yigin_->setCurrentIndex(i);
    if (i == iskelet::OLAYLAR)
        olaylari_yenile();
}

void AyarlarPenceresi::durum_ayarla(bool duraklatildi, bool her_yerde) {
    sessizce(genel_->duraklat(), duraklatildi);
    sessizce(genel_->her_yerde(), her_yerde);
    sessizce(duraklat_eylem_, duraklatildi);
    marka_simge_->setPixmap(simgeler::uygulama_simgesi().pixmap(QSize(28, 28), devicePixelRatioF()));
    durum_->setText(ceviri::D(duraklatildi ? "menu.durum.duraklatildi" : "ayarlar.durum.etkin"));
}

void AyarlarPenceresi::olaylari_yenile() {
    korumali([this] { olaylar_->yenile(); });
}

void AyarlarPenceresi::ayarlari_goster(const cekirdek::ayarlar::Ayarlar& ayarlar) {
    genel_->ayarlari_goster(ayarlar);
    algilama_->ayarlari_goster(ayarlar);
    sozluk_->ayarlari_goster(ayarlar);
}

void AyarlarPenceresi::sozluk_kaydedilemedi() {
    sozluk_->sozluk_kaydedilemedi();
}

void AyarlarPenceresi::showEvent(QShowEvent* olay) {
    // Each step on its own: a registry read that fails must not keep the others, or the base class, from running.
    korumali([this] { genel_->gecmisi_yenile(); });
    korumali([this] { sessizce(genel_->baslangic(), sistem::baslangic::acik_mi()); });
    if (yigin_->currentIndex() == iskelet::OLAYLAR)
        olaylari_yenile();
    QWidget::showEvent(olay);
}

void AyarlarPenceresi::closeEvent(QCloseEvent* olay) {
    korumali([this] {
        if (sozluk_->kaydet()->isActive()) {
            sozluk_->kaydet()->stop();
            sozluk_->sozlugu_kaydet();
        }
    });
    emit konum_degisti(QString::fromLatin1(saveGeometry().toBase64()));
    QWidget::closeEvent(olay);
}

void AyarlarPenceresi::konum_yukle(const QString& kayit) {
    // Only what `konum_degisti` reported is used: a text with anything beyond ASCII, or one that does not decode to
    // a geometry, is treated like none and the window opens centred, as on its first opening.
    bool alindi = false;
    if (!kayit.isEmpty() && std::all_of(kayit.cbegin(), kayit.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        alindi = restoreGeometry(QByteArray::fromBase64(kayit.toLatin1()));
    if (alindi && QGuiApplication::screenAt(frameGeometry().center()) != nullptr)
        return;
    const QScreen* ekran = QGuiApplication::primaryScreen();
    if (ekran == nullptr)
        return;
    const QRect alan = ekran->availableGeometry();
    resize(std::min(width(), alan.width()), std::min(height(), alan.height()));
    move(alan.center() - rect().center());
}

} // namespace ormivast::arayuz
