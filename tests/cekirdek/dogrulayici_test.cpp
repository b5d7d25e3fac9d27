/*
 * Checks the validators for card numbers, Turkish identity numbers and IBANs, along with the digit
 * filter and the Luhn sum. Most tests walk a table of texts with the expected verdict, where a
 * rejected row often differs from an accepted one in a single respect. Others build their input,
 * so that one rule alone decides: a prefix bound, a negative remainder or an unknown country.
 */
#include "ormivast/cekirdek/dogrulayici.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace v = ormivast::cekirdek::dogrulayici;

namespace {

struct Durum {
    std::u32string metin;
    bool beklenen;
};

} // namespace

TEST(DogrulayiciRakam, KeepsDigitCharactersOfEveryScriptInOrder) {
    // Kept digits stay the characters they were; they are not turned into ASCII, as the
    // Arabic-Indic case shows.
    EXPECT_EQ(v::sadece_rakam(U"4111-1111 x1111\t1111"), U"4111111111111111");
    EXPECT_EQ(v::sadece_rakam(U"a\u0661\u00b2b\u0663"), U"\u0661\u00b2\u0663"); // Arabic-Indic and superscript digits
    EXPECT_EQ(v::sadece_rakam(U"\u2155 IV \u216b"), U"");                       // fractions and Roman numerals are not
    EXPECT_EQ(v::sadece_rakam(U""), U"");
}

TEST(DogrulayiciLuhn, ChecksumCases) {
    // luhn sets no minimum length, so an empty text passes with a sum of 0. It does not skip other
    // characters either: "12a" fails instead of being read as 12.
    const Durum durumlar[] = {
        {U"", true},
        {U"0", true},
        {U"5", false},
        {U"79927398713", true},
        {U"79927398710", false},
        {U"4111111111111111", true},
        {U"4111111111111112", false},
        {U"\u0667\u0669\u0669\u0662\u0667\u0663\u0669\u0668\u0667\u0661\u0663", true}, // 79927398713 in Arabic-Indic
        {U"12a", false},
    };
    // The conversion to std::string cuts each code point to one char. It only serves the failure
    // message, where non-ASCII digits come out garbled.
    for (const auto& d : durumlar)
        EXPECT_EQ(v::luhn(d.metin), d.beklenen) << std::string(d.metin.begin(), d.metin.end());
}

