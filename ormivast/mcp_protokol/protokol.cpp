#include "ormivast/mcp_protokol/protokol.h"

#include "ormivast/cekirdek/metin.h"
#include "ormivast/mcp_protokol/json_metni.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>

namespace ormivast::mcp {

namespace {

// JSON-RPC 2.0 error codes.
constexpr int AYRISTIRMA = -32700;
constexpr int GECERSIZ_ISTEK = -32600;
constexpr int YONTEM_YOK = -32601;
constexpr int GECERSIZ_PARAMETRE = -32602;
constexpr int IC_HATA = -32603;

// A request's failure that becomes a JSON-RPC error response rather than a result.
struct RpcHatasi {
    int kod;
    std::string mesaj;
};

Json hata_yaniti(const Json& kimlik, int kod, std::string mesaj) {
    Json cevap;
    cevap["jsonrpc"] = "2.0";
    cevap["id"] = kimlik;
    cevap["error"] = {{"code", kod}, {"message", std::move(mesaj)}};
    return cevap;
}

// MCP request ids are texts or whole numbers; 0 is as good as any other.
bool kimlik_gecerli_mi(const Json& kimlik) {
    return kimlik.is_string() || kimlik.is_number_integer();
}

Json yanit(const Json& kimlik, Json sonuc) {
    Json cevap;
    cevap["jsonrpc"] = "2.0";
    cevap["id"] = kimlik;
    cevap["result"] = std::move(sonuc);
    return cevap;
}

const char* tur_adi(Tur tur) {
    switch (tur) {
    case Tur::metin:
        return "string";
    case Tur::mantiksal:
        return "boolean";
    case Tur::tamsayi:
        return "integer";
    case Tur::metin_dizisi:
        return "array";
    }
    return "string";
}

const char* deger_turu(const Json& deger) {
    switch (deger.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "boolean";
    case Json::value_t::string:
        return "string";
    case Json::value_t::array:
        return "array";
    case Json::value_t::object:
        return "object";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "integer";
    default:
        return "number";
    }
}

bool uyar_mi(Tur tur, const Json& deger) {
    switch (tur) {
    case Tur::metin:
        return deger.is_string();
    case Tur::mantiksal:
        return deger.is_boolean();
    case Tur::tamsayi:
        return deger.is_number_integer();
    case Tur::metin_dizisi:
        return deger.is_array() && std::all_of(deger.begin(), deger.end(), [](const Json& o) { return o.is_string(); });
    }
    return false;
}

} // namespace

std::string_view surum_sec(std::string_view istenen) noexcept {
    for (std::string_view s : SURUMLER)
        if (s == istenen)
            return s;
    return SURUMLER.front();
}

std::string satir(const Json& ileti) {
    return json_metni::yazi(ileti);
}

Json arac_tanimi(const Arac& arac) {
    Json ozellikler = Json::object();
    Json gerekli = Json::array();
    for (const Parametre& p : arac.parametreler) {
        Json sema;
        sema["type"] = tur_adi(p.tur);
        if (p.tur == Tur::metin_dizisi)
            sema["items"] = {{"type", "string"}};
        if (p.varsayilan)
            sema["default"] = *p.varsayilan;
        else
            gerekli.push_back(p.ad);
        ozellikler[p.ad] = std::move(sema);
    }
    Json sema;
    sema["type"] = "object";
    sema["properties"] = std::move(ozellikler);
    if (!gerekli.empty())
        sema["required"] = std::move(gerekli);

    Json ipuclari = Json::object();
    const auto ekle = [&](const char* ad, const std::optional<bool>& deger) {
        if (deger)
            ipuclari[ad] = *deger;
    };
    ekle("readOnlyHint", arac.ipuclari.salt_okunur);
    ekle("destructiveHint", arac.ipuclari.yikici);
    ekle("idempotentHint", arac.ipuclari.esgucul);
    ekle("openWorldHint", arac.ipuclari.acik_dunya);

    Json tanim;
    tanim["name"] = arac.ad;
    tanim["description"] = arac.aciklama;
    tanim["inputSchema"] = std::move(sema);
    if (!ipuclari.empty())
        tanim["annotations"] = std::move(ipuclari);
    return tanim;
}

namespace detail {

Json argumanlari_hazirla(const std::vector<Parametre>& parametreler, Json argumanlar) {
    Json hazir = Json::object();
    // Room for every parameter at once: a growing object copies its members, a text megabytes long among them.
    hazir.get_ref<Json::object_t&>().reserve(parametreler.size());
    std::vector<std::string> sorunlar;
    for (const Parametre& p : parametreler) {
        const auto bulunan = argumanlar.find(p.ad);
        if (bulunan == argumanlar.end()) {
            if (p.varsayilan)
                hazir[p.ad] = *p.varsayilan;
            else
                sorunlar.push_back(p.ad + ": required");
            continue;
        }
        // Some clients send lists and objects as their JSON text.
        Json ayrik(Json::value_t::discarded);
        if (p.tur != Tur::metin && bulunan->is_string()) {
            ayrik = Json::parse(bulunan->get_ref<const std::string&>(), nullptr, false);
            if (!ayrik.is_array() && !ayrik.is_object() && !ayrik.is_null())
                ayrik = Json(Json::value_t::discarded);
        }
        Json& deger = ayrik.is_discarded() ? *bulunan : ayrik;
        if (!uyar_mi(p.tur, deger)) {
            std::string beklenen = p.tur == Tur::metin_dizisi ? "array of strings" : tur_adi(p.tur);
            sorunlar.push_back(p.ad + ": expected " + beklenen + ", got " + deger_turu(deger));
            continue;
        }
        hazir[p.ad] = std::move(deger); // moved, not copied: a text can be megabytes long
    }
    if (!sorunlar.empty()) {
        std::string mesaj = "invalid arguments: ";
        for (std::size_t i = 0; i < sorunlar.size(); ++i)
            mesaj += (i ? "; " : "") + sorunlar[i];
        throw AracHatasi(mesaj);
    }
    return hazir;
}

} // namespace detail

Sunucu::Sunucu(std::string ad, std::string talimat) : ad_(std::move(ad)), talimat_(std::move(talimat)) {}

void Sunucu::arac_ekle(Arac arac) {
    araclar_.push_back(std::move(arac));
}

namespace {

// The response line of a tool call with `yaz` appending the item's text, as a JSON string, to the line, written
// into `o` (whose room it keeps). The bytes are those of satir(yanit(kimlik, {{"content", [{"type": "text", "text":
// <text>}]}, {"isError", <hata>}})).
template <class Yaz> std::string sonuc_satiri(const Json& kimlik, bool hata, Yaz yaz, std::string o = {}) {
    o.assign(R"({"jsonrpc":"2.0","id":)");
    json_metni::yaz(o, kimlik);
    o += R"(,"result":{"content":[{"type":"text","text":)";
    yaz(o);
    static constexpr std::string_view HATALI = R"(}],"isError":true}})", HATASIZ = R"(}],"isError":false}})";
    static_assert(HATALI.size() <= SATIR_SONU_PAYI && HATASIZ.size() <= SATIR_SONU_PAYI);
    o += hata ? HATALI : HATASIZ;
    return o;
}

std::string arac_satiri(const Json& kimlik, const AracCevabi& cevap, std::string oda) {
    // The result object goes straight into the line as the item's text: a large result is escaped once on its way
    // out instead of being written as a text first and that text escaped again.
    return sonuc_satiri(
        kimlik, !cevap.nesne,
        [&](std::string& o) {
            if (cevap.nesne)
                json_metni::metin_olarak_yaz(o, *cevap.nesne, 2);
            else
                json_metni::yaz(o, Json(cevap.hata));
        },
        std::move(oda));
}

} // namespace

std::string arac_satiri(const Json& kimlik, const AracCevabi& cevap) {
    return arac_satiri(kimlik, cevap, {});
}

std::optional<std::string> Sunucu::satir_isle(std::string_view ham) {
    if (std::all_of(ham.begin(), ham.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; }))
        return std::nullopt;
    // Invalid bytes are replaced, so a damaged line still has a chance to be understood. The reading refuses
    // invalid UTF-8 anyway, so a line is looked at for it only when it could not be read.
    Json ileti = json_metni::oku(ham, gozcu_);
    if (ileti.is_discarded() && !cekirdek::metin::utf8_gecerli_mi(ham))
        ileti = json_metni::oku(cekirdek::metin::utf8_onar(ham), gozcu_);
    if (ileti.is_discarded())
        return satir(hata_yaniti(nullptr, AYRISTIRMA, "Parse error"));
    try {
        return istek_isle(ileti);
    } catch (const std::exception&) {
        // Only a request with an id gets this far with something to answer.
        const auto kimlik = ileti.is_object() ? ileti.find("id") : ileti.end();
        if (kimlik == ileti.end())
            return std::nullopt;
        return satir(hata_yaniti(kimlik_gecerli_mi(*kimlik) ? *kimlik : Json(nullptr), IC_HATA, "Internal error"));
    }
}

