#include "toolkit/core/ZuTextEnvironment.h"

#include "toolkit/base/ZuCore.h"
#include "toolkit/base/ZuSharedImageLists.h"

namespace zu {

void TZuTextCanvas::SetFont(const platform::FontSpec& font) {
    FCanvas.SetFont(font);
}

platform::TextMetrics TZuTextCanvas::TextMetrics() {
    return FCanvas.Metrics();
}

void TZuTextCanvas::MeasureText(std::u16string_view text, std::vector<int>& widths) {
    FCanvas.TextAdvances(text, widths);
}

void TZuTextCanvas::TextOut(int x, int baselineY, std::u16string_view text, platform::Color color,
                            const platform::Rect& clip) {
    FCanvas.BaselineText(x, baselineY, text, color, clip);
}

void TZuTextCanvas::Line(platform::Point from, platform::Point to, platform::Color color) {
    FCanvas.Line(from, to, color);
}

platform::Size TZuTextCanvas::SystemIconSize(bool large) {
    return FCanvas.SystemIconSize(large);
}

void TZuTextCanvas::DrawSystemIcon(std::u16string_view name, bool large, int x, int y,
                                   bool enabled) {
    FCanvas.DrawSystemIcon(name, large, x, y, enabled);
}

void TZuTextCanvas::PushClip(const platform::Rect& rect, bool combine) {
    FCanvas.PushClip(rect, combine);
}

void TZuTextCanvas::PopClip() {
    FCanvas.PopClip();
}

void TZuTextImageList::Draw(htmltext::THTCanvas& canvas, int x, int y, int index,
                            bool enabled) const {
    auto* target = dynamic_cast<TZuTextCanvas*>(&canvas);
    if (!target || !FList) return;
    DrawListImage(FList, target->Canvas(), x, y, index, enabled, false, false);
}

TZuTextEnvironment::TZuTextEnvironment() : FMeasuringCanvas(1, 1), FMeasurer(FMeasuringCanvas) {}

std::u16string TZuTextEnvironment::CoreFontName() {
    std::u16string name;
    int height = 0;
    GetCore().GetCoreFont(name, height);
    return name;
}

int TZuTextEnvironment::CoreFontHeight() {
    return GetCore().GetCoreFontHeight();
}

int TZuTextEnvironment::DpiPix(int designPixels) {
    return GetCore().GetDPIpix(designPixels);
}

const htmltext::THTImageList* TZuTextEnvironment::SharedImageList(TCoreImageListType type) {
    const TZuImageList* list = zu::SharedImageList(type, false);
    if (!list) return nullptr;
    FSharedLists[type].SetList(list);
    return &FSharedLists[type];
}

void InstallTextEnvironment() {
    static TZuTextEnvironment environment;
    htmltext::SetHtEnvironment(&environment);
}

}  // namespace zu
