/*
 * Checks the help window, the what's-new window and the functions that list their Markdown topics,
 * run against throwaway folders. A fixture points the help folder at a temporary directory; the
 * tests write topic files there, load an interface language where one matters, and then build a
 * window or ask for the list. The help folder and the active language are process-wide state, so
 * the fixture puts both back when a test ends. Files and language have to be in place before a
 * window is built, because the tests expect its contents as soon as the constructor returns. One
 * test leaves the fixture out and examines the real help folder instead.
 */
#include "ormivast/arayuz/yardim.h"
#include "ormivast/baglantilar.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/ceviri.h"
#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"
#include "tests/arayuz/baglanti_yakalayici.h"
#include "tests/gecici_klasor.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ormivast::arayuz::yardim {
namespace {

namespace fs = std::filesystem;
using ormivast::test::dosya_oku;
using ormivast::test::dosya_yaz;
using ormivast::test::GeciciKlasor;

// A help folder of the test's own, in force for the life of the fixture.
class YardimKlasoru : public ::testing::Test {
protected:
    // The members are built before this body runs, so kok_ already names an existing folder here.
    YardimKlasoru() { detail::yardim_klasoru_ayarla(kok_.yol()); }
    ~YardimKlasoru() override {
        // An empty path lifts the override. This body runs before kok_ is destroyed, so the
        // setting does not outlive the folder it points to.
        detail::yardim_klasoru_ayarla({});
        // Drops the loaded language as well, so that a later test relying on "en" as the starting
        // language is not affected by the order of the tests.
        ceviri::detail::sifirla();
    }

    // Creates the language folder on first use and returns it. Called alone it leaves a folder
    // without topics, which is a different case from having no folder at all.
    fs::path dil(const std::string& kod) {
        fs::create_directories(kok_ / kod);
        return kok_ / kod;
    }
    // Replaces a file of the same name, which lets a test write good content first and a broken
    // version later.
    void yaz(const std::string& kod, const std::string& ad, std::string_view icerik) {
        dosya_yaz(dil(kod) / ad, icerik);
    }

    // Loads `kod` as the interface language from language files without texts (every key falls back to itself).
    void dil_yukle(const std::string& kod) {
        dosya_yaz(diller_ / "en.json", "{}");
        dosya_yaz(diller_ / "tr.json", "{}");
        dosya_yaz(diller_ / "fr.json", "{}"); // a language without help of its own
        ceviri::yukle(kod, diller_.yol());
    }

