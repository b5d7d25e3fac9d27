#pragma once

// The diagnostic log: a tree of named loggers under the product logger "ormivast", one rotating file handler,
// the crash file with the hooks for uncaught errors and fatal faults, and the exit-reason line.
//
// What goes into the log: event names, finding types, counts, error type names. Never clipboard text, file
// contents, paths or any captured value; so patterns are compile-time literals and every argument fills a
// placeholder, never the pattern.

#include <array>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ormivast::gunluk {

inline constexpr std::uintmax_t BOYUT = 1048576; // the log is rotated at this size in bytes
inline constexpr int YEDEK = 3;                  // rotated backups kept: ".1" (newest) to ".3"
// The line layout: local time with milliseconds, level, the logger's full name and the message.
inline constexpr std::string_view BICIM = "%(asctime)s %(levelname)s %(name)s: %(message)s";
inline constexpr std::string_view URUN = "ormivast"; // the product logger, root of all the program's loggers

// The exit reasons `cikis` accepts, in this order.
inline constexpr std::array<std::string_view, 6> SEBEPLER = {"tepsi_menusu",    "pencere_menusu", "kurulum",
                                                             "oturum_kapanisi", "tek_ornek",      "hata"};

enum class Seviye { debug = 10, info = 20, warning = 30, error = 40, critical = 50 };

namespace detail {

// One filled-in placeholder: a text or a whole number.
struct Arguman {
    bool sayi_mi;
    std::string_view metin;
    long long sayi;
};

template <class T>
inline constexpr bool tamsayi_mi =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> && !std::is_same_v<T, char8_t> &&
    !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> && !std::is_same_v<T, wchar_t>;

template <class T> inline constexpr bool metin_mi = std::is_convertible_v<const T&, std::string_view>;

template <class T> Arguman arguman(const T& deger) {
    static_assert(tamsayi_mi<T> || metin_mi<T>, "log arguments are texts or whole numbers");
    if constexpr (tamsayi_mi<T>)
        return {true, {}, static_cast<long long>(deger)};
    else
        return {false, std::string_view(deger), 0};
}

void kalip_hatali(); // not constexpr: calling it in a constant expression rejects a bad pattern at compile time

// A message pattern checked at compile time: "%s" takes any argument as text (whole numbers in decimal), "%d" a
// whole number, "%%" is a percent sign; the placeholders match the arguments one to one.
template <class... A> struct Kalip {
    template <std::size_t N> consteval Kalip(const char (&s)[N]) : metin(s, N - 1) {
        constexpr bool sayilar[] = {tamsayi_mi<std::remove_cvref_t<A>>..., false};
        std::size_t kullanilan = 0;
        for (std::size_t i = 0; i < metin.size(); ++i) {
            if (metin[i] != '%')
                continue;
            if (++i == metin.size())
                kalip_hatali();
            if (metin[i] == '%')
                continue;
            if (kullanilan >= sizeof...(A) || (metin[i] != 's' && metin[i] != 'd') ||
                (metin[i] == 'd' && !sayilar[kullanilan]))
                kalip_hatali();
            ++kullanilan;
        }
        if (kullanilan != sizeof...(A))
            kalip_hatali();
    }
    std::string_view metin;
};

} // namespace detail

// A named logger. Records on a name inside the product tree ("ormivast" and "ormivast.…") at INFO or above reach
// the handler that `kur` set up; records of any other name, DEBUG records and records before `kur` are dropped.
// Safe to use from any thread; logging never throws (a failed write loses the record and says so on stderr).
class Gunlukcu {
public:
    explicit Gunlukcu(std::string ad) : ad_(std::move(ad)) {}
    const std::string& ad() const noexcept { return ad_; }

