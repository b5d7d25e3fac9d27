#include "ormivast/arayuz/adres_sorgusu.h"

#include "ormivast/cekirdek/metin.h"
#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"

#include <QDeadlineTimer>
#include <QThread>
#include <exception>
#include <optional>
#include <utility>

namespace ormivast::arayuz {

namespace {

constexpr std::size_t ONBELLEK_AZAMI = 64; // answers held; the next one empties the cache first
constexpr int KAPANIS_BEKLEME_MS = 2000;   // how long quitting waits for the worker

// Never destroyed: a worker left blocked at exit may still log while the process ends.
const gunluk::Gunlukcu& gunlukcu() {
    static const gunluk::Gunlukcu* g = new gunluk::Gunlukcu("ormivast.arayuz.adres_sorgusu");
    return *g;
}

} // namespace

// Made on the UI thread, then moved to the worker thread: from then on its fields are touched only there, and so
// is every UI Automation object, from creation to release.
class AdresSorgusu::Isci : public QObject {
    Q_OBJECT

public:
    explicit Isci(AdresKatmaniYukleyici yukle) : yukle_(std::move(yukle)) {}

    // Loads the layer and makes the reader; once. A failure leaves address reading off for good.
    void hazirla() {
        if (okuyucu_ || kullanilamaz_)
            return;
        try {
            adres_ = yukle_(); // kept as soon as it loaded: its COM initialisations are balanced in `birak`
            adres_->com_baslat();
            okuyucu_ = adres_->okuyucu_yap();
        } catch (...) {
            gunlukcu().warning("address bar reading unavailable: %s", yakalanan_tur());
            kullanilamaz_ = true;
        }
    }

    // Reads the key's window and answers with whether an address was read and its AI target. The address is
    // dropped here.
    void oku(const AdresAnahtari& anahtar) {
        hazirla();
        if (kullanilamaz_) {
            emit bitti(anahtar, false, std::nullopt);
            return;
        }
        std::optional<std::u16string> deger;
        try {
            deger = okuyucu_->oku(anahtar.hwnd);
        } catch (...) {
            const char* tur = yakalanan_tur();
            if (hatalar_.insert(tur).second)
                gunlukcu().warning("address bar read failed: %s", tur);
            emit bitti(anahtar, false, std::nullopt);
            return;
        }
        const std::u32string adres = deger ? cekirdek::metin::utf16_den(*deger) : std::u32string();
        if (!cekirdek::hedef::adres_mi(adres)) {
            emit bitti(anahtar, false, std::nullopt);
            return;
        }
        emit bitti(anahtar, true, cekirdek::hedef::adres_hedefi(adres));
    }

    // Runs on the worker thread as it ends. The reader goes before COM is balanced: a UI Automation object
    // released later, on another thread, after the apartment is gone, would crash the process.
    void birak() {
        okuyucu_.reset();
        if (adres_) {
            adres_->com_bitir();
            adres_.reset();
        }
    }

signals:
    // The AI id points into the constant table of targets, so it may cross threads as it is.
    void bitti(const ormivast::arayuz::AdresAnahtari& anahtar, bool okundu, ormivast::cekirdek::hedef::Hedef ai);

private:
    AdresKatmaniYukleyici yukle_;
    std::unique_ptr<sistem::adres::AdresKatmani> adres_;
    std::unique_ptr<sistem::adres::AdresOkuyucu> okuyucu_;
    bool kullanilamaz_ = false;
    std::set<std::string> hatalar_; // error type names already logged by `oku`
};

AdresSorgusu::AdresSorgusu(QObject* ebeveyn) : AdresSorgusu(sistem::adres::yukle, ebeveyn) {}

AdresSorgusu::AdresSorgusu(AdresKatmaniYukleyici yukle, QObject* ebeveyn)
    : QObject(ebeveyn), thread_(std::make_unique<QThread>()), isci_(std::make_unique<Isci>(std::move(yukle))) {
    isci_->moveToThread(thread_.get());
    connect(this, &AdresSorgusu::sor, isci_.get(), &Isci::oku);
    connect(this, &AdresSorgusu::hazirla, isci_.get(), &Isci::hazirla);
    // Direct: `birak` must run on the worker thread itself, before it ends.
    connect(thread_.get(), &QThread::finished, isci_.get(), &Isci::birak, Qt::DirectConnection);
    connect(isci_.get(), &Isci::bitti, this, &AdresSorgusu::bitti);
    thread_->start();
    emit hazirla(QPrivateSignal());
}

AdresSorgusu::~AdresSorgusu() {
    if (!kapatildi_)
        kapat();
    if (!thread_->isFinished()) {
        // Destroying a running QThread aborts the process. The worker is blocked in a read; the end of the
        // process takes the thread and the worker along.
        static_cast<void>(isci_.release());
        static_cast<void>(thread_.release());
    }
}

AdresCevabi AdresSorgusu::bilinen(std::uintptr_t hwnd, const std::u16string& baslik) {
    AdresAnahtari anahtar{hwnd, baslik};
    if (const auto k = onbellek_.find(anahtar); k != onbellek_.end())
        return {true, k->second.okundu, k->second.ai};
    if (bekleyen_.insert(anahtar).second)
        emit sor(anahtar, QPrivateSignal());
    return {};
}

void AdresSorgusu::bitti(const AdresAnahtari& anahtar, bool okundu, cekirdek::hedef::Hedef ai) {
    bekleyen_.erase(anahtar);
    if (onbellek_.size() >= ONBELLEK_AZAMI)
        onbellek_.clear();
    onbellek_.insert_or_assign(anahtar, Kayit{okundu, ai});
    emit geldi();
}

void AdresSorgusu::kapat() {
    kapatildi_ = true;
    thread_->quit();
    if (!thread_->wait(QDeadlineTimer(KAPANIS_BEKLEME_MS)))
        gunlukcu().warning("address worker still busy at exit");
}

} // namespace ormivast::arayuz

#include "adres_sorgusu.moc"
