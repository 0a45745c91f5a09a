// A style sprite sheet from arbitrary bytes (a program whose resources were altered, or a sheet
// file elsewhere), then painted as every painter family cuts it: decoding either fails cleanly or
// the cells of any size, inside the sheet or beyond it, are stretched without touching memory
// outside the sheet and the buffer.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/style/ZuStyleBasic.h"
#include "toolkit/style/ZuStyleSheets.h"
#include "toolkit/style/ZuStyleWindows.h"

namespace {

std::vector<uint8_t> g_sheet;

std::vector<uint8_t> FuzzedSheet(const std::u16string&) {
    return g_sheet;
}

struct Drawn : zu::TZuStyledObject {};

template <class Painter>
void Paint(int w, int h, zu::TZuCheckState check) {
    Drawn drawn;
    zu::TZuStyleComponentArgs args;
    args.DrawedObject = &drawn;
    args.PaintRect = {0, 0, w, h};
    Painter painter(args);
    painter.SetControlIconState(check);
    zu::PaintThroughPainter(painter, false, zu::TZuStylePaintOrder::IconsBeforeOverlay);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the size of the painted control.
    const int w = data[0] % 97, h = data[1] % 61;
    g_sheet.assign(data + 2, data + size);
    zu::SetStyleSheetLoader(&FuzzedSheet);
    try {
        Paint<zu::TZuStyleComponentButtonBasic>(w, h, zu::acbUnchecked);
        Paint<zu::TZuStyleComponentTimerButtonBasic>(w, h, zu::acbUnchecked);
        Paint<zu::TZuStyleComponentCTabBasic>(w, h, zu::acbUnchecked);
        Paint<zu::TZuStyleComponentCTabWindows>(w, h, zu::acbUnchecked);
        Paint<zu::TZuStyleComponentCoolTabsBasic>(w, h, zu::acbUnchecked);
        Paint<zu::TZuStyleComponentCheckBoxBasic>(w, h, zu::acbChecked);
    } catch (const zu::EZuStyleSheet&) {
    }
    return 0;
}
