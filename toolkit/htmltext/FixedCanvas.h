#pragma once
// A deterministic canvas with fixed metrics that records what is painted. The native tests, the
// fuzzers and the benchmarks measure and paint through it; TFixedEnvironment is also the engine's
// default environment until the toolkit installs its own.
//
// Metrics for a font of height h (e = |h|, 16 when h is 0): ascent e, descent (e + 2) / 4, no
// leading; every character is e / 2 wide, one pixel more in bold.

#include <array>
#include <vector>

#include "toolkit/htmltext/HtmlCanvas.h"

namespace htmltext {

struct TFixedOp {
    enum Kind { Text, Line, ListImage, SystemIcon, PushClip, PopClip };
    explicit TFixedOp(Kind k) : kind(k) {}
    Kind kind;
    platform::Point at;   // text: origin and baseline; line: from; images: top left
    platform::Point to;   // line: to
    std::u16string text;  // text, or the system icon's name
    platform::Color color = platform::clNone;
    platform::FontSpec font;
    platform::Rect clip;
    int index = -1;       // list image index
    bool enabled = true;  // images
    bool large = false;   // system icons; clipping: combine
    const THTImageList* list = nullptr;
};

class TFixedCanvas : public THTCanvas {
public:
    static int EmOf(int height) { return height == 0 ? 16 : (height < 0 ? -height : height); }
    static int CharWidth(const platform::FontSpec& f) {
        return EmOf(f.Height) / 2 + ((f.Style & platform::fsBold) ? 1 : 0);
    }

    void SetFont(const platform::FontSpec& font) override { FFont = font; }
    const platform::FontSpec& Font() const { return FFont; }
    platform::TextMetrics TextMetrics() override;
    void MeasureText(std::u16string_view text, std::vector<int>& widths) override;
    void TextOut(int x, int baselineY, std::u16string_view text, platform::Color color,
                 const platform::Rect& clip) override;
    void Line(platform::Point from, platform::Point to, platform::Color color) override;
    platform::Size SystemIconSize(bool large) override {
        return large ? platform::Size{32, 32} : platform::Size{16, 16};
    }
    void DrawSystemIcon(std::u16string_view name, bool large, int x, int y, bool enabled) override;
    void PushClip(const platform::Rect& rect, bool combine) override;
    void PopClip() override;

    std::vector<TFixedOp> ops;
    size_t measuredUnits = 0;  // how much text was measured, for checks of the work done

private:
    platform::FontSpec FFont;
};

class TFixedImageList : public THTImageList {
public:
    TFixedImageList(int w, int h) : FWidth(w), FHeight(h) {}
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    void Draw(THTCanvas& canvas, int x, int y, int index, bool enabled) const override;

private:
    int FWidth, FHeight;
};

class TFixedEnvironment : public THTEnvironment {
public:
    THTCanvas& Measurer() override { return measurer; }
    std::u16string CoreFontName() override { return fontName; }
    int CoreFontHeight() override { return fontHeight; }
    int DpiPix(int designPixels) override { return designPixels; }
    const THTImageList* SharedImageList(zu::TCoreImageListType type) override {
        return shared[type];
    }

    TFixedCanvas measurer;
    std::u16string fontName = u"Fixed";
    int fontHeight = -18;
    std::array<const THTImageList*, 3> shared{};
};

}  // namespace htmltext
