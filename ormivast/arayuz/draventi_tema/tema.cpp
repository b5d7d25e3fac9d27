/*
 * Start-up and later scheme changes share one rebuild: it stores the scheme, sets the application
 * palette and then emits the theme signal, and whoever listens reads its colours through
 * etkin_belirtecler. uygula picks the style, runs the first rebuild and connects the rest to
 * scheme changes; each call adds a connection, so it belongs once at start-up. The style is chosen
 * there only, not again on a scheme change.
 */
#include "ormivast/arayuz/draventi_tema/tema.h"

#include "ormivast/arayuz/draventi_tema/stil.h"

#include <QApplication>
#include <QPointer>
#include <QStyleFactory>

namespace ormivast::arayuz::draventi_tema {

namespace {

// The engine's state, on the UI thread only. The scheme starts light and is never Bilinmiyor after a rebuild.
struct Durum {
    Sema gecerli_sema = Sema::Acik;
    // A QPointer becomes null by itself when the application deletes the style, for instance on
    // setting another one.
    QPointer<QStyle> stil_nesnesi;
};

Durum& durum() {
    static Durum d;
    return d;
}

QString sistem_adi() {
#if defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("Darwin");
#else
    return QStringLiteral("Linux");
#endif
}

} // namespace

QColor renk(std::string_view belirtec) {
    return QColor(QLatin1String(belirtec.data(), static_cast<qsizetype>(belirtec.size())));
}

// The reference stays valid after a theme switch but keeps naming the old set, so callers ask
// again instead of storing it.
const Belirtecler& etkin_belirtecler() noexcept {
    return durum().gecerli_sema == Sema::Koyu ? KOYU : ACIK;
}

TemaSinyalleri* tema_degisti_sinyali() {
    static TemaSinyalleri* const sinyaller = new TemaSinyalleri; // lives as long as the process
    return sinyaller;
}

QString secilecek_stil() {
    const QString sistem = sistem_adi();
    unsigned long derleme = 0;
    // Without an answer the build number stays 0.
    if (sistem == QLatin1String("Windows") && platform().windows_derlemesi)
        derleme = platform().windows_derlemesi();
    return detail::stil_adi(derleme, sistem, QStyleFactory::keys());
}

void uygula(QApplication& app) {
    const QString stil = secilecek_stil();
    if (stil == QLatin1String("Fusion")) {
        auto* proxy = new DraventiStili(QStyleFactory::create(QStringLiteral("Fusion")));
        durum().stil_nesnesi = proxy;
        QApplication::setStyle(proxy); // the application owns it from here on
    } else {
        QApplication::setStyle(stil); // not tested: the toolkit keeps its style when it refuses the name
    }
    // Called directly once, because the connection below brings only later changes.
    detail::yeniden_uygula(app);
    // The notification's scheme is not used: the rebuild reads the scheme in force again.
    QObject::connect(&RenkSemasi::nesne(), &RenkSemasi::degisti, &app, [&app] { detail::yeniden_uygula(app); });
}

namespace detail {

QString stil_adi(unsigned long derleme, const QString& sistem, const QStringList& mevcut_stiller) {
    const QString windows11 = QStringLiteral("windows11");
    // The name must also be among the installed styles, so a new enough Windows whose Qt lacks
    // that style plugin still gets Fusion, which is built into Qt Widgets.
    if (sistem == QLatin1String("Windows") && derleme >= WINDOWS11_TABAN_DERLEME &&
        mevcut_stiller.contains(windows11, Qt::CaseSensitive))
        return windows11;
    return QStringLiteral("Fusion");
}

QPalette palet_kur(Sema sema) {
    const Belirtecler& b = sema == Sema::Koyu ? KOYU : ACIK;
    QPalette pal;
    // Sets the role for the active, inactive and disabled groups together, so the `devre_disi`
    // calls have to come after these or their colours would be overwritten.
    const auto ayarla = [&pal](QPalette::ColorRole rol, std::string_view deger) { pal.setColor(rol, renk(deger)); };
    const auto devre_disi = [&pal](QPalette::ColorRole rol, std::string_view deger) {
        pal.setColor(QPalette::Disabled, rol, renk(deger));
    };
    ayarla(QPalette::Window, b.zemin);
    ayarla(QPalette::WindowText, b.metin);
    // In the dark set input fields are lifted off the window, #121923 on #0B1017; in the light set
    // both are #FFFFFF.
    ayarla(QPalette::Base, &b == &KOYU ? b.zemin_alt : b.zemin);
    ayarla(QPalette::AlternateBase, b.zemin_alt);
    ayarla(QPalette::ToolTipBase, b.zemin_alt);
    ayarla(QPalette::ToolTipText, b.metin);
    ayarla(QPalette::Text, b.metin);
    ayarla(QPalette::PlaceholderText, b.metin_soluk);
    ayarla(QPalette::Button, b.zemin_alt);
    ayarla(QPalette::ButtonText, b.metin);
    ayarla(QPalette::BrightText, b.olumsuz);
    ayarla(QPalette::Link, b.vurgu_dolgu);
    ayarla(QPalette::LinkVisited, b.vurgu_dolgu);
    ayarla(QPalette::Highlight, b.vurgu_acik);
    ayarla(QPalette::HighlightedText, b.metin);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    ayarla(QPalette::Accent, b.vurgu);
#endif
    devre_disi(QPalette::WindowText, b.metin_soluk);
    devre_disi(QPalette::Text, b.metin_soluk);
    devre_disi(QPalette::ButtonText, b.metin_soluk);
    devre_disi(QPalette::PlaceholderText, b.metin_soluk);
    devre_disi(QPalette::Highlight, b.zemin_alt);
    devre_disi(QPalette::HighlightedText, b.metin_soluk);
    // In the dark set a disabled field sinks back to the window colour; in the light set it looks
    // the same as an enabled one.
    devre_disi(QPalette::Base, b.zemin);
    devre_disi(QPalette::Button, b.zemin_alt);
    return pal;
}

void yeniden_uygula(QApplication&) {
    // Stored first, so that whatever reacts to the palette or to the signal reads the new set.
    const Sema sema = RenkSemasi::nesne().sema();
    // An unknown scheme falls back to light, so a system that cannot tell gets ACIK.
    durum().gecerli_sema = sema == Sema::Bilinmiyor ? Sema::Acik : sema;
    QApplication::setPalette(palet_kur(durum().gecerli_sema));
    // Emitted on every rebuild, even when the scheme is the same as before; slots must cope with
    // repeated calls.
    emit tema_degisti_sinyali()->degisti();
}

QStyle* stil_nesnesi() {
    // Null when the style was set by name, as only the Fusion path stores one.
    return durum().stil_nesnesi;
}

} // namespace detail

} // namespace ormivast::arayuz::draventi_tema
