// A stand-in for another tray process, for the single-instance tests:
//   main_yardimci kilit <data folder>   holds the lock
//   main_yardimci kanal <data folder>   holds the lock and listens on the channel, printing "one_getir" whenever a
//                                       message brings the window forward
// It prints "hazir" once ready and runs until it is killed or its standard input closes.
//   main_yardimci hata                  runs the tray role with a tray controller that fails to build, so the error
//                                       escapes to the top of the program

#include "ormivast/main.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLockFile>
#include <QSocketNotifier>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace {

struct Yazici : ormivast::main::TepsiDenetcisi {
    void one_getir() override {
        std::puts("one_getir");
        std::fflush(stdout);
    }
};

} // namespace

class DenemeHatasi : public std::runtime_error {
public:
    DenemeHatasi() : std::runtime_error("gizli-ayrinti") {}
};

// Of external linkage, so the trace can name it.
[[noreturn, gnu::noinline]] void deneme_hatasi_at() {
    throw DenemeHatasi();
}

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "hata") == 0) {
        ormivast::main::detail::yerine_koy(
            {.mesaj_kutusu = {},
             .tepsi_var = [] { return true; },
             .denetci = [](const std::filesystem::path&) -> std::unique_ptr<ormivast::main::TepsiDenetcisi> {
                 deneme_hatasi_at();
             }});
        return ormivast::main::main(argc, argv);
    }
    if (argc != 3 || (std::strcmp(argv[1], "kilit") != 0 && std::strcmp(argv[1], "kanal") != 0))
        return 2;
    QCoreApplication uygulama(argc, argv);
    const std::filesystem::path dizin = argv[2];
    QLockFile kilit(QFile::decodeName((dizin / "calisiyor.lock").c_str()));
    if (!kilit.tryLock(100))
        return 3;
    Yazici yazici;
    QLocalServer kanal;
    if (std::strcmp(argv[1], "kanal") == 0) {
        const QString ad = ormivast::main::detail::kanal_adi(dizin);
        QLocalServer::removeServer(ad);
        if (!kanal.listen(ad))
            return 4;
        QObject::connect(&kanal, &QLocalServer::newConnection, &kanal,
                         [&] { ormivast::main::detail::mesaj_al(kanal, yazici); });
    }
    QSocketNotifier girdi(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&girdi, &QSocketNotifier::activated, &uygulama, [&] {
        char c;
        if (read(STDIN_FILENO, &c, 1) <= 0)
            QCoreApplication::exit(0);
    });
    std::puts("hazir");
    std::fflush(stdout);
    return uygulama.exec();
}