TEST(DogrulayiciKrediKarti, LengthPrefixRepeatAndLuhn) {
    // Spaces and hyphens between the digits are accepted, and 13 digits are enough while 12 are
    // not. The row of seventeen 4s has a Luhn sum of 9 * 4 + 8 * 8 = 100, so only the rule against
    // one repeated digit can reject it.
    const Durum durumlar[] = {
        {U"4111111111111111", true},      {U"4111 1111 1111 1111", true},
        {U"4111-1111-1111-1111", true},   {U"378282246310005", true}, // 34/37
        {U"5500000000000004", true},                                  // 51-55
        {U"6011111111111117", true},                                  // 6011
        {U"3530111333300000", true},                                  // 3528-3589
        {U"4222222222222", true},                                     // 13 digits
        {U"41111111111111111111", false},                             // 20 digits
        {U"411111111116", false},                                     // 12 digits
        {U"44444444444444444", false}, // seventeen 4s: length, prefix and Luhn hold, all digits the same
        {U"1234567812345670", false},  // Luhn holds, no issuer prefix
        {U"9792000000000003", true},   // 9792
        {U"9792000000000013", false},  // one digit changed
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(v::kredi_karti(d.metin), d.beklenen) << std::string(d.metin.begin(), d.metin.end());
}

TEST(DogrulayiciKrediKarti, FourDigitIssuerRangeBounds) {
    // A valid Luhn check digit is appended to each 15-digit body, so only the prefix decides.
    const auto tamamla = [](std::u32string govde) {
        // For a body of digits exactly one of the ten last digits brings the Luhn sum to a
        // multiple of ten, so the loop returns before it runs out.
        for (char32_t son = U'0'; son <= U'9'; ++son)
            if (v::luhn(govde + son))
                return govde + son;
        return govde;
    };
    // 2221 and 2720 are the first and last prefixes accepted; 2220 and 2721 lie just outside.
    EXPECT_TRUE(v::kredi_karti(tamamla(U"222100000000000")));
    EXPECT_TRUE(v::kredi_karti(tamamla(U"272000000000000")));
    EXPECT_FALSE(v::kredi_karti(tamamla(U"222000000000000")));
    EXPECT_FALSE(v::kredi_karti(tamamla(U"272100000000000")));
}

TEST(DogrulayiciTckn, CheckDigitsAndShape) {
    // In 10000000146 the odd positions of the first nine sum to 2 and the even ones to 0, so the
    // tenth digit is 7 * 2 - 0 = 14, remainder 4. The first ten sum to 6, the eleventh digit.
    // Eleven zeros would pass both sums, which leaves the leading zero to reject them.
    const Durum durumlar[] = {
        {U"10000000146", true},
        {U"10000000147", false},                                                       // wrong eleventh digit
        {U"10000000156", false},                                                       // wrong tenth digit
        {U"1000000014", false},                                                        // 10 digits
        {U"100000001460", false},                                                      // 12 digits
        {U"00000000000", false},                                                       // starts with 0
        {U"1000000 146", false},                                                       // a space inside
        {U"\u0661\u0660\u0660\u0660\u0660\u0660\u0660\u0660\u0661\u0664\u0666", true}, // Arabic-Indic digits
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(v::tckn(d.metin), d.beklenen) << std::string(d.metin.begin(), d.metin.end());
}

TEST(DogrulayiciTckn, NegativeDifferenceUsesNonNegativeRemainder) {
    // Odd positions sum to 1 and even positions to 36: 7 - 36 = -29, whose remainder is 1, so the tenth digit is 1.
    const std::u32string ilk_dokuz = U"190909090";
    // The sum of the first ten digits is 38, so the eleventh digit is 8.
    const int toplam = 1 + 9 * 4 + 1;
    const std::u32string metin = ilk_dokuz + U"1" + static_cast<char32_t>(U'0' + toplam % 10);
    EXPECT_TRUE(v::tckn(metin));
    // A tenth digit of 9 is what the remainder -9 of C++ gives without its sign. It raises the sum
    // by 8 to 46, and the eleventh digit 6 matches that, so only the tenth digit is wrong.
    EXPECT_FALSE(v::tckn(ilk_dokuz + U"9" + static_cast<char32_t>(U'0' + (toplam + 8) % 10)));
}

TEST(DogrulayiciIban, FormsOfTheSameNumber) {
    // Whitespace of several kinds, the no-break space included, and lower case are accepted, but
    // hyphens are not.
    const Durum durumlar[] = {
        {U"GB82WEST12345698765432", true},
        {U"GB82 WEST 1234 5698 7654 32", true},
        {U"gb82 west 1234 5698 7654 32", true},
        {U"GB82\tWEST\n1234 5698\u00a07654 32", true},
        {U"GB82-WEST-1234-5698-7654-32", false},
        {U"TR33 0006 1005 1978 6457 8413 26", true},
        {U"BE71 0961 2345 6769", true},
        {U"NO93 8601 1117 947", true},
        {U"GB82 WEST 1234 5698 7654 33", false},  // check fails
        {U"GB82 WEST 1234 5698 7654 3", false},   // one short
        {U"GB82 WEST 1234 5698 7654 321", false}, // one too many
        {U"G", false},
        {U"", false},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(v::iban(d.metin), d.beklenen) << std::string(d.metin.begin(), d.metin.end());
}

TEST(DogrulayiciIban, CountryOutsideTheTableIsRejectedEvenWhenMod97Holds) {
    // "XX" is no country; its check digits are chosen so that mod 97 holds.
    const std::u32string govde = U"12345678";
    // The check digits end up in the last places of the number taken mod 97, so a hundred
    // consecutive values meet every remainder, and at least one candidate passes that check.
    for (int kontrol = 0; kontrol < 100; ++kontrol) {
        // Both digits are written even below ten, so 7 becomes "07" and the length stays the same.
        const std::u32string aday =
            U"XX" +
            std::u32string{static_cast<char32_t>(U'0' + kontrol / 10), static_cast<char32_t>(U'0' + kontrol % 10)} +
            govde;
        EXPECT_FALSE(v::iban(aday));
    }
}

TEST(DogrulayiciIban, TableHoldsSeventyFiveDistinctCountries) {
    std::set<std::string_view> kodlar;
    for (const auto& [kod, uzunluk] : v::IBAN_UZUNLUK) {
        // The set keeps a code once, so a repeated row does not raise the count.
        kodlar.insert(kod);
        EXPECT_GE(uzunluk, 15);
        EXPECT_LE(uzunluk, 32);
    }
    EXPECT_EQ(kodlar.size(), 75u);
}
