#include "ormivast/cekirdek/maskele.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/cekirdek/paralel.h"
#include "ormivast/hatalar.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace maskele = ormivast::cekirdek::maskele;
using ormivast::cekirdek::tespit::Bulgu;

namespace {

// Findings of `etiket` at every occurrence of each given value, in text order.
std::vector<Bulgu> bulgular(std::u32string_view metin,
                            std::initializer_list<std::pair<const char*, std::u32string_view>> degerler) {
    std::vector<Bulgu> b;
    for (const auto& [etiket, deger] : degerler)
        for (auto i = metin.find(deger); i != std::u32string_view::npos; i = metin.find(deger, i + deger.size()))
            b.push_back({"tur", etiket, i, i + deger.size()});
    std::sort(b.begin(), b.end(), [](const Bulgu& x, const Bulgu& y) { return x.bas < y.bas; });
    return b;
}

using Girdiler = std::vector<std::pair<std::u32string, std::u32string>>;

Girdiler girdiler(const maskele::Eslesme& e) {
    Girdiler g;
    for (const auto& [y, d] : e)
        g.emplace_back(y, d);
    return g;
}

maskele::Eslesme eslesme(std::initializer_list<maskele::Eslesme::Girdi> g) {
    maskele::Eslesme e;
    for (const auto& [y, d] : g)
        e.ekle(y, d);
    return e;
}

TEST(EslesmeTest, KeepsFirstIssueOrderAndFindsEveryPlaceholder) {
    maskele::Eslesme e;
    std::vector<std::u32string> yer;
    for (int i = 0; i < 3000; ++i) { // grows the index many times
        yer.push_back(U"[TERM_" + ormivast::cekirdek::metin::utf8_den(std::to_string(i + 1)) + U"]");
        e.ekle(yer.back(), U"v" + yer.back());
    }
    e.ekle(U"[TERM_2]", U"new value"); // a known placeholder keeps its place
    const auto kopya = e;
    e.ekle(e[0].second, e[1].first); // views into the mapping itself
    ASSERT_EQ(e.size(), 3001u);
    EXPECT_EQ(e[1], (maskele::Eslesme::Girdi{U"[TERM_2]", U"new value"}));
    EXPECT_EQ(e.bul(U"v[TERM_1]"), U"[TERM_2]");
    for (int i = 2; i < 3000; ++i)
        ASSERT_EQ(e.bul(yer[i]), U"v" + yer[i]);
    EXPECT_FALSE(e.bul(U"[TERM_3001]"));
    EXPECT_FALSE(e.bul(U""));
    EXPECT_EQ(kopya.size(), 3000u);
    EXPECT_FALSE(kopya.iceriyor_mu(U"v[TERM_1]"));
}

// Views taken from a mapping stay readable while the owner of its buffer is held: after the mapping has grown into
// new buffers many times, after it was copied over and after it is gone. A copy has a buffer of its own.
TEST(EslesmeTest, SharedBufferKeepsEarlierViewsReadable) {
    auto e = std::make_unique<maskele::Eslesme>();
    e->ekle(U"[EMAIL_1]", U"ali@firma.com.tr");
    const auto [yer_tutucu, deger] = (*e)[0];
    const std::shared_ptr<const void> sahip = e->paylas();
    const maskele::Eslesme kopya = *e;
    EXPECT_NE(kopya[0].second.data(), deger.data());
    for (int i = 0; i < 2000; ++i)
        e->ekle(U"[TERM_" + ormivast::cekirdek::metin::utf8_den(std::to_string(i + 1)) + U"]", U"deger");
    EXPECT_NE(e->paylas(), sahip); // grown into another buffer
    *e = kopya;
    e.reset();
    EXPECT_EQ(yer_tutucu, U"[EMAIL_1]");
    EXPECT_EQ(deger, U"ali@firma.com.tr");
    EXPECT_EQ(kopya[0], (maskele::Eslesme::Girdi{U"[EMAIL_1]", U"ali@firma.com.tr"}));
}

TEST(MaskeleTest, NoFindingsGiveTheTextAndAnEqualMapping) {
    const auto onceki = eslesme({{U"[EMAIL_1]", U"a@b.co"}});
    const auto [metin, yeni] = maskele::maskele(U"hello [EMAIL_1]", {}, onceki);
    EXPECT_EQ(metin, U"hello [EMAIL_1]");
    EXPECT_EQ(yeni, onceki);
}

TEST(MaskeleTest, EqualValuesShareOnePlaceholderAndNumbersFollowFindingOrder) {
    const std::u32string t = U"a x@y.co b Acme c x@y.co d z@w.org e Beta";
    const auto [metin, yeni] = maskele::maskele(
        t, bulgular(t, {{"EMAIL", U"x@y.co"}, {"EMAIL", U"z@w.org"}, {"TERM", U"Acme"}, {"TERM", U"Beta"}}));
    EXPECT_EQ(metin, U"a [EMAIL_1] b [TERM_1] c [EMAIL_1] d [EMAIL_2] e [TERM_2]");
    EXPECT_EQ(
        girdiler(yeni),
        (Girdiler{
            {U"[EMAIL_1]", U"x@y.co"}, {U"[TERM_1]", U"Acme"}, {U"[EMAIL_2]", U"z@w.org"}, {U"[TERM_2]", U"Beta"}}));
}

TEST(MaskeleTest, KnownValueKeepsItsPlaceholderWhateverTheLabelAndTheGivenMappingIsUnchanged) {
    // Of two placeholders that hold the same value, the later one is used again, even though it also stands in the
    // text and among the reserved names.
    const auto onceki = eslesme({{U"[SECRET_1]", U"Acme"}, {U"[SECRET_2]", U"Acme"}, {U"[EMAIL_7]", U"q@q.io"}});
    const auto kopya = onceki;
    const std::u32string t = U"[SECRET_2] Acme acme q@q.io";
    const std::vector<std::u32string> ayrilmis{U"[SECRET_2]"};
    const auto [metin, yeni] = maskele::maskele(
        t, bulgular(t, {{"TERM", U"Acme"}, {"TERM", U"acme"}, {"EMAIL", U"q@q.io"}}), onceki, U"", ayrilmis);
    EXPECT_EQ(metin, U"[SECRET_2] [SECRET_2] [TERM_1] [EMAIL_7]");
    EXPECT_EQ(yeni.size(), 4u);
    EXPECT_EQ(girdiler(yeni).back(), (std::pair<std::u32string, std::u32string>{U"[TERM_1]", U"acme"}));
    EXPECT_EQ(onceki, kopya);
}

// The values' index a mapping keeps between maskings follows a placeholder that is given a new value.
TEST(MaskeleTest, KnownValueFollowsAPlaceholderGivenANewValue) {
    maskele::Eslesme e = eslesme({{U"[TERM_1]", U"Acme"}, {U"[TERM_2]", U"Beta"}});
    const std::u32string t = U"Acme Beta";
    const auto b = bulgular(t, {{"TERM", U"Acme"}, {"TERM", U"Beta"}});
    EXPECT_EQ(maskele::maskele_ekle(t, b, e), U"[TERM_1] [TERM_2]");
    e.ekle(U"[TERM_2]", U"Acme"); // now the later of two placeholders of Acme, and Beta has none
    EXPECT_EQ(maskele::maskele_ekle(t, b, e), U"[TERM_2] [TERM_3]");
}

TEST(MaskeleTest, NewNumberIsTheLowestNotInMappingTextOrReserved) {
    struct Durum {
        const char* ad;
        std::u32string metin;
        std::vector<maskele::Eslesme::Girdi> onceki;
        std::vector<std::u32string> ayrilmis;
        std::u32string onek;
        std::u32string beklenen;
    };
    const Durum durumlar[] = {
        {"placeholder already in the text", U"[EMAIL_1] v@v.co", {}, {}, U"", U"[EMAIL_1] [EMAIL_2]"},
        {"gap in the mapping is filled", U"v@v.co", {{U"[EMAIL_2]", U"o@o.co"}}, {}, U"", U"[EMAIL_1]"},
        {"reserved name is skipped", U"v@v.co", {}, {U"[EMAIL_1]", U"[EMAIL_3]"}, U"", U"[EMAIL_2]"},
        {"numbers are counted per prefix and label",
         U"[TERM_1] [ZVAB12CD_EMAIL_1] v@v.co",
         {{U"[EMAIL_1]", U"o@o.co"}},
         {},
         U"ZVAB12CD_",
         U"[TERM_1] [ZVAB12CD_EMAIL_1] [ZVAB12CD_EMAIL_2]"},
        {"a seven-digit number or a lower-case letter is no placeholder",
         U"[EMAIL_1000000] [EMAIl_1] [Email_1] v@v.co",
         {},
         {},
         U"",
         U"[EMAIL_1000000] [EMAIl_1] [Email_1] [EMAIL_1]"},
        {"any decimal digits make a placeholder", U"[EMAIL_\u0661] v@v.co", {}, {}, U"", U"[EMAIL_\u0661] [EMAIL_1]"},
        {"placeholders touching in the text all count",
         U"[EMAIL_1][EMAIL_2][EMAIL_4] v@v.co",
         {},
         {},
         U"",
         U"[EMAIL_1][EMAIL_2][EMAIL_4] [EMAIL_3]"},
    };
    for (const Durum& d : durumlar) {
        maskele::Eslesme onceki;
        for (const auto& [y, v] : d.onceki)
            onceki.ekle(y, v);
        const auto [metin, yeni] =
            maskele::maskele(d.metin, bulgular(d.metin, {{"EMAIL", U"v@v.co"}}), onceki, d.onek, d.ayrilmis);
        EXPECT_EQ(metin, d.beklenen) << d.ad;
        EXPECT_EQ(yeni.size(), onceki.size() + 1) << d.ad;
    }
}

TEST(MaskeleTest, ManyValuesOfOneLabelAreNumberedWithoutGapsAroundUsedNumbers) {
    std::u32string t = U"[TERM_2] [TERM_5]";
    for (int i = 0; i < 6; ++i)
        t += U" v" + std::u32string(1, static_cast<char32_t>(U'a' + i));
    std::vector<Bulgu> b;
    for (std::size_t i = 18; i < t.size(); i += 3)
        b.push_back({"ozel", "TERM", i, i + 2});
    const std::vector<std::u32string> ayrilmis{U"[TERM_3]"};
    const auto [metin, yeni] = maskele::maskele(t, b, {}, U"", ayrilmis);
    EXPECT_EQ(metin, U"[TERM_2] [TERM_5] [TERM_1] [TERM_4] [TERM_6] [TERM_7] [TERM_8] [TERM_9]");
}

TEST(MaskeleTest, BadFindingsAreRefused) {
    const std::u32string t = U"0123456789";
    const std::vector<std::vector<Bulgu>> kotu{
        {{"t", "TERM", 5, 8}, {"t", "TERM", 1, 3}}, // unsorted
        {{"t", "TERM", 1, 5}, {"t", "TERM", 4, 6}}, // overlapping
        {{"t", "TERM", 8, 11}},                     // past the end
        {{"t", "TERM", 6, 4}},                      // end before start
        {{"t", "TERM", 20, 25}},                    // outside
    };
    const auto onceki = eslesme({{U"[AB_1]", U"01"}});
    for (const auto& b : kotu) {
        EXPECT_THROW(maskele::maskele(t, b), ormivast::DegerHatasi);
        maskele::Eslesme e = onceki;
        EXPECT_THROW(maskele::maskele_ekle_utf8(t, b, e), ormivast::DegerHatasi);
        EXPECT_EQ(e, onceki); // refused before anything was added
    }
    // Touching findings are fine.
    EXPECT_EQ(maskele::maskele(t, std::vector<Bulgu>{{"t", "AB", 0, 5}, {"t", "CD", 5, 10}}).metin, U"[AB_1][CD_1]");
}

TEST(GeriCozTest, RestoresKnownPlaceholdersInOnePass) {
    const auto e = eslesme({{U"[EMAIL_1]", U"x@y.co"}, {U"[TERM_1]", U"[EMAIL_1]"}, {U"[TERM_2]", U"Acme"}});
    struct {
        std::u32string_view metin;
        std::u32string_view beklenen;
    } const durumlar[] = {
        {U"no placeholders", U"no placeholders"},
        {U"[EMAIL_2] [SECRET_1] [email_1]", U"[EMAIL_2] [SECRET_1] [email_1]"},
        {U"[EMAIL_1][TERM_2]", U"x@y.coAcme"},
        {U"[TERM_1] stays a restored value", U"[EMAIL_1] stays a restored value"},
        {U"[[EMAIL_1]] [EMAIL_01]", U"[x@y.co] [EMAIL_01]"},
        {U"", U""},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(maskele::geri_coz(d.metin, e), d.beklenen) << ormivast::cekirdek::metin::utf8_ya(d.metin);
}

// Placeholders are found without a pattern match each; the pieces found must be exactly the matches of YER_TUTUCU.
TEST(YerTutucuTest, FoundExactlyAsThePatternMatches) {
    namespace duzenli = ormivast::cekirdek::duzenli;
    std::mt19937 rng(99);
    const char32_t harfler[] = {U'[', U'[', U']', U']', U'A',      U'Z',      U'a',
                                U'_', U'_', U'0', U'9', U'\u0661', U'\u00C7', U' '};
    const auto gez = [](std::u32string_view t, auto&& bul) {
        std::vector<std::pair<std::size_t, std::size_t>> p;
        for (std::size_t i = 0; i < t.size();)
            if (const auto s = bul(t, i)) {
                p.emplace_back(s->first, s->second);
                i = s->second;
            } else {
                break;
            }
        return p;
    };
    const auto desenle = [](std::u32string_view t,
                            std::size_t i) -> std::optional<std::pair<std::size_t, std::size_t>> {
        const duzenli::Konu k(t);
        const auto e = maskele::YER_TUTUCU().ara(k, i);
        return e ? std::optional(std::pair(e->bas(), e->son())) : std::nullopt;
    };
    const auto elle = [](std::u32string_view t, std::size_t i) -> std::optional<std::pair<std::size_t, std::size_t>> {
        for (; i < t.size(); ++i)
            if (const auto s = maskele::detail::yer_tutucu_sonu(t, i))
                return std::pair(i, *s);
        return std::nullopt;
    };
    for (int tur = 0; tur < 20000; ++tur) {
        std::u32string t;
        const std::size_t n = rng() % 60;
        // Long runs of one kind reach the limits of 40 name characters and 6 digits.
        while (t.size() < n) {
            const char32_t c = harfler[rng() % std::size(harfler)];
            t.append(rng() % 4 == 0 ? 1 + rng() % 45 : 1, c);
        }
        ASSERT_EQ(gez(t, elle), gez(t, desenle)) << ormivast::cekirdek::metin::utf8_ya(t);
    }
    const std::u32string uzun = U"[A" + std::u32string(40, U'B') + U"_123456]";
    EXPECT_EQ(maskele::detail::yer_tutucu_sonu(uzun, 0), uzun.size());
    EXPECT_FALSE(maskele::detail::yer_tutucu_sonu(U"[A" + std::u32string(41, U'B') + U"_1]", 0));
    EXPECT_FALSE(maskele::detail::yer_tutucu_sonu(U"[AB_1234567]", 0));
}

// Masking and then restoring with the mapping returned gives the text back, whatever the text and its findings,
// also when the text already holds placeholder-shaped pieces and the mapping is carried from text to text.
TEST(MaskeleTest, RoundTripOnRandomTexts) {
    std::mt19937 rng(20240611);
    const std::u32string parcalar[] = {U"a",          U"B",      U" ",      U"\n",           U"[",        U"]",
                                       U"_",          U"1",      U"EMAIL",  U"[EMAIL_1]",    U"[TERM_2]", U"\u0130",
                                       U"\U0001F600", U"\xD800", U"x@y.co", U"[ZV01_TERM_1]"};
    const char* etiketler[] = {"EMAIL", "TERM", "API_KEY", "CARD"};
    maskele::Eslesme tasinan;
    for (int tur = 0; tur < 400; ++tur) {
        std::u32string t;
        const int n = static_cast<int>(rng() % 30);
        for (int i = 0; i < n; ++i)
            t += parcalar[rng() % std::size(parcalar)];
        std::vector<Bulgu> b;
        for (std::size_t i = 0; i < t.size();) {
            const std::size_t bas = i + rng() % 4;
            const std::size_t son = bas + 1 + rng() % 5;
            if (son > t.size())
                break;
            b.push_back({"tur", etiketler[rng() % std::size(etiketler)], bas, son});
            i = son;
        }
        const std::u32string onek = tur % 3 == 0 ? U"ZV01_" : U"";
        const auto [maskeli, yeni] = maskele::maskele(t, b, {}, onek);
        ASSERT_EQ(maskele::geri_coz(maskeli, yeni), t) << tur;

        // Carrying a mapping: restoring gives the text back unless the text itself holds a placeholder the carried
        // mapping knew before this call, which would be restored too.
        bool bilinen_var = false;
        for (const auto& [y, v] : tasinan)
            bilinen_var = bilinen_var || t.find(y) != std::u32string::npos;
        const auto [maskeli2, yeni2] = maskele::maskele(t, b, tasinan, onek);
        if (!bilinen_var) {
            ASSERT_EQ(maskele::geri_coz(maskeli2, yeni2), t) << tur;
        }
        // Appending to the mapping itself gives the same text (in UTF-32 or UTF-8) and the same mapping.
        maskele::Eslesme yerinde = tasinan, yerinde8 = tasinan;
        ASSERT_EQ(maskele::maskele_ekle(t, b, yerinde, onek), maskeli2) << tur;
        ASSERT_EQ(maskele::maskele_ekle_utf8(t, b, yerinde8, onek), ormivast::cekirdek::metin::utf8_ya(maskeli2))
            << tur;
        ASSERT_EQ(yerinde, yeni2) << tur;
        ASSERT_EQ(yerinde8, yeni2) << tur;
        tasinan = tur % 50 == 49 ? maskele::Eslesme{} : yeni2;
    }
}

// Split among threads in stretches of a few characters, masking (UTF-32 and UTF-8), restoring and the list of
// placeholders give what they give on one, with findings and placeholders across the stretches' ends.
TEST(MaskeleTest, SplitAmongThreadsGivesWhatOneThreadGives) {
    using ormivast::cekirdek::paralel::detail::AyarKapsami;
    std::mt19937 rng(77);
    const std::u32string parcalar[] = {U"ab",     U" ",      U"\n",     U"[",        U"]",         U"_1",
                                       U"\u0130", U"\xD800", U"x@y.co", U"[TERM_2]", U"[EMAIL_13]"};
    const char* etiketler[] = {"EMAIL", "TERM"};
    for (int tur = 0; tur < 60; ++tur) {
        std::u32string t;
        for (const std::size_t n = 500 + rng() % 3000; t.size() < n;)
            t += parcalar[rng() % std::size(parcalar)];
        std::vector<Bulgu> b;
        for (std::size_t i = 0; i < t.size();) {
            const std::size_t bas = i + rng() % 40, son = bas + 1 + rng() % 12;
            if (son > t.size())
                break;
            b.push_back({"tur", etiketler[rng() % std::size(etiketler)], bas, son});
            i = son;
        }
        maskele::Eslesme tek, tek8;
        std::u32string maskeli, geri;
        std::string maskeli8;
        std::vector<std::pair<std::size_t, std::size_t>> yerler;
        {
            const AyarKapsami ayar({1, 0});
            maskeli = maskele::maskele_ekle(t, b, tek, U"ZV01_");
            maskeli8 = maskele::maskele_ekle_utf8(t, b, tek8, U"ZV01_");
            geri = maskele::geri_coz(maskeli, tek);
            yerler = maskele::detail::yer_tutuculari(maskeli);
        }
        ASSERT_EQ(geri, t);
        ASSERT_GT(yerler.size(), 10u);
        const AyarKapsami ayar({4, 1 + rng() % 64});
        maskele::Eslesme cok, cok8;
        ASSERT_EQ(maskele::maskele_ekle(t, b, cok, U"ZV01_"), maskeli) << tur;
        ASSERT_EQ(maskele::maskele_ekle_utf8(t, b, cok8, U"ZV01_"), maskeli8) << tur;
        ASSERT_EQ(cok, tek);
        ASSERT_EQ(cok8, tek8);
        ASSERT_EQ(maskele::geri_coz(maskeli, tek), geri) << tur;
        ASSERT_EQ(maskele::detail::yer_tutuculari(maskeli), yerler) << tur;
    }
}

} // namespace
