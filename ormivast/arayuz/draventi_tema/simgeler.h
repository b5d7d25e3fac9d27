#pragma once

// Single-colour icons from the theme's icon folder ("simgeler" beside the package): SVG files of the Microsoft
// Fluent UI System Icons set in its 20-pixel design, each painting its shape with the fill "#212121", which is
// replaced by the text colour of the token set in force. Nothing is cached: every call reads and draws anew, so a
// widget that wants its icons to follow the theme asks again after the theme-changed signal.

#include <QIcon>
#include <QString>
#include <stdexcept>

namespace ormivast::arayuz::draventi_tema {

// The fill that every source SVG paints with; the only colour that is replaced.
inline constexpr char KAYNAK_FILL[] = "#212121";

// No icon file of that name in the icon folder.
class SimgeBulunamadi : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An icon file that is not what the set's files are (no "#212121", not UTF-8, not a valid SVG), or unreadable.
class SimgeGecersiz : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The icon folder: "ormivast/arayuz/draventi_tema/simgeler" beside the executable, absolute.
QString simgeler_klasoru();

// The icon "ic_fluent_<ad>_20_<filled|regular>.svg" as one transparent `boyut` x `boyut` pixmap at device pixel
// ratio 1, drawn in the `metin` token of the set in force. Raises SimgeBulunamadi or SimgeGecersiz (messages for
// the developer, fixed texts); never an empty icon.
QIcon simge(const QString& ad, int boyut = 20, bool dolu = false);

namespace detail {
// Points the icon folder elsewhere (tests); an empty path goes back to the folder beside the executable.
void simgeler_klasoru_ayarla(const QString& klasor);
} // namespace detail

} // namespace ormivast::arayuz::draventi_tema
