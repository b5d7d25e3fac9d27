#pragma once

// What every fuzz target shares: the failed-property stop and a scratch folder of the process's own.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace ormivast::fuzz {

// Stops the run when a property does not hold; libFuzzer keeps the input that made it fail.
inline void gerek(bool kosul, const char* ne) {
    if (!kosul) {
        std::fprintf(stderr, "property failed: %s\n", ne);
        std::abort();
    }
}

// A folder of this process's own, removed when it exits, so parallel workers never share a file.
inline const std::filesystem::path& klasor() {
    static const std::filesystem::path yol = [] {
        std::string sablon = (std::filesystem::temp_directory_path() / "ormivast_fuzz_XXXXXX").string();
        gerek(::mkdtemp(sablon.data()) != nullptr, "a scratch folder can be made");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(klasor(), ec);
        });
        return std::filesystem::path(sablon);
    }();
    return yol;
}

// Replaces the file at `yol` with exactly these bytes.
inline void dosya_yaz(const std::filesystem::path& yol, const void* veri, std::size_t boyut) {
    std::FILE* f = std::fopen(yol.c_str(), "wb");
    gerek(f != nullptr, "the input file can be opened");
    gerek(boyut == 0 || std::fwrite(veri, 1, boyut, f) == boyut, "the input file can be written");
    gerek(std::fclose(f) == 0, "the input file can be closed");
}

} // namespace ormivast::fuzz
