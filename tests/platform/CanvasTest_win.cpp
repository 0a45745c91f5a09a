#include "platform/Canvas.h"

#include <windows.h>

#include <gtest/gtest.h>

using namespace platform;

TEST(Canvas, TextIsMeasuredWithTheSelectedFont) {
    MemoryCanvas canvas(200, 50);
    canvas.SetFont({u"Tahoma", -11, clBlack, 0});
    const Size small = canvas.TextExtent(u"Obnov seznam");
    const TextMetrics tm = canvas.Metrics();
    EXPECT_GT(small.Cx, 0);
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
    EXPECT_EQ(canvas.Pixel(10, 10), clWhite);
    canvas.SetPen(RGBColor(0, 128, 0));
    canvas.MoveTo(0, 20);
    canvas.LineTo(40, 20);
    EXPECT_EQ(canvas.Pixel(30, 20), RGBColor(0, 128, 0));
    canvas.SetFont({u"Tahoma", -20, clBlack, fsBold});
    canvas.WriteText(12, 0, u"W");
    bool dark = false;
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

    Region region = Region::FromRect({30, 30, 35, 35});
    region.CombineWith(Region::FromRect({0, 30, 5, 35}), Region::Combine::Or);
    EXPECT_TRUE(region.Contains({2, 32}));
    EXPECT_FALSE(region.Contains({20, 32}));
    canvas.SetClipRegion(region);
    canvas.FillRect({0, 0, 40, 40});
    EXPECT_EQ(canvas.Pixel(20, 32), clWhite);
    EXPECT_EQ(canvas.Pixel(32, 32), clBlack);
    {
        Canvas::StateGuard guard(canvas);
        canvas.RemoveClip();
        EXPECT_EQ(canvas.ClipBox(), (Rect{0, 0, 40, 40}));
    }
    EXPECT_EQ(canvas.ClipBox(), region.Box());
}

TEST(Canvas, SystemColoursResolve) {
    EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ColorToRGB(RGBColor(1, 2, 3)), 0x030201u);
    EXPECT_EQ(ColorToRGB(clNone), clBlack);
}
