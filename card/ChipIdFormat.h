#pragma once
// Renderings of a chip identifier from its upper-case hexadecimal text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "card/uCardReader.h"

namespace card {

// The identifier's bytes as two upper-case hexadecimal digits each, no separator.
std::u16string BytesToHex(const uint8_t* bytes, size_t count);

// The text as a hexadecimal number in a signed 64-bit integer: leading zeros do not count, up to
// 16 further digits, 16 digits beginning with 8 or more make a negative number. Empty text, more
// digits or a character that is not a hexadecimal digit give nothing.
std::optional<int64_t> HexToInt64(std::u16string_view hex);

// Four binary digits per hexadecimal digit, most significant first; empty on a bad digit.
std::u16string HexToBinary(std::u16string_view hex);
// The number in decimal; empty when it cannot be read.
std::u16string HexToDecimal(std::u16string_view hex);
// The number as the older library system stores it: 2147483648..4294967295 wrap to negative
// (a four-byte identifier read as a signed 32-bit integer); empty when it cannot be read.
std::u16string HexToOldLibrary(std::u16string_view hex);

// The text in the given format; cfUdefined and cfHexa leave it as it is. Empty when the
// conversion fails.
std::u16string FormatChipId(std::u16string_view hex, TChipIdFormat format);

}  // namespace card
