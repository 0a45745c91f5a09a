#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <utility>

#include "platform/Form.h"
#include "platform/Messages.h"
#include "platform/ScopedWin.h"
#include "toolkit/base/ZuImageList.h"
#include "toolkit/controls/ZuImBtn.h"
#include "toolkit/controls/ZuStyledPaint.h"

namespace zu {

namespace {

// Counted from BlockForShortTime(): a press 30 ms later is swallowed, one exactly 50 ms later goes
// through, because TimeBlocked() tests with a strict less-than.
constexpr auto kBlockTime = std::chrono::milliseconds(50);

// Climbs the parents until it meets a form. A window that is neither a form nor a control ends the
// climb, so the result is null for such a window, for a chain without a form and for null input.
platform::Form* ParentForm(platform::Window* w) {
    while (w) {
        if (auto* form = dynamic_cast<platform::Form*>(w)) return form;
        auto* control = dynamic_cast<platform::Control*>(w);
        w = control ? control->Parent() : nullptr;
    }
    return nullptr;
}

// The top-level window a control stands in.
platform::Window* RootOf(platform::Control& control) {
    // The climb stops at the first window that has no parent or is not a control, so the result is
    // never null; a control without a parent is its own root.
    platform::Window* w = &control;
    while (auto* c = dynamic_cast<platform::Control*>(w)) {
        if (!c->Parent()) break;
        w = c->Parent();
    }
    return w;
}

bool NoModifier(uint32_t shift) {
    return (shift & (platform::ssShift | platform::ssCtrl | platform::ssAlt)) == 0;
}

// Alt alone: Alt with Shift or Ctrl is another chord.
bool OnlyAlt(uint32_t shift) {
    return (shift & (platform::ssShift | platform::ssCtrl | platform::ssAlt)) == platform::ssAlt;
}

bool IsAcceleratorOf(TZuCaptionedComponentCaption& caption, char16_t upper) {
    return caption.AcceleratorList().find(upper) != std::u16string::npos;
}

// The button whose drop-down menu is up (one at a time: the menu runs its own loop).
TCustomZuImBtn* gMenuButton = nullptr;

// What ends the menu loop for the user: a left press, Enter or Escape, or the system's end of
// modal states.
bool EndsMenu(const MSG& msg) {
    switch (msg.message) {
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_CANCELMODE:
            return true;
        case WM_KEYDOWN:
            return msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE;
    }
    return false;
}

// Sees the messages of the menu's loop, so that the button is released as the menu closes,
// before the chosen command runs (which may keep the window waiting behind a dialog).
LRESULT CALLBACK DropDownMenuHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_MENU && gMenuButton && EndsMenu(*reinterpret_cast<const MSG*>(lParam)))
        gMenuButton->CancelMenu();
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The menu hook of one button for the time its drop-down menu is up.
class TDropDownMenuHook {
public:
    explicit TDropDownMenuHook(TCustomZuImBtn& button)
        : FPrevious(std::exchange(gMenuButton, &button)),
          FHook(SetWindowsHookExW(WH_MSGFILTER, &DropDownMenuHook, nullptr, GetCurrentThreadId())) {
    }
    ~TDropDownMenuHook() { gMenuButton = FPrevious; }
    TDropDownMenuHook(const TDropDownMenuHook&) = delete;
    TDropDownMenuHook& operator=(const TDropDownMenuHook&) = delete;

private:
    TCustomZuImBtn* FPrevious;
    platform::ScopedHook FHook;
};

}  // namespace

// ---- Construction

TCustomZuImBtn::TCustomZuImBtn(platform::Component* owner, platform::Window* parent,
                               std::u16string className)
    : TZuControl(owner, parent, std::move(className)),
      FCaptionInfo(CreateCaptionOf<TZuCaptionedComponentCaptionWWtAcTEe>(this, this)),
      FCaption2Info(CreateCaptionOf<TZuCaptionedComponentCaptionWWtAcTEe>(this, this)) {
    SetupCaption(*FCaptionInfo, &FCaption);
    SetupCaption(*FCaption2Info, &FCaption2);
    SetBounds(0, 0, GetCore().GetDPIpix(75), GetCore().GetDPIpix(25));
}

