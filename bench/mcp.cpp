// The --mcp role through its standard streams, against the real executable:
//   mcp_mask_text_stdio  - tools/call mask_text on 1 MB (UTF-8) of the `tipik` text: request out, answer back;
//   mcp_mask_text_dogrudan - the same masking called in-process, the floor the round trip adds to;
//   mcp_mask_text_satir  - the same request line handled in-process by the server, no streams: what the
//                          protocol itself adds;
//   mcp_mask_text_ek     - the round trip and the in-process masking in turns, eight calls of each per turn,
//                          each side warm within its turn: the counter `ek_ms` (median against median, per MB)
//                          is what the round trip adds, robust against a machine whose speed drifts between two
//                          separate runs;
//   mcp_initialize       - from process start to the initialize answer;
//   mcp_scan_text_tipik, mcp_scan_text_atama - tools/call scan_text on 1 MB of `tipik` and of `atama` (86,000
//                          findings) through the streams, in turns with the in-process scan of the same text (UTF-32,
//                          the session's rules): the counter `oran` is the round trip's median over the scan's; in
//                          the same turns the request goes to `boru_yanki`, which answers it with a line as long as
//                          the server's and does nothing else: `boru_ms` is what the pipes cost alone, `taban_oran`
//                          the ratio a server doing nothing but the scan would reach;
//   mcp_scan_text_satir  - the `tipik` scan_text request line handled in-process by the server, no streams;
//   mcp_read_file_masked - read_file_masked of a 2 MB `tipik` file (just under the size limit) in a warm session;
//   mcp_read_file_masked_satir - the same request line handled in-process by the server, no streams;
//   mcp_terim_5000       - scan_text of a 4 KB text in-process with 5,000 custom terms in the settings file and with
//                          none, in turns: the counter `ek_ms` is what the terms add to one call.
// Targets (Release): the round trip adds at most 10 ms per MB to the in-process figure; initialize within 50 ms;
// scan_text at most 1.5 times the scan (`tipik`) and 2 times (`atama`); read_file_masked at most 20 ms; the terms at
// most 2 ms per call. The peak memory of the process over ten such reads is measured by `bellek_olcum.py` beside
// this file.

#include "bench/metin_uretici.h"
#include "bench/terimler.h"
#include "ormivast/cekirdek/ayarlar.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/cekirdek/tespit.h"
#include "ormivast/mcp/metin_araclari.h"
#include "ormivast/mcp/oturum.h"
#include "ormivast/mcp/sinirlar.h"
#include "ormivast/mcp_protokol/protokol.h"
#include "ormivast/mcp_sunucu.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using ormivast::mcp::Json;

// A fresh data folder for the server, so events and settings of the machine are not touched.
const fs::path& veri_koku() {
    static const fs::path kok = [] {
        fs::path k = fs::temp_directory_path() / ("ormivast_bench_mcp_" + std::to_string(::getpid()));
        fs::create_directories(k);
        return k;
    }();
    return kok;
}

// A program and its arguments, the program first.
struct Program {
    std::vector<std::string> argumanlar;
};

Program sunucu(const std::vector<std::string>& kokler) {
    Program p{{ORMIVAST_VANTOREL, "--mcp"}};
    for (const std::string& k : kokler)
        p.argumanlar.push_back("--kok=" + k);
    return p;
}

