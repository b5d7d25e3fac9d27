/*
 * Checks text lookup, filling of named fields, language choice and the Qt catalogue, against JSON
 * files written to temporary folders or, in one test, those beside the executable. The loaded
 * language is state shared by the whole process, so the fixture resets it before and after each
 * test. A test writes its files first, then calls `yukle`, then reads texts through `D`. The
 * fixture also sends the log to a file of its own, which lets tests assert that a step logged
 * nothing or exactly one line.
 */
#include "ormivast/ceviri.h"
#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"
#include "tests/gecici_klasor.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace c = ormivast::ceviri;
namespace fs = std::filesystem;
using ormivast::test::dosya_oku;
using ormivast::test::dosya_yaz;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Created on first use, so that listing the tests at build time makes no application object.
QCoreApplication* uygulama() {
    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so all three
    // are static. The application itself is never deleted and serves every later test in the
    // process.
    static int argc = 1;
    static char ad[] = "ceviri_test";
    static char* argv[] = {ad, nullptr};
    static auto* u = new QCoreApplication(argc, argv);
    return u;
}

class Ceviri : public ::testing::Test {
protected:
    void SetUp() override {
        uygulama();
        c::detail::sifirla();
        isleyici_ = ormivast::gunluk::kur(gunluk_ / "test.log");
    }
    // The handler is released here, while the folder holding its log file still exists: the
    // fixture's members are destroyed only after TearDown.
    void TearDown() override {
        ormivast::gunluk::birak(isleyici_);
        c::detail::sifirla();
    }
    std::string gunluk() const { return dosya_oku(gunluk_ / "test.log"); }
    // Only writes the file, replacing an earlier one of the same code. Nothing changes for `D`
    // until the next `yukle`.
    void dil(std::string_view kod, std::string_view json) { dosya_yaz(klasor_ / (std::string(kod) + ".json"), json); }

    ormivast::test::GeciciKlasor klasor_, gunluk_;
    std::shared_ptr<ormivast::gunluk::Isleyici> isleyici_;
};

} // namespace

TEST_F(Ceviri, BeforeLoadingTheKeyComesBack) {
    EXPECT_EQ(c::etkin_dil(), "en");
    EXPECT_EQ(c::D("menubar.dosya"), "menubar.dosya");
    // A missing key is returned as it is, without an attempt to fill it, so passing fields cannot
    // make it throw.
    EXPECT_EQ(c::D("menubar.dosya", {{"sayi", 3}}), "menubar.dosya");
}

TEST_F(Ceviri, FillsNamedFieldsOnly) {
    const std::vector<c::Alan> alanlar = {
        {"sayi", 3}, {"toplam", std::size_t{10}}, {"eksi", -2}, {"ad", QString::fromUtf8("Müşteri")}, {"kimse", "yok"}};
    struct Durum {
        const char* metin;
        const char* beklenen;
    };
    // Doubled braces stand for one literal brace and are read from the left: in "{{{sayi}" the
    // first two give "{", and the remaining "{sayi}" gives 3, hence "{3". Fields that a text does
    // not name are ignored.
    const Durum iyiler[] = {
        {"{sayi} / {toplam}", "3 / 10"},    {"{eksi}{ad}", "-2Müşteri"},
        {"{{sayi}} {sayi}}}", "{sayi} 3}"}, {"{{{sayi}", "{3"},
        {"no fields", "no fields"},         {"", ""},
    };
    for (const auto& d : iyiler)
        EXPECT_EQ(c::doldur(d.metin, alanlar), d.beklenen) << d.metin;
    // A field is a bare name between braces. Positions, format specs, conversions, member access
    // and inner spaces are refused, as are unknown names and a lone brace at either side.
    for (const char* kotu : {"{eksik}", "{}", "{0}", "{1sayi}", "{sayi", "sayi}", "{sayi:>4}", "{sayi!r}", "{ sayi}",
                             "{sayi.x}", "{sayi[0]}", "%s {sayi}}"})
        EXPECT_THROW(c::doldur(kotu, alanlar), c::BicimHatasi) << kotu;
}

