/*
 * Builds cards from layouts and labels: stacked rows, a single option row and a number card.
 * `Panel` and `OzetKarti` paint their background in their own paintEvent, and Qt then draws the
 * child widgets over it; `AyarSatiri` paints nothing itself, so the surface behind it shows.
 * Children belong to their Qt parents, which delete them.
 */
#include "ormivast/arayuz/bilesenler_panel.h"

#include "ormivast/arayuz/bilesenler.h"
#include "ormivast/arayuz/koruma.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

namespace ormivast::arayuz::bilesenler {

namespace detail {

Cizgi::Cizgi() {
    setFixedHeight(1);
}

void Cizgi::paintEvent(QPaintEvent*) {
    korumali([&] {
        QColor renk = palette().color(QPalette::Mid);
        renk.setAlpha(70);
        QPainter p(this);
        p.fillRect(rect().adjusted(16, 0, -16, 0), renk);
    });
}

} // namespace detail

Panel::Panel(QWidget* ebeveyn) : QWidget(ebeveyn), duzen_(new QVBoxLayout(this)) {
    duzen_->setContentsMargins(0, 0, 0, 0);
    duzen_->setSpacing(0);
}

void Panel::ekle_(QWidget* widget) {
    // The count covers lines as well as rows: the first row goes in alone, each later one brings a
    // line before it, so three rows make five items.
    if (duzen_->count() > 0)
        duzen_->addWidget(new detail::Cizgi);
    duzen_->addWidget(widget);
}

void Panel::paintEvent(QPaintEvent*) {
    korumali([&] {
        QPainter p(this);
        yuzey_ciz(p, *this);
    });
}

AyarSatiri::AyarSatiri(const QString& baslik, const QString& aciklama, QWidget* kontrol, QWidget* ebeveyn)
    : QWidget(ebeveyn), baslik_(new QLabel(baslik, this)), aciklama_(ikincil(new QLabel(aciklama, this))) {
    auto* metinler = new QVBoxLayout;
    metinler->setSpacing(2);
    metinler->addWidget(baslik_);
    metinler->addWidget(aciklama_);
    auto* duzen = new QHBoxLayout(this);
    duzen->setContentsMargins(16, 12, 16, 12);
    duzen->setSpacing(16);
    duzen->addLayout(metinler, 1);
    // A hidden label takes no room in the layout, so the title gets the whole height without the 2
    // px gap.
    if (aciklama.isEmpty())
        aciklama_->hide();
    if (kontrol) {
        duzen->addWidget(kontrol, 0, Qt::AlignVCenter);
        kontrol->setAccessibleName(baslik);
        kontrol->setAccessibleDescription(aciklama);
    }
}

OzetKarti::OzetKarti(const QString& etiket, const QColor& renk, QWidget* ebeveyn)
    : QWidget(ebeveyn), renk_(renk), sayi_(new QLabel(QStringLiteral("0"), this)),
      etiket_(ikincil(new QLabel(etiket, this))) {
    // A font is sized in points or in pixels, and the measure not in use reads -1, so only the
    // valid one is scaled: 10 pt becomes 21 pt, 12 px becomes 25 px.
    QFont yazi = sayi_->font();
    if (yazi.pointSizeF() > 0)
        yazi.setPointSizeF(yazi.pointSizeF() * 2.1);
    else if (yazi.pixelSize() > 0)
        yazi.setPixelSize(qRound(yazi.pixelSize() * 2.1));
    yazi.setWeight(QFont::DemiBold);
    sayi_->setFont(yazi);
    auto* duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(18, 14, 16, 14);
    duzen->setSpacing(0);
    duzen->addWidget(sayi_);
    duzen->addWidget(etiket_);
}

void OzetKarti::paintEvent(QPaintEvent*) {
    korumali([&] {
        QPainter p(this);
        yuzey_ciz(p, *this);
        p.setPen(Qt::NoPen);
        p.setBrush(renk_);
        // Placed from the current width, so the dot follows a resize; with radius 4 it spans 14 to
        // 22 px from the top and right edges.
        p.drawEllipse(QPointF(width() - 18, 18), 4, 4);
    });
}

} // namespace ormivast::arayuz::bilesenler
