/*
 * Draws on in-memory canvases and reads back pixels, sizes and clip boxes to check text measuring,
 * fills, lines, clipping, colour resolution and system icons. Each drawing test makes its own
 * MemoryCanvas, so no font, brush or clip carries over to the next. Expected positions follow the
 * half-open rule: the right and bottom edges of a rectangle and the end point of a line stay
 * unpainted. Glyph shapes depend on the system's fonts, so text is checked by comparisons and
 * thresholds, not by exact pixels.
 */
#include "platform/Canvas.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace platform;

TEST(Canvas, TextIsMeasuredWithTheSelectedFont) {
    MemoryCanvas canvas(200, 50);
    canvas.SetFont({u"Tahoma", -11, clBlack, 0});
    const Size small = canvas.TextExtent(u"Obnov seznam");
    const TextMetrics tm = canvas.Metrics();
    EXPECT_GT(small.Cx, 0);
    // The height belongs to the font, not to the letters: this text has no descenders, yet its
    // height includes the descent.
    EXPECT_EQ(small.Cy, tm.Height);
    EXPECT_EQ(tm.Height, tm.Ascent + tm.Descent);
    EXPECT_EQ(canvas.TextExtent(u"").Cx, 0);

    canvas.SetFont({u"Tahoma", -22, clBlack, fsBold});
    const Size large = canvas.TextExtent(u"Obnov seznam");
    EXPECT_GT(large.Cx, small.Cx);
    EXPECT_GT(canvas.Metrics().Height, tm.Height);
    EXPECT_GE(canvas.Metrics().Weight, 700);
}

TEST(Canvas, FillsLinesAndTextLandWhereExpected) {
    MemoryCanvas canvas(40, 40);
    EXPECT_EQ(canvas.Pixel(5, 5), clWhite);
    canvas.SetBrush(clRed);
    canvas.FillRect({0, 0, 10, 10});
    EXPECT_EQ(canvas.Pixel(9, 9), clRed);
    // The rectangle covers 0 to 9 both ways, so (9, 9) is its last red pixel and (10, 10) the
    // first one untouched.
    EXPECT_EQ(canvas.Pixel(10, 10), clWhite);
    canvas.SetPen(RGBColor(0, 128, 0));
    canvas.MoveTo(0, 20);
    canvas.LineTo(40, 20);
    EXPECT_EQ(canvas.Pixel(30, 20), RGBColor(0, 128, 0));
    canvas.SetFont({u"Tahoma", -20, clBlack, fsBold});
    canvas.WriteText(12, 0, u"W");
    bool dark = false;
    // The search stays right of the red square and above the green line at row 20, so a black
    // pixel can only come from the letter. One is enough, as smoothed glyph edges may have blended
    // colours.
    for (int y = 0; y < 20; ++y)
        for (int x = 12; x < 40; ++x) dark |= canvas.Pixel(x, y) == clBlack;
    EXPECT_TRUE(dark);
}

TEST(Canvas, ClippingLimitsDrawingAndIsRemovedAgain) {
    MemoryCanvas canvas(40, 40);
    canvas.SetBrush(clBlack);
    canvas.IntersectClipRect({10, 10, 20, 20});
    EXPECT_EQ(canvas.ClipBox(), (Rect{10, 10, 20, 20}));
    canvas.FillRect({0, 0, 40, 40});
    EXPECT_EQ(canvas.Pixel(5, 5), clWhite);
    EXPECT_EQ(canvas.Pixel(15, 15), clBlack);

    // Two separate squares with a gap between them. The point (20, 32) lies inside their common
    // bounding box but in neither square, so it shows that the clip follows the shape and not the
    // box.
    Region region = Region::FromRect({30, 30, 35, 35});
    region.CombineWith(Region::FromRect({0, 30, 5, 35}), Region::Combine::Or);
    EXPECT_TRUE(region.Contains({2, 32}));
    EXPECT_FALSE(region.Contains({20, 32}));
    // This replaces the earlier clip: the squares lie outside 10 to 20, so intersecting with it
    // would leave nothing to paint at (32, 32).
    canvas.SetClipRegion(region);
    canvas.FillRect({0, 0, 40, 40});
    EXPECT_EQ(canvas.Pixel(20, 32), clWhite);
    EXPECT_EQ(canvas.Pixel(32, 32), clBlack);
    {
        Canvas::StateGuard guard(canvas);
        canvas.RemoveClip();
        EXPECT_EQ(canvas.ClipBox(), (Rect{0, 0, 40, 40}));
    }
    // The guard's end brought back the region that RemoveClip had dropped inside the block.
    EXPECT_EQ(canvas.ClipBox(), region.Box());
}

TEST(Canvas, SystemColoursResolve) {
    EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(COLOR_BTNFACE));
    // Red sits in the lowest byte, as in a Windows COLORREF.
    EXPECT_EQ(ColorToRGB(RGBColor(1, 2, 3)), 0x030201u);
    EXPECT_EQ(ColorToRGB(clNone), clBlack);
}

