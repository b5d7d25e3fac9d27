#pragma once

// Page 2 of the settings window, Custom terms: the term editor (one term per line, always editable), a count line
// and a save-status line. The cleaned term list goes out by `sozluk_degisti` `iskelet::KAYDETME_MS` after the last
// change of the text, or at once when the window closes with a hand-over pending (the window calls
// `sozlugu_kaydet`).
//
// Terms from outside (`ayarlari_goster`) replace the text while nothing waits to go out. While an edit waits, or
// while a hand-over is being delivered (the tray controller may reload the settings inside it), the user's text
// stays and only the terms new to both the editor and the list last known are appended, so an outside addition is
// neither lost nor mistaken for a deletion, and a term the user deleted does not come back.

#include "ormivast/arayuz/ayarlar_iskelet.h"
#include "ormivast/cekirdek/ayarlar.h"

#include <QStringList>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QTimer;

namespace ormivast::arayuz {

class SozlukSayfasi : public iskelet::Sayfa {
    Q_OBJECT
public:
    explicit SozlukSayfasi(const cekirdek::ayarlar::Ayarlar& ayarlar);

    QPlainTextEdit* sozluk() const noexcept { return sozluk_; }
    QLabel* sozluk_sayi() const noexcept { return sozluk_sayi_; }
    QLabel* sozluk_durum() const noexcept { return sozluk_durum_; }
    // The single-shot timer of the delayed hand-over; active while an edit waits to go out.
    QTimer* kaydet() const noexcept { return kaydet_; }
    // The list last taken from the settings or handed over: the base that tells a deletion from an addition.
    const QStringList& bilinen_sozluk() const noexcept { return bilinen_sozluk_; }

    // Hands the editor's term list over now (`sozluk_degisti`), also when it is empty or unchanged.
    void sozlugu_kaydet();

    // Shows a settings record's terms without undoing an edit that waits to be handed over.
    void ayarlari_goster(const cekirdek::ayarlar::Ayarlar& ayarlar);

    // The tray controller could not store the terms last handed over; the next edit hands over again.
    void sozluk_kaydedilemedi();

signals:
    void sozluk_degisti(const QStringList& terimler);

private:
    void sozluk_yazildi();
    void sozluk_sayisini_goster();
    QStringList terimler() const;
    // Appends the terms of `verilen` that fold like none of `bilinen` and none in the editor, as a change of the
    // text (so the hand-over that follows carries them).
    void yenileri_ekle(const QStringList& verilen, const QStringList& bilinen);

    QPlainTextEdit* sozluk_;
    QStringList bilinen_sozluk_;
    QLabel* sozluk_sayi_;
    QLabel* sozluk_durum_;
    QTimer* kaydet_;
    // While `sozluk_degisti` is being delivered: the list known before this hand-over, else empty.
    std::optional<QStringList> devir_oncesi_;
};

} // namespace ormivast::arayuz
