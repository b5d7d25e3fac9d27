// Scanning speed: each case scans 1 MB (UTF-8 bytes) of generated text with all built-in rules on one thread.
// The time per iteration is the time per megabyte. Targets (Release): tipik <= 20 ms, each hostile input <= 100 ms.

#include "bench/metin_uretici.h"
#include "ormivast/cekirdek/tespit.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

namespace olcum = ormivast::olcum;
namespace tespit = ormivast::cekirdek::tespit;

void tara(benchmark::State& durum, std::u32string (*uret)(std::size_t, std::uint64_t), std::uint64_t tohum) {
    const std::u32string metin = uret(olcum::MB, tohum);
    tespit::tespit(metin); // builds the rules outside the timed loop
    std::size_t bulgu = 0;
    for (auto _ : durum) {
        const auto bulgular = tespit::tespit(metin);
        bulgu = bulgular.size();
        benchmark::DoNotOptimize(bulgular.data());
    }
    durum.SetBytesProcessed(static_cast<std::int64_t>(durum.iterations() * olcum::MB));
    durum.counters["bulgu"] = static_cast<double>(bulgu);
    durum.counters["kod_noktasi"] = static_cast<double>(metin.size());
}

} // namespace

BENCHMARK_CAPTURE(tara, tipik, olcum::tipik, 1)->Name("tipik")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tara, pem_bas, olcum::pem_bas, 2)->Name("pem_bas")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tara, jwt, olcum::jwt, 3)->Name("jwt")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tara, rakam, olcum::rakam, 4)->Name("rakam")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tara, atama, olcum::atama, 5)->Name("atama")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
