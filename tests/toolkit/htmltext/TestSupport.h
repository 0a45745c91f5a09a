/*
 * Sets up text objects for the tests: Make turns a UTF-8 source and a few options into a text
 * object whose environment stays owned by the caller, and U and S convert strings to and from
 * UTF-16.
 */
#pragma once
// Helpers of the text engine tests: text objects on the fixed-metrics environment.

#include <memory>
#include <string>

#include "platform/Text.h"
#include "toolkit/htmltext/FixedCanvas.h"
#include "toolkit/htmltext/HTMLTextString.h"

namespace htmltext::test {

inline std::u16string U(const char* utf8) {
    return platform::Utf8ToUtf16(utf8);
}
inline std::string S(std::u16string_view s) {
    return platform::Utf16ToUtf8(s);
}

struct TOptions {
    platform::Rect rect{0, 0, 1000, 1000};
    bool wordWrap = false;
    zu::TTextEllipsis ellipsis = zu::teNone;
    zu::TAlignFlags align = zu::afLeft;
    bool accel = false;
};

template <class T>
std::unique_ptr<T> Make(TFixedEnvironment& env, const std::string& source, TOptions o = {}) {
    auto t = std::make_unique<T>(THTMLTextArgs{.value = U(source.c_str()),
                                               .textEllipsis = o.ellipsis,
                                               .hAlign = o.align,
                                               .wordWrap = o.wordWrap,
                                               .rippleColor = platform::clBlack,
                                               .showAccelChar = o.accel,
                                               .environment = &env});
    // The rectangle is no constructor argument, so it is set before the object is handed out; with
    // the default options it is 1000 x 1000.
    t->SetPaintRect(o.rect);
    return t;
}

}  // namespace htmltext::test