    template <class... A> void debug(detail::Kalip<std::type_identity_t<A>...> k, const A&... a) const {
        kayit(Seviye::debug, k.metin, {detail::arguman(a)...});
    }
    template <class... A> void info(detail::Kalip<std::type_identity_t<A>...> k, const A&... a) const {
        kayit(Seviye::info, k.metin, {detail::arguman(a)...});
    }
    template <class... A> void warning(detail::Kalip<std::type_identity_t<A>...> k, const A&... a) const {
        kayit(Seviye::warning, k.metin, {detail::arguman(a)...});
    }
    template <class... A> void error(detail::Kalip<std::type_identity_t<A>...> k, const A&... a) const {
        kayit(Seviye::error, k.metin, {detail::arguman(a)...});
    }
    template <class... A> void critical(detail::Kalip<std::type_identity_t<A>...> k, const A&... a) const {
        kayit(Seviye::critical, k.metin, {detail::arguman(a)...});
    }

private:
    void kayit(Seviye seviye, std::string_view kalip, std::initializer_list<detail::Arguman> argumanlar) const noexcept;
    std::string ad_;
};

// The logger of a dotted module name, e.g. logger("ormivast.cekirdek.ayarlar").
inline Gunlukcu logger(std::string_view ad) {
    return Gunlukcu(std::string(ad));
}

// The rotating file handler that `kur` makes. It writes one record at a time under its own lock, rotating at
// `BOYUT` into `YEDEK` backups; lines end with CR LF.
class Isleyici;

// Creates the folder of `dosya` and opens it for appending (now, not at the first record), then makes it the only
// handler of the product logger. Raises OsHatasi when the folder cannot be made or the file cannot be opened; the
// product logger is then left as it was.
std::shared_ptr<Isleyici> kur(const std::filesystem::path& dosya);
// Detaches `isleyici` from the product logger (when it is still attached) and closes it.
void birak(const std::shared_ptr<Isleyici>& isleyici);

// One frame of a trace. Without source information `satir` is 0 and `dosya` names the module, at `ofset`.
struct Cerceve {
    std::string dosya;
    long satir = 0;
    std::string islev;
    std::uintptr_t ofset = 0;
};

// The trace text of an uncaught error: the type's name, then one line per frame, outermost first, as
// "  file:line in function" ("  module+0xoffset in function" when the source line is unknown), joined with line
// feeds, no line feed at the end. The error's message is never part of it.
std::string iz(std::string_view tur, std::span<const Cerceve> yigin);

// Installs the hooks for uncaught errors (std::terminate with an active exception: logged on "ormivast.hata" with
// its type and the frames at the throw site, then the process ends with status 1) and the fatal-crash report
// (access violation, bus error, illegal instruction, arithmetic fault, abort, or terminate without an exception):
// a text report naming the fault with the frames of every thread is appended to `cokme_dosyasi`, which is opened
// now and stays open, and the process then dies of the fault. No memory is dumped. A second call swaps in a new
// crash file. Raises OsHatasi when the folder cannot be made or the file opened; the hooks stay installed.
void cokme_kancalari(const std::filesystem::path& cokme_dosyasi);

// Writes the exit-reason line "cikis sebep=<reason>" on "ormivast.cikis", once per process: the first reason
// wins. Raises DegerHatasi (message: `sebep`) for a reason outside `SEBEPLER`, on every call.
void cikis(std::string_view sebep);
// Whether an exit-reason line was written in this process.
bool cikis_yazildi() noexcept;

namespace detail {
// The two hooks the terminate handler calls: an uncaught error of the main flow, and of another thread (its name,
// "?" when unknown).
void istisna(std::string_view tur, std::span<const Cerceve> yigin);
void is_parcacigi_istisnasi(std::optional<std::string_view> is_parcacigi, std::string_view tur,
                            std::span<const Cerceve> yigin);
// The frames of the caller's stack, outermost first, leaving out the innermost `atla` frames beyond this call.
std::vector<Cerceve> yigin_al(int atla);
// For tests: forget that an exit reason was written.
void cikis_sifirla() noexcept;
// Creates the folder that is to hold `dosya` (`ne` names the file in the error); raises OsHatasi when it cannot.
void klasor_olustur(const std::filesystem::path& dosya, const char* ne);
} // namespace detail

} // namespace ormivast::gunluk
