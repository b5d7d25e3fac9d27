#include "ormivast/cekirdek/metin.h"
#include "ormivast/cekirdek/paralel.h"
#include "ormivast/mcp_protokol/json_metni.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace ormivast::mcp::json_metni {
namespace {

// Same value and same kinds all the way down (nlohmann's == takes 1 and 1u, or 1 and 1.0, for equal).
bool ayni(const Json& a, const Json& b) {
    if (a.type() != b.type())
        return false;
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !ayni(*i, *j))
                return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t k = 0; k < a.size(); ++k)
            if (!ayni(a[k], b[k]))
                return false;
        return true;
    }
    return a.is_discarded() || a == b;
}

// Texts mixing what escaping and repair have to get right: runs of plain ASCII, the quote and backslash,
// control characters, DEL, well-formed multi-byte characters, and invalid bytes (lone continuation bytes,
// overlong and surrogate forms, sequences cut short, also at the very end).
std::string rastgele_metin(std::mt19937& r, bool gecersiz_olabilir) {
    static const char* const PARCALAR[] = {"abc",
                                           "Merhaba dunya ",
                                           "\"",
                                           "\\",
                                           "/",
                                           "\b",
                                           "\f",
                                           "\n",
                                           "\r",
                                           "\t",
                                           "\x01",
                                           "\x1F",
                                           "\x7F",
                                           "\xC3\xA9",
                                           "\xE2\x82\xAC",
                                           "\xF0\x9F\x98\x80",
                                           "\xEF\xBF\xBD",
                                           "0123456789abcdef"};
    static const char* const BOZUK[] = {"\x80", "\xC0\xAF", "\xED\xA0\x80",     "\xF0\x9F\x98",
                                        "\xFF", "\xE2\x82", "\xF4\x90\x80\x80", "\xC3"};
    std::string s;
    const int n = std::uniform_int_distribution<int>(0, 12)(r);
    for (int i = 0; i < n; ++i) {
        if (gecersiz_olabilir && r() % 8 == 0)
            s += BOZUK[r() % std::size(BOZUK)];
        else if (r() % 6 == 0)
            s += std::string(r() % 40, 'x'); // long plain runs cross the eight-byte steps
        else if (r() % 10 == 0)
            s.push_back(static_cast<char>(r() % 0x20)); // every control character, NUL included
        else
            s += PARCALAR[r() % std::size(PARCALAR)];
    }
    return s;
}

Json rastgele_deger(std::mt19937& r, int derinlik, bool gecersiz_olabilir) {
    switch (r() % (derinlik > 4 ? 6 : 8)) {
    case 0:
        return nullptr;
    case 1:
        return r() % 2 == 0;
    case 2: {
        const long long n = static_cast<long long>(r()) - (1ll << 31);
        return r() % 3 == 0 ? Json(static_cast<unsigned long long>(n) * 4294967311ull) : Json(n);
    }
    case 3:
        return static_cast<double>(r()) / 7.0 - 1e5;
    case 4:
    case 5:
        return rastgele_metin(r, gecersiz_olabilir);
    case 6: {
        Json d = Json::array();
        for (unsigned k = r() % 4; k > 0; --k)
            d.push_back(rastgele_deger(r, derinlik + 1, gecersiz_olabilir));
        return d;
    }
    default: {
        Json d = Json::object();
        for (unsigned k = r() % 4; k > 0; --k)
            d[rastgele_metin(r, gecersiz_olabilir)] = rastgele_deger(r, derinlik + 1, gecersiz_olabilir);
        return d;
    }
    }
}

