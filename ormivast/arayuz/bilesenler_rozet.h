#pragma once

// The finding pill: a softly tinted pill with a dot at the left, a finding type's display text and its count in
// bold at the right.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <optional>

namespace ormivast::arayuz::bilesenler {

// A passive pill of fixed size, worked out once from the font it is built with. Without `renk` its colour is the
// warning state colour of the token set in force when it is made; it keeps that colour after a light/dark switch
// (only the text follows the palette). An alpha in `renk` applies to the dot; the background is always at alpha 38.
class Rozet : public QWidget {
    Q_OBJECT
public:
    Rozet(const QString& metin, long long sayi, std::optional<QColor> renk = std::nullopt, QWidget* ebeveyn = nullptr);

    const QColor& renk() const noexcept { return renk_; }

protected:
    void paintEvent(QPaintEvent* olay) override;

private:
    QColor renk_;
    QString metin_;
    QString sayi_;
    QFont kalin_;
};

} // namespace ormivast::arayuz::bilesenler
