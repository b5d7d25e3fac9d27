/*
 * Watches the clipboard for findings and alerts when an AI target, or any window if her_yerde_ is
 * set, is in front. A clipboard change passes pano_karari and starts a worker under a new job
 * number; its result passes sonuc_karari and becomes bekleyen_. hedefi_denetle then tests the
 * foreground window, at once and by timer, until an alert is shown, and the card's signals lead to
 * maskele, geri_al or yoksay. The decisions are free functions that take their state as arguments;
 * the controller keeps the job number, the waiting findings and its own last write between the
 * steps.
 */
#include "ormivast/arayuz/tepsi.h"

#include "ormivast/arayuz/koruma.h"
#include "ormivast/arayuz/simgeler.h"
#include "ormivast/arayuz/uyari.h"
#include "ormivast/cekirdek/desenler.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/ceviri.h"
#include "ormivast/gunluk.h"
#include "ormivast/hatalar.h"
#include "ormivast/urun.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <set>
#include <system_error>

namespace ormivast::arayuz::tepsi {

namespace fs = std::filesystem;
namespace tespit = cekirdek::tespit;

namespace {

const gunluk::Gunlukcu& log() {
    static const gunluk::Gunlukcu l = gunluk::logger("ormivast.arayuz.tepsi");
    return l;
}

std::u32string u32(const QString& s) {
    return cekirdek::metin::utf16_den(
        {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())});
}

QString qs(std::u32string_view s) {
    return QString::fromStdU16String(cekirdek::metin::utf16_ya(s));
}

QString urun_adi() {
    return QString::fromUtf8(AD.data(), static_cast<qsizetype>(AD.size()));
}

// A Windows setting read whose failure must not travel further: logged once per setting, then `yedek`.
bool guvenli_oku(bool (*oku)(), bool yedek, std::atomic<bool>& bildirildi, const char* ne) {
    try {
        return oku();
    } catch (...) {
        // exchange returns the earlier value, so of several failures sharing one flag only the
        // first is logged, even across threads.
        if (!bildirildi.exchange(true))
            log().warning("%s unreadable (%s), default used", ne, yakalanan_tur());
        return yedek;
    }
}

// One receiver for the whole process; while it is empty, balloons go to the tray icon.
Denetci::BalonAlici& balon_alici() {
    static Denetci::BalonAlici alici;
    return alici;
}

} // namespace

// ---- Decisions ----

cekirdek::olaylar::Sayimlar tur_sayimlari(std::span<const tespit::Bulgu> bulgular) {
    // Counts in the order in which each kind first appears: kinds A, B, A give (A, 2), (B, 1).
    cekirdek::olaylar::Sayimlar sayimlar;
    for (const tespit::Bulgu& b : bulgular) {
        auto i = std::find_if(sayimlar.begin(), sayimlar.end(), [&](const auto& s) { return s.first == b.tur; });
        if (i == sayimlar.end())
            sayimlar.emplace_back(b.tur, 1);
        else
            ++i->second;
    }
    return sayimlar;
}

// The counts above become {'A': 2, 'B': 1}; no counts give {}.
std::string sayim_metni(const cekirdek::olaylar::Sayimlar& sayimlar) {
    std::string s = "{";
    for (std::size_t i = 0; i < sayimlar.size(); ++i) {
        if (i > 0)
            s += ", ";
        s += '\'';
        s += sayimlar[i].first;
        s += "': ";
        s += std::to_string(sayimlar[i].second);
    }
    s += '}';
    return s;
}

// The controller's own write is recognised first, so it is ignored even when the text is empty.
// Both values must be present for that: no text on the clipboard and nothing written yet means
// temizle, not yok_say.
PanoKarari pano_karari(const std::optional<QString>& metin, const std::optional<QString>& son_yazilan) {
    if (metin && son_yazilan && *metin == *son_yazilan)
        return PanoKarari::yok_say;
    if (!metin || metin->isEmpty())
        return PanoKarari::temizle;
    return PanoKarari::tara;
}

// A result counts only for the newest job: when job 4 ends while the counter is at 5, its findings
// belong to replaced text and are dropped. Pausing drops the current job's result as well.
SonucKarari sonuc_karari(int no, int is_no, bool duraklatildi, bool bulgu_var) {
    if (no != is_no || duraklatildi)
        return SonucKarari::dusur;
    return bulgu_var ? SonucKarari::bekle : SonucKarari::temizle;
}

