// The GDI side of Bitmap32: pixels into and out of device contexts, bitmaps and icons.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/Bitmap32.h"
#include "platform/ScopedWin.h"

namespace {

using platform::Bitmap32;
using platform::Color32;

// A 32-bit top-down DIB section selected into a memory DC, with direct access to its pixels.
class Canvas {
public:
    // Members initialise in declaration order, so bits_ is already null when Dib stores the pixel
    // address in it. If the section cannot be made, bits_ stays null, the fill loop does not run,
    // and Ok() reports false.
    Canvas(int w, int h, Color32 fill) : w_(w), bmp_(Dib(w, h, &bits_)) {
        for (int i = 0; bits_ && i < w * h; ++i) bits_[i] = fill;
    }
    HDC Dc() const { return dc_.Get(); }
    Color32 At(int x, int y) const {
        // GDI may batch drawing calls, so they are flushed before the pixel memory is read
        // directly.
        GdiFlush();
        // Rows of 32-bit pixels need no padding, so a row is exactly w_ entries long. There is no
        // range check: x and y must lie inside the canvas.
        return bits_[y * w_ + x];
    }
    bool Ok() const { return dc_ && selected_ && bits_; }

private:
    static HBITMAP Dib(int w, int h, Color32** bits) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        // A negative height puts row 0 first in memory, which the indexing in At relies on.
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* memory = nullptr;
        // With no file mapping given, the system allocates the pixels and frees them with the
        // bitmap. On failure memory remains null.
        HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &memory, nullptr, 0);
        *bits = static_cast<Color32*>(memory);
        return bitmap;
    }

    int w_;
    // Must stay declared before bmp_. Placed after it, the null initialiser would wipe out the
    // address Dib has just written.
    Color32* bits_ = nullptr;
    platform::ScopedBitmap bmp_;
    platform::ScopedMemoryDC dc_{CreateCompatibleDC(nullptr)};
    // Declared last because it needs both handles, and therefore destroyed first, ahead of the DC
    // and the bitmap it refers to.
    platform::ScopedSelect selected_{dc_.Get(), bmp_.Get()};
};

// Colour channels within `tol` of each other (GDI blending may round differently).
::testing::AssertionResult Near(Color32 got, Color32 want, int tol = 2) {
    // The top byte is left out, since many GDI calls do not maintain alpha. With the default
    // tolerance 0x7F0080 passes for 0x80007F, each differing channel being off by one.
    for (int shift : {0, 8, 16}) {
        const int g = (got >> shift) & 0xFF, w = (want >> shift) & 0xFF;
        if (std::abs(g - w) > tol)
            return ::testing::AssertionFailure()
                   << std::hex << "got " << got << ", want about " << want;
    }
    return ::testing::AssertionSuccess();
}

TEST(Bitmap32Gdi, DrawToBlendsPerPixel) {
    Canvas canvas(4, 1, 0xFF0000FF);  // opaque blue
    ASSERT_TRUE(canvas.Ok());
    Bitmap32 b(3, 1);
    b.SetPixel(0, 0, 0xFFFF0000);  // opaque red
    b.SetPixel(1, 0, 0x80FF0000);  // half red
    // Colour under zero alpha must not leak into the result, as it would if the channels were not
    // multiplied by alpha before blending.
    b.SetPixel(2, 0, 0x0000FF00);  // invisible green
    // The offset of 1 maps bitmap column 0 to canvas column 1, so canvas column 0 must stay blue.
    b.DrawTo(canvas.Dc(), 1, 0);
    EXPECT_TRUE(Near(canvas.At(0, 0), 0x0000FF));
    EXPECT_TRUE(Near(canvas.At(1, 0), 0xFF0000));
    // Alpha 0x80 is 128 of 255: red gives 255 * 128 / 255 = 128 (0x80) and the blue below keeps
    // 255 * 127 / 255 = 127 (0x7F).
    EXPECT_TRUE(Near(canvas.At(2, 0), 0x80007F));
    EXPECT_TRUE(Near(canvas.At(3, 0), 0x0000FF));
}

TEST(Bitmap32Gdi, DrawToWithMasterAlphaAndStretch) {
    Canvas canvas(4, 2, 0xFF000000);
    ASSERT_TRUE(canvas.Ok());
    Bitmap32 b(1, 1, 0xFFFFFFFF);
    // One white pixel is stretched over 2 x 2, and master alpha 128 over black leaves 128 (0x80)
    // in each channel.
    b.DrawTo(canvas.Dc(), platform::Rect{0, 0, 2, 2}, 128);
    EXPECT_TRUE(Near(canvas.At(0, 0), 0x808080));
    EXPECT_TRUE(Near(canvas.At(1, 1), 0x808080));
    // The right edge of the rectangle is exclusive, so column 2 is untouched.
    EXPECT_TRUE(Near(canvas.At(2, 0), 0x000000));
}