std::optional<std::string> Sunucu::istek_isle(Json& ileti) {
    if (!ileti.is_object())
        return satir(hata_yaniti(nullptr, GECERSIZ_ISTEK, "Invalid Request"));
    const auto kimlik_yeri = ileti.find("id");
    const bool bildirim = kimlik_yeri == ileti.end();
    const auto yontem_yeri = ileti.find("method");
    if (yontem_yeri == ileti.end() && !bildirim && (ileti.contains("result") || ileti.contains("error")))
        return std::nullopt; // a response; this server sends no requests, so there is nothing to match it with
    if (bildirim)
        return std::nullopt; // notifications are never answered, not even malformed ones
    const Json& kimlik = *kimlik_yeri;
    if (!kimlik_gecerli_mi(kimlik))
        return satir(hata_yaniti(nullptr, GECERSIZ_ISTEK, "Invalid Request"));
    const auto surum = ileti.find("jsonrpc");
    if (surum == ileti.end() || *surum != "2.0" || yontem_yeri == ileti.end() || !yontem_yeri->is_string())
        return satir(hata_yaniti(kimlik, GECERSIZ_ISTEK, "Invalid Request"));

    // Client values are looked at in place or moved, never copied: a copy of a deeply nested value recurses.
    Json bos = Json::object();
    const auto parametre_yeri = ileti.find("params");
    Json& parametreler = parametre_yeri == ileti.end() ? bos : *parametre_yeri;
    const std::string& yontem = yontem_yeri->get_ref<const std::string&>();
    try {
        if (!parametreler.is_object())
            throw RpcHatasi{GECERSIZ_PARAMETRE, "Invalid params"};
        if (yontem == "tools/call")
            return arac_cagir(kimlik, parametreler);
        if (yontem == "initialize")
            return satir(yanit(kimlik, baslat(parametreler)));
        if (yontem == "ping")
            return satir(yanit(kimlik, Json::object()));
        if (yontem == "tools/list")
            return satir(yanit(kimlik, arac_listesi()));
        throw RpcHatasi{YONTEM_YOK, "Method not found"};
    } catch (const RpcHatasi& h) {
        return satir(hata_yaniti(kimlik, h.kod, h.mesaj));
    }
}

