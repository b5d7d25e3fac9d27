#pragma once

// The MCP role's whole state: one session per process, made before the server starts and used by every tool call.
// It holds the allowed folders, the paths of the settings file and event log shared with the tray role, and the
// process's placeholder mapping, which lives only in memory and is never written anywhere.
//
// Placeholders carry a prefix drawn at random for the process ("ZV" + six upper-case hex digits + "_"), so text that
// merely looks like a placeholder is unlikely to be taken for one; own-prefix placeholders the session never issued
// are reserved and never handed out. The settings are looked at on every use; the rules made from them are made
// again only when the settings file has changed (its time and size), and the known-value search only when the
// mapping has grown.
//
// Thread-safe: calls may share one session. Masking and restoring take their turns on the mapping, one after the
// other; scans only look at it.

#include "ormivast/cekirdek/ayarlar.h"
#include "ormivast/cekirdek/desenler.h"
#include "ormivast/cekirdek/maskele.h"
#include "ormivast/cekirdek/olaylar.h"
#include "ormivast/gunluk.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ormivast::cekirdek::coklu_arama {
class BilinenDegerler;
}

namespace ormivast::mcp {

// The role's diagnostic logger, "ormivast.mcp".
const gunluk::Gunlukcu& gunlukcu();

class Oturum {
public:
    using Baytlar = std::array<unsigned char, 3>;

    struct Maskeleme {
        std::u32string metin;
        cekirdek::olaylar::Sayimlar sayimlar; // findings per type id, in order of each type's first finding
    };
    struct Utf8Maskeleme {
        std::string metin;
        cekirdek::olaylar::Sayimlar sayimlar;
    };
    struct GeriCozum {
        std::u32string metin;
        std::size_t sayi = 0;                   // placeholders replaced, repeats counted
        std::vector<std::u32string> bilinmeyen; // own-prefix placeholders the session does not know, once each
    };

    // Resolves the folder texts (the only thing it does: no file is read or written); the prefix comes from the
    // system's cryptographically strong random source.
    Oturum(const std::vector<std::string>& kokler, const std::filesystem::path& dizin);
    // The same with fixed prefix bytes, for tests.
    Oturum(const std::vector<std::string>& kokler, const std::filesystem::path& dizin, Baytlar onek_baytlari);

    const std::vector<std::filesystem::path>& kokler() const noexcept { return kokler_; }
    const std::filesystem::path& ayar_yolu() const noexcept { return ayar_yolu_; }
    const std::filesystem::path& olay_yolu() const noexcept { return olay_yolu_; }
    // The mapping and the reserved placeholders as they are; only while no other call runs.
    const cekirdek::maskele::Eslesme& eslesme() const noexcept { return eslesme_; }
    const std::set<std::u32string, std::less<>>& ayrilmis() const noexcept { return ayrilmis_; }
    // How many placeholders the session has issued.
    std::size_t yer_tutucu_sayisi() const;
    const std::u32string& onek() const noexcept { return onek_; }
    // (type id, label) under which each placeholder was first recorded.
    std::optional<std::pair<std::string, std::string>> turu(std::u32string_view yer_tutucu) const;

