/*
 * Draws, blends and fills in a plain array of straight-alpha pixels. Rectangle operations clip
 * first and then run along rows through unchecked pointers, so the clipping is what keeps them
 * inside the array. The rectangle form of Draw is the common path: the other overload and Copy go
 * through it, and a change of size is first resampled into a temporary bitmap, so that the final
 * loop handles equal sizes only. BlendOver does the arithmetic for blended pixels.
 */
#include "platform/Bitmap32.h"

#include <algorithm>
#include <limits>
#include <new>

#include "platform/Resampler.h"

namespace platform {

namespace {

// x / 255 rounded to nearest, for 0 <= x <= 255 * 255 * 255.
inline uint32_t Div255(uint32_t x) {
    return (x + 127) / 255;
}

}  // namespace

Color32 BlendOver(Color32 dst, Color32 src, uint8_t masterAlpha) {
    const uint32_t sa = Div255(uint32_t{AlphaOf(src)} * masterAlpha);
    // Rounding can lead here too: alpha 1 with masterAlpha 127 gives (127 + 127) / 255 = 0.
    if (sa == 0) return dst;
    if (sa == 255) return src | 0xFF000000u;
    const uint32_t da = AlphaOf(dst);
    const uint32_t inv = 255 - sa;
    if (da == 255) {
        const auto mix = [&](int shift) {
            const uint32_t s = (src >> shift) & 0xFF;
            const uint32_t d = (dst >> shift) & 0xFF;
            return Div255(s * sa + d * inv) << shift;
        };
        return 0xFF000000u | mix(16) | mix(8) | mix(0);
    }
    // General case: weights are the straight colours' shares of the result's coverage.
    const uint32_t ws = sa * 255;
    // total cannot be 0 here because sa is at least 1. Two half-covered pixels, sa = da = 128,
    // give ws = 32640, wd = 16256 and total = 48896: the result's alpha is 192, and a channel of
    // 255 over 0 becomes 170.
    const uint32_t wd = da * inv;
    const uint32_t total = ws + wd;  // result alpha * 255
    const auto mix = [&](int shift) {
        const uint32_t s = (src >> shift) & 0xFF;
        const uint32_t d = (dst >> shift) & 0xFF;
        return ((s * ws + d * wd + total / 2) / total) << shift;
    };
    return (Div255(total) << 24) | mix(16) | mix(8) | mix(0);
}

Bitmap32::Bitmap32(int width, int height, Color32 fill) {
    SetSize(width, height, fill);
}

void Bitmap32::SetSize(int width, int height, Color32 fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // One zero side makes both zero, so empty bitmaps all have the same size and compare equal.
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    // On 32-bit builds width * height * 4 could wrap around to a small allocation.
    if (static_cast<uint64_t>(width_) * static_cast<uint64_t>(height_) >
        std::numeric_limits<size_t>::max() / sizeof(Color32)) {
        // Emptied before the throw, so the size does not promise pixels that are not there.
        width_ = height_ = 0;
        pixels_.clear();
        throw std::bad_alloc();
    }
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill);
}

void Bitmap32::Clear(Color32 color) {
    std::fill(pixels_.begin(), pixels_.end(), color);
}

Color32 Bitmap32::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kTransparentBlack;
    return PixelPtr(y)[x];
}

void Bitmap32::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    PixelPtr(y)[x] = color;
}

void Bitmap32::FillRect(const Rect& r, Color32 color, DrawMode mode) {
    const Rect c = Intersect(r, BoundsRect());
    if (c.IsEmpty()) return;
    for (int y = c.top; y < c.bottom; ++y) {
        Color32* row = PixelPtr(y);
        if (mode == DrawMode::Opaque) {
            std::fill(row + c.left, row + c.right, color);
        } else {
            for (int x = c.left; x < c.right; ++x) row[x] = BlendOver(row[x], color);
        }
    }
}

void Bitmap32::SetAlpha(uint8_t alpha) {
    const Color32 a = Color32{alpha} << 24;
    for (Color32& p : pixels_) p = (p & 0x00FFFFFFu) | a;
}

void Bitmap32::Draw(int x, int y, const Bitmap32& src, DrawMode mode, uint8_t masterAlpha) {
    Draw(Rect::FromSize(x, y, src.Width(), src.Height()), src.BoundsRect(), src, mode, masterAlpha);
}

void Bitmap32::Draw(const Rect& dstRect, const Rect& srcRect, const Bitmap32& src, DrawMode mode,
                    uint8_t masterAlpha) {
    if (dstRect.IsEmpty() || srcRect.IsEmpty()) return;
    const Bitmap32* from = &src;
    Rect fromRect = srcRect;
    Rect to = dstRect;
    Bitmap32 scaled;
    if (dstRect.Width() != srcRect.Width() || dstRect.Height() != srcRect.Height()) {
        // Only the part of srcRect inside src is resampled, and it is stretched over the whole of
        // dstRect.
        const Rect clipped = Intersect(srcRect, src.BoundsRect());
        if (clipped.IsEmpty()) return;
        scaled = ResampleLanczos(src, clipped, dstRect.Width(), dstRect.Height());
        from = &scaled;
        fromRect = scaled.BoundsRect();
    }
    // Same size from here on: clip both rectangles together, keeping them aligned.
    const int dx = to.left - fromRect.left;
    const int dy = to.top - fromRect.top;
    Rect s = Intersect(fromRect, from->BoundsRect());
    // The limits are moved into source coordinates. A 10 x 10 source drawn at (-3, 2) on an 8 x 8
    // bitmap has dx = -3 and dy = 2; s ends as columns 3 to 9 and rows 0 to 5, which land on
    // columns 0 to 6 and rows 2 to 7.
    s = Intersect(s, Rect{to.left - dx, to.top - dy, to.right - dx, to.bottom - dy});
    s = Intersect(s, Rect{-dx, -dy, width_ - dx, height_ - dy});
    if (s.IsEmpty()) return;
    for (int sy = s.top; sy < s.bottom; ++sy) {
        const Color32* in = from->PixelPtr(sy) + s.left;
        Color32* out = PixelPtr(sy + dy) + s.left + dx;
        const int n = s.Width();
        if (mode == DrawMode::Opaque) {
            std::copy(in, in + n, out);
        } else {
            for (int i = 0; i < n; ++i) out[i] = BlendOver(out[i], in[i], masterAlpha);
        }
    }
}

Bitmap32 Bitmap32::Copy(const Rect& r) const {
    Bitmap32 result(r.Width(), r.Height());
    // The shift brings (r.left, r.top) to (0, 0). Opaque keeps the alpha as it is, and pixels
    // outside the source keep the transparent fill.
    if (!result.Empty()) result.Draw(-r.left, -r.top, *this, DrawMode::Opaque);
    return result;
}

}  // namespace platform
