/*
 * Checks colours, rectangles and bitmaps in memory, without a device context. The colour and
 * rectangle tests fix the arithmetic that the bitmap tests rely on: blending with straight alpha,
 * and rectangles whose right and bottom edges are exclusive. Drawing is then checked pixel by
 * pixel, mostly with sources that make a wrong offset visible, and with targets that reach past
 * the bitmap's edges.
 */
#include "platform/Bitmap32.h"

#include <gtest/gtest.h>

namespace {

using platform::Bitmap32;
using platform::BlendOver;
using platform::Color32;
using platform::DrawMode;
using platform::MakeColor32;
using platform::Rect;

TEST(Color32, PackingAndColorRef) {
    const Color32 c = MakeColor32(0x11, 0x22, 0x33, 0x44);
    EXPECT_EQ(c, 0x44112233u);
    EXPECT_EQ(platform::RedOf(c), 0x11);
    EXPECT_EQ(platform::GreenOf(c), 0x22);
    EXPECT_EQ(platform::BlueOf(c), 0x33);
    EXPECT_EQ(platform::AlphaOf(c), 0x44);
    // A COLORREF keeps red in its lowest byte, so 0x00FBD69A is red 0x9A, green 0xD6 and blue
    // 0xFB. It has no alpha, and the 7 on the next line is dropped.
    EXPECT_EQ(platform::Color32FromColorRef(0x00FBD69A), MakeColor32(0x9A, 0xD6, 0xFB));
    EXPECT_EQ(platform::ColorRefFromColor32(MakeColor32(0x9A, 0xD6, 0xFB, 7)), 0x00FBD69Au);
}

TEST(Color32, BlendOver) {
    const struct {
        const char* what;
        Color32 dst, src;
        uint8_t master;
        Color32 want;
    } cases[] = {
        {"opaque source replaces", 0xFF0000FF, 0xFFFF0000, 255, 0xFFFF0000},
        {"transparent source keeps", 0xFF0000FF, 0x00FF0000, 255, 0xFF0000FF},
        {"master alpha 0 keeps", 0xFF0000FF, 0xFFFF0000, 0, 0xFF0000FF},
        {"half over opaque", 0xFF0000FF, 0x80FF0000, 255, 0xFF80007F},
        {"opaque source at master 128", 0xFF0000FF, 0xFFFF0000, 128, 0xFF80007F},
        {"over fully transparent keeps source colour", 0x00000000, 0x80FF0000, 255, 0x80FF0000},
        // A transparent white background must not whiten a semi-transparent black source.
        {"over transparent white", 0x00FFFFFF, 0x80000000, 255, 0x80000000},
        {"half over half", 0x800000FF, 0x80FF0000, 255, 0xC0AA0055},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BlendOver(c.dst, c.src, c.master), c.want) << std::hex << BlendOver(c.dst, c.src, c.master);
    }
}

TEST(Rect, IntersectAndSize) {
    // The larger of the left and top edges and the smaller of the right and bottom ones are taken:
    // max(0, 5), max(0, -5), min(10, 20), min(10, 5).
    EXPECT_EQ(platform::Intersect(Rect{0, 0, 10, 10}, Rect{5, -5, 20, 5}), (Rect{5, 0, 10, 5}));
    // The right edge is exclusive, so rectangles that touch at x = 10 share no pixel.
    EXPECT_TRUE(platform::Intersect(Rect{0, 0, 10, 10}, Rect{10, 0, 20, 10}).IsEmpty());
    EXPECT_EQ(Rect::FromSize(2, 3, 4, 5), (Rect{2, 3, 6, 8}));
    // A rectangle whose right edge lies before its left one counts as empty, not as one of
    // negative width.
    EXPECT_TRUE((Rect{5, 5, 4, 9}).IsEmpty());
}

