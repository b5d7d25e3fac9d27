/*
 * Builds the heading labels, the fixed-pitch font, the tinted sidebar and the page frame that the
 * settings window is assembled from. The label functions return widgets without a parent, so
 * whoever adds them to a layout settles their ownership. A page creates its inner layout first,
 * and derived pages append their content to it.
 */
#include "ormivast/arayuz/ayarlar_iskelet.h"

#include "ormivast/arayuz/bilesenler.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace ormivast::arayuz::iskelet {

QLabel* baslik(const QString& metin, double olcek) {
    auto* etiket = new QLabel(metin);
    QFont yazi = etiket->font();
    // Needs a default font sized in points, since one sized in pixels reports -1 here; 9 pt at 1.6
    // gives 14.4 pt.
    yazi.setPointSizeF(yazi.pointSizeF() * olcek);
    yazi.setWeight(QFont::DemiBold);
    etiket->setFont(yazi);
    return etiket;
}

QLabel* bolum(const QString& metin) {
    auto* etiket = new QLabel(metin);
    QFont yazi = etiket->font();
    yazi.setWeight(QFont::DemiBold);
    etiket->setFont(yazi);
    etiket->setContentsMargins(2, 10, 0, 0);
    return etiket;
}

QFont es_aralikli(const QFont& yazi) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSizeF(yazi.pointSizeF() * 0.95);
    return f;
}

void KenarCubugu::paintEvent(QPaintEvent*) {
    QPainter boya(this);
    const QColor zemin = palette().color(QPalette::Window);
    // The factors are percentages of brightness: a grey of 240 darkens to about 230, a grey of 40
    // lightens to about 47.
    boya.fillRect(rect(), bilesenler::koyu_mu(palette()) ? zemin.lighter(118) : zemin.darker(104));
}

Sayfa::Sayfa(const QString& baslik_metni, const QString& aciklama_metni) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    viewport()->setBackgroundRole(QPalette::Window);
    auto* ic = new QWidget;
    ic->setBackgroundRole(QPalette::Window);
    duzen_ = new QVBoxLayout(ic);
    duzen_->setContentsMargins(32, 28, 32, 28);
    duzen_->setSpacing(10);
    // Qualified because the member `baslik()` hides the free function inside this class.
    baslik_ = iskelet::baslik(baslik_metni);
    duzen_->addWidget(baslik_);
    aciklama_ = bilesenler::ikincil(new QLabel(aciklama_metni));
    // In the layout first: shown while it still has no parent, the label would open as a window of its own.
    duzen_->addWidget(aciklama_);
    aciklama_->setVisible(!aciklama_metni.isEmpty());
    duzen_->addSpacing(6);
    setWidget(ic);
}

void Sayfa::bitir() {
    duzen_->addStretch(1);
}

} // namespace ormivast::arayuz::iskelet
