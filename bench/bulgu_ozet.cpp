// The findings of the scan on each generated benchmark text, as a count and a fingerprint (FNV-1a over type, label
// and span of every finding, in order). A speed change must leave every line as it was: run it on the build before
// and after, and compare the two outputs.

#include "bench/metin_uretici.h"
#include "ormivast/cekirdek/tespit.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace olcum = ormivast::olcum;

int main() {
    struct Metin {
        std::string ad;
        std::u32string metin;
    };
    std::vector<Metin> metinler = {
        {"tipik", olcum::tipik(olcum::MB, 1)}, {"pem_bas", olcum::pem_bas(olcum::MB, 2)},
        {"jwt", olcum::jwt(olcum::MB, 3)},     {"rakam", olcum::rakam(olcum::MB, 4)},
        {"atama", olcum::atama(olcum::MB, 5)}, {"ascii_disi_rakam", olcum::ascii_disi_rakam(olcum::MB, 6)}};
    // The seeds of the "onek/<prefix>" cases of the scan benchmark.
    for (std::size_t k = 0; k < std::size(olcum::ONEKLER); ++k) {
        std::string ad = "onek/";
        for (const char32_t c : olcum::ONEKLER[k])
            ad += static_cast<char>(c);
        metinler.push_back({ad, olcum::onek(olcum::ONEKLER[k], olcum::MB, 100 + k)});
    }
    for (const Metin& m : metinler) {
        std::uint64_t h = 1469598103934665603ull;
        const auto ekle = [&](std::uint64_t x) { h = (h ^ x) * 1099511628211ull; };
        const auto bulgular = ormivast::cekirdek::tespit::tespit(m.metin);
        for (const auto& b : bulgular) {
            for (const unsigned char c : b.tur.str() + "/" + b.etiket.str())
                ekle(c);
            ekle(b.bas);
            ekle(b.son);
        }
        std::printf("%s %zu %016llx\n", m.ad.c_str(), bulgular.size(), static_cast<unsigned long long>(h));
    }
}
