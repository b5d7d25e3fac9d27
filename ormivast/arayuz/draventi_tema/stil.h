#pragma once

// The theme's style on the Fusion path: Fusion, with the frames of check boxes, item-view checks and radio buttons
// drawn again in the muted text colour. Fusion's own frame is a darkened background shade that cannot be seen in
// the dark set and reaches only 1.9:1 in the light one; a control's boundary needs at least 3:1. Disabled text is
// not etched: the etch is drawn in the palette's Light colour, which the theme leaves unset, so in the dark set a
// disabled menu entry stood out brighter than the enabled ones.

#include <QProxyStyle>

namespace ormivast::arayuz::draventi_tema {

class DraventiStili : public QProxyStyle {
    Q_OBJECT

public:
    // Takes ownership of `taban`, the Fusion style.
    explicit DraventiStili(QStyle* taban);

    void drawPrimitive(PrimitiveElement oge, const QStyleOption* secenek, QPainter* boyaci,
                       const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint ipucu, const QStyleOption* secenek = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* donus = nullptr) const override;
};

} // namespace ormivast::arayuz::draventi_tema
