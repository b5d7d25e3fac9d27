#pragma once

// Test helpers: a fresh temporary folder removed afterwards, whole-file reads and writes in binary, and setting
// environment variables.

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace ormivast::test {

class GeciciKlasor {
public:
    GeciciKlasor() {
        static std::atomic<unsigned> sayac{0};
        std::random_device rastgele;
        yol_ = std::filesystem::temp_directory_path() /
               ("ormivast_test_" + std::to_string(rastgele()) + "_" + std::to_string(sayac++));
        std::filesystem::create_directories(yol_);
    }
    ~GeciciKlasor() {
        std::error_code ec;
        std::filesystem::permissions(yol_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(yol_, ec);
    }
    GeciciKlasor(const GeciciKlasor&) = delete;
    GeciciKlasor& operator=(const GeciciKlasor&) = delete;

    const std::filesystem::path& yol() const { return yol_; }
    std::filesystem::path operator/(std::string_view ad) const { return yol_ / ad; }

private:
    std::filesystem::path yol_;
};

inline std::string dosya_oku(const std::filesystem::path& yol) {
    std::ifstream f(yol, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Sets, or with none removes, an environment variable of this process.
inline void ortam_ata(const char* ad, const std::optional<std::string>& deger) {
#ifdef _WIN32
    // The wide form: the program reads its environment as UTF-16, and the C run time keeps the two apart.
    const std::filesystem::path a(ad), d(deger.value_or(""));
    _wputenv_s(a.c_str(), d.c_str()); // an empty value removes the variable
#else
    if (deger)
        setenv(ad, deger->c_str(), 1);
    else
        unsetenv(ad);
#endif
}

inline void dosya_yaz(const std::filesystem::path& yol, std::string_view icerik) {
    std::ofstream f(yol, std::ios::binary | std::ios::trunc);
    f.write(icerik.data(), static_cast<std::streamsize>(icerik.size()));
}

} // namespace ormivast::test
