#pragma once

// JSON text in and out for the protocol, fast on the messages that carry a large text. The results are exactly
// nlohmann's for the same value and options (the wire stays as it was); only the work is less: runs that need no
// escaping are copied whole, and a text is not built character by character.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace ormivast::mcp::json_metni {

using Json = nlohmann::ordered_json;

// Appends what `deger.dump(girinti, ' ', false, error_handler_t::replace)` gives: non-ASCII written as it is,
// invalid UTF-8 replaced by U+FFFD; compact for a negative `girinti`, else indented by that many spaces.
void yaz(std::string& cikis, const Json& deger, int girinti = -1);
// `yaz` into a new text.
std::string yazi(const Json& deger, int girinti = -1);
// Appends what `yaz` gives for the text `yazi(deger, girinti)`: the JSON text of a value as a JSON string, written
// in one go.
void metin_olarak_yaz(std::string& cikis, const Json& deger, int girinti = -1);
// Appends what `metin_olarak_yaz` writes for the text `metin` where it stands inside a value: the JSON string, its
// quotes included, escaped once more. Room for `sonrasi` bytes more is made in the same allocation, so what the
// caller appends next does not move a long text again.
void icteki_metin_yaz(std::string& cikis, std::string_view metin, std::size_t sonrasi = 0);

// Sees the long strings of a message while it is read, for a caller that works on a string's code points and can
// take them from the same pass instead of decoding the string again. What it is told stands for the last reading it
// was given to.
class UzunMetinGozcusu {
public:
    virtual ~UzunMetinGozcusu() = default;
    // Nothing told before stands any longer: at the start of a reading, when the reading is done again another
    // way, and when a string read later has the size of the last one told (its buffer may be where a string told
    // before, and freed since, stood).
    virtual void unut() noexcept = 0;
    // A long string of `kod_noktasi` code points in `bayt` bytes of UTF-8 is being put together; its stretches
    // follow, and `metin_bitti` once it is whole. Until then nothing told before stands either.
    virtual void metin_basladi(std::size_t kod_noktasi, std::size_t bayt) = 0;
    // One stretch of that string, well-formed UTF-8 of `kod_noktasi` code points, the first of them the `yer`-th of
    // the string. The stretches come side by side, each once, on several threads.
    virtual void parca(std::size_t yer, std::string_view utf8, std::size_t kod_noktasi) noexcept = 0;
    // The string is whole: its bytes, as the value read holds them (the buffer is the value's own).
    virtual void metin_bitti(std::string_view metin) noexcept = 0;
};

// What `Json::parse(metin, nullptr, false)` gives: the value, or a discarded one when the text is not one JSON
// value. The common shapes are read here; anything else (a fraction, a very long or deeply nested value, an error)
// is handed to nlohmann so its verdict stays the one that counts. `gozcu`, when given, sees the long strings that
// are read here.
Json oku(std::string_view metin, UzunMetinGozcusu* gozcu = nullptr);

} // namespace ormivast::mcp::json_metni