TCustomZuImBtn::~TCustomZuImBtn() {
    // Going through the setters removes the change link and the free notifications, so neither the
    // list nor the menu keeps a pointer to a destroyed button.
    SetImageListForControl(nullptr);
    SetDropDownMenu(nullptr);
    GetCore().RemoveFromStructures(this);
}

void TCustomZuImBtn::SetupCaption(TZuCaptionedComponentCaption& caption,
                                  const std::u16string* text) {
    // The lambda keeps the address of FCaption or FCaption2, not a copy, so the caption reads the
    // current text at each call. The string must therefore stay at the same address for as long as
    // the caption can ask.
    caption.OnGetCaptionText = [text](TZuCaptionedComponentCaption&) { return *text; };
    caption.SetHTMLEnabled(true);
}

// ---- Properties

void TCustomZuImBtn::SetCaption(const std::u16string& value) {
    if (value == FCaption) return;
    FCaption = value;
    FCaptionInfo->CaptionText().SetValue(value);
    platform::Window::SetCaption(value);
    // With no text left in either caption there is nothing to place the image against, so the
    // layout falls back to glyph left.
    if (value.empty() && FCaption2.empty()) FLayout = blGlyphLeft;
    Invalidate();
}

void TCustomZuImBtn::SetCaption2(const std::u16string& value) {
    if (value == FCaption2) return;
    FCaption2 = value;
    FCaption2Info->CaptionText().SetValue(value);
    Invalidate();
}

void TCustomZuImBtn::SetImageListForControlType(TCoreImageListType value) {
    FImageListForControlType = value;
    Invalidate();
}

void TCustomZuImBtn::SetImageListForControl(TZuImageList* value) {
    if (value == FImageListForControl) return;
    // The old list is unlinked before the pointer changes, because FImageChangeLinkForControl
    // holds one id only and is overwritten below. A link left behind would go on calling
    // Invalidate() on this button.
    if (FImageListForControl) {
        FImageListForControl->RemoveChangeLink(FImageChangeLinkForControl);
        FImageListForControl->RemoveFreeNotification(this);
    }
    FImageListForControl = value;
    if (value) {
        FImageChangeLinkForControl = value->AddChangeLink([this] { Invalidate(); });
        value->FreeNotification(this);
    }
    Invalidate();
}

void TCustomZuImBtn::SetImageIndex(int value) {
    // Set before the equality test, so that an index equal to the present one still counts as
    // given explicitly; SetModalResult looks at this flag while loading.
    FImageIndexLoaded = true;
    if (value == FImageIndex) return;
    FImageIndex = value;
    Invalidate();
}

void TCustomZuImBtn::SetDropDownMenu(platform::PopupMenu* value) {
    if (value == FDropDownMenu) return;
    if (FDropDownMenu) FDropDownMenu->RemoveFreeNotification(this);
    FDropDownMenu = value;
    if (value) value->FreeNotification(this);
}

void TCustomZuImBtn::Notification(platform::Component* component, platform::Operation operation) {
    TZuControl::Notification(component, operation);
    // A removed list or menu is only forgotten here, without the setters, since there is no point
    // in unregistering from an object that is going away.
    if (operation != platform::Operation::Remove) return;
    if (component == FImageListForControl) {
        FImageListForControl = nullptr;
        Invalidate();
    }
    if (component == FDropDownMenu) FDropDownMenu = nullptr;
}

TZuImBtnOptions TCustomZuImBtn::Options() const {
    // Word wrap lives in the caption object and not in FOptions. This merges it in, and SetOptions
    // splits it off again, so code that needs the word wrap bit must read Options() and not
    // FOptions.
    return FCaptionInfo->WordWrap() ? FOptions | aiboWordWrap : FOptions & ~aiboWordWrap;
}

