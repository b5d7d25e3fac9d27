/*
 * Supplies the colours, paths and strokes the painted widgets draw with. Accents are looked up in
 * the token set at each call, while surfaces, borders and the focus ring take theirs from a
 * palette. `yuzey_ciz` joins `yuvarlak` and `yuzey` into a finished card background.
 */
#include "ormivast/arayuz/bilesenler.h"

#include "ormivast/arayuz/draventi_tema/tema.h"

#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace ormivast::arayuz::bilesenler {

namespace dt = draventi_tema;

QLabel* ikincil(QLabel* etiket) {
    etiket->setForegroundRole(QPalette::PlaceholderText);
    etiket->setWordWrap(true);
    return etiket;
}

QColor vurgu() {
    return dt::renk(dt::etkin_belirtecler().vurgu_dolgu);
}

QColor vurgu(const QPalette&) {
    return vurgu();
}

QColor vurgu_ince() {
    return dt::renk(dt::etkin_belirtecler().vurgu);
}

bool koyu_mu(const QPalette& pal) {
    return pal.color(QPalette::Window).lightness() < 128;
}

void odak_halkasi(QPainter& boyaci, const QPalette& pal, const QPainterPath& yol) {
    boyaci.save();
    QColor renk = pal.color(QPalette::WindowText);
    renk.setAlpha(210);
    boyaci.setPen(QPen(renk, 1.6));
    boyaci.setBrush(Qt::NoBrush);
    boyaci.drawPath(yol);
    boyaci.restore();
}

QPainterPath yuvarlak(const QRectF& alan, qreal yaricap) {
    QPainterPath yol;
    yol.addRoundedRect(alan, yaricap, yaricap, Qt::AbsoluteSize);
    return yol;
}

QColor yuzey(const QPalette& pal) {
    // `lighter` scales the brightness by 135/100: a grey Window of 40 gives 54, while pure black
    // stays black and the card then shows by its border alone.
    return koyu_mu(pal) ? pal.color(QPalette::Window).lighter(135) : pal.color(QPalette::Base);
}

void yuzey_ciz(QPainter& boyaci, const QWidget& widget, qreal yaricap) {
    boyaci.setRenderHint(QPainter::Antialiasing);
    const QPainterPath yol = yuvarlak(QRectF(widget.rect()).adjusted(0.5, 0.5, -0.5, -0.5), yaricap);
    // fillPath leaves the brush as it was (none on a fresh painter).
    boyaci.fillPath(yol, yuzey(widget.palette()));
    // The fill above needs no pen; this one is set afterwards and stays on the painter when the
    // function returns.
    QColor kenar = widget.palette().color(QPalette::Mid);
    kenar.setAlpha(90);
    boyaci.setPen(kenar);
    boyaci.drawPath(yol);
}

} // namespace ormivast::arayuz::bilesenler