TEST(JsonMetni, YazimNlohmannIleBaytBaytAyni) {
    std::mt19937 r(7);
    for (int tur = 0; tur < 3000; ++tur) {
        const Json d = rastgele_deger(r, 0, true);
        for (const int girinti : {-1, 0, 2, 4}) {
            const std::string beklenen = d.dump(girinti, ' ', false, Json::error_handler_t::replace);
            ASSERT_EQ(yazi(d, girinti), beklenen)
                << "girinti " << girinti << ": " << d.dump(-1, ' ', true, Json::error_handler_t::replace);
            // The same text as a JSON string, written in one go, and after what is already there.
            std::string metin = "x";
            metin_olarak_yaz(metin, d, girinti);
            ASSERT_EQ(metin, "x" + Json(beklenen).dump()) << beklenen;
        }
    }
    // The kinds messages never carry are still written as nlohmann writes them, at their depth.
    const Json ikili = {{"a", {{"b", Json::binary({1, 2, 3}, 7)}, {"c", Json::binary({})}}}};
    EXPECT_EQ(yazi(ikili, 2), ikili.dump(2));
    EXPECT_EQ(yazi(ikili), ikili.dump());
    std::string ic;
    metin_olarak_yaz(ic, ikili, 2);
    EXPECT_EQ(ic, Json(ikili.dump(2)).dump());
    std::string uzun(100000, 'a');
    uzun[77777] = '\xFE';
    EXPECT_EQ(yazi(uzun), Json(uzun).dump(-1, ' ', false, Json::error_handler_t::replace));
    // Long texts, the shape of a masked file: room is taken at once and escapes may outgrow it.
    for (int tur = 0; tur < 20; ++tur) {
        std::string metin;
        while (metin.size() < 20000)
            metin += rastgele_metin(r, tur % 4 == 0);
        if (tur % 5 == 1)
            metin = std::string(5000, '"') + metin; // escapes past the room taken
        const Json d = {{"text", metin}};
        const std::string beklenen = d.dump(2, ' ', false, Json::error_handler_t::replace);
        ASSERT_EQ(yazi(d, 2), beklenen);
        // And as the text of a tool result travels: the JSON text as a string.
        std::string ic;
        metin_olarak_yaz(ic, d, 2);
        ASSERT_EQ(ic, Json(beklenen).dump());
        // Split among threads in stretches of a few hundred bytes, both give the same.
        const cekirdek::paralel::detail::AyarKapsami ayar({4, 1 + r() % 700});
        ASSERT_EQ(yazi(d, 2), beklenen);
        std::string ic_parcali;
        metin_olarak_yaz(ic_parcali, d, 2);
        ASSERT_EQ(ic_parcali, ic);
    }
}

// A text as it stands inside a value written as a string: what metin_olarak_yaz gives for the text less its outer
// quotes, with the room asked for left free after it.
TEST(JsonMetni, IctekiMetinIcIceYazimdakiGibi) {
    std::mt19937 r(11);
    for (int tur = 0; tur < 200; ++tur) {
        std::string metin = rastgele_metin(r, tur % 4 == 0);
        if (tur % 3 == 0)
            metin += std::string(3000, tur % 2 ? '"' : '\\') + rastgele_metin(r, false);
        std::string beklenen;
        metin_olarak_yaz(beklenen, Json(metin));
        std::string yazilan = "\"";
        icteki_metin_yaz(yazilan, metin, 100);
        ASSERT_GE(yazilan.capacity(), yazilan.size() + 100);
        ASSERT_EQ(yazilan + "\"", beklenen) << metin;
    }
}

// A JSON text of `d`, written with what a client may send beyond nlohmann's own output: escapes of every kind
// and whitespace between the tokens.
std::string elle_yaz(std::mt19937& r, const Json& d) {
    const auto bosluk = [&] {
        static const char* const B[] = {"", "", " ", "\t", "\r\n", "  "};
        return std::string(B[r() % std::size(B)]);
    };
    if (d.is_string()) {
        std::string o = "\"";
        for (const char c : d.get_ref<const std::string&>()) {
            const auto b = static_cast<unsigned char>(c);
            char kod[8];
            if (b < 0x80 && r() % 5 == 0) {
                std::snprintf(kod, sizeof kod, r() % 2 ? "\\u%04x" : "\\u%04X", b);
                o += kod;
            } else if (c == '/' && r() % 2 == 0) {
                o += "\\/";
            } else if (b >= 0x80) {
                o.push_back(c);
            } else {
                const std::string tek = Json(std::string(1, c)).dump();
                o += tek.substr(1, tek.size() - 2);
            }
        }
        if (r() % 4 == 0)
            o += r() % 2 ? "\\ud83d\\ude00" : "\\uD83D\\uDE00";
        return o + "\"";
    }
    if (d.is_array() || d.is_object()) {
        std::string o = d.is_object() ? "{" : "[";
        bool ilk = true;
        for (auto it = d.begin(); it != d.end(); ++it) {
            o += (ilk ? "" : ",") + bosluk();
            ilk = false;
            if (d.is_object())
                o += elle_yaz(r, it.key()) + bosluk() + ":" + bosluk();
            o += elle_yaz(r, *it) + bosluk();
        }
        return o + (d.is_object() ? "}" : "]");
    }
    return d.dump();
}