AiHedefi ai_hedefi(const sistem::pencere::OnPlan& p,
                   const std::function<AdresCevabi(std::uintptr_t, const std::u16string&)>& sor) {
    const std::u32string yol = cekirdek::metin::utf16_den(p.yol);
    // For a browser the address query decides first. Not known yet: no target, marked as pending.
    // Known and read: its answer stands, even when it names no AI. Known but not read: the path
    // and title decide below, as for any other program.
    if (cekirdek::hedef::tarayici_mi(yol) && p.hwnd != 0) {
        const AdresCevabi c = sor(p.hwnd, p.baslik);
        if (!c.bilinen)
            return {std::nullopt, true};
        if (c.okundu)
            return {c.ai, false};
    }
    return {cekirdek::hedef::hedef(yol, cekirdek::metin::utf16_den(p.baslik)), false};
}

// A known target is enough by itself. The alert for all windows waits while an address is pending,
// since the answer may still supply a target to name.
bool uyarilsin_mi(const AiHedefi& h, bool her_yerde) {
    return h.ai.has_value() || (her_yerde && !h.bekleniyor);
}

bool pano_gecmisi_acik() {
    // Static, so the failure is logged once for the process and not at each call; each setting has
    // a flag of its own.
    static std::atomic<bool> bildirildi{false};
    return guvenli_oku(&sistem::pencere::pano_gecmisi_acik, false, bildirildi, "clipboard history setting");
}

bool gorev_cubugu_koyu_mu() {
    static std::atomic<bool> bildirildi{false};
    return guvenli_oku(&sistem::pencere::gorev_cubugu_koyu_mu, true, bildirildi, "taskbar theme setting");
}

// Pause outranks waiting findings. The names returned are keys of simgeler_ and endings of the
// tooltip text keys, so a new name needs an entry in both.
QString durum_adi(bool duraklatildi, bool bekleyen_var) {
    if (duraklatildi)
        return QStringLiteral("duraklatildi");
    return bekleyen_var ? QStringLiteral("bulgu") : QStringLiteral("etkin");
}

// ---- The controller ----

template <class... A> auto Denetci::koru(void (Denetci::*islev)(A...)) {
    // Wraps a member function as a slot that runs inside korumali, so an exception does not pass
    // through Qt's signal delivery. Arguments are taken by value and handed on to the member.
    return [this, islev](A... a) { korumali([&] { (this->*islev)(a...); }); };
}

Denetci::Denetci(fs::path veri_dizini) : Denetci(std::move(veri_dizini), {}) {}

// Both file paths are built from veri_dizini_, so that member must be declared ahead of them in
// the class: members are initialised in declaration order, not in the order written here.
Denetci::Denetci(fs::path veri_dizini, AdresKatmaniYukleyici adres_katmani)
    : QObject(nullptr), pano_(QGuiApplication::clipboard()), veri_dizini_(std::move(veri_dizini)),
      ayar_yolu_(veri_dizini_ / "ayarlar.json"), olay_yolu_(veri_dizini_ / "olaylar.jsonl") {
    kur(std::move(adres_katmani));
}

