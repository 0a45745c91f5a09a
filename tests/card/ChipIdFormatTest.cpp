/*
 * Checks the conversions from raw bytes to hexadecimal text and from there to binary, decimal and
 * old-library text against fixed rows. The single converters and FormatChipId run on the same
 * rows, so a change in one path that the other does not follow fails here. Malformed text must
 * give no value or an empty text, not a partial number.
 */
#include <gtest/gtest.h>

#include "card/ChipIdFormat.h"

using namespace card;

TEST(ChipIdFormat, HexOfBytesIsUpperCaseTwoDigitsEach) {
    // 0x04 and 0x00 are there for the padding: each must keep its leading zero.
    const uint8_t bytes[] = {0x04, 0xA2, 0x1B, 0x3C, 0x00, 0xFF};
    EXPECT_EQ(BytesToHex(bytes, 6), u"04A21B3C00FF");
    EXPECT_EQ(BytesToHex(bytes, 0), u"");
}

// Up to sixteen significant digits are taken as a 64-bit two's complement pattern, so sixteen F
// digits read as -1. A sign, a blank or a non-hex letter rejects the whole text.
TEST(ChipIdFormat, NumberReading) {
    const struct {
        std::u16string text;
        std::optional<int64_t> value;
    } cases[] = {
        {u"", std::nullopt},
        {u"0", 0},
        {u"0000", 0},
        {u"7FFFFFFFFFFFFFFF", INT64_MAX},
        {u"8000000000000000", INT64_MIN},
        {u"FFFFFFFFFFFFFFFF", -1},
        {u"00FFFFFFFFFFFFFFFF", -1},           // leading zeros do not count
        {u"10000000000000000", std::nullopt},  // 17 digits
        {u"ab", 0xAB},
        {u"1G", std::nullopt},
        {u"-1", std::nullopt},
        {u" 1", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HexToInt64(c.text), c.value) << std::string(c.text.begin(), c.text.end());
    }
}

// The old-library form differs from the decimal one when eight digits have the top bit set:
// 9C4F210A is 2622431498, and less 4294967296 it is -1672535798. Ten digits are not wrapped.
TEST(ChipIdFormat, Conversions) {
    const struct {
        std::u16string hex, binary, decimal, oldLibrary;
    } cases[] = {
        {u"04A21B3C", u"00000100101000100001101100111100", u"77732668", u"77732668"},
        {u"9C4F210A", u"10011100010011110010000100001010", u"2622431498", u"-1672535798"},
        {u"80000000", u"10000000000000000000000000000000", u"2147483648", u"-2147483648"},
        {u"FFFFFFFF", u"11111111111111111111111111111111", u"4294967295", u"-1"},
        {u"7FFFFFFF", u"01111111111111111111111111111111", u"2147483647", u"2147483647"},
        {u"0100000000", u"0000000100000000000000000000000000000000", u"4294967296", u"4294967296"},
        {u"F", u"1111", u"15", u"15"},
        {u"", u"", u"", u""},
        {u"0Z", u"", u"", u""},
    };
    for (const auto& c : cases) {
        const std::string name(c.hex.begin(), c.hex.end());
        EXPECT_EQ(HexToBinary(c.hex), c.binary) << name;
        EXPECT_EQ(HexToDecimal(c.hex), c.decimal) << name;
        EXPECT_EQ(HexToOldLibrary(c.hex), c.oldLibrary) << name;
        // The hexadecimal and undefined formats hand the text back unchecked, so even 0Z comes
        // back as it is.
        EXPECT_EQ(FormatChipId(c.hex, TChipIdFormat::cfHexa), c.hex) << name;
        EXPECT_EQ(FormatChipId(c.hex, TChipIdFormat::cfUdefined), c.hex) << name;
        EXPECT_EQ(FormatChipId(c.hex, TChipIdFormat::cfBinary), c.binary) << name;
        EXPECT_EQ(FormatChipId(c.hex, TChipIdFormat::cfDecimal), c.decimal) << name;
        EXPECT_EQ(FormatChipId(c.hex, TChipIdFormat::cfOldLibrary), c.oldLibrary) << name;
    }
    // Decimal is signed too, but only at 64 bits.
    EXPECT_EQ(HexToDecimal(u"8000000000000000"), u"-9223372036854775808");
}
