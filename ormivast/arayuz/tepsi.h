#pragma once

// The tray controller: the one object that holds the state of the tray role. It hears every clipboard change,
// scans the text on a detection worker of its own, keeps the findings pending until an AI chat window is in front
// (or any window, with alert-everywhere on), records the event and raises the alert card with a preview masked by
// the process's placeholder mapping, and answers the card's Mask, Undo and Ignore.
//
// The decisions of that flow are plain functions, declared first; the controller wires Qt's signals to them.

#include "ormivast/arayuz/adres_sorgusu.h"
#include "ormivast/arayuz/isci.h"
#include "ormivast/arayuz/pencere_arayuzleri.h"
#include "ormivast/cekirdek/ayarlar.h"
#include "ormivast/cekirdek/hedef.h"
#include "ormivast/cekirdek/maskele.h"
#include "ormivast/cekirdek/olaylar.h"
#include "ormivast/sistem/pencere.h"

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>

class QClipboard;
class QFileSystemWatcher;
class QMenu;
class QTimer;

namespace ormivast::arayuz::uyari {
class UyariKarti;
}

namespace ormivast::arayuz::tepsi {

// Interval of the foreground poll, which runs only while findings wait for an AI window.
inline constexpr int YOKLAMA_MS = 150;

// ---- Decisions ----

// The number of findings per type id, types in the order in which each first occurs among `bulgular`.
cekirdek::olaylar::Sayimlar tur_sayimlari(std::span<const cekirdek::tespit::Bulgu> bulgular);

// The counts as the log writes them, a map literal with quoted type ids: {'eposta': 2, 'iban': 1}.
std::string sayim_metni(const cekirdek::olaylar::Sayimlar& sayimlar);

// What a clipboard change asks for, once it is known that protection is not paused.
enum class PanoKarari {
    yok_say, // the controller's own last write: no job
    temizle, // no text or an empty one: a new job number, and the pending alert ends
    tara,    // a new job number and a scan
};
PanoKarari pano_karari(const std::optional<QString>& metin, const std::optional<QString>& son_yazilan);

// What a job's result asks for.
enum class SonucKarari {
    dusur,   // stale (not the latest job) or protection paused
    temizle, // a clean copy: the pending alert ends
    bekle,   // findings: they become the pending alert
};
SonucKarari sonuc_karari(int no, int is_no, bool duraklatildi, bool bulgu_var);

// The AI target of the window in front, and whether a browser's address answer is still awaited.
struct AiHedefi {
    cekirdek::hedef::Hedef ai;
    bool bekleniyor = false;

    friend bool operator==(const AiHedefi&, const AiHedefi&) = default;
};

// For a known browser with a window handle, the address query's answer decides (`sor` is its cache lookup): none
// yet means awaited; a read address gives its target, even none, whatever the title says; an unreadable one leaves
// it to the executable and the title, as for every other window.
AiHedefi ai_hedefi(const sistem::pencere::OnPlan& p,
                   const std::function<AdresCevabi(std::uintptr_t, const std::u16string&)>& sor);

// Whether the alert is raised for that window: an AI chat always; any other window only with alert-everywhere on
// and no address answer awaited.
bool uyarilsin_mi(const AiHedefi& h, bool her_yerde);

// The two Windows settings read on the tray path, which must never end the start-up or an alert: a registry
// failure other than a missing value is logged once (by its type name) and gives false for clipboard history and
// true for a dark taskbar.
bool pano_gecmisi_acik();
bool gorev_cubugu_koyu_mu();

// The tray state shown by the icon: paused wins over findings.
QString durum_adi(bool duraklatildi, bool bekleyen_var);

// ---- The controller ----

// The pending alert: the text a worker scanned (not a later read of the clipboard) and its findings.
struct Bekleyen {
    QString metin;
    Bulgular bulgular;
};

class Denetci : public QObject {
    Q_OBJECT

public:
    // Builds the controller for the data folder `veri_dizini`, which exists. A settings file or folder that cannot
    // be read for another reason than being missing or broken leaves the constructor as that error.
    explicit Denetci(std::filesystem::path veri_dizini);
    // The same with the address layer loader of the address query (tests pass their own).
    Denetci(std::filesystem::path veri_dizini, AdresKatmaniYukleyici adres_katmani);
    // Waits for the detection workers still running, then releases them with the card, the menu and the windows.
    ~Denetci() override;

