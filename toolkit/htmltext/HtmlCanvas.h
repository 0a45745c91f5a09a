#pragma once
// The narrow surface through which the text engine measures and paints, and what it needs of the
// toolkit. The engine knows no window system: the toolkit implements these over the platform's
// canvas and its core (zu::InstallTextEnvironment); tests, fuzzers and benchmarks use FixedCanvas
// with fixed metrics.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/htmltext/HtmlTypes.h"

namespace htmltext {

class THTCanvas;

// An image list as the engine sees it: cell size and drawing of one cell. The toolkit adapts its
// image lists to it (drawing with the list's own drawing).
class THTImageList {
public:
    virtual ~THTImageList() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void Draw(THTCanvas& canvas, int x, int y, int index, bool enabled) const = 0;
};

class THTCanvas {
public:
    virtual ~THTCanvas() = default;
    virtual void SetFont(const platform::FontSpec& font) = 0;
    virtual platform::TextMetrics TextMetrics() = 0;
    // Cumulative advances of the current font: widths[i] = extent of text[0..i].
    virtual void MeasureText(std::u16string_view text, std::vector<int>& widths) = 0;
    // Text in the current font standing on the baseline y, clipped to clip.
    virtual void TextOut(int x, int baselineY, std::u16string_view text, platform::Color color,
                         const platform::Rect& clip) = 0;
    // A solid 1-pixel line, the end point excluded.
    virtual void Line(platform::Point from, platform::Point to, platform::Color color) = 0;
    virtual platform::Size SystemIconSize(bool large) = 0;
    // An icon of the shell's system image list: name is an icon index or a file or folder path.
    // Disabled icons are drawn as a monochrome mask in the button highlight and shadow colours.
    virtual void DrawSystemIcon(std::u16string_view name, bool large, int x, int y,
                                bool enabled) = 0;
    // Clipping to rect (in the canvas's logical coordinates) until the matching PopClip; combine
    // intersects with the clipping already there instead of replacing it.
    virtual void PushClip(const platform::Rect& rect, bool combine) = 0;
    virtual void PopClip() = 0;

    int TextWidth(std::u16string_view text);
};

// What the engine needs of the toolkit core: the measuring canvas, the core font, design-pixel
// conversion and the shared image lists. The toolkit installs its own; see SetHtEnvironment.
class THTEnvironment {
public:
    virtual ~THTEnvironment() = default;
    virtual THTCanvas& Measurer() = 0;
    virtual std::u16string CoreFontName() = 0;
    virtual int CoreFontHeight() = 0;
    virtual int DpiPix(int designPixels) = 0;
    // nullptr when the shared list of that size is empty.
    virtual const THTImageList* SharedImageList(zu::TCoreImageListType type) = 0;
};

// The process's environment: the one set last, or the default. The default is a fixed-metrics
// environment without shared image lists (FixedCanvas.h), the same on every platform, so that the
// engine works without any setup; the program installs the toolkit's environment at start-up,
// before the first text is made (a text keeps the environment it was made with). Passing nullptr
// restores the default.
THTEnvironment& HtEnvironment();
void SetHtEnvironment(THTEnvironment* environment);
THTEnvironment& DefaultHtEnvironment();

// Opens a link that ExecuteAnchor has checked; the default is the platform's shell (nothing where
// there is none).
using TLinkOpener = std::function<void(const std::u16string& url)>;
void SetLinkOpener(TLinkOpener opener);  // an empty function restores the default
void OpenLinkWithShell(const std::u16string& url);

}  // namespace htmltext
