/*
 * Turns a protection state's name into a colour, a painted shield or an icon of several sizes, and
 * holds the application icon rendered from an SVG file. The state functions share two lookups:
 * durum_ maps the name to a token field and a mark, and takim picks the token set the field is
 * read from. simge_yap is the common loop over the sizes for both kinds of icon. The application
 * icon sits in one function-local static together with its path, so replacing the path also drops
 * the icon.
 */
#include "ormivast/arayuz/simgeler.h"

#include "ormivast/arayuz/draventi_tema/tema.h"
#include "ormivast/hatalar.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSvgRenderer>
#include <algorithm>

namespace ormivast::arayuz::simgeler {

namespace dt = draventi_tema;

namespace {

enum class Isaret { Tik, Unlem, Duraklat };

struct Durum {
    // A pointer to member, not a colour: the token set is chosen separately, so one entry serves
    // the dark and the light set alike.
    const std::string_view dt::Belirtecler::*belirtec;
    Isaret isaret;
};

// The state's token field and mark.
Durum durum_(const QString& durum) {
    if (durum == QLatin1String("etkin"))
        return {&dt::Belirtecler::olumlu, Isaret::Tik};
    if (durum == QLatin1String("uyari"))
        return {&dt::Belirtecler::uyari, Isaret::Unlem};
    if (durum == QLatin1String("duraklatildi"))
        return {&dt::Belirtecler::metin_soluk, Isaret::Duraklat};
    throw DegerHatasi("unknown protection state");
}

const dt::Belirtecler& takim(std::optional<bool> koyu) {
    if (!koyu)
        return dt::etkin_belirtecler();
    return *koyu ? dt::KOYU : dt::ACIK;
}

struct Uygulama {
    QString yol_yerine;
    std::optional<QIcon> simge;
};

Uygulama& uygulama() {
    static Uygulama u;
    return u;
}

// An icon of one transparent pixmap per size, each painted by `ciz` over the whole s x s square.
template <class F> QIcon simge_yap(F&& ciz) {
    QIcon simge;
    for (const int s : BOYUTLAR) {
        QPixmap resim(s, s);
        resim.fill(Qt::transparent);
        QPainter boyaci(&resim);
        ciz(boyaci, s);
        // Painting ends before the pixmap is handed to the icon, so the icon takes a finished
        // image with no painter active on it.
        boyaci.end();
        simge.addPixmap(resim);
    }
    return simge;
}

} // namespace

QColor renk(const QString& durum, std::optional<bool> koyu) {
    return dt::renk(takim(koyu).*durum_(durum).belirtec);
}

// Points are fractions of `r`, so the outline stretches with it. In a 100 x 100 square at the
// origin it runs from (50, 0) over the right shoulder (100, 14) to the tip (50, 100), then over
// (0, 14) back to the top. The left curves mirror the right ones (0.72 and 0.28, 0.88 and 0.12);
// change both sides together.
QPainterPath detail::kalkan_yolu(const QRectF& r) {
    const auto p = [&r](qreal u, qreal v) { return QPointF(r.x() + u * r.width(), r.y() + v * r.height()); };
    QPainterPath yol(p(0.5, 0));
    yol.cubicTo(p(0.72, 0.10), p(0.88, 0.12), p(1, 0.14));
    yol.cubicTo(p(1, 0.58), p(0.80, 0.84), p(0.5, 1));
    yol.cubicTo(p(0.20, 0.84), p(0, 0.58), p(0, 0.14));
    yol.cubicTo(p(0.12, 0.12), p(0.28, 0.10), p(0.5, 0));
    yol.closeSubpath();
    return yol;
}

void kalkan_ciz(QPainter& boyaci, const QRectF& alan, const QString& durum, std::optional<bool> koyu) {
    const Durum d = durum_(durum); // an invalid state fails here, before the painter is touched
    const dt::Belirtecler& b = takim(koyu);
    boyaci.save();
    boyaci.setRenderHint(QPainter::Antialiasing);
    boyaci.setPen(Qt::NoPen);
    boyaci.setBrush(dt::renk(b.*d.belirtec));
    boyaci.drawPath(detail::kalkan_yolu(alan));

    const qreal w = alan.width(), h = alan.height();
    const qreal cx = alan.center().x(), cy = alan.top() + 0.48 * h; // the mark sits slightly above the middle
    const auto p = [&](qreal dx, qreal dy) { return QPointF(cx + dx * w, cy + dy * h); };
    // The pen grows with the shield down to a floor of 1.5. In the 16 pixel icon the shield is 16
    // - 2 * 0.96 = 14.08 wide and the pen 1.55; the floor takes over below a width of about 13.6.
    boyaci.setPen(QPen(dt::renk(b.zemin), std::max(1.5, 0.11 * w), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    boyaci.setBrush(Qt::NoBrush);
    switch (d.isaret) {
    case Isaret::Tik: {
        QPainterPath tik(p(-0.20, 0));
        tik.lineTo(p(-0.04, 0.15));
        tik.lineTo(p(0.22, -0.13));
        boyaci.drawPath(tik);
        break;
    }
    case Isaret::Unlem:
        boyaci.drawLine(p(0, -0.20), p(0, 0.04));
        boyaci.drawPoint(p(0, 0.20)); // the round cap makes the point a disc as wide as the pen
        break;
    case Isaret::Duraklat:
        boyaci.drawLine(p(-0.10, -0.14), p(-0.10, 0.14));
        boyaci.drawLine(p(0.10, -0.14), p(0.10, 0.14));
        break;
    }
    boyaci.restore();
}

QIcon kalkan_simgesi(const QString& durum, std::optional<bool> koyu) {
    durum_(durum); // no icon at all for an invalid state
    return simge_yap([&](QPainter& boyaci, int s) {
        const qreal m = 0.06 * s;
        kalkan_ciz(boyaci, QRectF(m, m, s - 2 * m, s - 2 * m), durum, koyu);
    });
}

QString detail::uygulama_svg() {
    // An empty path means no override, so setting an empty one returns to the file beside the
    // program.
    if (!uygulama().yol_yerine.isEmpty())
        return uygulama().yol_yerine;
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("ormivast/arayuz/simge.svg"));
}

void detail::uygulama_svg_ayarla(const QString& yol) {
    // Assigning the whole struct destroys the icon made so far; a reference obtained earlier from
    // uygulama_simgesi must not be used after this.
    uygulama() = {yol, std::nullopt};
}

const QIcon& uygulama_simgesi() {
    Uygulama& u = uygulama();
    if (!u.simge) {
        // A missing file leaves the renderer invalid; it then draws nothing, and the blank icon is kept.
        QSvgRenderer cizici(detail::uygulama_svg());
        // One renderer serves the whole loop: the file is loaded once, and each size is drawn from
        // the vectors, not scaled from another size.
        u.simge = simge_yap([&](QPainter& boyaci, int s) {
            boyaci.setRenderHint(QPainter::Antialiasing);
            cizici.render(&boyaci, QRectF(0, 0, s, s));
        });
    }
    return *u.simge;
}

} // namespace ormivast::arayuz::simgeler
