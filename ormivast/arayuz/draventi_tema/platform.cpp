/*
 * Scheme changes reach listeners through one signal, `degisti`, but its source depends on the Qt
 * version. From 6.8 both forced and system changes come back from the style hints; before that
 * zorla compares and emits by itself, and system changes pass through sistem_degisti, which the
 * style hints call from 6.5 on.
 */
#include "ormivast/arayuz/draventi_tema/platform.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace ormivast::arayuz::draventi_tema {

namespace {

Platform& platform_() {
    static Platform p;
    return p;
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
Sema qt_den(Qt::ColorScheme s) {
    return s == Qt::ColorScheme::Dark ? Sema::Koyu : s == Qt::ColorScheme::Light ? Sema::Acik : Sema::Bilinmiyor;
}
#endif

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
Qt::ColorScheme qt_ye(Sema s) {
    return s == Sema::Koyu   ? Qt::ColorScheme::Dark
           : s == Sema::Acik ? Qt::ColorScheme::Light
                             : Qt::ColorScheme::Unknown;
}
#endif

} // namespace

void platform_ayarla(Platform platform) {
    platform_() = std::move(platform);
}

const Platform& platform() {
    return platform_();
}

RenkSemasi::RenkSemasi() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
            [this](Qt::ColorScheme s) { emit degisti(qt_den(s)); });
#elif QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // Goes through sistem_degisti instead of emitting here, so that a forced scheme keeps the
    // system's change silent.
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this, [this] { sistem_degisti(); });
#endif
}

RenkSemasi& RenkSemasi::nesne() {
    static RenkSemasi* const nesne = new RenkSemasi; // lives as long as the process; never destroyed after Qt
    return *nesne;
}

Sema RenkSemasi::sistem_semasi() const {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    return qt_den(QGuiApplication::styleHints()->colorScheme());
#else
    // Tested first because calling an empty std::function throws.
    const auto& oku = platform_().sema;
    return oku ? oku() : Sema::Bilinmiyor;
#endif
}

Sema RenkSemasi::sema() const {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    return sistem_semasi(); // the style hints already report the forced scheme
#else
    return zorlanan_ != Sema::Bilinmiyor ? zorlanan_ : sistem_semasi();
#endif
}

Sema RenkSemasi::zorlanan() const {
    return zorlanan_;
}

void RenkSemasi::zorla(Sema yeni) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    zorlanan_ = yeni;
    QGuiApplication::styleHints()->setColorScheme(qt_ye(yeni)); // the toolkit notifies on a change
#else
    // Read before the assignment, since sema() depends on `zorlanan_`. With a dark system and
    // nothing forced, forcing Koyu emits nothing, forcing Acik then emits Acik, and going back to
    // Bilinmiyor emits Koyu.
    const Sema onceki = sema();
    zorlanan_ = yeni;
    if (sema() != onceki)
        emit degisti(sema());
#endif
}

void RenkSemasi::sistem_degisti() {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // From Qt 6.8 the body is empty: the connection made in the constructor already reports the
    // system's changes.
    if (zorlanan_ == Sema::Bilinmiyor)
        emit degisti(sema());
#endif
}

} // namespace ormivast::arayuz::draventi_tema
