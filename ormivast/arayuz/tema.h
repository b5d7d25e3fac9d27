#pragma once

// The user's theme choice: follow Windows, or force the light or the dark scheme for this application alone. The
// look itself belongs to the shared theme (draventi_tema), which this only installs once and then steers through
// the colour scheme.

#include <QColor>
#include <QString>
#include <array>
#include <string_view>

class QApplication;

namespace ormivast::arayuz::tema {

// The valid choices, in the order the settings window offers them: follow Windows, light, dark.
inline constexpr std::array<std::string_view, 3> TERCIHLER{"sistem", "acik", "koyu"};

// Requests the scheme of `tercih` ("acik" light, "koyu" dark, anything else: follow Windows) and, on the first call
// of the process, installs the shared theme, so that its first palette already follows the choice.
void tercih_uygula(QApplication& uygulama, const QString& tercih = QStringLiteral("sistem"));

// For tools that do not read the user's choice: `tercih_uygula` with "sistem".
void stili_uygula(QApplication& uygulama);

// The alert card's drop shadow: the light set's text colour at alpha 70, whichever scheme is in force.
QColor golge();

} // namespace ormivast::arayuz::tema
