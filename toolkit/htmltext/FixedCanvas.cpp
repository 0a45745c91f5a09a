#include "toolkit/htmltext/FixedCanvas.h"

namespace htmltext {

platform::TextMetrics TFixedCanvas::TextMetrics() {
    platform::TextMetrics tm;
    const int e = EmOf(FFont.Height);
    tm.Ascent = e;
    tm.Descent = (e + 2) / 4;
    tm.Height = tm.Ascent + tm.Descent;
    tm.AveCharWidth = e / 2;
    tm.MaxCharWidth = e / 2 + 1;
    tm.Weight = (FFont.Style & platform::fsBold) ? 700 : 400;
    return tm;
}

void TFixedCanvas::MeasureText(std::u16string_view text, std::vector<int>& widths) {
    measuredUnits += text.size();
    int w = CharWidth(FFont);
    widths.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) widths[i] = int(i + 1) * w;
}

void TFixedCanvas::TextOut(int x, int baselineY, std::u16string_view text, platform::Color color,
                           const platform::Rect& clip) {
    TFixedOp op(TFixedOp::Text);
    op.at = {x, baselineY};
    op.text = std::u16string(text);
    op.color = color;
    op.font = FFont;
    op.clip = clip;
    ops.push_back(std::move(op));
}

void TFixedCanvas::Line(platform::Point from, platform::Point to, platform::Color color) {
    TFixedOp op(TFixedOp::Line);
    op.at = from;
    op.to = to;
    op.color = color;
    ops.push_back(std::move(op));
}

void TFixedCanvas::DrawSystemIcon(std::u16string_view name, bool large, int x, int y,
                                  bool enabled) {
    TFixedOp op(TFixedOp::SystemIcon);
    op.at = {x, y};
    op.text = std::u16string(name);
    op.large = large;
    op.enabled = enabled;
    ops.push_back(std::move(op));
}

void TFixedCanvas::PushClip(const platform::Rect& rect, bool combine) {
    TFixedOp op(TFixedOp::PushClip);
    op.clip = rect;
    op.large = combine;
    ops.push_back(std::move(op));
}

void TFixedCanvas::PopClip() {
    ops.emplace_back(TFixedOp::PopClip);
}

void TFixedImageList::Draw(THTCanvas& canvas, int x, int y, int index, bool enabled) const {
    // On another kind of canvas nothing is drawn or recorded.
    if (auto* fixed = dynamic_cast<TFixedCanvas*>(&canvas)) {
        TFixedOp op(TFixedOp::ListImage);
        op.at = {x, y};
        op.index = index;
        op.enabled = enabled;
        // The record holds only a pointer, so the list must outlive its use through ops.
        op.list = this;
        fixed->ops.push_back(std::move(op));
    }
}

}  // namespace htmltext
