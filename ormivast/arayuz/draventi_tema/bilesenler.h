#pragma once

// The theme's text steps and its three style-sheet components: the card, the statistic box and the primary button.
// They are the only widgets that carry style sheets; each builds its sheet from the token set in force and builds
// it again on every theme change. A window holds at most one primary button.

#include <QFrame>
#include <QPushButton>
#include <QString>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace ormivast::arayuz::draventi_tema {

namespace bilesenler {
// A copy of the widget's font with the heading step (14 pt, bold) or the subheading step (11 pt, bold); the widget
// keeps its own font until the caller sets the returned one.
QFont baslik_yazisi(const QWidget& kaynak);
QFont alt_baslik_yazisi(const QWidget& kaynak);

namespace detail {
// A copy of the widget's font: the point size set when `punto` has one, the bold flag always set to `kalin`.
QFont yazi(const QWidget& kaynak, std::optional<int> punto, bool kalin);
} // namespace detail
} // namespace bilesenler

// A card: a framed secondary surface with rounded corners, an optional subheading and a vertical layout (margins
// 16, spacing 8) for its content.
class Kart : public QFrame {
    Q_OBJECT

public:
    explicit Kart(const QString& baslik = {}, QWidget* ebeveyn = nullptr);

    // Sets the title's text; nothing when the card was made without a title.
    void baslik_ayarla(const QString& metin);

    QVBoxLayout* const duzen;
    QLabel* const baslik_etiketi; // nullptr when the card has no title

private slots:
    void boya();
};

// A card with a big value ("--" until set) over a muted description.
class IstatistikKutusu : public Kart {
    Q_OBJECT

public:
    explicit IstatistikKutusu(const QString& aciklama = {}, QWidget* ebeveyn = nullptr);

    // Shows `deger` and sets the box's tool tip to `ipucu` (an empty one removes it).
    void ayarla(const QString& deger, const QString& ipucu = {});
    void aciklama_ayarla(const QString& metin);

    QLabel* const deger;
    QLabel* const aciklama;

private slots:
    void aciklama_boya();
};

// The primary action of a window: text on the accent fill.
class BirincilDugme : public QPushButton {
    Q_OBJECT

public:
    explicit BirincilDugme(const QString& metin = {}, QWidget* ebeveyn = nullptr);

private slots:
    void boya();
};

} // namespace ormivast::arayuz::draventi_tema
