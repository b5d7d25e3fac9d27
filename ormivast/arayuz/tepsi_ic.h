#pragma once

// Small helpers that the tray controller's source files share; not part of its contract.

#include "ormivast/gunluk.h"

#include <QString>

namespace ormivast::arayuz::tepsi::detail {

// The controller's logger.
inline const gunluk::Gunlukcu& tepsi_log() {
    static const gunluk::Gunlukcu l = gunluk::logger("ormivast.arayuz.tepsi");
    return l;
}

inline QString qmetin(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace ormivast::arayuz::tepsi::detail
