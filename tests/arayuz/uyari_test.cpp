// The alert card: its decisions as tables, then the window offscreen (flags, buttons, the three states, the close
// timer and the hover pause with real timers, placement, the show animation and its replacement). That the card
// never takes the focus from a real window is the Xvfb test's (tests/pencere).

#include "ormivast/arayuz/bilesenler.h"
#include "ormivast/arayuz/draventi_tema/tema.h"
#include "ormivast/arayuz/simgeler.h"
#include "ormivast/arayuz/uyari.h"
#include "ormivast/ceviri.h"
#include "ormivast/sistem/masaustu.h"
#include "tests/arayuz/bilesenler_ortak.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace ormivast::arayuz::uyari {
namespace {

using cekirdek::tespit::Bulgu;

// Takes UTF-16 literals so that characters written as escapes don't depend on how narrow strings
// are decoded. An astral character arrives as two code units, which the preview tests rely on. The
// literal must end in a null, as there is no length argument.
QString u(const char16_t* s) {
    return QString::fromUtf16(s);
}
QString tekrar(const QString& s, int n) {
    return s.repeated(n);
}

// ---- Decisions ----

TEST(UyariKararlari, TurlerSayiyaGoreSonraIlkGoruluseGore) {
    // Builds findings that differ only in type and position: each gets the one-character span i to
    // i + 1, so the order given is also the order of first appearance.
    const auto bulgular = [](std::initializer_list<const char*> turler) {
        std::vector<Bulgu> v;
        std::size_t i = 0;
        for (const char* t : turler)
            v.push_back({t, "X", i, i + 1}), ++i;
        return v;
    };
    using Liste = std::vector<std::pair<std::string, int>>;
    // eposta and token tie at two, and eposta comes first because it was seen first. iban has one
    // and goes last.
    EXPECT_EQ(tur_sayilari(bulgular({"eposta", "token", "eposta", "iban", "token"})),
              (Liste{{"eposta", 2}, {"token", 2}, {"iban", 1}}));
    // Here iban is seen first but still goes last, so the count outranks the order of appearance.
    EXPECT_EQ(tur_sayilari(bulgular({"iban", "eposta", "eposta"})), (Liste{{"eposta", 2}, {"iban", 1}}));
    EXPECT_EQ(tur_sayilari(bulgular({"tckn", "tckn"})), (Liste{{"tckn", 2}}));
    EXPECT_TRUE(tur_sayilari({}).empty());
}

TEST(UyariKararlari, RozetSatirlari) {
    // Chip widths go in; the number of chips in each row comes out, with the order kept.
    struct Satir {
        std::vector<int> genislikler;
        std::vector<std::size_t> satirlar;
    };
    // The 6 px gap counts only between chips of one row. In the last case 100 + 6 + 100 + 6 + 100
    // = 312 fits, and 30 more with its gap would make 348, so the fourth chip opens a row that
    // then holds 30 + 6 + 200 = 236.
    for (const Satir& s : {
             Satir{{}, {}},
             Satir{{169, 169}, {2}},                      // 169 + 6 + 169 = 344: exactly a row
             Satir{{169, 170}, {1, 1}},                   // one pixel more opens a second row
             Satir{{400}, {1}},                           // wider than a row: alone in its own
             Satir{{10, 400, 10}, {1, 1, 1}},             // and nothing joins it
             Satir{{50, 50, 50, 50, 50, 50, 50}, {6, 1}}, // 6 × 56 − 6 = 330; a seventh would need 386
             Satir{{100, 100, 100, 30, 200}, {3, 2}},
         }) {
        SCOPED_TRACE(testing::PrintToString(s.genislikler));
        EXPECT_EQ(satirlara_bol(s.genislikler), s.satirlar);
    }
    // Pinned because the widths in the table are chosen around this limit. If it changes, the
    // boundary cases at 344 and 345 no longer test the boundary.
    EXPECT_EQ(SATIR_GENISLIGI, 344);
}

// A text in, the text or markup expected out.
struct OnizlemeSatiri {
    const char* ne;
    QString girdi;
    QString beklenen;
};

// The order of the steps is what the cases fix: collapse whitespace and trim, count code points,
// cut at 200, drop a space left at the cut, then add the ellipsis. For example 199 letters and "
// bcd" are 203 characters; the cut keeps the space as the 200th, and it goes before the ellipsis
// is added.
TEST(UyariKararlari, OnizlemeMetni) {
    const QString a200 = tekrar("a", 200);
    // One code point but two UTF-16 units, so 200 of them have a QString length of 400. A limit
    // counted with size() would cut this text at half, and an odd limit could split a pair.
    const QString yuz = u(u"\U0001F600");
    for (const OnizlemeSatiri& s : {
             OnizlemeSatiri{"empty", "", ""},
             OnizlemeSatiri{"only whitespace", u(u" \t\r\n\u3000"), ""},
             OnizlemeSatiri{"runs collapse, ends trimmed", u(u"  a \t\n b\u00A0\u00A0c\r\n"), "a b c"},
             OnizlemeSatiri{"U+001C and U+0085 are whitespace", u(u"a\u001Cb\u0085c\u001Fd"), "a b c d"},
             OnizlemeSatiri{"zero-width space is not", u(u"a\u200Bb"), u(u"a\u200Bb")},
             OnizlemeSatiri{"200 code points stay whole", a200, a200},
             OnizlemeSatiri{"201 are cut to 200 and an ellipsis", a200 + "b", a200 + u(u"\u2026")},
             OnizlemeSatiri{"limit counted after collapsing", "  " + tekrar("a ", 100) + "  ", tekrar("a ", 99) + "a"},
             OnizlemeSatiri{"a space as the 200th is dropped", tekrar("a", 199) + " bcd",
                            tekrar("a", 199) + u(u"\u2026")},
             OnizlemeSatiri{"astral characters count once", tekrar(yuz, 200), tekrar(yuz, 200)},
             OnizlemeSatiri{"and are never split", tekrar(yuz, 201), tekrar(yuz, 200) + u(u"\u2026")},
             OnizlemeSatiri{"a lone surrogate counts once", QString(QChar(0xD800)) + tekrar("a", 199),
                            QString(QChar(0xD800)) + tekrar("a", 199)},
         }) {
        SCOPED_TRACE(s.ne);
        EXPECT_EQ(onizleme_metni(s.girdi), s.beklenen);
    }
}

// The markup is made from the already shortened preview. Escaping first would let the cut fall
// inside an entity such as &lt; and would count its characters against the limit of 200.
TEST(UyariKararlari, OnizlemeIsaretlemesi) {
    const QColor renk("#2B62D9");
    // The colour goes in as capitals above and is expected in lower case here, which is how
    // QColor::name() writes it.
    const auto b = [](const QString& s) { return "<b style=\"color:#2b62d9\">" + s + "</b>"; };
    // The two limit cases differ by where the placeholder ends. 190 letters and a space leave room
    // for 9 characters, so "[EMAIL_123]" loses its last two and stays plain. After 191 letters the
    // 9 characters of "[EMAIL_1]" end exactly at 200, so it is bold and the ellipsis follows.
    for (const OnizlemeSatiri& s : {
             OnizlemeSatiri{"empty", "", ""},
             OnizlemeSatiri{"placeholders in bold", "to [EMAIL_1] and [IBAN_12]",
                            "to " + b("[EMAIL_1]") + " and " + b("[IBAN_12]")},
             OnizlemeSatiri{"any text of the pattern", "[AB_1][A_1][ab_1]", b("[AB_1]") + "[A_1][ab_1]"},
             OnizlemeSatiri{"Unicode decimal digits", u(u"[TCKN_\u0661\u0662]"), b(u(u"[TCKN_\u0661\u0662]"))},
             OnizlemeSatiri{"astral text before and after", u(u"\U0001F600[KEY_1]\U0001F600"),
                            u(u"\U0001F600") + b("[KEY_1]") + u(u"\U0001F600")},
             OnizlemeSatiri{"markup shows as text", "<b>&amp;\"x\" 'y'</b>",
                            "&lt;b&gt;&amp;amp;&quot;x&quot; &#x27;y&#x27;&lt;/b&gt;"},
             OnizlemeSatiri{"escaped after the cut", tekrar("a", 199) + "<<", tekrar("a", 199) + u(u"&lt;\u2026")},
             OnizlemeSatiri{"a placeholder cut by the limit is plain text", tekrar("a", 190) + " [EMAIL_123]",
                            tekrar("a", 190) + u(u" [EMAIL_12\u2026")},
             OnizlemeSatiri{"one that ends at the limit is whole", tekrar("a", 191) + "[EMAIL_1]x",
                            tekrar("a", 191) + b("[EMAIL_1]") + u(u"\u2026")},
             OnizlemeSatiri{"whitespace inside is collapsed first", "a\n\n[EMAIL_1]\tb", "a " + b("[EMAIL_1]") + " b"},
         }) {
        SCOPED_TRACE(s.ne);
        const QString html = onizleme_html(s.girdi, renk);
        EXPECT_EQ(html, s.beklenen);
        // A line break would survive only if whitespace were not collapsed before the markup is
        // made.
        EXPECT_FALSE(html.contains('\n'));
    }
}

TEST(UyariKararlari, HedefKonum) {
    // The work area of a screen, the size of the whole window including its shadow margin, and the
    // expected top left corner of that window.
    struct Satir {
        QRect alan;
        QSize boyut;
        QPoint konum;
    };
    // The window sticks out past the work area because its shadow margin does. In the first case
    // its last column is 1509 + 416 - 1 = 1924, five past the area's 1919; without the 18 px
    // margin the card ends at 1906. Areas with a nonzero or negative origin check that the origin
    // is added and not assumed to be 0.
    for (const Satir& s : {
             Satir{{0, 0, 1920, 1040}, {416, 300}, {1509, 745}},   // task bar at the bottom
             Satir{{48, 0, 1872, 1080}, {416, 300}, {1509, 785}},  // at the left
             Satir{{0, 40, 1920, 1040}, {416, 200}, {1509, 885}},  // at the top
             Satir{{1920, 0, 1280, 984}, {416, 250}, {2789, 739}}, // a second screen at the right
             Satir{{-1280, -200, 1280, 1024}, {416, 300}, {-411, 529}},
         }) {
        SCOPED_TRACE(testing::PrintToString(std::pair(s.alan.x(), s.alan.y())));
        const QPoint p = hedef_konum(s.alan, s.boyut);
        EXPECT_EQ(p, s.konum);
        // The visible card ends 13 px before the work area's last column and row.
        EXPECT_EQ(s.alan.right() - (p.x() + s.boyut.width() - 1 - GOLGE), 13);
        EXPECT_EQ(s.alan.bottom() - (p.y() + s.boyut.height() - 1 - GOLGE), 13);
    }
}

// ---- The window ----

class UyariKartiTest : public bilesenler::test::TemaFixture {
protected:
    // The order matters: the language is loaded before the card is built because the card has its
    // button texts from construction on. Animations are off so that a shown card is at its final
    // place at once; tests of the slide turn them on themselves.
    void SetUp() override {
        TemaFixture::SetUp();
        ceviri::yukle("en");
        animasyon(false);
        kart = std::make_unique<UyariKarti>();
    }
    // The card goes first, while the language, desktop settings and theme it was built with are
    // still in place. Then the global state is put back, so that no test inherits the animation
    // setting or language of another.
    void TearDown() override {
        kart.reset();
        sistem::masaustu::kur({});
        ceviri::detail::sifirla();
        TemaFixture::TearDown();
    }
    // Changes this one desktop setting and leaves the rest. The card already exists when tests
    // call it with true, so the setting has to be read at each show and not at construction.
    static void animasyon(bool acik) {
        sistem::masaustu::duzenle([&](sistem::masaustu::Masaustu& m) { m.animasyon = acik; });
    }
    // Looks through all descendants for both type and object name. It can't use ASSERT, which
    // needs a void function, so a wrong name is recorded as a failure and null is returned.
    // Callers use the result without checking, so the name must exist.
    template <class T = QWidget> T* bul(const char* ad) const {
        T* w = kart->findChild<T*>(QString::fromLatin1(ad));
        EXPECT_NE(w, nullptr) << ad;
        return w;
    }
    QTimer* kapanma() const { return bul<QTimer>("kapanma"); }
    QString yazi(const char* ad) const { return bul<QLabel>(ad)->text(); }
    // Findings of these types, one per type id given.
    static std::vector<Bulgu> bulgular(std::initializer_list<const char*> turler) {
        // The spans never touch: the size is read before the element is added, so three types get
        // 0 to 1, 2 to 3 and 4 to 5.
        std::vector<Bulgu> v;
        for (const char* t : turler)
            v.push_back({t, "X", v.size() * 2, v.size() * 2 + 1});
        return v;
    }
    // Puts the arguments tests vary most first; the card itself takes the target first. The
    // defaults give the smallest ordinary warning, with one finding, a matching preview and no
    // history note.
    void uyar(std::initializer_list<const char*> turler = {"eposta"}, const QString& maskeli = "[EMAIL_1]",
              bool gecmis = false, const QString& hedef = "Claude") {
        kart->uyar(hedef, "unused", bulgular(turler), maskeli, gecmis);
    }
    // An object given to deleteLater() stays a child until its DeferredDelete event is handled,
    // and processEvents() called from a test body doesn't handle it. Tests call this before they
    // count children, or they would count old ones too.
    static void silinenleri_sil() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The chips of each row, in order, as (text, count) are not readable: as widths and texts of type names.
    std::vector<std::vector<QWidget*>> satirlar() const {
        std::vector<std::vector<QWidget*>> s;
        // The box holds one vertical layout whose items are themselves layouts, one for each row.
        // An item of any other kind would make the row pointer null.
        QLayout* dikey = bul("rozet_kutusu")->layout();
        for (int i = 0; i < dikey->count(); ++i) {
            QLayout* satir = dikey->itemAt(i)->layout();
            s.emplace_back();
            // The stretch at the end of a row has no widget, so this test leaves it out of the
            // chips.
            for (int k = 0; k < satir->count(); ++k)
                if (QWidget* w = satir->itemAt(k)->widget())
                    s.back().push_back(w);
            // The stretch takes up the spare width, so the chips sit together at the left and keep
            // the widths the packing was computed from.
            EXPECT_NE(satir->itemAt(satir->count() - 1)->spacerItem(), nullptr) << "the row ends in its stretch";
        }
        return s;
    }
    // Brings both images to one format, so that comparing them compares pixels and not the way a
    // pixmap happened to store them.
    static QImage resim(const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_ARGB32); }
    static QImage kalkan(const char* durum) {
        return resim(simgeler::kalkan_simgesi(QString::fromLatin1(durum)).pixmap(QSize(40, 40)));
    }
    // Sent directly and handled before the call returns, so the timer can be checked on the next
    // line. The real pointer stays where it is.
    static void gir(QWidget& w) {
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&w, &e);
    }
    static void cik(QWidget& w) {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(&w, &e);
    }

    // A window without a parent, so the fixture owns it. Each test gets a new one.
    std::unique_ptr<UyariKarti> kart;
};

