/*
 * Builds and shows the small always-on-top card that warns about findings, and that afterwards
 * reports a masking or a plain notice. The free functions prepare its content: findings become
 * counted types, chip widths become rows, and the masked text becomes a short, escaped preview
 * with its placeholders in bold. One card object serves all three states: uyar, maskelendi and
 * bilgi each set texts and visible parts, then call goster, which sizes, places and perhaps
 * animates the window. The closing timer runs only for the last two; an alert stays until it is
 * answered or replaced.
 */
#include "ormivast/arayuz/uyari.h"

#include "ormivast/arayuz/bilesenler.h"
#include "ormivast/arayuz/simgeler.h"
#include "ormivast/arayuz/tema.h"
#include "ormivast/cekirdek/maskele.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/ceviri.h"
#include "ormivast/sistem/pencere.h"

#include <QCursor>
#include <QEasingCurve>
#include <QFont>
#include <QFontDatabase>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>

namespace ormivast::arayuz::uyari {

namespace {

// Used both in the row arithmetic of satirlara_bol and as the layout spacing in the card; the two
// must agree, or rows would come out wider than calculated.
constexpr int ROZET_ARASI = 6;
constexpr int SIMGE = 40;

// Appends `s` to `o` with the five HTML-significant characters escaped, "&" first.
void kacisli_ekle(QString& o, QStringView s) {
    // Works on UTF-16 units. Surrogates fall to the default branch and are copied one by one, so a
    // pair stays whole.
    for (const QChar c : s) {
        switch (c.unicode()) {
        case u'&':
            o += u"&amp;";
            break;
        case u'<':
            o += u"&lt;";
            break;
        case u'>':
            o += u"&gt;";
            break;
        case u'"':
            o += u"&quot;";
            break;
        case u'\'':
            o += u"&#x27;";
            break;
        default:
            o += c;
        }
    }
}

} // namespace

// Counts the findings per type, most frequent first. Findings of types A, B, B, C give A 1, B 2, C
// 1 and come out as B, A, C.
std::vector<std::pair<std::string, int>> tur_sayilari(std::span<const cekirdek::tespit::Bulgu> bulgular) {
    std::vector<std::pair<std::string, int>> sayilar; // in order of first occurrence
    for (const auto& b : bulgular) {
        const auto bulunan =
            std::find_if(sayilar.begin(), sayilar.end(), [&](const auto& s) { return s.first == b.tur; });
        if (bulunan == sayilar.end())
            sayilar.emplace_back(b.tur, 1);
        else
            ++bulunan->second;
    }
    // The sort must be stable: types with equal counts keep the order in which they first
    // occurred.
    std::stable_sort(sayilar.begin(), sayilar.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return sayilar;
}

// Returns how many chips go in each row, filling rows greedily in the given order. With a row of
// 100 and widths 60, 30, 50: 60 opens a row and leaves dolu at 66, 30 fits (96) and makes it 102,
// 50 opens the next row, so the result is 2, 1. A chip wider than the row gets one to itself.
std::vector<std::size_t> satirlara_bol(std::span<const int> genislikler, int satir) {
    std::vector<std::size_t> satirlar;
    long long dolu = satir; // so that the first chip opens a row
    for (const int g : genislikler) {
        // Widths must be above 0: the first chip opens its row only because satir + g exceeds
        // satir, and back() below needs that row.
        if (dolu + g > satir) {
            satirlar.push_back(0);
            dolu = 0;
        }
        ++satirlar.back();
        // The gap is added after the test, so it counts only against a following chip and the last
        // one may end exactly at the row's edge.
        dolu += g + ROZET_ARASI;
    }
    return satirlar;
}

QString onizleme_metni(const QString& maskeli) {
    // Collapses while reading and stops at the first code point past the limit: that one alone says the text is cut.
    std::u32string kisa;
    kisa.reserve(ONIZLEME + 1);
    bool bosluk_bekliyor = false;
    const qsizetype n = maskeli.size();
    // A pending space and the character after it are pushed together, so the length can pass the
    // limit by two; the resize below covers that.
    for (qsizetype i = 0; i < n && kisa.size() <= ONIZLEME; ++i) {
        char32_t c = maskeli[i].unicode();
        // A valid pair becomes one code point and uses up both units, so the limit counts code
        // points and never splits a pair. A lone surrogate goes on as it is.
        if (QChar::isHighSurrogate(c) && i + 1 < n && maskeli[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), maskeli[++i].unicode());
        if (cekirdek::metin::bosluk_mu(c)) {
            // Whitespace is only remembered here and written once, before the next visible
            // character. So a run shrinks to one space, leading whitespace vanishes, and trailing
            // whitespace neither appears nor makes the text count as cut.
            bosluk_bekliyor = !kisa.empty();
            continue;
        }
        if (bosluk_bekliyor)
            kisa.push_back(U' ');
        bosluk_bekliyor = false;
        kisa.push_back(c);
    }
    if (kisa.size() > ONIZLEME) {
        kisa.resize(ONIZLEME);
        // The cut may fall right after a space. With a limit of 5, "abcd ef" is cut to "abcd " and
        // becomes "abcd…", without a gap before the ellipsis.
        while (!kisa.empty() && cekirdek::metin::bosluk_mu(kisa.back()))
            kisa.pop_back();
        kisa.push_back(U'\u2026');
    }
    const std::u16string s = cekirdek::metin::utf16_ya(kisa);
    // This constructor copies the characters, so the result outlives the local s.
    return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

// Shortens first and adds markup afterwards, so the cut can never fall inside a tag or an entity.
// Text between and inside the matches is escaped piece by piece; the bold tags are the only markup
// added.
QString onizleme_html(const QString& maskeli, const QColor& renk) {
    const QString metin = onizleme_metni(maskeli);
    const std::u32string u32 = cekirdek::metin::utf16_den(
        {reinterpret_cast<const char16_t*>(metin.utf16()), static_cast<std::size_t>(metin.size())});
    const QString ac = QStringLiteral("<b style=\"color:%1\">").arg(renk.name());
    // Offsets of the matches are code points; walk the UTF-16 text alongside.
    QString o;
    // These two hold the same position, once in UTF-16 units and once in code points, and must be
    // moved together.
    qsizetype onceki16 = 0;
    std::size_t onceki32 = 0;
    // Gives the UTF-16 offset of a code point offset, counting on from the last known position:
    // with one character above 0xFFFF followed by "ab", offset 2 becomes 3. It only walks forward,
    // so matches have to arrive in ascending order without overlap.
    const auto ilerle = [&](std::size_t hedef32) {
        qsizetype i = onceki16;
        for (std::size_t k = onceki32; k < hedef32; ++k)
            i += u32[k] > 0xFFFF ? 2 : 1;
        return i;
    };
    cekirdek::maskele::detail::yer_tutuculari_gez(u32, [&](std::size_t bas, std::size_t son) {
        const qsizetype bas16 = ilerle(bas);
        kacisli_ekle(o, QStringView(metin).sliced(onceki16, bas16 - onceki16));
        onceki16 = bas16;
        onceki32 = bas;
        const qsizetype son16 = ilerle(son);
        o += ac;
        kacisli_ekle(o, QStringView(metin).sliced(bas16, son16 - bas16));
        o += u"</b>";
        onceki16 = son16;
        onceki32 = son;
    });
    // The rest after the last match, or the whole text if there was none.
    kacisli_ekle(o, QStringView(metin).sliced(onceki16));
    return o;
}

// The window is larger than the visible card by a shadow margin of GOLGE on each side. Adding
// GOLGE back lets the margin reach into the gap, so the card itself, not its shadow, keeps the
// distance KENAR from the corner.
QPoint hedef_konum(const QRect& alan, const QSize& boyut) {
    return {alan.right() - boyut.width() - KENAR + GOLGE, alan.bottom() - boyut.height() - KENAR + GOLGE};
}

namespace detail {

Kart::Kart(QWidget* ebeveyn) : QWidget(ebeveyn), vurgu(simgeler::renk(QStringLiteral("uyari"))) {}

void Kart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel border on pixel centres; on whole coordinates
    // antialiasing would smear it over two pixels.
    const QPainterPath yol = bilesenler::yuvarlak(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10);
    p.fillPath(yol, palette().color(QPalette::Window));
    // The clip makes the accent strip follow the rounded corners. It is lifted before the border
    // is drawn, as it would cut off the outer half of the line.
    p.setClipPath(yol);
    p.fillRect(QRectF(0, 0, 4, height()), vurgu);
    p.setClipping(false);
    QColor kenar = palette().color(QPalette::Mid);
    kenar.setAlpha(110);
    p.setPen(QPen(kenar, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(yol);
}

Onizleme::Onizleme() {
    setWordWrap(true);
    // The label interprets markup, so its text has to be escaped beforehand, as onizleme_html
    // does.
    setTextFormat(Qt::RichText);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setMargin(10);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void Onizleme::paintEvent(QPaintEvent* olay) {
    {
        // The inner block ends this painter before QLabel paints, since a widget may have only one
        // active painter at a time. The tint goes first to lie under the text.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor ton = palette().color(QPalette::WindowText);
        ton.setAlpha(bilesenler::koyu_mu(palette()) ? 22 : 12);
        p.fillPath(bilesenler::yuvarlak(QRectF(rect()), 6), ton);
    }
    QLabel::paintEvent(olay);
}

} // namespace detail

namespace {

QLabel* soluk(QLabel* etiket, const char* ad) {
    etiket->setObjectName(QString::fromLatin1(ad));
    return bilesenler::ikincil(etiket);
}

} // namespace

// Builds every part once; the states later change only texts, colours and visibility, apart from
// the chips, which are made anew for each alert. The window flags keep the card on top and away
// from the keyboard focus, so typing in another program goes on undisturbed.
UyariKarti::UyariKarti()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
    using bilesenler::Dugme;
    using ceviri::D;
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Without this the margin around the card, where the shadow is drawn, would be filled with the
    // window background.
    setAttribute(Qt::WA_TranslucentBackground);

    kart_ = new detail::Kart(this);
    kart_->setFixedWidth(GENISLIK);
    auto* golge = new QGraphicsDropShadowEffect(kart_);
    golge->setBlurRadius(28);
    golge->setOffset(0, 4);
    golge->setColor(tema::golge());
    kart_->setGraphicsEffect(golge);

    auto* dis = new QVBoxLayout(this);
    dis->setContentsMargins(GOLGE, GOLGE, GOLGE, GOLGE);
    dis->addWidget(kart_);

    simge_ = new QLabel;
    simge_->setObjectName(QStringLiteral("simge"));
    baslik_ = new QLabel;
    baslik_->setObjectName(QStringLiteral("baslik"));
    QFont baslik_yazisi = baslik_->font();
    baslik_yazisi.setPointSizeF(baslik_yazisi.pointSizeF() * 1.25);
    baslik_yazisi.setWeight(QFont::DemiBold);
    baslik_->setFont(baslik_yazisi);
    baslik_->setWordWrap(true);
    alt_ = soluk(new QLabel, "alt");
    auto* kapat = new bilesenler::Kapat;
    kapat->setObjectName(QStringLiteral("kapat"));
    kapat->setToolTip(D("uyari.kapat"));
    // The cross does the same as the ignore button: both end in yoksay.
    connect(kapat, &QAbstractButton::clicked, this, &UyariKarti::yoksay);

    auto* basliklar = new QVBoxLayout;
    basliklar->setSpacing(2);
    basliklar->addWidget(baslik_);
    basliklar->addWidget(alt_);
    auto* ust = new QHBoxLayout;
    ust->setSpacing(12);
    ust->addWidget(simge_, 0, Qt::AlignTop);
    ust->addLayout(basliklar, 1);
    ust->addWidget(kapat, 0, Qt::AlignTop);

    rozet_kutusu_ = new QWidget;
    rozet_kutusu_->setObjectName(QStringLiteral("rozet_kutusu"));
    rozet_satirlari_ = new QVBoxLayout(rozet_kutusu_);
    rozet_satirlari_->setContentsMargins(0, 0, 0, 0);
    rozet_satirlari_->setSpacing(ROZET_ARASI);
    onizleme_etiket_ = soluk(new QLabel(D("uyari.onizleme")), "onizleme_etiket");
    onizleme_ = new detail::Onizleme;
    onizleme_->setObjectName(QStringLiteral("onizleme"));
    not_ = soluk(new QLabel(D("uyari.gecmis")), "not");

    yoksay_d_ = new Dugme(D("uyari.yoksay"), false, nullptr, false);
    yoksay_d_->setObjectName(QStringLiteral("yoksay"));
    connect(yoksay_d_, &QAbstractButton::clicked, this, &UyariKarti::yoksay);
    maskele_d_ = new Dugme(D("uyari.maskele"), true, nullptr, false);
    maskele_d_->setObjectName(QStringLiteral("maskele"));
    connect(maskele_d_, &QAbstractButton::clicked, this, &UyariKarti::maskele_istendi);
    geri_al_d_ = new Dugme(D("maskelendi.geri_al"), false, nullptr, false);
    geri_al_d_->setObjectName(QStringLiteral("geri_al"));
    connect(geri_al_d_, &QAbstractButton::clicked, this, &UyariKarti::geri_al_istendi);

    auto* dugmeler = new QHBoxLayout;
    dugmeler->setSpacing(8);
    dugmeler->addStretch(1);
    dugmeler->addWidget(geri_al_d_);
    dugmeler->addWidget(yoksay_d_);
    dugmeler->addWidget(maskele_d_);

    auto* ic = new QVBoxLayout(kart_);
    ic->setContentsMargins(IC_SOL, 16, IC_SAG, 16);
    ic->setSpacing(10);
    ic->addLayout(ust);
    ic->addWidget(rozet_kutusu_);
    ic->addWidget(onizleme_etiket_);
    ic->addWidget(onizleme_);
    ic->addWidget(not_);
    ic->addSpacing(2);
    ic->addLayout(dugmeler);

    kapanma_ = new QTimer(this);
    kapanma_->setObjectName(QStringLiteral("kapanma"));
    kapanma_->setSingleShot(true);
    kapanma_->setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5 % early
    kapanma_->setInterval(KAPANMA_MS);
    // Running out of time only hides the card; yoksayildi is not emitted, unlike when the user
    // closes it.
    connect(kapanma_, &QTimer::timeout, this, &QWidget::hide);

    // The parts only an alert shows. not_ is left out because each state treats it differently:
    // uyar follows gecmis_acik, bilgi hides it, and maskelendi leaves it as it was.
    uyari_parcalari_ = {rozet_kutusu_, onizleme_etiket_, onizleme_, yoksay_d_, maskele_d_};
}

UyariKarti::~UyariKarti() = default;

void UyariKarti::uyar(const QString& hedef_adi, const QString& /*metin*/,
                      std::span<const cekirdek::tespit::Bulgu> bulgular, const QString& maskeli, bool gecmis_acik) {
    using ceviri::D;
    // Every text that can fail first, so a broken language file leaves the card as it was.
    const auto n = static_cast<long long>(bulgular.size());
    const QString baslik = D(n == 1 ? "uyari.baslik.bir" : "uyari.baslik.cok", {{"sayi", n}});
    const QString alt = hedef_adi.isEmpty() ? D("uyari.alt.genel") : D("uyari.alt.hedef", {{"hedef", hedef_adi}});

    kapanma_->stop();
    // If the pointer rests on a card whose timer was paused, leaving it would restart the timer
    // and hide this alert; clearing the flag prevents that.
    kapanma_bekliyor_ = false;
    kart_->vurgu = simgeler::renk(QStringLiteral("uyari"));
    simge_->setPixmap(
        simgeler::kalkan_simgesi(QStringLiteral("uyari")).pixmap(QSize(SIMGE, SIMGE), devicePixelRatioF()));
    baslik_->setText(baslik);
    alt_->setText(alt);
    rozetleri_kur(tur_sayilari(bulgular));
    onizleme_->setText(onizleme_html(maskeli));
    uyari_parcalari_goster(true);
    not_->setVisible(gecmis_acik);
    geri_al_d_->hide();
    uyari_modunda_ = true;
    goster();
}

void UyariKarti::maskelendi(int sayi) {
    const QString alt = ceviri::D("maskelendi.alt", {{"sayi", sayi}});
    kart_->vurgu = simgeler::renk(QStringLiteral("etkin"));
    simge_->setPixmap(
        simgeler::kalkan_simgesi(QStringLiteral("etkin")).pixmap(QSize(SIMGE, SIMGE), devicePixelRatioF()));
    baslik_->setText(ceviri::D("maskelendi.baslik"));
    alt_->setText(alt);
    // From here uyari_acik answers false although the card is still visible.
    uyari_modunda_ = false;
    uyari_parcalari_goster(false);
    geri_al_d_->show();
    goster();
    kapanma_->start();
}

void UyariKarti::bilgi(const QString& baslik, const QString& alt) {
    kart_->vurgu = kart_->palette().color(QPalette::Mid);
    simge_->setPixmap(
        simgeler::kalkan_simgesi(QStringLiteral("uyari")).pixmap(QSize(SIMGE, SIMGE), devicePixelRatioF()));
    baslik_->setText(baslik);
    alt_->setText(alt);
    uyari_modunda_ = false;
    uyari_parcalari_goster(false);
    geri_al_d_->hide();
    not_->hide();
    goster();
    kapanma_->start();
}

bool UyariKarti::uyari_acik() const {
    // The mode flag stays true after an alert is hidden, so visibility has to be tested as well.
    return isVisible() && uyari_modunda_;
}

void UyariKarti::enterEvent(QEnterEvent*) {
    // Remembers whether a countdown was running, since leaveEvent may restart only that; an alert
    // has none and must not gain one. After the pointer leaves, the full interval runs again, not
    // the remainder.
    kapanma_bekliyor_ = kapanma_->isActive();
    kapanma_->stop();
}

void UyariKarti::leaveEvent(QEvent*) {
    if (kapanma_bekliyor_)
        kapanma_->start();
}

void UyariKarti::uyari_parcalari_goster(bool goster) {
    for (QWidget* w : uyari_parcalari_)
        w->setVisible(goster);
}

void UyariKarti::rozetleri_kur(const std::vector<std::pair<std::string, int>>& turler) {
    // takeAt hands the item over to the caller. A row is a layout and its own item, so it goes
    // through deleteLater; deleting a chip's item does not delete the chip, which is released
    // separately.
    while (QLayoutItem* satir = rozet_satirlari_->takeAt(0)) {
        if (QLayout* duzen = satir->layout()) {
            while (QLayoutItem* oge = duzen->takeAt(0)) {
                if (QWidget* rozet = oge->widget()) {
                    // deleteLater acts only once control is back in the event loop; until then the
                    // old chip would still be seen among the new ones.
                    rozet->hide();
                    rozet->deleteLater();
                }
                delete oge;
            }
            duzen->deleteLater();
        } else {
            delete satir;
        }
    }

    std::vector<bilesenler::Rozet*> rozetler;
    std::vector<int> genislikler;
    for (const auto& [tur, sayi] : turler) {
        auto* rozet = new bilesenler::Rozet(ceviri::D("tur." + tur), sayi);
        rozetler.push_back(rozet);
        // Read before the chip is in any layout, so this is the width it gave itself on
        // construction.
        genislikler.push_back(rozet->width());
    }
    // Runs on across the rows: the row counts add up to the number of chips, so each is placed
    // once and in order.
    std::size_t i = 0;
    for (const std::size_t adet : satirlara_bol(genislikler)) {
        auto* satir = new QHBoxLayout;
        satir->setSpacing(ROZET_ARASI);
        for (std::size_t k = 0; k < adet; ++k)
            satir->addWidget(rozetler[i++]);
        satir->addStretch(1);
        rozet_satirlari_->addLayout(satir);
    }
}

QString UyariKarti::onizleme_html(const QString& maskeli) const {
    // The qualified name is needed, as the member of the same name hides the free function.
    return uyari::onizleme_html(maskeli, bilesenler::vurgu(palette()));
}

void UyariKarti::yoksay() {
    // Hidden before the signal, so a handler that asks uyari_acik already gets false.
    hide();
    emit yoksayildi();
}

QPoint UyariKarti::hedef_konum() const {
    // The card appears on the screen the pointer is on. It is placed by its current size, so
    // goster must call adjustSize before this.
    QScreen* ekran = QGuiApplication::screenAt(QCursor::pos());
    if (!ekran)
        ekran = QGuiApplication::primaryScreen();
    if (!ekran) // no screen at all, for a moment while displays are reconfigured
        return pos();
    return uyari::hedef_konum(ekran->availableGeometry(), size());
}

void UyariKarti::goster() {
    // The accent colour is a plain field, and changing it does not repaint the card by itself.
    kart_->update();
    // Widgets a state showed or hid while the window was hidden have not yet told the outer layout; without this
    // the window would take the size of the state shown before.
    kart_->layout()->activate();
    layout()->activate();
    adjustSize();
    const QPoint hedef = hedef_konum();
    // An older show still sliding would drag the card back to its own, stale place; it ends here, fully opaque.
    if (animasyon_) {
        // Read before stop(), which changes the state.
        const bool suruyordu = animasyon_->state() != QAbstractAnimation::Stopped;
        animasyon_->stop();
        delete animasyon_;
        if (suruyordu)
            setWindowOpacity(1.0);
    }
    // A card already on screen changes its content in place and only moves, without fading in
    // again.
    if (isVisible()) {
        move(hedef);
        return;
    }
    if (!sistem::pencere::animasyonlar_acik()) {
        move(hedef);
        setWindowOpacity(1.0);
        show();
        return;
    }
    // Position and opacity are set before show, so the card never flashes up at its final place.
    // They are also where the animation starts, as no start value is given below.
    move(hedef + QPoint(0, ANIMASYON_KAYMA));
    setWindowOpacity(0.0);
    show();
    auto* grup = new QParallelAnimationGroup(this);
    for (const auto& [ozellik, son] : {std::pair<QByteArray, QVariant>{"pos", hedef}, {"windowOpacity", 1.0}}) {
        auto* a = new QPropertyAnimation(this, ozellik, grup);
        a->setDuration(ANIMASYON_MS);
        a->setEasingCurve(QEasingCurve::OutCubic);
        a->setEndValue(son);
        grup->addAnimation(a);
    }
    // The group deletes itself when it ends, and animasyon_ is not reset anywhere here, so it has
    // to be a pointer that turns null when its object goes.
    animasyon_ = grup;
    grup->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace ormivast::arayuz::uyari
