#include <locale.h>
#include <wchar.h>
#include <wctype.h>

#include "card/ReaderNameOrder.h"

namespace card {

namespace {

struct TLocales {
    locale_t collate = nullptr;  // the user's (LC_COLLATE from the environment)
    locale_t ctype = nullptr;    // any UTF-8 locale, for the case mapping
    TLocales() {
        ctype = newlocale(LC_ALL_MASK, "C.UTF-8", nullptr);
        collate = newlocale(LC_ALL_MASK, "", nullptr);
        if (!collate && ctype) collate = duplocale(ctype);
    }
    ~TLocales() {
        if (collate) freelocale(collate);
        if (ctype) freelocale(ctype);
    }
};

const TLocales& TheLocales() {
    static const TLocales locales;
    return locales;
}

std::wstring Folded(const std::u16string& text, locale_t ctype) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            // D83D DE00 gives 10000 + F400 + 200 = 1F600 (hex). An unpaired surrogate goes through
            // unchanged.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        const auto wc = static_cast<wchar_t>(c);
        out.push_back(ctype ? towlower_l(static_cast<wint_t>(wc), ctype) : wc);
    }
    return out;
}

}  // namespace

int CompareReaderNames(const std::u16string& a, const std::u16string& b) {
    const TLocales& l = TheLocales();
    const std::wstring fa = Folded(a, l.ctype);
    const std::wstring fb = Folded(b, l.ctype);
    if (l.collate) return wcscoll_l(fa.c_str(), fb.c_str(), l.collate);
    return fa.compare(fb);
}

}  // namespace card
