#pragma once

// Page 2 of the settings window, Custom terms: the term editor, whose edits go out as the cleaned term list
// `iskelet::KAYDETME_MS` after the last change, or at once when the window closes with a hand-over pending.

#include "ormivast/arayuz/ayarlar_iskelet.h"
#include "ormivast/cekirdek/ayarlar.h"

#include <QStringList>

class QTimer;

namespace ormivast::arayuz {

class SozlukSayfasi : public iskelet::Sayfa {
    Q_OBJECT
public:
    explicit SozlukSayfasi(const cekirdek::ayarlar::Ayarlar& ayarlar);

    // The single-shot timer of the delayed hand-over; active while an edit waits to go out.
    QTimer* kaydet() const noexcept { return kaydet_; }

    // Hands the terms over now (`sozluk_degisti`).
    void sozlugu_kaydet();

    // Shows a settings record changed outside the window, without undoing an edit that waits to be handed over.
    void ayarlari_goster(const cekirdek::ayarlar::Ayarlar& ayarlar);

    // The tray controller could not store the terms last handed over.
    void sozluk_kaydedilemedi();

signals:
    void sozluk_degisti(const QStringList& terimler);

private:
    QTimer* kaydet_;
    QStringList bilinen_sozluk_; // the list last taken from the settings or handed over
};

} // namespace ormivast::arayuz
