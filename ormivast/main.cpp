// The tray role's start-up, in this order: the log and crash hooks; the application object; the user's theme and
// language, so that even the early message boxes use them; the single-instance lock (a second start hands over
// and ends); the system tray check; the tray controller, the close listeners and the channel's server; then the
// event loop. Every end leaves its exit reason in the log.

#include "ormivast/main.h"

#include "ormivast/arayuz/kapanis.h"
#include "ormivast/arayuz/koruma.h"
#include "ormivast/arayuz/tema.h"
#include "ormivast/cekirdek/ayarlar.h"
#include "ormivast/ceviri.h"
#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"
#include "ormivast/urun.h"
#include "ormivast/yollar.h"

#include <QApplication>
#include <QFile>
#include <QLocalServer>
#include <QLockFile>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <exception>
#include <iostream>
#include <utility>

namespace fs = std::filesystem;

namespace ormivast::main {

namespace detail {
// The real tray controller for the data folder (main_denetci.cpp).
std::unique_ptr<TepsiDenetcisi> gercek_denetci(const fs::path& dizin);
} // namespace detail

namespace {

const gunluk::Gunlukcu& gunlukcu() {
    static const gunluk::Gunlukcu g = gunluk::logger("ormivast.main");
    return g;
}

detail::Yerine& yerine() {
    static detail::Yerine y;
    return y;
}

QString urun_adi() {
    return QString::fromUtf8(AD.data(), static_cast<qsizetype>(AD.size()));
}

QString qt_yolu(const fs::path& yol) {
#ifdef _WIN32
    return QString::fromStdWString(yol.native());
#else
    return QFile::decodeName(yol.c_str());
#endif
}

void kutu_goster(detail::Kutu tur, const QString& metin) {
    if (yerine().mesaj_kutusu)
        return yerine().mesaj_kutusu(tur, metin);
    if (tur == detail::Kutu::bilgi)
        QMessageBox::information(nullptr, urun_adi(), metin);
    else
        QMessageBox::critical(nullptr, urun_adi(), metin);
}

bool tepsi_var() {
    return yerine().tepsi_var ? yerine().tepsi_var() : QSystemTrayIcon::isSystemTrayAvailable();
}

std::unique_ptr<TepsiDenetcisi> denetci_kur(const fs::path& dizin) {
    return yerine().denetci ? yerine().denetci(dizin) : detail::gercek_denetci(dizin);
}

int calistir(int& argc, char** argv, const fs::path& dizin) {
    QApplication uygulama(argc, argv);
    uygulama.setOrganizationName(urun_adi());
    uygulama.setApplicationName(urun_adi());
    uygulama.setQuitOnLastWindowClosed(false);

    // Only a peek: a missing or broken file gives the defaults and stays where it is for the controller's own load.
    const cekirdek::ayarlar::Ayarlar tercih = cekirdek::ayarlar::oku_tercih(dizin / yollar::AYARLAR).ayarlar;
    arayuz::tema::tercih_uygula(uygulama, QString::fromStdString(tercih.tema));
    const std::string dil = ceviri::dil_sec(tercih.dil);
    ceviri::yukle(dil);
    ceviri::qt_ceviri_yukle(&uygulama, dil);

    const QString ad = detail::kanal_adi(dizin);
    // Released, and its file removed, when this function returns. A lock left by a process that no longer runs
    // counts as free.
    QLockFile kilit(qt_yolu(dizin / yollar::KILIT));
    if (!kilit.tryLock(100)) {
        if (!detail::ilk_ornege_haber_ver(ad))
            kutu_goster(detail::Kutu::bilgi, ceviri::D("hata.zaten_calisiyor"));
        gunluk::cikis("tek_ornek");
        return 0;
    }
    if (!tepsi_var()) {
        kutu_goster(detail::Kutu::kritik, ceviri::D("hata.tepsi_yok"));
        gunluk::cikis("hata");
        return 1;
    }

    const std::unique_ptr<TepsiDenetcisi> denetci = denetci_kur(dizin);
    const arayuz::kapanis::Dinleyiciler dinleyiciler = arayuz::kapanis::kur(uygulama);
    // A child of the application, and released before the controller its handler calls.
    const auto kanal = std::make_unique<QLocalServer>(&uygulama);
    kanal->setSocketOptions(QLocalServer::UserAccessOption); // the same user only
    QLocalServer::removeServer(ad);
    if (kanal->listen(ad)) {
        QObject::connect(kanal.get(), &QLocalServer::newConnection, kanal.get(),
                         [&kanal, &denetci] { arayuz::korumali([&] { detail::mesaj_al(*kanal, *denetci); }); });
    } else {
        gunlukcu().warning("single-instance channel unavailable: %s", kanal->errorString().toStdString());
    }
    gunlukcu().info("started");
    return uygulama.exec();
}

// An error escaping the start-up records "hata" first; the handler of uncaught errors that `cokme_kancalari`
// installed then logs its type and the frames of its throw site (which a catch and rethrow here would lose) and
// ends the process with status 1.
std::terminate_handler sonraki_isleyici = nullptr;

[[noreturn]] void hata_ile_bitir() {
    if (std::current_exception()) {
        try {
            gunluk::cikis("hata");
        } catch (...) {
        }
    }
    if (sonraki_isleyici)
        sonraki_isleyici();
    std::abort();
}

} // namespace

namespace detail {
void yerine_koy(Yerine y) {
    yerine() = std::move(y);
}
} // namespace detail

int main(int& argc, char** argv) {
    fs::path dizin;
    try {
        dizin = yollar::veri_dizini();
        gunluk::kur(dizin / yollar::UYGULAMA_LOG);
        gunluk::cokme_kancalari(dizin / yollar::COKME_LOG);
    } catch (const std::exception& h) {
        // Nothing can be logged yet; the type name alone, since the message may hold a path.
        std::cerr << "vantorel: cannot set up the data folder or its log: " << hata_turu(h) << '\n';
        return 1;
    }
    sonraki_isleyici = std::set_terminate(hata_ile_bitir);
    const int sonuc = calistir(argc, argv, dizin);
    std::set_terminate(sonraki_isleyici);
    if (!gunluk::cikis_yazildi())
        gunlukcu().warning("exit without a recorded reason");
    return sonuc;
}

} // namespace ormivast::main
