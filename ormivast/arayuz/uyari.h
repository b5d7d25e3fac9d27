#pragma once

// The alert card: the small window at the bottom right of the screen that names the sensitive values found in the
// copied text, previews the text as masking would leave it, and offers Ignore and Mask; after masking it confirms
// and offers Undo. It never takes the keyboard focus, so the user stays in the chat window they are typing in: the
// window is a frameless tool window that does not accept focus and is shown without activating, and none of its
// buttons can take the focus.
//
// One card serves the whole process: it is made hidden, filled by one of its three states (`uyar`, `maskelendi`,
// `bilgi`), and only ever hidden again. The decisions behind what it shows (chip order and rows, the preview's text
// and markup, the place on the screen) are plain functions, declared first.

#include "ormivast/cekirdek/tespit.h"

#include <QColor>
#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

class QAbstractAnimation;
class QTimer;
class QVBoxLayout;

namespace ormivast::arayuz::bilesenler {
class Dugme;
}

namespace ormivast::arayuz::uyari {

// Sizes in pixels.
inline constexpr int GOLGE = 18;     // transparent margin around the visible card, room for its drop shadow
inline constexpr int KENAR = 12;     // gap term of the placement
inline constexpr int GENISLIK = 380; // width of the visible card; the window is GENISLIK + 2 × GOLGE wide
inline constexpr int IC_SOL = 20;    // left content margin inside the card
inline constexpr int IC_SAG = 16;    // right content margin inside the card
inline constexpr int SATIR_GENISLIGI = GENISLIK - IC_SOL - IC_SAG; // what one row of chips may fill: 344
inline constexpr std::size_t ONIZLEME = 200;                       // longest preview, in code points
inline constexpr int KAPANMA_MS = 4000; // the result and information states hide after this long
inline constexpr int ANIMASYON_MS = 180;
inline constexpr int ANIMASYON_KAYMA = 14; // the animated show starts this far below its place

// ---- Decisions ----

// The finding types with their number of findings, most first; equal counts keep the order in which their types
// first occur in `bulgular`.
std::vector<std::pair<std::string, int>> tur_sayilari(std::span<const cekirdek::tespit::Bulgu> bulgular);

// Packs chips of the given widths, in order, into rows at most `satir` wide with 6 px between chips: a chip joins
// the current row when the widths already in it, each plus 6, plus its own come to at most `satir`; otherwise it
// opens a row (a chip wider than a row sits alone in one). Returns the number of chips of each row.
std::vector<std::size_t> satirlara_bol(std::span<const int> genislikler, int satir = SATIR_GENISLIGI);

// The preview's text: every run of whitespace (the 29-code-point set) becomes one space, none is left at either end,
// and a text longer than ONIZLEME code points is cut to its first ONIZLEME, trailing whitespace dropped, "…"
// appended. A surrogate pair is one code point; a lone surrogate is kept as one. Reads no further into `maskeli`
// than it needs, so a long clipboard text costs no more than a short one.
QString onizleme_metni(const QString& maskeli);

// The preview's rich-text markup: the text of `onizleme_metni`, HTML-escaped (& < > " '), with every complete
// placeholder in bold in `renk`. Holds no other tags and no line breaks.
QString onizleme_html(const QString& maskeli, const QColor& renk);

// The window's top-left corner for a window of `boyut` in the work area `alan` (a screen less its task bar): the
// visible card ends KENAR + 1 px before the work area's last column and row, its shadow margin reaching past.
QPoint hedef_konum(const QRect& alan, const QSize& boyut);

namespace detail {

// The visible card: a rounded surface in the palette's Window colour with a 1-px faint border and a 4-px accent
// strip of `vurgu` down its left edge.
class Kart : public QWidget {
    Q_OBJECT
public:
    explicit Kart(QWidget* ebeveyn);

    QColor vurgu; // set by every state; shows at the next paint

protected:
    void paintEvent(QPaintEvent* olay) override;
};

// The preview panel: rich text in the system's fixed-pitch font on a faintly tinted rounded panel.
class Onizleme : public QLabel {
    Q_OBJECT
public:
    Onizleme();

protected:
    void paintEvent(QPaintEvent* olay) override;
};

} // namespace detail

// The card window. Widgets carry object names for tests: "simge", "baslik", "alt", "kapat", "rozet_kutusu",
// "onizleme_etiket", "onizleme", "not", "yoksay", "maskele", "geri_al", and the close timer "kapanma".
class UyariKarti : public QWidget {
    Q_OBJECT
public:
    // Builds the hidden card, a top-level window without parent. Its fixed texts are looked up once, here.
    UyariKarti();
    ~UyariKarti() override;

    // The warning: `bulgular` (as the scan gave them) counted per type as chips, the preview of `maskeli` (the
    // text with every finding already swapped for its placeholder), the subtitle naming `hedef_adi` (the AI chat in
    // front; empty when there is none) and the clipboard-history note when `gecmis_acik`. Never closes by itself.
    // `metin`, the scanned text, is accepted and not used. Raises ceviri::BicimHatasi, with the card unchanged,
    // when a language file's title text cannot be filled.
    void uyar(const QString& hedef_adi, const QString& metin, std::span<const cekirdek::tespit::Bulgu> bulgular,
              const QString& maskeli, bool gecmis_acik);
    // The result of masking `sayi` values, with Undo; hides itself KAPANMA_MS later. Raises like `uyar`.
    void maskelendi(int sayi);
    // A neutral message with texts the caller has looked up; hides itself KAPANMA_MS later.
    void bilgi(const QString& baslik, const QString& alt);
    // True while the card is on screen showing a warning.
    bool uyari_acik() const;

signals:
    // The user chose Mask. The card stays as it is; the caller answers with a state or by hiding it.
    void maskele_istendi();
    // The user chose Ignore or closed the card, which is already hidden.
    void yoksayildi();
    // The user chose Undo. The card stays as it is.
    void geri_al_istendi();

protected:
    // The pointer on the card pauses a running close countdown; leaving starts the full KAPANMA_MS again.
    void enterEvent(QEnterEvent* olay) override;
    void leaveEvent(QEvent* olay) override;

private:
    void rozetleri_kur(const std::vector<std::pair<std::string, int>>& turler);
    // The preview markup of `maskeli` in the accent of the token set in force.
    QString onizleme_html(const QString& maskeli) const;
    // Hides the card, then reports `yoksayildi`.
    void yoksay();
    // Where the window goes on the screen under the pointer (the primary screen when the pointer is on none).
    QPoint hedef_konum() const;
    // Sizes, places and shows the window; slides it up while it fades in when Windows animates.
    void goster();
    void uyari_parcalari_goster(bool goster);

    detail::Kart* kart_;
    QLabel* simge_;
    QLabel* baslik_;
    QLabel* alt_;
    QWidget* rozet_kutusu_;
    QVBoxLayout* rozet_satirlari_;
    QLabel* onizleme_etiket_;
    detail::Onizleme* onizleme_;
    QLabel* not_;
    bilesenler::Dugme* yoksay_d_;
    bilesenler::Dugme* maskele_d_;
    bilesenler::Dugme* geri_al_d_;
    QTimer* kapanma_;
    bool kapanma_bekliyor_ = false;
    QPointer<QAbstractAnimation> animasyon_;
    bool uyari_modunda_ = false;
    std::array<QWidget*, 5> uyari_parcalari_;
};

} // namespace ormivast::arayuz::uyari