TEST_F(UyariKartiTest, HicOdakAlmayanCercevesizAracPenceresi) {
    EXPECT_TRUE(kart->isWindow());
    EXPECT_EQ(kart->parentWidget(), nullptr);
    EXPECT_FALSE(kart->isVisible());
    const Qt::WindowFlags bayraklar = kart->windowFlags();
    // Compared for equality under the mask because window types share bits: Qt::SplashScreen
    // contains every bit of Qt::Tool, so testFlag(Qt::Tool) would accept it as well.
    EXPECT_EQ(bayraklar & Qt::WindowType_Mask, Qt::Tool);
    for (const Qt::WindowType b : {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus})
        EXPECT_TRUE(bayraklar.testFlag(b)) << b;
    EXPECT_TRUE(kart->testAttribute(Qt::WA_ShowWithoutActivating));
    // Without a translucent background the shadow margin and the rounded corners would show as an
    // opaque rectangle.
    EXPECT_TRUE(kart->testAttribute(Qt::WA_TranslucentBackground));

    auto* ic = kart->findChild<detail::Kart*>();
    ASSERT_NE(ic, nullptr);
    // Equal minimum and maximum fix the width, so changing texts and chips can alter only the
    // height. The placement relies on this: between states only the top edge moves.
    EXPECT_EQ(ic->minimumWidth(), GENISLIK);
    EXPECT_EQ(ic->maximumWidth(), GENISLIK);
    auto* golge = qobject_cast<QGraphicsDropShadowEffect*>(ic->graphicsEffect());
    ASSERT_NE(golge, nullptr);
    EXPECT_EQ(golge->blurRadius(), 28);
    EXPECT_EQ(golge->offset(), QPointF(0, 4));
    EXPECT_EQ(golge->color(), tema::golge());

    // Every button stays out of the focus chain; Mask is the primary one and the rightmost.
    const auto dugmeler = kart->findChildren<QAbstractButton*>();
    // Searching by the base class finds the close button along with the three action buttons, so a
    // new button of any kind has to be considered here.
    EXPECT_EQ(dugmeler.size(), 4);
    for (QAbstractButton* d : dugmeler)
        EXPECT_EQ(d->focusPolicy(), Qt::NoFocus) << d->objectName().toStdString();
    EXPECT_TRUE(bul<bilesenler::Dugme>("maskele")->birincil());
    EXPECT_FALSE(bul<bilesenler::Dugme>("yoksay")->birincil());
    EXPECT_FALSE(bul<bilesenler::Dugme>("geri_al")->birincil());
    EXPECT_EQ(bul<QAbstractButton>("kapat")->toolTip(), ceviri::D("uyari.kapat"));
    // The row is recognised by its content: indexOf() gives -1 for a layout that doesn't hold the
    // Mask button itself.
    QHBoxLayout* sira = nullptr;
    for (auto* l : ic->findChildren<QHBoxLayout*>())
        if (l->indexOf(bul("maskele")) >= 0)
            sira = l;
    ASSERT_NE(sira, nullptr);
    // Fatal, because itemAt() gives null past the end and the next lines use its result. Hidden
    // buttons stay in the layout, so the order can be checked before any state is shown.
    ASSERT_EQ(sira->count(), 4);
    EXPECT_NE(sira->itemAt(0)->spacerItem(), nullptr);
    EXPECT_EQ(sira->itemAt(1)->widget(), bul("geri_al"));
    EXPECT_EQ(sira->itemAt(2)->widget(), bul("yoksay"));
    EXPECT_EQ(sira->itemAt(3)->widget(), bul("maskele"));
    EXPECT_EQ(bul<QAbstractButton>("yoksay")->text(), ceviri::D("uyari.yoksay"));
    EXPECT_EQ(bul<QAbstractButton>("maskele")->text(), ceviri::D("uyari.maskele"));
    EXPECT_EQ(bul<QAbstractButton>("geri_al")->text(), ceviri::D("maskelendi.geri_al"));
    EXPECT_EQ(yazi("onizleme_etiket"), ceviri::D("uyari.onizleme"));
    EXPECT_EQ(yazi("not"), ceviri::D("uyari.gecmis"));
    // A new card counts nothing down. The 4000 ms pinned below are what the waits of the timer
    // tests are measured against.
    EXPECT_FALSE(kapanma()->isActive());
    EXPECT_TRUE(kapanma()->isSingleShot());
    EXPECT_EQ(kapanma()->interval(), 4000);
}

