#pragma once

// Reading a browser window's address bar through UI Automation. The address bar is the first Edit control under
// the window: toolbars come before page content in the pre-order walk, so the search stops at the bar and never
// reaches an edit field of the page.
//
// Everything here belongs to one thread, which is never the UI thread (a read blocks while the browser is busy):
// the layer is loaded there, the reader is made, used and dropped there, and COM is balanced there. The interfaces
// let the address query be tested with a fake.
//
// The UI Automation interfaces are bound when the program is built; nothing is generated or loaded at run time, so
// there is no cache folder that someone else could fill with code.

#include "ormivast/hatalar.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ormivast::sistem::adres {

// COM cannot be initialised on the thread. The code is the HRESULT.
class ComHatasi : public OsHatasi {
public:
    using OsHatasi::OsHatasi;
    const char* tur_adi() const noexcept override { return "ComHatasi"; }
};

// A UI Automation call failed: the client or its condition could not be made, or a read call failed (for example
// for a window that has closed). The code is the HRESULT.
class UiaHatasi : public OsHatasi {
public:
    using OsHatasi::OsHatasi;
    const char* tur_adi() const noexcept override { return "UiaHatasi"; }
};

// RPC_E_CHANGED_MODE: the thread is already initialised in another mode.
inline constexpr unsigned long DEGISMIS_KIP = 0x80010106UL;

class AdresOkuyucu {
public:
    virtual ~AdresOkuyucu() = default;
    // The value of the first descendant Edit control of window `hwnd`, unchanged (possibly empty); nothing when the
    // window has no Edit control or it has no value pattern. A failing UI Automation call raises UiaHatasi.
    virtual std::optional<std::u16string> oku(std::uintptr_t hwnd) = 0;
};

// The UI Automation layer of the thread that loaded it. Loading initialises COM apartment-threaded once; every
// successful initialisation is counted and balanced by `com_bitir`, on the same thread.
class AdresKatmani {
public:
    virtual ~AdresKatmani() = default;
    // Initialises COM apartment-threaded once more. DEGISMIS_KIP (the thread is already in another mode, and
    // COM is usable) is ignored and not counted; any other failure raises ComHatasi.
    virtual void com_baslat() = 0;
    // One CoUninitialize per counted initialisation; a second call does nothing. Drop every reader first.
    virtual void com_bitir() = 0;
    // A reader on this thread. Raises UiaHatasi when the client or its Edit condition cannot be made.
    virtual std::unique_ptr<AdresOkuyucu> okuyucu_yap() = 0;
};

// Loads the layer on the calling thread (COM initialised as `com_baslat` does). Raises ComHatasi on failure. The
// layer must be destroyed on the same thread; destroying it balances what `com_bitir` has not.
std::unique_ptr<AdresKatmani> yukle();

namespace detail {
// The platform's side, used by the common layer: CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED) as an HRESULT,
// CoUninitialize, the reader, and the system's message text for an HRESULT.
long com_ilklendir();
void com_birak();
std::unique_ptr<AdresOkuyucu> okuyucu_yap();
std::string hata_metni(unsigned long hr);
} // namespace detail

} // namespace ormivast::sistem::adres
