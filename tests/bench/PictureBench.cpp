// The picture part of a paint of the main window's reader picture (256 x 256 PNG, stretched to
// its 34 x 40 design-pixel box), at a DPI:
//   BM_Reader_Kept_Warm/<dpi>   a paint with the scaled copy kept from the one before
//   BM_Reader_Kept_Cold/<dpi>   the first paint after loading or a change of the box's size: the
//                               kept PNG data decoded and scaled
//   BM_Reader_Rescaled/<dpi>    the peer, as every paint did before: the decoded picture held
//                               and scaled afresh
// The counter held_KB is what the picture holds after the paint (the PNG data and the scaled
// copy, or the decoded picture); the scaled pixels are checked equal between the ways first.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/BinaryFile.h"
#include "platform/Png.h"
#include "platform/Resampler.h"
#include "platform/Text.h"
#include "toolkit/controls/ZuImage.h"

namespace {

const std::vector<uint8_t>& ReaderPng() {
    static const std::vector<uint8_t> png = platform::ReadFileBytes(
        platform::Utf8ToUtf16(std::string(VUZEDO_ASSETS_DIR) + "/pictures/reader.png"));
    return png;
}

platform::Size BoxAt(int dpi) {
    const auto px = [dpi](int design) { return (design * dpi + 48) / 96; };
    return {px(34), px(40)};
}

// The kept copy is the picture scaled as a paint scaled it before.
bool SameAsRescaled(const zu::TZuPicture& picture, platform::Size box) {
    return picture.Scaled(box.Cx, box.Cy) ==
           platform::ResampleLanczos(platform::DecodePng(ReaderPng()), box.Cx, box.Cy);
}

void BM_Reader_Kept_Warm(benchmark::State& state) {
    const platform::Size box = BoxAt(static_cast<int>(state.range(0)));
    zu::TZuPicture picture;
    picture.LoadFromBytes(ReaderPng());
    if (!SameAsRescaled(picture, box)) {
        state.SkipWithError("the kept copy differs from the picture scaled afresh");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(picture.Scaled(box.Cx, box.Cy).Bits());
    state.counters["held_KB"] = static_cast<double>(picture.HeldBytes()) / 1024;
}

void BM_Reader_Kept_Cold(benchmark::State& state) {
    const platform::Size box = BoxAt(static_cast<int>(state.range(0)));
    zu::TZuPicture picture;
    picture.LoadFromBytes(ReaderPng());
    for (auto _ : state) {
        picture.Changed();  // drops the copy, as a new size of the box does
        benchmark::DoNotOptimize(picture.Scaled(box.Cx, box.Cy).Bits());
    }
    state.counters["held_KB"] = static_cast<double>(picture.HeldBytes()) / 1024;
}

void BM_Reader_Rescaled(benchmark::State& state) {
    const platform::Size box = BoxAt(static_cast<int>(state.range(0)));
    const platform::Bitmap32 decoded = platform::DecodePng(ReaderPng());
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::ResampleLanczos(decoded, box.Cx, box.Cy).Bits());
    state.counters["held_KB"] =
        static_cast<double>(decoded.Width()) * decoded.Height() * sizeof(platform::Color32) / 1024;
}

}  // namespace

BENCHMARK(BM_Reader_Kept_Warm)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reader_Kept_Cold)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reader_Rescaled)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);
