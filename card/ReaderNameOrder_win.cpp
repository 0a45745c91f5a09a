/*
 * Compares reader names by the user's Windows locale, ignoring case, with a plain fallback order.
 */
#include <windows.h>

#include "card/ReaderNameOrder.h"

namespace card {

int CompareReaderNames(const std::u16string& a, const std::u16string& b) {
    const int result =
        CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE,
                       reinterpret_cast<const wchar_t*>(a.data()), static_cast<int>(a.size()),
                       reinterpret_cast<const wchar_t*>(b.data()), static_cast<int>(b.size()));
    if (result == 0) return a.compare(b);  // the comparison itself failed: code-unit order
    // CSTR_EQUAL is 2, so the answers 1, 2 and 3 become -1, 0 and 1.
    return result - CSTR_EQUAL;
}

}  // namespace card