Json Sunucu::baslat(const Json& parametreler) const {
    const auto istenen = parametreler.find("protocolVersion");
    if (istenen == parametreler.end() || !istenen->is_string())
        throw RpcHatasi{GECERSIZ_PARAMETRE, "Invalid params"};
    Json sonuc;
    sonuc["protocolVersion"] = surum_sec(istenen->get_ref<const std::string&>());
    sonuc["capabilities"] = {{"tools", {{"listChanged", false}}}};
    // Clients reject a server info without a version, so the empty one is sent.
    sonuc["serverInfo"] = {{"name", ad_}, {"version", ""}};
    sonuc["instructions"] = talimat_;
    return sonuc;
}

Json Sunucu::arac_listesi() const {
    Json liste = Json::array();
    for (const Arac& arac : araclar_)
        liste.push_back(arac_tanimi(arac));
    return {{"tools", std::move(liste)}};
}

std::string Sunucu::arac_cagir(const Json& kimlik, Json& parametreler) {
    const auto ad_yeri = parametreler.find("name");
    if (ad_yeri == parametreler.end() || !ad_yeri->is_string())
        throw RpcHatasi{GECERSIZ_PARAMETRE, "Invalid params"};
    const std::string& ad = ad_yeri->get_ref<const std::string&>();
    const auto arguman_yeri = parametreler.find("arguments");
    Json argumanlar = Json::object();
    if (arguman_yeri != parametreler.end() && !arguman_yeri->is_null())
        argumanlar = std::move(*arguman_yeri);
    if (!argumanlar.is_object())
        throw RpcHatasi{GECERSIZ_PARAMETRE, "Invalid params"};

    const auto arac = std::find_if(araclar_.begin(), araclar_.end(), [&](const Arac& a) { return a.ad == ad; });
    if (arac == araclar_.end())
        return arac_satiri(kimlik, {{}, "Unknown tool: " + ad});
    const std::string onek = "Error executing tool " + arac->ad;
    try {
        // Written here, so a failure while writing the result is the tool's failure too.
        const Json hazir = detail::argumanlari_hazirla(arac->parametreler, std::move(argumanlar));
        // A result goes into the room the last answer left, which is still in the cache and mapped.
        if (arac->yaz)
            return sonuc_satiri(
                kimlik, false, [&](std::string& o) { arac->yaz(o, hazir); }, std::move(cevap_odasi_));
        return arac_satiri(kimlik, {arac->isle(hazir), {}}, std::move(cevap_odasi_));
    } catch (const AracHatasi& h) {
        return arac_satiri(kimlik, {{}, onek + ": " + h.what()});
    } catch (const std::exception& h) {
        // The message may hold a path or a value: only the type name goes to the diagnostics.
        std::fprintf(stderr, "mcp: tool %s failed: %s\n", arac->ad.c_str(), hata_turu(h));
        return arac_satiri(kimlik, {{}, onek});
    } catch (...) {
        std::fprintf(stderr, "mcp: tool %s failed\n", arac->ad.c_str());
        return arac_satiri(kimlik, {{}, onek});
    }
}

} // namespace ormivast::mcp
