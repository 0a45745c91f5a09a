#include <windows.h>

#include "platform/Form.h"
#include "toolkit/controls/ZuPanelStyleCtrl.h"

namespace zu {

// ---- TCustomZuPanelBoxStyleCtrl

TCustomZuPanelBoxStyleCtrl::TCustomZuPanelBoxStyleCtrl(platform::Component* owner,
                                                       platform::Window* parent,
                                                       std::u16string className)
    : TZuControl(owner, parent, std::move(className)),
      FImageList(*this, [this] { ImageListChanged(); }),
      FLinks(*this, *this) {
    GetCore().SetFontToCoreFont(FFont);
    SetDesignBounds(0, 0, 185, 105);
    // The box itself is not a tab stop; a group box that gets the focus passes it on to a child in
    // SelectFirst.
    SetTabStopWanted(false);
}

TCustomZuPanelBoxStyleCtrl::~TCustomZuPanelBoxStyleCtrl() = default;

void TCustomZuPanelBoxStyleCtrl::CreateParams(Params& params) {
    TZuControl::CreateParams(params);
    params.ExStyle |= WS_EX_CONTROLPARENT;
}

TZuCaptionClass TCustomZuPanelBoxStyleCtrl::GetCaptionClass() const {
    return &CreateCaptionOf<TZuCaptionedComponentCaptionWWfAl>;
}

// Creates the caption at its first use and not in the constructor, because GetCaptionClass is
// virtual: a call during construction would miss a derived class's choice, and the wrong caption
// would then stay for good.
TZuCaptionedComponentCaption& TCustomZuPanelBoxStyleCtrl::CaptionInfo() const {
    if (!FCaptionInfo) {
        auto* self = const_cast<TCustomZuPanelBoxStyleCtrl*>(this);
        FCaptionInfo = GetCaptionClass()(self, self);
        ConnectCaption();
    }
    return *FCaptionInfo;
}

void TCustomZuPanelBoxStyleCtrl::ConnectCaption() const {
    auto* self = const_cast<TCustomZuPanelBoxStyleCtrl*>(this);
    TZuCaptionedComponentCaption& caption = *FCaptionInfo;
    caption.OnSetHotURL = [self](TZuCaptionedComponentCaption&, const std::u16string& url) {
        self->FLinks.SetHotURL(url);
    };
    caption.OnGetImageList = [self](TZuCaptionedComponentCaption&) {
        return self->FImageList.ForText();
    };
    caption.OnGetCaptionText = [self](TZuCaptionedComponentCaption&) { return self->Caption(); };
    caption.OnUpdateFont = [self](TZuCaptionedComponentCaption&, bool, platform::FontSpec& font) {
        self->UpdateCaptionFont(font);
    };
    caption.CaptionText().SetValue(Caption());
    caption.CaptionText().SetImageListForControlType1(FImageListForControlType);
    caption.CaptionText().SetImageList(caption.OnGetImageList(caption));
}

void TCustomZuPanelBoxStyleCtrl::SetCaption(const std::u16string& value) {
    // With a window the text arrives as WM_SETTEXT, which updates the caption.
    const bool viaWindow = HandleAllocated();
    platform::Window::SetCaption(value);
    // No message comes without a window, so the caption object would keep the old text if this
    // call were missing.
    if (!viaWindow) CaptionChanged();
}

void TCustomZuPanelBoxStyleCtrl::CaptionChanged() {
    CaptionInfo().CaptionText().SetValue(Caption());
    Invalidate();
}

void TCustomZuPanelBoxStyleCtrl::UpdateCaptionFont(platform::FontSpec& font) {
    if (FHot && FInside) font.FontColor = platform::clRed;
    if (ReadOnly()) font.FontColor = platform::clBlack;
}

void TCustomZuPanelBoxStyleCtrl::SetFont(const platform::FontSpec& value) {
    FFont = value;
    CaptionInfo().DoUpdateFont(true);
}

void TCustomZuPanelBoxStyleCtrl::ApplyStyleColors(platform::Color color,
                                                  platform::Color fontColor) {
    platform::FontSpec font = Font();
    font.FontColor = fontColor;
    SetFont(font);
    SetColor(color);
}

void TCustomZuPanelBoxStyleCtrl::SetParentBackground(bool value) {
    if (value == FParentBackground) return;
    FParentBackground = value;
    Invalidate();
}

void TCustomZuPanelBoxStyleCtrl::SetHot(bool value) {
    if (value == FHot) return;
    FHot = value;
    CaptionInfo().DoUpdateFont(true);
}

platform::Color TCustomZuPanelBoxStyleCtrl::ParentBrushColor() const {
    if (auto* parent = dynamic_cast<platform::Control*>(Parent())) return parent->BackgroundColor();
    return platform::clBtnFace;  // a form's face
}

TZuImageList* TCustomZuPanelBoxStyleCtrl::ShowHintWithImageList1() const {
    // The caption's own list comes first; the inherited choice is used only when none is set.
    return FImageList.List() ? FImageList.List() : TZuControl::ShowHintWithImageList1();
}

// ---- Image list of the caption

void TCustomZuPanelBoxStyleCtrl::SetImageListForControlType(TCoreImageListType value) {
    FImageListForControlType = value;
    CaptionInfo().CaptionText().SetImageListForControlType1(value);
    Invalidate();
}

void TCustomZuPanelBoxStyleCtrl::SetImageListForControl(TZuImageList* value) {
    FImageList.SetList(value);
}

void TCustomZuPanelBoxStyleCtrl::ImageListChanged() {
    TZuCaptionedComponentCaption& caption = CaptionInfo();
    // Asks through the handler, so FImageList.ForText picks the list both here and when the
    // caption is created.
    caption.CaptionText().SetImageList(caption.OnGetImageList(caption));
    Invalidate();
}

void TCustomZuPanelBoxStyleCtrl::Notification(platform::Component* component,
                                              platform::Operation operation) {
    TZuControl::Notification(component, operation);
    // FImageList has to hear of a component being removed, since it may be the very list it refers
    // to.
    if (operation == platform::Operation::Remove) FImageList.Removed(component);
}

// ---- Children

TZuChildList TCustomZuPanelBoxStyleCtrl::ChildrenInTabOrder(bool allLevels) {
    TZuChildList list;
    AddTabOrder(*this, allLevels, list);
    return list;
}

TZuChildList TCustomZuPanelBoxStyleCtrl::ChildrenInOrder() {
    TZuChildList list;
    AddChildrenInOrder(*this, list);
    return list;
}

bool TCustomZuPanelBoxStyleCtrl::ContainerFormShowing() const {
    // Climbs through nested controls to the first window that is not a Control. If that is not a
    // form, or there is no parent at all, the answer is false.
    platform::Window* w = Parent();
    while (auto* control = dynamic_cast<platform::Control*>(w)) w = control->Parent();
    auto* form = dynamic_cast<platform::Form*>(w);
    return form && form->HandleAllocated() && form->Visible();
}

void TCustomZuPanelBoxStyleCtrl::EnabledChanged() {
    // During loading the children may not all exist yet, so their states are left alone until
    // Loaded.
    if (!Loading()) {
        if (Enabled())
            RestoreChildStates(TZuChildState::Enabled);
        else
            SaveChildStates(TZuChildState::Enabled);
    }
    TZuControl::EnabledChanged();
}

void TCustomZuPanelBoxStyleCtrl::ReadOnlyChanged(bool value) {
    TZuControl::ReadOnlyChanged(value);
    if (Loading()) return;
    if (value)
        SaveChildStates(TZuChildState::ReadOnly);
    else
        RestoreChildStates(TZuChildState::ReadOnly);
    CaptionInfo().DoUpdateFont(true);
}

void TCustomZuPanelBoxStyleCtrl::Loaded() {
    TZuControl::Loaded();  // applies the read-only state to the children
    // EnabledChanged skipped the children while loading, so a disabled state has to be applied to
    // them here.
    if (!Enabled()) SaveChildStates(TZuChildState::Enabled);
}

void TCustomZuPanelBoxStyleCtrl::WndProc(platform::Message& m) {
    // The base goes first, so the caption and the client area are already the new ones when the
    // two methods below read them.
    TZuControl::WndProc(m);
    if (m.Msg == WM_SETTEXT) CaptionChanged();
    if (m.Msg == WM_SIZE) SizeChanged();
}

void TCustomZuPanelBoxStyleCtrl::SizeChanged() {
    Invalidate();
}

// ---- Pointer: hot caption and links

void TCustomZuPanelBoxStyleCtrl::MouseEntered() {
    if (!Designing()) {
        // Kept up to date even while FHot is false, so that a later SetHot(true) shows at once if
        // the pointer is already over the control.
        FInside = true;
        if (FHot) CaptionInfo().DoUpdateFont(true);
    }
    TZuControl::MouseEntered();
}

void TCustomZuPanelBoxStyleCtrl::MouseLeft() {
    FLinks.MouseLeft();
    if (!Designing()) {
        FInside = false;
        if (FHot) CaptionInfo().DoUpdateFont(true);
    }
    TZuControl::MouseLeft();
}

void TCustomZuPanelBoxStyleCtrl::MouseMove(uint32_t shift, int x, int y) {
    FLinks.MouseMove(CaptionInfo(), {x, y});
    TZuControl::MouseMove(shift, x, y);
}

void TCustomZuPanelBoxStyleCtrl::MouseUp(platform::MouseButton button, uint32_t shift, int x,
                                         int y) {
    TZuControl::MouseUp(button, shift, x, y);
    FLinks.MouseUp(CaptionInfo(), {x, y});
}

bool TCustomZuPanelBoxStyleCtrl::GetHintInfo(platform::Point clientPos, platform::HintInfo& info) {
    if (FLinks.OnLink()) return FLinks.LinkHint(clientPos, info);
    return TZuControl::GetHintInfo(clientPos, info);
}

// ---- TCustomZuPanelStyleCtrl

TCustomZuPanelStyleCtrl::TCustomZuPanelStyleCtrl(platform::Component* owner,
                                                 platform::Window* parent, std::u16string className)
    : TCustomZuPanelBoxStyleCtrl(owner, parent, std::move(className)) {
    SetBevelInner(bvNone);
    SetBevelOuter(bvRaised);
    SetColor(platform::clBtnFace);
}

TZuCaptionClass TCustomZuPanelStyleCtrl::GetCaptionClass() const {
    return &CreateCaptionOf<TZuCaptionedComponentCaptionWWfAc>;
}

void TCustomZuPanelStyleCtrl::SetParentBackground(bool value) {
    // Records that the property was set, even when the value stays the same and the base returns
    // early.
    FParentBackgroundSet = true;
    TCustomZuPanelBoxStyleCtrl::SetParentBackground(value);
}

TAlignment TCustomZuPanelStyleCtrl::GetControlsAlignment() const {
    return ControlsAlignmentOf(CaptionInfo().AlignmentHorz());
}

void TCustomZuPanelStyleCtrl::SizeChanged() {
    if (FFullRepaint || !Caption().empty()) {
        Invalidate();
        return;
    }
    // Only the border bands at the right and bottom edges move with the size: the border width,
    // each bevel's width and one pixel.
    const platform::Rect client = ClientRect();
    const int band = BorderWidth() + 1 + (BevelOuter() != bvNone ? BevelWidth() : 0) +
                     (BevelInner() != bvNone ? BevelWidth() : 0);
    const RECT right{client.right - band, 0, client.right, client.bottom};
    const RECT bottom{0, client.bottom - band, client.right, client.bottom};
    InvalidateRect(ExistingHandle(), &right, FALSE);
    InvalidateRect(ExistingHandle(), &bottom, FALSE);
}

// ---- TCustomZuGroupBoxStyleCtrl

TCustomZuGroupBoxStyleCtrl::TCustomZuGroupBoxStyleCtrl(platform::Component* owner,
                                                       platform::Window* parent,
                                                       std::u16string className)
    : TCustomZuPanelBoxStyleCtrl(owner, parent, std::move(className)) {
    SetParentBackground(true);
}

void TCustomZuGroupBoxStyleCtrl::SetTransparent(bool value) {
    if (value == FTransparent) return;
    FTransparent = value;
    // Transparency relies on the parent's background below the box. Switching it off again leaves
    // ParentBackground on.
    if (value) SetParentBackground(true);
    Invalidate();
}

void TCustomZuGroupBoxStyleCtrl::Paint(platform::Canvas& canvas) {
    // A transparent box stands on what its parent painted below it (the platform's background).
    if (!FTransparent) {
        canvas.SetBrush(BackgroundColor());
        canvas.FillRect(ClientRect());
    }
    canvas.SetFont(GetCaptionFont());
    PaintGroupBox(canvas);
}

void TCustomZuGroupBoxStyleCtrl::FocusEntered() {
    TCustomZuPanelBoxStyleCtrl::FocusEntered();
    SelectFirst();
}

// Searches all levels, parents before their children, for the first child that is both a tab stop
// and able to take the focus. If there is none, the focus stays where it is.
void TCustomZuGroupBoxStyleCtrl::SelectFirst() {
    for (const auto& child : ChildrenInTabOrder(true))
        if (child->TabStop() && child->CanFocus()) {
            child->SetFocus();
            return;
        }
}

bool TCustomZuGroupBoxStyleCtrl::DialogChar(char16_t ch, uint32_t shift) {
    // The test is for Alt alone: Alt together with Shift or Ctrl is turned down.
    if (Designing() || shift != platform::ssAlt || !CanFocus()) return false;
    wchar_t upper = static_cast<wchar_t>(ch);
    CharUpperBuffW(&upper, 1);
    if (FAccelatorList.find(static_cast<char16_t>(upper)) == std::u16string::npos) return false;
    SelectFirst();
    return true;
}

}  // namespace zu
