#include "platform/Resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>

#include "PixelDigest.h"

namespace {

using platform::AlphaOf;
using platform::Bitmap32;
using platform::BlueOf;
using platform::Color32;
using platform::GreenOf;
using platform::MakeColor32;
using platform::Rect;
using platform::RedOf;
using platform::ResampleLanczos;

TEST(Lanczos, Kernel) {
    EXPECT_DOUBLE_EQ(platform::LanczosKernel(0), 1.0);
    // The zeros at whole numbers come from a sine of a multiple of pi, which is not exactly zero
    // in doubles, hence the tolerance. From 3 outwards the kernel is cut off and must be exactly
    // zero, with 3.0 itself included.
    for (double x : {1.0, 2.0, -1.0, -2.0}) EXPECT_NEAR(platform::LanczosKernel(x), 0.0, 1e-12);
    for (double x : {3.0, 3.5, -4.0, 100.0}) EXPECT_EQ(platform::LanczosKernel(x), 0.0);
    // The value is sinc(0.5) * sinc(0.5 / 3), about 0.63662 * 0.95493.
    EXPECT_NEAR(platform::LanczosKernel(0.5), 0.6079271, 1e-6);
    EXPECT_NEAR(platform::LanczosKernel(-1.5), platform::LanczosKernel(1.5), 1e-15);
    EXPECT_LT(platform::LanczosKernel(1.5), 0.0);  // the negative lobe that sharpens
}

// Alpha is random as well, so the exact-copy test includes partly transparent pixels.
Bitmap32 Random(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, rng());
    return b;
}

TEST(Lanczos, SameSizeIsAnExactCopy) {
    const Bitmap32 src = Random(37, 23, 1);
    EXPECT_EQ(ResampleLanczos(src, 37, 23), src);
    // The rectangle is left, top, right, bottom, so this one is 10 x 3 and the target has the same
    // size. Random pixels would show even a shift by one.
    EXPECT_EQ(ResampleLanczos(src, Rect{5, 6, 15, 9}, 10, 3), src.Copy(Rect{5, 6, 15, 9}));
}

TEST(Lanczos, DegenerateSizes) {
    const Bitmap32 src = Random(8, 8, 2);
    // A target without area gives an empty bitmap. A source without area, be it an empty bitmap or
    // a rectangle wholly outside, gives a bitmap of the requested size with default pixels.
    EXPECT_TRUE(ResampleLanczos(src, 0, 5).Empty());
    EXPECT_TRUE(ResampleLanczos(src, 5, -1).Empty());
    const Bitmap32 fromNothing = ResampleLanczos(Bitmap32(), 3, 2);
    EXPECT_EQ(fromNothing, Bitmap32(3, 2));
    EXPECT_EQ(ResampleLanczos(src, Rect{20, 20, 30, 30}, 3, 2), Bitmap32(3, 2));
}

TEST(Lanczos, ConstantStaysConstant) {
    const struct {
        int sw, sh, dw, dh;
    } sizes[] = {{48, 48, 40, 40}, {16, 16, 24, 24}, {7, 5, 1, 1},     {1, 1, 5, 9},
                 {100, 3, 3, 100}, {3, 5, 200, 1},   {64, 64, 13, 17}, {2, 2, 256, 256}};
    for (Color32 c : {0xFF336699u, 0x80FFFFFFu, 0x01020304u, 0x00000000u}) {
        for (const auto& s : sizes) {
            SCOPED_TRACE(testing::Message() << std::hex << c << std::dec << " " << s.sw << "x"
                                            << s.sh << " -> " << s.dw << "x" << s.dh);
            const Bitmap32 out = ResampleLanczos(Bitmap32(s.sw, s.sh, c), s.dw, s.dh);
            ASSERT_EQ(out.Width(), s.dw);
            ASSERT_EQ(out.Height(), s.dh);
            EXPECT_EQ(out, Bitmap32(s.dw, s.dh, c));
        }
    }
}

