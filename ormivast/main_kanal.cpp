// The hand-over channel: its name, the second start's sender and the running copy's receiver.

#include "ormivast/arayuz/koruma.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/gunluk.h"
#include "ormivast/main.h"
#include "ormivast/sistem/pencere.h"
#include "ormivast/urun.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <memory>
#include <string>

namespace ormivast::main {

namespace metin = cekirdek::metin;

void ileti_isle(const QByteArray& ileti, TepsiDenetcisi& denetci) {
    if (ileti == GOSTER)
        denetci.one_getir();
}

namespace detail {

QString kanal_adi(const std::filesystem::path& dizin) {
    std::filesystem::path yol = dizin;
    const std::filesystem::path::string_type& yerel = yol.make_preferred().native();
#ifdef _WIN32
    const std::u32string yazi =
        metin::utf16_den(std::u16string_view(reinterpret_cast<const char16_t*>(yerel.data()), yerel.size()));
#else
    const std::u32string yazi = metin::utf8_den(yerel);
#endif
    const std::string kucuk = metin::utf8_ya(metin::kucuk_harf(yazi));
    const QByteArray ozet = QCryptographicHash::hash(QByteArrayView(kucuk.data(), static_cast<qsizetype>(kucuk.size())),
                                                     QCryptographicHash::Sha256)
                                .toHex();
    return QString::fromUtf8(AD.data(), static_cast<qsizetype>(AD.size())) + u'-' + QString::fromLatin1(ozet.left(16));
}

bool ilk_ornege_haber_ver(const QString& ad, QByteArrayView ileti) {
    QLocalSocket soket;
    soket.connectToServer(ad);
    if (!soket.waitForConnected(1000))
        return false;
    // The running copy is in the background: Windows lets it come to the front only when the process the user has
    // just started allows it.
    sistem::pencere::one_gecmeye_izin_ver();
    soket.write(ileti.data(), ileti.size());
    const QDeadlineTimer son(2000);
    while (soket.bytesToWrite() > 0 && !son.hasExpired())
        soket.waitForBytesWritten(100);
    const bool yazildi = soket.bytesToWrite() == 0;
    soket.disconnectFromServer();
    if (soket.state() != QLocalSocket::UnconnectedState)
        soket.waitForDisconnected(1000);
    if (!yazildi)
        gunluk::logger("ormivast.main").warning("second start: message to the running copy not written");
    return yazildi;
}

void mesaj_al(QLocalServer& kanal, TepsiDenetcisi& denetci) {
    QLocalSocket* soket = kanal.nextPendingConnection();
    if (!soket)
        return;
    struct Durum {
        QByteArray tampon;
        bool kesildi = false;
    };
    const auto durum = std::make_shared<Durum>();
    // Reads what is waiting; past the limit the connection is dropped and nothing more is read. `abort` may emit
    // `disconnected` at once, which runs this again: the flag makes that harmless.
    const auto oku = [soket, durum] {
        if (durum->kesildi)
            return;
        durum->tampon += soket->readAll();
        if (durum->tampon.size() > AZAMI_ILETI) {
            durum->kesildi = true;
            soket->abort();
            soket->deleteLater(); // also when the abort has not reported the disconnection
        }
    };
    QObject::connect(soket, &QLocalSocket::readyRead, soket, oku);
    QObject::connect(soket, &QLocalSocket::disconnected, soket, [soket, durum, oku, &denetci] {
        arayuz::korumali([&] {
            oku();
            if (durum->tampon.size() <= AZAMI_ILETI)
                ileti_isle(QByteArray(durum->tampon), denetci);
        });
        soket->deleteLater();
    });
}

} // namespace detail

} // namespace ormivast::main
