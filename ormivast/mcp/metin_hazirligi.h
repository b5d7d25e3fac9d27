#pragma once

#include "ormivast/mcp_protokol/json_metni.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ormivast::mcp {

// The code points of a request's long text, decoded and narrowed for the scan while the request is read (the
// server shows it the long strings of each message), so a tool need not go over the text again. For one server,
// whose calls come one at a time.
class MetinHazirligi final : public json_metni::UzunMetinGozcusu {
public:
    struct Hazir {
        std::u32string_view metin;
        std::unique_ptr<unsigned char[]> dar; // the narrow copy
    };
    // The code points of `text` when they were decoded while its message was read: once, and valid until the next
    // message is read.
    std::optional<Hazir> al(std::string_view text) noexcept;
    // Gives the room back.
    void birak() noexcept;
    // The code points of `text`: those of `hazirlik` when it has them, else `text` decoded into `yedek`.
    static std::u32string_view kod_noktalari(MetinHazirligi* hazirlik, std::string_view text, std::u32string& yedek);

    void unut() noexcept override;
    void metin_basladi(std::size_t kod_noktasi, std::size_t bayt) override;
    void parca(std::size_t yer, std::string_view utf8, std::size_t kod_noktasi) noexcept override;
    void metin_bitti(std::string_view metin) noexcept override;

private:
    std::u32string metin_;                 // room for a code point per byte, kept from one text to the next
    std::unique_ptr<unsigned char[]> dar_; // a byte per byte too, like the code points
    std::size_t kod_noktasi_ = 0;
    bool odali_ = false; // the room for the string being read was made
    std::atomic<bool> dogru_{false};
    // The text whose code points stand, by its buffer and size; null when none does.
    const char* kaynak_ = nullptr;
    std::size_t boy_ = 0;
};

} // namespace ormivast::mcp