class Surec {
public:
    // The server with the allowed folders `kokler`.
    explicit Surec(const std::vector<std::string>& kokler = {}) : Surec(sunucu(kokler)) {}
    explicit Surec(Program program) {
        int giris[2], cikis[2];
        if (::pipe(giris) != 0 || ::pipe(cikis) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t eylemler;
        posix_spawn_file_actions_init(&eylemler);
        posix_spawn_file_actions_adddup2(&eylemler, giris[0], 0);
        posix_spawn_file_actions_adddup2(&eylemler, cikis[1], 1);
        posix_spawn_file_actions_addclose(&eylemler, giris[1]);
        posix_spawn_file_actions_addclose(&eylemler, cikis[0]);
        const std::string ortam = "LOCALAPPDATA=" + veri_koku().string();
        std::vector<char*> argv;
        for (std::string& a : program.argumanlar)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        char* envp[] = {const_cast<char*>(ortam.c_str()), nullptr};
        if (posix_spawn(&pid_, argv[0], &eylemler, nullptr, argv.data(), envp) != 0)
            throw std::runtime_error("spawn");
        posix_spawn_file_actions_destroy(&eylemler);
        ::close(giris[0]);
        ::close(cikis[1]);
        yaz_ = giris[1];
        oku_ = cikis[0];
    }
    ~Surec() {
        ::close(yaz_);
        ::close(oku_);
        int durum = 0;
        ::waitpid(pid_, &durum, 0);
    }
    Surec(const Surec&) = delete;
    Surec& operator=(const Surec&) = delete;

    void gonder(std::string_view satir) {
        while (!satir.empty()) {
            const ssize_t n = ::write(yaz_, satir.data(), satir.size());
            if (n <= 0)
                throw std::runtime_error("write");
            satir.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    // A tools/call request and its answer, which must be a result, not an error; the answer's size.
    std::size_t cagir(benchmark::State& durum, std::string_view istek) {
        gonder(istek);
        const std::string_view cevap = al();
        if (!cevap.ends_with("\"isError\":false}}"))
            durum.SkipWithError("the tool call failed");
        return cevap.size();
    }
    // One answer line, valid until the next call. Read in place into room kept from one answer to the next, as a
    // client would, and only the bytes read since the last look are searched, so a long answer costs one pass.
    std::string_view al() {
        for (std::size_t bakilan = bas_;;) {
            if (const void* lf =
                    bakilan < son_ ? std::memchr(tampon_.data() + bakilan, '\n', son_ - bakilan) : nullptr) {
                const std::size_t satir_basi = bas_;
                bas_ = static_cast<std::size_t>(static_cast<const char*>(lf) - tampon_.data()) + 1;
                return std::string_view(tampon_.data() + satir_basi, bas_ - 1 - satir_basi);
            }
            bakilan = son_;
            if (tampon_.size() - son_ < PARCA) {
                // What is left of the line goes to the front, and the room grows when the line needs it.
                if (son_ > bas_)
                    std::memmove(tampon_.data(), tampon_.data() + bas_, son_ - bas_);
                son_ -= bas_;
                bakilan -= bas_;
                bas_ = 0;
                if (tampon_.size() - son_ < PARCA)
                    tampon_.resize(std::max(tampon_.size() * 2, son_ + PARCA));
            }
            const ssize_t n = ::read(oku_, tampon_.data() + son_, tampon_.size() - son_);
            if (n <= 0)
                throw std::runtime_error("server closed its output");
            son_ += static_cast<std::size_t>(n);
        }
    }

private:
    static constexpr std::size_t PARCA = 1 << 20; // a large answer in few reads
    pid_t pid_ = 0;
    int yaz_ = -1, oku_ = -1;
    std::vector<char> tampon_;
    std::size_t bas_ = 0, son_ = 0; // the bytes read and not yet handed out
};

std::string basla_istegi() {
    return ormivast::mcp::satir({{"jsonrpc", "2.0"},
                                 {"id", 0},
                                 {"method", "initialize"},
                                 {"params",
                                  {{"protocolVersion", "2025-11-25"},
                                   {"capabilities", Json::object()},
                                   {"clientInfo", {{"name", "bench"}, {"version", "0"}}}}}}) +
           "\n";
}

const std::string& tipik_utf8() {
    static const std::string metin = ormivast::cekirdek::metin::utf8_ya(ormivast::olcum::tipik(ormivast::olcum::MB));
    return metin;
}

const std::string& maskele_istegi() {
    static const std::string istek =
        ormivast::mcp::satir({{"jsonrpc", "2.0"},
                              {"id", 1},
                              {"method", "tools/call"},
                              {"params", {{"name", "mask_text"}, {"arguments", {{"text", tipik_utf8()}}}}}}) +
        "\n";
    return istek;
}

using Saat = std::chrono::steady_clock;

double gecen_ms(Saat::time_point t0) {
    return std::chrono::duration<double, std::milli>(Saat::now() - t0).count();
}

double ortanca(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

std::string arac_istegi(std::string_view ad, Json argumanlar) {
    return ormivast::mcp::satir({{"jsonrpc", "2.0"},
                                 {"id", 1},
                                 {"method", "tools/call"},
                                 {"params", {{"name", ad}, {"arguments", std::move(argumanlar)}}}}) +
           "\n";
}

// Times each of `islevler` in turns of eight calls of each, each warm within its turn, as many turns as the
// benchmark runs: the median of each in ms, robust against a machine whose speed drifts between two separate runs.
template <class... F> std::array<double, sizeof...(F)> sirayla(benchmark::State& durum, F... islevler) {
    constexpr int BLOK = 8;
    std::array<std::vector<double>, sizeof...(F)> sureler;
    const auto blok = [](std::vector<double>& v, auto& f) {
        for (int k = 0; k < BLOK; ++k) {
            const auto t0 = Saat::now();
            f();
            v.push_back(gecen_ms(t0));
        }
    };
    for (auto _ : durum) {
        std::size_t i = 0;
        (blok(sureler[i++], islevler), ...);
    }
    std::array<double, sizeof...(F)> ortancalar{};
    for (std::size_t i = 0; i < sureler.size(); ++i)
        ortancalar[i] = ortanca(std::move(sureler[i]));
    return ortancalar;
}

void mcp_mask_text_stdio(benchmark::State& durum) {
    Surec s;
    s.gonder(basla_istegi());
    s.al();
    const std::string& istek = maskele_istegi();
    for (auto _ : durum)
        benchmark::DoNotOptimize(s.cagir(durum, istek));
    durum.SetBytesProcessed(static_cast<std::int64_t>(durum.iterations() * tipik_utf8().size()));
}

void mcp_mask_text_dogrudan(benchmark::State& durum) {
    ormivast::mcp::Oturum oturum({}, veri_koku() / "Vantorel");
    for (auto _ : durum) {
        const Json sonuc = ormivast::mcp::mask_text(oturum, tipik_utf8());
        benchmark::DoNotOptimize(sonuc.size());
    }
    durum.SetBytesProcessed(static_cast<std::int64_t>(durum.iterations() * tipik_utf8().size()));
}

void mcp_mask_text_ek(benchmark::State& durum) {
    Surec s;
    s.gonder(basla_istegi());
    s.al();
    ormivast::mcp::Oturum oturum({}, veri_koku() / "Vantorel");
    const auto [stdio, dogrudan] = sirayla(
        durum, [&] { s.cagir(durum, maskele_istegi()); },
        [&] { benchmark::DoNotOptimize(ormivast::mcp::mask_text(oturum, tipik_utf8()).size()); });
    const double mb = static_cast<double>(tipik_utf8().size()) / 1e6;
    const double a = stdio / mb, b = dogrudan / mb;
    durum.counters["stdio_ms"] = a;
    durum.counters["dogrudan_ms"] = b;
    durum.counters["ek_ms"] = a - b;
}

// One request line (without its line end) handled in-process by the server, each iteration; the answer must be a
// result, not an error.
void satir_olc(benchmark::State& durum, ormivast::mcp::Sunucu& sunucu, std::string_view istek) {
    for (auto _ : durum) {
        const std::optional<std::string> cevap = sunucu.satir_isle(istek);
        if (!cevap || !cevap->ends_with("\"isError\":false}}"))
            durum.SkipWithError("the tool call failed");
        benchmark::DoNotOptimize(cevap->data());
    }
}

void mcp_mask_text_satir(benchmark::State& durum) {
    ormivast::mcp::Sunucu sunucu = ormivast::mcp_sunucu::sunucu_kur({}, veri_koku() / "Vantorel");
    satir_olc(durum, sunucu, std::string_view(maskele_istegi()).substr(0, maskele_istegi().size() - 1));
    durum.SetBytesProcessed(static_cast<std::int64_t>(durum.iterations() * tipik_utf8().size()));
}

void mcp_initialize(benchmark::State& durum) {
    const std::string istek = basla_istegi();
    for (auto _ : durum) {
        auto s = std::make_unique<Surec>();
        s->gonder(istek);
        benchmark::DoNotOptimize(s->al());
        durum.PauseTiming();
        s.reset(); // closes the input and waits for the exit
        durum.ResumeTiming();
    }
}

// The round trip of scan_text, the in-process scan of the same text, and the same bytes out and back through a
// process that does nothing else, in turns of eight calls of each: `boru_ms` is what the two pipes cost on their
// own, and `taban_oran` the ratio a server doing no work but the scan would reach.
void scan_text_olc(benchmark::State& durum, const std::u32string& metin) {
    const std::string istek = arac_istegi("scan_text", {{"text", ormivast::cekirdek::metin::utf8_ya(metin)}});
    Surec s;
    s.gonder(basla_istegi());
    s.al();
    std::size_t cevap_boyu = s.cagir(durum, istek), bulgu = 0;
    Surec yanki(Program{{ORMIVAST_BORU_YANKI, std::to_string(cevap_boyu)}});
    const ormivast::mcp::Oturum oturum({}, veri_koku() / "Vantorel");
    const std::vector<ormivast::cekirdek::desenler::Kural> kurallar = oturum.kurallar();
    const auto [stdio, tarama, boru] = sirayla(
        durum, [&] { cevap_boyu = s.cagir(durum, istek); },
        [&] {
            const auto bulgular = ormivast::cekirdek::tespit::tespit(metin, kurallar);
            bulgu = bulgular.size();
            benchmark::DoNotOptimize(bulgular.data());
        },
        [&] {
            yanki.gonder(istek);
            benchmark::DoNotOptimize(yanki.al().size());
        });
    durum.counters["stdio_ms"] = stdio;
    durum.counters["tarama_ms"] = tarama;
    durum.counters["oran"] = stdio / tarama;
    durum.counters["boru_ms"] = boru;
    durum.counters["taban_oran"] = (tarama + boru) / tarama;
    durum.counters["bulgu"] = static_cast<double>(bulgu);
    durum.counters["cevap_MB"] = static_cast<double>(cevap_boyu) / 1e6;
}

// The same call handled in this process, line in and answer out, without the pipe and the other process.
void mcp_scan_text_satir(benchmark::State& durum) {
    ormivast::mcp::Sunucu sunucu = ormivast::mcp_sunucu::sunucu_kur({}, veri_koku() / "Vantorel");
    std::string istek = arac_istegi(
        "scan_text", {{"text", ormivast::cekirdek::metin::utf8_ya(ormivast::olcum::tipik(ormivast::olcum::MB, 1))}});
    istek.pop_back();
    satir_olc(durum, sunucu, istek);
}

void mcp_scan_text_tipik(benchmark::State& durum) {
    scan_text_olc(durum, ormivast::olcum::tipik(ormivast::olcum::MB, 1));
}

void mcp_scan_text_atama(benchmark::State& durum) {
    scan_text_olc(durum, ormivast::olcum::atama(ormivast::olcum::MB, 5));
}

// A 2 MB `tipik` file, just under the size read_file_masked accepts, in a folder of its own.
const fs::path& buyuk_dosya() {
    static const fs::path yol = [] {
        const fs::path klasor = veri_koku() / "kok";
        fs::create_directories(klasor);
        const fs::path y = klasor / "tipik_2mb.txt";
        std::ofstream(y, std::ios::binary)
            << ormivast::cekirdek::metin::utf8_ya(ormivast::olcum::tipik(ormivast::mcp_sunucu::AZAMI_DOSYA - 16, 11));
        return y;
    }();
    return yol;
}

void mcp_read_file_masked(benchmark::State& durum) {
    const std::string istek = arac_istegi("read_file_masked", {{"path", buyuk_dosya().string()}});
    Surec s({buyuk_dosya().parent_path().string()});
    s.gonder(basla_istegi());
    s.al();
    s.gonder(istek); // warms the session: the mapping holds the file's values from here on
    s.al();
    for (auto _ : durum)
        benchmark::DoNotOptimize(s.cagir(durum, istek));
    durum.counters["MB"] = static_cast<double>(fs::file_size(buyuk_dosya())) / 1e6;
}

void mcp_read_file_masked_satir(benchmark::State& durum) {
    ormivast::mcp::Sunucu sunucu =
        ormivast::mcp_sunucu::sunucu_kur({buyuk_dosya().parent_path().string()}, veri_koku() / "Vantorel");
    std::string istek = arac_istegi("read_file_masked", {{"path", buyuk_dosya().string()}});
    istek.pop_back();
    sunucu.satir_isle(istek); // warms the session
    satir_olc(durum, sunucu, istek);
    durum.counters["MB"] = static_cast<double>(fs::file_size(buyuk_dosya())) / 1e6;
}

void mcp_terim_5000(benchmark::State& durum) {
    const fs::path terimli = veri_koku() / "terim_5000", terimsiz = veri_koku() / "terim_0";
    ormivast::cekirdek::ayarlar::Ayarlar a;
    for (const std::u32string& t : ormivast::olcum::terimler(5000))
        a.sozluk.push_back(ormivast::cekirdek::metin::utf8_ya(t));
    ormivast::cekirdek::ayarlar::kaydet(a, terimli / "ayarlar.json");
    const ormivast::mcp::Oturum ile({}, terimli), ile_degil({}, terimsiz);
    const std::string metin = ormivast::cekirdek::metin::utf8_ya(ormivast::olcum::tipik(4096, 1));
    const auto [x, y] = sirayla(
        durum, [&] { benchmark::DoNotOptimize(ormivast::mcp::scan_text(ile, metin).size()); },
        [&] { benchmark::DoNotOptimize(ormivast::mcp::scan_text(ile_degil, metin).size()); });
    durum.counters["terimle_ms"] = x;
    durum.counters["terimsiz_ms"] = y;
    durum.counters["ek_ms"] = x - y;
}

} // namespace

BENCHMARK(mcp_scan_text_tipik)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);
BENCHMARK(mcp_scan_text_atama)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(mcp_scan_text_satir)->Unit(benchmark::kMillisecond);
BENCHMARK(mcp_read_file_masked)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(mcp_read_file_masked_satir)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(mcp_terim_5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);
BENCHMARK(mcp_mask_text_stdio)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(mcp_mask_text_dogrudan)->Unit(benchmark::kMillisecond);
BENCHMARK(mcp_mask_text_ek)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);
BENCHMARK(mcp_mask_text_satir)->Unit(benchmark::kMillisecond);
BENCHMARK(mcp_initialize)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