TEST(Lanczos, UnchangedDirectionIsCopiedExactly) {
    // Columns are constant, so scaling only the height must give the same columns back.
    Bitmap32 src(30, 20);
    std::mt19937 rng(3);
    for (int x = 0; x < 30; ++x) {
        // Neighbouring columns have unrelated colours, so any horizontal filtering would mix them
        // visibly.
        const Color32 c = rng() | 0xFF000000u;
        for (int y = 0; y < 20; ++y) src.SetPixel(x, y, c);
    }
    const Bitmap32 out = ResampleLanczos(src, 30, 47);
    for (int y = 0; y < 47; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(out.Pixel(x, y), src.Pixel(x, 0)) << x << "," << y;
}

// Straightforward two-dimensional Lanczos-3 of the opaque grey level, in doubles, with the same
// conventions (pixel centres, kernel widened when shrinking, edge pixels repeating).
double Reference(const Bitmap32& src, int dw, int dh, int ox, int oy) {
    const int sw = src.Width(), sh = src.Height();
    const double sx = double(sw) / dw, sy = double(sh) / dh;
    const double fx = std::max(sx, 1.0), fy = std::max(sy, 1.0);
    const double cx = (ox + 0.5) * sx - 0.5, cy = (oy + 0.5) * sy - 0.5;
    double sum = 0, wsum = 0;
    for (int j = int(std::floor(cy - 3 * fy)); j <= int(std::ceil(cy + 3 * fy)); ++j)
        for (int i = int(std::floor(cx - 3 * fx)); i <= int(std::ceil(cx + 3 * fx)); ++i) {
            const double w =
                platform::LanczosKernel((i - cx) / fx) * platform::LanczosKernel((j - cy) / fy);
            const Color32 p = src.Pixel(std::clamp(i, 0, sw - 1), std::clamp(j, 0, sh - 1));
            sum += w * GreenOf(p);
            wsum += w;
        }
    return std::clamp(sum / wsum, 0.0, 255.0);
}

Bitmap32 Pattern(int w, int h) {
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A checkerboard of 3 x 5 cells with a fine ripple on top, giving both hard edges and
            // small detail. The value stays between 20 and 160 + 59 + 20 = 239 and so fits a byte.
            const int v = ((x / 3 + y / 5) % 2) * 160 + (x * y) % 60 + 20;
            b.SetPixel(x, y, MakeColor32(uint8_t(v), uint8_t(v), uint8_t(v)));
        }
    return b;
}

TEST(Lanczos, KnownScalesMatchAPlainTwoDimensionalFilter) {
    const struct {
        int sw, sh, dw, dh;
    } cases[] = {{48, 48, 40, 40}, {16, 16, 24, 24}, {64, 32, 20, 45}, {13, 13, 64, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh);
        const Bitmap32 src = Pattern(c.sw, c.sh);
        const Bitmap32 out = ResampleLanczos(src, c.dw, c.dh);
        double worst = 0;
        for (int y = 0; y < c.dh; ++y)
            for (int x = 0; x < c.dw; ++x) {
                const Color32 p = out.Pixel(x, y);
                ASSERT_EQ(AlphaOf(p), 255);
                // Equal channels justify comparing only green with the reference.
                ASSERT_TRUE(RedOf(p) == GreenOf(p) && GreenOf(p) == BlueOf(p));
                worst = std::max(worst, std::fabs(GreenOf(p) - Reference(src, c.dw, c.dh, x, y)));
            }
        // The reference is not rounded, so rounding to whole levels alone can cost half a level;
        // the limit leaves some room for intermediate precision.
        EXPECT_LE(worst, 1.0);
    }
}