TEST_F(UyariKartiTest, DurumlarTablosu) {
    // One step: the call that brings the card into a state, then everything that must hold after
    // it. The booleans are the visibility of the warning parts, the note and the undo button, then
    // whether the timer runs and whether a warning is open.
    struct Satir {
        const char* ne;
        std::function<void()> kur;
        QColor serit;
        const char* kalkan;
        QString baslik, alt;
        bool uyari_parcalari, not_, geri_al, kapanma, uyari_acik;
    };
    const QPalette pal = kart->findChild<detail::Kart*>()->palette();
    // The steps run in this order on one card, and some depend on the step before. A result has no
    // history argument of its own: the first keeps the note because the warning before it had
    // history, the last shows none because its warning had none.
    const Satir satirlar[] = {
        {"warning, one finding, with history", [&] { uyar({"eposta"}, "[EMAIL_1]", true, "Claude"); },
         simgeler::renk("uyari"), "uyari", ceviri::D("uyari.baslik.bir", {{"sayi", 1}}),
         ceviri::D("uyari.alt.hedef", {{"hedef", "Claude"}}), true, true, false, false, true},
        {"result after a warning keeps the note", [&] { kart->maskelendi(3); }, simgeler::renk("etkin"), "etkin",
         ceviri::D("maskelendi.baslik"), ceviri::D("maskelendi.alt", {{"sayi", 3}}), false, true, true, true, false},
        {"information hides the note", [&] { kart->bilgi("Title", "Subtitle"); }, pal.color(QPalette::Mid), "uyari",
         "Title", "Subtitle", false, false, false, true, false},
        {"warning, two of a kind, no target, no history",
         [&] {
             uyar({"iban", "iban"}, "[IBAN_1] [IBAN_2]", false, "");
         },
         simgeler::renk("uyari"), "uyari", ceviri::D("uyari.baslik.cok", {{"sayi", 2}}), ceviri::D("uyari.alt.genel"),
         true, false, false, false, true},
        {"result after it shows no note", [&] { kart->maskelendi(2); }, simgeler::renk("etkin"), "etkin",
         ceviri::D("maskelendi.baslik"), ceviri::D("maskelendi.alt", {{"sayi", 2}}), false, false, true, true, false},
    };
    for (const Satir& s : satirlar) {
        SCOPED_TRACE(s.ne);
        s.kur();
        EXPECT_TRUE(kart->isVisible());
        EXPECT_EQ(kart->findChild<detail::Kart*>()->vurgu, s.serit);
        const QPixmap simge = bul<QLabel>("simge")->pixmap();
        EXPECT_EQ(simge.deviceIndependentSize(), QSizeF(40, 40));
        EXPECT_EQ(resim(simge), kalkan(s.kalkan));
        EXPECT_EQ(yazi("baslik"), s.baslik);
        EXPECT_EQ(yazi("alt"), s.alt);
        // These five belong to the warning alone and must appear and disappear together.
        for (const char* ad : {"rozet_kutusu", "onizleme_etiket", "onizleme", "yoksay", "maskele"})
            EXPECT_EQ(bul(ad)->isVisible(), s.uyari_parcalari) << ad;
        EXPECT_EQ(bul("not")->isVisible(), s.not_);
        EXPECT_EQ(bul("geri_al")->isVisible(), s.geri_al);
        EXPECT_TRUE(bul("kapat")->isVisible());
        EXPECT_EQ(kapanma()->isActive(), s.kapanma);
        EXPECT_EQ(kart->uyari_acik(), s.uyari_acik);
        // The window is wider than the card by the shadow margin on both sides, in every state.
        EXPECT_EQ(kart->width(), GENISLIK + 2 * GOLGE);
    }
    // Hiding the window directly, without any button, must also end the warning. The card is
    // hidden first so that the warning is really shown anew.
    kart->hide();
    uyar();
    kart->hide();
    EXPECT_FALSE(kart->uyari_acik());
}

