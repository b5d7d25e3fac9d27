#pragma once

// The decisions of the custom-terms editor, as plain functions: how the editor's text becomes the term list, and
// which terms from outside the editor takes in while the user's own edit waits to be handed over. Terms are told
// apart by their full Unicode case folding, the test the settings' cleaning uses for repeats (Acme = ACME,
// Straße = STRASSE, while İzmir and izmir stay two terms).

#include <QString>
#include <QStringList>

namespace ormivast::arayuz::sozluk {

// The lines of `metin`, cut at LF, CR, CR LF and at U+000B, U+000C, U+001C, U+001D, U+001E, U+0085, U+2028 and
// U+2029. The separators are dropped and a break at the very end adds no empty line; blank lines inside stay.
QStringList satirlar(const QString& metin);

// The editor's term list: its lines cleaned like the settings' terms (whitespace runs made one space and trimmed,
// empty ones dropped, a term folding like an earlier one dropped, order kept).
QStringList terim_listesi(const QString& metin);

// The terms of `verilen`, in its order and each once, whose folded form is neither among those of `bilinen` (the
// list last known, so a term the user deleted stays deleted) nor among those of `gosterilen` (what the editor
// holds, so the user's own form of a term stands).
QStringList yeni_terimler(const QStringList& verilen, const QStringList& bilinen, const QStringList& gosterilen);

// What to append to the editor's text `mevcut` for `yeni`: the terms one per line, after a line break only when
// `mevcut` is not empty and does not already end with one. Empty when `yeni` is.
QString eklenecek(const QString& mevcut, const QStringList& yeni);

} // namespace ormivast::arayuz::sozluk
