/*
 * Builds text objects of a chosen class from UTF-8 sources on the caller's TFixedEnvironment. Make
 * converts the source with U and applies TOptions, and S turns UTF-16 results back into UTF-8.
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
    TRect rect{0, 0, 1000, 1000};
    bool wordWrap = false;
    TTextEllipsis ellipsis = teNone;
    TAlignFlags align = afLeft;
    bool accel = false;
};

// env is passed by address, so it has to outlive the returned object.
template <class T>
std::unique_ptr<T> Make(TFixedEnvironment& env, const std::string& source, TOptions o = {}) {
    auto t = std::make_unique<T>(false, false, nullptr, TPoint{}, o.ellipsis, o.wordWrap, false,
                                 o.align, U(source.c_str()), false, clBlack, clBlue, o.accel, &env);
    t->SetPaintRect(o.rect);
    return t;
}

}  // namespace htmltext::test
