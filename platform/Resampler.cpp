#include "platform/Resampler.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace platform {

namespace {

constexpr double kLobes = 3.0;

// Four premultiplied channels (B, G, R, A in memory order) as a vector type, so the inner loops
// use SIMD where the target has it and plain code where it does not (i686).
typedef float Px __attribute__((vector_size(16)));

// A pixel's bytes, and the same widened, on their way to floats in one conversion each.
typedef uint8_t Channels __attribute__((vector_size(4)));
typedef int32_t Wide __attribute__((vector_size(16)));

// Premultiplies a row. (Vectors are never passed by value: the i686 ABI has no SSE registers.)
void ToPremultiplied(const Color32* in, int n, Px* out) {
    for (int i = 0; i < n; ++i) {
        const Color32 c = in[i];
        Channels channels = {BlueOf(c), GreenOf(c), RedOf(c), AlphaOf(c)};
        if constexpr (std::endian::native == std::endian::little)
            std::memcpy(&channels, &c, sizeof c);  // the same, in one load
        const float k = static_cast<float>(AlphaOf(c)) * (1.0f / 255.0f);
        const Wide wide = __builtin_convertvector(channels, Wide);
        out[i] = __builtin_convertvector(wide, Px) * Px{k, k, k, 1.0f};
    }
}

inline uint32_t ClampByte(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 255.0f) return 255;
    return static_cast<uint32_t>(v + 0.5f);
}

inline Color32 FromPremultiplied(const Px& p) {
    const float a = std::min(std::max(p[3], 0.0f), 255.0f);
    const uint32_t alpha = ClampByte(a);
    if (alpha == 0) return 0;
    // Ringing may push a premultiplied channel above alpha; clamp so colours stay within 0..255.
    const float k = 255.0f / a;
    const auto ch = [&](int i) { return ClampByte(std::min(p[i], a) * k); };
    return (alpha << 24) | (ch(2) << 16) | (ch(1) << 8) | ch(0);
}

// For one output coordinate: the first source index and the weights of the following ones.
struct Contributions {
    std::vector<int> first;  // per output index
    std::vector<int> count;  // per output index
    // `taps` weights per output index: count[i] of them, then zeros, so that a row pass can take
    // the same number for every output (zero weights leave a sum as it is).
    int taps = 0;
    std::vector<float> weights;
};

Contributions MakeContributions(int srcSize, int dstSize) {
    Contributions c;
    c.first.resize(dstSize);
    c.count.resize(dstSize);
    const double scale = static_cast<double>(srcSize) / dstSize;
    const double stretch = std::max(scale, 1.0);  // widen the kernel when shrinking
    const double support = kLobes * stretch;
    std::vector<std::vector<double>> taps(dstSize);
    for (int i = 0; i < dstSize; ++i) {
        std::vector<double>& w = taps[i];
        const double center = (i + 0.5) * scale - 0.5;
        int lo = static_cast<int>(std::floor(center - support)) + 1;
        int hi = static_cast<int>(std::ceil(center + support)) - 1;
        // Taps beyond the edges fold onto the edge pixel (edge pixels repeat).
        const int first = std::clamp(lo, 0, srcSize - 1);
        const int last = std::clamp(hi, 0, srcSize - 1);
        w.assign(last - first + 1, 0.0);
        double sum = 0.0;
        for (int k = lo; k <= hi; ++k) {
            const double v = LanczosKernel((k - center) / stretch);
            w[std::clamp(k, 0, srcSize - 1) - first] += v;
            sum += v;
        }
        c.first[i] = first;
        c.count[i] = last - first + 1;
        c.taps = std::max(c.taps, c.count[i]);
        for (double& v : w) v = sum != 0.0 ? v / sum : 0.0;
    }
    c.weights.assign(static_cast<size_t>(dstSize) * c.taps, 0.0f);
    for (int i = 0; i < dstSize; ++i)
        std::copy(taps[i].begin(), taps[i].end(),
                  c.weights.begin() + static_cast<size_t>(i) * c.taps);
    return c;
}

