// The program's identity towards Windows: the version resource of the built executable, read back the way
// Explorer reads it, and the application user model id the entry point registers before either role runs.

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include "ormivast/giris.h"

#include <gtest/gtest.h>
#include <shobjidl.h>
#include <string>
#include <vector>
#include <windows.h>
#include <winver.h>

namespace {

// Passing -1 makes both calls count the terminating zero: for "abc" the first returns 4, the
// second fills 4 characters, and the resize to 3 drops the zero, which would otherwise make
// comparisons and joined paths differ.
std::wstring genis(const char* s) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, s, -1, nullptr, 0);
    std::wstring sonuc(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s, -1, sonuc.data(), n);
    sonuc.resize(static_cast<std::size_t>(n - 1));
    return sonuc;
}

// A failed assertion in SetUp keeps the test body from running, so the tests can query veri_
// without checking that it was loaded.
class SurumKaynagi : public testing::Test {
protected:
    void SetUp() override {
        DWORD bos = 0;
        const DWORD boyut = GetFileVersionInfoSizeW(exe_.c_str(), &bos);
        ASSERT_GT(boyut, 0u) << "no version resource, error " << GetLastError();
        veri_.resize(boyut);
        ASSERT_TRUE(GetFileVersionInfoW(exe_.c_str(), 0, boyut, veri_.data()));
    }

    // A text of the U.S. English, Unicode table.
    std::wstring metin(const wchar_t* ad) {
        const std::wstring yol = std::wstring(L"\\StringFileInfo\\040904B0\\") + ad;
        wchar_t* deger = nullptr;
        UINT uzunluk = 0;
        // A missing entry becomes a visible text, so the comparison in the test fails readably
        // instead of following a null pointer.
        if (!VerQueryValueW(veri_.data(), yol.c_str(), reinterpret_cast<void**>(&deger), &uzunluk) || !deger)
            return L"(none)";
        // For text values the length counts characters with the terminator: "1.0.2" gives 6 and 5
        // are kept. The check for zero stops the unsigned subtraction from wrapping.
        return std::wstring(deger, uzunluk > 0 ? uzunluk - 1 : 0);
    }

    const std::wstring exe_ = genis(VANTOREL_EXE);
    std::vector<unsigned char> veri_;
};

TEST_F(SurumKaynagi, DosyaSurumu1_0_2_0) {
    VS_FIXEDFILEINFO* sabit = nullptr;
    UINT uzunluk = 0;
    // The root block is a binary structure; sabit points into veri_, so it is valid only while
    // that buffer is unchanged.
    ASSERT_TRUE(VerQueryValueW(veri_.data(), L"\\", reinterpret_cast<void**>(&sabit), &uzunluk));
    ASSERT_GE(uzunluk, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(sabit->dwSignature, 0xFEEF04BDu);
    // Each DWORD packs two parts, the higher one in the upper 16 bits: 1.0 is 0x00010000 here and
    // 2.0 is 0x00020000 below.
    EXPECT_EQ(sabit->dwFileVersionMS, (1u << 16) | 0u);
    EXPECT_EQ(sabit->dwFileVersionLS, (2u << 16) | 0u);
    EXPECT_EQ(sabit->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(metin(L"FileVersion"), L"1.0.2.0");
}

TEST_F(SurumKaynagi, UrunAdiVantorel) {
    EXPECT_EQ(metin(L"ProductName"), L"Vantorel");
    EXPECT_EQ(metin(L"ProductVersion"), L"1.0.2");
    EXPECT_EQ(metin(L"OriginalFilename"), L"Vantorel.exe");
}

TEST(UygulamaKimligi, SureceKaydedilir) {
    ormivast::giris::detail::uygulama_kimligi();
    wchar_t* kimlik = nullptr;
    const HRESULT sonuc = GetCurrentProcessExplicitAppUserModelID(&kimlik);
    if (sonuc == E_NOTIMPL)
        GTEST_SKIP() << "this system cannot read the id back (wine); the test vantorel.uygulama_kimligi sees the "
                        "program set it";
    ASSERT_EQ(sonuc, S_OK);
    ASSERT_NE(kimlik, nullptr);
    EXPECT_EQ(std::wstring(kimlik), L"Draventi.Vantorel");
    // The id's memory belongs to the caller. EXPECT_EQ does not return on a mismatch, so this
    // release is still reached.
    CoTaskMemFree(kimlik);
}

} // namespace
