/*
 * Lets tests drive a real Denetci and look inside it: DenetciErisimi forwards to its private
 * members, and DenetciOrtami prepares the process around it. SetUp installs the log, desktop,
 * balloon and window hooks before any controller exists, and TearDown destroys the controller
 * before taking them away. A test calls kur() first, since d(), kopyala() and karta_tikla()
 * dereference denetci_. Results are then read from the clipboard, the caught balloons, and the
 * event and log files in veri_.
 */
#pragma once

// A tray controller in one test process: a data folder of its own with the diagnostic log in it, the stand-in
// desktop with a text editor, a desktop AI application and a browser, the real QClipboard (offscreen), the real
// windows behind the window makers, and the balloons caught instead of shown.

#include "ormivast/arayuz/ayarlar_penceresi.h"
#include "ormivast/arayuz/tepsi.h"
#include "ormivast/arayuz/tepsi_pencereler.h"
#include "ormivast/arayuz/uyari.h"
#include "ormivast/cekirdek/olaylar.h"
#include "ormivast/gunluk.h"
#include "ormivast/sistem/masaustu.h"
#include "tests/gecici_klasor.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <QtCore/qtestsupport_core.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace ormivast::arayuz::tepsi {

// The tests' window on the controller's private state and operations.
struct DenetciErisimi {
    // A reference to the live member, like the other getters here that return one: copy the value
    // if it is to be compared after the controller has acted again.
    static const std::optional<Bekleyen>& bekleyen(const Denetci& d) { return d.bekleyen_; }
    static int is_no(const Denetci& d) { return d.is_no_; }
    static std::size_t isci_sayisi(const Denetci& d) { return d.isciler_.size(); }
    static bool yoklama_calisiyor(const Denetci& d) { return d.yoklama_->isActive(); }
    // −1 stands for a single-shot timer, so comparing with an interval also checks that the
    // polling repeats.
    static int yoklama_araligi(const Denetci& d) { return d.yoklama_->isSingleShot() ? -1 : d.yoklama_->interval(); }
    static uyari::UyariKarti& kart(Denetci& d) { return *d.kart_; }
    static TepsiGorunumu& tepsi(Denetci& d) { return *d.tepsi_; }
    static QString ipucu(const Denetci& d) { return d.tepsi_->simge()->toolTip(); }
    static const cekirdek::ayarlar::Ayarlar& ayarlar(const Denetci& d) { return d.ayarlar_; }
    static const Denetci::Imza& imza(const Denetci& d) { return d.ayar_imzasi_; }
    static std::size_t eslesme_boyu(const Denetci& d) { return d.eslesme_.size(); }
    static bool duraklatildi(const Denetci& d) { return d.duraklatildi_; }
    static bool her_yerde(const Denetci& d) { return d.her_yerde_; }
    static void kurallar(Denetci& d, KuralKumesi k) { d.kurallar_ = std::move(k); }
    // Writes the flag alone; no operation of the controller runs with it.
    static void duraklat(Denetci& d, bool acik) { d.duraklatildi_ = acik; }
    static void pano_degisti(Denetci& d) { d.pano_degisti(); }
    static void yaz(Denetci& d, const QString& m) { d.yaz(m); }
    static void adres_geldi(Denetci& d) { d.adres_geldi(); }
    static void maskele(Denetci& d) { d.maskele(); }
    static AyarlarPenceresi* pencere(Denetci& d) {
        // Null both when no settings window is held and when the one held is of another class.
        return d.pencere_ ? qobject_cast<AyarlarPenceresi*>(d.pencere_->pencere()) : nullptr;
    }
    static QWidget* yardim(Denetci& d) { return d.yardim_ ? d.yardim_->pencere() : nullptr; }
    static QWidget* karsilama(Denetci& d) { return d.karsilama_.get(); }
    static const QIcon& simge(Denetci& d, const QString& durum) { return d.simgeler_[durum]; }
    static void ayarlar_ac(Denetci& d, std::optional<int> sayfa) { d.ayarlari_ac(sayfa); }
    static void ayar_dosyasi_degisti(Denetci& d) { d.ayar_dosyasi_degisti(); }
};

} // namespace ormivast::arayuz::tepsi

