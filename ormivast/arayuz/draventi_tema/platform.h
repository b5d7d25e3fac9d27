#pragma once

// What the theme needs to know about the running system: the true Windows build number (for the style choice) and
// the light or dark colour scheme with its changes. The package reads no operating-system setting itself; the
// program hands it the answers (`platform_ayarla`) and reports the system's scheme changes (`sistem_degisti`).
//
// `RenkSemasi` stands where the toolkit's style hints would: Qt 6.4 has no colorScheme()/colorSchemeChanged (6.5)
// and no setColorScheme (6.8). From Qt 6.8 it forwards to the style hints; from 6.5 it takes the system's scheme
// from them and holds the forced one itself; below 6.5 it asks `Platform::sema`.

#include <QObject>
#include <functional>

namespace ormivast::arayuz::draventi_tema {

// A colour scheme, as Qt::ColorScheme numbers it.
enum class Sema { Bilinmiyor, Acik, Koyu };

struct Platform {
    // The build number of the running Windows as the system reports it (not lowered for compatibility); 0 on
    // other systems or when it cannot be read.
    std::function<unsigned long()> windows_derlemesi;
    // The system's scheme for applications; Bilinmiyor when it cannot tell. Used below Qt 6.5 only.
    std::function<Sema()> sema;
};

// Replaces the answers; an empty function answers 0 or Bilinmiyor. UI thread only.
void platform_ayarla(Platform platform);
const Platform& platform();

// The process's colour scheme: the forced one while one is forced, otherwise the system's.
class RenkSemasi : public QObject {
    Q_OBJECT

public:
    // The one object of the process, made on first use.
    static RenkSemasi& nesne();

    // The scheme in force; Bilinmiyor when none is forced and the system cannot tell.
    Sema sema() const;
    // The scheme forced for this application; Bilinmiyor when the system's is followed.
    Sema zorlanan() const;
    // Forces a scheme (Bilinmiyor follows the system again). Notifies only when the scheme in force changes.
    void zorla(Sema yeni);
    // The system reports a change of its scheme setting: a notification, as the toolkit gives one, unless a forced
    // scheme hides the system's (the forced one stays in force).
    void sistem_degisti();

signals:
    // The toolkit's colorSchemeChanged: the scheme in force may have changed (it can also repeat the scheme).
    void degisti(ormivast::arayuz::draventi_tema::Sema sema);

private:
    RenkSemasi();
    Sema sistem_semasi() const;

    Sema zorlanan_ = Sema::Bilinmiyor;
};

} // namespace ormivast::arayuz::draventi_tema
