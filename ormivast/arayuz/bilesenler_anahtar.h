#pragma once

// The on/off switch: a pill-shaped track with a knob that slides from the left (off) to the right (on).

#include <QAbstractButton>

class QVariantAnimation;

namespace ormivast::arayuz::bilesenler {

// A checkable 44 × 24 switch. A change by the user (click, Space) slides the knob over 140 ms with an out-cubic
// curve; it jumps when the switch is not visible or Windows has its animation effects off. `setChecked` (through
// this class or any base pointer) moves the knob the same way when it changes the state and reports it; with the
// switch's signals blocked, or with the state it already has, it puts the knob at its end at once (a slide already
// running towards that end carries on to it).
// It reports through the inherited `toggled`; its own slide is connected first, so it runs before any user's slot.
class Anahtar : public QAbstractButton {
    Q_OBJECT
public:
    explicit Anahtar(QWidget* ebeveyn = nullptr);

    // The knob's place: 0 at the off end, 1 at the on end, in between only while it slides.
    double konum() const noexcept { return konum_; }

protected:
    void checkStateSet() override;
    void nextCheckState() override;
    void paintEvent(QPaintEvent* olay) override;

private:
    void konum_ayarla(double deger);
    void kaydir(bool acik);

    double konum_ = 0.0;
    QVariantAnimation* animasyon_;
    bool kullanicidan_ = false; // the state is being changed by a click or Space, not by setChecked
    bool durum_ = false;        // the checked state the knob last followed
};

} // namespace ormivast::arayuz::bilesenler