    // Topics and language files live in separate folders, so the JSON files never sit among the
    // help folders.
    GeciciKlasor kok_;
    GeciciKlasor diller_;
};

// Turns the topics into pairs of plain strings that can be compared in one go and printed on
// failure. The order is kept, so a comparison also checks the sorting.
std::vector<std::pair<std::string, std::string>> duz(const std::vector<Konu>& konular) {
    std::vector<std::pair<std::string, std::string>> sonuc;
    for (const Konu& k : konular)
        sonuc.emplace_back(k.stem.toStdString(), k.baslik.toStdString());
    return sonuc;
}

TEST_F(YardimKlasoru, TopicsAreSortedCaselessTitledByTheirFirstLineAndTheNotesLeftOut) {
    // The files are given out of order. Leading hash signs and the blanks around the title go, but
    // nothing else: "## Alpha ##" becomes "Alpha ##". In i.md the byte-order mark comes first, so
    // the line does not count as a heading and keeps its "# ".
    const std::vector<std::pair<std::string, std::string>> dosyalar = {
        {"b.md", "# Bravo\nbody"},
        {"A.md", "## Alpha ##\n"},                // a closed heading keeps its trailing hash signs
        {"c.MD", "#   \t Charlie  \r\nmore"},     // the ending in capitals is listed; spaces and tabs trimmed
        {"d.md", ""},                             // an empty file: an empty title
        {"e.md", "\nsecond line"},                // a blank first line
        {"f.md", "### \n"},                       // only hash signs and spaces
        {"g.md", "# Golf\xE2\x80\xA8rest"},       // the line separator ends the first line
        {"h.md", "  Hotel  \x0B more"},           // no heading: the line trimmed; a vertical tab breaks it
        {"i.md", "\xEF\xBB\xBF# India"},          // a byte-order mark is not removed
        {"j.md", "#\xC2\xA0Juliett\xE3\x80\x80"}, // Unicode spaces trimmed after the hashes
        {"yenilikler.md", "# Notes"},             // the What's-new notes are no topic
        {"Yenilikler.md", "# Kilo"},              // ... but only under their exact stem
        {"k.txt", "# not markdown"},
    };
    for (const auto& [ad, icerik] : dosyalar)
        yaz("en", ad, icerik);
    // Its name ends in .md like a topic's, so only a check of the entry's type can keep it out.
    fs::create_directories(kok_ / "en" / "l.md"); // a folder is not a topic
    const std::vector<std::pair<std::string, std::string>> beklenen = {
        {"A", "Alpha ##"},
        {"b", "Bravo"},
        {"c", "Charlie"},
        {"d", ""},
        {"e", ""},
        {"f", ""},
        {"g", "Golf"},
        {"h", "Hotel"},
        {"i", "\xEF\xBB\xBF# India"},
        {"j", "Juliett"},
        {"Yenilikler", "Kilo"},
    };
    EXPECT_EQ(duz(konular("en")), beklenen);
}

TEST_F(YardimKlasoru, ALanguageWithoutAFolderOfItsOwnGetsTheEnglishOne) {
    yaz("en", "01-a.md", "# English");
    yaz("tr", "01-a.md", "# Türkçe");
    // The name "de" exists but is not a directory, so a mere existence check would pick it and
    // find no topics.
    dosya_yaz(kok_ / "de", "a plain file is no folder");
    struct Durum {
        std::string dil;
        fs::path klasor;
        std::string baslik;
    };
    // "tr" has its own folder; "fr" has nothing and "de" only a file, so both end at the English
    // folder. The empty code stands for the active language, which is "en" at this point.
    const std::vector<Durum> durumlar = {
        {"tr", kok_ / "tr", "Türkçe"},  {"en", kok_ / "en", "English"}, {"fr", kok_ / "en", "English"},
        {"de", kok_ / "en", "English"}, {"", kok_ / "en", "English"}, // the language in force, "en" before any is
                                                                      // loaded
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.dil);
        EXPECT_EQ(klasor(d.dil), d.klasor);
        // Stops the test here when the list is empty, since the next line indexes its first
        // element.
        ASSERT_EQ(konular(d.dil).size(), 1u);
        EXPECT_EQ(konular(d.dil)[0].baslik.toStdString(), d.baslik);
    }
    dil_yukle("tr");
    EXPECT_EQ(klasor(), kok_ / "tr");
    dil_yukle("fr");
    // Makes sure that French really is in force. Otherwise the next check could pass because the
    // language itself had fallen back to English, not the help folder.
    ASSERT_EQ(ceviri::etkin_dil(), "fr");
    EXPECT_EQ(klasor(), kok_ / "en");
}

// In the first bad file 0xC3 announces a two-byte character but 0x28 cannot continue one; the
// second holds a surrogate encoded as three bytes. One such file fails the whole list, even though
// 01-a.md is readable.
TEST_F(YardimKlasoru, NoFolderGivesNoTopicsAndAFileThatIsNotUtf8FailsTheList) {
    EXPECT_TRUE(konular("en").empty());
    yaz("en", "01-a.md", "# Good");
    yaz("en", "02-b.md", "# Bad \xC3\x28");
    EXPECT_THROW(konular("en"), DegerHatasi);
    yaz("en", "02-b.md", "# Surrogate \xED\xA0\x80");
    EXPECT_THROW(konular("en"), DegerHatasi);
}

