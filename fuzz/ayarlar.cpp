// Any bytes as the settings file: the peek never raises; the load gives the defaults and moves an unreadable file
// aside unchanged, or reads the same record as the peek (custom terms cleaned, and clean again when cleaned twice);
// a change that alters nothing saves a file that loads as the same record.

#include "ormivast/cekirdek/ayarlar.h"

#include "fuzz/ortak.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using ormivast::fuzz::gerek;
namespace ayarlar = ormivast::cekirdek::ayarlar;
namespace fs = std::filesystem;

std::string oku(const fs::path& yol) {
    std::ifstream f(yol, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
    const fs::path dosya = ormivast::fuzz::klasor() / "ayarlar.json";
    fs::path bozuk = dosya;
    bozuk += ".bozuk";
    fs::remove(bozuk);
    ormivast::fuzz::dosya_yaz(dosya, veri, boyut);

    const ayarlar::Tercih tercih = ayarlar::oku_tercih(dosya);
    const ayarlar::Yukleme y = ayarlar::yukle(dosya);
    gerek(tercih.okunabilir == !y.bozuk, "the peek reads what the load reads");
    if (y.bozuk) {
        gerek(y.ayarlar == ayarlar::Ayarlar{}, "an unreadable file gives the defaults");
        gerek(!fs::exists(dosya) && oku(bozuk) == std::string(reinterpret_cast<const char*>(veri), boyut),
              "an unreadable file is moved aside unchanged");
        return 0;
    }
    ayarlar::Ayarlar beklenen = tercih.ayarlar;
    beklenen.sozluk = ayarlar::temiz_sozluk(beklenen.sozluk);
    gerek(y.ayarlar == beklenen, "the load reads the peek's record, custom terms cleaned");
    gerek(ayarlar::temiz_sozluk(y.ayarlar.sozluk) == y.ayarlar.sozluk, "cleaned terms stay as they are");

    const ayarlar::Yukleme degisen = ayarlar::degistir(dosya, [](ayarlar::Ayarlar&) {});
    gerek(!degisen.bozuk && degisen.ayarlar == y.ayarlar, "a second load reads the same record");
    const ayarlar::Yukleme yeniden = ayarlar::yukle(dosya);
    gerek(!yeniden.bozuk && yeniden.ayarlar == y.ayarlar, "a saved record loads unchanged");
    return 0;
}
