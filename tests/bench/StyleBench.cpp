// The cost of painting through styles, natively (the sprite work; captions are GDI text and
// are measured by the golden test program's window under Wine, not here):
//   BM_Button_Warm/<dpi>/<state>   a button body, painter built and run, pieces from the cache
//   BM_Button_Cold/<dpi>           the first paint: sheet decoded, pieces scaled
//   BM_Button_Uncached/<dpi>       the peer: every piece resampled on every paint (what the
//                                  cache saves); its pixels are checked equal to the cached ones
//   BM_Window15/<dpi>              5 buttons, 5 check boxes and 5 radio buttons, warm
//   BM_Pieces_Kept/<percent>       one paint of a working set of scaled pieces of <percent> of
//                                  the pieces' budget: the cache keeps what fits, scales the rest
//   BM_Pieces_Cleared/<percent>    the peer: the cache as it was, emptied whole when full
//   (counter made: pieces scaled per paint; the pieces are checked equal between the two)

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <tuple>

#include "platform/Resampler.h"

#include "toolkit/style/ZuStyleBasic.h"
#include "toolkit/style/ZuStyleSheets.h"

using namespace zu;

namespace {

struct Drawn : TZuStyledObject {};

int Scaled(int design, int dpi) {
    return MulDiv(design, dpi, 96);
}

template <class Painter>
platform::Bitmap32 PaintOnce(int w, int h, int state) {
    Drawn drawn;
    TZuStyleComponentArgs args;
    args.DrawedObject = &drawn;
    args.PaintRect = {0, 0, w, h};
    Painter painter(args);
    if (state == 1) painter.SetControlIsPressed(true);
    if (state == 2) painter.SetControlIsEnabled(false);
    if (state == 3) painter.SetControlIconState(acbChecked);
    PaintThroughPainter(painter, false, TZuStylePaintOrder::IconsBeforeOverlay);
    return std::move(*painter.BufferImage());
}

// The same button body with every piece resampled straight from the sheet.
platform::Bitmap32 PaintUncached(int w, int h) {
    platform::Bitmap32 buffer(w, h);
    TZuPiece pieces[11];
    const int n =
        ElevenPartPieces(w, h, {264, 0, 3, 44, 3, 3, 11, 3, 58, 3, 3, 58, 0}, cpsFrame, pieces);
    const platform::Bitmap32& sheet = GetStyleImage(ZUSTYLE_BUTTON);
    for (int i = 0; i < n; ++i) buffer.Draw(pieces[i].Dst, pieces[i].Src, sheet);
    buffer.SetAlpha(255);
    return buffer;
}

void BM_Button_Warm(benchmark::State& st) {
    const int dpi = static_cast<int>(st.range(0)), w = Scaled(75, dpi), h = Scaled(25, dpi);
    PaintOnce<TZuStyleComponentButtonBasic>(w, h, static_cast<int>(st.range(1)));
    for (auto _ : st)
        benchmark::DoNotOptimize(
            PaintOnce<TZuStyleComponentButtonBasic>(w, h, static_cast<int>(st.range(1))));
}

void BM_Button_Cold(benchmark::State& st) {
    const int dpi = static_cast<int>(st.range(0)), w = Scaled(75, dpi), h = Scaled(25, dpi);
    for (auto _ : st) {
        ClearStyleSheetCache();
        benchmark::DoNotOptimize(PaintOnce<TZuStyleComponentButtonBasic>(w, h, 0));
    }
}

void BM_Button_Uncached(benchmark::State& st) {
    const int dpi = static_cast<int>(st.range(0)), w = Scaled(75, dpi), h = Scaled(25, dpi);
    // Compared as the screen shows them (the copy to the canvas takes no alpha).
    platform::Bitmap32 cached = PaintOnce<TZuStyleComponentButtonBasic>(w, h, 0);
    cached.SetAlpha(255);
    if (!(PaintUncached(w, h) == cached)) {
        std::cerr << "the cached and uncached bodies differ\n";
        std::exit(1);
    }
    for (auto _ : st) benchmark::DoNotOptimize(PaintUncached(w, h));
}

void BM_Window15(benchmark::State& st) {
    const int dpi = static_cast<int>(st.range(0));
    GetCore().OverrideDPI(dpi);
    const int bw = Scaled(75, dpi), bh = Scaled(25, dpi), cw = Scaled(120, dpi),
              ch = Scaled(17, dpi);
    auto paintAll = [&] {
        for (int i = 0; i < 5; ++i) {
            benchmark::DoNotOptimize(PaintOnce<TZuStyleComponentButtonBasic>(bw, bh, i % 3));
            benchmark::DoNotOptimize(PaintOnce<TZuStyleComponentCheckBoxBasic>(cw, ch, 3));
            benchmark::DoNotOptimize(PaintOnce<TZuStyleComponentRadioButtonBasic>(cw, ch, 3));
        }
    };
    paintAll();
    for (auto _ : st) paintAll();
    GetCore().OverrideDPI(96);
}

void DpiAndState(benchmark::internal::Benchmark* b) {
    for (int dpi : {96, 144, 192})
        for (int state : {0, 1, 2}) b->Args({dpi, state});
}

void Dpi(benchmark::internal::Benchmark* b) {
    for (int dpi : {96, 120, 144, 192}) b->Arg(dpi);
}

// The pieces' working set: 64 x 64 pieces from sources of their own, 64 of the budget's pixels.
constexpr size_t kBenchBudget = size_t{64} * 64 * 64;

platform::Rect PieceSource(int i) {
    return platform::Rect::FromSize(264, 0, 3 + i % 40, 3 + i / 40);
}

int PiecesFor(int percent) {
    return static_cast<int>(kBenchBudget / (64 * 64)) * percent / 100;
}

// The cache as it was: pieces kept until the budget is full, then all of them dropped (looked up
// by the same kind of key).
struct ClearedCache {
    std::map<std::tuple<std::u16string, int, int, int, int>, platform::Bitmap32> pieces;
    size_t pixels = 0;
    size_t made = 0;
    const platform::Bitmap32& Piece(const std::u16string& sheet, const platform::Rect& src) {
        const auto key = std::make_tuple(sheet, src.left, src.top, src.Width(), src.Height());
        if (auto it = pieces.find(key); it != pieces.end()) return it->second;
        ++made;
        if (pixels + 64 * 64 > kBenchBudget) {
            pieces.clear();
            pixels = 0;
        }
        pixels += 64 * 64;
        return pieces.emplace(key, platform::ResampleLanczos(GetStyleImage(sheet), src, 64, 64))
            .first->second;
    }
};

void BM_Pieces_Kept(benchmark::State& st) {
    const int n = PiecesFor(static_cast<int>(st.range(0)));
    const size_t budget = SetStylePieceBudget(kBenchBudget);
    ClearedCache peer;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < n; ++i)
            if (!(ScaledStylePiece(ZUSTYLE_BUTTON, PieceSource(i), 64, 64) ==
                  peer.Piece(ZUSTYLE_BUTTON, PieceSource(i)))) {
                std::cerr << "kept and cleared pieces differ at " << i << "\n";
                std::exit(1);
            }
    const size_t made = StyleSheetCacheStats().PiecesMade;
    for (auto _ : st)
        for (int i = 0; i < n; ++i)
            benchmark::DoNotOptimize(ScaledStylePiece(ZUSTYLE_BUTTON, PieceSource(i), 64, 64));
    st.counters["made"] = benchmark::Counter(
        static_cast<double>(StyleSheetCacheStats().PiecesMade - made) / st.iterations());
    SetStylePieceBudget(budget);
}

void BM_Pieces_Cleared(benchmark::State& st) {
    const int n = PiecesFor(static_cast<int>(st.range(0)));
    ClearedCache cache;
    for (int i = 0; i < n; ++i) cache.Piece(ZUSTYLE_BUTTON, PieceSource(i));
    const size_t made = cache.made;
    for (auto _ : st)
        for (int i = 0; i < n; ++i)
            benchmark::DoNotOptimize(cache.Piece(ZUSTYLE_BUTTON, PieceSource(i)));
    st.counters["made"] =
        benchmark::Counter(static_cast<double>(cache.made - made) / st.iterations());
}

void Percent(benchmark::internal::Benchmark* b) {
    for (int percent : {50, 100, 150, 300}) b->Arg(percent);
}
}  // namespace

BENCHMARK(BM_Button_Warm)->Apply(DpiAndState)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Button_Cold)->Apply(Dpi)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Button_Uncached)->Apply(Dpi)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Window15)->Apply(Dpi)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pieces_Kept)->Apply(Percent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pieces_Cleared)->Apply(Percent)->Unit(benchmark::kMicrosecond);
