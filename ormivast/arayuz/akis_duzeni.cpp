/*
 * Flows items into rows, each at its size hint, and reports the height that takes for a given
 * width. `diz` does both jobs: `heightForWidth` runs it to measure and `setGeometry` to place, so
 * the two cannot disagree. The items belong to the layout until `takeAt` hands one back.
 */
#include "ormivast/arayuz/akis_duzeni.h"

#include <QWidget>
#include <algorithm>

namespace ormivast::arayuz {

AkisDuzeni::AkisDuzeni(int aralik, QWidget* ebeveyn) : QLayout(ebeveyn), aralik_(aralik) {
    setContentsMargins(0, 0, 0, 0);
}

AkisDuzeni::~AkisDuzeni() {
    qDeleteAll(ogeler_);
}

void AkisDuzeni::addItem(QLayoutItem* oge) {
    ogeler_.append(oge);
}

int AkisDuzeni::count() const {
    return static_cast<int>(ogeler_.size());
}

QLayoutItem* AkisDuzeni::itemAt(int i) const {
    return i >= 0 && i < ogeler_.size() ? ogeler_.at(i) : nullptr;
}

QLayoutItem* AkisDuzeni::takeAt(int i) {
    return i >= 0 && i < ogeler_.size() ? ogeler_.takeAt(i) : nullptr;
}

Qt::Orientations AkisDuzeni::expandingDirections() const {
    return {};
}

bool AkisDuzeni::hasHeightForWidth() const {
    return true;
}

int AkisDuzeni::heightForWidth(int genislik) const {
    return diz(QRect(0, 0, genislik, 0), false);
}

QSize AkisDuzeni::minimumSize() const {
    // Wide enough for the widest item alone; the height of several rows comes from
    // `heightForWidth`.
    QSize en(0, 0);
    for (const QLayoutItem* oge : ogeler_)
        en = en.expandedTo(oge->minimumSize());
    const QMargins k = contentsMargins();
    return en + QSize(k.left() + k.right(), k.top() + k.bottom());
}

QSize AkisDuzeni::sizeHint() const {
    return minimumSize();
}

void AkisDuzeni::setGeometry(const QRect& alan) {
    QLayout::setGeometry(alan);
    diz(alan, true);
}

int AkisDuzeni::diz(const QRect& alan, bool yerlestir) const {
    const QRect ic = alan.marginsRemoved(contentsMargins());
    int x = ic.x();
    int y = ic.y();
    int satir = 0;
    for (QLayoutItem* oge : ogeler_) {
        if (oge->isEmpty())
            continue;
        const QSize boyut = oge->sizeHint();
        // The first item of a row never wraps, however wide. QRect's right() is x + width - 1,
        // hence the + 1. With width 100, spacing 8 and items 40 wide, the second ends at 88 and
        // the third would end at 136, so it wraps.
        if (x > ic.x() && x + boyut.width() > ic.right() + 1) {
            x = ic.x();
            y += satir + aralik_;
            satir = 0;
        }
        if (yerlestir)
            oge->setGeometry(QRect(QPoint(x, y), boyut));
        x += boyut.width() + aralik_;
        satir = std::max(satir, boyut.height());
    }
    const QMargins k = contentsMargins();
    return y + satir - alan.y() + k.bottom();
}

} // namespace ormivast::arayuz
