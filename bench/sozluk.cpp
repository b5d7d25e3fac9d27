// Custom terms and masking over the 1 MB `tipik` text (UTF-8 bytes), on one thread; the time per iteration is the
// time per megabyte.
//   tipik_terim_50, tipik_terim_500: the full scan with all built-in rules and 50 or 500 custom terms, a few hundred
//     of whose occurrences are written into the text. Target (Release): at most 10 ms more than `tipik`.
//   yalniz_terim_50, yalniz_terim_500: the same text scanned with the custom-terms rule alone, which is what the terms
//     add to `tipik`.
//   maskele_geri_coz: masking the text at its findings and restoring the masked text. Target: at most 10 ms.

#include "bench/metin_uretici.h"
#include "bench/terimler.h"
#include "ormivast/cekirdek/desenler.h"
#include "ormivast/cekirdek/maskele.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/cekirdek/tespit.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

namespace olcum = ormivast::olcum;
namespace desenler = ormivast::cekirdek::desenler;
namespace maskele = ormivast::cekirdek::maskele;
namespace metin = ormivast::cekirdek::metin;
namespace tespit = ormivast::cekirdek::tespit;

// The `tipik` text with a term written in at about every 3 KB, after a line end.
std::u32string terimli_metin(const std::vector<std::u32string>& t) {
    const std::u32string taban = olcum::tipik(olcum::MB, 1);
    olcum::MetinUretici u(7);
    std::u32string s;
    s.reserve(taban.size() + 16 * 1024);
    std::size_t son_ekleme = 0;
    for (char32_t c : taban) {
        s.push_back(c);
        if (c == U'\n' && s.size() - son_ekleme > 3000) {
            s += U"Not: " + t[u.sayi(t.size())] + U" ile görüşüldü.\n";
            son_ekleme = s.size();
        }
    }
    return s;
}

std::size_t utf8_bayt(std::u32string_view s) {
    std::size_t n = 0;
    for (char32_t c : s)
        n += olcum::utf8_boyu(c);
    return n;
}

// With `yalniz` the built-in types are switched off, so the time is what the custom terms add to a scan.
void terimle_tara(benchmark::State& durum, std::size_t n, bool yalniz) {
    const std::vector<std::u32string> t = olcum::terimler(n);
    std::vector<std::string> sozluk;
    for (const auto& x : t)
        sozluk.push_back(metin::utf8_ya(x));
    std::vector<std::string> kapali;
    if (yalniz)
        for (const auto& tur : desenler::TURLER())
            if (tur != "ozel")
                kapali.push_back(tur);
    const std::vector<desenler::Kural> kurallar = desenler::kurallari_kur(kapali, sozluk);
    const std::u32string m = terimli_metin(t);
    std::size_t bulgu = 0, terim = 0;
    for (auto _ : durum) {
        const auto bulgular = tespit::tespit(m, kurallar);
        bulgu = bulgular.size();
        benchmark::DoNotOptimize(bulgular.data());
    }
    for (const auto& b : tespit::tespit(m, kurallar))
        terim += b.tur == "ozel";
    // Time per megabyte of this text, which is the `tipik` megabyte plus the lines that carry the terms.
    durum.SetBytesProcessed(static_cast<std::int64_t>(durum.iterations() * utf8_bayt(m)));
    durum.counters["bulgu"] = static_cast<double>(bulgu);
    durum.counters["terim_bulgusu"] = static_cast<double>(terim);
}

void maskele_geri_coz(benchmark::State& durum) {
    const std::u32string m = olcum::tipik(olcum::MB, 1);
    const std::vector<tespit::Bulgu> bulgular = tespit::tespit(m);
    for (auto _ : durum) {
        const auto maskeli = maskele::maskele(m, bulgular);
        const std::u32string geri = maskele::geri_coz(maskeli.metin, maskeli.eslesme);
        benchmark::DoNotOptimize(geri.data());
    }
    durum.SetBytesProcessed(static_cast<std::int64_t>(durum.iterations() * olcum::MB));
    durum.counters["bulgu"] = static_cast<double>(bulgular.size());
}

} // namespace

BENCHMARK_CAPTURE(terimle_tara, 50, 50, false)->Name("tipik_terim_50")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(terimle_tara, 500, 500, false)->Name("tipik_terim_500")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(terimle_tara, 50, 50, true)->Name("yalniz_terim_50")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(terimle_tara, 500, 500, true)->Name("yalniz_terim_500")->Unit(benchmark::kMillisecond);
BENCHMARK(maskele_geri_coz)->Name("maskele_geri_coz")->Unit(benchmark::kMillisecond);
