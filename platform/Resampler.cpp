#include "platform/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <numbers>
#include <vector>

namespace platform {

namespace {

constexpr double kLobes = 3.0;

// Four premultiplied channels (B, G, R, A in memory order) as a vector type, so the inner loops
// use SIMD where the target has it and plain code where it does not (i686).
typedef float Px __attribute__((vector_size(16)));

// Premultiplies a row. (Vectors are never passed by value: the i686 ABI has no SSE registers.)
void ToPremultiplied(const Color32* in, int n, Px* out) {
    for (int i = 0; i < n; ++i) {
        const Color32 c = in[i];
        const float a = static_cast<float>(AlphaOf(c));
        const float k = a * (1.0f / 255.0f);
        out[i] = Px{BlueOf(c) * k, GreenOf(c) * k, RedOf(c) * k, a};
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
    std::vector<int> first;      // per output index
    std::vector<int> count;      // per output index
    std::vector<float> weights;  // count[i] weights per output index, at offset[i]
    std::vector<size_t> offset;
};

Contributions MakeContributions(int srcSize, int dstSize) {
    Contributions c;
    c.first.resize(dstSize);
    c.count.resize(dstSize);
    c.offset.resize(dstSize);
    const double scale = static_cast<double>(srcSize) / dstSize;
    const double stretch = std::max(scale, 1.0);  // widen the kernel when shrinking
    const double support = kLobes * stretch;
    std::vector<double> w;
    for (int i = 0; i < dstSize; ++i) {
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
        c.offset[i] = c.weights.size();
        for (double v : w) c.weights.push_back(static_cast<float>(sum != 0.0 ? v / sum : 0.0));
    }
    return c;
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

    // On 32-bit builds newWidth * sh pixels could wrap around to a small buffer and the passes
    // would write past it; a size no buffer can hold fails as the bitmaps' own sizes do.
    if (static_cast<uint64_t>(newWidth) * static_cast<uint64_t>(sh) >
        std::numeric_limits<size_t>::max() / sizeof(Px))
        throw std::bad_alloc();

    // Horizontal pass: sh rows of newWidth premultiplied pixels.
    std::vector<Px> mid(static_cast<size_t>(newWidth) * sh);
    if (sw == newWidth) {
        for (int y = 0; y < sh; ++y) {
            const Color32* in = src.PixelPtr(r.top + y) + r.left;
            Px* out = mid.data() + static_cast<size_t>(y) * newWidth;
            ToPremultiplied(in, newWidth, out);
        }
    } else {
        const Contributions cx = MakeContributions(sw, newWidth);
        std::vector<Px> row(sw);
        for (int y = 0; y < sh; ++y) {
            const Color32* in = src.PixelPtr(r.top + y) + r.left;
            ToPremultiplied(in, sw, row.data());
            Px* out = mid.data() + static_cast<size_t>(y) * newWidth;
            for (int x = 0; x < newWidth; ++x) {
                const Px* s = row.data() + cx.first[x];
                const float* w = cx.weights.data() + cx.offset[x];
                Px acc{};
                for (int k = 0, n = cx.count[x]; k < n; ++k) acc += s[k] * w[k];
                out[x] = acc;
            }
        }
    }

    // Vertical pass, row by row so that memory is read in order.
    Bitmap32 result(newWidth, newHeight);
    if (sh == newHeight) {
        for (int y = 0; y < newHeight; ++y) {
            const Px* in = mid.data() + static_cast<size_t>(y) * newWidth;
            Color32* out = result.PixelPtr(y);
            for (int x = 0; x < newWidth; ++x) out[x] = FromPremultiplied(in[x]);
        }
        return result;
    }
    const Contributions cy = MakeContributions(sh, newHeight);
    std::vector<Px> acc(newWidth);
    for (int y = 0; y < newHeight; ++y) {
        std::fill(acc.begin(), acc.end(), Px{});
        const float* w = cy.weights.data() + cy.offset[y];
        for (int k = 0, n = cy.count[y]; k < n; ++k) {
            const Px* in = mid.data() + static_cast<size_t>(cy.first[y] + k) * newWidth;
            const float wk = w[k];
            for (int x = 0; x < newWidth; ++x) acc[x] += in[x] * wk;
        }
        Color32* out = result.PixelPtr(y);
        for (int x = 0; x < newWidth; ++x) out[x] = FromPremultiplied(acc[x]);
    }
    return result;
}

}  // namespace platform