// The folder copied beside the test executable is the one the program ships.
TEST(YardimVerisi, EveryLanguageHoldsTheRequiredTopicsAndNotesWithoutBomAndWithWorkingLinks) {
    // Without an override yardim_klasoru() returns the program's own folder. This test has no
    // fixture, so it clears the setting itself.
    detail::yardim_klasoru_ayarla({});
    const fs::path kok = yardim_klasoru();
    ASSERT_TRUE(fs::is_directory(kok / "en")) << kok;
    // Filled on the first pass with the English stems and compared with the Turkish ones on the
    // second, so a topic missing from either language fails the test.
    std::set<std::string> ingilizce;
    for (const char* kod : {"en", "tr"}) {
        SCOPED_TRACE(kod);
        const fs::path klasor = kok / kod;
        std::set<std::string> stemler;
        for (const auto& giris : fs::directory_iterator(klasor)) {
            const std::string ad = giris.path().filename().string();
            SCOPED_TRACE(ad);
            ASSERT_EQ(giris.path().extension(), ".md");
            stemler.insert(giris.path().stem().string());
            const std::string icerik = dosya_oku(giris.path());
            EXPECT_TRUE(cekirdek::metin::utf8_gecerli_mi(icerik));
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test. A byte-order mark would push the "# " to offset 3 and fail it.
            EXPECT_EQ(icerik.rfind("# ", 0), 0u) << "starts with a \"# \" title, no byte-order mark";
            // Every relative link leads to a file of the same folder.
            const QRegularExpression baglanti(QStringLiteral(R"(\]\(([^)#:]+\.md)\))"));
            // The pattern captures a target that ends in .md and holds no colon or hash sign. Web
            // addresses and links with a fragment are therefore passed over and not looked up as
            // files.
            for (auto it = baglanti.globalMatch(QString::fromStdString(icerik)); it.hasNext();)
                EXPECT_TRUE(fs::is_regular_file(klasor / it.next().captured(1).toStdString()));
        }
        // Checked against the file names and not against konular(), which leaves the what's-new
        // notes out.
        for (const char* stem : {"01-baslarken", "03-veri-turleri", "04-sozluk-ve-olaylar", "yenilikler"})
            EXPECT_TRUE(stemler.contains(stem)) << stem;
        for (const Konu& konu : konular(kod))
            EXPECT_FALSE(konu.baslik.isEmpty());
        if (ingilizce.empty())
            ingilizce = stemler;
        else
            EXPECT_EQ(stemler, ingilizce) << "both languages hold the same topics";
    }
}

// Three topics linking to each other and to the web.
class YardimPenceresiTesti : public YardimKlasoru {
protected:
    // The base class has already set the help folder, so these files are ready before a test
    // builds its window. The second page has its web link first and its topic link second, which
    // fixes the numbers passed to baglantiya_bas.
    YardimPenceresiTesti() {
        yaz("en", "01-bir.md", "# One\n\nGo to [two](02-iki.md).\n");
        yaz("en", "02-iki.md", "# Two\n\nSee [the site](https://example.com/page) or [three](03-uc.md#end).\n");
        yaz("en", "03-uc.md", "# Three\n\nLast.\n");
    }

    QString yol(const char* ad) { return QString::fromStdString((kok_ / "en" / ad).string()); }
    // The local path carries no fragment, so a page opened as 03-uc.md#end still compares equal to
    // yol("03-uc.md").
    static QString kaynak(const YardimPenceresi& p) { return p.metin()->source().toLocalFile(); }

    // Moves the browser's keyboard focus to its `n`-th link and activates it, as Tab and Return do.
    static void baglantiya_bas(YardimPenceresi& p, int n) {
        // Key events go through the browser's own link handling, which emitting its signals by
        // hand would skip. The tests show the window before calling this.
        p.metin()->setFocus();
        for (int i = 0; i < n; ++i)
            QTest::keyClick(p.metin(), Qt::Key_Tab);
        QTest::keyClick(p.metin(), Qt::Key_Return);
    }

