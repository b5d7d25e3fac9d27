// The tray role's road of one copy, in one process: from QClipboard::setText to the warning card on screen, with an
// AI chat in front on the stand-in desktop. Each iteration copies a different text (so none is the controller's own
// last write), then waits in the event loop until the card shows. Between iterations, untimed, the card is hidden.
// Targets (Release, offscreen): 10 KB <= 20 ms, 1 MB <= 60 ms.

#include "ormivast/arayuz/tepsi.h"

#include "bench/metin_uretici.h"
#include "ormivast/arayuz/uyari.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/sistem/masaustu.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace ormivast::arayuz::tepsi {
struct DenetciErisimi {
    static uyari::UyariKarti& kart(Denetci& d) { return *d.kart_; }
    static std::size_t bulgu_sayisi(const Denetci& d) { return d.bekleyen_ ? d.bekleyen_->bulgular.size() : 0; }
};
} // namespace ormivast::arayuz::tepsi

namespace {

namespace olcum = ormivast::olcum;
namespace masaustu = ormivast::sistem::masaustu;
namespace tepsi = ormivast::arayuz::tepsi;

void panodan_karta(benchmark::State& durum, std::size_t bayt) {
    QTemporaryDir veri;
    masaustu::Masaustu m;
    m.pencereler[12] = {u"C:\\Users\\u\\AppData\\Local\\AnthropicClaude\\app-1.0\\claude.exe", u"Claude", {}, 0};
    m.on_plan = 12;
    m.animasyon = false;
    masaustu::kur(m);
    tepsi::Denetci denetci(veri.path().toStdU16String());
    QCoreApplication::processEvents();
    auto& kart = tepsi::DenetciErisimi::kart(denetci);

    // Two texts that differ in their last character, copied in turn.
    const std::u32string ham = olcum::tipik(bayt, 7);
    QString metinler[2];
    for (int i = 0; i < 2; ++i) {
        std::u32string t = ham;
        t.back() = i ? U'.' : U'!';
        metinler[i] = QString::fromStdU16String(ormivast::cekirdek::metin::utf16_ya(t));
    }
    QClipboard* pano = QGuiApplication::clipboard();
    int sira = 0;
    for (auto _ : durum) {
        durum.PauseTiming();
        kart.hide();
        QCoreApplication::processEvents();
        durum.ResumeTiming();
        pano->setText(metinler[sira++ % 2]);
        while (!kart.uyari_acik())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    durum.counters["bulgu"] = static_cast<double>(tepsi::DenetciErisimi::bulgu_sayisi(denetci));
    durum.SetBytesProcessed(static_cast<std::int64_t>(durum.iterations() * bayt));
    masaustu::kur({});
}

} // namespace

BENCHMARK_CAPTURE(panodan_karta, tipik_10k, 10 * 1024)
    ->Name("pano_kart_10k")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(panodan_karta, tipik_1m, olcum::MB)
    ->Name("pano_kart_1m")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication uygulama(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
