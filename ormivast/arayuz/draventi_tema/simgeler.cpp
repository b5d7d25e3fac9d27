/*
 * An icon is made in one pass: the file name is built, the bytes are read and checked, the fill is
 * swapped for the current text colour, and the result is drawn into a pixmap. Each check throws
 * before an icon exists, so a caller gets either a drawn icon or an exception. The folder override
 * is shared by all calls and is read again on each one.
 */
#include "ormivast/arayuz/draventi_tema/simgeler.h"

#include "ormivast/arayuz/draventi_tema/tema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QStringDecoder>
#include <QSvgRenderer>
#include <algorithm>

namespace ormivast::arayuz::draventi_tema {

namespace {

QString& klasor_yerine() {
    static QString k;
    return k;
}

// The ".svg" files of the folder (letter case not counting, as Windows names go), sorted by code point.
QString mevcut_simgeler(const QString& klasor) {
    QStringList adlar;
    for (const QString& ad : QDir(klasor).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (ad.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
            adlar.append(ad);
    if (adlar.isEmpty())
        return QStringLiteral("(yok)");
    // Compared as UCS-4 because QString's own order goes by UTF-16 units, which would put
    // characters above U+FFFF before those from U+E000 to U+FFFF.
    std::sort(adlar.begin(), adlar.end(), [](const QString& a, const QString& b) { return a.toUcs4() < b.toUcs4(); });
    return adlar.join(QStringLiteral(", "));
}

} // namespace

QString simgeler_klasoru() {
    if (!klasor_yerine().isEmpty())
        return klasor_yerine();
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral("ormivast/arayuz/draventi_tema/simgeler"));
}

void detail::simgeler_klasoru_ayarla(const QString& klasor) {
    // Made absolute now, so a later change of the working directory does not move the folder.
    // Empty is handled apart because QDir of an empty path means the current directory.
    klasor_yerine() = klasor.isEmpty() ? QString() : QDir(klasor).absolutePath();
}

QIcon simge(const QString& ad, int boyut, bool dolu) {
    const QString klasor = simgeler_klasoru();
    // For example, `ad` "info" with `dolu` false gives "ic_fluent_info_20_regular.svg".
    const QString dosya_adi = QStringLiteral("ic_fluent_") + ad + QStringLiteral("_20_") +
                              (dolu ? QStringLiteral("filled") : QStringLiteral("regular")) + QStringLiteral(".svg");
    const QString yol = QDir::toNativeSeparators(QDir(klasor).filePath(dosya_adi));
    QFile dosya(yol);
    if (!dosya.exists())
        throw SimgeBulunamadi(
            (QStringLiteral("Simge bulunamadi: ") + yol +
             QStringLiteral("\nOnce dosyayi bu paketin simgeler/ klasorune ekleyin (kaynak: Microsoft Fluent UI System "
                            "Icons, bkz. simgeler/KAYNAK.md).\nPakette mevcut simgeler: ") +
             mevcut_simgeler(klasor))
                .toStdString());
    if (!dosya.open(QIODevice::ReadOnly))
        throw SimgeGecersiz((QStringLiteral("Simge okunamadi: ") + yol).toStdString());
    QByteArray svg = dosya.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The text itself is not needed: converting to QString is what runs the decoder and sets its
    // error flag.
    [[maybe_unused]] const QString denetim = utf8(svg);
    if (utf8.hasError())
        throw SimgeGecersiz((QStringLiteral("Simge UTF-8 degil: ") + yol).toStdString());
    // Checked before the replacement, which would change nothing without a match and leave the
    // icon in its source colour. The match is by exact bytes; in the dark set each "#212121"
    // becomes "#EEF2F7".
    if (!svg.contains(KAYNAK_FILL))
        throw SimgeGecersiz((QStringLiteral("Simge beklenmeyen bicimde, fill='") + QLatin1String(KAYNAK_FILL) +
                             QStringLiteral("' bulunamadi: ") + yol)
                                .toStdString());
    const std::string_view metin = etkin_belirtecler().metin;
    svg.replace(KAYNAK_FILL, QByteArray(metin.data(), static_cast<qsizetype>(metin.size())));
    QSvgRenderer cizici(svg);
    if (!cizici.isValid())
        throw SimgeGecersiz((QStringLiteral("Simge SVG'si Qt tarafindan gecersiz sayildi: ") + yol).toStdString());
    QPixmap resim(boyut, boyut);
    // A new pixmap has undefined content, so it is cleared before drawing.
    resim.fill(Qt::transparent);
    QPainter boyaci(&resim);
    // Without a target rectangle the drawing fills the whole pixmap, so `boyut` 40 shows the
    // 20-pixel design at double size.
    cizici.render(&boyaci);
    boyaci.end();
    return QIcon(resim);
}

} // namespace ormivast::arayuz::draventi_tema
