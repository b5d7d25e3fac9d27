#pragma once

// The painted buttons: the rounded text button (`Dugme`, primary or secondary), the close cross of a frameless card
// (`Kapat`) and the flat entry of a window's sidebar (`GezinmeDugmesi`). Each paints itself with a QPainter from its
// palette and from the token set in force, read at every paint, so a light/dark switch shows at the next repaint.

#include <QAbstractButton>
#include <QString>

namespace ormivast::arayuz::bilesenler {

// A rounded push button. The primary variant (`birincil`) is filled with the accent and drawn in a demi-bold copy of
// its font; the secondary one is outlined. With `odak` false it never takes the keyboard focus (neither by Tab nor by
// a click), for windows that must leave the focus where the user is typing. Return and Enter click a focused button
// and go no further, so a dialog's default button is not triggered. Users connect to `clicked`.
class Dugme : public QAbstractButton {
    Q_OBJECT
public:
    explicit Dugme(const QString& metin, bool birincil = false, QWidget* ebeveyn = nullptr, bool odak = true);

    bool birincil() const noexcept { return birincil_; }

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* olay) override;
    void paintEvent(QPaintEvent* olay) override;

private:
    bool birincil_;
};

// The 26 × 26 close cross: a circle under the pointer, no pressed look, never the focus. Users connect to `clicked`
// and may set a tool tip.
class Kapat : public QAbstractButton {
    Q_OBJECT
public:
    explicit Kapat(QWidget* ebeveyn = nullptr);

protected:
    void paintEvent(QPaintEvent* olay) override;
};

// One entry of a sidebar: checkable and auto-exclusive, flat at rest, a soft fill under the pointer, a stronger fill
// with an accent bar and semi-bold text when checked. No focus ring.
class GezinmeDugmesi : public QAbstractButton {
    Q_OBJECT
public:
    explicit GezinmeDugmesi(const QString& metin, QWidget* ebeveyn = nullptr);

    // Measured in the entry's own font, also while it is checked and drawn semi-bold.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* olay) override;
};

} // namespace ormivast::arayuz::bilesenler