TEST_F(UyariKartiTest, RozetlerSiraliSatirlarda) {
    // Five findings of three types give three chips, because a repeated type adds to a count and
    // not to the row.
    uyar({"eposta", "token", "eposta", "iban", "token"});
    silinenleri_sil();
    auto s = satirlar();
    ASSERT_EQ(s.size(), 1u);
    ASSERT_EQ(s[0].size(), 3u);
    const auto rozetler = kart->findChildren<bilesenler::Rozet*>();
    ASSERT_EQ(rozetler.size(), 3);

    // Every type: the rows are those the packing gives for the chips' widths, and a new warning leaves none of
    // the old chips or rows behind.
    uyar({"ozel_anahtar", "api_anahtari", "token", "gizli", "iban", "kredi_karti", "tckn", "eposta", "ozel"});
    silinenleri_sil();
    QApplication::processEvents(); // lays the rows out
    s = satirlar();
    // The widths are flattened in reading order and packed again below. Splitting them as the card
    // did shows that it packs by the widths the chips really have.
    std::vector<int> genislikler;
    std::vector<std::size_t> adetler;
    for (const auto& satir : s) {
        adetler.push_back(satir.size());
        for (QWidget* w : satir)
            genislikler.push_back(w->width());
    }
    EXPECT_EQ(genislikler.size(), 9u);
    EXPECT_GT(s.size(), 1u);
    EXPECT_EQ(adetler, satirlara_bol(genislikler));
    EXPECT_EQ(kart->findChildren<bilesenler::Rozet*>().size(), 9);
    // QRect::right() is the last column inside the chip, hence the + 1 before the gap of 6. A chip
    // at 0 with width 50 ends at 49, and the next starts at 56.
    for (const auto& satir : s)
        for (std::size_t i = 1; i < satir.size(); ++i)
            EXPECT_EQ(satir[i]->x(), satir[i - 1]->geometry().right() + 1 + 6);

    uyar({"tckn"});
    silinenleri_sil();
    EXPECT_EQ(satirlar().size(), 1u);
    EXPECT_EQ(kart->findChildren<bilesenler::Rozet*>().size(), 1);
    // The old row layouts must go too, not just their chips; an empty one left behind would still
    // count here.
    EXPECT_EQ(bul("rozet_kutusu")->layout()->count(), 1);
}