TEST_F(Ceviri, LooksUpActiveThenEnglishThenKey) {
    dil("en", R"({"k1": "English", "k2": "Only English", "bos": "Empty in Turkish", "alan": "{sayi} items",
                  "kirik": "{sayi} broken", "ikisi": "{sayi", "ciftli": "{{word}}", "tekrar": "first", "tekrar": "second"})");
    dil("tr", R"({"k1": "Türkçe", "bos": "", "alan": "{sayi} öğe", "kirik": "{sayi öğe", "ikisi": "{eksik}",
                  "ciftli": "{{kelime}}", "sayi": 5})");
    c::yukle("tr", klasor_.yol());
    EXPECT_EQ(c::etkin_dil(), "tr");
    EXPECT_EQ(c::D("k1"), QString::fromUtf8("Türkçe"));
    EXPECT_EQ(c::D("k2"), "Only English");
    // An empty Turkish text counts as untranslated, so the English one is used.
    EXPECT_EQ(c::D("bos"), "Empty in Turkish");
    // The key stands twice in the English file and the later entry wins.
    EXPECT_EQ(c::D("tekrar"), "second");
    EXPECT_EQ(c::D("sayi"), "sayi"); // a value that is no text counts as missing
    EXPECT_EQ(c::D("yok"), "yok");
    EXPECT_EQ(c::D("yok", {{"sayi", 1}}), "yok");
    EXPECT_EQ(c::D("alan", {{"sayi", 4}, {"fazla", "x"}}), QString::fromUtf8("4 öğe"));
    EXPECT_EQ(c::D("ciftli"), "{{kelime}}");
    // Passing any field, even an unused one, turns filling on, and filling is what halves the
    // doubled braces. The call above passes none and gets the stored text.
    EXPECT_EQ(c::D("ciftli", {{"x", 1}}), "{kelime}");
    EXPECT_EQ(gunluk(), "");

    // A text that cannot be filled reaches the caller: no other language's text stands in, and nothing is logged.
    EXPECT_THROW(c::D("kirik", {{"sayi", 2}}), c::BicimHatasi); // lone brace in Turkish, English would fill
    EXPECT_THROW(c::D("ikisi", {{"sayi", 2}}), c::BicimHatasi); // Turkish names a field the caller did not pass
    EXPECT_EQ(c::D("kirik"), QString::fromUtf8("{sayi öğe"));   // without fields it is returned as stored
    EXPECT_EQ(gunluk(), "");
}

TEST_F(Ceviri, LoadFailuresAndFallbacks) {
    dil("en", R"({"k": "English"})");
    c::yukle("de", klasor_.yol()); // no German file: English, silently
    EXPECT_EQ(c::etkin_dil(), "en");
    EXPECT_EQ(c::D("k"), "English");

    // The JSON after the byte order mark is valid, so the mark alone causes the failure.
    dil("tr", "\xEF\xBB\xBF{\"k\": \"Türkçe\"}");
    EXPECT_THROW(c::yukle("tr", klasor_.yol()), ormivast::DegerHatasi);
    EXPECT_EQ(c::etkin_dil(), "tr"); // the fallback and the code were replaced before the failing read
    // The byte FF never occurs in UTF-8.
    dil("tr", "{\"k\": \"T\xFFrk\"}");
    EXPECT_THROW(c::yukle("tr", klasor_.yol()), ormivast::DegerHatasi);
    dil("tr", "{\"k\": ");
    EXPECT_THROW(c::yukle("tr", klasor_.yol()), ormivast::DegerHatasi);

    dil("tr", "[1, 2]"); // parses, but holds no texts: everything falls back
    c::yukle("tr", klasor_.yol());
    EXPECT_EQ(c::D("k"), "English");

    fs::remove(klasor_ / "en.json");
    // English is the fallback for all others, so its absence is an error, unlike that of the
    // German file above.
    EXPECT_THROW(c::yukle("en", klasor_.yol()), ormivast::OsHatasi);
    EXPECT_EQ(c::etkin_dil(), "tr"); // nothing replaced
}

TEST_F(Ceviri, ListsLanguageFiles) {
    for (const char* ad : {"tr.json", "en.JSON", "de.Json", "notlar.txt", "json", ".json"})
        dosya_yaz(klasor_ / ad, "{}");
    // The extension matches in any letter case, and the codes come back sorted. A file named just
    // ".json" yields the empty code, while "json" has no extension and is left out.
    EXPECT_THAT(c::diller(klasor_.yol()), ElementsAre("", "de", "en", "tr"));
    EXPECT_TRUE(c::diller(klasor_ / "yok").empty());
}

