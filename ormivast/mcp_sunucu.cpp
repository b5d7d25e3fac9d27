/*
 * Turns the command line into a running protocol server on standard input and output. `main`
 * parses the arguments, opens the log in the data folder, then builds the server from the given
 * folders and serves until the client is done. The tools are thin wrappers that take checked
 * arguments out of JSON and pass them on with one shared session, so placeholders made by a
 * masking call can be resolved by a later restoring call. The log must be set up before the server
 * is built or anything is logged.
 */
#include "ormivast/mcp_sunucu.h"

#include "ormivast/cekirdek/desenler.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"
#include "ormivast/mcp/dosya_araclari.h"
#include "ormivast/mcp/durum_araclari.h"
#include "ormivast/mcp/koruma_araclari.h"
#include "ormivast/mcp/metin_araclari.h"
#include "ormivast/mcp/oturum.h"
#include "ormivast/yollar.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>

namespace ormivast::mcp_sunucu {

namespace fs = std::filesystem;

namespace {

using mcp::gunlukcu;

// A description given as several lines: each line after the first is indented by eight spaces.
std::string satirlar(std::initializer_list<std::string_view> parcalar) {
    std::string metin;
    // The separator depends on what has been joined so far, so the first piece gets none: {"A",
    // "B"} gives "A", a line break, eight spaces, "B".
    for (std::string_view p : parcalar)
        metin += (metin.empty() ? "" : "\n        ") + std::string(p);
    return metin;
}

// "-" then digits, or "-" then digits, ".", digits (at least one after the point).
bool eksi_sayi_mi(std::string_view a) {
    // Needs a text of at least one character, which `secenek_gibi` has made sure of. The sign is
    // dropped and the rest decoded, because the digit test takes whole code points.
    const std::u32string u = cekirdek::metin::utf8_den(a.substr(1));
    const auto rakamlar = [](std::u32string_view s) {
        return std::all_of(s.begin(), s.end(), [](char32_t c) { return cekirdek::metin::ondalik_rakam_mi(c); });
    };
    const std::size_t nokta = u.find(U'.');
    // `all_of` accepts an empty range, so the emptiness test is what keeps a bare "-" from passing
    // as a number.
    if (nokta == std::u32string::npos)
        return !u.empty() && rakamlar(u);
    const std::u32string_view v(u);
    // Digits before the point may be missing, after it they may not: "-.5" is a number, "-5." is
    // not. A second point, as in "-1.2.3", fails as a non-digit in the tail.
    return nokta + 1 < u.size() && rakamlar(v.substr(0, nokta)) && rakamlar(v.substr(nokta + 1));
}

// Whether an argument is taken for an option rather than a value, as the usual parsers decide: a lone "-", a
// negative number and anything holding a blank are values.
bool secenek_gibi(const std::string& a) {
    // The length test also covers the empty text, so `a[0]` and the `substr(1)` in `eksi_sayi_mi`
    // stay in range.
    if (a.size() < 2 || a[0] != '-')
        return false;
    return !eksi_sayi_mi(a) && a.find(' ') == std::string::npos;
}

} // namespace

namespace detail {

// Reads left to right. A help request or a misused known option ends the reading at once, while
// unknown arguments are gathered and reported together at the end, so `--x --help` still gives the
// help.
Komut ayristir(const std::vector<std::string>& argumanlar) {
    Komut k;
    std::vector<std::string> taninmayan;
    // Returns a copy of `k`, which may already hold folders read before the error; callers have to
    // look at `sonuc` first.
    const auto hata = [&](std::string metin) {
        k.sonuc = Komut::hata;
        k.hata_metni = std::move(metin);
        return k;
    };
    for (std::size_t i = 0; i < argumanlar.size(); ++i) {
        const std::string& a = argumanlar[i];
        // No positional arguments exist, so whatever follows "--" is unrecognized. The "--" itself
        // is not reported, and as the last argument it has no effect.
        if (a == "--") {
            taninmayan.insert(taninmayan.end(), argumanlar.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                              argumanlar.end());
            break;
        }
        std::string ad = a;
        std::optional<std::string> deger;
        if (a.starts_with("--")) {
            // Split at the first "=", so `--kok=/a=b` gives the value "/a=b". `--kok=` gives an
            // empty value, which still counts as given.
            const std::size_t esit = a.find('=');
            if (esit != std::string::npos) {
                ad = a.substr(0, esit);
                deger = a.substr(esit + 1);
            }
            // Shortened names are accepted, such as `--k` or `--he`. The length test is needed
            // because "--" is a prefix of both names. They differ in their first letter, so no
            // prefix fits both; a new option sharing one would make the order of these tests
            // decide.
            if (ad.size() > 2 && std::string_view("--kok").starts_with(ad))
                ad = "--kok";
            else if (ad.size() > 2 && std::string_view("--help").starts_with(ad))
                ad = "--help";
        }
        if (ad == "-h" || ad == "--help") {
            if (deger)
                return hata("argument -h/--help: ignored explicit argument '" + *deger + "'");
            k.sonuc = Komut::yardim;
            return k;
        }
        if (ad == "--kok") {
            if (!deger) {
                // The end test comes first and keeps the look ahead in range. A value joined with
                // "=" skips this test, so `--kok=-x` is accepted where `--kok -x` is refused.
                if (i + 1 == argumanlar.size() || secenek_gibi(argumanlar[i + 1]))
                    return hata("argument --kok: expected one argument");
                // Steps past the value, so the next round does not read it as an argument of its
                // own.
                deger = argumanlar[++i];
            }
            k.kokler.push_back(std::move(*deger));
            continue;
        }
        // The argument as typed, not `ad`, so the message shows its "=value" part too.
        taninmayan.push_back(a);
    }
    if (!taninmayan.empty()) {
        std::string metin = "unrecognized arguments:";
        for (const std::string& t : taninmayan)
            metin += " " + t;
        return hata(std::move(metin));
    }
    return k;
}

} // namespace detail

mcp::Sunucu sunucu_kur(const std::vector<std::string>& kokler, const fs::path& dizin) {
    auto oturum = std::make_shared<mcp::Oturum>(kokler, dizin);
    // Kept alive by the tools that use it, so as long as the server is.
    auto hazirlik = std::make_shared<mcp::MetinHazirligi>();
    mcp::Sunucu sunucu("ormivast", std::string(TALIMAT));
    // The server keeps a bare pointer. It stays valid when the server is moved, since the object
    // is on the heap and the functions stored in the server hold shares of it.
    sunucu.uzun_metin_gozcusu(hazirlik.get());
    sunucu.bostayken([oturum, hazirlik] {
        oturum->tamponu_birak();
        hazirlik->birak();
    });
    const mcp::Ipuclari salt_okunur{.salt_okunur = true, .acik_dunya = false};
    // The empty third member means no default, which makes the parameter required.
    const mcp::Parametre metin{"text", mcp::Tur::metin, {}};

    sunucu.arac_ekle(
        {"scan_text",
         satirlar({"Report which kinds of sensitive data a text contains (type, position, counts).",
                   "Values are not returned."}),
         {metin},
         salt_okunur,
         [oturum](const mcp::Json& a) { return mcp::scan_text(*oturum, a["text"].get_ref<const std::string&>()); },
         [oturum, hazirlik](std::string& cikis, const mcp::Json& a) {
             // The server calls this writer instead of the function above it, so both have to give
             // the same result for the same text.
             mcp::scan_text_yaz(cikis, *oturum, a["text"].get_ref<const std::string&>(), hazirlik.get());
         }});
    sunucu.arac_ekle(
        {"mask_text",
         satirlar({"Replace sensitive values in a text with placeholders like [EMAIL_1]. The mapping stays",
                   "in this server session so write_file_restored / copy_restored_to_clipboard can undo it."}),
         {metin},
         salt_okunur,
         [oturum, hazirlik](const mcp::Json& a) {
             return mcp::mask_text(*oturum, a["text"].get_ref<const std::string&>(), hazirlik.get());
         }});
    const mcp::Parametre yol{"path", mcp::Tur::metin, {}};
    // The return type is spelled out because a deduced one would copy the text. The reference
    // lasts only as long as the call's arguments, and `ad` must be one of the tool's parameters:
    // the const `operator[]` does not check for a missing key.
    const auto metni = [](const mcp::Json& a, const char* ad) -> const std::string& {
        return a[ad].get_ref<const std::string&>();
    };
    // Every element was checked to be a string before the call, so the conversion cannot fail on
    // type; an empty list passes through.
    const auto metinleri = [](const mcp::Json& a, const char* ad) { return a[ad].get<std::vector<std::string>>(); };

    sunucu.arac_ekle(
        {"read_file_masked",
         satirlar({"Read a UTF-8 text file from an allowed folder with every sensitive value replaced by a",
                   "placeholder. Use this instead of reading .env, config, log or data files directly."}),
         {yol},
         salt_okunur,
         [oturum, metni](const mcp::Json& a) { return mcp::read_file_masked(*oturum, metni(a, "path")); },
         [oturum, metni](std::string& cikis, const mcp::Json& a) {
             mcp::read_file_masked_yaz(cikis, *oturum, metni(a, "path"));
         }});
    // `overwrite` has a default of false, so a call that leaves it out still arrives with a
    // boolean to read.
    sunucu.arac_ekle(
        {"write_file_restored",
         satirlar({"Write text to a file in an allowed folder, first putting the real values back in place",
                   "of this session's placeholders. The restored content is not returned. Keeps the existing",
                   "file's line endings and BOM. Refuses to replace an existing file unless overwrite=true."}),
         {yol, {"content", mcp::Tur::metin, {}}, {"overwrite", mcp::Tur::mantiksal, false}},
         {.yikici = true, .acik_dunya = false},
         [oturum, hazirlik, metni](const mcp::Json& a) {
             return mcp::write_file_restored(*oturum, metni(a, "path"), metni(a, "content"), a["overwrite"].get<bool>(),
                                             hazirlik.get());
         }});
    sunucu.arac_ekle({"copy_restored_to_clipboard",
                      satirlar({"Put the text on the user's clipboard with this session's placeholders replaced by the",
                                "real values, so the user can paste it elsewhere. The restored text is not returned."}),
                      {metin},
                      {.yikici = true, .acik_dunya = false},
                      [oturum, hazirlik, metni](const mcp::Json& a) {
                          return mcp::copy_restored_to_clipboard(*oturum, metni(a, "text"), hazirlik.get());
                      }});
    const mcp::Ipuclari esgucul{.esgucul = true, .acik_dunya = false};
    sunucu.arac_ekle(
        {"add_custom_terms",
         satirlar({"Add sensitive terms (customer names, project code names, internal host names) to",
                   "Vantorel's dictionary, for this server and the tray app. Case-insensitive, whole words.",
                   "Terms are never listed back."}),
         {{"terms", mcp::Tur::metin_dizisi, {}}},
         esgucul,
         [oturum, metinleri](const mcp::Json& a) { return mcp::add_custom_terms(*oturum, metinleri(a, "terms")); }});
    // Built from the detection table when the server is set up, so the description names the types
    // the table holds.
    std::string turler;
    for (const std::string& t : cekirdek::desenler::TURLER())
        turler += (turler.empty() ? "" : ", ") + t;
    sunucu.arac_ekle({"enable_detection_types",
                      "Switch detection types on. Valid types: " + turler +
                          ". Switching a type off is only possible in the Vantorel settings window.",
                      {{"types", mcp::Tur::metin_dizisi, {}}},
                      esgucul,
                      [oturum, metinleri](const mcp::Json& a) {
                          return mcp::enable_detection_types(*oturum, metinleri(a, "types"));
                      }});
    sunucu.arac_ekle({"get_protection_status",
                      satirlar({"Which detection types are on, how many custom terms exist (not the terms), which",
                                "folders are shared, and how many placeholders this session holds."}),
                      {},
                      salt_okunur,
                      [oturum](const mcp::Json&) { return mcp::get_protection_status(*oturum); }});
    // Left out, `days` arrives as 7. The text "7" is refused, because only arrays, objects and
    // null are taken from JSON text; zero and negative whole numbers are passed on as they are.
    sunucu.arac_ekle({"get_activity_summary",
                      satirlar({"Counts of Vantorel events (alerts, masked, ignored, restored) and finding types over",
                                "the last `days` days, from the tray app and this server. No values are stored."}),
                      {{"days", mcp::Tur::tamsayi, 7}},
                      salt_okunur,
                      [oturum](const mcp::Json& a) { return mcp::get_activity_summary(*oturum, a["days"]); }});
    return sunucu;
}

// Returns 2 for a bad command line, 1 when the data folder or log cannot be set up, and 0 after
// the help or a finished session.
int main(const std::vector<std::string>& argumanlar) {
    const detail::Komut komut = detail::ayristir(argumanlar);
    if (komut.sonuc == detail::Komut::hata) {
        // The usage text is a view with no promised terminating null, so its length is passed
        // along.
        std::fprintf(stderr, "%.*sormivast.mcp_sunucu: error: %s\n", static_cast<int>(detail::KULLANIM.size()),
                     detail::KULLANIM.data(), komut.hata_metni.c_str());
        return 2;
    }
    if (komut.sonuc == detail::Komut::yardim) {
        std::fwrite(detail::YARDIM.data(), 1, detail::YARDIM.size(), stdout);
        std::fflush(stdout);
        return 0;
    }

    fs::path dizin;
    try {
        dizin = yollar::veri_dizini();
        gunluk::kur(dizin / yollar::MCP_LOG);
        gunluk::cokme_kancalari(dizin / yollar::MCP_COKME_LOG);
    } catch (const std::exception& h) {
        // Nothing can be logged yet; the type name alone, since the message may hold a path.
        std::fprintf(stderr, "ormivast.mcp_sunucu: cannot set up the data folder or its log: %s\n", hata_turu(h));
        return 1;
    }
    gunlukcu().info("mcp server started, %d folder(s)", komut.kokler.size());
    // The temporary server lives until the end of this statement, so the session and its
    // placeholders last exactly as long as the serving.
    sunucu_kur(komut.kokler, dizin).stdio_calistir();
    return 0;
}

} // namespace ormivast::mcp_sunucu
