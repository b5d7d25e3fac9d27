#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include "ormivast/sistem/pano.h"
#include "ormivast/sistem/win_hatasi.h"

#include <vector>
#include <windows.h>

namespace ormivast::sistem::pano {

namespace {

constexpr UINT CF_UNICODETEXT_ = 13;
constexpr UINT GMEM_MOVEABLE_ = 2;

// Closes the clipboard when the scope ends, on every path.
struct AcikPano {
    AcikPano() {
        detail::ac([] { return OpenClipboard(nullptr) != FALSE; });
    }
    ~AcikPano() { CloseClipboard(); }
    AcikPano(const AcikPano&) = delete;
    AcikPano& operator=(const AcikPano&) = delete;
};

// The process's own copy of the text, zeroed when the scope ends (after the clipboard is closed, since it is
// declared first).
struct YerelKopya {
    std::vector<char16_t> birimler;
    explicit YerelKopya(std::u16string_view metin) : birimler(metin.begin(), metin.end()) { birimler.push_back(0); }
    ~YerelKopya() { SecureZeroMemory(birimler.data(), bayt()); }
    YerelKopya(const YerelKopya&) = delete;
    YerelKopya& operator=(const YerelKopya&) = delete;
    SIZE_T bayt() const { return birimler.size() * sizeof(char16_t); }
};

// A block that has not reached the clipboard: zeroed (when it can be locked) and freed.
void sifirla_ve_birak(HGLOBAL blok, SIZE_T bayt) {
    if (void* p = GlobalLock(blok)) {
        SecureZeroMemory(p, bayt);
        GlobalUnlock(blok);
    }
    GlobalFree(blok);
}

} // namespace

void yaz(std::u16string_view metin) {
    YerelKopya kopya(metin);
    const SIZE_T bayt = kopya.bayt();
    AcikPano pano;
    HGLOBAL blok = GlobalAlloc(GMEM_MOVEABLE_, bayt);
    if (!blok)
        throw sistem::detail::win_hatasi(GetLastError());
    void* hedef = GlobalLock(blok);
    if (!hedef) {
        const DWORD kod = GetLastError();
        sifirla_ve_birak(blok, bayt);
        throw sistem::detail::win_hatasi(kod);
    }
    CopyMemory(hedef, kopya.birimler.data(), bayt);
    GlobalUnlock(blok);
    EmptyClipboard();
    if (!SetClipboardData(CF_UNICODETEXT_, blok)) {
        const DWORD kod = GetLastError();
        sifirla_ve_birak(blok, bayt);
        throw sistem::detail::win_hatasi(kod);
    }
    // The block now belongs to the clipboard.
}

std::optional<std::u16string> oku() {
    AcikPano pano;
    HANDLE blok = GetClipboardData(CF_UNICODETEXT_);
    if (!blok)
        return std::nullopt;
    const auto* p = static_cast<const char16_t*>(GlobalLock(blok));
    if (!p)
        return std::nullopt;
    // Unlocked on every path, also when the copy cannot be allocated.
    struct Kilitli {
        HANDLE blok;
        ~Kilitli() { GlobalUnlock(blok); }
    } kilitli{blok};
    // Another program may have left out the terminating zero: never read past the block.
    const SIZE_T azami = GlobalSize(blok) / sizeof(char16_t);
    SIZE_T n = 0;
    while (n < azami && p[n] != 0)
        ++n;
    return std::u16string(p, n);
}

} // namespace ormivast::sistem::pano