TEST(JsonMetni, OkumaNlohmannIleAyni) {
    std::mt19937 r(11);
    // nlohmann rejects a lone surrogate escape, which the reader takes as U+FFFD.
    const auto karsilastir = [](std::string_view metin) {
        std::string vekilsiz(metin);
        ormivast::cekirdek::metin::json_yalniz_vekilleri_degistir(vekilsiz);
        const Json beklenen = Json::parse(vekilsiz.begin(), vekilsiz.end(), nullptr, false);
        const Json bulunan = oku(metin);
        ASSERT_TRUE(ayni(bulunan, beklenen)) << metin;
    };
    for (int tur = 0; tur < 3000; ++tur) {
        // Some values hold invalid UTF-8 in their texts, which only the strings can carry.
        const Json d = rastgele_deger(r, 0, tur % 5 == 0);
        const std::string metin = elle_yaz(r, d);
        karsilastir(metin);
        // Damaged texts: the same verdict, and the same value when one is still there.
        for (int k = 0; k < 3; ++k) {
            std::string bozuk = metin;
            const std::size_t yer = r() % (bozuk.size() + 1);
            static const char EKLER[] = {'"', '\\', ',', ':', '{', '}',    '[',    ']', '0',
                                         '-', 'e',  '.', 'u', ' ', '\x01', '\x80', 'n', 't'};
            switch (r() % 3) {
            case 0:
                bozuk.insert(yer, 1, EKLER[r() % sizeof EKLER]);
                break;
            case 1:
                bozuk.erase(yer, 1);
                break;
            default:
                bozuk = bozuk.substr(0, yer);
            }
            karsilastir(bozuk);
        }
    }
    // Objects that grow past their room several times, and repeated names.
    std::string cok = "{";
    for (int i = 0; i < 100; ++i)
        cok += "\"k" + std::to_string(i % 37) +
               "\":" + (i % 2 ? std::to_string(i) : "\"" + std::string(i, 'v') + "\"") + ",";
    for (const std::string& metin : {cok + R"("son":true})", std::string(R"({"a":1,"b":2,"a":3})"),
                                     std::string(R"({"a":"x","a":{"a":[1,"a"],"a":2},"b":null,"a":"son"})")})
        karsilastir(metin);
    // Strings of a few kilobytes dense with one-letter escapes, on one thread and on several: the short way's room,
    // 4 KB at first, grows while the escapes are worked off sixty-four bytes at a time.
    for (const std::size_t boy : {4300, 5000, 9000, 20000, 31000}) {
        std::string metin;
        for (std::size_t i = 0; metin.size() < boy; ++i)
            metin += std::string(52, static_cast<char>('a' + i % 26)) + (i % 3 ? R"(\n)" : R"(\"\\)");
        const std::string ileti = R"({"t":")" + metin + R"("})";
        for (const std::size_t is : {1, 0}) {
            const cekirdek::paralel::detail::AyarKapsami ayar({is, 0});
            ASSERT_TRUE(oku(ileti).is_object()) << boy;
            karsilastir(ileti);
        }
    }
    // Long texts, escapes landing anywhere in the steps the reader takes, and its room grown several times.
    for (int tur = 0; tur < 20; ++tur) {
        std::string metin;
        while (metin.size() < 20000)
            metin += rastgele_metin(r, false);
        const std::string yazilis = elle_yaz(r, Json{{"text", metin}, {"n", tur}});
        karsilastir(yazilis);
        karsilastir(yazilis.substr(0, yazilis.size() / 2));
    }
    // Long texts read in stretches side by side, cut after spaces: escapes and surrogate pairs before and after the
    // cuts, and damage anywhere (a quote, a backslash, a control character, a cut-off escape, bytes that are not
    // UTF-8).
    {
        const cekirdek::paralel::detail::AyarKapsami ayar({4, 64});
        for (int tur = 0; tur < 300; ++tur) {
            std::string metin;
            while (metin.size() < 3000)
                metin += rastgele_metin(r, false) + (r() % 3 == 0 ? "\xF0\x9F\x98\x80 " : " ");
            const std::string yazilis = elle_yaz(r, Json{{"text", metin}, {"n", tur}});
            karsilastir(yazilis);
            // More long texts after it, and quotes and escapes in what follows: the first is cut up to the
            // message's end, the others look for their end first.
            const std::string ikinci = metin.substr(tur % 97) + "\" \\\" ";
            const std::string uclu =
                elle_yaz(r, Json{{"text", metin}, {"b", Json::array({ikinci, "x\"y", metin})}, {"c", ikinci}});
            karsilastir(uclu);
            // The first string's room was made as long as the rest of the message; it keeps one of about its size
            // (written first, whatever its name became).
            if (const Json okunan = oku(uclu); okunan.is_object()) {
                ASSERT_LT(okunan.front().get_ref<const std::string&>().capacity(), 2 * metin.size());
            }
            std::string bozuk = yazilis;
            static const char* const HASARLAR[] = {"\"",  "\\",   "\x01",  "\\u12",    "\\ud83d ", "\\ude00",
                                                   " \\", "\xFF", "\xC3 ", "\xE2\x82", "\x80",     "\xED\xA0\x80"};
            bozuk.insert(r() % bozuk.size(), HASARLAR[r() % std::size(HASARLAR)]);
            karsilastir(bozuk);
        }
    }
    // Long texts whose stretches end in runs of escapes, many of six bytes for one, where the generous copies of one
    // stretch's decoding come closest to what follows it.
    {
        const cekirdek::paralel::detail::AyarKapsami ayar({4, 1024});
        for (int tur = 0; tur < 20; ++tur) {
            std::string metin;
            while (metin.size() < 40000) {
                metin += std::string(100 + r() % 1500, static_cast<char>('a' + tur));
                for (std::size_t k = r() % 200; k > 0; --k)
                    metin += k % 3 ? "\\u0041" : "\\n";
                metin += ' ';
            }
            karsilastir("{\"text\":\"" + metin + "\"}");
        }
    }
    // An escape at every place around the readers' steps of 16 and 64 bytes, the escaped byte itself a quote or a
    // backslash that the next step must not take for one of its own.
    for (std::size_t once = 0; once < 140; ++once)
        for (const char* kacis : {"\\\"", "\\\\", "\\n", "\\u00e7", "\\ud83d\\ude00"})
            karsilastir("[\"" + std::string(once, 'a') + kacis + std::string(200, 'b') + "\"]");
    for (const char* metin : {"",
                              " ",
                              "0",
                              "-0",
                              "01",
                              "-",
                              "1.5",
                              "2e3",
                              "123456789012345678",
                              "1234567890123456789",
                              "18446744073709551615",
                              "18446744073709551616",
                              "-9223372036854775808",
                              "true",
                              "tru",
                              "nullx",
                              "[1,]",
                              "{\"a\":1,}",
                              "{\"a\":1,\"a\":{\"b\":2},\"c\":3}",
                              "\xEF\xBB\xBF{}",
                              "\"\\ud800\"",
                              "\"\\udc00\"",
                              "\"\\ud800\\u0041\"",
                              "\"\\u0000\"",
                              "\"\\x\"",
                              "\"a\xC3\"",
                              "[\"\t\"]",
                              "{} {}",
                              " [ ] "})
        karsilastir(metin);
    // Past the depth read here, input goes to nlohmann, which reads it without recursing.
    for (const std::size_t derinlik : {64, 65, 3000})
        karsilastir(std::string(derinlik, '[') + std::string(derinlik, ']'));
}

