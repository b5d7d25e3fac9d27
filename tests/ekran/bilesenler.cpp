// The painted widgets in each of their states: normal, under the pointer, held down, checked, disabled and with the
// keyboard focus, one labelled cell each.

#include "ormivast/arayuz/bilesenler.h"

#include "ormivast/arayuz/draventi_tema/tema.h"
#include "sahne.h"

#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace ormivast::ekran {

namespace {

namespace b = arayuz::bilesenler;

// English or Turkish, whichever round this is.
QString dil(const Ortam& o, const char* en, const char* tr) {
    // Both texts are decoded as UTF-8, which keeps letters such as "ü" and "ş" whole. A language
    // other than "tr" gets the English text.
    return QString::fromUtf8(o.dil == "tr" ? tr : en);
}

// The states a cell can show. hal_adi names them and hale_koy applies them, each with a switch
// that has no default: a state added here needs a case in both, or its heading comes out empty and
// its widget stays normal.
enum class Hal { Normal, Ustunde, Basili, Secili, SeciliUstunde, Devre, Odak };

QString hal_adi(const Ortam& o, Hal h) {
    switch (h) {
    case Hal::Normal:
        return dil(o, "normal", "normal");
    case Hal::Ustunde:
        return dil(o, "hovered", "üstünde");
    case Hal::Basili:
        return dil(o, "pressed", "basılı");
    case Hal::Secili:
        return dil(o, "checked", "seçili");
    case Hal::SeciliUstunde:
        return dil(o, "checked, hovered", "seçili, üstünde");
    case Hal::Devre:
        return dil(o, "disabled", "devre dışı");
    case Hal::Odak:
        return dil(o, "focused", "odakta");
    }
    // Each enumerator returns above, so this covers only a value outside the enumeration and keeps
    // the function from running off its end.
    return {};
}

// Puts `w` in the state `h`; the focus is given once the window is up.
void hale_koy(QAbstractButton* w, Hal h) {
    switch (h) {
    case Hal::Normal:
        break;
    case Hal::Ustunde:
        // Qt sets this attribute when the pointer enters a widget, and underMouse() reads it. Set
        // by hand, it gives the hovered look without a real pointer.
        w->setAttribute(Qt::WA_UnderMouse, true);
        break;
    case Hal::Basili:
        // A button held down by the mouse also has the pointer over it, so both marks are set.
        // setDown changes the look alone: no pressed or clicked signal is sent.
        w->setAttribute(Qt::WA_UnderMouse, true);
        w->setDown(true);
        break;
    case Hal::Secili:
        // Qt ignores setChecked on a button that is not checkable, so the two checked states have
        // an effect only on checkable widgets.
        w->setChecked(true);
        break;
    case Hal::SeciliUstunde:
        w->setChecked(true);
        w->setAttribute(Qt::WA_UnderMouse, true);
        break;
    case Hal::Devre:
        w->setEnabled(false);
        break;
    case Hal::Odak:
        // The widget is not in a window yet when this runs, so the focus waits for the first pass
        // of the event loop after the scene is built. Passing `w` as the context drops the call if
        // the widget is destroyed first. The window is activated before setFocus because only the
        // active window's focus widget really has the keyboard, and the reason given is that of
        // the Tab key, not of a click.
        QTimer::singleShot(0, w, [w] {
            w->activateWindow();
            w->setFocus(Qt::TabFocusReason);
        });
        break;
    }
}

// A window of labelled rows: each row a caption and one widget per state.
class Tablo {
public:
    // The grid is made as the window's layout, so the window owns it. The initialisers run in the
    // order the members are declared, which is why pencere_ has to stay above izgara_.
    Tablo() : pencere_(std::make_unique<QWidget>()), izgara_(new QGridLayout(pencere_.get())) {
        izgara_->setContentsMargins(16, 16, 16, 16);
        izgara_->setHorizontalSpacing(16);
        izgara_->setVerticalSpacing(12);
    }
    // Fills grid row 0 from column 1 on, leaving column 0 to the row captions, and sets satir_ to
    // 1. Call it once, before the first satir, or both would use row 0.
    void basliklar(const Ortam& o, std::initializer_list<Hal> haller) {
        int sutun = 1;
        for (const Hal h : haller) {
            QLabel* baslik = b::ikincil(new QLabel(hal_adi(o, h)));
            // Keeps a heading such as "checked, hovered" on one line, so that it widens its column
            // instead of breaking.
            baslik->setWordWrap(false);
            izgara_->addWidget(baslik, 0, sutun++, Qt::AlignCenter);
        }
        satir_ = 1;
    }
    // Adds one row: the caption in column 0, then a widget for each state. `yap` is called once
    // per state and must return a new widget each time, which the grid hands to the window to own.
    // Cells meet their headings by position only, so `haller` has to be the beginning of the list
    // given to basliklar: {Normal, Ustunde, Basili} fits under {Normal, Ustunde, Basili, Devre},
    // while {Normal, Devre} would put the disabled widget under "hovered".
    template <class Yap> void satir(const QString& ad, std::initializer_list<Hal> haller, Yap yap) {
        izgara_->addWidget(new QLabel(ad), satir_, 0);
        int sutun = 1;
        for (const Hal h : haller) {
            QAbstractButton* w = yap();
            // Applied on top of whatever `yap` has already set, so a widget made checked stays
            // checked in the normal, hovered, pressed and disabled cells.
            hale_koy(w, h);
            izgara_->addWidget(w, satir_, sutun++, Qt::AlignCenter);
        }
        ++satir_;
    }
    // Hands over the window together with its grid and cells. It comes last: the table owns
    // nothing afterwards, and a second call would return null.
    std::unique_ptr<QWidget> bitir() { return std::move(pencere_); }

private:
    std::unique_ptr<QWidget> pencere_;
    // Not owned here: it belongs to the window and lives as long as that does.
    QGridLayout* izgara_;
    // The grid row the next satir call fills.
    int satir_ = 0;
};

// The constant exists for its initialiser, which registers the scene before main runs. The lambda
// is called later, once per round, so the texts have to be picked inside it, from the `o` of that
// round.
const bool dugmeler = kaydet("bilesenler_dugmeler", [](const Ortam& o) {
    // Deduced as std::initializer_list<Hal>, whose array lives as long as this variable, so the
    // same list can serve the headings and the rows.
    const auto haller = {Hal::Normal, Hal::Ustunde, Hal::Basili, Hal::Devre};
    Tablo t;
    t.basliklar(o, haller);
    t.satir(dil(o, "Primary", "Birincil"), haller, [&] { return new b::Dugme(dil(o, "Mask", "Maskele"), true); });
    t.satir(dil(o, "Secondary", "İkincil"), haller, [&] { return new b::Dugme(dil(o, "Ignore", "Yoksay")); });
    // Only the normal state, since this row is about the width a longer text needs.
    t.satir(dil(o, "Long text", "Uzun metin"), {Hal::Normal},
            [&] { return new b::Dugme(dil(o, "Open the log folder", "Günlük klasörünü aç")); });
    // Stops one column short: this button has no disabled cell.
    t.satir(dil(o, "Close", "Kapat"), {Hal::Normal, Hal::Ustunde, Hal::Basili}, [] { return new b::Kapat; });
    return t.bitir();
});

const bool anahtarlar = kaydet("bilesenler_anahtar", [](const Ortam& o) {
    const auto haller = {Hal::Normal, Hal::Ustunde, Hal::Basili, Hal::Devre};
    Tablo t;
    t.basliklar(o, haller);
    t.satir(dil(o, "Off", "Kapalı"), haller, [] { return new b::Anahtar; });
    // The switch is checked as it is made, and hale_koy then adds the state of the cell. That
    // gives checked and pressed, or checked and disabled, without an enumerator for each pair.
    t.satir(dil(o, "On", "Açık"), haller, [] {
        auto* a = new b::Anahtar;
        a->setChecked(true);
        return a;
    });
    return t.bitir();
});

// A window holds one focus at a time: one scene per focused widget, next to an unfocused twin.
template <class Yap> Kurucu odakli(Yap yap) {
    // `yap` is captured by value because the returned function is kept and called long after
    // odakli has ended. The inner lambda may capture by reference, as satir is done with it before
    // it returns.
    return [yap](const Ortam& o) {
        Tablo t;
        t.basliklar(o, {Hal::Normal, Hal::Odak});
        // `yap` runs twice and so makes two separate widgets. The second one takes the focus from
        // the timer in hale_koy, which fires while the tool processes events before the grab.
        t.satir(QString(), {Hal::Normal, Hal::Odak}, [&] { return yap(o); });
        return t.bitir();
    };
}

const bool odak_birincil = kaydet("bilesenler_odak_birincil",
                                  odakli([](const Ortam& o) { return new b::Dugme(dil(o, "Mask", "Maskele"), true); }));
const bool odak_ikincil =
    kaydet("bilesenler_odak_ikincil", odakli([](const Ortam& o) { return new b::Dugme(dil(o, "Ignore", "Yoksay")); }));
const bool odak_anahtar_kapali =
    kaydet("bilesenler_odak_anahtar_kapali", odakli([](const Ortam&) { return new b::Anahtar; }));
const bool odak_anahtar_acik = kaydet("bilesenler_odak_anahtar_acik", odakli([](const Ortam&) {
                                          auto* a = new b::Anahtar;
                                          a->setChecked(true);
                                          return a;
                                      }));

// A window of the given width holding a column with these margins and spacing.
std::pair<std::unique_ptr<QWidget>, QVBoxLayout*> sutun(int genislik, int kenar, int aralik) {
    auto pencere = std::make_unique<QWidget>();
    pencere->setFixedWidth(genislik);
    auto* duzen = new QVBoxLayout(pencere.get());
    duzen->setContentsMargins(kenar, kenar, kenar, kenar);
    duzen->setSpacing(aralik);
    return {std::move(pencere), duzen};
}

// A column of navigation entries. The width of 220 less two margins of 12 leaves 196 pixels for an
// entry, and the last text is there to be too long for that.
const bool gezinme = kaydet("bilesenler_gezinme", [](const Ortam& o) {
    auto [pencere, duzen] = sutun(220, 12, 2);
    const std::pair<QString, Hal> girdiler[] = {
        {dil(o, "General", "Genel"), Hal::SeciliUstunde},
        {dil(o, "Detection", "Algılama"), Hal::Ustunde},
        {dil(o, "Custom terms", "Özel terimler"), Hal::Basili},
        {dil(o, "Activity", "Etkinlik"), Hal::Normal},
        {dil(o, "A very long entry that does not fit", "Sığmayan çok uzun bir gezinme girdisi"), Hal::Normal},
    };
    for (const auto& [metin, hal] : girdiler) {
        auto* g = new b::GezinmeDugmesi(metin);
        hale_koy(g, hal);
        duzen->addWidget(g);
    }
    // Takes up the height left over, so the entries stay together at the top.
    duzen->addStretch(1);
    // A name from a structured binding is not moved implicitly on return, and a unique_ptr cannot
    // be copied, so the std::move is needed.
    return std::move(pencere);
});

const bool paneller = kaydet("bilesenler_panel", [](const Ortam& o) {
    auto [pencere, duzen] = sutun(520, 24, 16);
    auto* panel = new b::Panel;
    auto* acik = new b::Anahtar;
    acik->setChecked(true);
    panel->ekle(new b::AyarSatiri(dil(o, "Alert in every window", "Her pencerede uyar"),
                                  dil(o, "Not only in AI chats: also warn when any other window is in front.",
                                      "Yalnızca yapay zekâ sohbetlerinde değil: önde başka bir pencere olduğunda da "
                                      "uyar."),
                                  acik));
    // Left off, so that the panel shows a switch in both positions.
    panel->ekle(new b::AyarSatiri(dil(o, "Start with Windows", "Windows ile başlat"),
                                  dil(o, "Starts when you sign in.", "Oturum açtığınızda başlar."), new b::Anahtar));
    // A row with an empty explanation and a button in place of the switch.
    panel->ekle(new b::AyarSatiri(dil(o, "Open the log folder", "Günlük klasörünü aç"), "",
                                  new b::Dugme(dil(o, "Open", "Aç"))));
    duzen->addWidget(panel);
    // A panel of a single row, where there is no neighbouring row to be separated from.
    auto* tek = new b::Panel;
    tek->ekle(new b::AyarSatiri(dil(o, "One row, no hairline", "Tek satır, çizgisiz"),
                                dil(o, "A panel of one row.", "Tek satırlık bir panel."), new b::Anahtar));
    duzen->addWidget(tek);
    duzen->addStretch(1);
    return std::move(pencere);
});

const bool ozetler = kaydet("bilesenler_ozet", [](const Ortam& o) {
    auto [pencere, dis] = sutun(560, 24, 16);
    auto* kartlar = new QHBoxLayout;
    kartlar->setSpacing(10);
    // Read inside the scene, so the colours are those of the token set in force in this round.
    const auto& t = arayuz::draventi_tema::etkin_belirtecler();
    // `renk` is only a view and keeps no text alive; the tokens it points into have to outlast the
    // loop.
    struct Kart {
        QString etiket;
        std::string_view renk;
        const char* sayi;
    };
    for (const Kart& k : {Kart{dil(o, "Alerts shown", "Gösterilen uyarı"), t.uyari, "12"},
                          Kart{dil(o, "Texts masked", "Maskelenen metin"), t.olumlu, "1234"},
                          Kart{dil(o, "Alerts ignored", "Yoksayılan uyarı"), t.metin_soluk, "0"}}) {
        auto* kart = new b::OzetKarti(k.etiket, arayuz::draventi_tema::renk(k.renk));
        kart->sayi()->setText(QString::fromLatin1(k.sayi));
        // Equal stretch shares the row evenly whatever the numbers are: 560 less two margins of 24
        // and two gaps of 10 leaves 492, or 164 pixels a card, unless one needs more.
        kartlar->addWidget(kart, 1);
    }
    dis->addLayout(kartlar);
    auto* rozetler = new QHBoxLayout;
    rozetler->setSpacing(6);
    // The badges run through the cases: a small count, a count of four digits, zero, a colour of
    // its own that is partly transparent (alpha 160 of 255), and an empty name.
    rozetler->addWidget(new b::Rozet(dil(o, "API key", "API anahtarı"), 3));
    rozetler->addWidget(new b::Rozet(dil(o, "E-mail address", "E-posta adresi"), 1234));
    rozetler->addWidget(new b::Rozet("IBAN", 0));
    rozetler->addWidget(new b::Rozet(dil(o, "Own colour", "Kendi rengi"), 7, QColor(200, 40, 40, 160)));
    rozetler->addWidget(new b::Rozet("", 5));
    rozetler->addStretch(1);
    dis->addLayout(rozetler);
    return std::move(pencere);
});

} // namespace

} // namespace ormivast::ekran
