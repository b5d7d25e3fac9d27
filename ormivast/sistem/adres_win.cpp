/*
 * Reads the address bar through UI Automation's COM interfaces. The reader makes one client and
 * one Edit condition when constructed and reuses them for each read, which goes from window to
 * element to value pattern and turns failing HRESULTs into UiaHatasi. COM must be initialised on
 * the thread before a reader is made, and the reader dropped before the balancing `com_birak`,
 * since its destructor still calls Release.
 */
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <ole2.h>
#include <windows.h>
// The UI Automation GUIDs are defined in this one translation unit.
#include "ormivast/sistem/adres.h"
#include "ormivast/sistem/win_hatasi.h"

#include <initguid.h>
#include <uiautomation.h>
#include <utility>

namespace ormivast::sistem::adres {

namespace {

// Owns one COM reference and releases it when the scope ends, on the thread that holds it.
template <class T> class Com {
public:
    Com() = default;
    ~Com() { birak(); }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Gives the slot for an out-parameter. A reference already held is released first, or
    // overwriting the pointer would leak it.
    T** yaz() {
        birak();
        return &p_;
    }

private:
    void birak() {
        if (p_)
            std::exchange(p_, nullptr)->Release();
    }
    T* p_ = nullptr;
};

void denetle(HRESULT hr) {
    if (FAILED(hr)) {
        const auto kod = static_cast<unsigned long>(hr);
        throw UiaHatasi(static_cast<long>(kod), detail::hata_metni(kod));
    }
}

class UiaOkuyucu final : public AdresOkuyucu {
public:
    UiaOkuyucu() {
        denetle(CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER, IID_IUIAutomation,
                                 reinterpret_cast<void**>(uia_.yaz())));
        // VT_I4 owns no memory, so the variant needs no VariantClear.
        VARIANT tur;
        VariantInit(&tur);
        tur.vt = VT_I4;
        tur.lVal = UIA_EditControlTypeId;
        // If this throws, the already constructed `uia_` member still releases the client.
        denetle(uia_->CreatePropertyCondition(UIA_ControlTypePropertyId, tur, edit_.yaz()));
    }

    std::optional<std::u16string> oku(std::uintptr_t hwnd) override {
        Com<IUIAutomationElement> pencere;
        denetle(uia_->ElementFromHandle(reinterpret_cast<UIA_HWND>(hwnd), pencere.yaz()));
        Com<IUIAutomationElement> kutu;
        denetle(pencere->FindFirst(TreeScope_Descendants, edit_.get(), kutu.yaz()));
        // FindFirst succeeds with a null element when nothing matches, so a missing bar is not an
        // error.
        if (!kutu)
            return std::nullopt;
        Com<IUnknown> desen;
        denetle(kutu->GetCurrentPattern(UIA_ValuePatternId, desen.yaz()));
        if (!desen)
            return std::nullopt;
        Com<IUIAutomationValuePattern> deger;
        denetle(desen->QueryInterface(IID_IUIAutomationValuePattern, reinterpret_cast<void**>(deger.yaz())));
        BSTR metin = nullptr;
        denetle(deger->get_CurrentValue(&metin));
        // A null BSTR means an empty string, so it gives empty text, not nothing. SysStringLen
        // reads the stored length, so embedded zeros are kept.
        std::u16string sonuc(reinterpret_cast<const char16_t*>(metin), metin ? SysStringLen(metin) : 0);
        SysFreeString(metin);
        return sonuc;
    }

private:
    // Declared first, released last: the condition belongs to the client.
    Com<IUIAutomation> uia_;
    Com<IUIAutomationCondition> edit_;
};

} // namespace

namespace detail {

long com_ilklendir() {
    return CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}
void com_birak() {
    CoUninitialize();
}
std::unique_ptr<AdresOkuyucu> okuyucu_yap() {
    return std::make_unique<UiaOkuyucu>();
}
std::string hata_metni(unsigned long hr) {
    return sistem::detail::win_mesaji(hr);
}

} // namespace detail

} // namespace ormivast::sistem::adres
