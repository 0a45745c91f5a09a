// The shared image lists' part of a full paint of the main window: every picture the window and
// its tray menu draw, from the three lists of one DPI, filled from the shipped sheets.
//   BM_Kept_Cold/<dpi>    lists loaded (sheets checked, kept as PNG data), every picture drawn once
//   BM_Kept_Warm/<dpi>    every picture drawn again from the decoded cells
//   BM_Whole_Cold/<dpi>   the peer: every sheet decoded whole at load, as the lists held them
//                         before, every picture drawn once
//   BM_Whole_Warm/<dpi>   the peer drawing again
// The counter held_MB is what the lists hold after the paint (the decoded sheets, or the kept PNG
// data with its points and the decoded cells);
// the pictures drawn are checked equal between the two ways.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/BinaryFile.h"
#include "platform/Png.h"
#include "platform/Text.h"
#include "toolkit/base/ZuCore.h"
#include "toolkit/base/ZuSharedImageLists.h"

using namespace zu;

namespace {

// The main window's option icons and refresh button, the combo box's arrows, the wavy underline,
// the tray menu's pictures and the menu marks.
constexpr int kDrawn[] = {418, 238, 129, 84, 150, 202, 161, 8, 95, 558, 359, 590, 96, 169};
constexpr TCoreImageListType kTypes[] = {ilt16, ilt24, ilt64};

std::u16string Folder() {
    return platform::Utf8ToUtf16(std::string(VUZEDO_ASSETS_DIR) + "/resources/");
}

int SizeAt(TCoreImageListType type, int dpi) {
    return MulDiv(type == ilt16 ? 16 : type == ilt24 ? 24 : 64, dpi, 96);
}

struct Lists {
    TZuImageList list[3];
};

void LoadKept(Lists& l, int dpi) {
    for (TCoreImageListType t : kTypes) {
        const int size = SizeAt(t, dpi);
        LoadSharedImageList(t, size, Folder(), u"i", u"", nullptr);
        l.list[t].SetSize(size, size);
        l.list[t].Assign(SharedImageList(t, false));
    }
}

// The sizes used here are all standard sizes, so the files are read as they are.
void LoadWhole(Lists& l, int dpi) {
    for (TCoreImageListType t : kTypes) {
        const int size = SizeAt(t, dpi);
        l.list[t].SetSize(size, size);
        l.list[t].LoadFromBitmap(platform::DecodePng(platform::ReadFileBytes(
            Folder() + u"i" + platform::AsciiToUtf16(std::to_string(size)), 1u << 24)));
    }
}

uint64_t DrawAll(const Lists& l) {
    uint64_t sum = 0;
    for (TCoreImageListType t : kTypes) {
        const int size = l.list[t].Width();
        platform::Bitmap32 target(size, size, platform::kTransparentBlack);
        for (int index : kDrawn) {
            l.list[t].DrawBetter(target, 0, 0, index, true, false, false);
            sum += target.Pixel(size / 2, size / 2);
        }
    }
    return sum;
}

double HeldMB(const Lists& l) {
    double bytes = 0;
    for (TCoreImageListType t : kTypes) bytes += static_cast<double>(l.list[t].HeldBytes());
    return bytes / (1024 * 1024);
}

void Cold(benchmark::State& st, bool kept) {
    const int dpi = static_cast<int>(st.range(0));
    Lists last;
    for (auto _ : st) {
        Lists l;
        kept ? LoadKept(l, dpi) : LoadWhole(l, dpi);
        benchmark::DoNotOptimize(DrawAll(l));
        st.PauseTiming();
        for (TCoreImageListType t : kTypes) last.list[t].Assign(&l.list[t]);
        st.ResumeTiming();
    }
    DrawAll(last);
    st.counters["held_MB"] = HeldMB(last);
}

void Warm(benchmark::State& st, bool kept) {
    const int dpi = static_cast<int>(st.range(0));
    Lists l;
    kept ? LoadKept(l, dpi) : LoadWhole(l, dpi);
    DrawAll(l);
    for (auto _ : st) benchmark::DoNotOptimize(DrawAll(l));
    st.counters["held_MB"] = HeldMB(l);
}

void BM_Kept_Cold(benchmark::State& st) {
    Cold(st, true);
}
void BM_Kept_Warm(benchmark::State& st) {
    Warm(st, true);
}
void BM_Whole_Cold(benchmark::State& st) {
    Cold(st, false);
}
void BM_Whole_Warm(benchmark::State& st) {
    Warm(st, false);
}

// The same work: both ways draw the same pixels at both DPIs.
bool SamePictures() {
    for (int dpi : {96, 192}) {
        Lists kept, whole;
        LoadKept(kept, dpi);
        LoadWhole(whole, dpi);
        for (TCoreImageListType t : kTypes)
            for (int index : kDrawn)
                if (kept.list[t].GetImage(index) != whole.list[t].GetImage(index)) {
                    std::cerr << "pictures differ at " << dpi << " dpi, index " << index << "\n";
                    return false;
                }
    }
    return true;
}

const bool kChecked = [] {
    if (!SamePictures()) std::exit(1);
    return true;
}();

}  // namespace

BENCHMARK(BM_Kept_Cold)->Arg(96)->Arg(192)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Whole_Cold)->Arg(96)->Arg(192)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kept_Warm)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Whole_Warm)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);
