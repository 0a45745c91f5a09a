// Our PNG decoder and Lanczos resampler beside libspng, libpng and libswscale (SWS_LANCZOS).
// Inputs are sprite-sheet-like RGBA images: soft shapes with alpha edges on transparency.
// BM_SheetScaling_Bands/<from>/<to> scales a shipped sheet a band of rows at a time as a first
// start does, beside BM_SheetScaling_Whole, the same sheet decoded, scaled and encoded whole (the
// way it was done before); both files are checked equal first. Their counter peak_MB is the most
// heap (allocated through operator new, which this program counts) one scaling held at once.
#include <benchmark/benchmark.h>
#include <png.h>
#include <spng.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <stdexcept>

extern "C" {
#include <libswscale/swscale.h>
}

#include "platform/BinaryFile.h"
#include "platform/Png.h"
#include "platform/Resampler.h"
#include "platform/Text.h"
#include "tests/platform/PixelDigest.h"
#include "toolkit/base/ZuSharedImageLists.h"

// The heap allocated through operator new and not yet freed, and the most of it so far.
namespace heap {
size_t live = 0;
size_t peak = 0;
}  // namespace heap

// Each block carries its size in front of it (16 bytes, so that blocks stay aligned as malloc's).
void* operator new(std::size_t size) {
    void* block = std::malloc(size + 16);
    if (!block) throw std::bad_alloc();
    *static_cast<size_t*>(block) = size;
    heap::live += size;
    heap::peak = std::max(heap::peak, heap::live);
    return static_cast<char*>(block) + 16;
}

void operator delete(void* p) noexcept {
    if (!p) return;
    char* block = static_cast<char*>(p) - 16;
    heap::live -= *reinterpret_cast<size_t*>(block);
    std::free(block);
}

void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

using platform::Bitmap32;

// Cells of 16 px with a soft-edged disc and a gradient each, like an icon sheet.
Bitmap32 SpriteSheet(int w, int h) {
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // cx and cy are the place inside a cell; cell shifts the colours from one cell to the
            // next. Pixel (20, 5) has cx 4, cy 5 and cell 7.
            const int cx = x % 16, cy = y % 16, cell = (x / 16) * 7 + (y / 16) * 13;
            const double d = std::hypot(cx - 7.5, cy - 7.5);
            // The centre lies between pixels 7 and 8. Up to a distance of 6 the disc is opaque,
            // from 7 on it is clear, and between them alpha falls in a line: (1, 7) is 6.52 away,
            // which gives 0.48 and an alpha of 122, while the corner (0, 0) at 10.6 gives 0.
            const double a = std::clamp(7.0 - d, 0.0, 1.0);
            // Sums above 255 wrap round in the casts, which is harmless for a test pattern. Clear
            // pixels keep their colour values.
            b.SetPixel(x, y,
                       platform::MakeColor32(static_cast<uint8_t>(cell * 5 + cx * 8),
                                             static_cast<uint8_t>(cell * 11 + cy * 8),
                                             static_cast<uint8_t>(cx * cy),
                                             static_cast<uint8_t>(a * 255)));
        }
    return b;
}

const std::vector<uint8_t>& SheetPng(int size) {
    static std::map<int, std::vector<uint8_t>> cache;
    // References into a std::map stay valid when other sizes are added, so callers may hold the
    // result. All three decoders thus read the same bytes, written by our own encoder.
    auto& png = cache[size];
    if (png.empty()) png = platform::EncodePng(SpriteSheet(size, size));
    return png;
}

// libpng's pixels of the file as ours (0xAARRGGBB).
Bitmap32 DecodeWithLibpng(const std::vector<uint8_t>& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, png.data(), png.size());
    image.format = PNG_FORMAT_BGRA;
    Bitmap32 out(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, out.Bits(), 0, nullptr)) return Bitmap32();
    return out;
}

void BM_DecodePng_Ours(benchmark::State& state) {
    const auto& png = SheetPng(static_cast<int>(state.range(0)));
    // Speed counts only for the same pixels.
    if (!(platform::DecodePng(png) == DecodeWithLibpng(png))) {
        state.SkipWithError("decoded pixels differ from libpng's");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(platform::DecodePng(png));
    state.SetBytesProcessed(state.iterations() * state.range(0) * state.range(0) * 4);
}

void BM_DecodePng_Spng(benchmark::State& state) {
    const auto& png = SheetPng(static_cast<int>(state.range(0)));
    std::vector<uint8_t> out;
    for (auto _ : state) {
        // An spng context serves a single image, so making and freeing it belongs to the timed
        // work.
        spng_ctx* ctx = spng_ctx_new(0);
        spng_set_png_buffer(ctx, png.data(), png.size());
        size_t n = 0;
        spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &n);
        // The buffer outlives the round; from the second round on this changes nothing and
        // allocates nothing.
        out.resize(n);
        if (spng_decode_image(ctx, out.data(), n, SPNG_FMT_RGBA8, 0) != 0)
            state.SkipWithError("spng failed");
        spng_ctx_free(ctx);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * state.range(0) * 4);
}

