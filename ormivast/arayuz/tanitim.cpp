/*
 * Builds a dialog of three pages and steps through them, with the stacked widget's current index
 * as the only record of the step. The constructor reads Windows, fills the pages, connects the
 * buttons and ends in goster, which sets page, step label and buttons together. Back and Next go
 * through git, which either bounds the index or accepts the dialog. The switch goes through
 * baslangici_ayarla, which writes to Windows and corrects the switch when that fails. The lambdas
 * do their work inside korumali, so a failure does not travel into Qt's event loop.
 */
#include "ormivast/arayuz/tanitim.h"

#include "ormivast/arayuz/baglanti_ac.h"
#include "ormivast/arayuz/bilesenler.h"
#include "ormivast/arayuz/koruma.h"
#include "ormivast/arayuz/simgeler.h"
#include "ormivast/ceviri.h"
#include "ormivast/sistem/baslangic.h"
#include "ormivast/sistem/pencere.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace ormivast::arayuz::tanitim {

// The page is returned without a parent and belongs to the caller until it is added to a stack or
// layout.
QWidget* sayfa(const QString& baslik, const QString& metin, std::initializer_list<QWidget*> ekler) {
    auto* sayfa = new QWidget;
    auto* duzen = new QVBoxLayout(sayfa);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->setSpacing(12);
    auto* baslik_etiketi = new QLabel(baslik, sayfa);
    QFont yazi = baslik_etiketi->font();
    yazi.setPointSizeF(yazi.pointSizeF() * 1.25);
    yazi.setBold(true);
    baslik_etiketi->setFont(yazi);
    auto* govde = new QLabel(metin, sayfa);
    govde->setWordWrap(true);
    duzen->addWidget(baslik_etiketi);
    duzen->addWidget(govde);
    for (QWidget* ek : ekler)
        duzen->addWidget(ek);
    duzen->addStretch(1);
    return sayfa;
}

