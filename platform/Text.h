#pragma once
// UTF-16 is the text of the whole program; these convert at the edges (files, Unix APIs, tests).

#include <string>
#include <string_view>

namespace platform {

// Ill-formed input never fails: an unpaired surrogate or a bad UTF-8 sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// ASCII-only helpers for literals and numbers, which are common in the program's own texts.
std::u16string AsciiToUtf16(std::string_view ascii);

}  // namespace platform