TEST(Canvas, TextAdvancesAndTextOnABaseline) {
    MemoryCanvas canvas(100, 40);
    canvas.SetFont({u"Tahoma", -16, clBlack, 0});
    std::vector<int> widths;
    // Each entry is the width from the start of the text through that letter, so the values grow
    // and the last equals the whole width.
    canvas.TextAdvances(u"Wil", widths);
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_GT(widths[0], 0);
    EXPECT_LT(widths[0], widths[1]);
    EXPECT_LT(widths[1], widths[2]);
    EXPECT_EQ(widths[2], canvas.TextWidth(u"Wil"));
    // The vector still holds three entries from the call above, so this also shows that old
    // results are cleared.
    canvas.TextAdvances(u"", widths);
    EXPECT_TRUE(widths.empty());

    // The letters stand on the baseline, in the given colour, cut at the clip's right edge.
    const int baseline = 25;
    canvas.BaselineText(5, baseline, u"HHHH", clRed, {0, 0, 12, 40});
    // If no pixel were red, both maxima would stay 0 and pass the upper limits; the count and the
    // lower limit on maxY catch that case.
    int count = 0, maxX = 0, maxY = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            if (canvas.Pixel(x, y) == clRed) {
                ++count;
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
    EXPECT_GT(count, 10);
    EXPECT_LT(maxX, 12);
    EXPECT_LT(maxY, baseline);
    // H has no descender, so its lowest row should be just above the baseline, at 24; 23 is
    // accepted too.
    EXPECT_GE(maxY, baseline - 2);
}

TEST(Canvas, ClippingPushedAndPoppedFollowsTheWindowOrigin) {
    MemoryCanvas canvas(40, 40);
    canvas.PushClip({0, 0, 20, 20}, false);
    // With true the new rectangle is intersected with the current clip, giving 10 to 20 here; with
    // false, as in the next push, it replaces the clip.
    canvas.PushClip({10, 10, 40, 40}, true);
    EXPECT_EQ(canvas.ClipBox(), (Rect{10, 10, 20, 20}));
    canvas.PushClip({30, 30, 40, 40}, false);
    EXPECT_EQ(canvas.ClipBox(), (Rect{30, 30, 40, 40}));
    canvas.PopClip();
    canvas.PopClip();
    EXPECT_EQ(canvas.ClipBox(), (Rect{0, 0, 20, 20}));
    canvas.PopClip();
    EXPECT_EQ(canvas.ClipBox(), (Rect{0, 0, 40, 40}));

    // Logical coordinates: with the origin moved, the clip moves along.
    SetWindowOrgEx(canvas.Handle(), -5, -5, nullptr);
    // The origin of -5 puts logical 0 at device 5. A clip left in device units would end at
    // logical 5, and the pixel at 9 below would stay white.
    canvas.PushClip({0, 0, 10, 10}, false);
    EXPECT_EQ(canvas.ClipBox(), (Rect{0, 0, 10, 10}));
    canvas.Line({0, 3}, {20, 3}, clRed);
    EXPECT_EQ(canvas.Pixel(9, 3), clRed);
    EXPECT_EQ(canvas.Pixel(10, 3), clWhite);
    canvas.PopClip();
    canvas.Line({0, 6}, {20, 6}, clRed);  // the end point is left out
    EXPECT_EQ(canvas.Pixel(19, 6), clRed);
    EXPECT_EQ(canvas.Pixel(20, 6), clWhite);
}

TEST(Canvas, SystemIconsEnabledAndDisabled) {
    MemoryCanvas canvas(80, 40);
    const Size small = canvas.SystemIconSize(false);
    const Size large = canvas.SystemIconSize(true);
    EXPECT_GT(small.Cx, 0);
    EXPECT_GT(large.Cx, small.Cx);
    // A file that does not exist shows its file type's icon; disabled, only the two mask colours.
    canvas.DrawSystemIcon(u"C:\\no such folder\\x.txt", true, 0, 0, true);
    canvas.DrawSystemIcon(u"C:\\no such folder\\x.txt", true, 40, 0, false);
    int enabledInk = 0, disabledInk = 0, otherColours = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            const Color c = canvas.Pixel(x, y);
            // Where the system's highlight colour is white, its pixels are skipped here as
            // background, and the disabled icon is counted by its shadow pixels alone.
            if (c == clWhite) continue;
            if (x < 40) {
                ++enabledInk;
            } else {
                ++disabledInk;
                otherColours += c != ColorToRGB(clBtnHighlight) && c != ColorToRGB(clBtnShadow);
            }
        }
    EXPECT_GT(enabledInk, 20);
    EXPECT_GT(disabledInk, 20);
    EXPECT_EQ(otherColours, 0);
}
