/*
 * The base style does the full drawing, and for three indicator elements a one-pixel frame is then
 * laid over its result. Other elements and other style hints pass through unchanged.
 */
#include "ormivast/arayuz/draventi_tema/stil.h"

#include "ormivast/arayuz/draventi_tema/tema.h"

#include <QPainter>
#include <QStyleOption>

namespace ormivast::arayuz::draventi_tema {

namespace {
constexpr int SOLUK_ALFA = 110; // the frame of a disabled control stays faint
} // namespace

DraventiStili::DraventiStili(QStyle* taban) : QProxyStyle(taban) {}

int DraventiStili::styleHint(StyleHint ipucu, const QStyleOption* secenek, const QWidget* widget,
                             QStyleHintReturn* donus) const {
    if (ipucu == SH_EtchDisabledText)
        return 0;
    return QProxyStyle::styleHint(ipucu, secenek, widget, donus);
}

void DraventiStili::drawPrimitive(PrimitiveElement oge, const QStyleOption* secenek, QPainter* boyaci,
                                  const QWidget* widget) const {
    // Must come first: the new frame has to cover the base style's outline, while the check mark
    // and fill inside stay visible.
    QProxyStyle::drawPrimitive(oge, secenek, boyaci, widget);
    const bool radyo = oge == PE_IndicatorRadioButton;
    if (!radyo && oge != PE_IndicatorCheckBox && oge != PE_IndicatorItemViewItemCheck)
        return;
    // Read on every paint, so that the frame follows a scheme change without a new style.
    QColor renk_ = renk(etkin_belirtecler().metin_soluk);
    if (!(secenek->state & State_Enabled))
        renk_.setAlpha(SOLUK_ALFA);
    boyaci->save();
    boyaci->setPen(QPen(renk_, 1));
    boyaci->setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle's width and height; with the 1
    // taken off, a 16 x 16 indicator is framed within its own 16 pixels.
    const QRect alan = secenek->rect.adjusted(0, 0, -1, -1);
    if (radyo) {
        boyaci->setRenderHint(QPainter::Antialiasing);
        boyaci->drawEllipse(alan);
    } else {
        boyaci->drawRect(alan);
    }
    boyaci->restore();
}

} // namespace ormivast::arayuz::draventi_tema