    Denetci(const Denetci&) = delete;
    Denetci& operator=(const Denetci&) = delete;

    // Brings the main window forward (the tray menu's Open, a left click, a second start).
    void one_getir();
    // Records the exit reason and quits the event loop.
    void cik(std::string_view sebep);
    // Opens the help window on a topic.
    void yardim_ac(const QString& konu = QStringLiteral("01-baslarken"));

    // Where warning and information balloons go: the tray icon's showMessage unless a test has put its own
    // receiver in place (an empty function puts the tray icon back).
    using BalonAlici = std::function<void(const QString& baslik, const QString& metin, QSystemTrayIcon::MessageIcon)>;
    static void balon_yerine(BalonAlici alici);

private:
    friend struct DenetciErisimi; // the tests' window on the private state

    void kur(AdresKatmaniYukleyici adres_katmani);

    QMenu* menu_kur();
    void durum_guncelle();
    std::optional<QString> pano_metni() const;
    void pano_degisti();
    void tespit_bitti(int no, const QString& metin, const Bulgular& bulgular);
    void tespit_hatasi(int no);
    bool hedefi_denetle();
    AiHedefi ai_hedefi(const sistem::pencere::OnPlan& p);
    void adres_geldi();
    void uyar(const std::optional<QString>& hedef_adi);
    void temizle();
    void yaz(const QString& metin);
    void maskele();
    void geri_al();
    void yoksay();
    void uyariyi_ac();
    void bildir(const QString& metin);
    void uyari_balonu(const QString& metin);
    void ilk_acilis();
    using Imza = std::optional<std::pair<std::int64_t, std::uintmax_t>>;
    Imza imza() const;
    KuralKumesi kurallari_kur() const;
    void olay(std::string_view tur, const cekirdek::hedef::Hedef& ai = std::nullopt,
              std::span<const cekirdek::tespit::Bulgu> bulgular = {});
    void tepsi_tiklandi(QSystemTrayIcon::ActivationReason neden);
    // Starts a worker for the latest job; a worker the system cannot start fails that job.
    void isci_baslat(const QString& metin);
    // A slot that runs `islev` through the guard, so no failure leaves the event loop's call.
    template <class... A> auto koru(void (Denetci::*islev)(A...));

    QClipboard* pano_ = nullptr;
    std::filesystem::path veri_dizini_;
    std::filesystem::path ayar_yolu_;
    std::filesystem::path olay_yolu_;
    cekirdek::ayarlar::Ayarlar ayarlar_;
    KuralKumesi kurallar_;
    std::unique_ptr<AyarlarPenceresiArayuzu> pencere_;
    std::unique_ptr<YardimPenceresiArayuzu> yardim_;
    cekirdek::maskele::Eslesme eslesme_;
    std::optional<Bekleyen> bekleyen_;
    std::optional<QString> orijinal_;
    std::optional<QString> son_yazilan_;
    bool duraklatildi_ = false;
    bool her_yerde_ = false;
    cekirdek::hedef::Hedef bekleyen_hedef_;
    int is_no_ = 0;
    std::set<TespitIscisi*> isciler_;
    std::unique_ptr<uyari::UyariKarti> kart_;
    QTimer* yoklama_ = nullptr;
    AdresSorgusu* adres_ = nullptr;
    std::map<QString, QIcon> simgeler_;
    QSystemTrayIcon* tepsi_ = nullptr;
    Imza ayar_imzasi_;
    QFileSystemWatcher* izleyici_ = nullptr;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QWidget> karsilama_;
    bool bozuk_ = false;
};

} // namespace ormivast::arayuz::tepsi
