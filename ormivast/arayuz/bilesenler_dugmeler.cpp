/*
 * Paints and sizes three buttons that leave clicking and checking to QAbstractButton; only `Dugme`
 * adds key handling. Each paintEvent asks the button for the states it shows, so no look is stored
 * between paints. WA_Hover, set in every constructor, makes Qt repaint when the pointer enters or
 * leaves; without it the hover fills would not follow the pointer.
 */
#include "ormivast/arayuz/bilesenler_dugmeler.h"

#include "ormivast/arayuz/bilesenler.h"
#include "ormivast/arayuz/draventi_tema/tema.h"
#include "ormivast/arayuz/koruma.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace ormivast::arayuz::bilesenler {

namespace {

QColor saydam(QColor renk, int alfa) {
    renk.setAlpha(alfa);
    return renk;
}

} // namespace

Dugme::Dugme(const QString& metin, bool birincil, QWidget* ebeveyn, bool odak)
    : QAbstractButton(ebeveyn), birincil_(birincil) {
    setText(metin);
    setAccessibleName(metin);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(odak ? Qt::StrongFocus : Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    // The heavier font is set on the widget itself, so `sizeHint` measures the same demi-bold text
    // that is painted.
    if (birincil_) {
        QFont yazi = font();
        yazi.setWeight(QFont::DemiBold);
        setFont(yazi);
    }
}

QSize Dugme::sizeHint() const {
    const QFontMetrics olcu = fontMetrics();
    // A text 40 px wide gives max(84, 72) = 84; one 100 px wide gives 132, which leaves 16 px on
    // each side of the centred text.
    return {std::max(84, olcu.horizontalAdvance(text()) + 32), olcu.height() + 14};
}

void Dugme::keyPressEvent(QKeyEvent* olay) {
    // Accepted here, the key never reaches the window, so a dialog's default button stays untouched.
    if (olay->key() == Qt::Key_Return || olay->key() == Qt::Key_Enter) {
        // Shows the button pressed for a moment and emits `clicked` on release, so the slots run
        // after this handler has returned.
        animateClick();
        olay->accept();
        return;
    }
    QAbstractButton::keyPressEvent(olay);
}

void Dugme::paintEvent(QPaintEvent*) {
    korumali([&] {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPalette& pal = palette();
        const QPainterPath sekil = yuvarlak(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6);
        const bool ustunde = underMouse();
        const bool basili = isDown();
        QColor yazi_rengi;
        if (birincil_) {
            // The tokens have no disabled form: a disabled primary button keeps the accent.
            QColor dolgu = vurgu();
            // Pressed is tested before hover, because a button held down by the mouse is normally
            // under the pointer too.
            if (basili)
                dolgu = dolgu.darker(115);
            else if (ustunde)
                dolgu = dolgu.lighter(112);
            p.fillPath(sekil, dolgu);
            yazi_rengi = draventi_tema::renk(draventi_tema::etkin_belirtecler().vurgu_dolgu_metin);
        } else {
            const QColor metin = pal.color(QPalette::WindowText);
            // Alpha 40 when pressed, 20 under the pointer; at rest nothing is filled and only the
            // outline shows.
            if (basili || ustunde)
                p.fillPath(sekil, saydam(metin, basili ? 40 : 20));
            p.strokePath(sekil, QPen(saydam(metin, 70), 1));
            yazi_rengi = pal.color(QPalette::ButtonText);
        }
        p.setPen(yazi_rengi);
        p.drawText(rect(), Qt::AlignCenter, text());
        if (hasFocus())
            odak_halkasi(p, pal, sekil);
    });
}

Kapat::Kapat(QWidget* ebeveyn) : QAbstractButton(ebeveyn) {
    setFixedSize(26, 26);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void Kapat::paintEvent(QPaintEvent*) {
    korumali([&] {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPalette& pal = palette();
        const bool ustunde = underMouse();
        const QRectF alan(rect());
        if (ustunde) {
            p.setPen(Qt::NoPen);
            p.setBrush(saydam(pal.color(QPalette::WindowText), 28));
            p.drawEllipse(alan);
        }
        QPen kalem(pal.color(ustunde ? QPalette::WindowText : QPalette::PlaceholderText), 1.4);
        kalem.setCapStyle(Qt::RoundCap);
        p.setPen(kalem);
        p.setBrush(Qt::NoBrush);
        // In the fixed 26 × 26 size the centre is (13, 13), so both strokes run between 8.5 and
        // 17.5 on each axis, well inside the hover circle.
        const QPointF c = alan.center();
        constexpr qreal y = 4.5;
        p.drawLine(QPointF(c.x() - y, c.y() - y), QPointF(c.x() + y, c.y() + y));
        p.drawLine(QPointF(c.x() - y, c.y() + y), QPointF(c.x() + y, c.y() - y));
    });
}

GezinmeDugmesi::GezinmeDugmesi(const QString& metin, QWidget* ebeveyn) : QAbstractButton(ebeveyn) {
    setText(metin);
    setCheckable(true);
    // Exclusivity holds among buttons with the same parent, so the entries of one sidebar must be
    // siblings.
    setAutoExclusive(true);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

QSize GezinmeDugmesi::sizeHint() const {
    const QFontMetrics olcu = fontMetrics();
    // Painting takes 23 px of the width for insets, so of these 40 px 17 remain as room for the
    // wider demi-bold text of a checked entry.
    return {olcu.horizontalAdvance(text()) + 40, olcu.height() + 16};
}

void GezinmeDugmesi::paintEvent(QPaintEvent*) {
    korumali([&] {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPalette& pal = palette();
        // The 1.5 px at top and bottom keep the fills of two entries stacked without spacing 3 px
        // apart.
        const QRectF alan = QRectF(rect()).adjusted(0.5, 1.5, -0.5, -1.5);
        const bool secili = isChecked();
        // Pressing has no look of its own; a checked entry under the pointer looks as it does without it.
        if (secili || underMouse())
            p.fillPath(yuvarlak(alan, 6), saydam(pal.color(QPalette::WindowText), secili ? 22 : 11));
        // A copy: the weight changes for this paint only, so checking an entry alters neither its
        // own font nor its size hint.
        QFont yazi = font();
        if (secili) {
            p.setPen(Qt::NoPen);
            p.setBrush(vurgu_ince());
            // The bar is 3 px wide and 16 high, centred by starting 8 px above the middle; the
            // text begins 14 px from the same edge, 11 px clear of it.
            p.drawRoundedRect(QRectF(alan.left(), alan.center().y() - 8, 3, 16), 1.5, 1.5);
            yazi.setWeight(QFont::DemiBold);
        }
        p.setFont(yazi);
        p.setPen(pal.color(QPalette::WindowText));
        p.drawText(alan.adjusted(14, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
    });
}

} // namespace ormivast::arayuz::bilesenler