TEST_F(UyariKartiTest, OnizlemeKartinVurgusuyla) {
    uyar({"eposta"}, "mail <[EMAIL_1]>", false);
    EXPECT_EQ(yazi("onizleme"), "mail &lt;<b style=\"color:#2b62d9\">[EMAIL_1]</b>&gt;");
    // The colour is written into the markup itself, so a new warning is given after the theme
    // changes and must carry the new accent.
    tema_kur(true);
    uyar({"eposta"}, "[EMAIL_1]", false);
    EXPECT_EQ(yazi("onizleme"), "<b style=\"color:#8ab4ff\">[EMAIL_1]</b>");
    // An empty preview keeps its box, with a height, so the card doesn't lose a part.
    uyar({"eposta"}, "", false);
    EXPECT_EQ(yazi("onizleme"), "");
    EXPECT_TRUE(bul("onizleme")->isVisible());
    EXPECT_GT(bul("onizleme")->height(), 0);
    auto* o = bul<QLabel>("onizleme");
    // Set explicitly, because the automatic format guesses from the text whether it is markup, and
    // a preview with entities but no tags could then be shown unread.
    EXPECT_EQ(o->textFormat(), Qt::RichText);
    EXPECT_TRUE(o->wordWrap());
    EXPECT_EQ(o->margin(), 10);
}