// What a watcher was told, in order: "unut", "basla", "bitti" and the stretches it was shown.
class Kayitci final : public UzunMetinGozcusu {
public:
    struct Parca {
        std::size_t yer;
        std::string utf8;
        std::size_t kod_noktasi;
    };
    std::vector<std::string> olaylar;
    std::size_t kod_noktasi = 0, bayt = 0;
    std::vector<Parca> parcalar;
    std::string_view biten;

    void unut() noexcept override { olaylar.push_back("unut"); }
    void metin_basladi(std::size_t k, std::size_t b) override {
        olaylar.push_back("basla");
        kod_noktasi = k;
        bayt = b;
        parcalar.clear();
    }
    void parca(std::size_t yer, std::string_view utf8, std::size_t k) noexcept override {
        const std::lock_guard kilit(kilit_);
        parcalar.push_back({yer, std::string(utf8), k});
    }
    void metin_bitti(std::string_view metin) noexcept override {
        olaylar.push_back("bitti");
        biten = metin;
    }

private:
    std::mutex kilit_;
};

// A long string is shown to the watcher in stretches that follow one another: each well-formed, with the right
// count and place of its code points, together the string; and the string told whole is the value's own buffer.
TEST(JsonMetni, UzunMetinGozcuyeParcaParcaGosterilir) {
    const cekirdek::paralel::detail::AyarKapsami parcali({4, 512});
    std::string govde;
    for (int i = 0; govde.size() < 60000; ++i)
        govde += "satir " + std::to_string(i) + R"( \"x\" \\ \t \u00e9\ud83d\ude00 é 😀 ğ\n)";
    const std::string ileti = R"({"a":"kisa","metin":")" + govde + R"(","b":"x"})";
    Kayitci k;
    const Json okunan = oku(ileti, &k);
    const std::string& metin = okunan["metin"].get_ref<const std::string&>();
    EXPECT_EQ(metin, Json::parse(ileti)["metin"].get<std::string>());
    EXPECT_EQ(k.olaylar, (std::vector<std::string>{"unut", "basla", "bitti"}));
    EXPECT_EQ(k.biten.data(), metin.data());
    EXPECT_EQ(k.biten.size(), metin.size());
    EXPECT_EQ(k.bayt, metin.size());
    EXPECT_EQ(k.kod_noktasi, cekirdek::metin::utf8_den(metin).size());
    std::sort(k.parcalar.begin(), k.parcalar.end(), [](const auto& x, const auto& y) { return x.yer < y.yer; });
    ASSERT_GT(k.parcalar.size(), 1u);
    std::string birlesik;
    std::size_t yer = 0;
    for (const Kayitci::Parca& p : k.parcalar) {
        EXPECT_EQ(p.yer, yer);
        EXPECT_TRUE(cekirdek::metin::utf8_gecerli_mi(p.utf8));
        EXPECT_EQ(p.kod_noktasi, cekirdek::metin::utf8_den(p.utf8).size());
        yer += p.kod_noktasi;
        birlesik += p.utf8;
    }
    EXPECT_EQ(birlesik, metin);
}