void TCustomZuImBtn::SetOptions(TZuImBtnOptions value) {
    const TZuImBtnOptions old = Options();
    FOptions = value & ~aiboWordWrap;
    const TZuImBtnOptions registries = aiboDefault | aiboBlink;
    // Acts when the default or blink bit changes and the new value does not hold both. Going from
    // default to neither bit, for example, drops the button as the form's default object and from
    // the blinking list; a change of word wrap alone touches neither.
    if ((old & registries) != (value & registries) && (value & registries) != registries) {
        TZuCore& core = GetCore();
        if (TZuStyledObject* form = CoreParentForm(); core.GetObjDefault(form) == this)
            core.SetObjDefault(form, nullptr);
        auto& blinking = core.ObjBlinking();
        blinking.erase(std::remove(blinking.begin(), blinking.end(), this), blinking.end());
    }
    FCaptionInfo->SetWordWrap((value & aiboWordWrap) != 0);
    Invalidate();
    // Must come after FOptions and the word wrap are stored, because the rule is given the
    // Options() of each group member, this button included.
    ApplyToggleRule(&ToggleAfterOptions);
}

void TCustomZuImBtn::SetLayout(TZuButtonLayout value) {
    if (value == FLayout) return;
    FLayout = value;
    Invalidate();
}

void TCustomZuImBtn::SetBtnStyle(TZuBtnStyle value) {
    if (value == FBtnStyle) return;
    FBtnStyle = value;
    Invalidate();
}

void TCustomZuImBtn::SetModalResult(int value) {
    FModalResult = value;
    // While the component loads, an image index that was already set wins over the default image
    // of the modal result. At other times a new modal result replaces the image.
    if (!(Loading() && FImageIndexLoaded)) FImageIndex = DefaultImageForModalResult(value);
    Invalidate();
}

void TCustomZuImBtn::SetGroupIndex(int value) {
    if (value == FGroupIndex) return;
    FGroupIndex = value;
    // Joining a group can break its rule, for instance when a pressed button arrives, so the rule
    // runs at once on the new group.
    ApplyToggleRule(&ToggleAfterOptions);
}

void TCustomZuImBtn::SetDown(bool value) {
    if (value == Down()) return;
    SetState(aibsDown, value);
    Invalidate();
}

void TCustomZuImBtn::SetHideFocusRect(bool value) {
    FHideFocusRect = value;
    Invalidate();
}

void TCustomZuImBtn::SetState(TZuImBtnStates bits, bool on) {
    FStates = on ? FStates | bits : FStates & ~bits;
}

// ---- Toggle groups

std::vector<TCustomZuImBtn*> TCustomZuImBtn::ToggleGroup() const {
    std::vector<TCustomZuImBtn*> group;
    // A negative index means no group, and a button without a parent has no siblings; both give an
    // empty vector. Otherwise the group holds the parent's direct children with the same index, so
    // equal indexes under different parents do not affect each other.
    if (FGroupIndex < 0 || !Parent()) return group;
    for (platform::Window* w : Parent()->Children()) {
        auto* b = dynamic_cast<TCustomZuImBtn*>(w);
        if (b && b->FGroupIndex == FGroupIndex) group.push_back(b);
    }
    return group;
}

// Copies the group's state into plain members, lets the rule change them, and writes the Down
// values back. The rule itself needs no window and works on indexes, with `self` marking this
// button.
void TCustomZuImBtn::ApplyToggleRule(void (*rule)(std::vector<TZuToggleMember>& group,
                                                  size_t self)) {
    const auto buttons = ToggleGroup();
    std::vector<TZuToggleMember> members;
    size_t self = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        members.push_back({buttons[i]->Down(), buttons[i]->Options()});
        if (buttons[i] == this) self = i;
    }
    if (members.empty()) return;
    rule(members, self);
    // SetDown returns early for an unchanged value, so only the buttons that the rule flipped are
    // repainted.
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->SetDown(members[i].Down);
}

