/*
 * The components put token colours into style-sheet text. Each constructor sets the object name or
 * label its sheet needs, applies the sheet once and then connects the same slot to the theme
 * signal, so first display and later theme changes take one path. The statistic box builds on the
 * card: the card's constructor has already made the frame and layout when the box adds its two
 * labels.
 */
#include "ormivast/arayuz/draventi_tema/bilesenler.h"

#include "ormivast/arayuz/draventi_tema/tema.h"

#include <QLabel>
#include <QVBoxLayout>

namespace ormivast::arayuz::draventi_tema {

namespace {

// The length is passed along because a string_view need not end in a null character; Latin-1 loses
// nothing, as the tokens are plain ASCII.
QString metin(std::string_view belirtec) {
    return QString::fromLatin1(belirtec.data(), static_cast<qsizetype>(belirtec.size()));
}

// The card's title label, made only when there is a title.
QLabel* baslik_etiketi_(const QString& baslik, QWidget* kart) {
    if (baslik.isEmpty())
        return nullptr;
    auto* etiket = new QLabel(baslik, kart);
    etiket->setFont(bilesenler::alt_baslik_yazisi(*kart));
    return etiket;
}

} // namespace

namespace bilesenler {

// The size is set, not scaled, so using a widget that already has the heading font gives 14 points
// again, not a larger step.
QFont detail::yazi(const QWidget& kaynak, std::optional<int> punto, bool kalin) {
    QFont yazi_ = kaynak.font();
    if (punto)
        yazi_.setPointSize(*punto);
    yazi_.setBold(kalin);
    return yazi_;
}

QFont baslik_yazisi(const QWidget& kaynak) {
    return detail::yazi(kaynak, PUNTO_BASLIK, KALIN_BASLIK);
}

QFont alt_baslik_yazisi(const QWidget& kaynak) {
    return detail::yazi(kaynak, PUNTO_ALT_BASLIK, KALIN_ALT_BASLIK);
}

} // namespace bilesenler

Kart::Kart(const QString& baslik, QWidget* ebeveyn)
    : QFrame(ebeveyn), duzen(new QVBoxLayout(this)), baslik_etiketi(baslik_etiketi_(baslik, this)) {
    // The sheet selects by this name, so the two must stay equal. A bare QFrame rule would also
    // put the border around the labels inside, since QLabel is a QFrame; the statistic box
    // inherits the name and with it the frame.
    setObjectName(QStringLiteral("DraventiKart"));
    duzen->setContentsMargins(BOSLUK_16, BOSLUK_16, BOSLUK_16, BOSLUK_16);
    duzen->setSpacing(BOSLUK_8);
    if (baslik_etiketi)
        duzen->addWidget(baslik_etiketi);
    boya();
    // The signal object outlives the card; Qt drops the connection when the card is destroyed.
    connect(tema_degisti_sinyali(), &TemaSinyalleri::degisti, this, &Kart::boya);
}

void Kart::baslik_ayarla(const QString& metin_) {
    if (baslik_etiketi)
        baslik_etiketi->setText(metin_);
}

void Kart::boya() {
    const Belirtecler& b = etkin_belirtecler();
    setStyleSheet(QStringLiteral("QFrame#DraventiKart { background-color: ") + metin(b.zemin_alt) +
                  QStringLiteral("; border: 1px solid ") + metin(b.cizgi) + QStringLiteral("; border-radius: ") +
                  QString::number(YARICAP_PANEL) + QStringLiteral("px; }"));
}

// The empty title leaves `baslik_etiketi` null, so baslik_ayarla has no effect on a statistic box.
IstatistikKutusu::IstatistikKutusu(const QString& aciklama_, QWidget* ebeveyn)
    : Kart({}, ebeveyn), deger(new QLabel(QStringLiteral("--"), this)), aciklama(new QLabel(aciklama_, this)) {
    duzen->setSpacing(BOSLUK_4);
    deger->setFont(bilesenler::baslik_yazisi(*deger));
    duzen->addWidget(deger);
    aciklama_boya();
    duzen->addWidget(aciklama);
    // The card's own connection stays in place: a theme change repaints the frame through boya and
    // the description through this slot.
    connect(tema_degisti_sinyali(), &TemaSinyalleri::degisti, this, &IstatistikKutusu::aciklama_boya);
}

void IstatistikKutusu::ayarla(const QString& deger_, const QString& ipucu) {
    deger->setText(deger_);
    setToolTip(ipucu);
}

void IstatistikKutusu::aciklama_ayarla(const QString& metin_) {
    aciklama->setText(metin_);
}

void IstatistikKutusu::aciklama_boya() {
    aciklama->setStyleSheet(QStringLiteral("color: ") + metin(etkin_belirtecler().metin_soluk) + QStringLiteral(";"));
}

BirincilDugme::BirincilDugme(const QString& metin_, QWidget* ebeveyn) : QPushButton(metin_, ebeveyn) {
    setObjectName(QStringLiteral("DraventiBirincilDugme"));
    boya();
    connect(tema_degisti_sinyali(), &TemaSinyalleri::degisti, this, &BirincilDugme::boya);
}

void BirincilDugme::boya() {
    const Belirtecler& b = etkin_belirtecler();
    // The disabled rule replaces only the three colours, so padding, radius and border width stay
    // and the button keeps its size. In the light set the text goes from #FFFFFF on #2B62D9 to
    // #566171 on #F5F7FA.
    setStyleSheet(QStringLiteral("QPushButton#DraventiBirincilDugme { color: ") + metin(b.vurgu_dolgu_metin) +
                  QStringLiteral("; background-color: ") + metin(b.vurgu_dolgu) +
                  QStringLiteral("; border: 1px solid ") + metin(b.vurgu_dolgu) + QStringLiteral("; border-radius: ") +
                  QString::number(YARICAP_KONTROL) + QStringLiteral("px; padding: ") + QString::number(BOSLUK_4) +
                  QStringLiteral("px ") + QString::number(BOSLUK_12) +
                  QStringLiteral("px; font-weight: 600; }QPushButton#DraventiBirincilDugme:disabled { color: ") +
                  metin(b.metin_soluk) + QStringLiteral("; background-color: ") + metin(b.zemin_alt) +
                  QStringLiteral("; border-color: ") + metin(b.cizgi) + QStringLiteral("; }"));
}

} // namespace ormivast::arayuz::draventi_tema