// R rows through the weights (rows `stride` apart, results `outStride` apart): out[x] is the
// weighted sum of row[first[x]...], added up in tap order. Four outputs of each row go side by
// side, each sum a chain of its own, so that the additions' latency overlaps; the rows share
// the weights' loads.
template <int R>
void FilterRows(const Contributions& c, const Px* row, size_t stride, int n, Px* out,
                size_t outStride) {
    const size_t taps = static_cast<size_t>(c.taps);
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const Px *s0 = row + c.first[x], *s1 = row + c.first[x + 1];
        const Px *s2 = row + c.first[x + 2], *s3 = row + c.first[x + 3];
        const float* w0 = c.weights.data() + x * taps;
        const float *w1 = w0 + taps, *w2 = w1 + taps, *w3 = w2 + taps;
        Px a[R][4] = {};
        for (size_t k = 0; k < taps; ++k)
            for (int r = 0; r < R; ++r) {
                const size_t at = k + r * stride;
                a[r][0] += s0[at] * w0[k];
                a[r][1] += s1[at] * w1[k];
                a[r][2] += s2[at] * w2[k];
                a[r][3] += s3[at] * w3[k];
            }
        for (int r = 0; r < R; ++r)
            for (int j = 0; j < 4; ++j) out[r * outStride + x + j] = a[r][j];
    }
    for (; x < n; ++x) {
        const Px* s = row + c.first[x];
        const float* w = c.weights.data() + x * taps;
        for (int r = 0; r < R; ++r) {
            Px acc{};
            for (size_t k = 0; k < taps; ++k) acc += s[k + r * stride] * w[k];
            out[r * outStride + x] = acc;
        }
    }
}

// The weights for scaling srcSize to dstSize, kept for the last sizes asked for: sprites and
// pictures are scaled between the same few sizes again and again, and the kernel's sines cost
// more than a small scaling itself. Per thread, so that no lock is needed.
std::shared_ptr<const Contributions> ContributionsFor(int srcSize, int dstSize) {
    struct Kept {
        int src = 0, dst = 0;
        std::shared_ptr<const Contributions> c;
    };
    thread_local std::array<Kept, 8> kept;
    thread_local size_t next = 0;
    for (const Kept& k : kept)
        if (k.c && k.src == srcSize && k.dst == dstSize) return k.c;
    Kept& slot = kept[next];
    next = (next + 1) % kept.size();
    slot = {srcSize, dstSize,
            std::make_shared<const Contributions>(MakeContributions(srcSize, dstSize))};
    return slot.c;
}

// The rows of a source rectangle as the horizontal pass reads them: row y of the rectangle is
// row top + y of the bitmap, from column left.
struct SourceRows {
    const Bitmap32& bitmap;
    int left = 0;
    int top = 0;
    const Color32* Row(int y) const { return bitmap.PixelPtr(top + y) + left; }
};

// Premultiplied rows between the passes: row y of the source is at rows + (y - top) * width.
struct MidRows {
    const Px* rows = nullptr;
    int top = 0;
    int width = 0;
    const Px* Row(int y) const { return rows + static_cast<size_t>(y - top) * width; }
};

// Room for `count` working rows of `width` pixels. On 32-bit builds width * count pixels could
// wrap around to a small buffer and the passes would write past it; a size no buffer can hold
// fails as the bitmaps' own sizes do.
std::vector<Px> WorkingRows(int width, int count) {
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(count) >
        std::numeric_limits<size_t>::max() / sizeof(Px))
        throw std::bad_alloc();
    return std::vector<Px>(static_cast<size_t>(width) * count);
}

// The horizontal pass over source rows y0 .. y0 + n - 1 (sw pixels each) into n rows of
// newWidth premultiplied pixels. Every row is filtered on its own, so a row comes out the same
// in whichever band it is filtered.
void HorizontalPass(const SourceRows& src, int sw, int newWidth, int y0, int n, Px* mid) {
    const size_t outStride = static_cast<size_t>(newWidth);
    if (sw == newWidth) {
        for (int y = 0; y < n; ++y) ToPremultiplied(src.Row(y0 + y), newWidth, mid + y * outStride);
        return;
    }
    const std::shared_ptr<const Contributions> weightsX = ContributionsFor(sw, newWidth);
    const Contributions& cx = *weightsX;
    // Two rows at a time, each with zeros past its end for the zero weights of the last outputs.
    const size_t stride = static_cast<size_t>(sw) + cx.taps;
    std::vector<Px> rows(2 * stride);
    int y = 0;
    for (; y + 2 <= n; y += 2) {
        for (int k = 0; k < 2; ++k)
            ToPremultiplied(src.Row(y0 + y + k), sw, rows.data() + k * stride);
        FilterRows<2>(cx, rows.data(), stride, newWidth, mid + y * outStride, outStride);
    }
    if (y < n) {
        ToPremultiplied(src.Row(y0 + y), sw, rows.data());
        FilterRows<1>(cx, rows.data(), stride, newWidth, mid + y * outStride, outStride);
    }
}