// ---- Press, menu, time block

void TCustomZuImBtn::Press() {
    bool canChange = true;
    // A handler that clears canChange stops everything below: no modal result, no toggle, no
    // OnPress and no Change().
    if (OnCanChange) OnCanChange(this, canChange);
    if (!canChange) return;
    // The modal result and the toggle come before OnPress, so the handler sees the new Down()
    // state and can still overwrite the form's result.
    if (platform::Form* form = ParentForm(Parent())) form->SetModalResult(FModalResult);
    if (FGroupIndex != -1) ApplyToggleRule(&TogglePress);
    try {
        if (OnPress) OnPress(this);
    } catch (...) {
        // Change() runs whether or not the handler throws, and the exception then goes on to the
        // caller. As Change() is called on this object, OnPress must not destroy the button.
        Change();
        throw;
    }
    Change();
}

void TCustomZuImBtn::CancelMenu() {
    SetState(aibsMenuPoppedUp | aibsDropMarkPressed, false);
    Invalidate();
}

void TCustomZuImBtn::OpenDropDownMenu() {
    const TDropDownMenuHook hook(*this);
    SetState(aibsMenuPoppedUp, true);
    Repaint();
    if (OnBeforeDropDownPopup) OnBeforeDropDownPopup(this);
    const platform::Rect client = ClientRect();
    // The menu runs its own loop and returns when it closes.
    FDropDownMenu->Popup(RootOf(*this)->Handle(), ClientToScreen({0, client.bottom}));
    if (OnAfterDropDownPopup) OnAfterDropDownPopup(this);
    CancelMenu();
}

void TCustomZuImBtn::DropMarkByKey() {
    SetState(aibsDropMarkPressed, true);
    if (FDropDownMenu && !(FStates & aibsMenuPoppedUp))
        OpenDropDownMenu();
    else
        CancelMenu();
}

void TCustomZuImBtn::BlockForShortTime() {
    FBlockClickTime = std::chrono::steady_clock::now();
}

bool TCustomZuImBtn::TimeBlocked() {
    const bool blocked = std::chrono::steady_clock::now() - FBlockClickTime < kBlockTime;
    // The answer is also kept as a state bit, which WM_LBUTTONUP reads right after the call.
    // Calling this method therefore changes FStates and is not a plain query.
    SetState(aibsTimeBlockProgress, blocked);
    return blocked;
}

bool TCustomZuImBtn::IsActive() const {
    // Enter presses the focused button, or the default button while the focus is elsewhere.
    auto* focused = dynamic_cast<TCustomZuImBtn*>(platform::Control::FromHandle(GetFocus()));
    // A focused button counts only if it shares the top-level window with this one. Focus in
    // another window leaves the default button of this window active.
    if (focused &&
        GetAncestor(focused->ExistingHandle(), GA_ROOT) == GetAncestor(ExistingHandle(), GA_ROOT))
        return focused == this;
    return (FOptions & aiboDefault) != 0;
}

// ---- Painting

std::unique_ptr<TZuStyleComponent> TCustomZuImBtn::BuildPainter(platform::Canvas* canvas) {
    // A null canvas asks for a painter that only measures, as GetMinimalHeight and UpdateInside
    // do. Callers must cope with a null result.
    auto painter =
        BuildControlPainter(*this, canvas, platform::clNone, Designing() ? asVertical : asNone);
    if (!painter) return nullptr;
    TZuStyleComponent& p = *painter;
    p.SetControlIsVisible(Visible());
    p.SetControlIsEnabled(Enabled());
    p.SetControlHasTabStopWanted(TabStopWanted());
    // Default, focus and blink states are passed only when there is a canvas to draw on.
    if (canvas) {
        p.SetControlIsDefault((FOptions & aiboDefault) != 0);
        p.SetControlIsFocusedOnForeground(Focused() && !FHideFocusRect);
        p.SetControlIsBlinking((FOptions & aiboBlink) != 0);
    }
    p.SetControlPressedParts(ImBtnPressedParts(FBtnStyle, FStates));
    p.SetButtonIsCancel((FOptions & aiboCancel) != 0);
    p.SetButtonIsDown(Down());
    p.SetButtonStyle(FBtnStyle);
    auto& image = p.ControlImage(0);
    image.List = FImageListForControl;
    image.Index = FImageIndex;
    image.Layout = FLayout;
    image.ListType = FImageListForControlType;
    p.SetControlCanCenterImage1(true);
    p.SetControlImageCanLimitSizeWhenCentered1(false);
    // An empty caption is not handed over at all, so the painter gets no caption info for it.
    if (!FCaption.empty()) p.SetControlCaptionInfo1(FCaptionInfo.get());
    if (!FCaption2.empty()) p.SetControlCaptionInfo2(FCaption2Info.get());
    return painter;
}

