#pragma once

// A layout that sets its widgets left to right at their size hints and starts a new row where the next one would
// not fit, so a row of badges never makes a page wider than its window.

#include <QLayout>
#include <QList>

namespace ormivast::arayuz {

class AkisDuzeni : public QLayout {
public:
    // `aralik`: the room between two items, across and between rows.
    explicit AkisDuzeni(int aralik, QWidget* ebeveyn = nullptr);
    ~AkisDuzeni() override;

    void addItem(QLayoutItem* oge) override;
    int count() const override;
    QLayoutItem* itemAt(int i) const override;
    QLayoutItem* takeAt(int i) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int genislik) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& alan) override;

private:
    // Places the items in `alan` (only measures when `yerlestir` is false); returns the height used.
    int diz(const QRect& alan, bool yerlestir) const;

    QList<QLayoutItem*> ogeler_;
    int aralik_;
};

} // namespace ormivast::arayuz
