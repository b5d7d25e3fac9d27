#include "ormivast/arayuz/hakkinda.h"

#include "ormivast/arayuz/baglanti_ac.h"
#include "ormivast/arayuz/bilesenler.h"
#include "ormivast/arayuz/koruma.h"
#include "ormivast/arayuz/simgeler.h"
#include "ormivast/baglantilar.h"
#include "ormivast/ceviri.h"
#include "ormivast/urun.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace ormivast::arayuz::hakkinda {

namespace {

QString q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

QLabel* baglanti(const QString& metin, const QString& adres) {
    auto* etiket =
        new QLabel(QStringLiteral("<a href=\"") + adres + QStringLiteral("\">") + metin + QStringLiteral("</a>"));
    etiket->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The link goes out through the one link seam instead of the label's own call to the desktop.
    etiket->setOpenExternalLinks(false);
    QObject::connect(etiket, &QLabel::linkActivated, etiket,
                     [](const QString& hedef) { korumali([&] { baglanti_ac(QUrl(hedef)); }); });
    return etiket;
}

HakkindaPenceresi::HakkindaPenceresi(std::filesystem::path log_klasoru, QWidget* ebeveyn) : QDialog(ebeveyn) {
    // Every text first: a text that cannot be filled fails here, before any widget exists.
    const QString baslik = ceviri::D("hakkinda.baslik");
    const QString surum = ceviri::D("hakkinda.surum", {{"surum", SURUM}});
    const QString tanim = ceviri::D("hakkinda.tanim");
    const QString destek = ceviri::D("hakkinda.destek", {{"eposta", baglantilar::DESTEK_EPOSTA}});
    const QString destek_adresi = q(baglantilar::destek_postasi());
    const QString gizlilik = ceviri::D("hakkinda.gizlilik");
    const QString gizlilik_adresi = q(baglantilar::adres("gizlilik"));
    const QString lisanslar = ceviri::D("hakkinda.lisanslar");
    const QString lisanslar_adresi = q(baglantilar::adres("lisanslar"));
    const QString veri = ceviri::D("hakkinda.veri");
    const QString telif = ceviri::D("hakkinda.telif");
    const QString log = ceviri::D("hakkinda.log");
    const QString kapat = ceviri::D("hakkinda.kapat");

    setWindowTitle(baslik);
    setWindowIcon(simgeler::uygulama_simgesi());

    // Each widget gets the dialog as parent at once, in the order Tab visits the focusable ones.
    auto* simge = new QLabel(this);
    simge->setPixmap(simgeler::uygulama_simgesi().pixmap(48, 48));
    auto* ad = new QLabel(q(AD), this);
    QFont yazi = ad->font();
    yazi.setPointSizeF(yazi.pointSizeF() * 1.4);
    yazi.setBold(true);
    ad->setFont(yazi);
    auto* tanim_etiketi = new QLabel(tanim, this);
    tanim_etiketi->setWordWrap(true);
    auto* surum_etiketi = bilesenler::ikincil(new QLabel(surum, this));

    destek_ = baglanti(destek, destek_adresi);
    destek_->setParent(this);
    gizlilik_ = baglanti(gizlilik, gizlilik_adresi);
    gizlilik_->setParent(this);
    lisanslar_ = baglanti(lisanslar, lisanslar_adresi);
    lisanslar_->setParent(this);
    auto* veri_etiketi = bilesenler::ikincil(new QLabel(veri, this));
    auto* telif_etiketi = bilesenler::ikincil(new QLabel(telif, this));

    log_ = new bilesenler::Dugme(log, false, this);
    connect(log_, &bilesenler::Dugme::clicked, this, [klasor = std::move(log_klasoru)] {
        korumali([&] { baglanti_ac(QUrl::fromLocalFile(QString::fromStdU16String(klasor.u16string()))); });
    });
    kapat_ = new bilesenler::Dugme(kapat, true, this);
    connect(kapat_, &bilesenler::Dugme::clicked, this, &QDialog::accept);

    auto* basliklar = new QVBoxLayout;
    basliklar->setSpacing(4);
    basliklar->addWidget(ad);
    basliklar->addWidget(surum_etiketi);
    auto* ust = new QHBoxLayout;
    ust->setSpacing(16);
    ust->addWidget(simge, 0, Qt::AlignTop);
    ust->addLayout(basliklar, 1);

    auto* baglantilar_sutunu = new QVBoxLayout;
    baglantilar_sutunu->setSpacing(4);
    baglantilar_sutunu->addWidget(destek_);
    baglantilar_sutunu->addWidget(gizlilik_);
    baglantilar_sutunu->addWidget(lisanslar_);

    auto* dugmeler = new QHBoxLayout;
    dugmeler->addWidget(log_);
    dugmeler->addStretch(1);
    dugmeler->addWidget(kapat_);

    auto* duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(24, 24, 24, 16);
    duzen->setSpacing(16);
    duzen->addLayout(ust);
    duzen->addWidget(tanim_etiketi);
    duzen->addLayout(baglantilar_sutunu);
    duzen->addWidget(veri_etiketi);
    duzen->addWidget(telif_etiketi);
    duzen->addLayout(dugmeler);
    setMinimumWidth(440);
    // The toolkit would size the box by the height its wrapped labels need at their preferred width, narrower than
    // 440, and spread the surplus between the rows once the box is widened; so the height is the one for the width
    // the box really gets.
    const int genislik = std::max(minimumWidth(), sizeHint().width());
    resize(genislik, heightForWidth(genislik));

    // Only now that the button sits in its final place: focus given before the layout took it would be lost to the
    // first link, and Enter would open the mail program.
    kapat_->setFocus();
}

} // namespace ormivast::arayuz::hakkinda