TEST(Bitmap32, SizeClearAndPixels) {
    Bitmap32 b(3, 2, 0x12345678);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
    EXPECT_EQ(b.Pixel(2, 1), 0x12345678u);
    b.SetPixel(1, 1, 0xFFFFFFFF);
    EXPECT_EQ(b.PixelPtr(1)[1], 0xFFFFFFFFu);
    // Outside the bitmap nothing happens.
    b.SetPixel(-1, 0, 1);
    b.SetPixel(3, 0, 1);
    b.SetPixel(0, 2, 1);
    EXPECT_EQ(b.Pixel(-1, 0), 0u);
    EXPECT_EQ(b.Pixel(0, 2), 0u);
    b.Clear(platform::kTransparentWhite);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(b.Pixel(x, y), platform::kTransparentWhite);
    // One zero dimension empties the whole bitmap, so the height is reported as 0 and not as the 5
    // asked for.
    b.SetSize(0, 5);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.Height(), 0);
    b.SetSize(-4, 4);
    EXPECT_TRUE(b.Empty());
    b.SetSize(2, 2, 7);
    EXPECT_EQ(b.Pixel(1, 1), 7u);
}

TEST(Bitmap32, FillRectClipsAndBlends) {
    Bitmap32 b(4, 4, 0xFF000000);
    // Clipped to the bitmap, this leaves columns 0 and 1 of row 0; the pixels right of and below
    // that area are checked to be untouched.
    b.FillRect(Rect{-2, -2, 2, 1}, 0xFFFF0000);
    EXPECT_EQ(b.Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(b.Pixel(1, 0), 0xFFFF0000u);
    EXPECT_EQ(b.Pixel(2, 0), 0xFF000000u);
    EXPECT_EQ(b.Pixel(0, 1), 0xFF000000u);
    // Blending white at alpha 0x80 over opaque black gives 128 (0x80) per channel, and the result
    // stays opaque.
    b.FillRect(Rect{3, 3, 10, 10}, 0x80FFFFFF, DrawMode::Blend);
    EXPECT_EQ(b.Pixel(3, 3), 0xFF808080u);
    b.FillRect(Rect{10, 10, 20, 20}, 0xFFFFFFFF);  // wholly outside: nothing
    // Only the alpha byte is replaced; the colours are not scaled to match it.
    b.SetAlpha(0x40);
    EXPECT_EQ(b.Pixel(0, 0), 0x40FF0000u);
    EXPECT_EQ(b.Pixel(3, 3), 0x40808080u);
}

// Each pixel carries its own position, x in the blue byte and y in the green one, so (3, 2) is
// 0xFF000203. This stays unique while both sides are at most 256.
Bitmap32 Numbered(int w, int h) {
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, 0xFF000000u | (y << 8) | x);
    return b;
}

TEST(Bitmap32, DrawSameSizeClipsOnEverySide) {
    const Bitmap32 src = Numbered(4, 3);
    const struct {
        int x, y;
    } offsets[] = {{0, 0}, {-2, -1}, {3, 2}, {-5, 0}, {5, 5}, {1, -2}};
    for (const auto& o : offsets) {
        SCOPED_TRACE(testing::Message() << o.x << "," << o.y);
        Bitmap32 dst(5, 4, 0x11111111);
        dst.Draw(o.x, o.y, src, DrawMode::Opaque);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                // Maps the target pixel back to the source. With the offset -2,-1 the target's (0,
                // 0) has to show the source's (2, 1).
                const int sx = x - o.x, sy = y - o.y;
                const bool inside = sx >= 0 && sy >= 0 && sx < 4 && sy < 3;
                EXPECT_EQ(dst.Pixel(x, y), inside ? src.Pixel(sx, sy) : 0x11111111u);
            }
    }
}

TEST(Bitmap32, DrawPieceOfASheet) {
    const Bitmap32 src = Numbered(8, 8);
    Bitmap32 dst(4, 4);
    // Both rectangles are 2x3, so nothing is scaled and a target pixel takes the source pixel 4 to
    // the right and 1 below it.
    dst.Draw(Rect{1, 1, 3, 4}, Rect{5, 2, 7, 5}, src, DrawMode::Opaque);
    EXPECT_EQ(dst.Pixel(0, 0), 0u);
    EXPECT_EQ(dst.Pixel(1, 1), src.Pixel(5, 2));
    EXPECT_EQ(dst.Pixel(2, 3), src.Pixel(6, 4));
    EXPECT_EQ(dst.Pixel(3, 1), 0u);
    // Empty rectangles draw nothing.
    Bitmap32 before = dst;
    // First the target has no width, then the source; neither may change a pixel or fail on the
    // scale between them.
    dst.Draw(Rect{0, 0, 0, 4}, Rect{0, 0, 2, 2}, src);
    dst.Draw(Rect{0, 0, 2, 2}, Rect{3, 3, 3, 5}, src);
    EXPECT_EQ(dst, before);
}

