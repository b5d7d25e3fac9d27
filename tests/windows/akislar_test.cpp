// The standard streams while the protocol holds them, as Win32 code sees them: what is written through the
// process's standard output handle lands on the standard error, its standard input handle reads the null device,
// and both lead back to the original streams afterwards.

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include "ormivast/isletim.h"
#include "tests/gecici_klasor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <string>
#include <windows.h>

namespace {

using ormivast::test::dosya_oku;
using ormivast::test::dosya_yaz;

// Writes through a standard handle as Win32 code would, bypassing the C run time.
bool tutamactan_yaz(DWORD hangi, std::string_view s) {
    DWORD yazilan = 0;
    return WriteFile(GetStdHandle(hangi), s.data(), static_cast<DWORD>(s.size()), &yazilan, nullptr) &&
           yazilan == s.size();
}

// Points descriptor `fd` and its standard handle at the file `yol`, as a parent that starts the process with
// redirected streams does.
void yonelt(int fd, DWORD hangi, const std::filesystem::path& yol, int bayrak) {
    const int yeni = _wopen(yol.c_str(), bayrak | _O_BINARY, _S_IREAD | _S_IWRITE);
    ASSERT_GE(yeni, 0);
    ASSERT_EQ(_dup2(yeni, fd), 0);
    _close(yeni);
    SetStdHandle(hangi, reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
}

TEST(StandartAkislar, SistemTutamaclariDaAkislarlaYonelirVeGeriDoner) {
    const ormivast::test::GeciciKlasor klasor;
    dosya_yaz(klasor / "girdi", "istek\n");
    const int eski[3] = {_dup(0), _dup(1), _dup(2)};
    ASSERT_TRUE(eski[0] >= 0 && eski[1] >= 0 && eski[2] >= 0);

    // Nothing is asserted while the streams point elsewhere: a failure message would land in the files.
    yonelt(0, STD_INPUT_HANDLE, klasor / "girdi", _O_RDONLY);
    yonelt(1, STD_OUTPUT_HANDLE, klasor / "cikti", _O_WRONLY | _O_CREAT | _O_TRUNC);
    yonelt(2, STD_ERROR_HANDLE, klasor / "hata", _O_WRONLY | _O_CREAT | _O_TRUNC);
    bool kacak_yazildi = false, bos_okundu = false, protokol_yazildi = false, sonra_yazildi = false;
    std::string okunan(16, '\0');
    long okunan_boyut = -1;
    {
        const ormivast::isletim::StandartAkislar akislar;
        kacak_yazildi = tutamactan_yaz(STD_OUTPUT_HANDLE, "kacak");
        char c;
        DWORD n = 1;
        bos_okundu = ReadFile(GetStdHandle(STD_INPUT_HANDLE), &c, 1, &n, nullptr) && n == 0;
        protokol_yazildi = ormivast::isletim::tam_yaz(akislar.cikis(), "cevap\n", 6) == 0;
        okunan_boyut = ormivast::isletim::oku(akislar.giris(), okunan.data(), okunan.size());
    }
    sonra_yazildi = tutamactan_yaz(STD_OUTPUT_HANDLE, "sonra");

    const DWORD hangi[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (int fd = 0; fd < 3; ++fd) {
        _dup2(eski[fd], fd);
        _close(eski[fd]);
        SetStdHandle(hangi[fd], reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
    }
    EXPECT_TRUE(kacak_yazildi);
    EXPECT_TRUE(bos_okundu);
    EXPECT_TRUE(protokol_yazildi);
    EXPECT_TRUE(sonra_yazildi);
    ASSERT_EQ(okunan_boyut, 6);
    EXPECT_EQ(okunan.substr(0, 6), "istek\n");
    EXPECT_EQ(dosya_oku(klasor / "cikti"), "cevap\nsonra");
    EXPECT_EQ(dosya_oku(klasor / "hata"), "kacak");
}

} // namespace
