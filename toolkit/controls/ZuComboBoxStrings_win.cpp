#include <windows.h>

#include <string_view>

#include "toolkit/controls/ZuComboBoxStrings.h"

namespace zu {

// Item texts compare as the user's locale sorts them (Czech: "ch" after "h", accents second).

namespace {

int CompareRanges(const char16_t* a, size_t na, const char16_t* b, size_t nb, DWORD flags) {
    const int r = CompareStringW(LOCALE_USER_DEFAULT, flags, reinterpret_cast<const wchar_t*>(a),
                                 static_cast<int>(na), reinterpret_cast<const wchar_t*>(b),
                                 static_cast<int>(nb));
    if (r != 0) return r - CSTR_EQUAL;
    // The call fails only for bad arguments; the code units still give an order.
    return std::u16string_view(a, na).compare(std::u16string_view(b, nb));
}

}  // namespace

int CompareItemTexts(const std::u16string& a, const std::u16string& b, bool caseSensitive) {
    return CompareRanges(a.data(), a.size(), b.data(), b.size(),
                         caseSensitive ? 0 : NORM_IGNORECASE);
}

bool StartsTextIgnoreCase(const std::u16string& text, const std::u16string& prefix) {
    if (prefix.empty()) return true;
    if (prefix.size() > text.size()) return false;
    return CompareRanges(text.data(), prefix.size(), prefix.data(), prefix.size(),
                         NORM_IGNORECASE) == 0;
}

}  // namespace zu
