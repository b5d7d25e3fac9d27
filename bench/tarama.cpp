// Scanning speed: each case scans 1 MB (UTF-8 bytes) of generated text with all built-in rules, on as many threads
// as the scan uses (one per core, at most eight).
// The time per iteration is the time per megabyte. Targets (Release): tipik <= 20 ms, each hostile input <= 30 ms.

#include "bench/metin_uretici.h"
#include "ormivast/cekirdek/paralel.h"
#include "ormivast/cekirdek/tespit.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

namespace {

namespace olcum = ormivast::olcum;
namespace tespit = ormivast::cekirdek::tespit;
namespace paralel = ormivast::cekirdek::paralel;

void tara_metin(benchmark::State& durum, const std::u32string& metin) {
    // ORMIVAST_IS_PARCACIGI=n scans on n threads (1: on the calling thread alone) instead of one per core.
    static const bool ayarli = [] {
        if (const char* n = std::getenv("ORMIVAST_IS_PARCACIGI"))
            paralel::detail::ayarla({static_cast<std::size_t>(std::strtoul(n, nullptr, 10)), 0});
        return true;
    }();
    (void)ayarli;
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

void tara(benchmark::State& durum, std::u32string (*uret)(std::size_t, std::uint64_t), std::uint64_t tohum) {
    tara_metin(durum, uret(olcum::MB, tohum));
}

} // namespace

BENCHMARK_CAPTURE(tara, tipik, olcum::tipik, 1)->Name("tipik")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tara, pem_bas, olcum::pem_bas, 2)->Name("pem_bas")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tara, jwt, olcum::jwt, 3)->Name("jwt")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tara, rakam, olcum::rakam, 4)->Name("rakam")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tara, atama, olcum::atama, 5)->Name("atama")->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(tara, ascii_disi_rakam, olcum::ascii_disi_rakam, 6)
    ->Name("ascii_disi_rakam")
    ->Unit(benchmark::kMillisecond);

// One dense text per prefixed rule ("onek/<prefix>").
const bool ONEKLER_KAYITLI = [] {
    for (std::size_t k = 0; k < std::size(olcum::ONEKLER); ++k) {
        const std::u32string_view onek = olcum::ONEKLER[k];
        std::string ad = "onek/";
        for (const char32_t c : onek)
            ad += static_cast<char>(c);
        benchmark::RegisterBenchmark(ad.c_str(), [onek, k](benchmark::State& durum) {
            tara_metin(durum, olcum::onek(onek, olcum::MB, 100 + k));
        })->Unit(benchmark::kMillisecond);
    }
    return true;
}();

BENCHMARK_MAIN();
