/*
 * Builds the general settings page and passes the user's choices on as signals. The helpers
 * `panel`, `anahtar` and `secim` set a control's value before connecting it, so construction
 * reports no change. The start-up switch is the exception to the signals: it writes to the system
 * itself and goes back to the real state when that fails. `gecmisi_yenile` and `ayarlari_goster`
 * bring parts of the page up to date later.
 */
#include "ormivast/arayuz/ayarlar_genel.h"

#include "ormivast/arayuz/baglanti_ac.h"
#include "ormivast/arayuz/bilesenler.h"
#include "ormivast/arayuz/koruma.h"
#include "ormivast/arayuz/tema.h"
#include "ormivast/ceviri.h"
#include "ormivast/sistem/baslangic.h"
#include "ormivast/sistem/pencere.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace ormivast::arayuz {

namespace {

// The interface languages offered, "sistem" (follow Windows) first.
constexpr std::array<std::string_view, 3> DILLER = {"sistem", "tr", "en"};

QString metin(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// One key gives both texts: "ayarlar.dil" is the title and "ayarlar.dil.aciklama" the description.
bilesenler::AyarSatiri* satir(std::string_view anahtar, QWidget* kontrol) {
    const std::string a(anahtar);
    return new bilesenler::AyarSatiri(ceviri::D(a), ceviri::D(a + ".aciklama"), kontrol);
}

} // namespace

GenelSayfasi::GenelSayfasi(const cekirdek::ayarlar::Ayarlar& ayarlar, bool duraklatildi)
    : Sayfa(ceviri::D("ayarlar.genel")) {
    // A Run value that cannot be read shows the switch off; the next show reads it again.
    bool baslangicta = false;
    korumali([&] { baslangicta = sistem::baslangic::acik_mi(); });

    auto* ilk = panel({});
    her_yerde_ = anahtar(ayarlar.her_yerde, &GenelSayfasi::her_yerde_degisti);
    // No signal is passed, because a flip goes to `baslangici_ayarla`, which may have to undo it.
    baslangic_ = anahtar(baslangicta, nullptr);
    connect(baslangic_, &bilesenler::Anahtar::toggled, this, &GenelSayfasi::baslangici_ayarla);
    duraklat_ = anahtar(duraklatildi, &GenelSayfasi::duraklat_degisti);
    ilk->ekle(satir("ayarlar.her_yerde", her_yerde_));
    ilk->ekle(satir("ayarlar.baslangic", baslangic_));
    ilk->ekle(satir("ayarlar.duraklat", duraklat_));

    auto* ayarlari_ac = new bilesenler::Dugme(ceviri::D("ayarlar.gecmis.ac"));
    connect(ayarlari_ac, &bilesenler::Dugme::clicked, this,
            [] { korumali([] { baglanti_ac(QUrl(QStringLiteral("ms-settings:clipboard"))); }); });
    // Made without texts; `gecmisi_yenile` fills them in from the state of the clipboard history.
    gecmis_satiri_ = panel("ayarlar.gecmis.bolum")->ekle(new bilesenler::AyarSatiri({}, {}, ayarlari_ac));

    Secenekler diller;
    // The two kinds of entry have different label keys: "sistem" takes "ayarlar.dil.sistem", while
    // "tr" takes "dil.tr".
    for (const auto kod : DILLER)
        diller.emplace_back(metin(kod),
                            ceviri::D(kod == "sistem" ? std::string("ayarlar.dil.sistem") : "dil." + std::string(kod)));
    dil_ = secim(diller, QString::fromStdString(ayarlar.dil), &GenelSayfasi::dil_degisti);
    Secenekler temalar;
    for (const auto kod : tema::TERCIHLER)
        temalar.emplace_back(metin(kod), ceviri::D("ayarlar.tema." + std::string(kod)));
    tema_ = secim(temalar, QString::fromStdString(ayarlar.tema), &GenelSayfasi::tema_degisti);
    bildirimler_ = anahtar(ayarlar.bildirimler, &GenelSayfasi::bildirimler_degisti);
    auto* gorunum = panel("ayarlar.gorunum.bolum");
    gorunum->ekle(satir("ayarlar.dil", dil_));
    gorunum->ekle(satir("ayarlar.tema", tema_));
    gorunum->ekle(satir("ayarlar.bildirimler", bildirimler_));

    auto* log_ac = new bilesenler::Dugme(ceviri::D("ayarlar.log.ac"));
    connect(log_ac, &bilesenler::Dugme::clicked, this, &GenelSayfasi::log_klasoru_istendi);
    panel("ayarlar.destek.bolum")->ekle(satir("ayarlar.log", log_ac));

    bitir();
}

// An empty key gives a panel without a heading, as for the first one on the page.
bilesenler::Panel* GenelSayfasi::panel(std::string_view bolum_anahtari) {
    if (!bolum_anahtari.empty())
        duzen()->addWidget(iskelet::bolum(ceviri::D(bolum_anahtari)));
    auto* p = new bilesenler::Panel;
    duzen()->addWidget(p);
    return p;
}

bilesenler::Anahtar* GenelSayfasi::anahtar(bool acik, void (GenelSayfasi::*sinyal)(bool)) {
    auto* a = new bilesenler::Anahtar;
    // The value first, the connection after it: building the page reports nothing.
    a->setChecked(acik);
    if (sinyal != nullptr)
        connect(a, &bilesenler::Anahtar::toggled, this, sinyal);
    return a;
}

QComboBox* GenelSayfasi::secim(const Secenekler& secenekler, const QString& secili,
                               void (GenelSayfasi::*sinyal)(const QString&)) {
    auto* kutu = new QComboBox;
    for (const auto& [kod, gorunen] : secenekler)
        kutu->addItem(gorunen, kod);
    // findData gives -1 for a code that is not offered, and max turns that into 0, the first
    // entry. This happens before the connection, so the fallback is only shown, not reported as a
    // choice.
    kutu->setCurrentIndex(std::max(0, kutu->findData(secili)));
    // Sends the code kept as item data, not the visible label, which changes with the language.
    connect(kutu, &QComboBox::currentIndexChanged, this,
            [this, kutu, sinyal](int i) { emit(this->*sinyal)(kutu->itemData(i).toString()); });
    return kutu;
}

// The switch has already moved when this runs. If turning it on fails and the state cannot be read
// either, `simdi` stays at !true, so the switch returns to off.
void GenelSayfasi::baslangici_ayarla(bool acik) {
    if (korumali([acik] { sistem::baslangic::ayarla(acik); }))
        return;
    // The write failed (and was logged): show what Windows now holds, or the position before the flip when even
    // that cannot be read, rather than the user's wish.
    bool simdi = !acik;
    korumali([&] { simdi = sistem::baslangic::acik_mi(); });
    // Without the blocker, putting the switch back would emit toggled and start another write
    // through this same method.
    const QSignalBlocker sus(baslangic_);
    baslangic_->setChecked(simdi);
}

// Reads the state afresh on each call and picks one of two key pairs, so title and description
// always match.
void GenelSayfasi::gecmisi_yenile() {
    const bool acik = sistem::pencere::pano_gecmisi_acik();
    const std::string anahtar = acik ? "ayarlar.gecmis.acik" : "ayarlar.gecmis.kapali";
    gecmis_satiri_->baslik()->setText(ceviri::D(anahtar));
    gecmis_satiri_->aciklama()->setText(ceviri::D(anahtar + ".aciklama"));
    // The row was built with an empty description, so the label is shown explicitly now that it
    // has text.
    gecmis_satiri_->aciklama()->show();
}

// Touches only the notifications switch; the other controls keep their positions. The blocker
// stops the incoming value from going out again as `bildirimler_degisti`.
void GenelSayfasi::ayarlari_goster(const cekirdek::ayarlar::Ayarlar& ayarlar) {
    const QSignalBlocker sus(bildirimler_);
    bildirimler_->setChecked(ayarlar.bildirimler);
}

} // namespace ormivast::arayuz
