#pragma once

// The theme engine: picks the widget style for the running Windows, builds the application palette from the token
// set of the colour scheme in force, follows that scheme's changes and tells long-lived widgets when the look has
// changed. Widgets read their colours from palette roles or from `etkin_belirtecler()` when they paint.

#include "ormivast/arayuz/draventi_tema/belirtecler.h"
#include "ormivast/arayuz/draventi_tema/platform.h"

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <string_view>

class QApplication;
class QStyle;

namespace ormivast::arayuz::draventi_tema {

// The lowest Windows build that gets the toolkit's "windows11" style.
inline constexpr unsigned long WINDOWS11_TABAN_DERLEME = 22000;

// The one notifier of theme changes; lives as long as the process.
class TemaSinyalleri : public QObject {
    Q_OBJECT

signals:
    // Sent after every palette rebuild, once the new set is in force.
    void degisti();
};

// Installs style and palette on `app` and starts following the colour scheme. Called once per process, before the
// first window; a second call installs a second scheme handler (the theme choice guards against it).
void uygula(QApplication& app);

// The token set in force: KOYU while the dark scheme is applied, ACIK otherwise (also before `uygula`). One of the
// two sets itself, never a copy.
const Belirtecler& etkin_belirtecler() noexcept;

// "windows11" or "Fusion", the style that `uygula` chooses on this machine.
QString secilecek_stil();

// The notifier whose `degisti()` follows every palette rebuild: connect to &TemaSinyalleri::degisti.
TemaSinyalleri* tema_degisti_sinyali();

// A token's "#RRGGBB" text as a colour.
QColor renk(std::string_view belirtec);

namespace detail {
// The style name for a build number, an operating-system name ("Windows", "Linux" ...) and the toolkit's style
// keys: "windows11" when the system is "Windows", the build at least 22000 and "windows11" a key, else "Fusion".
QString stil_adi(unsigned long derleme, const QString& sistem, const QStringList& mevcut_stiller);
// The application palette of a scheme (the dark set for Koyu, the light one otherwise).
QPalette palet_kur(Sema sema);
// Reads the scheme in force, stores it, sets its palette and notifies.
void yeniden_uygula(QApplication& app);
// The proxy style installed on the Fusion path; nothing before `uygula` and on the "windows11" path.
QStyle* stil_nesnesi();
} // namespace detail

} // namespace ormivast::arayuz::draventi_tema
