// The screenshot tool: renders every registered scene in the light and the dark token set, in English and Turkish,
// to PNG files. Usage: ekran_goruntusu <output folder> [part of a scene name]

#include "sahne.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <cstdio>
#include <map>
#include <utility>

namespace ormivast::ekran {

namespace {

std::map<std::string, Kurucu>& sahneler() {
    static std::map<std::string, Kurucu> s;
    return s;
}

// Lets layouts, polish and deferred calls run before the grab.
void bekle(int ms) {
    QElapsedTimer sure;
    sure.start();
    while (sure.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

bool kaydet(std::string ad, Kurucu kur) {
    sahneler().emplace(std::move(ad), std::move(kur));
    return true;
}

} // namespace ormivast::ekran

int main(int argc, char** argv) {
    using namespace ormivast::ekran;
    QApplication uygulama(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> [part of a scene name]\n", argv[0]);
        return 2;
    }
    const QString cikti = QString::fromLocal8Bit(argv[1]);
    const std::string suzgec = argc > 2 ? argv[2] : "";
    QDir().mkpath(cikti);
    int yazilan = 0;
    for (const bool koyu : {false, true}) {
        for (const char* dil : {"en", "tr"}) {
            const Ortam ortam{koyu, dil};
            ortami_kur(ortam);
            for (const auto& [ad, kur] : sahneler()) {
                if (!suzgec.empty() && ad.find(suzgec) == std::string::npos)
                    continue;
                std::unique_ptr<QWidget> pencere = kur(ortam);
                pencere->show();
                bekle(150);
                const QString dosya =
                    QStringLiteral("%1/%2-%3-%4.png")
                        .arg(cikti, QString::fromStdString(ad), koyu ? QStringLiteral("koyu") : QStringLiteral("acik"),
                             QString::fromLatin1(dil));
                if (!pencere->grab().toImage().save(dosya)) {
                    std::fprintf(stderr, "not written: %s\n", qPrintable(dosya));
                    return 1;
                }
                ++yazilan;
            }
        }
    }
    std::printf("%d pictures in %s\n", yazilan, qPrintable(cikti));
    return 0;
}