    // The settings as the file holds them now; a broken file (set aside by the reader) gives the defaults and a
    // warning.
    cekirdek::ayarlar::Ayarlar ayarlar() const;
    // The one way the session changes the settings file: loads it, applies `degisiklik` and saves, in one step
    // under the settings lock, which holds between processes too (`cekirdek::ayarlar::degistir`), logging an
    // unreadable file as `ayarlar` does. Returns the saved record.
    cekirdek::ayarlar::Ayarlar
    ayarlari_degistir(const std::function<void(cekirdek::ayarlar::Ayarlar&)>& degisiklik) const;
    // The rules of one scan: the exact values already masked, one rule per (type, label), then the active built-in
    // and custom-term rules. The known-value rules of one result share one pass over the text, made by the first of
    // them to run: run them one after the other over one unchanged text, as a scan does.
    std::vector<cekirdek::desenler::Kural> kurallar() const;
    // The same for a scan of `metin`, with that pass made here on every thread: run side by side in the scan, the
    // known-value rules would otherwise wait on the one of them that makes it. `dar`, when given, is the text's
    // narrow copy (duzenli::Konu::dar), which the pass then need not make.
    std::vector<cekirdek::desenler::Kural> kurallar(std::u32string_view metin,
                                                    const unsigned char* dar = nullptr) const;
    Maskeleme maskele(std::u32string_view metin);
    // The same with the masked text in UTF-8, made without a UTF-32 copy of it; `dar`, when given, the text's narrow
    // copy as duzenli::Konu takes it (made, say, while the text was decoded).
    Utf8Maskeleme maskele_utf8(std::u32string_view metin, std::unique_ptr<unsigned char[]> dar = nullptr);
    // Puts the known values back in one pass; placeholders without this process's prefix are ordinary text.
    GeriCozum geri_coz(std::u32string_view metin);
    // The buffer for the decoded text of a call (a file read, a text sent), held for as long as the lock lives: it
    // keeps its room from one call to the next, so a long text is not decoded into memory that has to be faulted in
    // again, until tamponu_birak gives the room back (when the calls stop). Calls that only read the session use it
    // too: it holds nothing of the session's own.
    struct MetinTamponu {
        std::unique_lock<std::mutex> kilit;
        std::u32string& metin;
    };
    MetinTamponu metin_tamponu() const;
    void tamponu_birak();
    // Appends an event with the target "mcp". A failing file is logged and ignored; a wrong kind is not caught.
    void olay(std::string_view olay, const cekirdek::olaylar::Sayimlar& turler = {}) const;
    // The resolved path of a client's path text, or the sandbox's refusal.
    std::filesystem::path yol(std::string_view verilen) const;

private:
    // The settings file as last loaded: the bytes it was read from (none when it was missing or moved aside), what
    // they held, and the active rules made from it.
    struct Etkin {
        std::optional<std::string> bayt;
        cekirdek::ayarlar::Ayarlar ayarlar;
        std::vector<cekirdek::desenler::Kural> kurallar;
    };

    std::shared_ptr<const Etkin> etkin() const;
    // These three run under kilit_.
    std::vector<cekirdek::desenler::Kural> bilinen_kurallar(const std::u32string_view* metin,
                                                            const unsigned char* dar) const;
    std::vector<cekirdek::desenler::Kural> tum_kurallar(const std::u32string_view* metin,
                                                        const unsigned char* dar = nullptr) const;
    void yer_tutuculari_gor(std::u32string_view metin);
    // Both maskings: `yap(metin, bulgular, ayrilmis, girdiler)` masks with the mapping and returns the text.
    template <class Sonuc, class Yap>
    Sonuc maskele_ile(std::u32string_view metin, std::unique_ptr<unsigned char[]> dar, Yap yap);

    std::vector<std::filesystem::path> kokler_;
    std::filesystem::path ayar_yolu_;
    std::filesystem::path olay_yolu_;
    cekirdek::maskele::Eslesme eslesme_;
    // (type id, label) of each mapping entry, as a place in turler_ (TURSUZ for none): a few bytes per placeholder.
    static constexpr std::uint16_t TURSUZ = 0xFFFF;
    std::vector<std::pair<std::string, std::string>> turler_;
    std::vector<std::uint16_t> tur_no_;
    std::size_t turlu_ = 0; // entries with a type
    std::u32string onek_;
    std::set<std::u32string, std::less<>> ayrilmis_;
    mutable std::mutex kilit_; // over the mapping, the types, the reserved placeholders and the known values
    mutable std::mutex etkin_kilidi_;
    mutable std::shared_ptr<const Etkin> etkin_;
    // The known values grouped for their rules, built again only when the mapping or the types have grown.
    mutable std::shared_ptr<const cekirdek::coklu_arama::BilinenDegerler> bilinen_;
    mutable std::vector<std::pair<std::string, std::string>> bilinen_anahtarlari_; // (type, label) per group
    mutable std::pair<std::size_t, std::size_t> bilinen_boyu_{};                   // sizes of eslesme_ and turlu_
    mutable std::mutex tampon_kilidi_;
    mutable std::u32string metin_tamponu_;
};

namespace detail {

// "ZV" + the bytes as upper-case hex, high nibble first, + "_".
std::u32string onek_yap(Oturum::Baytlar baytlar);
// Three bytes from the operating system's cryptographically strong source.
Oturum::Baytlar rastgele_baytlar();
// Exact, case-sensitive occurrences of the values, longest value first; one value's hits never overlap.
cekirdek::desenler::Bulucu birebir_bulucu(std::vector<std::u32string> degerler);

} // namespace detail

} // namespace ormivast::mcp