void BM_DecodePng_Libpng(benchmark::State& state) {
    const auto& png = SheetPng(static_cast<int>(state.range(0)));
    std::vector<uint8_t> out;
    for (auto _ : state) {
        png_image image{};
        // The simplified libpng interface wants the structure zeroed and its version set before
        // the first call.
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, png.data(), png.size());
        // Has to stand between the two calls: the first fills in the format found in the file,
        // this replaces it with the wanted one, and both PNG_IMAGE_SIZE and the second call go by
        // it.
        image.format = PNG_FORMAT_RGBA;
        out.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr))
            state.SkipWithError("libpng failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * state.range(0) * 4);
}

void BM_EncodePng_Ours(benchmark::State& state) {
    const Bitmap32 b =
        SpriteSheet(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(platform::EncodePng(b));
}

// Digests of the benchmark's results as the plain filter gave them.
uint64_t ReferenceDigest(int sw, int sh, int dw, int dh) {
    static const std::map<std::array<int, 4>, uint64_t> digests = {
        {{16, 16, 24, 24}, 13000598172202116670ull},
        {{48, 48, 40, 40}, 8114355648981812135ull},
        {{256, 256, 34, 40}, 11256994159412185836ull},
        {{512, 512, 768, 768}, 2467222168816937317ull},
        {{1024, 1024, 640, 640}, 12106094947938692005ull},
    };
    const auto it = digests.find({sw, sh, dw, dh});
    return it == digests.end() ? 0 : it->second;
}

// swscale's Lanczos of the whole bitmap, packed BGRA as ours.
Bitmap32 ScaleWithSwscale(const Bitmap32& src, int dw, int dh) {
    const int sw = src.Width(), sh = src.Height();
    SwsContext* ctx = sws_getContext(sw, sh, AV_PIX_FMT_BGRA, dw, dh, AV_PIX_FMT_BGRA,
                                     SWS_LANCZOS | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                     nullptr, nullptr);
    Bitmap32 out(dw, dh);
    if (!ctx) return Bitmap32();
    const uint8_t* inPlanes[4] = {reinterpret_cast<const uint8_t*>(src.Bits())};
    const int inStrides[4] = {sw * 4};
    uint8_t* outPlanes[4] = {reinterpret_cast<uint8_t*>(out.Bits())};
    const int outStrides[4] = {dw * 4};
    sws_scale(ctx, inPlanes, inStrides, 0, sh, outPlanes, outStrides);
    sws_freeContext(ctx);
    return out;
}

// The largest difference of a channel between ours and swscale's: alpha everywhere, colours where
// both are opaque (swscale filters colours unpremultiplied, so they part at transparent edges).
int LargestDifference(const Bitmap32& ours, const Bitmap32& theirs) {
    int worst = 0;
    for (int y = 0; y < ours.Height(); ++y)
        for (int x = 0; x < ours.Width(); ++x) {
            const platform::Color32 a = ours.Pixel(x, y), b = theirs.Pixel(x, y);
            const auto diff = [](int u, int v) { return std::abs(u - v); };
            worst = std::max(worst, diff(platform::AlphaOf(a), platform::AlphaOf(b)));
            if (platform::AlphaOf(a) < 255 || platform::AlphaOf(b) < 255) continue;
            worst = std::max({worst, diff(platform::RedOf(a), platform::RedOf(b)),
                              diff(platform::GreenOf(a), platform::GreenOf(b)),
                              diff(platform::BlueOf(a), platform::BlueOf(b))});
        }
    return worst;
}

// Arguments: source width, source height, target width, target height.
void BM_Lanczos_Ours(benchmark::State& state) {
    const Bitmap32 src =
        SpriteSheet(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int dw = static_cast<int>(state.range(2)), dh = static_cast<int>(state.range(3));
    const Bitmap32 once = platform::ResampleLanczos(src, dw, dh);
    // Speed counts only for the same pixels: those of the plain filter (a sum per output pixel,
    // weights computed each time), recorded here. swscale's differ (it filters colours
    // unpremultiplied and places its taps its own way): its largest difference is shown.
    if (PixelDigest(once) != ReferenceDigest(src.Width(), src.Height(), dw, dh)) {
        state.SkipWithError("scaled pixels differ from the reference");
        return;
    }
    state.counters["diff_swscale"] = LargestDifference(once, ScaleWithSwscale(src, dw, dh));
    for (auto _ : state) benchmark::DoNotOptimize(platform::ResampleLanczos(src, dw, dh));
}

// swscale with its Lanczos filter on packed BGRA, context made once (its filter set-up is
// excluded, while ours is timed).
void BM_Lanczos_Swscale(benchmark::State& state) {
    const int sw = static_cast<int>(state.range(0)), sh = static_cast<int>(state.range(1));
    const int dw = static_cast<int>(state.range(2)), dh = static_cast<int>(state.range(3));
    const Bitmap32 src = SpriteSheet(sw, sh);
    SwsContext* ctx = sws_getContext(sw, sh, AV_PIX_FMT_BGRA, dw, dh, AV_PIX_FMT_BGRA,
                                     SWS_LANCZOS | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                     nullptr, nullptr);
    if (!ctx) {
        state.SkipWithError("sws_getContext failed");
        return;
    }
    std::vector<uint8_t> out(static_cast<size_t>(dw) * dh * 4);
    // swscale takes up to four planes. Packed BGRA uses the first, and the rest stay null with
    // stride 0.
    const uint8_t* inPlanes[4] = {reinterpret_cast<const uint8_t*>(src.Bits())};
    // Rows must follow each other without padding: a width of 48 gives 192 bytes a row.
    const int inStrides[4] = {sw * 4};
    uint8_t* outPlanes[4] = {out.data()};
    const int outStrides[4] = {dw * 4};
    for (auto _ : state) {
        // Passes the image as one slice, rows 0 to sh.
        sws_scale(ctx, inPlanes, inStrides, 0, sh, outPlanes, outStrides);
        benchmark::DoNotOptimize(out.data());
    }
    sws_freeContext(ctx);
}

const std::vector<uint8_t>& ShippedSheet(int size) {
    static std::map<int, std::vector<uint8_t>> cache;
    auto& png = cache[size];
    if (png.empty())
        png = platform::ReadFileBytes(platform::Utf8ToUtf16(std::string(VUZEDO_ASSETS_DIR) +
                                                            "/resources/i" + std::to_string(size)));
    return png;
}

// The sheet's whole cells decoded, scaled and encoded whole.
std::vector<uint8_t> ScaleWhole(const std::vector<uint8_t>& png, int from, int to) {
    const Bitmap32 sheet = platform::DecodePng(png);
    const int columns = sheet.Width() / from, rows = sheet.Height() / from;
    return platform::EncodePng(platform::ResampleLanczos(
        sheet, platform::Rect::FromSize(0, 0, columns * from, rows * from), columns * to,
        rows * to));
}

// Arguments: the shipped sheet's cell size, the cell size it is scaled to.
// The most heap `scale` holds at once beyond what was held before it, in MB.
template <class F>
double PeakMegabytes(F&& scale) {
    const size_t before = heap::live;
    heap::peak = before;
    benchmark::DoNotOptimize(scale());
    return static_cast<double>(heap::peak - before) / (1 << 20);
}

void BM_SheetScaling_Bands(benchmark::State& state) {
    const int from = static_cast<int>(state.range(0)), to = static_cast<int>(state.range(1));
    const auto& png = ShippedSheet(from);
    if (zu::ScaleSpriteSheet(png, from, to) != ScaleWhole(png, from, to)) {
        state.SkipWithError("the sheet scaled in bands differs from the sheet scaled whole");
        return;
    }
    state.counters["peak_MB"] = PeakMegabytes([&] { return zu::ScaleSpriteSheet(png, from, to); });
    for (auto _ : state) benchmark::DoNotOptimize(zu::ScaleSpriteSheet(png, from, to));
}

void BM_SheetScaling_Whole(benchmark::State& state) {
    const int from = static_cast<int>(state.range(0)), to = static_cast<int>(state.range(1));
    const auto& png = ShippedSheet(from);
    state.counters["peak_MB"] = PeakMegabytes([&] { return ScaleWhole(png, from, to); });
    for (auto _ : state) benchmark::DoNotOptimize(ScaleWhole(png, from, to));
}

// The sizes a first start scales: 168 dpi (28, 42 and 112 pixels) and 240 dpi's 160.
void SheetSizes(benchmark::internal::Benchmark* b) {
    b->Args({30, 28})->Args({48, 42})->Args({128, 112})->Args({128, 160});
}

// Shared by both resamplers, so their rows pair up. The order is source width and height, then
// target width and height.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({16, 16, 24, 24})         // one cell, 16 -> 24 design pixels
        ->Args({48, 48, 40, 40})      // one cell down
        ->Args({256, 256, 34, 40})    // the main window's stretched picture
        ->Args({512, 512, 768, 768})  // a whole 16 px sheet to 24 px
        ->Args({1024, 1024, 640, 640});
}

}  // namespace

BENCHMARK(BM_DecodePng_Ours)->Arg(64)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodePng_Spng)->Arg(64)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodePng_Libpng)->Arg(64)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodePng_Ours)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lanczos_Ours)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lanczos_Swscale)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SheetScaling_Bands)->Apply(SheetSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetScaling_Whole)->Apply(SheetSizes)->Unit(benchmark::kMillisecond);