    // Collects the addresses that are opened outside the window, so a test can read them from
    // acilanlar. As a member it is in place before the window is built.
    test::BaglantiYakalayici baglantilar_;
};

TEST_F(YardimPenceresiTesti, BuiltWithTheListButNoCurrentTopic) {
    YardimPenceresi p;
    EXPECT_FALSE(p.isVisible());
    ASSERT_EQ(p.liste()->count(), 3);
    EXPECT_EQ(p.liste()->item(1)->text(), QStringLiteral("Two"));
    // The row shows the title but carries the stem as data; konu_ac is given stems, not titles.
    EXPECT_EQ(p.liste()->item(1)->data(Qt::UserRole).toString(), QStringLiteral("02-iki"));
    EXPECT_EQ(p.liste()->currentRow(), -1);
    EXPECT_TRUE(p.metin()->toPlainText().isEmpty());
    EXPECT_EQ(p.liste()->maximumWidth(), 300);
    EXPECT_EQ(p.minimumSize(), QSize(640, 420));
    EXPECT_EQ(p.liste()->accessibleName(), ceviri::D("yardim.baslik"));
}

// Selecting a row and loading its page are linked, so one request could easily load twice. The
// count of source changes goes 1 for the first topic, stays 1 for the same topic again, and
// reaches 2 for the unknown stem that falls back to row 0.
TEST_F(YardimPenceresiTesti, OpeningATopicLoadsItOnceAndAnUnknownStemGivesTheFirst) {
    YardimPenceresi p;
    QSignalSpy yuklenen(p.metin(), &QTextBrowser::sourceChanged);
    p.konu_ac(QStringLiteral("02-iki"));
    EXPECT_EQ(p.liste()->currentRow(), 1);
    EXPECT_EQ(kaynak(p), yol("02-iki.md"));
    EXPECT_TRUE(p.metin()->toPlainText().startsWith(QStringLiteral("Two")));
    EXPECT_EQ(yuklenen.count(), 1);

    p.konu_ac(QStringLiteral("02-iki")); // the current topic again: nothing happens
    EXPECT_EQ(yuklenen.count(), 1);

    p.konu_ac(QStringLiteral("99-yok"));
    EXPECT_EQ(p.liste()->currentRow(), 0);
    EXPECT_EQ(kaynak(p), yol("01-bir.md"));
    EXPECT_EQ(yuklenen.count(), 2);
}

TEST_F(YardimPenceresiTesti, ARelativeLinkSelectsItsRowWithoutLoadingTwiceAndBackSelectsTheEarlierRow) {
    YardimPenceresi p;
    p.show();
    p.konu_ac(QStringLiteral("01-bir"));
    // Both spies are created after the first topic is open, so they count only what the link
    // causes.
    QSignalSpy yuklenen(p.metin(), &QTextBrowser::sourceChanged);
    QSignalSpy secilen(p.liste(), &QListWidget::currentRowChanged);
    baglantiya_bas(p, 1);
    EXPECT_EQ(kaynak(p), yol("02-iki.md"));
    EXPECT_TRUE(p.metin()->toPlainText().startsWith(QStringLiteral("Two"))) << "rendered as Markdown";
    EXPECT_EQ(p.liste()->currentRow(), 1);
    EXPECT_EQ(yuklenen.count(), 1);
    EXPECT_EQ(secilen.count(), 0) << "the list moved with its signals blocked";
    EXPECT_TRUE(baglantilar_.acilanlar.empty());

    // Going back changes the page without a click in the list, so the row has to follow the
    // browser's source here too.
    p.metin()->backward();
    EXPECT_EQ(kaynak(p), yol("01-bir.md"));
    EXPECT_EQ(p.liste()->currentRow(), 0);
}

