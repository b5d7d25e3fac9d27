/*
 * Cuts the editor's text into lines, cleans them into terms, and works out which outside terms are
 * new and how to append them. The functions keep no state; cleaning and case folding happen on
 * UTF-8 and UTF-32 text, so Qt strings are converted on the way in and cleaned terms on the way
 * back. satir_sonu_mu decides what ends a line both for cutting and for appending, which keeps the
 * two in agreement.
 */
#include "ormivast/arayuz/sozluk_birlesimi.h"

#include "ormivast/cekirdek/ayarlar.h"
#include "ormivast/cekirdek/metin.h"

#include <set>
#include <string>
#include <vector>

namespace ormivast::arayuz::sozluk {

namespace metin = cekirdek::metin;

namespace {

constexpr bool satir_sonu_mu(char16_t c) noexcept {
    switch (c) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case u'\x1C':
    case u'\x1D':
    case u'\x1E':
    case u'\x85':
    case u'\u2028':
    case u'\u2029':
        return true;
    default:
        return false;
    }
}

// Code points of `s`, lone surrogates kept as they are.
std::u32string u32(const QString& s) {
    return metin::utf16_den(
        std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())));
}

std::u32string katli(const QString& s) {
    return metin::katla(u32(s));
}

std::set<std::u32string> katli_kume(const QStringList& l) {
    std::set<std::u32string> k;
    for (const QString& s : l)
        k.insert(katli(s));
    return k;
}

} // namespace

QStringList satirlar(const QString& metin) {
    QStringList sonuc;
    qsizetype bas = 0;
    for (qsizetype i = 0; i < metin.size(); ++i) {
        const char16_t c = metin.at(i).unicode();
        if (!satir_sonu_mu(c))
            continue;
        sonuc.append(metin.sliced(bas, i - bas));
        // CR LF is one break: in "a\r\nb" the cut is at 1, `i` moves on to 2 and `bas` becomes 3,
        // so no empty line appears between a and b.
        if (c == u'\r' && i + 1 < metin.size() && metin.at(i + 1) == u'\n')
            ++i;
        bas = i + 1;
    }
    if (bas < metin.size())
        sonuc.append(metin.sliced(bas));
    return sonuc;
}

QStringList terim_listesi(const QString& metin) {
    std::vector<std::string> ham;
    for (const QString& s : satirlar(metin))
        ham.push_back(metin::utf8_ya(u32(s)));
    QStringList sonuc;
    for (const std::string& t : cekirdek::ayarlar::temiz_sozluk(ham))
        sonuc.append(QString::fromStdString(t));
    return sonuc;
}

QStringList yeni_terimler(const QStringList& verilen, const QStringList& bilinen, const QStringList& gosterilen) {
    std::set<std::u32string> gorulen = katli_kume(bilinen);
    gorulen.merge(katli_kume(gosterilen));
    QStringList sonuc;
    // insert also records the term just taken, so a repeat inside `verilen` fails too: Acme, ACME
    // with both other lists empty gives Acme alone.
    for (const QString& t : verilen)
        if (gorulen.insert(katli(t)).second)
            sonuc.append(t);
    return sonuc;
}

QString eklenecek(const QString& mevcut, const QStringList& yeni) {
    if (yeni.isEmpty())
        return {};
    // For the terms c and d, the text "ab" gets "\nc\nd", while "ab\n" gets "c\nd".
    const bool ara = !mevcut.isEmpty() && !satir_sonu_mu(mevcut.back().unicode());
    return (ara ? QStringLiteral("\n") : QString()) + yeni.join(u'\n');
}

} // namespace ormivast::arayuz::sozluk
