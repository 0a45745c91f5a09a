/*
 * Compares and prefix-tests item texts one UTF-16 code unit at a time after portable lower-casing,
 * without any locale rules.
 */
#include <algorithm>

#include "toolkit/controls/ZuComboBoxStrings.h"
#include "toolkit/core/ZuLabeledEdit.h"

namespace zu {

// Without the platform's collation the portable lower case of the Latin letters decides.

int CompareItemTexts(const std::u16string& a, const std::u16string& b, bool caseSensitive) {
    if (caseSensitive) return a.compare(b);
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = PortableLowerCaseChar(a[i]), y = PortableLowerCaseChar(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // When the common part is equal the shorter text comes first, so "ab" sorts before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsTextIgnoreCase(const std::u16string& text, const std::u16string& prefix) {
    // This also keeps text[i] within bounds below.
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (PortableLowerCaseChar(text[i]) != PortableLowerCaseChar(prefix[i])) return false;
    return true;
}

}  // namespace zu
