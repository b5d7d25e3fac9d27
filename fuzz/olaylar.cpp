// Any bytes as the event log: reading never raises; every record read back has a known kind, the summary counts
// each of them once, and the records appended one by one to a fresh log read back as they were.

#include "ormivast/cekirdek/olaylar.h"

#include "fuzz/ortak.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <numeric>
#include <vector>

namespace {

using ormivast::fuzz::gerek;
namespace olaylar = ormivast::cekirdek::olaylar;
namespace fs = std::filesystem;

} // namespace

// Each input goes through one chain: the raw bytes are read as a log, the records that survive are
// summarised, then written to a second log and read again. With no readable record the loops do
// nothing, but the checks on the summary and on the empty copy still run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
    const fs::path dosya = ormivast::fuzz::klasor() / "olaylar.jsonl";
    ormivast::fuzz::dosya_yaz(dosya, veri, boyut);
    const std::vector<olaylar::Kayit> kayitlar = olaylar::oku(dosya, 64);
    gerek(kayitlar.size() <= 64, "no more records than asked for");

    for (const olaylar::Kayit& k : kayitlar) {
        gerek(std::find(olaylar::OLAYLAR.begin(), olaylar::OLAYLAR.end(), k.olay) != olaylar::OLAYLAR.end(),
              "every record read back has a known kind");
        gerek(k.nesne.is_object() && k.nesne["olay"] == k.olay, "a record's kind is its line's");
    }
    // Starting at the earliest possible time keeps records of any date in the count, so the total
    // can be held to the number read.
    const olaylar::Ozet ozet = olaylar::ozet(kayitlar, olaylar::Zaman::min());
    const auto toplam = std::accumulate(ozet.olay_sayilari.begin(), ozet.olay_sayilari.end(), std::int64_t{0},
                                        [](std::int64_t t, const auto& s) { return t + s.second; });
    // The first half needs an entry for each known kind, including kinds with a count of zero.
    gerek(ozet.olay_sayilari.size() == olaylar::OLAYLAR.size() && toplam == static_cast<std::int64_t>(kayitlar.size()),
          "the summary counts every record once");

    const fs::path kopya = ormivast::fuzz::klasor() / "kopya.jsonl";
    // The scratch folder outlives one input, and `yaz` appends, so records left from the previous
    // input would be read back too.
    fs::remove(kopya);
    // Reading returns the last appended record first: records read as C, B, A are written as A, B,
    // C, so that index i matches in both lists below.
    for (auto k = kayitlar.rbegin(); k != kayitlar.rend(); ++k)
        olaylar::yaz(kopya, k->olay, k->hedef(), k->turler(), k->zaman);
    const std::vector<olaylar::Kayit> geri = olaylar::oku(kopya, 64);
    gerek(geri.size() == kayitlar.size(), "every record appended is read back");
    for (std::size_t i = 0; i < geri.size(); ++i)
        gerek(geri[i].zaman == kayitlar[i].zaman && geri[i].olay == kayitlar[i].olay &&
                  geri[i].hedef() == kayitlar[i].hedef() && geri[i].turler() == kayitlar[i].turler(),
              "a record appended reads back as it was");
    return 0;
}
