#pragma once

// Which AI chat site a browser window shows, from its address bar, without ever blocking the UI thread.
//
// UI Automation calls block for as long as the browser is busy or hung, so they all run on a worker thread of this
// query: the address layer is loaded there, its reader made, used and released there. The UI thread only asks
// (`bilinen`, a cache lookup that never waits) and is told by `geldi` when a new answer has been stored. Only the
// key, whether an address was read and the AI target id come back; the address itself never leaves the worker.

#include "ormivast/cekirdek/hedef.h"
#include "ormivast/sistem/adres.h"

#include <QObject>
#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

class QThread;

namespace ormivast::arayuz {

// A window and its title. Switching tab or navigating changes the title, and so makes a new key.
struct AdresAnahtari {
    std::uintptr_t hwnd = 0;
    std::u16string baslik;

    friend auto operator<=>(const AdresAnahtari&, const AdresAnahtari&) = default;
};

// What the cache knows of a key.
struct AdresCevabi {
    bool bilinen = false;        // the key has an answer
    bool okundu = false;         // the first Edit control of the window held an address
    cekirdek::hedef::Hedef ai{}; // the AI target of that address; always nothing when `okundu` is false

    friend bool operator==(const AdresCevabi&, const AdresCevabi&) = default;
};

// Loads the address layer; called once, on the worker thread.
using AdresKatmaniYukleyici = std::function<std::unique_ptr<sistem::adres::AdresKatmani>()>;

class AdresSorgusu : public QObject {
    Q_OBJECT

public:
    // Starts the worker thread and queues its warm-up (loading the layer and making the reader takes about half a
    // second, so it is done at start-up rather than on the first alert). `yukle` is the real layer unless a test
    // passes its own.
    explicit AdresSorgusu(QObject* ebeveyn = nullptr);
    explicit AdresSorgusu(AdresKatmaniYukleyici yukle, QObject* ebeveyn = nullptr);
    // Stops the worker as `kapat` does when that has not happened yet.
    ~AdresSorgusu() override;

    AdresSorgusu(const AdresSorgusu&) = delete;
    AdresSorgusu& operator=(const AdresSorgusu&) = delete;

    // The cached answer of (hwnd, baslik). A key with no answer yet is sent to the worker once, and is not sent
    // again until its answer has arrived; until then the answer is unknown. After `kapat` the cache still answers,
    // and a key it does not hold stays unknown.
    AdresCevabi bilinen(std::uintptr_t hwnd, const std::u16string& baslik);

    // Ends the worker's event loop and waits for the thread at most 2000 ms. The worker then releases its UI
    // Automation objects and balances COM on its own thread. A worker still blocked in a read is left running
    // (a warning is logged): a running thread is never destroyed, the end of the process takes it along.
    void kapat();

signals:
    // An answer has just been stored; ask `bilinen` again.
    void geldi();
    // To the worker: read the address bar of this key's window.
    void sor(const ormivast::arayuz::AdresAnahtari& anahtar, QPrivateSignal);
    // To the worker: warm up. The first event its loop handles.
    void hazirla(QPrivateSignal);

private:
    class Isci;

    void bitti(const AdresAnahtari& anahtar, bool okundu, cekirdek::hedef::Hedef ai);

    struct Kayit {
        bool okundu;
        cekirdek::hedef::Hedef ai;
    };
    std::map<AdresAnahtari, Kayit> onbellek_;
    std::set<AdresAnahtari> bekleyen_;
    std::unique_ptr<QThread> thread_;
    std::unique_ptr<Isci> isci_;
    bool kapatildi_ = false;
};

} // namespace ormivast::arayuz