TEST(Lanczos, HalvingACheckerboardGivesMidGrey) {
    Bitmap32 src(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) src.SetPixel(x, y, (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000);
    const Bitmap32 out = ResampleLanczos(src, 24, 24);
    // The outer four pixels are left out because repeated edge pixels disturb the pattern there.
    // The halving kernel reaches 6 source pixels, and output 4 is centred at 4.5 * 2 - 0.5 = 8.5,
    // so it stays inside.
    for (int y = 4; y < 20; ++y)
        for (int x = 4; x < 20; ++x) {
            const int g = GreenOf(out.Pixel(x, y));
            // The mean of 0 and 255 is 127.5, which may round either way.
            EXPECT_TRUE(g == 127 || g == 128) << x << "," << y << ": " << g;
        }
}

TEST(Lanczos, RingingIsClampedNotWrapped) {
    // A hard black/white edge overshoots under Lanczos; values must saturate at 0 and 255.
    Bitmap32 src(16, 4, 0xFF000000);
    src.FillRect(Rect{8, 0, 16, 4}, 0xFFFFFFFF);
    for (int dw : {24, 37, 11}) {
        const Bitmap32 out = ResampleLanczos(src, dw, 4);
        for (int x = 0; x < dw; ++x) {
            const int g = GreenOf(out.Pixel(x, 1));
            // Position of the output pixel in source units, where the edge is at 8. Pixels within
            // one unit of it may have any value. For a width of 24, x = 9 gives 6.33 and must be
            // dark; an undershoot of -5 that wrapped to 251 would fail.
            const double centre = (x + 0.5) * 16.0 / dw;
            if (centre < 7) {
                EXPECT_LE(g, 30) << dw << " at " << x;
            }
            if (centre > 9) {
                EXPECT_GE(g, 225) << dw << " at " << x;
            }
        }
        // Same for alpha: an opaque half next to a transparent half.
        Bitmap32 a(16, 4, 0x00FFFFFF);
        // The transparent half is white too, so only alpha varies across the edge.
        a.FillRect(Rect{8, 0, 16, 4}, 0xFFFFFFFF);
        const Bitmap32 outA = ResampleLanczos(a, dw, 4);
        for (int x = 0; x < dw; ++x) {
            const double centre = (x + 0.5) * 16.0 / dw;
            if (centre < 7) {
                EXPECT_LE(AlphaOf(outA.Pixel(x, 1)), 30) << dw << " at " << x;
            }
            if (centre > 9) {
                EXPECT_GE(AlphaOf(outA.Pixel(x, 1)), 225) << dw << " at " << x;
            }
        }
    }
}

TEST(Lanczos, AlphaEdgesHaveNoDarkFringes) {
    // An opaque white disc on transparent black: without premultiplication the black of the
    // invisible pixels would bleed into the edge and darken it.
    Bitmap32 src(40, 40, 0x00000000);
    // The disc has a radius of about 12 pixels and stays clear of the border.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if ((x - 20) * (x - 20) + (y - 20) * (y - 20) < 150) src.SetPixel(x, y, 0xFFFFFFFF);
    for (int size : {16, 24, 33, 64, 97}) {
        const Bitmap32 out = ResampleLanczos(src, size, size);
        int partial = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Color32 p = out.Pixel(x, y);
                // A fully transparent pixel has no visible colour, so its colour is not checked.
                if (AlphaOf(p) == 0) continue;
                partial += AlphaOf(p) < 255;
                // One level below white is allowed for rounding when the colour is divided by
                // alpha again.
                EXPECT_GE(RedOf(p), 254) << size << " at " << x << "," << y;
                EXPECT_GE(GreenOf(p), 254);
                EXPECT_GE(BlueOf(p), 254);
            }
        EXPECT_GT(partial, 0) << size;  // the edge really is soft
    }
}

TEST(Lanczos, SourceRectangleLimitsTheSampling) {
    Bitmap32 sheet(30, 10, 0xFF0000FF);
    sheet.FillRect(Rect{10, 0, 20, 10}, 0xFFFF0000);
    // The red strip lies between blue ones. A kernel reaching past the rectangle would mix in
    // blue, so edge pixels must repeat at the rectangle's border and not at the bitmap's.
    const Bitmap32 out = ResampleLanczos(sheet, Rect{10, 0, 20, 10}, 7, 23);
    EXPECT_EQ(out, Bitmap32(7, 23, 0xFFFF0000));
    // A rectangle reaching outside the bitmap is clipped to it.
    const Bitmap32 clipped = ResampleLanczos(sheet, Rect{25, -5, 40, 5}, 3, 3);
    // The rectangle is cut to 25, 0, 30, 5, which holds only blue.
    EXPECT_EQ(clipped, Bitmap32(3, 3, 0xFF0000FF));
}

// The scaled pixels of sprites and pictures stay exactly what they have been (drawn pictures are
// compared to recorded ones), whatever way the filter is computed: scaling up and down, each
// direction alone, tiny and large sizes, and a part of a sheet.
TEST(Lanczos, ScaledPixelsAreUnchanged) {
    const struct {
        int sw, sh, dw, dh;
        uint64_t digest;
    } cases[] = {
        {16, 16, 24, 24, 1122598243240144953ull},   {48, 48, 40, 40, 3497265277098713344ull},
        {256, 256, 34, 40, 3942800637348892455ull}, {512, 512, 768, 768, 2871715992631799505ull},
        {7, 5, 1, 1, 3524894060770391355ull},       {1, 1, 5, 9, 18110213037682160552ull},
        {100, 3, 3, 100, 13771070291902199414ull},  {3, 5, 200, 1, 6315503052353661097ull},
        {64, 32, 20, 45, 2172574085127374416ull},   {13, 13, 64, 64, 2493058616032261496ull},
        {30, 20, 30, 47, 10536748082618508003ull},  {30, 20, 61, 20, 9068965942525527578ull},
        {2, 2, 3, 3, 12156839679910421374ull},      {16, 16, 20, 20, 13303838095733066787ull},
        {16, 16, 32, 32, 12720124394716300985ull},  {64, 64, 16, 16, 1302729866638848930ull},
    };
    // Twice over: weights made afresh, then weights kept from before.
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) {
            const Bitmap32 out = ResampleLanczos(Random(c.sw, c.sh, 11), c.dw, c.dh);
            EXPECT_EQ(PixelDigest(out), c.digest)
                << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh << ", round " << round;
        }
    const Bitmap32 part = ResampleLanczos(Random(40, 40, 12), Rect{5, 6, 35, 29}, 17, 40);
    EXPECT_EQ(PixelDigest(part), 16226230991303497890ull);
}

}  // namespace