void Denetci::kur(AdresKatmaniYukleyici adres_katmani) {
    cekirdek::ayarlar::Yukleme yukleme = cekirdek::ayarlar::yukle(ayar_yolu_);
    ayarlar_ = std::move(yukleme.ayarlar);
    bozuk_ = yukleme.bozuk;
    kurallar_ = kurallari_kur();
    // The whole state exists before anything can call back.
    her_yerde_ = ayarlar_.her_yerde;

    kart_ = std::make_unique<uyari::UyariKarti>();
    connect(kart_.get(), &uyari::UyariKarti::maskele_istendi, this, koru(&Denetci::maskele));
    connect(kart_.get(), &uyari::UyariKarti::yoksayildi, this, koru(&Denetci::yoksay));
    connect(kart_.get(), &uyari::UyariKarti::geri_al_istendi, this, koru(&Denetci::geri_al));

    yoklama_ = new QTimer(this);
    yoklama_->setInterval(YOKLAMA_MS);
    connect(yoklama_, &QTimer::timeout, this, [this] { korumali([this] { hedefi_denetle(); }); });

    adres_ = adres_katmani ? new AdresSorgusu(std::move(adres_katmani), this) : new AdresSorgusu(this);
    connect(adres_, &AdresSorgusu::geldi, this, koru(&Denetci::adres_geldi));
    // The connection's context is adres_, so it ends with that object; without an application
    // object there is nothing to connect to.
    if (auto* uygulama = QCoreApplication::instance())
        connect(uygulama, &QCoreApplication::aboutToQuit, adres_, [this] { korumali([this] { adres_->kapat(); }); });

    // The tray icon sits on the taskbar, so the shields follow its theme, once, for the life of the process.
    simgeler_[QStringLiteral("etkin")] = simgeler::kalkan_simgesi(QStringLiteral("etkin"), gorev_cubugu_koyu_mu());
    simgeler_[QStringLiteral("bulgu")] = simgeler::kalkan_simgesi(QStringLiteral("uyari"), gorev_cubugu_koyu_mu());
    simgeler_[QStringLiteral("duraklatildi")] =
        simgeler::kalkan_simgesi(QStringLiteral("duraklatildi"), gorev_cubugu_koyu_mu());

    tepsi_ = new QSystemTrayIcon(this);
    tepsi_->setContextMenu(menu_kur());
    connect(tepsi_, &QSystemTrayIcon::activated, this, koru(&Denetci::tepsi_tiklandi));
    // Needs simgeler_ filled and tepsi_ created, and comes before show() so that the tray icon
    // appears with an image.
    durum_guncelle();
    tepsi_->show();
    // After show(), because a balloon needs a visible tray icon.
    if (bozuk_)
        uyari_balonu(ceviri::D("hata.ayarlar_bozuk"));

    // A zero timer fires only once the event loop runs, so the welcome window opens after
    // construction is complete.
    QTimer::singleShot(0, this, koru(&Denetci::ilk_acilis));
    // Only changes from here on: what the clipboard held at start is never scanned.
    connect(pano_, &QClipboard::dataChanged, this, koru(&Denetci::pano_degisti));
    ayar_imzasi_ = imza();

    izleyici_ = new QFileSystemWatcher(this);
    izleyici_->addPath(QString::fromStdU16String(veri_dizini_.u16string()));
}

Denetci::~Denetci() {
    // A scan cannot be interrupted: wait for each, and deliver nothing more.
    for (TespitIscisi* isci : isciler_) {
        QObject::disconnect(isci, nullptr, this, nullptr);
        // From here this loop alone deletes the worker. wait() has to precede the delete, because
        // destroying a QThread that is still running aborts the program.
        QObject::disconnect(isci, &QThread::finished, isci, &QObject::deleteLater);
        isci->wait();
        delete isci;
    }
    isciler_.clear();
    kart_.reset();
    // The icon refers to the menu, which it does not own.
    delete tepsi_;
    tepsi_ = nullptr;
    menu_.reset();
}

void Denetci::balon_yerine(BalonAlici alici) {
    balon_alici() = std::move(alici);
}

QMenu* Denetci::menu_kur() {
    menu_ = std::make_unique<QMenu>();
    return menu_.get();
}

// Call this after each change of bekleyen_ or duraklatildi_, or icon and tooltip keep the old
// state. durum_adi answers "bulgu" only when bekleyen_ holds a value, which is what makes the
// dereference below valid; other states count 0.
void Denetci::durum_guncelle() {
    const QString durum = durum_adi(duraklatildi_, bekleyen_.has_value());
    const int sayi = durum == QStringLiteral("bulgu") ? static_cast<int>(bekleyen_->bulgular.size()) : 0;
    tepsi_->setIcon(simgeler_[durum]);
    tepsi_->setToolTip(ceviri::D(("tepsi.ipucu." + durum).toStdString(), {ceviri::Alan("sayi", sayi)}));
}

std::optional<QString> Denetci::pano_metni() const {
    const QMimeData* veri = pano_->mimeData(QClipboard::Clipboard);
    // Content without text gives nullopt, which stays distinct from a text that is empty.
    if (!veri || !veri->hasText())
        return std::nullopt;
    return veri->text();
}

void Denetci::pano_degisti() {
    if (duraklatildi_)
        return;
    const std::optional<QString> metin = pano_metni();
    switch (pano_karari(metin, son_yazilan_)) {
    case PanoKarari::yok_say:
        return;
    case PanoKarari::temizle:
        // The number rises although no job starts: a scan still running for the earlier text
        // becomes stale, and sonuc_karari drops its result.
        ++is_no_;
        temizle();
        return;
    case PanoKarari::tara:
        ++is_no_;
        isci_baslat(*metin);
        return;
    }
}

