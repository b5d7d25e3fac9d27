#pragma once

// The program's own painted widgets and the rules they share. None of them carries a style sheet: each paints
// itself with a QPainter, antialiased, reading colours at paint time from its own palette (by role, in the colour
// group of its state) or from the token set in force, so a light/dark switch shows at the next repaint. Accents
// come from the tokens, not the palette, so they keep their colour in a window that is never active. Outlines lie
// on the widget's rectangle inset by 0.5 px, so that 1-px strokes fall on pixel centres.

#include <QColor>
#include <QPainterPath>
#include <QPalette>
#include <QRectF>

class QLabel;
class QPainter;
class QWidget;

namespace ormivast::arayuz::bilesenler {

// Marks a secondary label: muted text colour (PlaceholderText) and word wrap. Returns the same label.
QLabel* ikincil(QLabel* etiket);

// The accent for small text and fills: the `vurgu_dolgu` token of the set in force. A palette may be passed; it is
// not read.
QColor vurgu();
QColor vurgu(const QPalette& pal);
// The thin accent (selection bar, focus marks): the `vurgu` token of the set in force.
QColor vurgu_ince();

// True when the palette's Window colour (its current group) has a lightness below 128.
bool koyu_mu(const QPalette& pal);

// Strokes the keyboard focus ring along `yol` in the palette's WindowText at alpha 210, 1.6 px; the painter's
// state is as it was afterwards.
void odak_halkasi(QPainter& boyaci, const QPalette& pal, const QPainterPath& yol);

// One rectangle with corners of radius `yaricap` on both axes.
QPainterPath yuvarlak(const QRectF& alan, qreal yaricap);

// The card surface colour: Base in a light palette, Window lighter by factor 135 in a dark one.
QColor yuzey(const QPalette& pal);

// Paints a card surface over the whole of `widget` with `boyaci`, a painter just opened on it in the widget's paint
// handler: the rounded outline (radius `yaricap`) filled with `yuzey` and stroked with Mid at alpha 90, 1 px.
// Leaves the painter antialiased, with that border pen and no brush, for the caller's content.
void yuzey_ciz(QPainter& boyaci, const QWidget& widget, qreal yaricap = 8);

} // namespace ormivast::arayuz::bilesenler

// The painted widgets themselves.
#include "ormivast/arayuz/bilesenler_anahtar.h"
#include "ormivast/arayuz/bilesenler_dugmeler.h"
#include "ormivast/arayuz/bilesenler_panel.h"
#include "ormivast/arayuz/bilesenler_rozet.h"
