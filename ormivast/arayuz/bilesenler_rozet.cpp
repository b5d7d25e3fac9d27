/*
 * The constructor fixes all that the pill shows, its colour, two texts, two fonts and size, and
 * painting only reads those values back. Size and painting share one set of horizontal offsets, so
 * a change to an offset in one place needs the matching change in the other.
 */
#include "ormivast/arayuz/bilesenler_rozet.h"

#include "ormivast/arayuz/koruma.h"
#include "ormivast/arayuz/simgeler.h"

#include <QPainter>

namespace ormivast::arayuz::bilesenler {

Rozet::Rozet(const QString& metin, long long sayi, std::optional<QColor> renk, QWidget* ebeveyn)
    : QWidget(ebeveyn), renk_(renk ? *renk : simgeler::renk(QStringLiteral("uyari"))), metin_(metin),
      sayi_(QString::number(sayi)) {
    QFont yazi = font();
    // A font sized in pixels has no point size (-1): scale its pixel size instead.
    if (yazi.pointSizeF() > 0)
        yazi.setPointSizeF(yazi.pointSizeF() * 0.92);
    else if (yazi.pixelSize() > 0)
        yazi.setPixelSize(std::max(1, qRound(yazi.pixelSize() * 0.92)));
    setFont(yazi);
    // Copied after setFont, so the bold font starts from the reduced size.
    kalin_ = font();
    kalin_.setBold(true);
    // Worked out once: a later setFont leaves the size alone.
    const QFontMetrics olcu(font());
    // The 36 covers what painting keeps free: the text area starts at 19.5 and ends 9.5 before the
    // right edge, 29 in all, which leaves 7 between text and count.
    setFixedSize(olcu.horizontalAdvance(metin_) + QFontMetrics(kalin_).horizontalAdvance(sayi_) + 36,
                 olcu.height() + 10);
}

void Rozet::paintEvent(QPaintEvent*) {
    korumali([&] {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF alan = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor arka = renk_;
        arka.setAlpha(38);
        p.setPen(Qt::NoPen);
        p.setBrush(arka);
        p.drawRoundedRect(alan, alan.height() / 2, alan.height() / 2);
        p.setBrush(renk_);
        p.drawEllipse(QRectF(6.5, alan.center().y() - 3.5, 7, 7));
        p.setPen(palette().color(QPalette::WindowText));
        const QRectF metin_alani = alan.adjusted(19, 0, -9, 0);
        p.setFont(font());
        p.drawText(metin_alani, Qt::AlignLeft | Qt::AlignVCenter, metin_);
        p.setFont(kalin_);
        p.drawText(metin_alani, Qt::AlignRight | Qt::AlignVCenter, sayi_);
    });
}

} // namespace ormivast::arayuz::bilesenler