TEST_F(UyariKartiTest, DugmelerinSinyalleri) {
    QSignalSpy maskele(kart.get(), &UyariKarti::maskele_istendi);
    QSignalSpy yoksay(kart.get(), &UyariKarti::yoksayildi);
    QSignalSpy geri_al(kart.get(), &UyariKarti::geri_al_istendi);
    // Records whether the card was still visible at the moment of the signal. The lambda runs
    // inside the emission, so false shows that the card hides first and a receiver may show it
    // again without having it hidden afterwards.
    std::vector<bool> yoksayarken_gorunur;
    QObject::connect(kart.get(), &UyariKarti::yoksayildi, [&] { yoksayarken_gorunur.push_back(kart->isVisible()); });
    const auto tikla = [&](const char* ad) { QTest::mouseClick(bul(ad), Qt::LeftButton); };

    uyar();
    // Mask only asks: the card stays open with its warning until the receiver shows a result or
    // hides it. Ignore closes it by itself.
    tikla("maskele");
    EXPECT_EQ(maskele.size(), 1);
    EXPECT_TRUE(kart->isVisible());
    EXPECT_TRUE(kart->uyari_acik());
    tikla("yoksay");
    EXPECT_EQ(yoksay.size(), 1);
    EXPECT_FALSE(kart->isVisible());

    kart->maskelendi(1);
    tikla("geri_al");
    EXPECT_EQ(geri_al.size(), 1);
    EXPECT_TRUE(kart->isVisible());
    // Closing counts as ignoring in every state, so a result and an information card give the same
    // signal as a warning.
    tikla("kapat");
    EXPECT_EQ(yoksay.size(), 2);
    EXPECT_FALSE(kart->isVisible());

    kart->bilgi("a", "b");
    tikla("kapat");
    EXPECT_EQ(yoksay.size(), 3);
    EXPECT_EQ(yoksayarken_gorunur, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(maskele.size(), 1);
    EXPECT_EQ(geri_al.size(), 1);
}

TEST_F(UyariKartiTest, SonucKendiKapanirUyariKapanmaz) {
    QSignalSpy yoksay(kart.get(), &UyariKarti::yoksayildi);
    QSignalSpy maskele(kart.get(), &UyariKarti::maskele_istendi);
    QSignalSpy geri_al(kart.get(), &UyariKarti::geri_al_istendi);
    QElapsedTimer sure;
    kart->maskelendi(1);
    sure.start();
    EXPECT_GT(kapanma()->remainingTime(), 3900);
    // Half a second short of the 4000 ms, which leaves room for a slow machine while still
    // catching a card that closes early.
    QTest::qWait(3500);
    EXPECT_TRUE(kart->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !kart->isVisible(); }, 1500));
    // The stopwatch starts just after the card's own timer, so it may read slightly less than
    // 4000; 10 ms are allowed for that.
    EXPECT_GE(sure.elapsed(), 3990);
    // Closing by timeout is not a user's decision and must not be reported as one.
    EXPECT_EQ(yoksay.size() + maskele.size() + geri_al.size(), 0);

    // A warning stops a running countdown and never starts one.
    kart->bilgi("a", "b");
    uyar();
    EXPECT_FALSE(kapanma()->isActive());
    // Leaving must not start a countdown that entering didn't stop.
    gir(*kart);
    cik(*kart);
    EXPECT_FALSE(kapanma()->isActive());
    EXPECT_TRUE(kart->uyari_acik());
}

