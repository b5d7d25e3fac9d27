// The custom-terms editor's decisions: how its text is cut into lines and cleaned into terms, and which outside
// terms it takes in while an edit waits.

#include "ormivast/arayuz/sozluk_birlesimi.h"

#include <gtest/gtest.h>

namespace ormivast::arayuz::sozluk {
namespace {

// The literals are char16_t so that letters such as İ and separators such as U+2028 arrive as
// exact UTF-16 units. fromUtf16 gets no length and reads up to the terminating zero, so an
// expected term can't hold U+0000.
QStringList L(std::initializer_list<const char16_t*> s) {
    QStringList l;
    for (const char16_t* t : s)
        l.append(QString::fromUtf16(t));
    return l;
}

// Shared by two tables: satirlar holds the expected raw lines in the first test and the expected
// cleaned terms in the second.
struct Bolme {
    const char* ad;
    const char16_t* metin;
    QStringList satirlar;
};

TEST(SozlukSatirlari, SatirSonlari) {
    // CR followed by LF is one cut, while LF followed by CR is two and leaves an empty line
    // between them. A break at the very end adds no line, yet an empty line in the middle stays.
    // The control-character literals are split in pieces because a hex escape takes every hex
    // digit after it: "\x1Cb" would be read as one longer escape.
    const Bolme tablo[] = {
        {"bos", u"", {}},
        {"tek", u"Acme", L({u"Acme"})},
        {"LF", u"a\nb", L({u"a", u"b"})},
        {"CR", u"a\rb", L({u"a", u"b"})},
        {"CR LF tek kesim", u"a\r\nb", L({u"a", u"b"})},
        {"LF CR iki kesim", u"a\n\rb", L({u"a", u"", u"b"})},
        {"sonda kesim bos satir katmaz", u"a\n", L({u"a"})},
        {"sonda CR LF", u"a\r\n", L({u"a"})},
        {"arada bos satir kalir", u"a\n\nb", L({u"a", u"", u"b"})},
        {"VT FF", u"a\vb\fc", L({u"a", u"b", u"c"})},
        {"1C 1D 1E",
         u"a\x1C"
         u"b\x1D"
         u"c\x1E"
         u"d",
         L({u"a", u"b", u"c", u"d"})},
        {"NEL LS PS",
         u"a\x85"
         u"b\u2028c\u2029d",
         L({u"a", u"b", u"c", u"d"})},
        {"1F ve NBSP satir sonu degil",
         u"a\x1F"
         u"b\u00A0c",
         L({u"a\x1F"
            u"b\u00A0c"})},
        {"sekme satir sonu degil", u"a\tb", L({u"a\tb"})},
    };
    for (const auto& s : tablo) {
        SCOPED_TRACE(s.ad);
        EXPECT_EQ(satirlar(QString::fromUtf16(s.metin)), s.satirlar);
    }
}

// The first row traced: the text cuts into "Acme", "  Acme   Corp  ", "" and "acme". The second
// becomes "Acme Corp", the empty one goes, and "acme" folds to the same form as "Acme", so the
// first spelling is the one kept.
TEST(SozlukSatirlari, TerimListesiTemizlenir) {
    // Repeats by full case folding, whitespace of the 29-point set collapsed and trimmed, blank lines dropped.
    const Bolme tablo[] = {
        {"ornek", u"Acme\n  Acme   Corp  \n\nacme", L({u"Acme", u"Acme Corp"})},
        {"tam katlama", u"Straße\nSTRASSE\nstrasse", L({u"Straße"})},
        // Dotted capital İ and dotless ı fold to forms of their own; plain I folds to i.
        {"Turkce i'ler", u"İzmir\nizmir\nIzmir\nıZMİR", L({u"İzmir", u"izmir", u"ıZMİR"})},
        {"U+001C ile iki terim", u"Beta\x1CGamma", L({u"Beta", u"Gamma"})},
        {"U+2028 ve CR LF", u"Beta\u2028Gamma\r\nDelta", L({u"Beta", u"Gamma", u"Delta"})},
        {"ic bosluklar", u"\u3000Proje\u00A0\u2003X\u205F", L({u"Proje X"})},
        {"yalniz bosluk", u" \t\u00A0\n\u3000", {}},
    };
    for (const auto& s : tablo) {
        SCOPED_TRACE(s.ad);
        EXPECT_EQ(terim_listesi(QString::fromUtf16(s.metin)), s.satirlar);
    }
}

// A term is returned if it matches, by case folding, nothing known, nothing shown and nothing
// earlier in the given list. In the second row Acme is missing from the shown list but is known,
// so it counts as deleted by the user and stays out; only Gamma is new.
TEST(SozlukBirlesimi, YalnizYeniTerimlerSiraylaEklenir) {
    struct Durum {
        const char* ad;
        QStringList verilen, bilinen, gosterilen, yeni;
    } tablo[] = {
        {"yeni terim", L({u"Acme", u"Beta"}), L({u"Acme"}), L({u"Acme"}), L({u"Beta"})},
        {"silinen geri gelmez", L({u"Acme", u"Beta", u"Gamma"}), L({u"Acme", u"Beta"}), L({u"Beta"}), L({u"Gamma"})},
        {"editordeki bicim kalir", L({u"ACME", u"STRASSE"}), {}, L({u"acme", u"Straße"}), {}},
        {"degisiklik yok", L({u"Acme", u"Beta"}), L({u"Acme", u"Beta"}), L({u"Zeta"}), {}},
        {"verilen sirasi, tekrar bir kez", L({u"Zed", u"Alfa", u"zed", u"ALFA"}), {}, {}, L({u"Zed", u"Alfa"})},
        {"Turkce i ayri terim", L({u"İzmir"}), L({u"izmir"}), {}, L({u"İzmir"})},
    };
    for (const auto& d : tablo) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(yeni_terimler(d.verilen, d.bilinen, d.gosterilen), d.yeni);
    }
}

// The result is only the piece to append, not the whole text. It starts with a line break when the
// existing text is non-empty and doesn't end in one; otherwise "Acme" and "Beta" would join as
// "AcmeBeta".
TEST(SozlukBirlesimi, EklenecekMetinAyiriciyiGerektigindeKoyar) {
    const QStringList yeni = L({u"Beta", u"Gamma"});
    EXPECT_EQ(eklenecek(QStringLiteral("Acme"), yeni), QStringLiteral("\nBeta\nGamma"));
    EXPECT_EQ(eklenecek(QStringLiteral("Acme\n"), yeni), QStringLiteral("Beta\nGamma"));
    EXPECT_EQ(eklenecek(QString(), yeni), QStringLiteral("Beta\nGamma"));
    // With nothing to add, not even the separator comes back, so the text stays as it was.
    EXPECT_EQ(eklenecek(QStringLiteral("Acme"), {}), QString());
}

} // namespace
} // namespace ormivast::arayuz::sozluk
