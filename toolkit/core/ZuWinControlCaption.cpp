/*
 * Works out where captions and edit labels go, and keeps the text object that draws a control's
 * caption. The free functions compute rectangles, offsets and sizes from their arguments, apart
 * from the DPI lookup for label spacings and the helper that changes a text's font. The caption
 * class forwards most settings to its text object and keeps vertical alignment, shading and
 * outline itself, because those are applied only while painting. Painting runs in a fixed order:
 * refresh the font, measure in the target rectangle, set the vertical offset, draw, then report
 * the link under the pointer. The constructor creates the text object, so later calls can use it
 * without a null test.
 */
#include "toolkit/core/ZuWinControlCaption.h"

#include <algorithm>
#include <utility>

#include "toolkit/base/ZuCore.h"

namespace zu {

// ---- Rules

int CaptionVerticalOffset(TAlignmentVert alignment, int rectHeight, int neededHeight) {
    switch (alignment) {
        case taBottomJustify:
            return rectHeight - neededHeight;
        case taCenterVert:
            // Integer division truncates toward zero: a text 25 high in a rectangle 20 high gives
            // -5 / 2 = -2, so 2 pixels are cut at the top and 3 at the bottom.
            return (rectHeight - neededHeight) / 2;
        default:
            return 0;
    }
}

// An edge-aligned control can change only the extent its alignment leaves free: asBoth with
// Align::Top gives {false, true}, with Align::Left {true, false}. An alignment not tested here,
// one that fills the parent for instance, gives {false, false}.
TAutoSizeDirections AutoSizeDirections(platform::Align align, TAutoSizeType type) {
    using platform::Align;
    const bool wide = type == asHorizontal || type == asBoth;
    const bool tall = type == asVertical || type == asBoth;
    return {wide && (align == Align::None || align == Align::Left || align == Align::Right),
            tall && (align == Align::None || align == Align::Top || align == Align::Bottom)};
}

platform::Rect AutoSizeMeasureRect(const platform::Rect& client, TAutoSizeDirections directions,
                                   platform::Size parent) {
    platform::Rect r = client;
    // The left edge stays and the width becomes the parent's, so the present width does not limit
    // the text: a client area from 0 to 50 in a parent 300 wide is measured from 0 to 300. The
    // height below works the same way.
    if (directions.Horizontal) r.right = r.left + parent.Cx;
    if (directions.Vertical) r.bottom = r.top + parent.Cy;
    return r;
}

platform::Rect AutoSizeBounds(const platform::Rect& bounds, const platform::Rect& needed,
                              TAutoSizeDirections directions, TAlignFlags alignmentHorz,
                              TAlignmentVert alignmentVert) {
    // Only the width and height of the needed rectangle count; its position is dropped in favour
    // of the control's own top left corner.
    platform::Rect n =
        platform::Rect::FromSize(bounds.left, bounds.top, needed.Width(), needed.Height());
    // Restoring the present edges in a fixed direction also makes the growth computed below 0
    // there, so a fixed direction is never shifted.
    if (!directions.Horizontal) {
        n.left = bounds.left;
        n.right = bounds.right;
    }
    if (!directions.Vertical) {
        n.top = bounds.top;
        n.bottom = bounds.bottom;
    }
    int dx = 0, dy = 0;
    // Growth is negative when the control shrinks, and the same formulas hold. From 10 to 50 with
    // a needed width of 61, growth is 21: afRight shifts by -21 to -11..50 and keeps the right
    // edge, while afCenter shifts by -10 to 0..61, the odd pixel going to the right.
    if (const int growth = n.Width() - bounds.Width(); growth != 0) {
        if (alignmentHorz == afRight) dx = -growth;
        if (alignmentHorz == afCenter) dx = -(growth / 2);
    }
    if (const int growth = n.Height() - bounds.Height(); growth != 0) {
        if (alignmentVert == taBottomJustify) dy = -growth;
        if (alignmentVert == taCenterVert) dy = -(growth / 2);
    }
    return {n.left + dx, n.top + dy, n.right + dx, n.bottom + dy};
}

// Only the two spacings are scaled; width and height are taken as pixels already, with negative
// values raised to 0.
TLabelGeometry LabelGeometryAtDPI(bool visible, TLabelPosition position, int width, int height) {
    const TZuCore& core = GetCore();
    return {visible,           position,         std::max(0, width), std::max(0, height),
            core.GetDPIpix(4), core.GetDPIpix(2)};
}

// A side label's text leaves out Spacing and starts TopSpacing lower. For {0, 0, 200, 24} with
// lpLeft, width 100 and spacings 4 and 2, the text gets {0, 2, 100, 24}, LabelAreaRect gives {0,
// 0, 104, 24}, and ShrinkByLabel leaves the field starting at 104. The three functions must change
// together or label and field no longer meet.
platform::Rect LabelTextRect(const platform::Rect& r, const TLabelGeometry& label) {
    if (!label.Visible) return {};
    switch (label.Position) {
        case lpTop:
            return {r.left, r.top, r.right, r.top + label.Height};
        case lpLeft:
            return {r.left, r.top + label.TopSpacing, r.left + label.Width, r.bottom};
        case lpRight:
            return {r.right - label.Width, r.top + label.TopSpacing, r.right, r.bottom};
        case lpDown:
            return {r.left, r.bottom - label.Height, r.right, r.bottom};
    }
    return {};
}

platform::Rect LabelAreaRect(const platform::Rect& r, const TLabelGeometry& label) {
    if (!label.Visible) return {};
    switch (label.Position) {
        case lpLeft:
            return {r.left, r.top, r.left + label.Width + label.Spacing, r.bottom};
        case lpRight:
            return {r.right - label.Width - label.Spacing, r.top, r.right, r.bottom};
        // Labels above and below have no spacing, so their area is exactly their text rectangle.
        default:
            return LabelTextRect(r, label);
    }
}

platform::Rect ShrinkByLabel(const platform::Rect& r, const TLabelGeometry& label) {
    platform::Rect s = r;
    if (!label.Visible) return s;
    // Each case limits the moved edge to the opposite one, so a label larger than the rectangle
    // leaves an empty field instead of an inverted one: with r from 0 to 80 and a label taking
    // 104, left becomes 80.
    switch (label.Position) {
        case lpTop:
            s.top = std::min(r.top + label.Height, r.bottom);
            break;
        case lpLeft:
            s.left = std::min(r.left + label.Spacing + label.Width, r.right);
            break;
        case lpRight:
            s.right = std::max(r.right - label.Width - label.Spacing, r.left);
            break;
        case lpDown:
            s.bottom = std::max(r.bottom - label.Height, r.top);
            break;
    }
    return s;
}

TAlignFlags LabelHAlign(TLabelPosition position) {
    return position == lpLeft ? afRight : afLeft;
}

void SetInitialFont(htmltext::THTMLTextString& text, std::u16string name, int height,
                    platform::Color color, platform::FontStyles style) {
    // The comparison has to come first, because the name is moved away once it is set.
    if (text.InitFontName() != name) text.SetInitFontName(std::move(name));
    if (text.InitFontHeight() != height) text.SetInitFontHeight(height);
    if (text.InitFontColor() != color) text.SetInitFontColor(color);
    if (text.InitFontStyle() != style) text.SetInitFontStyle(style);
}

// ---- TZuCaptionedComponentCaption

TZuCaptionedComponentCaption::TZuCaptionedComponentCaption(TZuStyledObject* directOwner,
                                                           TZuStyledObject* ownerControl)
    : TZuCaptionedComponentCaption(directOwner, ownerControl, Defaults) {}

TZuCaptionedComponentCaption::TZuCaptionedComponentCaption(TZuStyledObject* directOwner,
                                                           TZuStyledObject* ownerControl,
                                                           const TZuCaptionDefaults& defaults)
    : FDirectOwner(directOwner),
      FOwnerControl(ownerControl),
      FDefaults(defaults),
      FAlignmentVert(defaults.AlignmentVert) {
    // No text object exists yet, so the getters used in this call answer from FDefaults, which
    // must therefore be initialised before it. The events are still unset too: the text starts
    // empty, in the unmodified core font.
    SetHTMLEnabled(false);
}

TZuCaptionedComponentCaption::~TZuCaptionedComponentCaption() = default;

void TZuCaptionedComponentCaption::InvalidateOwner() {
    if (FOwnerControl) FOwnerControl->CoreInvalidate();
}

// The getter and setter are pointers to members of the text object, which lets one body serve all
// the settings stored there. An equal value returns without a repaint.
template <class T, class Get, class Set>
void TZuCaptionedComponentCaption::SetTextSetting(const T& value, Get get, Set set) {
    if (!FCaptionText || (*FCaptionText.*get)() == value) return;
    (*FCaptionText.*set)(value);
    InvalidateOwner();
}

bool TZuCaptionedComponentCaption::HTMLEnabled() const {
    // No separate flag is kept: the type of the text object is the setting. A null pointer casts
    // to null and so reads as false.
    return dynamic_cast<const htmltext::THTMLString*>(FCaptionText.get()) != nullptr;
}

void TZuCaptionedComponentCaption::SetHTMLEnabled(bool value) {
    // The hot link is cleared even when the kind stays the same, since Assign also comes through
    // here.
    if (OnSetHotURL) OnSetHotURL(*this, u"");
    // The null test matters during construction: without it HTMLEnabled() would already equal
    // false and no text object would be created.
    if (FCaptionText && HTMLEnabled() == value) return;
    const htmltext::THTImageList* list = OnGetImageList ? OnGetImageList(*this) : nullptr;
    std::u16string initial = OnGetCaptionText ? OnGetCaptionText(*this) : std::u16string();
    // The getters read the object being replaced, or the defaults on the first call, so the
    // settings carry over to the new kind.
    htmltext::THTMLTextArgs args{.value = std::move(initial),
                                 .imageList = list,
                                 .textEllipsis = TextEllipsis(),
                                 .hAlign = AlignmentHorz(),
                                 .wordWrap = WordWrap(),
                                 .canCreateRGN = CanCreateRegion(),
                                 .ripple = Ripple(),
                                 .rippleColor = RippleColor(),
                                 .showAccelChar = ShowAccelChar()};
    std::unique_ptr<htmltext::THTMLTextString> text;
    if (value)
        text = std::make_unique<htmltext::THTMLString>(std::move(args));
    else
        text = std::make_unique<htmltext::TTextString>(std::move(args));
    if (FCaptionText) {
        FCaptionText->AssignTo(*text);
        text->SetImageListForControlType1(FCaptionText->ImageListForControlType1());
        text->SetImageListForControlType2(FCaptionText->ImageListForControlType2());
    }
    // This destroys the previous object, so copying from it has to be finished by now, and
    // references obtained from CaptionText() before the switch are no longer valid.
    FCaptionText = std::move(text);
    // The new object needs its initial font, and passing true also repaints the owner.
    DoUpdateFont(true);
}

bool TZuCaptionedComponentCaption::ShowAccelChar() const {
    return FCaptionText ? FCaptionText->ShowAccelChar() : true;
}

void TZuCaptionedComponentCaption::SetShowAccelChar(bool value) {
    SetTextSetting(value, &htmltext::THTMLTextString::ShowAccelChar,
                   &htmltext::THTMLTextString::SetShowAccelChar);
}

bool TZuCaptionedComponentCaption::WordWrap() const {
    return FCaptionText ? FCaptionText->WordWrap() : FDefaults.WordWrap;
}

void TZuCaptionedComponentCaption::SetWordWrap(bool value) {
    SetTextSetting(value, &htmltext::THTMLTextString::WordWrap,
                   &htmltext::THTMLTextString::SetWordWrap);
}

TAlignFlags TZuCaptionedComponentCaption::AlignmentHorz() const {
    return FCaptionText ? FCaptionText->AlignH() : FDefaults.AlignmentHorz;
}

void TZuCaptionedComponentCaption::SetAlignmentHorz(TAlignFlags value) {
    SetTextSetting(value, &htmltext::THTMLTextString::AlignH,
                   &htmltext::THTMLTextString::SetAlignH);
}

TTextEllipsis TZuCaptionedComponentCaption::TextEllipsis() const {
    return FCaptionText ? FCaptionText->TextEllipsis() : FDefaults.TextEllipsis;
}

void TZuCaptionedComponentCaption::SetTextEllipsis(TTextEllipsis value) {
    SetTextSetting(value, &htmltext::THTMLTextString::TextEllipsis,
                   &htmltext::THTMLTextString::SetTextEllipsis);
}

bool TZuCaptionedComponentCaption::Ripple() const {
    return FCaptionText ? FCaptionText->ForcedRipple() : false;
}

void TZuCaptionedComponentCaption::SetRipple(bool value) {
    SetTextSetting(value, &htmltext::THTMLTextString::ForcedRipple,
                   &htmltext::THTMLTextString::SetForcedRipple);
}

platform::Color TZuCaptionedComponentCaption::RippleColor() const {
    return FCaptionText ? FCaptionText->RippleColor() : platform::clRed;
}

void TZuCaptionedComponentCaption::SetRippleColor(platform::Color value) {
    SetTextSetting(value, &htmltext::THTMLTextString::RippleColor,
                   &htmltext::THTMLTextString::SetRippleColor);
}

void TZuCaptionedComponentCaption::SetAlignmentVert(TAlignmentVert value) {
    // The value is stored here rather than in the text object, and PaintTo turns it into an offset
    // at the next paint.
    FAlignmentVert = value;
    InvalidateOwner();
}

void TZuCaptionedComponentCaption::SetShadeMode(TShadeMode value) {
    FShadeMode = value;
    InvalidateOwner();
}

void TZuCaptionedComponentCaption::SetShiftOutline(const TShiftOutline& value) {
    FShiftOutline = value;
    InvalidateOwner();
}

void TZuCaptionedComponentCaption::DoUpdateFont(bool resetCaptionTextElement) {
    platform::FontSpec font{.FontColor = platform::clBlack};
    GetCore().GetCoreFont(font.Name, font.Height);
    if (OnUpdateFont) OnUpdateFont(*this, resetCaptionTextElement, font);
    SetInitialFont(*FCaptionText, std::move(font.Name), font.Height, font.FontColor, font.Style);
    // PaintTo and the measuring methods pass false; a repaint request from them would make every
    // paint cause the next one.
    if (resetCaptionTextElement) InvalidateOwner();
}

void TZuCaptionedComponentCaption::SetPaintRect(const platform::Rect& r) {
    FCaptionText->SetPaintRect(r);
}

void TZuCaptionedComponentCaption::PaintTo(htmltext::THTCanvas& canvas,
                                           const platform::Rect& paintRect, bool enabled,
                                           platform::Color colorBtnHighlight,
                                           platform::Color colorBtnShadow,
                                           platform::Point mousePt) {
    if (FCaptionText->Value().empty()) return;
    DoUpdateFont(false);
    // Besides measuring, this call leaves paintRect set in the text object, which Paint relies on,
    // as it receives no rectangle of its own.
    const platform::Rect needed = NeededRectFor(paintRect);
    // Moved, not clipped elsewhere: a text taller than the rectangle is cut at its edges.
    FCaptionText->SetOffset(
        {0, CaptionVerticalOffset(FAlignmentVert, paintRect.Height(), needed.Height())});
    // Starts empty, so the control is told of an empty link unless Paint fills one in.
    std::u16string hotURL;
    FCaptionText->Paint(canvas, enabled, colorBtnHighlight, colorBtnShadow, platform::clNone,
                        platform::clNone, FShadeMode, FShiftOutline, mousePt, hotURL);
    if (OnSetHotURL) OnSetHotURL(*this, hotURL);
}

platform::Rect TZuCaptionedComponentCaption::NeededRect() {
    DoUpdateFont(false);
    // Measures in whatever paint rectangle was set last, by SetPaintRect, NeededRectFor or
    // PaintTo.
    return FCaptionText->NeededRect();
}

platform::Rect TZuCaptionedComponentCaption::NeededRectFor(const platform::Rect& paintRect) {
    DoUpdateFont(false);
    // The rectangle stays set afterwards and is not restored.
    FCaptionText->SetPaintRect(paintRect);
    return FCaptionText->NeededRect();
}

const std::u16string& TZuCaptionedComponentCaption::AcceleratorList() {
    DoUpdateFont(false);
    return FCaptionText->AccelatorList();
}

bool TZuCaptionedComponentCaption::IsAnchor(platform::Point mousePoint, std::u16string& mouseURL) {
    // The font is refreshed before the hit test because a font change discards the layout the
    // point is tested against.
    DoUpdateFont(false);
    return FCaptionText->IsAnchor(mousePoint, mouseURL);
}

void TZuCaptionedComponentCaption::ExecuteAnchor(const std::u16string& url) {
    htmltext::THTMLTextString::ExecuteAnchor(url);
}

void TZuCaptionedComponentCaption::Assign(const TZuCaptionedComponentCaption& source) {
    if (&source == this) return;
    // Copies into the present object first; if the kinds differ, SetHTMLEnabled below then carries
    // the result over into a new object. Owners, events and defaults remain those of this caption.
    source.FCaptionText->AssignTo(*FCaptionText);
    FAlignmentVert = source.FAlignmentVert;
    FShadeMode = source.FShadeMode;
    FShiftOutline = source.FShiftOutline;
    SetHTMLEnabled(source.HTMLEnabled());
    // Needed when both captions are of the same kind, as SetHTMLEnabled then returns without a
    // repaint.
    InvalidateOwner();
}

}  // namespace zu