TEST_F(UyariKartiTest, UzerindekiImlecGeriSayimiDurdururCikinceBastanBaslar) {
    kart->maskelendi(1);
    // Leaves about 1000 ms of the countdown. With the 1500 ms spent hovering the total is about
    // 4500, so a timer that had only been ignored would have closed the card.
    QTest::qWait(3000);
    gir(*kart);
    EXPECT_FALSE(kapanma()->isActive());
    QTest::qWait(1500); // past the first close time
    EXPECT_TRUE(kart->isVisible());
    cik(*kart);
    ASSERT_TRUE(kapanma()->isActive());
    // Tells a restart from a resumption: a resumed countdown would have about 1000 ms left, a
    // restarted one about 4000.
    EXPECT_GT(kapanma()->remainingTime(), 3900);
    QElapsedTimer sure;
    sure.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !kart->isVisible(); }, 5000));
    EXPECT_GE(sure.elapsed(), 3900);

    // Entering and leaving with no countdown running starts none.
    kart->bilgi("a", "b");
    // Stopped by hand to get a visible card with no countdown, so that entering finds nothing to
    // pause and leaving has nothing to restart.
    kapanma()->stop();
    gir(*kart);
    cik(*kart);
    EXPECT_FALSE(kapanma()->isActive());
}

TEST_F(UyariKartiTest, UzerindeykenGelenUyariCikistanSonraDaKalir) {
    // Entering pauses the result's countdown and leaves a restart pending. The warning that
    // arrives meanwhile must cancel it, or leaving would set a warning to close by itself.
    kart->maskelendi(1);
    gir(*kart);
    uyar();
    cik(*kart);
    EXPECT_FALSE(kapanma()->isActive());
    // The result shown while the pointer rests on the card counts down without any entering.
    kart->maskelendi(1);
    EXPECT_TRUE(kapanma()->isActive());
}

TEST_F(UyariKartiTest, CalismaAlanininSagAltinda) {
    uyar();
    const QRect alan = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(kart->pos(), hedef_konum(alan, kart->size()));
    EXPECT_EQ(kart->windowOpacity(), 1.0);
    // With animations off the card is placed directly, so no animation object is even created.
    EXPECT_EQ(kart->findChild<QParallelAnimationGroup*>(), nullptr);

    // A visible card that changes state keeps its bottom edge and takes its new height at once.
    uyar({"eposta", "token", "iban"}, tekrar("[EMAIL_1] ", 40), true);
    const int alt = kart->geometry().bottom();
    const int yukseklik = kart->height();
    // Turned on to show that the slide belongs to a hidden card appearing; a visible one jumps to
    // its new geometry even so.
    animasyon(true);
    kart->maskelendi(3);
    EXPECT_LT(kart->height(), yukseklik);
    EXPECT_EQ(kart->geometry().bottom(), alt);
    EXPECT_EQ(kart->pos(), hedef_konum(alan, kart->size()));
    EXPECT_EQ(kart->findChild<QParallelAnimationGroup*>(), nullptr);
}

TEST_F(UyariKartiTest, GizliykenDegisenDurumunBoyunuAlir) {
    // The reference is a card that has shown nothing else. The other first goes through a tall
    // warning and a result, and must still end with the same size when given the same content, so
    // no height may be left over from earlier states.
    UyariKarti yeni;
    yeni.uyar("", "", bulgular({"iban"}), "[IBAN_1]", false);
    uyar({"eposta", "token", "iban"}, tekrar("[EMAIL_1] ", 40), true);
    kart->maskelendi(3);
    kart->hide();
    uyar({"iban"}, "[IBAN_1]", false, "");
    EXPECT_EQ(kart->size(), yeni.size());
    EXPECT_EQ(kart->pos(), hedef_konum(QGuiApplication::primaryScreen()->availableGeometry(), kart->size()));
}

