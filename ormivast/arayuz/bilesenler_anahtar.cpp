#include "ormivast/arayuz/bilesenler_anahtar.h"

#include "ormivast/arayuz/bilesenler.h"
#include "ormivast/arayuz/draventi_tema/tema.h"
#include "ormivast/arayuz/koruma.h"
#include "ormivast/sistem/pencere.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <utility>

namespace ormivast::arayuz::bilesenler {

Anahtar::Anahtar(QWidget* ebeveyn) : QAbstractButton(ebeveyn), animasyon_(new QVariantAnimation(this)) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(44, 24);
    animasyon_->setDuration(140);
    animasyon_->setEasingCurve(QEasingCurve::OutCubic);
    connect(animasyon_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& deger) { konum_ayarla(deger.toDouble()); });
    // Made before anyone else can connect, so the knob moves before the users' slots run.
    connect(this, &QAbstractButton::toggled, this, [this](bool acik) { korumali([&] { kaydir(acik); }); });
}

void Anahtar::nextCheckState() {
    // A click or Space: the state changes inside the base's setChecked, which then calls checkStateSet; the knob
    // must slide (through `toggled`) rather than jump.
    kullanicidan_ = true;
    QAbstractButton::nextCheckState();
    kullanicidan_ = false;
}

void Anahtar::checkStateSet() {
    // Every setChecked, through this class or a base pointer. A change that `toggled` reports moves the knob
    // through kaydir, as a click does; otherwise (signals blocked, or the state it already has) the knob goes to
    // its end at once, unless a slide towards that end is running, which carries on to it.
    const bool degisti = std::exchange(durum_, isChecked()) != isChecked();
    if (kullanicidan_ || (degisti && !signalsBlocked()))
        return;
    const double hedef = isChecked() ? 1.0 : 0.0;
    if (animasyon_->state() == QAbstractAnimation::Running && animasyon_->endValue().toDouble() == hedef)
        return;
    animasyon_->stop();
    konum_ayarla(hedef);
}

void Anahtar::konum_ayarla(double deger) {
    konum_ = deger;
    update();
}

void Anahtar::kaydir(bool acik) {
    const double hedef = acik ? 1.0 : 0.0;
    // The Windows setting is asked only for a switch on screen, and anew at every toggle.
    if (!isVisible() || !sistem::pencere::animasyonlar_acik()) {
        animasyon_->stop();
        konum_ayarla(hedef);
        return;
    }
    animasyon_->stop();
    animasyon_->setStartValue(konum_);
    animasyon_->setEndValue(hedef);
    animasyon_->start();
}

void Anahtar::paintEvent(QPaintEvent*) {
    korumali([&] {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPalette& pal = palette();
        const QRectF iz = QRectF(rect()).adjusted(3, 3, -3, -3);
        const qreal r = iz.height() / 2;
        const QColor metin = pal.color(QPalette::WindowText);
        const bool ustunde = underMouse();
        QColor topuz;
        if (isChecked()) {
            QColor dolgu = vurgu();
            if (ustunde)
                dolgu = dolgu.lighter(110);
            p.setPen(Qt::NoPen);
            p.setBrush(dolgu);
            topuz = draventi_tema::renk(draventi_tema::etkin_belirtecler().vurgu_dolgu_metin);
        } else {
            if (ustunde) {
                QColor dolgu = metin;
                dolgu.setAlpha(18);
                p.setBrush(dolgu);
            } else {
                p.setBrush(Qt::NoBrush);
            }
            p.setPen(QPen(metin, 1.2));
            topuz = metin;
        }
        p.drawRoundedRect(iz, r, r);
        const qreal yaricap = isDown() ? r - 3 : r - 4;
        const QPointF merkez(iz.left() + r + (iz.width() - 2 * r) * konum_, iz.center().y());
        p.setPen(Qt::NoPen);
        p.setBrush(topuz);
        p.drawEllipse(merkez, yaricap, yaricap);
        if (hasFocus())
            odak_halkasi(p, pal, yuvarlak(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r + 1));
    });
}

} // namespace ormivast::arayuz::bilesenler