void TCustomZuImBtn::Paint(platform::Canvas& canvas) {
    const platform::Rect client = ClientRect();
    if (client.IsEmpty() || !Visible()) return;
    if (auto painter = BuildPainter(&canvas))
        PaintThroughPainter(*painter, false, TZuStylePaintOrder::IconsAfterOverlay);
}

int TCustomZuImBtn::GetMinimalHeight() {
    auto painter = BuildPainter(nullptr);
    return painter ? painter->GetMinimalSYWithCaptionsAndIcons() : ClientRect().Height();
}

// ---- Mouse

void TCustomZuImBtn::UpdateInside(int x, int y) {
    // Without a painter the drop mark width stays 0 for the hit test.
    int dropWidth = 0;
    if (auto painter = BuildPainter(nullptr)) dropWidth = painter->GetSXc();
    const TZuImBtnHit hit = ImBtnHitTest(FBtnStyle, ClientRect(), dropWidth, {x, y});
    // Read before the bits are overwritten, because leaving the drop mark while the menu is open
    // has to be recognised as a change from inside to outside.
    const bool wasInDropMark = FStates & aibsMouseInsideDropMark;
    SetState(aibsMouseInsideButton, hit.InButton);
    SetState(aibsMouseInsideDropMark, hit.InDropMark);
    if (wasInDropMark && !hit.InDropMark && (FStates & aibsMenuPoppedUp)) CancelMenu();
}

void TCustomZuImBtn::MouseDown(platform::MouseButton button, uint32_t shift, int x, int y) {
    TZuControl::MouseDown(button, shift, x, y);
    // WM_LBUTTONDOWN sets the pressed bits before it passes the message on, so the hook can rely
    // on WholePressed().
    if (button == platform::MouseButton::Left) ButtonPressedByMouse();
}

void TCustomZuImBtn::MouseMove(uint32_t shift, int x, int y) {
    TZuControl::MouseMove(shift, x, y);
    FLinks.MouseMove(*FCaptionInfo, {x, y});
}

void TCustomZuImBtn::MouseUp(platform::MouseButton button, uint32_t shift, int x, int y) {
    TZuControl::MouseUp(button, shift, x, y);
    if (button == platform::MouseButton::Left) ButtonReleasedByMouse();
}

void TCustomZuImBtn::MouseLeft() {
    FLinks.MouseLeft();
    if (FBtnStyle == absNormal || (FStates & (aibsMouseInsideButton | aibsMouseInsideDropMark)))
        SetState(aibsMouseInsideButton | aibsMouseInsideDropMark, false);
    Invalidate();
    TZuControl::MouseLeft();
}

bool TCustomZuImBtn::GetHintInfo(platform::Point clientPos, platform::HintInfo& info) {
    if (FLinks.OnLink()) return FLinks.LinkHint(clientPos, info);
    return TZuControl::GetHintInfo(clientPos, info);
}

void TCustomZuImBtn::FocusEntered() {
    Invalidate();
    TZuControl::FocusEntered();
}