// What was told stops standing when the value is read again another way, and when a string read later could stand
// where the one told did: one of its size. The long string here is mostly escapes, so a string read the short way
// can have its size.
TEST(JsonMetni, GozcuyeSoylenenNeZamanUnutulur) {
    const cekirdek::paralel::detail::AyarKapsami dort({4, 0});
    std::string kacisli;
    for (int i = 0; i < 6000; ++i)
        kacisli += R"(\u0041 )";
    const std::string uzun = R"("x":")" + kacisli + R"(")";
    const struct {
        std::string ileti;
        std::vector<std::string> olaylar;
    } durumlar[] = {
        {"{" + uzun + "}", {"unut", "basla", "bitti"}},
        {"{" + uzun + R"(,"y":")" + std::string(11999, 'B') + R"("})", {"unut", "basla", "bitti"}},
        {"{" + uzun + R"(,"y":")" + std::string(12000, 'B') + R"("})", {"unut", "basla", "bitti", "unut"}},
        {"{" + uzun + R"(,"y":1.5})", {"unut", "basla", "bitti", "unut"}}, // read again by nlohmann
        {"{" + uzun, {"unut", "basla", "bitti", "unut"}},
    };
    for (const auto& d : durumlar) {
        Kayitci k;
        oku(d.ileti, &k);
        EXPECT_EQ(k.olaylar, d.olaylar) << d.ileti.substr(d.ileti.size() - 20);
    }
}

} // namespace
} // namespace ormivast::mcp::json_metni
