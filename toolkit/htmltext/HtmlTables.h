#pragma once
// The fixed tables of the markup: named character entities, colour names and list bullets.

#include <optional>
#include <string_view>

#include "toolkit/htmltext/HtmlTypes.h"

namespace htmltext {

// The 252 named character entities of HTML 4 and "apos"; names are case-sensitive.
std::optional<char16_t> LookupEntity(std::u16string_view name);
size_t EntityCount();

// A FONT colour value: "#RRGGBB" (a missing or non-hexadecimal pair reads as 0) or a colour name
// (case-insensitive; unknown names give black).
platform::Color ParseColorValue(std::u16string_view value);

struct TBullet {
    char16_t ch;
    double relSize;
};
// A bullet by name (case-insensitive), e.g. "disc", "square".
std::optional<TBullet> LookupBullet(std::u16string_view name);

// Integer conversion as the toolkit's StrToIntDef: optional sign and decimal digits, nothing else.
int StrToIntDef(std::u16string_view s, int def);
std::u16string LowerAscii(std::u16string_view s);
std::u16string UpperCase(std::u16string_view s);
char16_t UpperChar(char16_t c);

}  // namespace htmltext
