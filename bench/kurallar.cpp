// What each built-in rule costs of a scan: on a freshly prepared text, every rule's findings after validation, one
// rule after another as the scan takes them, each timed on its own. A rule that first asks for something the rules
// share (such as the pass that finds all prefixes) pays for it. The counters are milliseconds per megabyte: "konu"
// prepares the text, "kN_<type>" is rule N; the time per iteration is their sum.

#include "bench/metin_uretici.h"
#include "ormivast/cekirdek/desenler.h"
#include "ormivast/cekirdek/tespit.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace olcum = ormivast::olcum;
namespace desenler = ormivast::cekirdek::desenler;
namespace duzenli = ormivast::cekirdek::duzenli;
namespace tespit = ormivast::cekirdek::tespit;

void kural_maliyetleri(benchmark::State& durum, std::u32string (*uret)(std::size_t, std::uint64_t),
                       std::uint64_t tohum) {
    const std::u32string metin = uret(olcum::MB, tohum);
    const std::vector<desenler::Kural>& kurallar = desenler::KURALLAR();
    tespit::tespit(metin); // builds the rules and the caches outside the timed loop
    using Saat = std::chrono::steady_clock;
    std::vector<Saat::duration> sureler(kurallar.size() + 1, Saat::duration::zero());
    for (auto _ : durum) {
        auto once = Saat::now();
        std::optional<duzenli::Konu> konu(std::in_place, metin);
        auto simdi = Saat::now();
        sureler[0] += simdi - once;
        for (std::size_t k = 0; k < kurallar.size(); ++k) {
            once = simdi;
            const auto bulgular = tespit::detail::eslesmeler(metin, *konu, kurallar[k]);
            benchmark::DoNotOptimize(bulgular.data());
            simdi = Saat::now();
            sureler[k + 1] += simdi - once;
        }
    }
    const auto ms = [&](Saat::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(durum.iterations());
    };
    durum.counters["konu"] = ms(sureler[0]);
    for (std::size_t k = 0; k < kurallar.size(); ++k)
        durum.counters["k" + std::to_string(k + 1) + "_" + kurallar[k].tur.str()] = ms(sureler[k + 1]);
}

} // namespace

BENCHMARK_CAPTURE(kural_maliyetleri, tipik, olcum::tipik, 1)->Name("kurallar/tipik")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(kural_maliyetleri, rakam, olcum::rakam, 4)->Name("kurallar/rakam")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(kural_maliyetleri, ascii_disi_rakam, olcum::ascii_disi_rakam, 6)
    ->Name("kurallar/ascii_disi_rakam")
    ->Unit(benchmark::kMillisecond);
