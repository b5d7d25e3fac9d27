#pragma once

// Our own Model Context Protocol server layer: JSON-RPC 2.0 over a pair of byte streams, one message per line,
// UTF-8. It knows the handshake (with version negotiation), ping, the tool list and tool calls, and nothing of what
// the tools do. Requests are handled one at a time in arrival order, so a tool never runs alongside another one.
//
// What the client sees of a tool call:
//   - a returned object: one text item holding it as JSON indented by two spaces, not flagged as an error;
//   - an `AracHatasi`: an error result "Error executing tool <name>: <message>";
//   - any other failure: an error result "Error executing tool <name>", nothing of the failure's own message;
//   - arguments that do not fit the parameters: "Error executing tool <name>: " + what is wrong with them;
//   - an unknown name: an error result "Unknown tool: <name>".

#include "ormivast/hatalar.h"

#include <array>
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ormivast::mcp {

using Json = nlohmann::ordered_json;

namespace json_metni {
class UzunMetinGozcusu;
}

// The protocol versions this server speaks, newest first. A client asking for another one is answered with the
// newest, and the client decides whether it can go on.
inline constexpr std::array<std::string_view, 4> SURUMLER = {"2025-11-25", "2025-06-18", "2025-03-26", "2024-11-05"};

// A line longer than this is dropped unread and answered with a parse error, so a client cannot make the server
// hold an unbounded line in memory.
inline constexpr std::size_t AZAMI_SATIR = 64u * 1024 * 1024;

// A refusal meant for the client: its message reaches the client word for word.
class AracHatasi : public Hata {
public:
    using Hata::Hata;
    const char* tur_adi() const noexcept override { return "AracHatasi"; }
};

enum class Tur { metin, mantiksal, tamsayi, metin_dizisi };

struct Parametre {
    std::string ad;
    Tur tur = Tur::metin;
    // A parameter with a default may be left out and then arrives with it; one without is required.
    std::optional<Json> varsayilan;
};

// The standard tool hints; a hint left unset is not sent at all.
struct Ipuclari {
    std::optional<bool> salt_okunur{}; // readOnlyHint
    std::optional<bool> yikici{};      // destructiveHint
    std::optional<bool> esgucul{};     // idempotentHint
    std::optional<bool> acik_dunya{};  // openWorldHint
};

// Receives the validated arguments, every parameter present by name, and returns the result object.
using AracIslevi = std::function<Json(const Json& argumanlar)>;
// The same for a tool whose result is large: appends to `cikis` exactly what `json_metni::metin_olarak_yaz(cikis,
// <result object>, 2)` would, so the result goes straight into the answer line without being built as JSON first.
using AracYazici = std::function<void(std::string& cikis, const Json& argumanlar)>;
// The room a tool writer leaves after its result in the allocation it makes: the line is closed after the result
// with a few bytes more, and growing a result megabytes long for them would copy it.
inline constexpr std::size_t SATIR_SONU_PAYI = 64;

struct Arac {
    std::string ad;
    std::string aciklama;
    std::vector<Parametre> parametreler;
    Ipuclari ipuclari;
    AracIslevi isle;
    AracYazici yaz{}; // when set, the server calls it instead of `isle`
};

// What a tool call answers, before it is written: the tool's own object, or the text of an error result.
struct AracCevabi {
    std::optional<Json> nesne;
    std::string hata;
};

// The response line of tool call `kimlik`.
std::string arac_satiri(const Json& kimlik, const AracCevabi& cevap);

class Sunucu {
public:
    Sunucu(std::string ad, std::string talimat);

    // Tools are listed in the order they were added.
    void arac_ekle(Arac arac);
    const std::vector<Arac>& araclar() const noexcept { return araclar_; }
    // Lowers the line limit below AZAMI_SATIR, for tests.
    void azami_satir_ayarla(std::size_t bayt) noexcept { azami_satir_ = bayt; }
    // The room kept for the next answer, in bytes; for tests.
    std::size_t cevap_odasi() const noexcept { return cevap_odasi_.capacity(); }
    // Called while serving once the client has sent nothing for a moment after an answer, before the heap's free
    // memory goes back to the system: for what the tools keep from one call to the next. It must not throw.
    void bostayken(std::function<void()> islev) { bostayken_ = std::move(islev); }
    // Shown the long strings of every message read from here on (none: null); it must outlive the server's use.
    void uzun_metin_gozcusu(json_metni::UzunMetinGozcusu* gozcu) noexcept { gozcu_ = gozcu; }

    // One line from the client, without its line end: the answer as one line without line end, or nothing for a
    // notification or a response. Never throws for anything the client sends.
    std::optional<std::string> satir_isle(std::string_view satir);

    // Serves the client on two file descriptors until the input ends or the output is closed. A line end is LF,
    // a CR before it is dropped, and a last line without a line end is still handled.
    void calistir(int giris, int cikis);

    // Serves on the process's own standard input and output. While it serves, file descriptor 1 points at
    // standard error and 0 at the null device, so stray output cannot corrupt the protocol; both are restored
    // when it returns. On POSIX a closed output ends it quietly instead of killing the process with SIGPIPE.
    void stdio_calistir();

private:
    std::optional<std::string> istek_isle(Json& istek);
    Json baslat(const Json& parametreler) const;
    Json arac_listesi() const;
    // The response line of a tool call.
    std::string arac_cagir(const Json& kimlik, Json& parametreler);

    std::string ad_;
    std::string talimat_;
    std::vector<Arac> araclar_;
    std::size_t azami_satir_ = AZAMI_SATIR;
    std::function<void()> bostayken_;
    json_metni::UzunMetinGozcusu* gozcu_ = nullptr;
    // The room of the last answer written while serving, for the next tool call's; given back when idle.
    std::string cevap_odasi_;
};

// The version to answer with: the client's own when this server speaks it, otherwise the newest.
std::string_view surum_sec(std::string_view istenen) noexcept;

// The tool as `tools/list` shows it.
Json arac_tanimi(const Arac& arac);

// A message as it goes on the wire: compact JSON, non-ASCII written as it is, invalid UTF-8 replaced.
std::string satir(const Json& ileti);

namespace detail {

// Checks the client's arguments against the parameters and returns them complete: defaults filled in, unknown
// names dropped. Before checking, a text given for a parameter that is not a text is tried as JSON and replaced by
// the array, object or null it holds. Throws AracHatasi with the reason when they do not fit.
Json argumanlari_hazirla(const std::vector<Parametre>& parametreler, Json argumanlar);

} // namespace detail

} // namespace ormivast::mcp