TEST(Bitmap32Gdi, CopyToAndCopyFrom) {
    Canvas canvas(5, 4, 0xFF000000);
    ASSERT_TRUE(canvas.Ok());
    Bitmap32 b(3, 2);
    // Each pixel has its own green value, so a shifted or flipped copy shows. Pixel (2, 1) is
    // 0x30000000 | 87 << 8 = 0x30005700.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) b.SetPixel(x, y, 0x10000000u * (x + 1) | (x * 40 + y * 7) << 8);
    b.CopyTo(canvas.Dc(), 1, 1);
    EXPECT_EQ(canvas.At(1, 1) & 0xFFFFFF, b.Pixel(0, 0) & 0xFFFFFF);
    // Exact equality shows that CopyTo does not blend: at alpha 0x30, green 87 over black would
    // come out near 16.
    EXPECT_EQ(canvas.At(3, 2) & 0xFFFFFF, b.Pixel(2, 1) & 0xFFFFFF);
    Bitmap32 back(3, 2);
    ASSERT_TRUE(back.CopyFrom(canvas.Dc(), 1, 1));
    // Pixels read back from a DC are opaque whatever alpha they had before: 0x30005700 returns as
    // 0xFF005700.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(back.Pixel(x, y), b.Pixel(x, y) | 0xFF000000u);
}

TEST(Bitmap32Gdi, BitmapHandleHoldsStraightPixels) {
    // Chosen so that premultiplied storage would show: it would hold about 0x80201008 instead.
    Bitmap32 b(3, 2, 0x80402010);
    b.SetPixel(2, 1, 0x00FFFFFF);
    platform::BitmapHandle h = b.CreateBitmapHandle();
    ASSERT_TRUE(h);
    BITMAP info{};
    ASSERT_EQ(GetObjectW(h.Get(), sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmBitsPixel, 32);
    // GetObject fills bmBits only for a DIB section, so this must hold before the pixels are read
    // through it.
    ASSERT_NE(info.bmBits, nullptr);
    const auto* px = static_cast<const Color32*>(info.bmBits);
    EXPECT_EQ(px[0], 0x80402010u);
    EXPECT_EQ(px[5], 0x00FFFFFFu);  // top-down: last pixel is (2, 1)
    platform::BitmapHandle moved = std::move(h);
    // Moving empties the source, which leaves a single owner to free the bitmap.
    EXPECT_FALSE(h);
    EXPECT_TRUE(moved);
    EXPECT_FALSE(Bitmap32().CreateBitmapHandle());
}

TEST(Bitmap32Gdi, IconKeepsAlpha) {
    Bitmap32 b(16, 16, 0x00000000);
    // Columns 0 to 7 are opaque red, 8 to 11 half red, and 12 to 15 stay transparent. The points
    // read below fall one in each band.
    b.FillRect(platform::Rect{0, 0, 8, 16}, 0xFFFF0000);
    b.FillRect(platform::Rect{8, 0, 12, 16}, 0x80FF0000);
    platform::IconHandle icon = b.CreateIconHandle();
    ASSERT_TRUE(icon);
    ICONINFO ii{};
    ASSERT_TRUE(GetIconInfo(icon.Get(), &ii));
    // GetIconInfo hands out new bitmaps that the caller must delete, so both are taken into owners
    // at once.
    const platform::ScopedBitmap color(ii.hbmColor), mask(ii.hbmMask);
    EXPECT_TRUE(ii.fIcon);
    BITMAP info{};
    GetObjectW(ii.hbmColor, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 16);
    EXPECT_EQ(info.bmHeight, 16);

    Canvas canvas(16, 16, 0xFF0000FF);
    ASSERT_TRUE(canvas.Ok());
    ASSERT_TRUE(DrawIconEx(canvas.Dc(), 0, 0, icon.Get(), 16, 16, 0, nullptr, DI_NORMAL));
    EXPECT_TRUE(Near(canvas.At(2, 5), 0xFF0000));
    EXPECT_TRUE(Near(canvas.At(9, 5), 0x80007F, 3));
    EXPECT_TRUE(Near(canvas.At(14, 5), 0x0000FF));
    EXPECT_FALSE(Bitmap32().CreateIconHandle());
}

}  // namespace
