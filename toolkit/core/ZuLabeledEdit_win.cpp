/*
 * Draws a text label in the non-client frame of an edit window and handles the value, validity,
 * hints, focus, mouse and keys of the whole. Messages enter through WndProc, which offers them to
 * HandleMessage before the base class, and changes of the label's size or place end in
 * LabelLayoutChanged, which redoes height and frame. The edited text is the window's own caption,
 * while the label's text is FCaption, rendered by a text object that the label part owns and
 * replaces when HTML is switched. Painting and link hit tests share that object, so both set its
 * font, rectangle and offset before using it. FEnter, FCheckingValue and FRequiredValue decide the
 * label's font, and FValid the colour of the edited text.
 */
#include <windows.h>

#include <algorithm>

#include "platform/Canvas.h"
#include "platform/Messages.h"
#include "platform/ScopedWin.h"
#include "toolkit/base/ZuImageList.h"
#include "toolkit/base/ZuSharedImageLists.h"
#include "toolkit/core/ZuLabeledEdit.h"
#include "toolkit/core/ZuTextEnvironment.h"

namespace zu {

// ---- Case mapping of the user's locale

std::u16string UpperCaseText(const std::u16string& text) {
    // The mapping is done in place on a counted buffer, so it works on a copy and the length stays
    // the same. An empty text skips the call.
    std::u16string s = text;
    if (!s.empty())
        CharUpperBuffW(reinterpret_cast<wchar_t*>(s.data()), static_cast<DWORD>(s.size()));
    return s;
}

std::u16string LowerCaseText(const std::u16string& text) {
    std::u16string s = text;
    if (!s.empty())
        CharLowerBuffW(reinterpret_cast<wchar_t*>(s.data()), static_cast<DWORD>(s.size()));
    return s;
}

namespace {

// A null window gives false. FocusLeft relies on that: when focus goes to no known window, the
// control does not count as left.
bool BelongsToThisThread(HWND window) {
    return window && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

}  // namespace

// ---- TZuLabeledEditControlLabel

TZuLabeledEditControlLabel::TZuLabeledEditControlLabel(TZuLabeledEditControl& owner)
    : FOwner(owner) {
    // Creates the first caption object, a plain one. The other setters use FCaptionText without a
    // null check and depend on this call.
    SetHTMLEnabled(false);
}

TZuLabeledEditControlLabel::~TZuLabeledEditControlLabel() = default;

bool TZuLabeledEditControlLabel::HTMLEnabled() const {
    // The mode is not stored in a flag but read from the type of the current caption object, so
    // the two cannot disagree. Without an object the answer is false.
    return dynamic_cast<const htmltext::THTMLString*>(FCaptionText.get()) != nullptr;
}

// Switches between HTML and plain text by building a new caption object of the other class and
// carrying the settings of the old one over to it.
void TZuLabeledEditControlLabel::SetHTMLEnabled(bool value) {
    // Done even when the mode stays the same, so a link remembered from the earlier text is
    // dropped in each case.
    FOwner.FAnchors.SetHotURL(u"");
    // The null test matters for the constructor's call: HTMLEnabled() is false there as well and
    // would equal the value, so no object would ever be created.
    if (FCaptionText && HTMLEnabled() == value) return;
    // The text gets the adapter FImageListForText, and just when a real list is set behind it.
    const htmltext::THTImageList* list =
        FOwner.FImageListForControl.Get() ? FOwner.FImageListForText.get() : nullptr;
    // This plain pointer is valid until FCaptionText is reassigned below, so everything taken from
    // the old object has to be copied before that.
    const htmltext::THTMLTextString* old = FCaptionText.get();
    const TTextEllipsis ellipsis = old ? old->TextEllipsis() : teNone;
    const bool wordWrap = old ? old->WordWrap() : false;
    // The values after the colons are the defaults for the very first object: no ellipsis, no
    // wrapping, accelerators shown, red ripple.
    const bool accel = old ? old->ShowAccelChar() : true;
    const platform::Color ripple = old ? old->RippleColor() : platform::clRed;
    const TAlignFlags align = LabelHAlign(FPosition);
    htmltext::THTMLTextArgs args{.value = FOwner.FCaption,
                                 .imageList = list,
                                 .textEllipsis = ellipsis,
                                 .hAlign = align,
                                 .wordWrap = wordWrap,
                                 .canCreateRGN = true,
                                 .rippleColor = ripple,
                                 .anchorColor = FColorOfAnchor,
                                 .showAccelChar = accel};
    std::unique_ptr<htmltext::THTMLTextString> text;
    if (value)
        text = std::make_unique<htmltext::THTMLString>(std::move(args));
    else
        text = std::make_unique<htmltext::TTextString>(std::move(args));
    if (old) {
        old->AssignTo(*text);
        text->SetImageListForControlType1(old->ImageListForControlType1());
    } else {
        text->SetImageListForControlType1(FOwner.FImageListForControlType);
    }
    // The rectangle and font come from the owner's present state, so the new object can be
    // hit-tested before the next paint.
    text->SetPaintRect(LabelTextRect(FOwner.FrameInnerBase(), Geometry()));
    FOwner.ApplyLabelFont(*text, FFontEnterColor);
    text->SetAlignH(align);
    FCaptionText = std::move(text);
    Repaint();
}

void TZuLabeledEditControlLabel::Repaint() {
    FOwner.RepaintFrame();
}

void TZuLabeledEditControlLabel::SetLabelVisible(bool value) {
    if (value == FVisible) return;
    FVisible = value;
    // Showing or hiding the label changes the space left for the edit part, so a repaint alone
    // would not be enough.
    FOwner.LabelLayoutChanged(false);
}

void TZuLabeledEditControlLabel::SetShowAccelChar(bool value) {
    if (value == ShowAccelChar()) return;
    FCaptionText->SetShowAccelChar(value);
    Repaint();
}

void TZuLabeledEditControlLabel::SetWordWrap(bool value) {
    if (value == WordWrap()) return;
    FCaptionText->SetWordWrap(value);
    Repaint();
}

void TZuLabeledEditControlLabel::SetLabelPosition(TLabelPosition value) {
    if (value == FPosition) return;
    FPosition = value;
    // The alignment follows the position, so the text is updated before the layout is redone and
    // the frame is drawn again.
    FCaptionText->SetAlignH(LabelHAlign(value));
    FOwner.LabelLayoutChanged(true);
}

void TZuLabeledEditControlLabel::SetLabelShadeMode(TShadeMode value) {
    if (value == FShadeMode) return;
    FShadeMode = value;
    Repaint();
}

void TZuLabeledEditControlLabel::SetLabelShiftOutline(const TShiftOutline& value) {
    // Stored without comparing, so setting the same outline again also repaints.
    FShiftOutline = value;
    Repaint();
}

void TZuLabeledEditControlLabel::SetTextEllipsis(TTextEllipsis value) {
    if (value == TextEllipsis()) return;
    FCaptionText->SetTextEllipsis(value);
    Repaint();
}

void TZuLabeledEditControlLabel::SetLabelWidth(int value) {
    // Negative widths become 0 before the comparison: setting -5 on a label of width 0 changes
    // nothing and causes no layout.
    value = std::max(0, value);
    if (value == FWidth) return;
    FWidth = value;
    FOwner.LabelLayoutChanged(false);
}

void TZuLabeledEditControlLabel::SetLabelHeight(int value) {
    value = std::max(0, value);
    if (value == FHeight) return;
    FHeight = value;
    FOwner.LabelLayoutChanged(false);
}

void TZuLabeledEditControlLabel::SetLabelFontEnterColor(platform::Color value) {
    if (value == FFontEnterColor) return;
    FFontEnterColor = value;
    Repaint();
}

void TZuLabeledEditControlLabel::SetRippleColor(platform::Color value) {
    if (value == RippleColor()) return;
    FCaptionText->SetRippleColor(value);
    Repaint();
}

void TZuLabeledEditControlLabel::SetColorOfLight(platform::Color value) {
    if (value == FColorOfLight) return;
    FColorOfLight = value;
    Repaint();
}

void TZuLabeledEditControlLabel::SetColorOfShadow(platform::Color value) {
    if (value == FColorOfShadow) return;
    FColorOfShadow = value;
    Repaint();
}

void TZuLabeledEditControlLabel::SetColorOfAnchor(platform::Color value) {
    if (value == FColorOfAnchor) return;
    // Kept here as well as in the text object, because SetHTMLEnabled passes this field to each
    // new object it builds.
    FColorOfAnchor = value;
    FCaptionText->SetAnchorColor(value);
    Repaint();
}

int TZuLabeledEditControlLabel::GetSpacing() const {
    return GetCore().GetDPIpix(4);
}

int TZuLabeledEditControlLabel::GetTopSpacing() const {
    return GetCore().GetDPIpix(2);
}

// Built anew from the current fields on each call, so callers get a snapshot and should ask again
// after changing the label.
TLabelGeometry TZuLabeledEditControlLabel::Geometry() const {
    return LabelGeometryAtDPI(FVisible, FPosition, FWidth, FHeight);
}

// ---- TZuLabeledEditControl: life

TZuLabeledEditControl::TZuLabeledEditControl(platform::Component* owner, platform::Window* parent,
                                             std::u16string className)
    : TZuDataControl(owner, parent, std::move(className)),
      FImageListForControl(*this, [this] { LabelImageListChanged(); }),
      FImageListForData(*this, [this] { DataImageListUpdated(); }),
      FImageListForText(std::make_unique<TZuTextImageList>()) {
    SetTabStopWanted(true);
    const platform::Rect b = BoundsRect();
    SetBounds(b.left, b.top, 250, 21);
    GetCore().SetFontToCoreFont(FFont);
    // Created in the body, when the members are already built: the label's constructor reads the
    // owner's caption, anchors and image list. Until this line FLabelInfo is null, which
    // ForceAutoHeight allows for.
    FLabelInfo = std::make_unique<TZuLabeledEditControlLabel>(*this);
    // A flat line in the shadow of the background with a background-coloured line inside.
    SetBevelEdges(AllBevelEdges);
    SetBevelInner(bvLowered);
    SetBevelOuter(bvLowered);
    SetBevelKind(bkFlat);
}

TZuLabeledEditControl::~TZuLabeledEditControl() = default;

// The base class finishes loading first, then colour, height and validity are worked out from the
// complete set of loaded properties.
void TZuLabeledEditControl::Loaded() {
    TZuDataControl::Loaded();
    ApplyTextColor();
    ForceAutoHeight();
    Revalidate();
}

void TZuLabeledEditControl::SetName(std::u16string name) {
    // As on the platform a caption that shows the name follows it; here the caption is the
    // label's text.
    const bool follow = FCaption == Name() && !Loading();
    // The comparison above has to come before this call, since afterwards Name() is the new name
    // and the caption would no longer match it.
    TZuDataControl::SetName(name);
    if (follow) SetCaption(Name());
    NameChanged();
}

void TZuLabeledEditControl::ChangeScale(int m, int d) {
    TZuDataControl::ChangeScale(m, d);
    // The label's size is scaled by the same ratio as the control. With m = 144 and d = 96 a width
    // of 100 becomes 150; each changed size runs the layout again.
    FLabelInfo->SetLabelWidth(MulDiv(FLabelInfo->LabelWidth(), m, d));
    FLabelInfo->SetLabelHeight(MulDiv(FLabelInfo->LabelHeight(), m, d));
}

// ---- Value

std::u16string TZuLabeledEditControl::GetText() const {
    // The qualified call is needed because the caption of this class is the label's text, while
    // the window's caption holds the edited text.
    return platform::Window::Caption();
}

// Sets the text from code without raising Change: FNoEvents is on while TextChanged runs, and
// TextChangedQuietly is called instead once it is off again.
void TZuLabeledEditControl::SetText(const std::u16string& value) {
    if (value == GetText()) return;
    FNoEvents = true;
    const bool viaWindow = HandleAllocated();  // then WM_SETTEXT reports the change
    platform::Window::SetCaption(value);
    // Without a window no message is sent, so the follow-up work is started directly. Either way
    // TextChanged runs for the new text.
    if (!viaWindow) TextChanged();
    FNoEvents = false;
    TextChangedQuietly();
}

// Common follow-up of a new text, reached from SetText or from WndProc after WM_SETTEXT. A
// WM_SETTEXT that did not come through SetText finds FNoEvents off and so raises Change.
void TZuLabeledEditControl::TextChanged() {
    SetAColor();
    Revalidate();
    UpdateHint();
    if (HandleAllocated()) InvalidateRect(ExistingHandle(), nullptr, FALSE);
    if (!FNoEvents) Change();
}

void TZuLabeledEditControl::SetTextEnter(const std::u16string& value) {
    if (value == FTextEnter) return;
    FTextEnter = value;
    SetAColor();
}

// Can shorten the text but not lengthen it. With "abcdef" a value of 4 leaves "abcd", 10 leaves it
// as it is, and a negative value empties it.
void TZuLabeledEditControl::SetTextLength(int value) {
    const std::u16string text = Text();
    if (value < static_cast<int>(text.size()))
        SetText(text.substr(0, static_cast<size_t>(std::max(0, value))));
}

void TZuLabeledEditControl::SetEmpty(bool value) {
    // False is ignored, since there is no text that could be put back.
    if (value) SetText(u"");
}

void TZuLabeledEditControl::Clear() {
    SetText(u"");
}

void TZuLabeledEditControl::ClearEnter() {
    SetText(u"");
}

void TZuLabeledEditControl::ClearEnterValue() {
    SetTextEnter(u"");
}

bool TZuLabeledEditControl::GetModified() const {
    // Compares with the remembered entry text instead of tracking edits, so typing a change and
    // then undoing it by hand counts as unmodified.
    return Text() != TextEnter();
}

void TZuLabeledEditControl::SetEnterToValue() {
    // Discards the user's edit by going back to the remembered text. SetValueToEnter is the
    // opposite and accepts the current text as the new reference.
    SetText(TextEnter());
}

void TZuLabeledEditControl::SetValueToEnter() {
    SetTextEnter(Text());
}

std::u16string TZuLabeledEditControl::GetCaptionForErrorReport() const {
    return FCaption.empty() ? Name() : FCaption;
}

// ---- Label

void TZuLabeledEditControl::SetCaption(const std::u16string& value) {
    if (value == FCaption) return;
    // The copy in FCaption is needed besides the one given to the text object, because
    // SetHTMLEnabled builds new objects from it.
    FCaption = value;
    FLabelInfo->CaptionText().SetValue(value);
    Invalidate();
}

int TZuLabeledEditControl::SubComponentWidth() const {
    return SubComponentWidthOf(BoundsRect().Width(), FLabelInfo->Geometry());
}

// Resizes the edit part by changing the label's width while the control keeps its total width. It
// has no effect when the label is hidden or stands above or below, where its width does not limit
// the edit part.
void TZuLabeledEditControl::SetSubComponentWidth(int value) {
    const TLabelGeometry label = FLabelInfo->Geometry();
    if (!label.Visible || (label.Position != lpLeft && label.Position != lpRight)) return;
    FLabelInfo->SetLabelWidth(
        LabelWidthForSubComponent(BoundsRect().Width(), value, label.Spacing));
}

int TZuLabeledEditControl::SubComponentHeight() const {
    return SubComponentHeightOf(BoundsRect().Height(), FLabelInfo->Geometry());
}

void TZuLabeledEditControl::SetSubComponentHeight(int value) {
    const TLabelGeometry label = FLabelInfo->Geometry();
    // Height can be traded between label and edit part just when they are stacked, so other
    // positions are ignored.
    if (!label.Visible || (label.Position != lpTop && label.Position != lpDown)) return;
    FLabelInfo->SetLabelHeight(LabelHeightForSubComponent(BoundsRect().Height(), value));
}

void TZuLabeledEditControl::LabelLayoutChanged(bool positionChanged) {
    (void)positionChanged;  // the alignment is the label's; height and frame follow every change
    // The height is settled first, so that the parent aligns its children with the final size and
    // the frame is calculated last. Realigning is needed just when this control itself takes part
    // in the parent's alignment.
    ForceAutoHeight();
    if (GetAlign() != platform::Align::None && Parent())
        platform::Control::AlignChildren(*Parent());
    FrameChanged();
}

void TZuLabeledEditControl::SetAutosize(bool value) {
    if (value == FAutosize) return;
    FAutosize = value;
    ForceAutoHeight();
}

void TZuLabeledEditControl::ForceAutoHeight() {
    if (!FAutosize || !FLabelInfo) return;
    const platform::Rect b = BoundsRect();
    const int height = AutoSizeHeight(FLabelInfo->Geometry());
    // Bounds are set just when the height differs, which ends the chain if the size change leads
    // back here. The WM_WINDOWPOSCHANGING case enforces the same height on sizes requested from
    // elsewhere.
    if (b.Height() != height) SetBounds(b.left, b.top, b.Width(), height);
}

// Gives the window rectangle, with its origin at 0,0, without the system border. A 250 by 21
// window with both styles loses 3 + 1 = 4 pixels per side and gives {4, 4, 246, 17}; without a
// window handle the full rectangle is returned.
platform::Rect TZuLabeledEditControl::FrameInnerBase() const {
    const platform::Rect b = BoundsRect();
    platform::Rect r{0, 0, b.Width(), b.Height()};
    if (!HandleAllocated()) return r;
    const LONG style = GetWindowLongW(ExistingHandle(), GWL_STYLE);
    const int frame = ((style & WS_THICKFRAME) ? 3 : 0) + ((style & WS_BORDER) ? 1 : 0);
    return {r.left + frame, r.top + frame, r.right - frame, r.bottom - frame};
}

void TZuLabeledEditControl::AdjustFrameBefore(platform::Rect& r) {
    // Uses the same shrink step as PaintFrameInner. The two have to stay alike, or the frame would
    // be painted somewhere other than where its space was reserved.
    r = ShrinkByLabel(r, FLabelInfo->Geometry());
}

void TZuLabeledEditControl::PaintFrameInner(platform::Canvas& canvas, platform::Rect& r) {
    // The label is painted into the full rectangle first; r is then reduced so that the caller
    // goes on with the part beside the label.
    PaintLabel(canvas, r);
    r = ShrinkByLabel(r, FLabelInfo->Geometry());
}

void TZuLabeledEditControl::PaintLabel(platform::Canvas& canvas, const platform::Rect& r) {
    if (!FLabelInfo->LabelVisible()) return;
    const TLabelGeometry label = FLabelInfo->Geometry();
    const platform::Color back = GetFrameBaseColor();
    platform::Color light, shadow;
    DeriveLightShadow(back, 50, light, shadow);
    canvas.SetBrush(back);
    canvas.FillRect(LabelAreaRect(r, label));
    // Font, rectangle and offset are set again before each paint, because hover and state changes
    // alter the font and a resize alters the rectangle.
    LabelFont();
    htmltext::THTMLTextString& text = FLabelInfo->CaptionText();
    text.SetPaintRect(LabelTextRect(r, label));
    text.SetOffset({0, 0});
    POINT cursor{};
    GetCursorPos(&cursor);
    // The cursor is converted to window coordinates, the system in which the label's rectangle is
    // given, so that Paint can tell which link lies under it.
    const platform::Point mouse = WindowPointFromScreen({cursor.x, cursor.y});
    TZuTextCanvas textCanvas(canvas);
    std::u16string hotURL;
    text.Paint(textCanvas, Enabled(), light, shadow, FLabelInfo->ColorOfLight(),
               FLabelInfo->ColorOfShadow(), FLabelInfo->LabelShadeMode(),
               FLabelInfo->LabelShiftOutline(), mouse, hotURL);
    // Paint reports the link under the mouse, and GetHintInfo later uses it to choose between the
    // link's hint and the ordinary one.
    FAnchors.SetHotURL(hotURL);
    FLastEnter = FEnter;
}

void TZuLabeledEditControl::LabelFont() {
    ApplyLabelFont(FLabelInfo->CaptionText(), FLabelInfo->LabelFontEnterColor());
}

void TZuLabeledEditControl::ApplyLabelFont(htmltext::THTMLTextString& text,
                                           platform::Color enterColor) const {
    std::u16string name;
    int height = 0;
    GetCore().GetCoreFont(name, height);
    // Required or checked controls get a bold label. For the colour the mouse comes first, then
    // checking, then the normal colour: a checking control under the mouse shows enterColor, not
    // blue.
    const platform::FontStyles style =
        (FRequiredValue || FCheckingValue) ? platform::FontStyles{platform::fsBold} : 0;
    const platform::Color color = FEnter           ? enterColor
                                  : FCheckingValue ? platform::clBlue
                                                   : FEditFontColor;
    SetInitialFont(text, std::move(name), height, color, style);
}

void TZuLabeledEditControl::RepaintFrame(bool now) {
    if (!HandleAllocated()) return;
    // Only the frame: the window without its client area, in client coordinates.
    const platform::Rect b = BoundsRect();
    // The origin is the offset of the client area in the window. With an origin of 104,2 and a 250
    // by 21 window the whole window is {-104, -2, 146, 19} in client coordinates; taking the
    // client rectangle away leaves the frame.
    const platform::Point origin = ClientOrigin();
    platform::Region frame = platform::Region::FromRect(
        {-origin.X, -origin.Y, b.Width() - origin.X, b.Height() - origin.Y});
    frame.CombineWith(platform::Region::FromRect(ClientRect()), platform::Region::Combine::Diff);
    // RDW_FRAME takes effect only together with RDW_INVALIDATE. With now set the frame is painted
    // before the call returns, otherwise with the next paint message.
    RedrawWindow(ExistingHandle(), nullptr, frame.Handle(),
                 RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN | (now ? RDW_UPDATENOW : 0));
}

// ---- Validation

bool TZuLabeledEditControl::Valid() {
    // Validation is run before FValid is read, so asking for the state can also update the display
    // and raise events.
    Revalidate();
    return FValid;
}

// Combines the caller's verdict with the checks for emptiness, required value and length, then
// stores and shows the result. OnValid is raised on each call outside quiet mode, OnChangeValid
// just when the result differs from the stored one.
void TZuLabeledEditControl::Validate(bool value) {
    bool r = ValidateValue(value, IsValueEmpty(), FRequiredValue, FTestLengthUTF8, FMaxLength,
                           Utf8Length(Text()));
    if (OnValid && !Quiet()) OnValid(this, r);
    const bool changed = r != FValid;
    // Stored first, so that the text colour ShowValidity applies follows the new state.
    FValid = r;
    // Runs even if the result is unchanged, because the display also depends on whether the value
    // is empty or required, and that may have changed.
    ShowValidity(r);
    if (!changed) return;
    ValidChanged();
    ChildStateChanged();
}

void TZuLabeledEditControl::ValidChanged() {
    if (OnChangeValid && !Quiet()) OnChangeValid(this);
}

void TZuLabeledEditControl::ShowValidity(bool valid) {
    // The flag stops a nested call made while the colours are being applied. During destruction
    // nothing is displayed any more.
    if (FInInvalidateByValid || Destroying()) return;
    FInInvalidateByValid = true;
    htmltext::THTMLTextString& text = FLabelInfo->CaptionText();
    const bool rippleBefore = text.ForcedRipple();
    if (ShowsInvalid(valid, IsValueEmpty(), FRequiredValue)) {
        text.SetForcedRipple(true);
        // The error colour is put on the text here while the control has focus; the ripple on the
        // label marks the error with or without it.
        if (UseTextRecoloring() && Focused()) SetFontColor(Colors().ColorError);
    } else {
        text.SetForcedRipple(false);
        ApplyTextColor();
    }
    // The frame is redrawn just when the ripple was switched, so repeated validation with the same
    // outcome does not make the label flicker.
    if (text.ForcedRipple() != rippleBefore) RepaintFrame();
    FInInvalidateByValid = false;
}

void TZuLabeledEditControl::ApplyTextColor() {
    // Works on a copy so that it can be compared with FFont below, and an unchanged font causes no
    // repaint.
    platform::FontSpec font = FFont;
    GetCore().SetFontToCoreFont(font);
    // Bold marks the label of a required or checked control; the edited text itself is not shown
    // bold.
    font.Style &= ~static_cast<platform::FontStyles>(platform::fsBold);
    if (UseTextRecoloring())
        font.FontColor = !FValid          ? Colors().ColorError
                         : FCheckingValue ? platform::clBlue
                                          : FEditFontColor;
    else
        font.FontColor = FEditFontColor;
    if (font == FFont) return;
    FFont = font;
    if (HandleAllocated()) InvalidateRect(ExistingHandle(), nullptr, FALSE);
}

void TZuLabeledEditControl::SetEditFontColor(platform::Color value) {
    if (value == FEditFontColor) return;
    FEditFontColor = value;
    ApplyTextColor();
}

void TZuLabeledEditControl::SetFontColor(platform::Color color) {
    if (color == FFont.FontColor) return;
    // Changes the current font alone and not FEditFontColor, so the next ApplyTextColor replaces
    // this colour.
    FFont.FontColor = color;
    if (HandleAllocated()) InvalidateRect(ExistingHandle(), nullptr, FALSE);
}

void TZuLabeledEditControl::SetRequiredValue(bool value) {
    if (value == FRequiredValue) return;
    FRequiredValue = value;
    FFont.Style &= ~static_cast<platform::FontStyles>(platform::fsBold);
    LabelFont();
    RepaintFrame();
    Invalidate();
    // Whether a value is required is an input of Validate, so the stored result may be out of date
    // after this change.
    Revalidate();
    ChildStateChanged();
}

void TZuLabeledEditControl::SetCheckingValue(bool value) {
    if (value == FCheckingValue) return;
    FCheckingValue = value;
    // Checking affects colours and bold type but is not an input of Validate, so unlike
    // SetRequiredValue this setter does not validate again.
    ApplyTextColor();
    LabelFont();
    RepaintFrame();
    Invalidate();
    ChildStateChanged();
}

void TZuLabeledEditControl::SetMaxLength(int value) {
    if (value == FMaxLength) return;
    FMaxLength = value;
    MaxLengthChanged();
    Revalidate();
}

void TZuLabeledEditControl::SetTestLengthUTF8(bool value) {
    if (value == FTestLengthUTF8) return;
    FTestLengthUTF8 = value;
    // Characters and bytes can differ: "Grüße" has 5 letters but 7 bytes in UTF-8, so the same
    // text and limit may give another result.
    Revalidate();
}

void TZuLabeledEditControl::BeforeInvalidate() {
    Revalidate();
}

// ---- Hint

void TZuLabeledEditControl::SetHintAuto(bool value) {
    if (value == FHintAuto) return;
    FHintAuto = value;
    UpdateHint();
}

void TZuLabeledEditControl::SetHintAutoMode(THintAutoMode value) {
    if (value == FHintAutoMode) return;
    FHintAutoMode = value;
    UpdateHint();
}

// A fixed mode decides by itself; the default mode leaves the answer to DefaultValueIsHTML.
bool TZuLabeledEditControl::ValueIsHTML() const {
    switch (FHintAutoMode) {
        case hamHTML:
            return true;
        case hamText:
            return false;
        case hamDefault:
            break;
    }
    return DefaultValueIsHTML();
}

bool TZuLabeledEditControl::ShowHintInHTMLMode() const {
    // One HTML part is enough: if either the hint or the value is HTML, the whole hint is shown as
    // HTML.
    return HintIsHtml(HTMLEnabledForHint(), Hint()) || ValueIsHTML();
}

std::u16string TZuLabeledEditControl::BuildHint() {
    THintValueMode mode;
    mode.HintIsHtml = HintIsHtml(HTMLEnabledForHint(), Hint());
    mode.ValueIsHtml = ValueIsHTML();
    mode.ShowAsHtml = ShowHintInHTMLMode();
    mode.ToolkitHintWindow = platform::CustomHintWindowInstalled();
    // Stays without a value when the automatic hint is off, which BuildValueHint can tell apart
    // from a value that is present but empty.
    std::optional<std::u16string> value;
    if (FHintAuto) value = GetValueForHint();
    const int cut = value ? HintValueCut(*value, mode.ValueIsHtml) : kHintValueLength;
    return BuildValueHint(Hint(), value, cut, mode, OwnerTag());
}

std::u16string TZuLabeledEditControl::BuildDesignHint() {
    return ComposeHint(Hint(), u"");
}

bool TZuLabeledEditControl::GetHintInfo(platform::Point clientPos, platform::HintInfo& info) {
    if (ClientRect().Contains(clientPos)) ClientHintShow();
    // A link under the mouse takes precedence over the control's own hint.
    if (FAnchors.HotURL().empty()) return TZuDataControl::GetHintInfo(clientPos, info);
    return FAnchors.LinkHint(clientPos, info);
}

// ---- Image lists

void TZuLabeledEditControl::SetImageListForControlType(TCoreImageListType value) {
    FImageListForControlType = value;
    FLabelInfo->CaptionText().SetImageListForControlType1(value);
    Invalidate();
}

void TZuLabeledEditControl::SetImageListForControl(TZuImageList* value) {
    if (!FImageListForControl.Set(value)) return;
    // The adapter is pointed at the new list before LabelImageListChanged hands it to the caption.
    // The cast is valid because the constructor creates FImageListForText as a TZuTextImageList.
    static_cast<TZuTextImageList&>(*FImageListForText).SetList(value);
    LabelImageListChanged();
    ControlImageListChanged();
}

void TZuLabeledEditControl::LabelImageListChanged() {
    FLabelInfo->CaptionText().SetImageList(FImageListForControl.Get() ? FImageListForText.get()
                                                                      : nullptr);
    Invalidate();
}

void TZuLabeledEditControl::SetImageListForDataType(TCoreImageListType value) {
    FImageListForDataType = value;
    Invalidate();
}

void TZuLabeledEditControl::SetImageListForData(TZuImageList* value) {
    if (value == FImageListForData.Get()) return;
    // The two hooks enclose the change: the first still finds the old list in place, the second
    // already finds the new one.
    DataImageListReplacing();
    FImageListForData.Set(value);
    DataImageListReplaced();
    Invalidate();
}

TZuImageList* TZuLabeledEditControl::GetImageListForHint() const {
    // Takes the first list available: the one for hints, then the control's own, then the shared
    // list of the hint type, which may be null.
    if (TZuImageList* list = ImageListForHint()) return list;
    if (TZuImageList* list = FImageListForControl.Get()) return list;
    return SharedImageListOrNull(ImageListForHintType());
}

TZuImageList* TZuLabeledEditControl::GetImageListForData() const {
    // An explicit data list wins. Otherwise GetDataImageList tries the control's list and then the
    // shared one of the data type.
    if (TZuImageList* list = FImageListForData.Get()) return list;
    return GetDataImageList();
}

TZuImageList* TZuLabeledEditControl::GetDataImageList() const {
    if (TZuImageList* list = FImageListForControl.Get()) return list;
    return SharedImageListOrNull(FImageListForDataType);
}

void TZuLabeledEditControl::Notification(platform::Component* component,
                                         platform::Operation operation) {
    TZuDataControl::Notification(component, operation);
    if (operation != platform::Operation::Remove) return;
    // Both references are tested separately, since one list may serve the label and the data. The
    // adapter is emptied as well, or it would keep a pointer to a component that is being removed.
    if (FImageListForControl.Forget(component)) {
        static_cast<TZuTextImageList&>(*FImageListForText).SetList(nullptr);
        LabelImageListChanged();
    }
    if (FImageListForData.Forget(component)) DataImageListRemoved();
}

// ---- Focus

void TZuLabeledEditControl::FocusEntered() {
    // After a switch to another program and back FEntered is still set, so OnEnter is not raised a
    // second time.
    if (!FEntered) DoEnter();
    TZuDataControl::FocusEntered();
    Revalidate();
}

void TZuLabeledEditControl::FocusLeft() {
    // Leaving for another window of the program is leaving the control; switching to another
    // program is not (focus comes back to it).
    if (FEntered && BelongsToThisThread(FFocusPartner)) DoExit();
    TZuDataControl::FocusLeft();
    Revalidate();
}

void TZuLabeledEditControl::DoEnter() {
    // Set before the colour and the event, so that code called from there already sees the control
    // as entered.
    FEntered = true;
    SetAColor();
    if (OnEnter && !Quiet()) OnEnter(this);
}

void TZuLabeledEditControl::DoExit() {
    FEntered = false;
    const std::u16string text = Text();
    const std::u16string normalised = NormalizeEnteredText(text, FCutSpace, FCharCase);
    // The text is normalised before validation and before OnExit, so the handler sees the final
    // value. SetText keeps this correction from raising Change.
    if (normalised != text) SetText(normalised);
    Revalidate();
    SetAColor();
    Invalidate();
    if (OnExit && !Quiet()) OnExit(this);
}

// ---- Mouse over the label

platform::Point TZuLabeledEditControl::WindowPointFromScreen(platform::Point screen) const {
    // Without a window handle the rectangle stays zero and the point is returned unchanged.
    RECT window{};
    if (HandleAllocated()) GetWindowRect(ExistingHandle(), &window);
    return {screen.X - window.left, screen.Y - window.top};
}

platform::Point TZuLabeledEditControl::WindowPointFromClient(int x, int y) const {
    const platform::Point origin = ClientOrigin();
    return {x + origin.X, y + origin.Y};
}

bool TZuLabeledEditControl::InLabelArea(platform::Point p, bool rightEdgeInclusive) const {
    const platform::Rect area = LabelAreaRect(FrameInnerBase(), FLabelInfo->Geometry());
    // An empty area contains no point, not even in the extra column added below.
    if (area.IsEmpty()) return false;
    // The right edge normally lies outside: in an area from 0 to 100, x = 100 is refused, but
    // accepted when rightEdgeInclusive is set.
    const int right = rightEdgeInclusive ? area.right + 1 : area.right;
    return p.X >= area.left && p.X < right && p.Y >= area.top && p.Y < area.bottom;
}

platform::Point TZuLabeledEditControl::LabelAreaPoint(platform::Point p) const {
    const platform::Rect area = LabelAreaRect(FrameInnerBase(), FLabelInfo->Geometry());
    return {p.X - area.left, p.Y - area.top};
}

bool TZuLabeledEditControl::IsLabelAnchorAt(platform::Point windowPoint, std::u16string& url) {
    if (!FLabelInfo->LabelVisible() || !InLabelArea(windowPoint)) return false;
    // The position of a link depends on font and rectangle, so both are set as in PaintLabel;
    // otherwise the test could miss the link as it is drawn.
    LabelFont();
    htmltext::THTMLTextString& text = FLabelInfo->CaptionText();
    text.SetPaintRect(LabelTextRect(FrameInnerBase(), FLabelInfo->Geometry()));
    text.SetOffset({0, 0});
    return text.IsAnchor(windowPoint, url);
}

void TZuLabeledEditControl::MouseEntered() {
    if (!Designing() && Enabled() && !FEnter) {
        POINT cursor{};
        // The position is asked from the system because this method gets no coordinates. The hover
        // starts over the label, not over the rest of the frame.
        if (GetCursorPos(&cursor) &&
            InLabelArea(WindowPointFromScreen({cursor.x, cursor.y}), true)) {
            FEnter = true;
            LabelFont();
            RepaintFrame(true);
        }
    }
    // Every move over the frame comes here; the enter event and the watch start once.
    if (!LeaveWatchRunning()) TZuDataControl::MouseEntered();
}

void TZuLabeledEditControl::MouseLeft() {
    Revalidate();
    FAnchors.MouseLeft();
    if (FEnter) {
        // Cleared before LabelFont, which reads the flag to go back to the normal colour.
        FEnter = false;
        LabelFont();
        RepaintFrame(true);
    }
    TZuDataControl::MouseLeft();
}

void TZuLabeledEditControl::MouseMove(uint32_t shift, int x, int y) {
    const platform::Point p = WindowPointFromClient(x, y);
    std::u16string url;
    // An empty URL tells the anchors that no link is under the mouse any more.
    if (!IsLabelAnchorAt(p, url)) url.clear();
    FAnchors.MoveToURL(url);
    // The edit part ends the label's hover (a link of the label, reported here, keeps it).
    if (!InLabelArea(p) && (LeaveWatchRunning() || FEnter)) {
        // The leave is handled right here, so the watch is ended first. MouseEntered can then
        // start a new one when the mouse returns to the label.
        StopLeaveWatch();
        MouseLeft();
    }
    TZuDataControl::MouseMove(shift, x, y);
}

// Returns true when the click is used up by a hook or a link. The hooks get a point relative to
// the label area, the link test one relative to the window.
bool TZuLabeledEditControl::LabelMouseButton(platform::Message& m, platform::Point windowPoint) {
    const platform::Point p = LabelAreaPoint(windowPoint);
    std::u16string url;
    switch (m.Msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            // A press on a link waits for its release.
            return LButtonDownHook(p) || IsLabelAnchorAt(windowPoint, url);
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP:
            if (LButtonUpHook(p)) return true;
            if (!IsLabelAnchorAt(windowPoint, url)) return false;
            // The capture is given up before the link is followed, so that the handler does not
            // run while the mouse is still tied to this window.
            if (GetCapture() == ExistingHandle()) ReleaseCapture();
            // An assigned handler replaces the default action; the link is not opened in addition.
            if (OnAnchorClick)
                OnAnchorClick(this, url);
            else
                TZuCaptionedComponentCaption::ExecuteAnchor(url);
            return true;
        case WM_RBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
            return RButtonDownHook(p);
        case WM_RBUTTONUP:
        case WM_NCRBUTTONUP:
            return RButtonUpHook(p);
    }
    return false;
}

// ---- Keys

void TZuLabeledEditControl::HandleKeyDown(uint16_t& key, uint32_t shift) {
    KeyHook(key, shift);
    KeyDownHook(key, shift);
    // Decided after the hooks but before the event, so the handler still gets the Return key and
    // it is swallowed afterwards. A key of 0 makes HandleMessage stop the message.
    const bool enter = key == VK_RETURN && ConsumesEnter();
    if (OnKeyDown && !Quiet()) OnKeyDown(this, key, shift);
    if (enter) key = 0;
}

void TZuLabeledEditControl::HandleKeyPress(char16_t& key) {
    KeyPressHook(key);
    const bool enter = key == u'\r' && ConsumesEnter();
    if (OnKeyPress && !Quiet()) OnKeyPress(this, key);
    if (enter) key = 0;
}

void TZuLabeledEditControl::HandleKeyUp(uint16_t& key, uint32_t shift) {
    KeyHook(key, shift);
    KeyUpHook(key, shift);
    const bool enter = key == VK_RETURN && ConsumesEnter();
    if (OnKeyUp && !Quiet()) OnKeyUp(this, key, shift);
    // The value is validated again after each key except a consumed Return. Unlike on key down,
    // the key is not cleared here.
    if (!enter) Revalidate();
}

bool TZuLabeledEditControl::DialogChar(char16_t ch, uint32_t shift) {
    // Alt has to be the sole modifier; Alt with Shift or Ctrl is refused.
    if (Designing() || shift != platform::ssAlt) return false;
    if (!Visible() || !Enabled() || !CanFocus()) return false;
    // The search below is case-sensitive, so the typed letter is raised first: Alt+n is looked up
    // as N.
    wchar_t upper = static_cast<wchar_t>(ch);
    CharUpperBuffW(&upper, 1);
    LabelFont();
    const std::u16string& accelerators = FLabelInfo->CaptionText().AccelatorList();
    if (accelerators.find(static_cast<char16_t>(upper)) == std::u16string::npos) return false;
    SetFocus();
    return true;
}

// ---- Messages

bool TZuLabeledEditControl::HandleMessage(platform::Message& m) {
    switch (m.Msg) {
        case WM_NCHITTEST: {
            TZuDataControl::WndProc(m);
            // The label lies outside the client area. Reporting a border makes the system send
            // non-client mouse messages for it, which the cases below handle.
            if (m.Result == HTNOWHERE) m.Result = HTBORDER;
            if (m.Result == HTCLIENT) return true;
            std::u16string url;
            const platform::Point p =
                WindowPointFromScreen({platform::SignedLoWord(static_cast<uintptr_t>(m.LParam)),
                                       platform::SignedHiWord(static_cast<uintptr_t>(m.LParam))});
            if (IsLabelAnchorAt(p, url)) {
                m.Result = HTCLIENT;  // so that the press reaches the control
            } else {
                FAnchors.MouseLeft();
            }
            return true;
        }
        case WM_NCMOUSEMOVE:
            MouseEntered();
            return false;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP: {
            // Client messages can concern the label too, as WM_NCHITTEST reports links as client
            // area. Their coordinates are relative to the client area, those of the non-client
            // messages below to the screen.
            const platform::Point p =
                WindowPointFromClient(platform::SignedLoWord(static_cast<uintptr_t>(m.LParam)),
                                      platform::SignedHiWord(static_cast<uintptr_t>(m.LParam)));
            return InLabelArea(p) && LabelMouseButton(m, p);
        }
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
        case WM_NCLBUTTONUP:
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONUP: {
            const platform::Point p =
                WindowPointFromScreen({platform::SignedLoWord(static_cast<uintptr_t>(m.LParam)),
                                       platform::SignedHiWord(static_cast<uintptr_t>(m.LParam))});
            return InLabelArea(p) && LabelMouseButton(m, p);
        }
        case WM_KEYDOWN: {
            auto key = static_cast<uint16_t>(m.WParam);
            HandleKeyDown(key, platform::KeyboardShiftState());
            // Written back because a hook or handler may have changed the key, and the base class
            // goes on with this value.
            m.WParam = key;
            return key == 0;
        }
        case WM_CHAR: {
            auto key = static_cast<char16_t>(m.WParam);
            HandleKeyPress(key);
            m.WParam = key;
            return key == 0;
        }
        case WM_KEYUP: {
            auto key = static_cast<uint16_t>(m.WParam);
            HandleKeyUp(key, platform::KeyboardShiftState());
            m.WParam = key;
            return key == 0;
        }
        case WM_WINDOWPOSCHANGING:
            if (FAutosize) {
                auto* pos = reinterpret_cast<WINDOWPOS*>(m.LParam);
                // The height is corrected before the window takes its new size. With SWP_NOSIZE
                // the system ignores cy, so there is nothing to correct.
                if (!(pos->flags & SWP_NOSIZE)) pos->cy = AutoSizeHeight(FLabelInfo->Geometry());
            }
            return false;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // This is the window losing focus for WM_SETFOCUS and the one receiving it for
            // WM_KILLFOCUS. It is stored before the base class handles the message, so FocusLeft
            // can look at it.
            FFocusPartner = reinterpret_cast<HWND>(m.WParam);
            return false;
    }
    return false;
}

void TZuLabeledEditControl::WndProc(platform::Message& m) {
    if (HandleMessage(m)) return;
    TZuDataControl::WndProc(m);
    // Called after the base class has processed the message, so that the text read by TextChanged
    // is already the new one.
    if (m.Msg == WM_SETTEXT) TextChanged();
}

}  // namespace zu
