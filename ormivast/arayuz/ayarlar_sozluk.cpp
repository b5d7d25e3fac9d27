#include "ormivast/arayuz/ayarlar_sozluk.h"

#include "ormivast/arayuz/bilesenler.h"
#include "ormivast/arayuz/koruma.h"
#include "ormivast/arayuz/sozluk_birlesimi.h"
#include "ormivast/ceviri.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <string>
#include <utility>
#include <vector>

namespace ormivast::arayuz {

namespace {
QStringList listesi(const std::vector<std::string>& terimler) {
    QStringList l;
    for (const auto& t : terimler)
        l.append(QString::fromStdString(t));
    return l;
}
} // namespace

SozlukSayfasi::SozlukSayfasi(const cekirdek::ayarlar::Ayarlar& ayarlar)
    : Sayfa(ceviri::D("ayarlar.sozluk"), ceviri::D("ayarlar.sozluk.aciklama")), sozluk_(new QPlainTextEdit),
      bilinen_sozluk_(listesi(ayarlar.sozluk)), sozluk_sayi_(bilesenler::ikincil(new QLabel)),
      sozluk_durum_(bilesenler::ikincil(new QLabel)), kaydet_(new QTimer(this)) {
    sozluk_->setPlaceholderText(ceviri::D("ayarlar.sozluk.ornek"));
    sozluk_->setPlainText(bilinen_sozluk_.join(u'\n'));
    sozluk_->setMinimumHeight(260);
    // No closing stretch on this page: the editor takes the height the page has to spare.
    duzen()->addWidget(sozluk_, 1);
    // A short status at the right end: one line, or the count's stretch would squeeze it into a narrow column.
    sozluk_durum_->setWordWrap(false);
    auto* alt = new QHBoxLayout;
    alt->addWidget(sozluk_sayi_, 1);
    alt->addWidget(sozluk_durum_, 0);
    duzen()->addLayout(alt);

    kaydet_->setSingleShot(true);
    kaydet_->setInterval(iskelet::KAYDETME_MS);
    connect(kaydet_, &QTimer::timeout, this, [this] { korumali([this] { sozlugu_kaydet(); }); });
    // Connected after the text was set, so building the page starts no hand-over.
    connect(sozluk_, &QPlainTextEdit::textChanged, this, [this] { korumali([this] { sozluk_yazildi(); }); });
    sozluk_sayisini_goster();
}

QStringList SozlukSayfasi::terimler() const {
    return sozluk::terim_listesi(sozluk_->toPlainText());
}

void SozlukSayfasi::sozluk_yazildi() {
    sozluk_durum_->clear();
    // Restarting a running single-shot timer starts the full interval again: one hand-over per burst of typing.
    kaydet_->start();
    sozluk_sayisini_goster();
}

void SozlukSayfasi::sozluk_sayisini_goster() {
    const auto n = static_cast<qlonglong>(terimler().size());
    sozluk_sayi_->setText(ceviri::D("ayarlar.sozluk.sayi", {{"sayi", QLocale().toString(n)}}));
}

void SozlukSayfasi::sozlugu_kaydet() {
    const QStringList liste = terimler();
    // The tray controller may take in a changed settings file inside the emission and show it here; that record
    // lacks these terms, so it must be merged against the list known before this hand-over, not replace the text.
    // A hand-over inside another one (a close while the first is delivered) keeps the outer base.
    const bool icte = devir_oncesi_.has_value();
    if (!icte)
        devir_oncesi_ = bilinen_sozluk_;
    const auto bitince = qScopeGuard([&] {
        if (!icte)
            devir_oncesi_.reset();
    });
    bilinen_sozluk_ = liste;
    sozluk_durum_->setText(ceviri::D("ayarlar.sozluk.kaydedildi"));
    emit sozluk_degisti(liste);
}

void SozlukSayfasi::ayarlari_goster(const cekirdek::ayarlar::Ayarlar& ayarlar) {
    const QStringList verilen = listesi(ayarlar.sozluk);
    if (devir_oncesi_) {
        // The controller stores the handed-over terms followed by those that came from outside: the editor shows
        // that list, and it becomes the one known.
        yenileri_ekle(verilen, *devir_oncesi_ + bilinen_sozluk_);
        bilinen_sozluk_ = terimler();
        return;
    }
    if (kaydet_->isActive()) {
        yenileri_ekle(verilen, bilinen_sozluk_);
    } else {
        {
            const QSignalBlocker sus(sozluk_);
            sozluk_->setPlainText(verilen.join(u'\n'));
        }
        sozluk_sayisini_goster();
    }
    bilinen_sozluk_ = verilen;
}

void SozlukSayfasi::yenileri_ekle(const QStringList& verilen, const QStringList& bilinen) {
    const QStringList yeni = sozluk::yeni_terimler(verilen, bilinen, terimler());
    if (yeni.isEmpty())
        return;
    // A cursor of its own: the user's cursor and selection move only as the document moves them.
    QTextCursor imlec(sozluk_->document());
    imlec.movePosition(QTextCursor::End);
    imlec.insertText(sozluk::eklenecek(sozluk_->toPlainText(), yeni));
}

void SozlukSayfasi::sozluk_kaydedilemedi() {
    sozluk_durum_->setText(ceviri::D("ayarlar.sozluk.hata"));
}

} // namespace ormivast::arayuz
