// Lays out and paints any marked-up text with fixed metrics. The first three bytes choose the
// geometry and options, the rest is the source (UTF-8).

#include <string_view>

#include "FuzzCommon.h"
#include "platform/Text.h"
#include "toolkit/htmltext/FixedCanvas.h"
#include "toolkit/htmltext/HTMLTextString.h"

using namespace htmltext;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::AddDefaultOptions(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // With fewer than three bytes, size - 3 would wrap round to a huge length.
    if (size < 3) return 0;
    // Bit 3 is used only at the first Paint, where it is inverted. Flags 0x26, for example, give
    // no ellipsis, wrapping, alignment 1 and a TTextString.
    const uint8_t flags = data[0];
    // Widths are even, 0 to 510, and heights 0 to 1020 in steps of 4, so empty rectangles are
    // tried too.
    const int width = data[1] * 2;
    const int height = data[2] * 4;
    std::u16string source =
        platform::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data + 3), size - 3));
    // Declared before t, so env and list are destroyed after the text object that was given env.
    TFixedEnvironment env;
    TFixedImageList list(16, 16);
    env.shared[zu::ilt16] = &list;
    const zu::TTextEllipsis ellipsis = (flags & 1) ? zu::teEnd : zu::teNone;
    const bool wrap = flags & 2;
    const auto align = zu::TAlignFlags((flags >> 2) & 3);
    const bool single = flags & 16;
    THTMLTextArgs args{.value = source,
                       .textEllipsis = ellipsis,
                       .hAlign = align,
                       .wordWrap = wrap,
                       .optimizeForSingleDraw = single,
                       .canCreateRGN = true,
                       .canCombineRGN = true,
                       .ripple = (flags & 64) != 0,
                       .rippleColor = platform::clBlack,
                       .showAccelChar = (flags & 128) != 0,
                       .environment = &env};
    std::unique_ptr<THTMLTextString> t;
    if (flags & 32)
        t = std::make_unique<TTextString>(std::move(args));
    else
        t = std::make_unique<THTMLString>(std::move(args));
    t->SetPaintRect({3, 5, 3 + width, 5 + height});
    const platform::Rect needed = t->NeededRect();
    fuzz::Check(needed.Width() >= 1 && needed.Height() >= 0, "needed rectangle");
    const auto& text = t->PlainText();
    // Ends are inclusive, so -1 lets the first piece start at 0. After a piece ending at 4 the
    // next must start at 5 or later; gaps pass.
    int previousEnd = -1;
    for (const auto& d : t->Drawers()) {
        fuzz::Check(d->FIdxFrom >= 0 && d->FIdxTo < int(text.size()), "piece inside the text");
        fuzz::Check(d->FIdxFrom > previousEnd, "pieces in order without overlap");
        // FIdxPaintTo one below FIdxFrom stands for a piece with nothing painted.
        fuzz::Check(d->FIdxPaintTo <= d->FIdxTo && d->FIdxPaintTo >= d->FIdxFrom - 1,
                    "painted part inside the piece");
        fuzz::Check(d->FSX >= 0, "width not negative");
        previousEnd = d->FIdxTo;
    }
    TFixedCanvas canvas;
    std::u16string url;
    t->Paint(canvas, (flags & 8) == 0, platform::clWhite, platform::clBtnShadow, platform::clNone,
             platform::clNone, zu::TShadeMode(data[1] % 5), zu::TShiftOutline{},
             {needed.left + 4, needed.top + 4}, url);
    int depth = 0;
    // Checking after each operation catches a pop that comes before its push, which a final depth
    // of 0 would hide.
    for (const auto& op : canvas.ops) {
        if (op.kind == TFixedOp::PushClip) ++depth;
        if (op.kind == TFixedOp::PopClip) --depth;
        fuzz::Check(depth >= 0, "clipping balanced");
    }
    fuzz::Check(depth == 0, "clipping restored");
    t->IsAnchor({needed.left + 1, needed.top + 1}, url);
    // The second paint runs shifted by half the rectangle, (-50, -20) for 100 by 40.
    t->SetOffset({-width / 2, -height / 2});
    t->Paint(canvas, true, platform::clWhite, platform::clBtnShadow, platform::clNone,
             platform::clNone, zu::shmNone, {}, {-1, -1}, url);
    // A text of n characters measures a bounded number of characters per character.
    fuzz::Check(env.measurer.measuredUnits <= 64 * (text.size() + 1) + 16 * t->StyleCount(),
                "measuring work linear in the text");
    return 0;
}
