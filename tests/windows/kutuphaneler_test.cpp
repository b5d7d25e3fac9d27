// The libraries scripts/win-libs builds, as the Windows program gets them: PCRE2 with its JIT compiler, and ICU's
// character properties and case mappings working from the tables compiled into the common library, with no data
// file anywhere.

#include <gtest/gtest.h>
#include <pcre2.h>
#include <string>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace {

TEST(Kutuphaneler, Pcre2JitIle) {
    uint32_t jit = 0;
    ASSERT_GE(pcre2_config_32(PCRE2_CONFIG_JIT, &jit), 0);
    EXPECT_EQ(jit, 1u);
    int hata = 0;
    PCRE2_SIZE yer = 0;
    const std::u32string desen = U"\\p{L}+";
    pcre2_code_32* kod =
        pcre2_compile_32(reinterpret_cast<PCRE2_SPTR32>(desen.data()), desen.size(), PCRE2_UTF, &hata, &yer, nullptr);
    ASSERT_NE(kod, nullptr);
    EXPECT_EQ(pcre2_jit_compile_32(kod, PCRE2_JIT_COMPLETE), 0);
    std::size_t boyut = 0;
    EXPECT_EQ(pcre2_pattern_info_32(kod, PCRE2_INFO_JITSIZE, &boyut), 0);
    EXPECT_GT(boyut, 0u);
    pcre2_code_free_32(kod);
}

TEST(Kutuphaneler, IcuVerisizOzelliklerVeHarfDonusumu) {
    EXPECT_EQ(u_charType(U'\u0130'), U_UPPERCASE_LETTER);
    EXPECT_EQ(u_getIntPropertyValue(U'\u0663', UCHAR_NUMERIC_TYPE), U_NT_DECIMAL);
    const std::u16string kaynak = u"\u0130stanbul STRASSE \u00df";
    std::u16string sonuc(64, u'\0');
    UErrorCode durum = U_ZERO_ERROR;
    int32_t n = u_strToLower(sonuc.data(), 64, kaynak.data(), static_cast<int32_t>(kaynak.size()), "tr", &durum);
    ASSERT_TRUE(U_SUCCESS(durum)) << u_errorName(durum);
    EXPECT_EQ(sonuc.substr(0, static_cast<std::size_t>(n)), u"istanbul strasse \u00df");
    durum = U_ZERO_ERROR;
    n = u_strFoldCase(sonuc.data(), 64, kaynak.data(), static_cast<int32_t>(kaynak.size()), U_FOLD_CASE_DEFAULT,
                      &durum);
    ASSERT_TRUE(U_SUCCESS(durum)) << u_errorName(durum);
    EXPECT_EQ(sonuc.substr(0, static_cast<std::size_t>(n)), u"i\u0307stanbul strasse ss");
}

} // namespace
