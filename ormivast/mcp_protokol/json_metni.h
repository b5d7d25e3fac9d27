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

// What `Json::parse(metin, nullptr, false)` gives: the value, or a discarded one when the text is not one JSON
// value. The common shapes are read here; anything else (a fraction, a very long or deeply nested value, an error)
// is handed to nlohmann so its verdict stays the one that counts.
Json oku(std::string_view metin);

} // namespace ormivast::mcp::json_metni
