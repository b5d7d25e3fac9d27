// The settings window's four pages filled in: sample settings, a stand-in desktop with clipboard history and start
// with Windows on, and a fixture event log of the last days. Each page at 1280 × 800 and at the size the window
// first opens with; the Activity page also without any event, the Custom terms page also after a failed store.

#include "ormivast/arayuz/ayarlar_penceresi.h"
#include "ormivast/cekirdek/olaylar.h"
#include "ormivast/sistem/baslangic.h"
#include "ormivast/sistem/masaustu.h"
#include "sahne.h"

#include <QDir>
#include <string>

namespace ormivast::ekran {

namespace {

namespace fs = std::filesystem;
namespace olaylar = cekirdek::olaylar;

fs::path klasor() {
    return fs::path(QDir::tempPath().toStdString()) / "ormivast-ekran-sayfalar";
}

// A week of use: alerts in several chats, masks, an ignore, an undo, a restore and the MCP role's work, newest
// last in the file as the program appends.
fs::path ornek_gunluk() {
    const fs::path yol = klasor() / "olaylar.jsonl";
    fs::create_directories(klasor());
    fs::remove(yol);
    struct Satir {
        int dakika_once;
        const char* olay;
        const char* hedef;
        olaylar::Sayimlar turler;
    };
    const Satir satirlar[] = {
        {9 * 1440, "uyari", "claude", {{"eposta", 3}}},
        {5 * 1440, "uyari", "chatgpt", {{"api_anahtari", 1}, {"eposta", 2}}},
        {5 * 1440 - 1, "maskele", "chatgpt", {{"api_anahtari", 1}, {"eposta", 2}}},
        {3 * 1440, "uyari", "gemini", {{"iban", 1}, {"tckn", 1}}},
        {3 * 1440 - 2, "yoksay", "gemini", {}},
        {2 * 1440, "maskele", "mcp", {{"ozel", 4}, {"eposta", 1}}},
        {1440, "uyari", "copilot", {{"gizli", 2}, {"ozel_anahtar", 1}}},
        {1439, "maskele", "copilot", {{"gizli", 2}, {"ozel_anahtar", 1}}},
        {1438, "geri_al", "copilot", {}},
        {300, "uyari", "claude", {{"kredi_karti", 1}, {"ozel", 2}, {"eposta", 1}}},
        {299, "maskele", "claude", {{"kredi_karti", 1}, {"ozel", 2}, {"eposta", 1}}},
        {120, "geri_coz", nullptr, {}},
        {30, "geri_coz", "mcp", {}},
        {5, "uyari", "claude", {{"token", 1}, {"api_anahtari", 2}}},
    };
    const auto simdi = olaylar::simdi();
    for (const Satir& s : satirlar)
        olaylar::yaz(yol, s.olay, s.hedef ? std::optional<std::string>(s.hedef) : std::nullopt, s.turler,
                     simdi - std::chrono::minutes(s.dakika_once));
    return yol;
}

std::unique_ptr<arayuz::AyarlarPenceresi> pencere(bool olaylarla) {
    sistem::masaustu::duzenle([](sistem::masaustu::Masaustu& m) {
        m.kayit[u"Software\\Microsoft\\Clipboard"][u"EnableClipboardHistory"] = {
            sistem::masaustu::KayitTuru::Dword, {}, 1};
    });
    sistem::baslangic::ayarla(true);
    cekirdek::ayarlar::Ayarlar a;
    a.kapali_turler = {"tckn"};
    a.sozluk = {"Acme Corporation", "Project Falcon", "Şahin Lojistik", "ZX-Terminal"};
    a.dil = "tr";
    a.tema = "koyu";
    const fs::path yol = olaylarla ? ornek_gunluk() : klasor() / "yok" / "olaylar.jsonl";
    return std::make_unique<arayuz::AyarlarPenceresi>(a, yol, false);
}

std::unique_ptr<QWidget> sayfa(int i, bool buyuk, bool olaylarla = true) {
    auto p = pencere(olaylarla);
    p->konum_yukle({});
    if (buyuk)
        p->resize(1280, 800);
    p->sayfa_goster(i);
    return p;
}

const bool kayitli = [] {
    for (int i = 0; i < 4; ++i) {
        kaydet("ayarlar_sayfasi_" + std::to_string(i) + "_1280x800", [i](const Ortam&) { return sayfa(i, true); });
        kaydet("ayarlar_sayfasi_" + std::to_string(i) + "_ilk", [i](const Ortam&) { return sayfa(i, false); });
    }
    kaydet("ayarlar_sayfasi_3_bos", [](const Ortam&) { return sayfa(3, false, false); });
    // The save-status line at the right under the editor, here after a store that failed.
    kaydet("ayarlar_sayfasi_2_hata", [](const Ortam&) {
        auto p = sayfa(2, false);
        static_cast<arayuz::AyarlarPenceresi*>(p.get())->sozluk_kaydedilemedi();
        return p;
    });
    return true;
}();

} // namespace

} // namespace ormivast::ekran