void Denetci::isci_baslat(const QString& metin) {
    auto* isci = new TespitIscisi(is_no_, metin, kurallar_);
    connect(isci, &TespitIscisi::bitti, this, koru(&Denetci::tespit_bitti));
    connect(isci, &TespitIscisi::hata, this, koru(&Denetci::tespit_hatasi));
    // Connected ahead of deleteLater, so the worker leaves isciler_ before it is freed and the
    // destructor does not wait on a dead pointer.
    connect(isci, &QThread::finished, this, [this, isci] { isciler_.erase(isci); });
    connect(isci, &QThread::finished, isci, &QObject::deleteLater);
    isciler_.insert(isci);
    if (!isci->baslat()) {
        // No thread, so no signal will ever come: the job failed.
        isciler_.erase(isci);
        delete isci;
        log().error("worker thread not started");
        // Passing the current number gets the call past the stale-job test, so the user sees the
        // error balloon.
        tespit_hatasi(is_no_);
    }
}

void Denetci::tespit_bitti(int no, const QString& metin, const Bulgular& bulgular) {
    switch (sonuc_karari(no, is_no_, duraklatildi_, !bulgular.empty())) {
    case SonucKarari::dusur:
        return;
    case SonucKarari::temizle:
        temizle();
        return;
    case SonucKarari::bekle:
        break;
    }
    // Kinds and counts go to the log, not the text that was found.
    log().info("findings: %s", sayim_metni(tur_sayimlari(bulgular)));
    bekleyen_ = Bekleyen{metin, bulgular};
    durum_guncelle();
    // Tested at once, so a target already in front is alerted without waiting for an interval; the
    // timer starts only when this first test shows no alert.
    if (!hedefi_denetle())
        yoklama_->start();
}

void Denetci::tespit_hatasi(int no) {
    // A failure for text that has since been replaced stays silent.
    if (no == is_no_)
        uyari_balonu(ceviri::D("hata.tespit"));
}

// Returns true only when an alert was shown. With nothing waiting it stops the timer; with no
// suitable target it leaves the timer as it is, so polling goes on.
bool Denetci::hedefi_denetle() {
    if (!bekleyen_) {
        yoklama_->stop();
        return false;
    }
    const AiHedefi h = ai_hedefi(sistem::pencere::on_plan());
    if (!uyarilsin_mi(h, her_yerde_))
        return false;
    // Stopped before the card is shown, so the same findings do not raise a new alert at each
    // tick.
    yoklama_->stop();
    log().info("alert: target=%s", h.ai ? *h.ai : std::string_view("-"));
    // Kept for the later events: maskele, geri_al and yoksay report this target even when another
    // window is in front by then.
    bekleyen_hedef_ = h.ai;
    olay("uyari", h.ai, bekleyen_->bulgular);
    uyar(h.ai ? std::optional(ceviri::D("hedef." + std::string(*h.ai))) : std::nullopt);
    return true;
}

AiHedefi Denetci::ai_hedefi(const sistem::pencere::OnPlan& p) {
    // The qualifier reaches the free function, which the member of the same name hides.
    return tepsi::ai_hedefi(
        p, [this](std::uintptr_t hwnd, const std::u16string& baslik) { return adres_->bilinen(hwnd, baslik); });
}

void Denetci::adres_geldi() {
    // An address matters only while the timer is still looking for a target; once an alert was
    // shown or ignored, a late answer does nothing.
    if (bekleyen_ && yoklama_->isActive())
        hedefi_denetle();
}

void Denetci::uyar(const std::optional<QString>& hedef_adi) {
    // bekleyen_ must hold a value; hedefi_denetle and uyariyi_ac both test it before calling.
    const Bekleyen& b = *bekleyen_;
    // Masked on a copy of the mapping: the preview shows what Mask would write now and changes nothing.
    const QString onizleme = qs(cekirdek::maskele::maskele(u32(b.metin), b.bulgular, eslesme_).metin);
    kart_->uyar(hedef_adi.value_or(QString()), b.metin, b.bulgular, onizleme, pano_gecmisi_acik());
}

