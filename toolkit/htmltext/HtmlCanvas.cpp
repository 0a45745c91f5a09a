/*
 * Keeps the process-wide environment and link opener, with the rounding and width helpers the text
 * engine uses. Both are looked up at each call, so a replacement takes effect from the next one;
 * the environment is held as a bare pointer, not owned, and must outlive its use.
 */
#include "toolkit/htmltext/HtmlCanvas.h"

#include <cmath>

#include "toolkit/htmltext/FixedCanvas.h"
#include "toolkit/htmltext/HTMLTextString.h"

namespace htmltext {

int RoundHalfEven(double v) {
    if (!(v == v)) return 0;  // NaN
    if (v > 2147483647.0) return 2147483647;
    if (v < -2147483648.0) return -2147483647 - 1;
    double r = std::nearbyint(v);  // the default rounding mode: nearest, halves to even
    return int(r);
}

int THTCanvas::TextWidth(std::u16string_view text) {
    if (text.empty()) return 0;
    std::vector<int> widths;
    MeasureText(text, widths);
    return widths.empty() ? 0 : widths.back();
}

namespace {
THTEnvironment* gEnvironment = nullptr;
TLinkOpener& Opener() {
    static TLinkOpener opener;
    return opener;
}
}  // namespace

THTEnvironment& HtEnvironment() {
    return gEnvironment ? *gEnvironment : DefaultHtEnvironment();
}

void SetHtEnvironment(THTEnvironment* environment) {
    gEnvironment = environment;
}

THTEnvironment& DefaultHtEnvironment() {
    static TFixedEnvironment environment;
    return environment;
}

void SetLinkOpener(TLinkOpener opener) {
    Opener() = std::move(opener);
}

namespace detail {
void OpenCheckedLink(const std::u16string& url) {
    if (Opener())
        Opener()(url);
    else
        OpenLinkWithShell(url);
}
}  // namespace detail

}  // namespace htmltext
