#include <cstdlib>

#include "toolkit/base/ZuCore.h"

// Natively there is no window system: the screen is taken as 96 DPI, the icon-title font as not
// available (so the core uses its fallback font), and font metrics are estimated from the height.

namespace zu {

namespace sys {

int ScreenDPI() {
    return 96;
}
bool IconTitleFont(std::u16string&, int&) {
    return false;
}

platform::TextMetrics MeasureFont(const platform::FontSpec& font) {
    const int h = std::abs(font.Height);
    platform::TextMetrics tm;
    tm.Ascent = h;
    tm.Descent = (h + 3) / 4;
    tm.InternalLeading = font.Height < 0 ? 0 : h / 5;
    tm.Height = tm.Ascent + tm.Descent;
    tm.AveCharWidth = (h + 1) / 2;
    tm.MaxCharWidth = h;
    tm.Weight = (font.Style & platform::fsBold) ? 700 : 400;
    return tm;
}

platform::Point CursorPos() {
    return {};
}
bool ThreadHasFocus() {
    return false;
}

}  // namespace sys

int GetOSKind(std::u16string& version) {
    version.clear();
    return 1;
}

}  // namespace zu
