// The protocol's JSON text reader and writer held to nlohmann, whose results they promise to give exactly: the
// input read as a JSON text, and written back (the value it holds, and the input bytes as one string) compact,
// indented and as a JSON string.

#include "ormivast/mcp_protokol/json_metni.h"

#include "fuzz/ortak.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/cekirdek/paralel.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using ormivast::fuzz::gerek;
using Json = ormivast::mcp::json_metni::Json;
namespace jm = ormivast::mcp::json_metni;

// Equal values of equal kinds: nlohmann's == takes 1, 1u and 1.0 for one another, and 0.0 for -0.0.
bool ayni(const Json& a, const Json& b) {
    if (a.type() != b.type())
        return false;
    if (a.is_array() || a.is_object()) {
        if (a.size() != b.size())
            return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if ((a.is_object() && i.key() != j.key()) || !ayni(*i, *j))
                return false;
        return true;
    }
    return a == b && a.dump() == b.dump();
}

void yazimlar(const Json& deger) {
    for (const int girinti : {-1, 0, 2}) {
        const std::string beklenen = deger.dump(girinti, ' ', false, Json::error_handler_t::replace);
        gerek(jm::yazi(deger, girinti) == beklenen, "yaz writes what dump writes");
        std::string cikis = "x";
        jm::metin_olarak_yaz(cikis, deger, girinti);
        gerek(cikis == "x" + jm::yazi(Json(beklenen)), "metin_olarak_yaz writes the text as a JSON string");
    }
}

// Decodes what it is shown, as a tool taking a long string's code points from the reading would.
class Gozcu final : public jm::UzunMetinGozcusu {
public:
    std::u32string metin;
    std::size_t kod_noktasi = 0;
    std::atomic<bool> dogru{false};
    const char* kaynak = nullptr;
    std::size_t boy = 0;

    void unut() noexcept override { kaynak = nullptr; }
    void metin_basladi(std::size_t k, std::size_t bayt) override {
        kaynak = nullptr;
        metin.assign(bayt, U'\0');
        kod_noktasi = k;
        dogru.store(true);
    }
    void parca(std::size_t yer, std::string_view utf8, std::size_t k) noexcept override {
        if (ormivast::cekirdek::metin::utf8_den_yaz(utf8, metin.data() + yer) != k)
            dogru.store(false); // from the stretches' threads
    }
    void metin_bitti(std::string_view m) noexcept override {
        gerek(dogru.load(), "every stretch holds the code points it is said to");
        kaynak = m.data();
        boy = m.size();
    }
};

// Every string of `d` that stands where the watcher was last told a whole string stood is that string.
void gozcuyle_ayni(const Json& d, const Gozcu& g) {
    if (d.is_string()) {
        const std::string& s = d.get_ref<const std::string&>();
        if (g.kaynak && s.data() == g.kaynak && s.size() == g.boy)
            gerek(ormivast::cekirdek::metin::utf8_den(s) == std::u32string_view(g.metin.data(), g.kod_noktasi),
                  "the code points told are the string's");
    } else if (d.is_array() || d.is_object()) {
        for (const Json& oge : d)
            gozcuyle_ayni(oge, g);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
    const std::string_view metin(reinterpret_cast<const char*>(veri), boyut);

    // A lone surrogate escape is read as U+FFFD; everything else exactly as nlohmann reads it.
    std::string vekilsiz(metin);
    ormivast::cekirdek::metin::json_yalniz_vekilleri_degistir(vekilsiz);
    const Json beklenen = Json::parse(vekilsiz, nullptr, false);
    const Json okunan = jm::oku(metin);
    gerek(okunan.is_discarded() == beklenen.is_discarded(), "oku refuses what nlohmann refuses");
    if (!beklenen.is_discarded()) {
        gerek(ayni(okunan, beklenen), "oku reads what nlohmann reads");
        yazimlar(beklenen);
    }
    {
        // Long strings are read in stretches side by side; cut into stretches of a few bytes, the same.
        const ormivast::cekirdek::paralel::detail::AyarKapsami ayar({4, 8});
        const Json parca_parca = jm::oku(metin);
        gerek(parca_parca.is_discarded() == okunan.is_discarded() &&
                  (okunan.is_discarded() || ayni(parca_parca, okunan)),
              "read in stretches, the same");
        // Watched: the same value, and the code points told are those of the string they stand for.
        Gozcu g;
        const Json izlenen = jm::oku(metin, &g);
        gerek(izlenen.is_discarded() == okunan.is_discarded() && (okunan.is_discarded() || ayni(izlenen, okunan)),
              "read watched, the same");
        gozcuyle_ayni(izlenen, g);
    }
    // Any bytes as a string value: invalid UTF-8 written as U+FFFD.
    yazimlar(Json(std::string(metin)));
    return 0;
}