// A scaling made band by band, each band given only the source rows it reaches, has the pixels
// of the whole: the kernel reaches rows of the bands above and below, so a band handed too few
// rows, or filtered differently at its edges, shows here (and under the sanitizers, a read past
// the rows it was given).
TEST(Lanczos, BandsOfRowsGiveTheWholeScaling) {
    const struct {
        int sw, sh, dw, dh;
    } sizes[] = {
        {64, 48, 56, 42}, {48, 40, 40, 33}, {16, 16, 20, 20}, {13, 13, 64, 64},
        {100, 3, 3, 100}, {3, 100, 7, 2},   {30, 20, 30, 47}, {30, 20, 61, 20},
        {37, 23, 37, 23}, {1, 1, 5, 9},     {64, 64, 16, 16}, {40, 96, 35, 84},
    };
    const int bands[] = {1, 2, 3, 7, 16, 1000};
    for (const auto& s : sizes) {
        // The source is the left part of a wider picture, as the whole cells of a sheet are.
        const Bitmap32 picture = Random(s.sw + 5, s.sh, 21);
        const Rect source = Rect::FromSize(0, 0, s.sw, s.sh);
        const Bitmap32 whole = ResampleLanczos(picture, source, s.dw, s.dh);
        const platform::LanczosScaling scaling{s.sw, s.sh, s.dw, s.dh};
        for (int band : bands) {
            SCOPED_TRACE(testing::Message() << s.sw << "x" << s.sh << " -> " << s.dw << "x" << s.dh
                                            << " in bands of " << band);
            Bitmap32 joined(s.dw, s.dh);
            for (int first = 0; first < s.dh; first += band) {
                const platform::RowSpan reached = platform::LanczosSourceRows(scaling, first, band);
                ASSERT_GE(reached.First, 0);
                ASSERT_LE(reached.First + reached.Count, s.sh);
                const Bitmap32 rows =
                    picture.Copy(Rect::FromSize(0, reached.First, picture.Width(), reached.Count));
                const Bitmap32 out = platform::ResampleLanczosRows(scaling, rows, first, band);
                ASSERT_EQ(out.Width(), s.dw);
                ASSERT_EQ(out.Height(), std::min(band, s.dh - first));
                joined.Draw(0, first, out, platform::DrawMode::Opaque);
            }
            EXPECT_EQ(PixelDigest(joined), PixelDigest(whole));
        }
    }
}

TEST(Lanczos, BandWithTooFewRowsFailsAndEmptyBandsGiveNothing) {
    const platform::LanczosScaling scaling{40, 40, 30, 30};
    const platform::RowSpan reached = platform::LanczosSourceRows(scaling, 10, 5);
    EXPECT_GT(reached.Count, 5 * 40 / 30) << "the kernel reaches beyond the band's own rows";
    const Bitmap32 rows = Random(40, reached.Count, 5);
    EXPECT_NO_THROW(platform::ResampleLanczosRows(scaling, rows, 10, 5));
    EXPECT_THROW(platform::ResampleLanczosRows(
                     scaling, rows.Copy(Rect::FromSize(0, 0, 40, reached.Count - 1)), 10, 5),
                 std::invalid_argument);
    EXPECT_THROW(platform::ResampleLanczosRows(
                     scaling, rows.Copy(Rect::FromSize(0, 0, 39, reached.Count)), 10, 5),
                 std::invalid_argument);
    EXPECT_EQ(platform::LanczosSourceRows(scaling, 30, 5).Count, 0);
    EXPECT_TRUE(platform::ResampleLanczosRows(scaling, rows, 30, 5).Empty());
    EXPECT_TRUE(platform::ResampleLanczosRows(scaling, rows, 3, 0).Empty());
    // A band reaching past the last row is cut at it.
    const platform::RowSpan last = platform::LanczosSourceRows(scaling, 28, 5);
    EXPECT_EQ(last.First + last.Count, 40);
    EXPECT_EQ(platform::ResampleLanczosRows(scaling, Random(40, last.Count, 6), 28, 5).Height(), 2);
}