void Denetci::temizle() {
    bekleyen_.reset();
    yoklama_->stop();
    // A card that is not showing an alert is left as it is.
    if (kart_->uyari_acik())
        kart_->hide();
    durum_guncelle();
}

void Denetci::yaz(const QString& metin) {
    // Marked first: the change this write causes already finds it.
    son_yazilan_ = metin;
    pano_->setText(metin, QClipboard::Clipboard);
}

void Denetci::maskele() {
    if (!bekleyen_) {
        kart_->hide();
        return;
    }
    const std::optional<QString> simdiki = pano_metni();
    // The positions in the findings belong to the scanned text, so masking goes ahead only while
    // the clipboard still holds exactly that text. Otherwise the card says so and the clipboard is
    // left alone.
    if (!simdiki || *simdiki != bekleyen_->metin) {
        kart_->bilgi(ceviri::D("maskelendi.degisti.baslik"), ceviri::D("maskelendi.degisti.alt"));
        return;
    }
    // `b` owns the text and findings from here, because they are used after bekleyen_ is reset.
    // The optional still counts as set until that reset.
    const Bekleyen b = std::move(*bekleyen_);
    const std::u32string metin = u32(b.metin);
    cekirdek::maskele::Maskeli m = cekirdek::maskele::maskele(metin, b.bulgular, eslesme_);
    // The returned mapping replaces the one passed in, so the next masking starts from it.
    eslesme_ = std::move(m.eslesme);
    orijinal_ = b.metin;
    yaz(qs(m.metin));
    bekleyen_.reset();
    log().info("masked: %d values", static_cast<long long>(b.bulgular.size()));
    olay("maskele", bekleyen_hedef_, b.bulgular);
    // Counts distinct values, not findings: the same value found twice adds one. `bas` and `son`
    // are code point positions, `son` exclusive (3 and 8 cover five code points), so they are
    // applied to the UTF-32 text and not to the QString. The views borrow from `metin`, which has
    // to outlive the set.
    std::set<std::u32string_view> degerler;
    for (const tespit::Bulgu& f : b.bulgular)
        degerler.insert(std::u32string_view(metin).substr(f.bas, f.son - f.bas));
    kart_->maskelendi(static_cast<int>(degerler.size()));
    durum_guncelle();
}

void Denetci::geri_al() {
    // Undo writes only while the clipboard still holds the controller's last write; anything
    // copied since is kept. The original is forgotten in both cases, so a second undo changes
    // nothing.
    if (orijinal_ && pano_metni() == son_yazilan_) {
        const QString eski = *orijinal_;
        // yaz marks the restored text as the controller's own, so its sensitive values do not
        // raise the alert again.
        yaz(eski);
        olay("geri_al", bekleyen_hedef_);
    }
    orijinal_.reset();
    kart_->hide();
}

void Denetci::yoksay() {
    // Only the polling ends. bekleyen_ stays, so the tray keeps showing the findings and a click
    // can reopen the alert.
    yoklama_->stop();
    if (bekleyen_)
        olay("yoksay", bekleyen_hedef_, bekleyen_->bulgular);
}

void Denetci::uyariyi_ac() {
    if (!bekleyen_)
        return;
    // The target is worked out again for the window in front now and only names it on the card; no
    // event is written.
    const AiHedefi h = ai_hedefi(sistem::pencere::on_plan());
    uyar(h.ai ? std::optional(ceviri::D("hedef." + std::string(*h.ai))) : std::nullopt);
}

void Denetci::bildir(const QString& metin) {
    if (!ayarlar_.bildirimler)
        return;
    if (balon_alici())
        balon_alici()(urun_adi(), metin, QSystemTrayIcon::Information);
    else
        tepsi_->showMessage(urun_adi(), metin, simgeler_[QStringLiteral("etkin")]);
}

// Unlike bildir, this does not ask ayarlar_.bildirimler, so errors are shown with notifications
// switched off too.
void Denetci::uyari_balonu(const QString& metin) {
    if (balon_alici())
        balon_alici()(urun_adi(), metin, QSystemTrayIcon::Warning);
    else
        tepsi_->showMessage(urun_adi(), metin, QSystemTrayIcon::Warning);
}