TanitimPenceresi::TanitimPenceresi(QWidget* ebeveyn) : QDialog(ebeveyn) {
    // Windows is asked and every text looked up before the first widget, so a failing read leaves nothing behind.
    const bool baslangicta = sistem::baslangic::acik_mi();
    // Read once into a local that picks both the text of step 2 and whether it has a button, so
    // the two cannot disagree.
    const bool gecmis_acik = sistem::pencere::pano_gecmisi_acik();
    const QString baslik = ceviri::D("tanitim.baslik");
    const QString satir_basligi = ceviri::D("ayarlar.baslangic");
    const QString satir_aciklamasi = ceviri::D("ayarlar.baslangic.aciklama");
    const QString gecmis_ac = ceviri::D("ayarlar.gecmis.ac");
    const QString bir_baslik = ceviri::D("tanitim.1.baslik");
    const QString bir_metin = ceviri::D("tanitim.1.metin");
    const QString iki_baslik = ceviri::D("tanitim.2.baslik");
    const QString iki_metin = ceviri::D(gecmis_acik ? "tanitim.2.acik" : "tanitim.2.kapali");
    const QString uc_baslik = ceviri::D("tanitim.3.baslik");
    const QString uc_metin = ceviri::D("tanitim.3.metin");
    const QString atla = ceviri::D("tanitim.atla");
    const QString geri = ceviri::D("tanitim.geri");
    const QString ileri = ceviri::D("tanitim.ileri");

    setWindowTitle(baslik);
    setWindowIcon(simgeler::uygulama_simgesi());
    setMinimumSize(520, 340);

    yigin_ = new QStackedWidget(this);

    // yigin_ is a parent for the time being: it owns the panel should a later line throw, and
    // sayfa then moves the panel to its page.
    auto* panel = new bilesenler::Panel(yigin_);
    baslangic_ = new bilesenler::Anahtar(panel);
    baslangic_->setChecked(baslangicta);
    panel->ekle(new bilesenler::AyarSatiri(satir_basligi, satir_aciklamasi, baslangic_));
    // Connected only once the switch shows what Windows holds, so building writes nothing.
    connect(baslangic_, &bilesenler::Anahtar::toggled, this,
            [this](bool acik) { korumali([&] { baslangici_ayarla(acik); }); });
    yigin_->addWidget(sayfa(bir_baslik, bir_metin, {panel}));

    if (gecmis_acik) {
        auto* satir = new QWidget(yigin_);
        auto* satir_duzeni = new QHBoxLayout(satir);
        gecmis_ = new bilesenler::Dugme(gecmis_ac, false, satir);
        connect(gecmis_, &bilesenler::Dugme::clicked, this,
                [] { korumali([] { baglanti_ac(QUrl(QStringLiteral("ms-settings:clipboard"))); }); });
        satir_duzeni->addWidget(gecmis_);
        satir_duzeni->addStretch(1);
        yigin_->addWidget(sayfa(iki_baslik, iki_metin, {satir}));
    } else {
        yigin_->addWidget(sayfa(iki_baslik, iki_metin));
    }
    // The stack now holds three pages. git and goster take the last index from ADIM and not from
    // the stack, so a page added or removed here needs ADIM changed with it.
    yigin_->addWidget(sayfa(uc_baslik, uc_metin));

    adim_ = bilesenler::ikincil(new QLabel(this));
    atla_ = new bilesenler::Dugme(atla, false, this);
    geri_ = new bilesenler::Dugme(geri, false, this);
    ileri_ = new bilesenler::Dugme(ileri, true, this);
    // Skipping ends the dialog as rejected, stepping past the last page as accepted.
    connect(atla_, &bilesenler::Dugme::clicked, this, &QDialog::reject);
    connect(geri_, &bilesenler::Dugme::clicked, this, [this] { korumali([&] { git(-1); }); });
    connect(ileri_, &bilesenler::Dugme::clicked, this, [this] { korumali([&] { git(+1); }); });

    auto* alt = new QHBoxLayout;
    alt->addWidget(adim_);
    alt->addStretch(1);
    alt->addWidget(atla_);
    alt->addWidget(geri_);
    alt->addWidget(ileri_);

    auto* duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(24, 24, 24, 16);
    duzen->setSpacing(16);
    duzen->addWidget(yigin_, 1);
    duzen->addLayout(alt);

    // Has to follow the creation of the stack, the label and the three buttons, because goster
    // uses them all.
    goster(0);
    ileri_->setFocus();
}

// With three steps, +1 from index 2 gives 3 and accepts the dialog; -1 from index 0 gives -1,
// which is raised to 0.
void TanitimPenceresi::git(int yon) {
    const int i = yigin_->currentIndex() + yon;
    if (i >= ADIM) {
        accept();
        return;
    }
    goster(std::max(0, i));
}

// `i` must lie between 0 and ADIM - 1; it is not checked here. At 0 the label gets n = 1 and Back
// is hidden; at 2 it gets n = 3, Skip is hidden and Next carries the closing text.
void TanitimPenceresi::goster(int i) {
    yigin_->setCurrentIndex(i);
    adim_->setText(ceviri::D("tanitim.adim", {{"n", i + 1}, {"toplam", ADIM}}));
    geri_->setVisible(i > 0);
    atla_->setVisible(i < ADIM - 1);
    const QString metin = ceviri::D(i == ADIM - 1 ? "tanitim.bitti" : "tanitim.ileri");
    ileri_->setText(metin);
    // Set together with the text, so that a screen reader announces what the button shows.
    ileri_->setAccessibleName(metin);
}

void TanitimPenceresi::baslangici_ayarla(bool acik) {
    if (korumali([&] { sistem::baslangic::ayarla(acik); }))
        return;
    // The write failed (and was logged): the switch shows what Windows holds, not what the user asked for. When
    // even reading fails, nothing was changed, so the earlier position is the best guess.
    bool okunan = !acik;
    korumali([&] { okunan = sistem::baslangic::acik_mi(); });
    // Without the blocker, setting the switch back would emit toggled, enter this method again and
    // write to Windows a second time.
    const QSignalBlocker sus(baslangic_);
    baslangic_->setChecked(okunan);
}

} // namespace ormivast::arayuz::tanitim
