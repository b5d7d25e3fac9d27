#pragma once

// The two tools that work on a text the client passes in: `scan_text` says what kinds of sensitive data it holds
// and where, `mask_text` returns it with every value replaced by a session placeholder. Neither result ever holds a
// value, and neither touches a file other than the settings read and, for a masking, the event log.

#include "ormivast/mcp/oturum.h"
#include "ormivast/mcp_protokol/json_metni.h"
#include "ormivast/mcp_protokol/protokol.h"

#include <atomic>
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
        std::unique_ptr<unsigned char[]> dar; // the narrow copy, when every code point has one
    };
    // The code points of `text` when they were decoded while its message was read: once, and valid until the next
    // message is read.
    std::optional<Hazir> al(std::string_view text) noexcept;
    // Gives the room back.
    void birak() noexcept;

    void unut() noexcept override;
    void metin_basladi(std::size_t kod_noktasi, std::size_t bayt) override;
    void parca(std::size_t yer, std::string_view utf8, std::size_t kod_noktasi) noexcept override;
    void metin_bitti(std::string_view metin) noexcept override;

private:
    std::u32string metin_; // room for a code point per byte, kept from one text to the next
    std::unique_ptr<unsigned char[]> dar_;
    std::size_t kod_noktasi_ = 0;
    std::atomic<bool> dogru_{false}, daraldi_{false};
    // The text whose code points stand, by its buffer and size; null when none does.
    const char* kaynak_ = nullptr;
    std::size_t boy_ = 0;
};

// {"findings": [{"type", "start", "end"}...], "counts": {type: n}}; offsets in code points. Changes nothing.
Json scan_text(const Oturum& oturum, std::string_view text);
// Appends what `json_metni::metin_olarak_yaz(cikis, scan_text(oturum, text), 2)` would, written straight from the
// findings in one allocation. The text's code points come from `hazirlik` when it has them.
void scan_text_yaz(std::string& cikis, const Oturum& oturum, std::string_view text, MetinHazirligi* hazirlik = nullptr);
// {"masked": text, "counts": {type: n}}; grows the session's mapping and writes the event "maskele" when
// something was masked. The text's code points come from `hazirlik` when it has them.
Json mask_text(Oturum& oturum, std::string_view text, MetinHazirligi* hazirlik = nullptr);

} // namespace ormivast::mcp