TEST_F(YardimPenceresiTesti, AWebLinkOpensOutsideAndThePageStays) {
    YardimPenceresi p;
    p.show();
    p.konu_ac(QStringLiteral("02-iki"));
    baglantiya_bas(p, 1);
    ASSERT_EQ(baglantilar_.acilanlar.size(), 1u);
    EXPECT_EQ(baglantilar_.acilanlar[0], QUrl(QStringLiteral("https://example.com/page")));
    EXPECT_EQ(kaynak(p), yol("02-iki.md"));
    EXPECT_EQ(p.liste()->currentRow(), 1);

    // A link with a fragment to another topic selects that topic too.
    baglantiya_bas(p, 2);
    EXPECT_EQ(kaynak(p), yol("03-uc.md"));
    EXPECT_EQ(p.liste()->currentRow(), 2);
}

TEST_F(YardimPenceresiTesti, TheOnlineLineLinksToTheGuideThroughTheSeam) {
    // Replaces the text without placeholder value that the fixture would give. It must be loaded
    // before the window is built; {adres} is then filled with a whole anchor element.
    dosya_yaz(diller_ / "en.json", R"({"yardim.cevrimici": "Online: {adres}"})");
    ceviri::yukle("en", diller_.yol());
    YardimPenceresi p;
    const QString rehber = QString::fromStdString(baglantilar::adres("rehber"));
    // One argument fills both places of %1, so the address is the link's target and its visible
    // text at once.
    EXPECT_TRUE(p.cevrimici()->text().contains(QStringLiteral("<a href=\"%1\">%1</a>").arg(rehber)));
    emit p.cevrimici()->linkActivated(rehber);
    EXPECT_EQ(baglantilar_.acilanlar, std::vector<QUrl>{QUrl(rehber)});
}

TEST_F(YardimKlasoru, AnEmptyFolderGivesAnEmptyListThatOpensNothing) {
    // The folder exists but is empty, so the usual fall-back to the first topic has no row to go
    // to and the current row stays -1.
    dil("en");
    YardimPenceresi p;
    p.konu_ac(QStringLiteral("01-baslarken"));
    EXPECT_EQ(p.liste()->count(), 0);
    EXPECT_EQ(p.liste()->currentRow(), -1);
    EXPECT_TRUE(p.metin()->toPlainText().isEmpty());
}

TEST_F(YardimKlasoru, AWindowThatCannotReadItsTopicsLeavesNothingBehind) {
    yaz("en", "01-a.md", "\xFF\xFE# Not UTF-8");
    // The constructor throws partway through. An equal number of widgets afterwards shows that
    // whatever it had created by then was destroyed again.
    const auto once = QApplication::allWidgets().size();
    EXPECT_THROW(YardimPenceresi{}, DegerHatasi);
    EXPECT_EQ(QApplication::allWidgets().size(), once);
}

TEST_F(YardimKlasoru, WhatsNewShowsTheNotesOfTheLanguageFolder) {
    yaz("en", "yenilikler.md", "# New in English\n\n- [site](https://example.com/n)\n");
    yaz("tr", "yenilikler.md", "# Türkçe yenilikler\n");
    struct Durum {
        std::string dil;
        QString beklenen;
    };
    for (const Durum& d : std::vector<Durum>{{"en", QStringLiteral("New in English")},
                                             {"tr", QStringLiteral("Türkçe yenilikler")},
                                             {"fr", QStringLiteral("New in English")}}) {
        // Loaded before the window is built, since the notes are picked for the language in force
        // at that moment. French has no help folder and so shows the English notes.
        dil_yukle(d.dil);
        YeniliklerPenceresi p(QStringLiteral("1.0.2"));
        EXPECT_TRUE(p.notlar()->toPlainText().startsWith(d.beklenen)) << d.dil;
        EXPECT_EQ(p.size(), QSize(560, 420));
    }
    // A folder of its own without the notes: the view stays empty, with no fall-back to English.
    fs::remove(kok_ / "tr" / "yenilikler.md");
    dil_yukle("tr");
    YeniliklerPenceresi bos(QStringLiteral("1.0.2"));
    EXPECT_TRUE(bos.notlar()->toPlainText().isEmpty());
}