void TCustomZuImBtn::FocusLeft() {
    // Losing the focus abandons a press in progress: WM_LBUTTONUP calls Press() only while this
    // bit is set.
    SetState(aibsWholePressed, false);
    Invalidate();
    TZuControl::FocusLeft();
}

// ---- Keys

bool TCustomZuImBtn::DialogKey(uint16_t key, uint32_t shift) {
    if (!NoModifier(shift) || !Visible() || !Enabled()) return false;
    const bool enter = key == VK_RETURN && IsActive();
    // Escape needs only the cancel option and not IsActive(), so the cancel button answers
    // wherever the focus is.
    const bool escape = key == VK_ESCAPE && (FOptions & aiboCancel);
    if (!enter && !escape) return false;
    // Focus moves before Press(), so the control that had it is left before OnPress runs.
    if (!(FOptions & aiboDisableFocus) && CanFocus()) SetFocus();
    Press();
    return true;
}

bool TCustomZuImBtn::DialogChar(char16_t ch, uint32_t shift) {
    if (!OnlyAlt(shift) || !Visible() || !Enabled() || !CanFocus() || ReadOnly()) return false;
    const char16_t upper = static_cast<char16_t>(std::towupper(ch));
    if (!IsAcceleratorOf(*FCaptionInfo, upper) &&
        !(!FCaption2.empty() && IsAcceleratorOf(*FCaption2Info, upper)))
        return false;
    if (!(FOptions & aiboDisableFocus)) SetFocus();
    Press();
    return true;
}

void TCustomZuImBtn::WndProc(platform::Message& m) {
    switch (m.Msg) {
        case WM_GETDLGCODE:
            m.Result = DLGC_BUTTON;
            return;
        case BM_CLICK:  // as a system button: a click of the mouse, for automation tools
            if (Visible() && Enabled()) {
                if (OnClick) OnClick(this);
                Press();
            }
            m.Result = 0;
            return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            if (TimeBlocked()) {
                m.Result = 0;
                return;
            }
            const int x = platform::SignedLoWord(m.LParam), y = platform::SignedHiWord(m.LParam);
            std::u16string url;
            if (FCaptionInfo->IsAnchor({x, y}, url)) {
                m.Result = 0;  // the link acts on release
                return;
            }
            if (!Designing() && !Focused()) {
                bool veto = false;
                if (OnBeforeSetFocus) OnBeforeSetFocus(this, veto);
                if (!veto && CanFocus() && !(FOptions & aiboDisableFocus)) SetFocus();
            }
            UpdateInside(x, y);
            const bool inDropMark = FStates & aibsMouseInsideDropMark;
            SetState(aibsDropMarkPressed, inDropMark);
            SetState(aibsWholePressed, (FStates & aibsMouseInsideButton) != 0);
            Invalidate();
            if (inDropMark) {
                if (FDropDownMenu && !(FStates & aibsMenuPoppedUp))
                    OpenDropDownMenu();
                else
                    CancelMenu();
                m.Result = 0;
                return;
            }
            break;
        }
        case WM_MOUSEMOVE:
            if (TimeBlocked()) {
                m.Result = 0;
                return;
            }
            TZuControl::WndProc(m);
            UpdateInside(platform::SignedLoWord(m.LParam), platform::SignedHiWord(m.LParam));
            Invalidate();
            return;
        case WM_LBUTTONUP: {
            const int x = platform::SignedLoWord(m.LParam), y = platform::SignedHiWord(m.LParam);
            FLinks.MouseUp(*FCaptionInfo, {x, y});
            const bool pressWanted = !TimeBlocked() && WholePressed();
            if (!(FStates & aibsTimeBlockProgress)) UpdateInside(x, y);
            Invalidate();
            TZuControl::WndProc(m);  // mouse up, and OnClick when the press started here
            if (pressWanted && ClientRect().Contains(MousePos())) Press();
            SetState(aibsWholePressed | aibsDropMarkPressed | aibsTimeBlockProgress, false);
            Invalidate();
            return;
        }
        case WM_SYSKEYDOWN:
            if (m.WParam == VK_DOWN && OnlyAlt(platform::KeyboardShiftState()) && Focused()) {
                DropMarkByKey();
                m.Result = 0;
                return;
            }
            break;
        case WM_KEYDOWN:
            if (m.WParam == VK_DOWN && NoModifier(platform::KeyboardShiftState()) &&
                FBtnStyle != absNormal && IsActive()) {
                DropMarkByKey();
                m.Result = 0;
                return;
            }
            if (m.WParam == VK_SPACE && NoModifier(platform::KeyboardShiftState()) && Visible() &&
                CanFocus() && !WholePressed()) {
                SetState(aibsWholePressed, true);
                if (!(FOptions & aiboDisableFocus)) SetFocus();
                Press();
                Invalidate();
                m.Result = 0;
                return;
            }
            break;
        case WM_KEYUP:
            if (m.WParam == VK_SPACE) {
                SetState(aibsWholePressed, false);
                Invalidate();
                m.Result = 0;
                return;
            }
            break;
    }
    TZuControl::WndProc(m);
}

