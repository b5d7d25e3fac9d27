#pragma once

// The theme's style on the Fusion path: Fusion, with the frames of check boxes, item-view checks and radio buttons
// drawn again in the muted text colour. Fusion's own frame is a darkened background shade that cannot be seen in
// the dark set and reaches only 1.9:1 in the light one; a control's boundary needs at least 3:1.

#include <QProxyStyle>

namespace ormivast::arayuz::draventi_tema {

class DraventiStili : public QProxyStyle {
    Q_OBJECT

public:
    // Takes ownership of `taban`, the Fusion style.
    explicit DraventiStili(QStyle* taban);

    void drawPrimitive(PrimitiveElement oge, const QStyleOption* secenek, QPainter* boyaci,
                       const QWidget* widget = nullptr) const override;
};

} // namespace ormivast::arayuz::draventi_tema
