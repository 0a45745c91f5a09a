#include "toolkit/htmltext/FixedCanvas.h"

namespace htmltext {

TTextMetric TFixedCanvas::TextMetrics() {
    TTextMetric tm;
    int e = EmOf(font_.height);
    tm.ascent = e;
    tm.descent = (e + 2) / 4;
    tm.height = tm.ascent + tm.descent;
    tm.aveCharWidth = e / 2;
    tm.maxCharWidth = e / 2 + 1;
    tm.weight = (font_.style & fsBold) ? 700 : 400;
    tm.italic = (font_.style & fsItalic) ? 1 : 0;
    tm.underlined = (font_.style & fsUnderline) ? 1 : 0;
    tm.struckOut = (font_.style & fsStrikeOut) ? 1 : 0;
    tm.digitizedAspectX = tm.digitizedAspectY = 96;
    tm.lastChar = 0xFFFF;
    tm.defaultChar = u'?';
    tm.breakChar = u' ';
    return tm;
}

void TFixedCanvas::MeasureText(std::u16string_view text, std::vector<int>& widths) {
    measuredUnits += text.size();
    int w = CharWidth(font_);
    widths.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) widths[i] = int(i + 1) * w;
}

void TFixedCanvas::TextOut(int x, int baselineY, std::u16string_view text, TColor color,
                           const TRect& clip) {
    TFixedOp op(TFixedOp::Text);
    op.at = {x, baselineY};
    op.text = std::u16string(text);
    op.color = color;
    op.font = font_;
    op.clip = clip;
    ops.push_back(std::move(op));
}

void TFixedCanvas::Line(TPoint from, TPoint to, TColor color) {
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

void TFixedCanvas::PushClip(const TRect& rect, bool combine) {
    TFixedOp op(TFixedOp::PushClip);
    op.clip = rect;
    op.large = combine;
    ops.push_back(std::move(op));
}

void TFixedCanvas::PopClip() {
    ops.emplace_back(TFixedOp::PopClip);
}

void TFixedImageList::Draw(THTCanvas& canvas, int x, int y, int index, bool enabled) const {
    if (auto* fixed = dynamic_cast<TFixedCanvas*>(&canvas)) {
        TFixedOp op(TFixedOp::ListImage);
        op.at = {x, y};
        op.index = index;
        op.enabled = enabled;
        op.list = this;
        fixed->ops.push_back(std::move(op));
    }
}

}  // namespace htmltext
