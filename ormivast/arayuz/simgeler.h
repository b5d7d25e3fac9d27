#pragma once

// The three protection states' colours, the shield icon of each state and the application icon. The shield is
// painted from a vector outline at every stored size, in colours of the token sets only; the application icon is
// rendered from "simge.svg" beside the program by the toolkit's SVG renderer (no image-format plug-in needed).
//
// States: "etkin" (protected; tick, `olumlu`), "uyari" (findings waiting; exclamation mark, `uyari`),
// "duraklatildi" (paused; pause bars, `metin_soluk`). The mark is drawn in the `zemin` of the same set. Any other
// state raises DegerHatasi.
//
// `koyu` picks the token set: nothing for the set in force at the call, true for the dark set, false for the
// light one (the tray icon follows the taskbar's darkness, not the application's).

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>
#include <array>
#include <optional>

class QPainter;
class QPainterPath;

namespace ormivast::arayuz::simgeler {

// The sizes each icon holds, ascending, at device pixel ratio 1.
inline constexpr std::array<int, 7> BOYUTLAR{16, 20, 24, 32, 48, 64, 256};

// The colour of a state.
QColor renk(const QString& durum, std::optional<bool> koyu = std::nullopt);

// A new icon with the state's shield at every size; nothing is cached.
QIcon kalkan_simgesi(const QString& durum = QStringLiteral("etkin"), std::optional<bool> koyu = std::nullopt);

// Paints the shield with its mark into `alan`; the painter's settings are as they were afterwards. An invalid state
// fails before the painter is touched.
void kalkan_ciz(QPainter& boyaci, const QRectF& alan, const QString& durum, std::optional<bool> koyu = std::nullopt);

// The application icon, made on the first call and the same object afterwards. A missing or unreadable
// "simge.svg" gives seven transparent pixmaps, kept like a good icon.
const QIcon& uygulama_simgesi();

namespace detail {
// The closed shield outline filling `r`.
QPainterPath kalkan_yolu(const QRectF& r);
// "simge.svg" beside the executable: "ormivast/arayuz/simge.svg", absolute.
QString uygulama_svg();
// Points the application icon at another file and forgets the icon made (tests).
void uygulama_svg_ayarla(const QString& yol);
} // namespace detail

} // namespace ormivast::arayuz::simgeler
