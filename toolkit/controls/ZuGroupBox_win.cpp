/*
 * Measures and paints the group box. The caption band's height drives both halves:
 * AdjustClientRect starts the content below the band, and PaintFrame runs the top line through the
 * band's middle. PaintGroupBox draws the whole frame first and then fills a gap over it for the
 * caption, so that order has to stay. Every style but gpDetail has a bold caption, and the code
 * that measures, paints and updates the caption font applies the same rule.
 */
#include <windows.h>

#include <algorithm>

#include "toolkit/controls/ZuGroupBox.h"

namespace zu {

namespace {

constexpr char16_t kBandSample[] = u"0yŠ";

// Measuring needs only a canvas with the font selected, so one pixel is enough and no window is
// involved.
int TextHeightIn(const platform::FontSpec& font, const std::u16string& text) {
    platform::MemoryCanvas canvas(1, 1);
    canvas.SetFont(font);
    return canvas.TextHeight(text);
}

}  // namespace

// ---- Group box

TCustomZuGroupBox::TCustomZuGroupBox(platform::Component* owner, platform::Window* parent,
                                     std::u16string className)
    : TCustomZuGroupBoxStyleCtrl(owner, parent, std::move(className)) {}

TZuCaptionClass TCustomZuGroupBox::GetCaptionClass() const {
    return &CreateCaptionOf<TZuCaptionedComponentCaptionWWfAlTEe>;
}

void TCustomZuGroupBox::SetGroupStyle(TGroupBoxStyle value) {
    if (value == FStyle) return;
    // Stored before the font update, because UpdateCaptionFont reads FStyle to decide on bold.
    FStyle = value;
    CaptionInfo().DoUpdateFont(true);
    Invalidate();
}

platform::FontSpec TCustomZuGroupBox::CaptionFontSpec() const {
    platform::FontSpec font = GetCaptionFont();
    if (FStyle != gpDetail) font.Style |= platform::fsBold;
    return font;
}

int TCustomZuGroupBox::CaptionBandHeight() const {
    return std::max(16, TextHeightIn(CaptionFontSpec(), kBandSample));
}

int TCustomZuGroupBox::ButtonsTop() const {
    platform::FontSpec font;
    GetCore().SetFontToCoreFont(font);
    if (FStyle != gpDetail) font.Style |= platform::fsBold;
    // A sample 15 high gives 16 + 2 = 18, one 21 high gives 23.
    return std::max(16, TextHeightIn(font, kBandSample)) + 2;
}

void TCustomZuGroupBox::UpdateCaptionFont(platform::FontSpec& font) {
    TCustomZuGroupBoxStyleCtrl::UpdateCaptionFont(font);
    if (FStyle != gpDetail) font.Style |= platform::fsBold;
}

void TCustomZuGroupBox::AdjustClientRect(platform::Rect& rect) const {
    rect.top += CaptionBandHeight() + 2;
    // A header has no side or bottom lines, so its content keeps the full width.
    if (FStyle == gpHeader) return;
    rect.left += 2;
    rect.right -= 2;
    rect.bottom -= 2;
}

void TCustomZuGroupBox::PaintFrame(platform::Canvas& canvas, int h, platform::Color light,
                                   platform::Color shadow) {
    const platform::Rect client = ClientRect();
    // The two-pixel line straddles the middle of the band: h = 16 gives rows 7 and 8.
    const int top = h / 2 - 1;
    if (FStyle == gpHeader) {
        canvas.Line({0, top}, {client.right, top}, shadow);
        canvas.Line({0, top + 1}, {client.right, top + 1}, light);
        return;
    }
    // Etched: the frame in the light colour one pixel down and right, the shadow frame on it.
    canvas.SetBrush(light);
    canvas.FrameRect({1, top + 1, client.right, client.bottom});
    canvas.SetBrush(shadow);
    canvas.FrameRect({0, top, client.right - 1, client.bottom - 1});
}

void TCustomZuGroupBox::PaintGroupBox(platform::Canvas& canvas) {
    platform::Color light, shadow;
    DeriveLightShadow(GetColor(), 50, light, shadow);
    canvas.SetFont(CaptionFontSpec());
    const int h = CaptionBandHeight();
    // Measured in the caption font, so it has to follow SetFont.
    const int s = canvas.TextWidth(u" ");
    PaintFrame(canvas, h, light, shadow);
    const std::u16string caption = Caption();
    if (caption.empty()) return;
    TZuCaptionedComponentCaption& info = CaptionInfo();
    const int width = ClientRect().Width();
    const int needed = info.NeededRectFor({0, 0, width, h}).Width();
    const platform::Rect r = GroupBoxCaptionRect(width, h, s, needed, info.AlignmentHorz());
    canvas.SetBrush(ParentBackground() ? ParentBrushColor() : GetColor());
    canvas.FillRect(r);
    info.PaintTo(canvas, {r.left + s, r.top, r.right - s, r.bottom}, Enabled(), light, shadow,
                 MousePos());
    FAccelatorList = info.AcceleratorList();
}

}  // namespace zu