TEST_F(YardimKlasoru, WhatsNewTitleCarriesTheVersionAndCloseAccepts) {
    // No notes are written in this test, so it also shows that the window opens without them. The
    // title "New in {surum}" with version 1.0.2 has to become "New in 1.0.2".
    dosya_yaz(diller_ / "en.json", R"({"yenilikler.baslik": "New in {surum}", "yenilikler.kapat": "Done"})");
    ceviri::yukle("en", diller_.yol());
    YeniliklerPenceresi p(QStringLiteral("1.0.2"));
    EXPECT_EQ(p.windowTitle(), QStringLiteral("New in 1.0.2"));
    auto* kutu = p.findChild<QDialogButtonBox*>();
    ASSERT_NE(kutu, nullptr);
    ASSERT_EQ(kutu->buttons().size(), 1);
    EXPECT_EQ(kutu->buttons()[0]->text(), QStringLiteral("Done"));
    p.show();
    kutu->buttons()[0]->click();
    EXPECT_EQ(p.result(), QDialog::Accepted);
    EXPECT_FALSE(p.isVisible());
}

TEST_F(YardimKlasoru, WhatsNewLinksOpenOutside) {
    yaz("en", "yenilikler.md", "# New\n\n[site](https://example.com/n)\n");
    // The plain folder fixture has no catcher, so this test brings its own and creates it before
    // the link is activated.
    test::BaglantiYakalayici baglantilar;
    YeniliklerPenceresi p(QStringLiteral("1.0.2"));
    p.show();
    p.notlar()->setFocus();
    QTest::keyClick(p.notlar(), Qt::Key_Tab);
    QTest::keyClick(p.notlar(), Qt::Key_Return);
    EXPECT_EQ(baglantilar.acilanlar, std::vector<QUrl>{QUrl(QStringLiteral("https://example.com/n"))});
    EXPECT_TRUE(p.notlar()->toPlainText().startsWith(QStringLiteral("New")));
}

TEST_F(YardimKlasoru, UnreadableNotesGiveAnEmptyViewAndAWarning) {
    GeciciKlasor log;
    // The first round gives a file with the overlong bytes C0 AF, the second a folder under the
    // file's name. Both must end in the same empty view and the same kind of warning.
    for (const bool klasor_mu : {false, true}) {
        SCOPED_TRACE(klasor_mu);
        // Clears the previous round, because a folder cannot be created where a file of that name
        // still lies.
        fs::remove_all(kok_ / "en");
        if (klasor_mu)
            fs::create_directories(kok_ / "en" / "yenilikler.md");
        else
            yaz("en", "yenilikler.md", "# Bad \xC0\xAF");
        // The log handler has to be installed before the window is built, since the notes are
        // read, and the warning written, during construction.
        auto isleyici = gunluk::kur(log.yol() / "uygulama.log");
        {
            YeniliklerPenceresi p(QStringLiteral("1.0.2"));
            EXPECT_TRUE(p.notlar()->toPlainText().isEmpty());
        }
        // Released before the log is read and deleted. The inner block has already destroyed the
        // window by then.
        gunluk::birak(isleyici);
        const std::string kayit = dosya_oku(log.yol() / "uygulama.log");
        EXPECT_NE(kayit.find("WARNING ormivast.arayuz.yardim: what's-new notes not read: "), std::string::npos)
            << kayit;
        // Without this the second round could pass on the warning left by the first.
        fs::remove(log.yol() / "uygulama.log");
    }
}

} // namespace
} // namespace ormivast::arayuz::yardim
