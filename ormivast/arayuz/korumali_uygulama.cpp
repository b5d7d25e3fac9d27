/*
 * Runs the toolkit's whole event delivery inside `korumali`; `islendi` starts false, so a throw
 * midway reports the event as unhandled.
 */
#include "ormivast/arayuz/korumali_uygulama.h"

#include "ormivast/arayuz/koruma.h"

namespace ormivast::arayuz {

KorumaliUygulama::KorumaliUygulama(int& argc, char** argv) : QApplication(argc, argv) {}

bool KorumaliUygulama::notify(QObject* alici, QEvent* olay) {
    bool islendi = false;
    korumali([&] { islendi = QApplication::notify(alici, olay); });
    return islendi;
}

} // namespace ormivast::arayuz