// The vertical pass from sh source rows to newHeight: output rows first .. first + count - 1
// into `out` (its row 0 the first), row by row so that memory is read in order.
void VerticalPass(const MidRows& mid, int sh, int newHeight, int first, int count, Bitmap32& out) {
    const int newWidth = mid.width;
    if (sh == newHeight) {
        for (int y = 0; y < count; ++y) {
            const Px* in = mid.Row(first + y);
            Color32* to = out.PixelPtr(y);
            for (int x = 0; x < newWidth; ++x) to[x] = FromPremultiplied(in[x]);
        }
        return;
    }
    const std::shared_ptr<const Contributions> weightsY = ContributionsFor(sh, newHeight);
    const Contributions& cy = *weightsY;
    std::vector<Px> acc(newWidth);
    for (int y = first; y < first + count; ++y) {
        std::fill(acc.begin(), acc.end(), Px{});
        const float* w = cy.weights.data() + static_cast<size_t>(y) * cy.taps;
        for (int k = 0, n = cy.count[y]; k < n; ++k) {
            const Px* in = mid.Row(cy.first[y] + k);
            const float wk = w[k];
            for (int x = 0; x < newWidth; ++x) acc[x] += in[x] * wk;
        }
        Color32* to = out.PixelPtr(y - first);
        for (int x = 0; x < newWidth; ++x) to[x] = FromPremultiplied(acc[x]);
    }
}

// Rows first .. first + count - 1 clipped to 0 .. height - 1.
RowSpan ClipBand(int first, int count, int height) {
    const int end =
        static_cast<int>(std::min<int64_t>(int64_t{first} + std::max(count, 0), height));
    first = std::max(first, 0);
    return end <= first ? RowSpan{} : RowSpan{first, end - first};
}

}  // namespace

double LanczosKernel(double x) {
    x = std::fabs(x);
    if (x < 1e-9) return 1.0;
    if (x >= kLobes) return 0.0;
    const double px = std::numbers::pi * x;
    return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

Bitmap32 ResampleLanczos(const Bitmap32& src, int newWidth, int newHeight) {
    return ResampleLanczos(src, src.BoundsRect(), newWidth, newHeight);
}

Bitmap32 ResampleLanczos(const Bitmap32& src, const Rect& srcRect, int newWidth, int newHeight) {
    if (newWidth <= 0 || newHeight <= 0) return Bitmap32();
    const Rect r = Intersect(srcRect, src.BoundsRect());
    if (r.IsEmpty()) return Bitmap32(newWidth, newHeight);
    const int sw = r.Width();
    const int sh = r.Height();
    if (sw == newWidth && sh == newHeight) return src.Copy(r);

    std::vector<Px> mid = WorkingRows(newWidth, sh);
    HorizontalPass({src, r.left, r.top}, sw, newWidth, 0, sh, mid.data());
    Bitmap32 result(newWidth, newHeight);
    VerticalPass({mid.data(), 0, newWidth}, sh, newHeight, 0, newHeight, result);
    return result;
}

RowSpan LanczosSourceRows(const LanczosScaling& scaling, int first, int count) {
    const RowSpan band = ClipBand(first, count, scaling.NewHeight);
    if (scaling.SourceWidth <= 0 || scaling.SourceHeight <= 0 || scaling.NewWidth <= 0 ||
        band.Count == 0)
        return {};
    first = band.First;
    const int end = band.First + band.Count;
    if (scaling.SourceHeight == scaling.NewHeight) return band;
    const std::shared_ptr<const Contributions> weightsY =
        ContributionsFor(scaling.SourceHeight, scaling.NewHeight);
    const Contributions& cy = *weightsY;
    int lo = cy.first[first], hi = lo;
    for (int y = first; y < end; ++y) {
        lo = std::min(lo, cy.first[y]);
        hi = std::max(hi, cy.first[y] + cy.count[y]);
    }
    return {lo, hi - lo};
}

Bitmap32 ResampleLanczosRows(const LanczosScaling& scaling, const Bitmap32& rows, int first,
                             int count) {
    const int sw = scaling.SourceWidth, sh = scaling.SourceHeight;
    const int newWidth = scaling.NewWidth, newHeight = scaling.NewHeight;
    if (newWidth <= 0 || newHeight <= 0) return Bitmap32();
    const RowSpan band = ClipBand(first, count, newHeight);
    if (band.Count == 0) return Bitmap32();
    first = band.First;
    count = band.Count;
    if (sw <= 0 || sh <= 0) return Bitmap32(newWidth, count);
    const RowSpan span = LanczosSourceRows(scaling, first, count);
    if (rows.Width() < sw || rows.Height() < span.Count)
        throw std::invalid_argument("the rows do not hold what the band reaches");
    if (sw == newWidth && sh == newHeight) return rows.Copy(Rect::FromSize(0, 0, sw, count));

    std::vector<Px> mid = WorkingRows(newWidth, span.Count);
    HorizontalPass({rows, 0, -span.First}, sw, newWidth, span.First, span.Count, mid.data());
    Bitmap32 result(newWidth, count);
    VerticalPass({mid.data(), span.First, newWidth}, sh, newHeight, first, count, result);
    return result;
}

}  // namespace platform
