#pragma once

// Option lists and counts on card surfaces: the rounded `Panel` that stacks rows with hairlines between them, the
// setting row `AyarSatiri` (title and muted description at the left, the control at the right) and the summary card
// `OzetKarti` (a big number, a caption and a coloured dot). Colours come from the palette at paint time; nothing is
// cached but the summary card's dot colour.

#include <QColor>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace ormivast::arayuz::bilesenler {

namespace detail {
// The hairline between two rows of a panel: 1 px high, stopping 16 px short of both sides. Only `Panel` makes it.
class Cizgi : public QWidget {
    Q_OBJECT
public:
    Cizgi();

protected:
    void paintEvent(QPaintEvent* olay) override;
};
} // namespace detail

// A rounded card surface stacking rows top to bottom, flush (margins and spacing 0), a hairline between every two.
class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget* ebeveyn = nullptr);

    // Appends `widget` at the bottom (the panel becomes its parent) and returns it.
    template <class W> W* ekle(W* widget) {
        ekle_(widget);
        return widget;
    }

protected:
    void paintEvent(QPaintEvent* olay) override;

private:
    void ekle_(QWidget* widget);

    QVBoxLayout* duzen_;
};

// One option row. The row becomes the parent of `kontrol`; the owner keeps its own pointer to it. The control's
// accessible name and description are set once, from the texts given here. An empty description is hidden.
class AyarSatiri : public QWidget {
    Q_OBJECT
public:
    AyarSatiri(const QString& baslik, const QString& aciklama, QWidget* kontrol, QWidget* ebeveyn = nullptr);

    // The two labels; the owner may change their text, font or visibility later.
    QLabel* baslik() const noexcept { return baslik_; }
    QLabel* aciklama() const noexcept { return aciklama_; }

private:
    QLabel* baslik_;
    QLabel* aciklama_;
};

// A count on a small card: the number (`sayi`, "0" until the owner sets its text) over a muted caption, and a dot of
// the given colour near the top right corner.
class OzetKarti : public QWidget {
    Q_OBJECT
public:
    OzetKarti(const QString& etiket, const QColor& renk, QWidget* ebeveyn = nullptr);

    QLabel* sayi() const noexcept { return sayi_; }
    QLabel* etiket() const noexcept { return etiket_; }
    const QColor& renk() const noexcept { return renk_; }

protected:
    void paintEvent(QPaintEvent* olay) override;

private:
    QColor renk_;
    QLabel* sayi_;
    QLabel* etiket_;
};

} // namespace ormivast::arayuz::bilesenler