TEST_F(UyariKartiTest, KayarakVeBelirerekGelir) {
    animasyon(true);
    uyar();
    const QPoint hedef = hedef_konum(QGuiApplication::primaryScreen()->availableGeometry(), kart->size());
    // No events have been processed since the call, so this is the exact starting point: 14 px
    // below the target and fully transparent.
    EXPECT_EQ(kart->pos(), hedef + QPoint(0, 14));
    EXPECT_EQ(kart->windowOpacity(), 0.0);
    EXPECT_TRUE(kart->isVisible());
    auto* grup = kart->findChild<QParallelAnimationGroup*>();
    ASSERT_NE(grup, nullptr);
    EXPECT_EQ(grup->state(), QAbstractAnimation::Running);
    EXPECT_EQ(grup->duration(), 180);
    ASSERT_EQ(grup->animationCount(), 2);
    // The end values are checked and not just the final position, so a slide toward a wrong place
    // can't pass by being corrected later.
    const std::pair<QByteArray, QVariant> beklenen[] = {{"pos", hedef}, {"windowOpacity", 1.0}};
    for (int i = 0; i < 2; ++i) {
        auto* a = qobject_cast<QPropertyAnimation*>(grup->animationAt(i));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->targetObject(), kart.get());
        EXPECT_EQ(a->propertyName(), beklenen[i].first);
        EXPECT_EQ(a->endValue(), beklenen[i].second);
        EXPECT_EQ(a->easingCurve().type(), QEasingCurve::OutCubic);
        EXPECT_EQ(a->duration(), 180);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return kart->pos() == hedef && kart->windowOpacity() == 1.0; }, 1000));
    // The finished group is deleted through the event queue, so its event has to be handled before
    // the search.
    silinenleri_sil();
    EXPECT_EQ(kart->findChild<QParallelAnimationGroup*>(), nullptr) << "a finished show is released";
}

TEST_F(UyariKartiTest, YeniDurumEskiKaymayiDurdurur) {
    animasyon(true);
    uyar({"eposta", "token", "iban"}, tekrar("[EMAIL_1] ", 40), true);
    // 30 of the slide's 180 ms, so the group is still running when the state changes.
    QTest::qWait(30);
    kart->maskelendi(3); // mid-slide: the shorter card's place is lower
    const QPoint hedef = hedef_konum(QGuiApplication::primaryScreen()->availableGeometry(), kart->size());
    EXPECT_EQ(kart->pos(), hedef);
    EXPECT_EQ(kart->windowOpacity(), 1.0);
    // Longer than a whole slide, so one that had not been stopped would have reached its old
    // target by now.
    QTest::qWait(300);
    EXPECT_EQ(kart->pos(), hedef) << "the old slide went on toward its stale place";
    silinenleri_sil();
    EXPECT_EQ(kart->findChildren<QParallelAnimationGroup*>().size(), 0);

    // Hidden mid-slide and shown again: one slide only, toward the new place.
    uyar();
    QTest::qWait(30);
    kart->hide();
    kart->bilgi("a", "b");
    // Removes the group stopped by hiding, so the count sees only live ones. Only deletions are
    // handled here and no animation step runs, which is why the card is still at its starting
    // point below.
    silinenleri_sil();
    const auto gruplar = kart->findChildren<QParallelAnimationGroup*>();
    ASSERT_EQ(gruplar.size(), 1);
    const QPoint yeni = hedef_konum(QGuiApplication::primaryScreen()->availableGeometry(), kart->size());
    EXPECT_EQ(kart->pos(), yeni + QPoint(0, 14));
    EXPECT_TRUE(QTest::qWaitFor([&] { return kart->pos() == yeni && kart->windowOpacity() == 1.0; }, 1000));
}

TEST_F(UyariKartiTest, KartVeOnizlemeBoyanir) {
    uyar();
    auto* ic = kart->findChild<detail::Kart*>();
    ic->graphicsEffect()->setEnabled(false); // the card alone, without its shadow
    const QImage r = bilesenler::test::ciz(*ic);
    const int orta = r.height() / 2;
    // The strip covers columns 1 to 3 at least and has ended by column 6, where the card's
    // background begins. Half the height keeps the samples away from the rounded corners.
    bilesenler::test::esit(r.pixelColor(1, orta), simgeler::renk("uyari"));
    bilesenler::test::esit(r.pixelColor(3, orta), simgeler::renk("uyari"));
    bilesenler::test::esit(r.pixelColor(6, orta), ic->palette().color(QPalette::Window));
    EXPECT_EQ(r.pixelColor(0, 0).alpha(), 0) << "rounded corner";
    EXPECT_EQ(r.pixelColor(1, 1).alpha(), 0) << "the strip follows the corner";
    // The border at the top edge is translucent: it must be there, but let what lies behind it
    // show through.
    const QColor ust = r.pixelColor(r.width() / 2, 0);
    EXPECT_LT(ust.alpha(), 255);
    EXPECT_GT(ust.alpha(), 20);

    auto* o = bul<QLabel>("onizleme");
    // Emptied so that the centre sample meets the painted box and not a letter.
    o->setText("");
    const QImage p = bilesenler::test::ciz(*o);
    bilesenler::test::yakin(p.pixelColor(p.width() / 2, p.height() / 2), o->palette().color(QPalette::WindowText), 12);
    EXPECT_EQ(p.pixelColor(0, 0).alpha(), 0);
}

} // namespace
} // namespace ormivast::arayuz::uyari