namespace ormivast::test {

using Erisim = arayuz::tepsi::DenetciErisimi;

inline constexpr std::uintptr_t NOT_DEFTERI = 11, CLAUDE = 12;

struct Balon {
    QString baslik, metin;
    QSystemTrayIcon::MessageIcon simge;
};

class DenetciOrtami : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler is kept because TearDown has to hand the same one to birak.
        isleyici_ = gunluk::kur(veri_ / "uygulama.log");
        gunluk::detail::cikis_sifirla();
        sistem::masaustu::Masaustu m;
        m.pencereler[NOT_DEFTERI] = {u"C:\\Windows\\System32\\notepad.exe", u"notlar.txt - Notepad", {}, 0};
        m.pencereler[CLAUDE] = {
            u"C:\\Users\\u\\AppData\\Local\\AnthropicClaude\\app-1.0\\claude.exe", u"Claude", {}, 0};
        // The AI application starts in front; a test about the editor calls one_al(NOT_DEFTERI)
        // before copying.
        m.on_plan = CLAUDE;
        sistem::masaustu::kur(m);
        arayuz::tepsi::Denetci::balon_yerine(
            [this](const QString& b, const QString& t, QSystemTrayIcon::MessageIcon s) {
                balonlar_.push_back({b, t, s});
            });
        arayuz::pencere_ureticilerini_kur(arayuz::tepsi::gercek_pencere_ureticileri());
        // The clipboard is shared by the whole process, so text from an earlier test is removed
        // while no controller is there to react.
        pano()->clear();
    }
    void TearDown() override {
        // Goes first, so that nothing the controller does while closing meets an emptied hook.
        denetci_.reset();
        arayuz::pencere_ureticilerini_kur({});
        // Drops the callback that captured this fixture, which would otherwise be left with a
        // dangling pointer.
        arayuz::tepsi::Denetci::balon_yerine({});
        // Releases the log while veri_, the folder it lies in, still exists: members are destroyed
        // after TearDown.
        gunluk::birak(isleyici_);
        gunluk::detail::cikis_sifirla();
        sistem::masaustu::kur({});
    }

    static QClipboard* pano() { return QGuiApplication::clipboard(); }
    static QString pano_metni() { return pano()->text(); }

    arayuz::tepsi::Denetci& kur() {
        // On a second call the new controller is built before the old one is destroyed, so both
        // exist for a moment; reset denetci_ first where that matters.
        denetci_ = std::make_unique<arayuz::tepsi::Denetci>(veri_.yol());
        return *denetci_;
    }
    arayuz::tepsi::Denetci& d() { return *denetci_; }

    static void one_al(std::uintptr_t hwnd) {
        sistem::masaustu::duzenle([hwnd](sistem::masaustu::Masaustu& m) { m.on_plan = hwnd; });
    }
    // Copies `metin` and waits until its scan has been handled.
    void kopyala(const QString& metin) {
        pano()->setText(metin);
        // Waiting runs the event loop, which lets the workers' results arrive, for up to 10
        // seconds. It also passes at once if the copy started no worker. A failure leaves only
        // this helper, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitFor([this] { return Erisim::isci_sayisi(*denetci_) == 0; }, 10000));
    }
    // A button of the alert card, by its object name.
    void karta_tikla(const char* ad) {
        auto* b = Erisim::kart(*denetci_).findChild<QAbstractButton*>(QString::fromLatin1(ad));
        ASSERT_NE(b, nullptr) << ad;
        b->click();
    }
    std::vector<cekirdek::olaylar::Kayit> olay_kayitlari() const {
        auto k = cekirdek::olaylar::oku(veri_ / "olaylar.jsonl");
        // Reverses the order oku returns; olay_turleri lists the types in this same order.
        std::reverse(k.begin(), k.end());
        return k;
    }
    std::vector<std::string> olay_turleri() const {
        std::vector<std::string> t;
        for (const auto& k : olay_kayitlari())
            t.push_back(k.olay);
        return t;
    }
    int gunlukte(std::string_view parca) const {
        const std::string g = dosya_oku(veri_ / "uygulama.log");
        int n = 0;
        // Moving on by one character counts overlapping matches: "aa" is found twice in "aaa".
        for (auto i = g.find(parca); i != std::string::npos; i = g.find(parca, i + 1))
            ++n;
        return n;
    }

    // Declared first and so destroyed last, after the members that may use files in it.
    GeciciKlasor veri_;
    std::shared_ptr<gunluk::Isleyici> isleyici_;
    std::vector<Balon> balonlar_;
    std::unique_ptr<arayuz::tepsi::Denetci> denetci_;
};

} // namespace ormivast::test
