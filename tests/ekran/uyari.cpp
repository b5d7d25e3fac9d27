// The alert card in each of its states: a warning with one chip and with many, a warning with a long preview, the
// result of masking and the information state.

#include "ormivast/arayuz/uyari.h"

#include "ormivast/ceviri.h"
#include "ormivast/sistem/masaustu.h"
#include "sahne.h"

#include <vector>

namespace ormivast::ekran {

namespace {

using arayuz::uyari::UyariKarti;
using cekirdek::tespit::Bulgu;

// A card made without the show animation, so that the picture is the card at rest.
std::unique_ptr<UyariKarti> kart() {
    // Has to come before the card is made and shown. The setting is not put back here, so it stays
    // off for the scenes that follow.
    sistem::masaustu::duzenle([](sistem::masaustu::Masaustu& m) { m.animasyon = false; });
    return std::make_unique<UyariKarti>();
}

// Builds one finding per kind, all with the same text "X" and with consecutive ranges taken from
// the size of the list before each push: {"token", "eposta"} gives 0 to 1 and 1 to 2. The ranges
// do not match places in the preview texts.
std::vector<Bulgu> bulgular(std::initializer_list<const char*> turler) {
    std::vector<Bulgu> v;
    for (const char* t : turler)
        v.push_back({t, "X", v.size(), v.size() + 1});
    return v;
}

// One constant registers all five scenes, going on to the next as long as kaydet returns true.
// Each scene returns its card as a UyariKarti pointer, which converts to the QWidget pointer a
// Kurucu returns.
const bool kayitli =
    kaydet("uyari_tek",
           [](const Ortam&) {
               auto k = kart();
               k->uyar(ceviri::D("hedef.claude"), {}, bulgular({"eposta"}),
                       QStringLiteral("Please reply to [EMAIL_1] about the contract."), false);
               return k;
           }) &&
    kaydet("uyari_cok",
           [](const Ortam&) {
               auto k = kart();
               // Eleven findings of nine kinds, as "eposta" and "token" each come twice. The
               // preview holds "&" and "<...>", which would be lost or changed if it were read as
               // markup.
               k->uyar(ceviri::D("hedef.chatgpt"), {},
                       bulgular({"eposta", "token", "eposta", "iban", "token", "api_anahtari", "kredi_karti", "tckn",
                                 "gizli", "ozel_anahtar", "ozel"}),
                       QStringLiteral("[EMAIL_1], [EMAIL_2]: token [TOKEN_1] & <[API_KEY_1]>, IBAN [IBAN_1]"), true);
               return k;
           }) &&
    kaydet("uyari_uzun",
           [](const Ortam&) {
               auto k = kart();
               // No target is named here, and the preview has line feeds, tabs and one very long
               // line, to show how the card limits it.
               k->uyar({}, {}, bulgular({"token", "eposta"}),
                       QStringLiteral("deploy:\n\tenv:\n\t\tGITHUB_TOKEN: [TOKEN_1]\n\t\tOWNER: [EMAIL_1]\n"
                                      "\tsteps:\n\t\t- run: ./build.sh --release --sign --upload "
                                      "--notify \"[EMAIL_1]\" --retry 3 --timeout 600 --verbose --cache "
                                      "/var/cache/builds --artifacts dist/*.zip --changelog CHANGELOG.md "
                                      "--tag v2.4.1 [TOKEN_2]"),
                       true);
               return k;
           }) &&
    kaydet("uyari_sonuc",
           [](const Ortam&) {
               auto k = kart();
               k->uyar({}, {}, bulgular({"eposta", "iban"}), QStringLiteral("[EMAIL_1] [IBAN_1]"), true);
               // Follows uyar on the same card, so the picture is the result that replaces a
               // warning; the 2 matches the two findings above.
               k->maskelendi(2);
               return k;
           }) &&
    kaydet("uyari_bilgi", [](const Ortam&) {
        auto k = kart();
        // Called on a new card with no warning before it.
        k->bilgi(ceviri::D("maskelendi.degisti.baslik"), ceviri::D("maskelendi.degisti.alt"));
        return k;
    });

} // namespace

} // namespace ormivast::ekran
