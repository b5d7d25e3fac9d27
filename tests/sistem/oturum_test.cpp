/*
 * Checks how Windows messages are judged to be the end of a session or a request to close.
 * mesaj_yap fills a message, adres turns it into an untyped pointer, and oturum_sonu and
 * kapat_istegi read the fields back through that pointer. The message must therefore outlive the
 * call that reads it.
 */
#include "ormivast/sistem/oturum.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string_view>
#include <vector>

namespace ormivast::sistem::oturum {
namespace {

TEST(Oturum, OturumSonuKararlari) {
    constexpr std::intptr_t hepsi = -1;                          // every bit of lParam
    constexpr std::intptr_t cikis_biti = std::intptr_t{1} << 31; // ENDSESSION_LOGOFF
    struct Durum {
        std::uint32_t kod;
        std::uintptr_t wparam;
        std::intptr_t lparam;
        std::optional<std::string_view> beklenen;
    };
    // Once wParam confirms the end, the lowest bit of lParam decides: hepsi has it and gives
    // "kurulum", while hepsi - 1 has all the other bits and gives "oturum_kapanisi". With wParam 0
    // the session goes on, so lParam no longer matters.
    for (const Durum& d : std::vector<Durum>{
             {WM_ENDSESSION, 1, 1, "kurulum"},
             {WM_ENDSESSION, 1, hepsi, "kurulum"},
             {WM_ENDSESSION, 1, 0, "oturum_kapanisi"},
             {WM_ENDSESSION, 1, cikis_biti, "oturum_kapanisi"},
             {WM_ENDSESSION, 1, hepsi - 1, "oturum_kapanisi"},
             {WM_ENDSESSION, 0xFFFF'FFFF, 0, "oturum_kapanisi"}, // any non-zero wParam confirms
             {WM_ENDSESSION, 0, 0, std::nullopt},
             {WM_ENDSESSION, 0, 1, std::nullopt},
             {WM_ENDSESSION, 0, hepsi, std::nullopt},
             {0x11, 1, 1, std::nullopt}, // WM_QUERYENDSESSION
             {WM_CLOSE, 1, 1, std::nullopt},
             {0, 0, 0, std::nullopt},
         }) {
        const Mesaj m = mesaj_yap(d.kod, d.wparam, d.lparam);
        EXPECT_EQ(oturum_sonu(adres(m)), d.beklenen) << d.kod << " " << d.wparam << " " << d.lparam;
    }
}

TEST(Oturum, KapatIstegiYalnizMesajNumarasinaBakar) {
    // 16 is WM_CLOSE and 22 below is WM_ENDSESSION. The temporary message lives until the full
    // expression ends, so the pointer stays valid during the call.
    EXPECT_TRUE(kapat_istegi(adres(mesaj_yap(16))));
    EXPECT_TRUE(kapat_istegi(adres(mesaj_yap(16, 5, -1))));
    EXPECT_FALSE(kapat_istegi(adres(mesaj_yap(22, 1, 1))));
    EXPECT_FALSE(kapat_istegi(adres(mesaj_yap(0x0112)))); // WM_SYSCOMMAND
}

TEST(Oturum, MesajYapWindowsunVerdigiGibi) {
    const Mesaj m = mesaj_yap(22, 1);
    EXPECT_EQ(m.hWnd, nullptr);
    EXPECT_EQ(m.message, 22u);
    EXPECT_EQ(m.wParam, 1u);
    EXPECT_EQ(m.lParam, 0);
    EXPECT_EQ(m.time, 0u);
    EXPECT_EQ(m.pt.x, 0);
    EXPECT_EQ(m.pt.y, 0);
    // The pointer must lead to the message itself, not to a copy.
    EXPECT_EQ(adres(m), static_cast<const void*>(&m));
    EXPECT_EQ(oturum_sonu(adres(mesaj_yap(22, 1, 1))), "kurulum");
    EXPECT_EQ(oturum_sonu(adres(m)), "oturum_kapanisi");
    EXPECT_EQ(oturum_sonu(adres(mesaj_yap(22))), std::nullopt);
}

} // namespace
} // namespace ormivast::sistem::oturum
