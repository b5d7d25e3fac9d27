/*
 * Implements clipboard text on the shared in-memory desktop. Both operations first wait until it
 * is not marked busy; yaz then works in one locked step, while oku reads from a copy.
 */
#include "ormivast/sistem/masaustu.h"
#include "ormivast/sistem/pano.h"

namespace ormivast::sistem::pano {

namespace {

constexpr long ERROR_CLIPBOARD_NOT_OPEN = 1418;

// Only looks at the busy mark: each try takes the desktop's lock briefly, and nothing is held
// during the waits or after the return.
void ac() {
    detail::ac([] {
        bool serbest = false;
        masaustu::duzenle([&](masaustu::Masaustu& m) { serbest = !m.pano_mesgul; });
        return serbest;
    });
}

} // namespace

void yaz(std::u16string_view metin) {
    ac();
    masaustu::duzenle([&](masaustu::Masaustu& m) {
        for (const char* cagri : {"GlobalAlloc", "GlobalLock"})
            if (const long kod = masaustu::hata_kodu(m, cagri))
                throw masaustu::os_hatasi(kod);
        // Emptied before the hand-over, so a failing hand-over leaves the clipboard empty.
        m.pano.reset();
        if (const long kod = masaustu::hata_kodu(m, "SetClipboardData"))
            throw masaustu::os_hatasi(kod);
        if (!m.pano_var)
            throw masaustu::os_hatasi(ERROR_CLIPBOARD_NOT_OPEN);
        m.pano = std::u16string(metin);
    });
}

std::optional<std::u16string> oku() {
    ac();
    const masaustu::Masaustu m = masaustu::durum();
    if (!m.pano || masaustu::hata_kodu(m, "GlobalLock") != 0)
        return std::nullopt;
    // Without a zero unit find gives npos, and substr returns the whole text.
    return m.pano->substr(0, m.pano->find(u'\0'));
}

} // namespace ormivast::sistem::pano
