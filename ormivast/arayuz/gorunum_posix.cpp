// The stand-in desktop has no change message: a whole process run on an ORMIVAST_TAKLIT file looks at the setting
// once a second and reports it when it changed. Tests in one process report their own changes.

#include "ormivast/arayuz/draventi_tema/platform.h"
#include "ormivast/arayuz/gorunum.h"

#include <QCoreApplication>
#include <QTimer>
#include <utility>

namespace ormivast::arayuz::gorunum::detail {

void dinle() {
    if (qEnvironmentVariableIsEmpty("ORMIVAST_TAKLIT"))
        return;
    namespace dt = draventi_tema;
    auto* zamanlayici = new QTimer(QCoreApplication::instance());
    const auto oku = [] { return dt::platform().sema ? dt::platform().sema() : dt::Sema::Bilinmiyor; };
    QObject::connect(zamanlayici, &QTimer::timeout, zamanlayici, [oku, son = oku()]() mutable {
        const dt::Sema simdi = oku();
        if (simdi != std::exchange(son, simdi))
            dt::RenkSemasi::nesne().sistem_degisti();
    });
    zamanlayici->start(1000);
}

} // namespace ormivast::arayuz::gorunum::detail