TEST(Bitmap32, DrawBlendsWithMasterAlpha) {
    Bitmap32 dst(2, 1, 0xFF0000FF);
    Bitmap32 src(2, 1, 0xFFFF0000);
    src.SetPixel(1, 0, 0x00FF0000);
    dst.Draw(0, 0, src, DrawMode::Blend, 128);
    // Opaque red at master alpha 128 adds 128 of red and leaves 127 of the blue. The second source
    // pixel has alpha 0 and changes nothing.
    EXPECT_EQ(dst.Pixel(0, 0), 0xFF80007Fu);
    EXPECT_EQ(dst.Pixel(1, 0), 0xFF0000FFu);
    // Opaque mode copies alpha as it is.
    dst.Draw(0, 0, src, DrawMode::Opaque);
    EXPECT_EQ(dst.Pixel(1, 0), 0x00FF0000u);
}

TEST(Bitmap32, StretchedPieceTakesNothingFromNeighbouringCells) {
    // Three 4x4 cells side by side; the middle one is drawn at other sizes.
    Bitmap32 sheet(12, 4, 0xFF0000FF);
    // The cell has a single colour, so interpolation within it cannot change the value. Any other
    // result means that a pixel of the blue neighbours was mixed in.
    sheet.FillRect(Rect{4, 0, 8, 4}, 0xC0FF8000);
    // The sizes enlarge, shrink, stretch one side only, and squeeze the cell into a single row.
    for (const auto& [w, h] : {std::pair{9, 9}, {2, 3}, {13, 4}, {4, 1}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Bitmap32 dst(20, 20, platform::kTransparentWhite);
        dst.Draw(Rect::FromSize(3, 2, w, h), Rect{4, 0, 8, 4}, sheet, DrawMode::Opaque);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool inside = x >= 3 && y >= 2 && x < 3 + w && y < 2 + h;
                EXPECT_EQ(dst.Pixel(x, y), inside ? 0xC0FF8000u : platform::kTransparentWhite);
            }
    }
}

TEST(Bitmap32, StretchedDrawIsClippedToTheTarget) {
    Bitmap32 src(2, 2, 0xFF00FF00);
    Bitmap32 dst(4, 4);
    // The target area is 6x8, but only columns 0 to 2 of rows 2 and 3 lie in the bitmap.
    dst.Draw(Rect{-3, 2, 3, 10}, src.BoundsRect(), src, DrawMode::Opaque);
    EXPECT_EQ(dst.Pixel(0, 1), 0u);
    EXPECT_EQ(dst.Pixel(2, 3), 0xFF00FF00u);
    EXPECT_EQ(dst.Pixel(3, 3), 0u);
}

TEST(Bitmap32, CopyOfARectangle) {
    const Bitmap32 src = Numbered(4, 4);
    // The copy keeps the requested 4x2 size although the source ends at x = 4: its columns 0 and 1
    // come from columns 2 and 3, and the rest has no source.
    const Bitmap32 part = src.Copy(Rect{2, 1, 6, 3});
    ASSERT_EQ(part.Width(), 4);
    ASSERT_EQ(part.Height(), 2);
    EXPECT_EQ(part.Pixel(0, 0), src.Pixel(2, 1));
    EXPECT_EQ(part.Pixel(1, 1), src.Pixel(3, 2));
    EXPECT_EQ(part.Pixel(2, 0), 0u);  // outside the source: transparent
    EXPECT_TRUE(src.Copy(Rect{1, 1, 1, 5}).Empty());
}

}  // namespace
