/*
 * Draws the glyph and captions and decides which mouse, key and accelerator events count as a
 * click; the subclass's UserClick then carries it out. Painting, sizing and hit testing all start
 * from BuildPainter, which makes a fresh painter from the current properties, so a click is tested
 * against the properties as they stand. Group operations walk the list that Group() collects anew
 * on each call, so no membership is stored. The pressed state lives in FMouseDown and FKeyDown,
 * which the input handlers set and clear.
 */
#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "toolkit/controls/ZuRadioCheckControl.h"
#include "toolkit/controls/ZuStyledPaint.h"

namespace zu {

TCustomZuRadioCheckControl::TCustomZuRadioCheckControl(platform::Component* owner,
                                                       platform::Window* parent,
                                                       std::u16string className)
    : TZuDataControl(owner, parent, std::move(className)),
      FCaptionInfo(CreateCaptionOf<TZuCaptionedComponentCaptionWWtAlAVtTEeRGNf>(this, this)),
      FCaption2Info(CreateCaptionOf<TZuCaptionedComponentCaptionWWtArAVtTEeRGNf>(this, this)) {
    // Transparent: the parent's own painting shows behind the glyph and the text.
    FDontUseSetAColor = true;
    SetParentColor(false);
    SetColor(platform::clNone);
    SetupCaption(*FCaptionInfo, &FCaption);
    SetupCaption(*FCaption2Info, &FCaption2);
    SetBounds(0, 0, GetCore().GetDPIpix(121), GetCore().GetDPIpix(17));
}

TCustomZuRadioCheckControl::~TCustomZuRadioCheckControl() {
    GetCore().RemoveFromStructures(this);
}

void TCustomZuRadioCheckControl::SetupCaption(TZuCaptionedComponentCaption& caption,
                                              const std::u16string* text) {
    // The closure holds the address of the member string, not a copy, so it reads the current text
    // at each call; the string has to outlive the caption's use of it.
    caption.OnGetCaptionText = [text](TZuCaptionedComponentCaption&) { return *text; };
    caption.OnUpdateFont = [this](TZuCaptionedComponentCaption&, bool, platform::FontSpec& font) {
        if (FRequiredValue) font.Style |= platform::fsBold;
    };
    caption.SetHTMLEnabled(true);
}

// ---- Properties

void TCustomZuRadioCheckControl::SetCaption(const std::u16string& value) {
    if (value == FCaption) return;
    FCaption = value;
    FCaptionInfo->CaptionText().SetValue(value);
    platform::Window::SetCaption(value);
    Invalidate();
}

void TCustomZuRadioCheckControl::SetCaption2(const std::u16string& value) {
    if (value == FCaption2) return;
    FCaption2 = value;
    FCaption2Info->CaptionText().SetValue(value);
    Invalidate();
}

void TCustomZuRadioCheckControl::SetButtonPosition(TButtonPosition value) {
    FButtonPosition = value;
    Invalidate();
}

void TCustomZuRadioCheckControl::SetRequiredValue(bool value) {
    if (value == FRequiredValue) return;
    FRequiredValue = value;
    // Bold is added in OnUpdateFont, which reads FRequiredValue, so the new value has to be stored
    // before the fonts are updated.
    FCaptionInfo->DoUpdateFont(true);
    FCaption2Info->DoUpdateFont(true);
}

void TCustomZuRadioCheckControl::SetIndent(int value) {
    FIndent = value;
    Invalidate();
}

void TCustomZuRadioCheckControl::SetAutoSizeType(TAutoSizeType value) {
    FAutoSizeType = value;
    Invalidate();
}

// ---- The group

bool TCustomZuRadioCheckControl::SameGroup(const TCustomZuRadioCheckControl& other) const {
    // Class records are compared by address, so a derived class with its own record forms separate
    // groups: a TZuGroupButton does not join plain TZuRadioButtons, even with the same parent and
    // GroupIndex.
    return other.ClassType() == ClassType() && other.Parent() == Parent() &&
           other.FGroupIndex == FGroupIndex;
}

std::vector<TCustomZuRadioCheckControl*> TCustomZuRadioCheckControl::Group() const {
    std::vector<TCustomZuRadioCheckControl*> group;
    // Without a parent there are no siblings to search, so the control stands as a group of one.
    if (!Parent()) {
        group.push_back(const_cast<TCustomZuRadioCheckControl*>(this));
        return group;
    }
    for (platform::Window* w : Parent()->Children()) {
        auto* c = dynamic_cast<TCustomZuRadioCheckControl*>(w);
        // The control itself is added without asking SameGroup, so an override cannot drop it from
        // its own group.
        if (c && (c == this || SameGroup(*c))) group.push_back(c);
    }
    return group;
}

bool TCustomZuRadioCheckControl::IsAnyItemChecked() const {
    const auto group = Group();
    return std::any_of(group.begin(), group.end(), [](auto* c) { return c->Checked(); });
}

std::u16string TCustomZuRadioCheckControl::CheckedValue() const {
    // Child order decides when several controls are checked. An empty result can also come from a
    // checked control whose Value is empty; IsAnyItemChecked tells the two cases apart.
    for (auto* c : Group())
        if (c->Checked()) return c->Value();
    return {};
}

std::vector<std::u16string> TCustomZuRadioCheckControl::GetAllValues() const {
    std::vector<std::u16string> values;
    for (auto* c : Group()) values.push_back(c->Value());
    return values;
}

std::vector<std::u16string> TCustomZuRadioCheckControl::GetCheckedValues() const {
    std::vector<std::u16string> values;
    for (auto* c : Group())
        if (c->Checked()) values.push_back(c->Value());
    return values;
}

void TCustomZuRadioCheckControl::SetCheckedValues(const std::vector<std::u16string>& values) {
    // Controls are set one by one in child order. For radio buttons with values A, B and C and the
    // list A, C, checking C unchecks A again, so only C stays checked.
    for (auto* c : Group())
        c->SetChecked(std::find(values.begin(), values.end(), c->Value()) != values.end());
}

bool TCustomZuRadioCheckControl::AreAllThisValuesChecked(
    const std::vector<std::u16string>& values) const {
    const auto checked = GetCheckedValues();
    // An empty list gives true here, while IsAnyOfThisValuesChecked gives false for it.
    return std::all_of(values.begin(), values.end(), [&](const std::u16string& v) {
        return std::find(checked.begin(), checked.end(), v) != checked.end();
    });
}

bool TCustomZuRadioCheckControl::IsAnyOfThisValuesChecked(
    const std::vector<std::u16string>& values) const {
    const auto checked = GetCheckedValues();
    return std::any_of(values.begin(), values.end(), [&](const std::u16string& v) {
        return std::find(checked.begin(), checked.end(), v) != checked.end();
    });
}

bool TCustomZuRadioCheckControl::GetGroupModified() const {
    const auto group = Group();
    return std::any_of(group.begin(), group.end(), [](auto* c) { return c->GetModified(); });
}

void TCustomZuRadioCheckControl::SetGroupEnterToValue() {
    // With radio buttons, restoring the one checked on entry also unchecks the present one through
    // SetChecked, so the result is the same whichever comes first in the group.
    for (auto* c : Group()) c->SetEnterToValue();
}

void TCustomZuRadioCheckControl::SetGroupValueToEnter() {
    for (auto* c : Group()) c->SetValueToEnter();
}

void TCustomZuRadioCheckControl::SetGroupReadOnly(bool value) {
    for (auto* c : Group()) c->SetReadOnly(value);
}

void TCustomZuRadioCheckControl::SetGroupEnabled(bool value) {
    for (auto* c : Group()) c->SetEnabled(value);
}

void TCustomZuRadioCheckControl::SetGroupTabStop(bool value) {
    for (auto* c : Group()) c->SetTabStopWanted(value);
}

// ---- Painting

std::unique_ptr<TZuStyleComponent> TCustomZuRadioCheckControl::BuildPainter(
    platform::Canvas* canvas) {
    // The canvas is null when the painter is only to measure or hit test; the focus state is then
    // left out. The result can be null, and callers must stop there.
    auto painter = BuildControlPainter(*this, canvas, platform::clNone, FAutoSizeType);
    if (!painter) return nullptr;
    TZuStyleComponent& p = *painter;
    p.SetControlIsVisible(Visible());
    p.SetControlIsEnabled(Enabled());
    p.SetControlHasTabStopWanted(TabStopWanted());
    if (canvas) p.SetControlIsFocusedOnForeground(Focused());
    // Mouse and Space share one pressed look, so releasing one while the other is held keeps the
    // glyph pressed.
    p.SetControlPressedParts(FMouseDown || FKeyDown ? cpsFrame : 0);
    p.SetControlWasChanged(GetModified());
    p.SetControlIsReadOnly(ReadOnly());
    p.SetControlCanUseRecoloring(UseRecoloring());
    p.SetControlIconLeftIndent(FIndent);
    p.SetControlIconPosition(FButtonPosition);
    p.SetControlIconState(PaintedState());
    if (!FCaption.empty()) p.SetControlCaptionInfo1(FCaptionInfo.get());
    if (!FCaption2.empty()) p.SetControlCaptionInfo2(FCaption2Info.get());
    return painter;
}

void TCustomZuRadioCheckControl::Paint(platform::Canvas& canvas) {
    const platform::Rect client = ClientRect();
    if (client.IsEmpty() || !Visible()) return;
    auto painter = BuildPainter(&canvas);
    if (!painter) return;
    if (!PaintThroughPainter(*painter, true, TZuStylePaintOrder::IconsBeforeOverlay)) {
        // The caption needs another size: take it; the next paint draws at that size.
        const platform::Rect bounds = BoundsRect();
        SetBounds(bounds.left, bounds.top, painter->ControlNewWidth(), painter->ControlNewHeight());
        Invalidate();
        return;
    }
    FAutoSizeType = painter->ControlAutoSizeType();
}

void TCustomZuRadioCheckControl::SizeToCaption() {
    Handle();  // measured in its real client area
    auto painter = BuildPainter(nullptr);
    if (!painter) return;
    if (painter->AutosizeNeeded()) {
        // The top left corner stays where it is, so the control grows or shrinks to the right and
        // downwards.
        const platform::Rect bounds = BoundsRect();
        SetBounds(bounds.left, bounds.top, painter->ControlNewWidth(), painter->ControlNewHeight());
    }
    FAutoSizeType = painter->ControlAutoSizeType();
}

bool TCustomZuRadioCheckControl::HitsGlyphOrCaption(platform::Point p) {
    auto painter = BuildPainter(nullptr);
    if (!painter) return false;
    painter->PaintCaptions();  // lays out; with no buffer nothing is drawn
    return painter->ControlFocusRect1().Contains(p) || painter->ControlFocusRect2().Contains(p) ||
           painter->GetControlIconRect().Contains(p);
}

// ---- User input

bool TCustomZuRadioCheckControl::CanChangeOrClickOnly() {
    bool canChange = true;
    // Without a handler the change is allowed. On a refusal OnClick fires here, because a caller
    // such as the radio button's UserClick then returns without reaching Notify.
    if (OnCanChange) OnCanChange(this, canChange);
    if (!canChange && OnClick) OnClick(this);
    return canChange;
}

void TCustomZuRadioCheckControl::Notify() {
    if (OnClick) OnClick(this);
    Change();
}

void TCustomZuRadioCheckControl::ButtonUp(platform::Message& m) {
    // Signed words, because a captured mouse can be released left of or above the control: a low
    // word of 0xFFFF is x = -1, not 65535.
    const platform::Point p{platform::SignedLoWord(m.LParam), platform::SignedHiWord(m.LParam)};
    std::u16string url;
    // Settled before the click, so a handler that changes the caption cannot turn the same release
    // into a link click as well.
    const bool onLink = FCaptionInfo->IsAnchor(p, url);
    // The click first, then the platform's mouse-up (capture, OnMouseUp), then the link; a
    // failing click still lets the mouse go.
    try {
        if (!onLink && Enabled() && !ReadOnly() && HitsGlyphOrCaption(p)) UserClick();
    } catch (...) {
        FMouseDown = false;
        TZuDataControl::WndProc(m);
        Repaint();
        throw;
    }
    TZuDataControl::WndProc(m);
    if (onLink) FLinks.MouseUp(*FCaptionInfo, p);
    FMouseDown = false;
    Repaint();
}

void TCustomZuRadioCheckControl::WndProc(platform::Message& m) {
    switch (m.Msg) {
        case WM_GETDLGCODE:
            m.Result = DLGC_BUTTON;
            return;
        // The system buttons' messages, so that automation and accessibility tools can read and
        // click the box as they would a system check box.
        case BM_GETCHECK:
            m.Result = PaintedState() == acbChecked  ? BST_CHECKED
                       : PaintedState() == acbGrayed ? BST_INDETERMINATE
                                                     : BST_UNCHECKED;
            return;
        case BM_CLICK:
            // The message is taken without a hit test; the enabled and read-only conditions match
            // those of a mouse release.
            if (Enabled() && !ReadOnly()) UserClick();
            m.Result = 0;
            return;
        case WM_LBUTTONDOWN:
        // A quick second press can arrive as a double click in place of a button down, so it needs
        // the same focus and pressed look. The base class sees both messages afterwards.
        case WM_LBUTTONDBLCLK: {
            std::u16string url;
            const platform::Point p{platform::SignedLoWord(m.LParam),
                                    platform::SignedHiWord(m.LParam)};
            if (!FCaptionInfo->IsAnchor(p, url) && Enabled()) {
                if (!Designing() && CanFocus()) SetFocus();
                FMouseDown = true;
                Repaint();
            }
            break;
        }
        case WM_LBUTTONUP:
            ButtonUp(m);
            return;
        case WM_KEYDOWN:
            if (m.WParam == VK_SPACE && Enabled()) {
                // Holding Space repeats this message, but it only sets the flag; the click waits
                // for the release, so a held key gives one click.
                FKeyDown = true;
                Repaint();
                m.Result = 0;
                return;
            }
            break;
        case WM_KEYUP:
            if (m.WParam == VK_SPACE && Enabled()) {
                // Cleared before UserClick, so a throwing handler does not leave the pressed flag
                // set.
                FKeyDown = false;
                UserClick();
                Repaint();
                m.Result = 0;
                return;
            }
            break;
    }
    TZuDataControl::WndProc(m);
}

void TCustomZuRadioCheckControl::MouseMove(uint32_t shift, int x, int y) {
    TZuDataControl::MouseMove(shift, x, y);
    FLinks.MouseMove(*FCaptionInfo, {x, y});
}

void TCustomZuRadioCheckControl::MouseLeft() {
    FLinks.MouseLeft();
    TZuDataControl::MouseLeft();
}

bool TCustomZuRadioCheckControl::GetHintInfo(platform::Point clientPos, platform::HintInfo& info) {
    if (FLinks.OnLink()) return FLinks.LinkHint(clientPos, info);
    return TZuDataControl::GetHintInfo(clientPos, info);
}

void TCustomZuRadioCheckControl::FocusEntered() {
    Invalidate();
    TZuDataControl::FocusEntered();
}

void TCustomZuRadioCheckControl::FocusLeft() {
    // Once the focus is gone the key-up of Space goes elsewhere, so the pressed state has to end
    // here.
    FKeyDown = false;
    Invalidate();
    TZuDataControl::FocusLeft();
}

bool TCustomZuRadioCheckControl::DialogChar(char16_t ch, uint32_t shift) {
    const uint32_t modifiers = platform::ssShift | platform::ssCtrl | platform::ssAlt;
    // Alt must be the only one of the three modifiers: Alt+O passes, Alt+Shift+O and Ctrl+Alt+O do
    // not.
    if ((shift & modifiers) != platform::ssAlt || !Visible() || !Enabled() || !CanFocus())
        return false;
    const char16_t upper = static_cast<char16_t>(std::towupper(ch));
    const bool ours = FCaptionInfo->AcceleratorList().find(upper) != std::u16string::npos ||
                      (!FCaption2.empty() &&
                       FCaption2Info->AcceleratorList().find(upper) != std::u16string::npos);
    if (!ours) return false;
    SetFocus();
    // A read-only control still takes the focus and reports the key as handled; only the click is
    // left out.
    if (!ReadOnly()) UserClick();
    return true;
}

}  // namespace zu