void Denetci::ilk_acilis() {
    const PencereUreticileri& u = pencere_ureticileri();
    std::unique_ptr<QWidget> pencere;
    // The introduction comes first, until it has been seen. After that the news window opens when
    // the stored version is not empty and differs from SURUM. A maker that is not set opens
    // nothing.
    if (!ayarlar_.tanitim_goruldu) {
        if (u.tanitim)
            pencere = u.tanitim();
    } else if (!ayarlar_.son_surum.empty() && ayarlar_.son_surum != SURUM) {
        if (u.yenilikler)
            pencere = u.yenilikler(QString::fromUtf8(SURUM.data(), static_cast<qsizetype>(SURUM.size())));
    }
    if (!pencere)
        return;
    // The member keeps the window alive: show() returns at once, and the local pointer would
    // destroy the window at the end of this method.
    karsilama_ = std::move(pencere);
    karsilama_->show();
}

Denetci::Imza Denetci::imza() const {
    std::error_code hata;
    const fs::file_status durum = fs::status(ayar_yolu_, hata);
    // Tested before `hata`, because the library may set an error code for a missing file as well.
    // A missing file is a normal state here and gives nullopt; other errors are thrown.
    if (durum.type() == fs::file_type::not_found)
        return std::nullopt;
    if (hata)
        throw std::system_error(hata);
    const auto zaman = fs::last_write_time(ayar_yolu_);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(zaman.time_since_epoch()).count();
    return std::pair<std::int64_t, std::uintmax_t>(static_cast<std::int64_t>(ns), fs::file_size(ayar_yolu_));
}

KuralKumesi Denetci::kurallari_kur() const {
    // Const behind a shared pointer: worker threads can read the rules without a lock, and a set
    // that gets replaced lives on while someone still holds it.
    return std::make_shared<const std::vector<cekirdek::desenler::Kural>>(
        cekirdek::desenler::kurallari_kur(ayarlar_.kapali_turler, ayarlar_.sozluk));
}

void Denetci::olay(std::string_view tur, const cekirdek::hedef::Hedef& ai, std::span<const tespit::Bulgu> bulgular) {
    // A failed write is logged and goes no further, so the alert or masking that reports the event
    // carries on. Exceptions other than OsHatasi still reach the caller.
    try {
        cekirdek::olaylar::yaz(olay_yolu_, tur, ai ? std::optional<std::string>(std::string(*ai)) : std::nullopt,
                               tur_sayimlari(bulgular));
    } catch (const OsHatasi& e) {
        log().error("event not written: %s", e.what());
        return;
    }
    // Runs only after a successful write, and only for a window the user can see.
    if (pencere_ && pencere_->pencere()->isVisible())
        pencere_->olaylari_yenile();
}

// A double click goes to the settings window even while findings wait; a single click prefers the
// waiting alert. Other activation reasons do nothing.
void Denetci::tepsi_tiklandi(QSystemTrayIcon::ActivationReason neden) {
    if (neden == QSystemTrayIcon::DoubleClick)
        one_getir();
    else if (neden == QSystemTrayIcon::Trigger) {
        if (bekleyen_)
            uyariyi_ac();
        else
            one_getir();
    }
}

void Denetci::one_getir() {
    korumali([this] {
        if (!pencere_) {
            const PencereUreticileri& u = pencere_ureticileri();
            if (!u.ayarlar)
                return;
            pencere_ = u.ayarlar(ayarlar_, olay_yolu_, duraklatildi_);
            // The stored position is applied only when the window is created, so opening it again
            // keeps the place it was moved to.
            pencere_->konum_yukle(QString::fromStdString(ayarlar_.pencere));
        }
        QWidget* w = pencere_->pencere();
        w->showNormal();
        w->raise();
        w->activateWindow();
    });
}

void Denetci::cik(std::string_view sebep) {
    korumali([&] {
        // The reason is recorded before the exit is requested; exit only tells the event loop to
        // end, and control returns to the caller.
        gunluk::cikis(sebep);
        QCoreApplication::exit(0);
    });
}

void Denetci::yardim_ac(const QString& konu) {
    korumali([&] {
        if (!yardim_) {
            const PencereUreticileri& u = pencere_ureticileri();
            if (!u.yardim)
                return;
            yardim_ = u.yardim();
        }
        // The window is created once and reused; the topic is set before show(), so it appears on
        // the requested page.
        yardim_->konu_ac(konu);
        QWidget* w = yardim_->pencere();
        w->show();
        w->raise();
        w->activateWindow();
    });
}

} // namespace ormivast::arayuz::tepsi
