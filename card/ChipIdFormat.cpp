/*
 * Turns the raw bytes of a chip identifier into hexadecimal text and that text into the other
 * renderings. The two decimal forms share one parser and one number printer, while the binary form
 * works digit by digit and so has no length limit. Bad input gives an empty result, not an
 * exception.
 */
#include "card/ChipIdFormat.h"

namespace card {

namespace {

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

std::u16string Decimal(int64_t value) {
    const bool negative = value < 0;
    // Magnitude in unsigned arithmetic: the most negative value has no positive counterpart.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::u16string digits;
    // The body runs once even for zero, which gives "0" and not an empty text.
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude);
    if (negative) digits.insert(digits.begin(), u'-');
    return digits;
}

}  // namespace

std::u16string BytesToHex(const uint8_t* bytes, size_t count) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string out;
    out.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return out;
}

std::optional<int64_t> HexToInt64(std::u16string_view hex) {
    if (hex.empty()) return std::nullopt;
    size_t i = 0;
    while (i < hex.size() && hex[i] == u'0') ++i;
    // Sixteen digits of four bits fill the 64-bit value exactly, so the shifts below lose nothing.
    // Text of zeros only skips the loop and gives 0.
    if (hex.size() - i > 16) return std::nullopt;
    uint64_t value = 0;
    for (; i < hex.size(); ++i) {
        const int digit = HexDigit(hex[i]);
        if (digit < 0) return std::nullopt;
        value = (value << 4) | static_cast<uint64_t>(digit);
    }
    // FFFFFFFFFFFFFFFF becomes -1.
    return static_cast<int64_t>(value);  // two's complement
}

// Leading zeros are kept: "0A" gives "00001010".
std::u16string HexToBinary(std::u16string_view hex) {
    std::u16string out;
    out.reserve(hex.size() * 4);
    for (const char16_t c : hex) {
        const int digit = HexDigit(c);
        // Drops the digits already converted, so no partial result gets out.
        if (digit < 0) return {};
        for (int bit = 3; bit >= 0; --bit) out.push_back((digit >> bit) & 1 ? u'1' : u'0');
    }
    return out;
}

std::u16string HexToDecimal(std::u16string_view hex) {
    const auto value = HexToInt64(hex);
    return value ? Decimal(*value) : std::u16string();
}

std::u16string HexToOldLibrary(std::u16string_view hex) {
    const auto value = HexToInt64(hex);
    if (!value) return {};
    // The quotient is 1 just for 2147483648..4294967295: FFFFFFFE is 4294967294 and gives -2. For
    // 100000000 the quotient is 2, and for negative numbers it is zero or less, so those stay as
    // they are.
    if (*value / 2147483648LL == 1) return Decimal(*value - 4294967296LL);
    return Decimal(*value);
}

std::u16string FormatChipId(std::u16string_view hex, TChipIdFormat format) {
    switch (format) {
        case TChipIdFormat::cfBinary:
            return HexToBinary(hex);
        case TChipIdFormat::cfDecimal:
            return HexToDecimal(hex);
        case TChipIdFormat::cfOldLibrary:
            return HexToOldLibrary(hex);
        case TChipIdFormat::cfUdefined:
        case TChipIdFormat::cfHexa:
            break;
    }
    return std::u16string(hex);
}

}  // namespace card
