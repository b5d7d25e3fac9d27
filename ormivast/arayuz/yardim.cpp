#include "ormivast/arayuz/yardim.h"

#include "ormivast/arayuz/baglanti_ac.h"
#include "ormivast/arayuz/koruma.h"
#include "ormivast/arayuz/simgeler.h"
#include "ormivast/baglantilar.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/ceviri.h"
#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>

namespace ormivast::arayuz::yardim {

namespace fs = std::filesystem;
namespace metin = cekirdek::metin;

namespace {

std::optional<fs::path>& yerine_gecen() {
    static std::optional<fs::path> yol;
    return yol;
}

QString qyol(const fs::path& yol) {
    return QString::fromStdU16String(yol.generic_u16string());
}

// Code points to a QString as they are: the toolkit's UTF-32 and UTF-16 decoders would drop a leading byte-order
// mark, which a topic's title keeps.
QString qmetin(std::u32string_view s) {
    const std::u16string u = metin::utf16_ya(s);
    return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size()));
}

// The whole file as strictly decoded UTF-8.
std::u32string oku(const fs::path& yol) {
    std::ifstream dosya(yol, std::ios::binary);
    if (!dosya)
        throw OsHatasi(errno, "help file cannot be opened");
    const std::string bayt{std::istreambuf_iterator<char>(dosya), std::istreambuf_iterator<char>()};
    if (dosya.bad())
        throw OsHatasi(errno, "help file cannot be read");
    auto sonuc = metin::utf8_den_kati(bayt);
    if (!sonuc)
        throw DegerHatasi("help file is not UTF-8");
    return std::move(*sonuc);
}

// The line breaks of a topic's first line: LF, VT, FF, CR, FS, GS, RS, NEL, LS and PS.
constexpr bool satir_sonu_mu(char32_t c) noexcept {
    return (c >= 0x0A && c <= 0x0D) || (c >= 0x1C && c <= 0x1E) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool web_disi(const QUrl& adres) {
    const QString sema = adres.scheme();
    return sema.isEmpty() || sema == QLatin1String("file") || sema == QLatin1String("qrc");
}

bool md_mi(const QString& ad) {
    return ad.endsWith(QLatin1String(".md"), Qt::CaseInsensitive);
}

} // namespace

namespace detail {
void yardim_klasoru_ayarla(fs::path yol) {
    if (yol.empty())
        yerine_gecen().reset();
    else
        yerine_gecen() = std::move(yol);
}
} // namespace detail

fs::path yardim_klasoru() {
    if (const auto& yol = yerine_gecen())
        return *yol;
    const fs::path yol = fs::path(QCoreApplication::applicationDirPath().toStdU16String()) / "ormivast" / "yardim";
    std::error_code ec;
    fs::path gercek = fs::weakly_canonical(yol, ec);
    return ec ? yol : gercek;
}

fs::path klasor(std::string_view dil) {
    const std::string kod = dil.empty() ? ceviri::etkin_dil() : std::string(dil);
    const fs::path kok = yardim_klasoru();
    std::error_code ec;
    if (fs::is_directory(kok / kod, ec))
        return kok / kod;
    return kok / "en";
}

QString baslik_cikar(QStringView ilk_satir) {
    qsizetype bas = 0;
    while (bas < ilk_satir.size() && (ilk_satir[bas] == u'#' || ilk_satir[bas] == u' '))
        ++bas;
    qsizetype son = ilk_satir.size();
    // Every code point of the whitespace set lies in the BMP, so a UTF-16 unit test is exact.
    while (bas < son && metin::bosluk_mu(ilk_satir[bas].unicode()))
        ++bas;
    while (son > bas && metin::bosluk_mu(ilk_satir[son - 1].unicode()))
        --son;
    return ilk_satir.sliced(bas, son - bas).toString();
}

std::vector<Konu> konular(std::string_view dil) {
    struct Aday {
        std::u32string anahtar; // the lower-cased file name the list is sorted by
        fs::path yol;
    };
    std::vector<Aday> adaylar;
    std::error_code ec;
    for (fs::directory_iterator it(klasor(dil), ec), son; !ec && it != son; it.increment(ec)) {
        std::error_code tur_hatasi;
        if (it->is_directory(tur_hatasi))
            continue;
        const fs::path& yol = it->path();
        if (!md_mi(qyol(yol.filename())))
            continue;
        const auto ad = yol.filename().u8string();
        adaylar.push_back(
            {metin::kucuk_harf(metin::utf8_den({reinterpret_cast<const char*>(ad.data()), ad.size()})), yol});
    }
    std::sort(adaylar.begin(), adaylar.end(), [](const Aday& a, const Aday& b) { return a.anahtar < b.anahtar; });
    std::vector<Konu> sonuc;
    for (const Aday& aday : adaylar) {
        const QString stem = qyol(aday.yol.stem());
        if (stem == QLatin1String(YENILIKLER.data(), static_cast<qsizetype>(YENILIKLER.size())))
            continue;
        const std::u32string icerik = oku(aday.yol);
        const auto satir_sonu = std::find_if(icerik.begin(), icerik.end(), satir_sonu_mu);
        const QString satir = qmetin({icerik.data(), static_cast<std::size_t>(satir_sonu - icerik.begin())});
        sonuc.push_back({stem, baslik_cikar(satir)});
    }
    return sonuc;
}