// ---- Timer buttons

TTimerZuImBtn::TTimerZuImBtn(platform::Component* owner, platform::Window* parent,
                             std::u16string className)
    : TZuImBtn(owner, parent, std::move(className)) {
    // This replaces the whole option set. State 0 then turns off both the repeat timer and the
    // focus rectangle until SetTimeBtnState is called with other bits.
    SetOptions(aiboWordWrap);
    SetTabStopWanted(false);
    SetTimeBtnState(0);
}

TTimerZuImBtn::~TTimerZuImBtn() = default;

void TTimerZuImBtn::SetTimeBtnState(uint32_t value) {
    FTimeBtnState = value;
    SetHideFocusRect(!(value & tbFocusRect));
}

bool TTimerZuImBtn::CanFocus() const {
    return !(FTimeBtnState & tbCannotHaveFocus) && TZuImBtn::CanFocus();
}

void TTimerZuImBtn::ButtonPressedByMouse() {
    // A press on the drop mark does not set WholePressed, so it starts no timer.
    if (!(FTimeBtnState & tbAllowTimer) || !WholePressed()) return;
    FRepeatTimer = std::make_unique<platform::Timer>();
    FRepeatTimer->SetInterval(FirstRepeatDelay);
    FRepeatTimer->SetOnTimer([this](platform::Component*) { RepeatTick(); });
    FRepeatTimer->SetEnabled(true);
}

// Runs inside the base handling of WM_LBUTTONUP, ahead of the Press() there. A button held for
// three ticks and released inside is thus pressed four times.
void TTimerZuImBtn::ButtonReleasedByMouse() {
    FRepeatTimer.reset();
}

void TTimerZuImBtn::RepeatTick() {
    // Stops when the press was abandoned or another window took the mouse capture, since the
    // release may then never reach this button.
    if (!WholePressed() || GetCapture() != ExistingHandle()) {
        FRepeatTimer.reset();
        return;
    }
    // The first tick came after FirstRepeatDelay; from here on the ticks follow at RepeatInterval.
    FRepeatTimer->SetInterval(RepeatInterval);
    try {
        Press();
    } catch (...) {
        // Without this a failing handler would raise its error again at each tick.
        FRepeatTimer.reset();
        throw;
    }
}

TTimerZuImBtnComboOpen::TTimerZuImBtnComboOpen(platform::Component* owner, platform::Window* parent)
    : TTimerZuImBtn(owner, parent, u"TTimerZuImBtnComboOpen") {
    SetImageIndex(558);
}

TTimerZuImBtnDialogOpen::TTimerZuImBtnDialogOpen(platform::Component* owner,
                                                 platform::Window* parent)
    : TTimerZuImBtn(owner, parent, u"TTimerZuImBtnDialogOpen") {
    SetImageIndex(132);
}

}  // namespace zu