TEST_F(Ceviri, ChoosesTheLanguage) {
    struct Durum {
        std::vector<const char*> dosyalar;
        const char* tercih;
        std::vector<std::string> ekran;
        const char* beklenen;
    };
    // A setting that names an available language wins. Otherwise the screen languages are tried in
    // order, by the part before the first hyphen and in any case, so "zh-Hans-CN" finds "zh".
    // English is the last resort.
    const Durum durumlar[] = {
        {{"en", "tr"}, "sistem", {"de-DE", "tr-TR", "en-US"}, "tr"},
        {{"en", "tr"}, "sistem", {"de-DE"}, "en"},
        {{"en"}, "tr", {"pt-BR", "en-US"}, "en"},
        {{"en", "tr"}, "de", {"tr-TR"}, "tr"},
        {{"en", "tr"}, "en", {"tr-TR"}, "en"},
        {{"en", "tr"}, "TR", {"de-DE"}, "en"}, // the setting is compared exactly
        {{"en", "tr"}, "sistem", {"EN-US", "tr-TR"}, "en"},
        {{"en", "zh"}, "sistem", {"zh-Hans-CN"}, "zh"},
        {{"en", "tr"}, "sistem", {"tr"}, "tr"},
        {{"en", "tr"}, "sistem", {}, "en"},
    };
    for (const auto& d : durumlar) {
        // A new folder for each row, so that files of an earlier row cannot be found.
        const ormivast::test::GeciciKlasor k;
        for (const char* kod : d.dosyalar)
            dosya_yaz(k / (std::string(kod) + ".json"), "{}");
        EXPECT_EQ(c::dil_sec(d.tercih, k.yol(), d.ekran), d.beklenen) << d.tercih << " " << d.ekran.size();
    }
}

TEST_F(Ceviri, FindsItsLanguageFilesBesideTheExecutable) {
    EXPECT_EQ(c::diller_klasoru(),
              fs::path(QCoreApplication::applicationDirPath().toStdU16String()) / "ormivast" / "diller");
    c::yukle("tr");
    EXPECT_EQ(c::etkin_dil(), "tr");
    EXPECT_EQ(c::D("dil.tr"), QString::fromUtf8("Türkçe"));
    EXPECT_EQ(c::D("tepsi.ipucu.bulgu", {{"sayi", 5}}), QString::fromUtf8("Bulunan hassas değer: 5"));
}

TEST_F(Ceviri, QtCatalogueComesFromTheFirstFolderThatHasIt) {
    EXPECT_EQ(c::qt_ceviri_klasorleri(), QStringList({QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                                      QCoreApplication::applicationDirPath() + "/translations"}));

    // English needs no catalogue: the result is null and no translator is left behind as a child
    // of the application.
    EXPECT_EQ(c::qt_ceviri_yukle(uygulama(), "en"), nullptr);
    EXPECT_TRUE(uygulama()->findChildren<QTranslator*>().isEmpty());

    const QString bos = QString::fromStdU16String(klasor_.yol().u16string());
    const QString qt = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    ASSERT_TRUE(QFile::exists(qt + "/qtbase_tr.qm")) << "qt6-translations-l10n provides the Turkish catalogue";
    // The empty folder comes first, so success shows that the search goes on past a folder without
    // the file.
    QTranslator* t = c::qt_ceviri_yukle(uygulama(), "tr", {bos, qt});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->parent(), uygulama());
    EXPECT_EQ(t->filePath(), qt + "/qtbase_tr.qm");
    // Returns true only for an installed translator, so the check also undoes the installation.
    // The delete after it matters too: the application outlives the test, and the child count
    // below would still find it.
    EXPECT_TRUE(QCoreApplication::removeTranslator(t)) << "it was installed";
    delete t;
    EXPECT_EQ(gunluk(), "");

    EXPECT_EQ(c::qt_ceviri_yukle(uygulama(), "tr", {bos, bos}), nullptr);
    EXPECT_TRUE(uygulama()->findChildren<QTranslator*>().isEmpty());
    const std::string g = gunluk();
    EXPECT_THAT(g, HasSubstr("WARNING ormivast.ceviri: qt translation missing: tr\r\n"));
    // Two folders were searched in vain, yet the warning is written once per call.
    EXPECT_EQ(std::count(g.begin(), g.end(), '\n'), 1);
}