YardimPenceresi::YardimPenceresi() {
    // Everything that can fail comes before the first widget, so a failure leaves nothing behind.
    const std::vector<Konu> liste = konular();
    const QString baslik = ceviri::D("yardim.baslik");
    const QString rehber = QString::fromStdString(baglantilar::adres("rehber"));
    const QString cevrimici =
        ceviri::D("yardim.cevrimici", {{"adres", QStringLiteral("<a href=\"%1\">%1</a>").arg(rehber)}});
    const QString arama = qyol(klasor());

    setWindowTitle(baslik);
    setWindowIcon(simgeler::uygulama_simgesi());
    resize(900, 620);
    setMinimumSize(640, 420);

    liste_ = new QListWidget(this);
    liste_->setAccessibleName(baslik);
    liste_->setMaximumWidth(300);
    liste_->setWordWrap(true);
    liste_->setSpacing(2);
    for (const Konu& konu : liste) {
        auto* oge = new QListWidgetItem(konu.baslik, liste_);
        oge->setData(Qt::UserRole, konu.stem);
    }

    // Links are handled here rather than by the browser: topic files are followed inside, everything else goes
    // out through the one link seam.
    metin_ = new QTextBrowser(this);
    metin_->setOpenLinks(false);
    metin_->setOpenExternalLinks(false);
    metin_->setSearchPaths({arama});
    metin_->document()->setDocumentMargin(12);
    connect(metin_, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& adres) { korumali([&] { baglanti_tiklandi(adres); }); });
    connect(metin_, &QTextBrowser::sourceChanged, this,
            [this](const QUrl& adres) { korumali([&] { kaynak_degisti(adres); }); });
    connect(liste_, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* oge, QListWidgetItem*) { korumali([&] { secildi(oge); }); });

    cevrimici_ = new QLabel(cevrimici, this);
    connect(cevrimici_, &QLabel::linkActivated, this,
            [](const QString& adres) { korumali([&] { baglanti_ac(QUrl(adres)); }); });

    auto* duzen = new QHBoxLayout(this);
    duzen->setContentsMargins(16, 16, 16, 16);
    duzen->setSpacing(16);
    duzen->addWidget(liste_, 0);
    auto* sag = new QVBoxLayout;
    sag->addWidget(metin_, 1);
    sag->addWidget(cevrimici_, 0);
    duzen->addLayout(sag, 1);
}

void YardimPenceresi::konu_ac(const QString& stem) {
    for (int i = 0; i < liste_->count(); ++i) {
        if (liste_->item(i)->data(Qt::UserRole).toString() == stem) {
            liste_->setCurrentRow(i);
            return;
        }
    }
    if (liste_->count() > 0)
        liste_->setCurrentRow(0);
}

void YardimPenceresi::secildi(QListWidgetItem* oge) {
    if (!oge)
        return;
    const QString yol = qyol(klasor() / (oge->data(Qt::UserRole).toString() + QStringLiteral(".md")).toStdU16String());
    const QString simdiki = metin_->source().toLocalFile();
    if (!simdiki.isEmpty() && QDir::cleanPath(simdiki) == QDir::cleanPath(yol))
        return;
    metin_->setSource(QUrl::fromLocalFile(yol), QTextDocument::MarkdownResource);
}

void YardimPenceresi::kaynak_degisti(const QUrl& adres) {
    const QString stem = adres.isLocalFile() ? QFileInfo(adres.toLocalFile()).completeBaseName() : QString();
    if (stem.isEmpty())
        return;
    for (int i = 0; i < liste_->count(); ++i) {
        if (liste_->item(i)->data(Qt::UserRole).toString() == stem && i != liste_->currentRow()) {
            const QSignalBlocker sus(liste_);
            liste_->setCurrentRow(i);
        }
    }
}

void YardimPenceresi::baglanti_tiklandi(const QUrl& adres) {
    if (!web_disi(adres)) {
        baglanti_ac(adres);
        return;
    }
    // A topic file is Markdown whatever the browser would guess; any other local file keeps its own kind.
    const bool md = md_mi(adres.path());
    metin_->setSource(adres, md ? QTextDocument::MarkdownResource : QTextDocument::UnknownResource);
}

YeniliklerPenceresi::YeniliklerPenceresi(const QString& surum, QWidget* ebeveyn) : QDialog(ebeveyn) {
    const QString baslik = ceviri::D("yenilikler.baslik", {{"surum", surum}});
    const QString kapat = ceviri::D("yenilikler.kapat");
    QString notlar;
    const fs::path yol = klasor() / (std::string(YENILIKLER) + ".md");
    std::error_code ec;
    if (fs::exists(yol, ec)) {
        // Notes that cannot be read must not keep the window (and the version record after it) from happening.
        try {
            notlar = qmetin(oku(yol));
        } catch (const std::exception& e) {
            gunluk::logger("ormivast.arayuz.yardim").warning("what's-new notes not read: %s", hata_turu(e));
        }
    }

    setWindowTitle(baslik);
    setWindowIcon(simgeler::uygulama_simgesi());
    resize(560, 420);

    notlar_ = new QTextBrowser(this);
    notlar_->setOpenLinks(false);
    notlar_->setOpenExternalLinks(false);
    notlar_->document()->setDocumentMargin(12);
    notlar_->setMarkdown(notlar);
    connect(notlar_, &QTextBrowser::anchorClicked, this, [](const QUrl& adres) {
        korumali([&] {
            if (!web_disi(adres))
                baglanti_ac(adres);
        });
    });

    auto* dugmeler = new QDialogButtonBox(this);
    dugmeler->addButton(kapat, QDialogButtonBox::AcceptRole);
    connect(dugmeler, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(16, 16, 16, 16);
    duzen->addWidget(notlar_, 1);
    duzen->addWidget(dugmeler);
}

} // namespace ormivast::arayuz::yardim
