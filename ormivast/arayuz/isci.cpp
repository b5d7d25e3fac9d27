#include "ormivast/arayuz/isci.h"

#include "ormivast/cekirdek/metin.h"
#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"

#include <string>
#include <utility>

namespace ormivast::arayuz {

namespace {

const gunluk::Gunlukcu& log() {
    static const gunluk::Gunlukcu l = gunluk::logger("ormivast.arayuz.isci");
    return l;
}

// Registered once, before the first queued emission of `bitti` needs it.
const int bulgular_turu = qRegisterMetaType<Bulgular>("ormivast::arayuz::Bulgular");

std::atomic<unsigned> yigin{0};

} // namespace

void detail::yigin_boyu(unsigned bayt) noexcept {
    yigin.store(bayt);
}

TespitIscisi::TespitIscisi(int kimlik, QString metin, KuralKumesi kurallar, QObject* ebeveyn)
    : QThread(ebeveyn), kimlik_(kimlik), metin_(std::move(metin)), kurallar_(std::move(kurallar)) {
    (void)bulgular_turu;
    if (const unsigned n = yigin.load())
        setStackSize(n);
}

bool TespitIscisi::baslat() {
    start();
    // A thread the system refused is neither running nor finished, and never will be.
    return isRunning() || isFinished();
}

void TespitIscisi::run() {
    Bulgular bulgular;
    try {
        const std::u32string metin = cekirdek::metin::utf16_den(
            {reinterpret_cast<const char16_t*>(metin_.utf16()), static_cast<std::size_t>(metin_.size())});
        bulgular = kurallar_ ? cekirdek::tespit::tespit(metin, *kurallar_) : cekirdek::tespit::tespit(metin);
    } catch (...) {
        // The message may quote the scanned text: only the type and where it was caught are written.
        const char* tur = yakalanan_tur();
        std::string cerceveler;
        try {
            cerceveler = gunluk::iz("", gunluk::detail::yigin_al(0));
            if (!cerceveler.empty())
                cerceveler.erase(0, 1); // the line feed before the first frame
        } catch (...) {
        }
        log().error("tespit failed: %s\n%s", tur, cerceveler);
        emit hata(kimlik_);
        return;
    }
    emit bitti(kimlik_, metin_, bulgular);
}

} // namespace ormivast::arayuz
