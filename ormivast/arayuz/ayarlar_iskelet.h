#pragma once

// The pieces the settings window builds its sidebar and pages from: the title and section-heading labels, the
// tinted sidebar surface and the scrollable page frame. They fix the window's type scale (page titles at 1.6 times
// the default point size, the sidebar's product name at 1.15 times, section headings demi-bold at the default size),
// the page margins and the sidebar's tint. They hold no state beyond their own widgets and emit nothing; colours come
// from the palette at paint time, so a theme change shows at the next repaint.

#include <QScrollArea>
#include <QString>
#include <QWidget>

class QFont;
class QLabel;
class QVBoxLayout;

namespace ormivast::arayuz::iskelet {

// Milliseconds between the last edit of the custom terms and their hand-over.
inline constexpr int KAYDETME_MS = 700;
// The most event rows the Activity page lists, newest first.
inline constexpr int TABLO_SATIR = 200;

// The pages by index: their place in the page stack, the id of their sidebar entry, their shortcut's number less one.
enum SayfaNo : int { GENEL = 0, ALGILAMA = 1, SOZLUK = 2, OLAYLAR = 3 };
inline constexpr int SAYFA_SAYISI = 4;

// A new label (no parent) showing `metin` in its own default font scaled by `olcek`, demi-bold.
QLabel* baslik(const QString& metin, double olcek = 1.6);

// A section heading between panels: demi-bold at the default size, 10 px of room above it.
QLabel* bolum(const QString& metin);

// The system's fixed-pitch font at 0.95 times the point size of `yazi`, for example values inside running text.
QFont es_aralikli(const QFont& yazi);

// The sidebar's surface: the window colour one tint step lighter on a dark palette, darker on a light one. The
// owner gives it its width and layout.
class KenarCubugu : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* olay) override;
};

// A page of the settings window: a frameless scroll area whose inner widget stacks the title, the description (muted,
// word-wrapped, hidden when empty), a 6 px gap and then whatever the page adds to `duzen`. The page scrolls only
// when its content is taller than the room it gets.
class Sayfa : public QScrollArea {
    Q_OBJECT
public:
    explicit Sayfa(const QString& baslik, const QString& aciklama = {});

    QVBoxLayout* duzen() const noexcept { return duzen_; }
    QLabel* baslik() const noexcept { return baslik_; }
    QLabel* aciklama() const noexcept { return aciklama_; }

    // Ends the content with a stretch, so that it stays at the top of a taller page. Called once, after the last
    // widget, by pages without a part that should take the free height.
    void bitir();

private:
    QVBoxLayout* duzen_;
    QLabel* baslik_;
    QLabel* aciklama_;
};

} // namespace ormivast::arayuz::iskelet
