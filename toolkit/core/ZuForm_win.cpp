/*
 * Builds toolkit forms, shows them and exchanges messages with the application's main form. A form
 * made by Create is constructed, gets its classes' layouts from the base class down, has the
 * window defaults put over them and then asks the main form for its colour scheme and announces
 * itself. Scheme and translation requests go by SendMessage, so they are answered before the
 * caller goes on. Showing a form centres it once, then posts a message that runs the after-show
 * events. ShowModal disables the thread's other windows and pumps messages until a modal result is
 * set.
 */
#include <windows.h>

#include <algorithm>

#include "platform/Application.h"
#include "platform/Resource.h"
#include "toolkit/core/ZuControlChild.h"
#include "toolkit/core/ZuForm.h"
#include "toolkit/core/ZuFormLayout.h"
#include "toolkit/core/ZuLabeledEdit.h"

namespace zu {

// The root of the toolkit's form classes. ReadStoredLayouts compares against this address to stop
// its walk up the parents.
const TZuClass TZuForm::Class{u"TZuForm", nullptr};

namespace {

// The application's main form while it can answer (not being destroyed); nullptr otherwise.
platform::Form* LiveMainForm() {
    platform::Form* main = platform::App().MainForm();
    return main && !main->Destroying() ? main : nullptr;
}

// The request every translation outside a form goes through.
TRecTrConst& SharedTrConst() {
    static TRecTrConst record;
    return record;
}

// The record goes by pointer to the main form, which may overwrite Text before SendMessageW
// returns. If it leaves Text alone, the original comes back.
std::u16string Translate(TRecTrConst& record, platform::Component* asking,
                         const std::u16string& text, TTranslateModul modul,
                         const std::u16string& nazev) {
    platform::Form* main = LiveMainForm();
    // Without a window there is nobody to ask, and none is created just for a translation.
    if (!main || !main->HandleAllocated()) return text;
    record.Text = text;
    record.Modul = modul;
    record.Nazev = nazev;
    record.AObject = asking;
    SendMessageW(main->Handle(), CM_ZUTRANSLATE, reinterpret_cast<WPARAM>(&record), 0);
    std::u16string result = std::move(record.Text);
    // A moved-from string has no defined content, so it is emptied explicitly.
    record.Text.clear();
    return result;
}

// Collects only windows that are enabled now. Those disabled earlier, by an outer modal loop for
// instance, stay off the list and so are not enabled when the inner loop ends. TRUE keeps the
// enumeration going.
BOOL CALLBACK AddEnabled(HWND w, LPARAM list) {
    if (IsWindowEnabled(w)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
    return TRUE;
}

// The enabled top-level windows of this thread but one, disabled for a modal loop; hidden ones
// too, so that none shown meanwhile (the main window from the tray) takes input under the dialog.
std::vector<HWND> DisableThreadWindows(HWND except) {
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), &AddEnabled, reinterpret_cast<LPARAM>(&windows));
    std::erase(windows, except);
    for (HWND w : windows) EnableWindow(w, FALSE);
    return windows;
}

}  // namespace

std::u16string TranslateText(const std::u16string& text, TTranslateModul modul,
                             const std::u16string& nazev) {
    return Translate(SharedTrConst(), nullptr, text, modul, nazev);
}

// The link's handler captures this, so the scheme must let go of the link before the form is gone;
// BeforeDestruction sees to that. Registration with the core is paired with the removal in the
// destructor.
TZuForm::TZuForm(platform::Component* owner, std::u16string className)
    : platform::Form(owner, std::move(className)),
      FZuveroStyleChangeLink(std::make_unique<TZuveroStyleChangeLink>()) {
    GetCore().RegisterNewZuForm(this);
    FZuveroStyleChangeLink->OnChange = [this](platform::Component*) { ZuveroStyleChange(); };
    SetWindowDefaults();
}

// Runs after the constructor of the whole class, so ClassType and the other virtual calls reach
// the derived class. On any error the form frees itself and the exception goes on, so the caller
// of Create never holds a half-built form.
void TZuForm::LoadStoredLayouts() {
    try {
        ReadStoredLayouts();
        // Undoes what the layouts said about the look, ReadOnly and CenterOnOwner; size, caption,
        // colour and Enabled stay as read.
        SetWindowDefaults();
        AfterConstruction();
    } catch (...) {
        platform::Component::Free(this);
        throw;
    }
}

// The chain is gathered from the form's class upwards and applied backwards. For a class B below A
// below TZuForm it holds B, A; A's layout is applied first and B's then overrides what it names.
void TZuForm::ReadStoredLayouts() {
    std::vector<const TZuClass*> chain;
    for (const TZuClass* c = ClassType(); c && c != &TZuForm::Class; c = c->Parent)
        chain.push_back(c);
    bool found = false;
    for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
        const std::vector<uint8_t> bytes = platform::ResourceData((*c)->Name);
        // Empty data counts as a class without a layout.
        if (bytes.empty()) continue;
        const TZuFormLayoutRead read = ReadFormLayout(bytes, (*c)->Name);
        if (!read.Layout) throw EZuReadError(read.Error);
        ApplyLayout(*read.Layout);
        found = true;
    }
    // Also reached for a plain TZuForm, whose chain is empty.
    if (!found)
        throw EZuResNotFound(u"Resource " + std::u16string(ClassType()->Name) + u" not found");
}

namespace {

platform::BorderStyle PlatformBorderStyle(TZuLayoutBorderStyle style) {
    switch (style) {
        case TZuLayoutBorderStyle::None:
            return platform::BorderStyle::None;
        case TZuLayoutBorderStyle::Single:
            return platform::BorderStyle::Single;
        case TZuLayoutBorderStyle::Dialog:
            return platform::BorderStyle::Dialog;
        case TZuLayoutBorderStyle::ToolWindow:
            return platform::BorderStyle::ToolWindow;
        default:
            return platform::BorderStyle::Sizeable;
    }
}

// A form's look with what a layout says of it.
TZuFormLook LookWith(TZuFormLook look, const TZuFormLayout& l) {
    look.DoubleBuffered = l.DoubleBuffered.value_or(look.DoubleBuffered);
    look.AutoScroll = l.AutoScroll.value_or(look.AutoScroll);
    look.AlphaBlend = l.AlphaBlend.value_or(look.AlphaBlend);
    look.AlphaBlendValue = l.AlphaBlendValue.value_or(look.AlphaBlendValue);
    look.TransparentColor = l.TransparentColor.value_or(look.TransparentColor);
    look.TransparentColorValue = l.TransparentColorValue.value_or(look.TransparentColorValue);
    look.ParentFont = l.ParentFont.value_or(look.ParentFont);
    look.ScreenSnap = l.ScreenSnap.value_or(look.ScreenSnap);
    look.SnapBuffer = l.SnapBuffer.value_or(look.SnapBuffer);
    look.ShowHint = l.ShowHint.value_or(look.ShowHint);
    return look;
}

}  // namespace

// The order matters: the border style and icons come before the sizes, because the frame decides
// how much of the window is client area.
void TZuForm::ApplyLayout(const TZuFormLayout& l) {
    Handle();  // sizes of the client area need the window
    if (l.BorderStyle) SetBorderStyle(PlatformBorderStyle(*l.BorderStyle));
    if (l.BorderIcons)
        SetBorderIcons(
            {l.BorderIcons->SystemMenu, l.BorderIcons->Minimize, l.BorderIcons->Maximize});
    const platform::Rect b = BoundsRect();
    // A layout may give only some of the four values; the others come from the present bounds.
    SetBounds(l.Left.value_or(b.left), l.Top.value_or(b.top), l.Width.value_or(b.Width()),
              l.Height.value_or(b.Height()));
    // Done after SetBounds, so the client size wins: with Width = 400 and ClientWidth = 320 the
    // client area ends up 320 wide. A missing one of the pair keeps the present client size.
    if (l.ClientWidth || l.ClientHeight) {
        const platform::Rect c = ClientRect();
        SetClientSize(l.ClientWidth.value_or(c.Width()), l.ClientHeight.value_or(c.Height()));
    }
    if (l.Caption) SetCaption(*l.Caption);
    if (l.Color) SetColor(*l.Color);
    if (l.Tag) SetTag(*l.Tag);
    if (l.Style) SetStyle(*l.Style);
    if (l.TranslateType) SetTranslateType(*l.TranslateType);
    if (l.TranslateModul) SetTranslateModul(*l.TranslateModul);
    if (l.Position) {
        // Both centring positions set the same flag; PlaceBeforeShow picks the form to centre on
        // when the form is shown.
        CenterOnOwner = *l.Position == TZuLayoutPosition::OwnerFormCenter ||
                        *l.Position == TZuLayoutPosition::MainFormCenter;
        SetPosition(*l.Position == TZuLayoutPosition::ScreenCenter
                        ? platform::FormPosition::ScreenCenter
                        : platform::FormPosition::Designed);
    }
    if (l.ReadOnly) SetReadOnly(*l.ReadOnly);
    if (l.Enabled) SetEnabled(*l.Enabled);
    SetLook(LookWith(FLook, l));
}

void TZuForm::SetWindowDefaults() {
    SetLook(TZuFormLook{});
    CenterOnOwner = true;
    SetReadOnly(false);
    FFirstShow = false;
}

// May be called before the window exists. The value is then only stored, and HandleCreated applies
// it.
void TZuForm::SetLook(const TZuFormLook& value) {
    if (value == FLook) return;
    FLook = value;
    ApplyLayered();
}

// A new window starts without the layered attributes, so they are set again each time one is
// created.
void TZuForm::HandleCreated() {
    platform::Form::HandleCreated();
    ApplyLayered();
}

namespace {

// `pos` moved onto `edge` when it lies within `buffer` pixels of it.
int Snapped(int pos, int edge, int buffer) {
    return std::abs(pos - edge) <= buffer ? edge : pos;
}

// A place within `buffer` pixels of the work area's edges moves onto them.
void SnapToWorkArea(WINDOWPOS& pos, int buffer, const platform::Rect& bounds) {
    // With SWP_NOMOVE the x and y in the structure are ignored by the system, so there is nothing
    // to snap.
    if (pos.flags & SWP_NOMOVE) return;
    // With SWP_NOSIZE cx and cy carry no valid size, so the present one is used.
    const bool keepsSize = (pos.flags & SWP_NOSIZE) != 0;
    const int width = keepsSize ? bounds.Width() : pos.cx;
    const int height = keepsSize ? bounds.Height() : pos.cy;
    const RECT place{pos.x, pos.y, pos.x + width, pos.y + height};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const RECT& work = monitor.rcWork;
    // Left and top are tried first, then right and bottom on the result. With a buffer of 10, a
    // work area from 0 to 1920 and a width of 300, x = 7 becomes 0, and x = 1612 has its right
    // edge at 1912, which moves to 1920 and gives x = 1620.
    pos.x = Snapped(pos.x, work.left, buffer);
    pos.x = Snapped(pos.x + width, work.right, buffer) - width;
    pos.y = Snapped(pos.y, work.top, buffer);
    pos.y = Snapped(pos.y + height, work.bottom, buffer) - height;
}

}  // namespace

void TZuForm::ApplyLayered() {
    if (!HandleAllocated()) return;
    HWND window = static_cast<HWND>(Handle());
    const bool layered = FLook.AlphaBlend || FLook.TransparentColor;
    const LONG_PTR ex = GetWindowLongPtrW(window, GWL_EXSTYLE);
    // Only the layered bit changes; the other extended styles are kept. The bit has to be set
    // before SetLayeredWindowAttributes, which fails on a window without it.
    SetWindowLongPtrW(window, GWL_EXSTYLE,
                      layered ? ex | WS_EX_LAYERED : ex & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
    if (!layered) return;
    // The call below always passes both the colour and the opacity; the flags decide which of them
    // takes effect.
    DWORD flags = 0;
    if (FLook.AlphaBlend) flags |= LWA_ALPHA;
    if (FLook.TransparentColor) flags |= LWA_COLORKEY;
    SetLayeredWindowAttributes(window, platform::ColorToRGB(FLook.TransparentColorValue),
                               static_cast<BYTE>(FLook.AlphaBlendValue), flags);
}

TZuForm::~TZuForm() {
    GetCore().RemoveFromStructures(this);
}

// The main form neither asks itself for a scheme nor announces itself, and a form made before
// there is a main form sends nothing.
void TZuForm::AfterConstruction() {
    Recolor();
    if (platform::Form* main = LiveMainForm(); main && main != this && main->HandleAllocated())
        SendMessageW(main->Handle(), CM_ZUNEWFORM, reinterpret_cast<WPARAM>(this), 0);
}

// Cuts the tie to the scheme while the form is still whole. The scheme keeps a plain pointer to
// the link, which dies with the form.
void TZuForm::BeforeDestruction() {
    if (FZuveroStyle) {
        FZuveroStyle->UnRegisterChanges(*FZuveroStyleChangeLink);
        FZuveroStyle->RemoveFreeNotification(this);
    }
    FZuveroStyle = nullptr;
    platform::Form::BeforeDestruction();
}

// Leaves the old scheme before joining the new one, so a change in the old one no longer recolours
// this form. A null value only detaches; ApplyStyle then leaves the colours as they are.
void TZuForm::SetZuveroStyle(TZuveroStyle* value) {
    if (FZuveroStyle == value) return;
    if (FZuveroStyle) {
        FZuveroStyle->UnRegisterChanges(*FZuveroStyleChangeLink);
        FZuveroStyle->RemoveFreeNotification(this);
    }
    FZuveroStyle = value;
    if (value) {
        value->RegisterChanges(*FZuveroStyleChangeLink);
        value->FreeNotification(this);
    }
    ApplyStyle(value);
}

void TZuForm::ZuveroStyleChange() {
    ApplyStyle(FZuveroStyle);
}

void TZuForm::Notification(platform::Component* component, platform::Operation operation) {
    platform::Form::Notification(component, operation);
    // The scheme is being destroyed, so the pointer is dropped without unregistering from it.
    if (operation == platform::Operation::Remove && component == FZuveroStyle) {
        FZuveroStyle = nullptr;
        Invalidate();
    }
}

void TZuForm::ApplyStyle(const TZuveroStyle* style) {
    if (!style) return;
    using C = TZuveroColor;
    // Goes through the components the form owns, not its child windows. A Tag of -1 keeps a
    // component out of the recolouring.
    for (platform::Component* component : Components()) {
        if (component->Tag() == -1) continue;
        const platform::Color v = ZuveroPanelColorForTag(*style, component->Tag());
        // Data controls are tested first, so a component that is also a TZuBaseControl gets the
        // full set of colours. The set is read, changed and written back, which keeps the colours
        // not named here.
        if (auto* data = dynamic_cast<TZuDataControl*>(component)) {
            TZuDataControlColors colors = data->Colors();
            colors.Color = v;
            colors.ColorNormal = style->Color(C::ColEditEditable);
            colors.ColorFocused = style->Color(C::ColEditFocused);
            colors.ColorChanged = style->Color(C::ColEditChanged);
            colors.ColorReadOnly = style->Color(C::ColEditReadOnly);
            auto* edit = dynamic_cast<TZuLabeledEditControl*>(data);
            if (edit) colors.ColorError = style->Color(C::ColLabelHot);
            data->SetColors(colors);
            data->SetColor(v);
            if (edit) edit->SetEditFontColor(style->Color(C::ColEditFont));
        } else if (auto* control = dynamic_cast<TZuBaseControl*>(component)) {
            control->ApplyStyleColors(v, style->Color(C::ColLabelFont));
        }
    }
}

std::u16string TZuForm::Tr(const std::u16string& original, const std::u16string& nazev) {
    return Translate(TrConst, this, original, FTranslateModul, nazev);
}

std::u16string TZuForm::Tr(const std::u16string& original, const std::vector<std::u16string>& args,
                           const std::u16string& nazev) {
    // The arguments are filled in after the translation, so it is the translated pattern whose
    // directives must fit args; one that does not gives an empty string.
    return FormatTrArgs(Tr(original, nazev), args).value_or(std::u16string());
}

// The layouts are not read on this path, since CreateLngScan uses only the constructor. Without a
// parent just the event runs.
void TZuForm::PlaceForLngScan(platform::Window* parent) {
    if (parent) {
        HWND window = static_cast<HWND>(Handle());
        const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
        // SetParent does not change these style bits itself, so the popup style is exchanged for
        // the child style before it is called.
        SetWindowLongPtrW(window, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_POPUP)) | WS_CHILD);
        ::SetParent(window, static_cast<HWND>(parent->Handle()));
    }
    if (OnLngScan) OnLngScan(this);
}

// Sends this form's window handle as the return address. A main form that handles the request in
// WndProc answers with CM_ZUSTYLEANSWER before this call returns.
void TZuForm::Recolor() {
    platform::Form* main = LiveMainForm();
    if (!main || main == this || !main->HandleAllocated()) return;
    SendMessageW(main->Handle(), CM_ZUSTYLEREQUEST, reinterpret_cast<WPARAM>(Handle()), 0);
}

// Setting the same value again returns early, so the children's states are not saved a second
// time, when they would already be the cascaded ones.
void TZuForm::SetReadOnly(bool value) {
    if (FReadOnly == value) return;
    FReadOnly = value;
    if (value)
        SaveChildStates(TZuChildState::ReadOnly);
    else
        RestoreChildStates(TZuChildState::ReadOnly);
}

void TZuForm::SetEnabled(bool value) {
    // The same guard as in SetReadOnly, with the directions reversed: here false saves the
    // children's states and true restores them.
    if (FEnabled == value) return;
    FEnabled = value;
    if (value)
        RestoreChildStates(TZuChildState::Enabled);
    else
        SaveChildStates(TZuChildState::Enabled);
}

TZuChildList TZuForm::ChildrenInTabOrder(bool allLevels) {
    TZuChildList list;
    AddTabOrder(*this, allLevels, list);
    return list;
}

TZuChildList TZuForm::ChildrenInOrder() {
    TZuChildList list;
    AddChildrenInOrder(*this, list);
    return list;
}

bool TZuForm::ContainerFormShowing() const {
    return HandleAllocated() && Visible();
}

void TZuForm::PlaceBeforeShow() {
    // Set even when no centring is wanted. Later shows skip this method, so a form the user has
    // moved reappears where it was left.
    FPlaced = true;
    if (!CenterOnOwner) return;
    // The owner form, else the main form while it is on screen, else the work area.
    auto* around = dynamic_cast<platform::Form*>(Owner());
    if (!around || around == this) around = LiveMainForm();
    RECT area{};
    // A hidden or minimised form has no useful place on screen, so the work area stands in for it.
    if (around && around != this && around->HandleAllocated() && around->Visible() &&
        !IsIconic(around->Handle())) {
        GetWindowRect(around->Handle(), &area);
    } else {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    }
    const platform::Rect b = BoundsRect();
    // For an area from 100 to 900 and a form 300 wide this gives 100 + (800 - 300) / 2 = 350.
    int left = area.left + (area.right - area.left - b.Width()) / 2;
    int top = area.top + (area.bottom - area.top - b.Height()) / 2;
    // Kept on the monitor of that place.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromRect(&area, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        // The right and bottom limits are applied first and the left and top last, so a form
        // larger than the work area keeps its upper left corner in view.
        left = std::max<int>(work.left, std::min<int>(left, work.right - b.Width()));
        top = std::max<int>(work.top, std::min<int>(top, work.bottom - b.Height()));
    }
    SetBounds(left, top, b.Width(), b.Height());
}

int TZuForm::ShowModal() {
    platform::Form* main = LiveMainForm();
    auto* zuMain = dynamic_cast<TZuForm*>(main);
    if (zuMain && zuMain != this && zuMain->OnModalStartInfo) zuMain->OnModalStartInfo(this);
    // Clears the result of an earlier run; otherwise the loop would end at once.
    SetModalResult(mrNone);
    // Handle() is evaluated first, so this form's own window is left out of the list. The list is
    // kept to enable just these windows again.
    const std::vector<HWND> disabled = DisableThreadWindows(static_cast<HWND>(Handle()));
    FInModal = true;
    Show();
    if (ActiveControl && ActiveControl->CanFocus())
        ActiveControl->SetFocus();
    else
        SetFocus();
    platform::Application& app = platform::App();
    while (ModalResult() == mrNone) {
        // A hidden form could no longer set a result, so hiding it ends the loop as a cancel, as
        // does the end of the application.
        if (app.Terminated() || !Visible()) {
            SetModalResult(mrCancel);
            break;
        }
        app.HandleMessage();
    }
    FInModal = false;
    // The owner is enabled again before this window goes, so that the system activates it.
    for (HWND w : disabled)
        if (IsWindow(w)) EnableWindow(w, TRUE);
    Hide();
    if (zuMain && zuMain != this && zuMain->OnModalFinishInfo) zuMain->OnModalFinishInfo(this);
    return ModalResult();
}

void TZuForm::AfterShow() {
    if (OnAfterShow) OnAfterShow(this);
}

void TZuForm::AfterFirstShow() {
    if (OnAfterFirstShow) OnAfterFirstShow(this);
}

void TZuForm::WndProc(platform::Message& m) {
    switch (m.Msg) {
        case WM_SHOWWINDOW:
            // WParam is nonzero when the window is being shown. The placing happens here because
            // the window is not yet visible at this point.
            if (m.WParam && !FPlaced) PlaceBeforeShow();
            // LParam is 0 when the show comes from a ShowWindow call and not from the owner being
            // restored. The message is posted, so the events run from the message loop once the
            // show has finished.
            if (m.WParam && m.LParam == 0)
                PostMessageW(static_cast<HWND>(Handle()), CM_ZUAFTERSHOW, 0, 0);
            break;
        case CM_ZUAFTERSHOW: {
            AfterShow();
            if (!FFirstShow) {
                // Set before the event, so showing the form again from within AfterFirstShow does
                // not run it twice.
                FFirstShow = true;
                AfterFirstShow();
            }
            return;
        }
        case CM_ZUSTYLEREQUEST:
            // The answer is sent even without a scheme; the receiver ignores a null one.
            SendMessageW(reinterpret_cast<HWND>(m.WParam), CM_ZUSTYLEANSWER,
                         reinterpret_cast<WPARAM>(FZuveroStyle), 0);
            return;
        case CM_ZUSTYLEANSWER:
            if (m.WParam) {
                FZuveroStyle = reinterpret_cast<TZuveroStyle*>(m.WParam);
                ApplyStyle(FZuveroStyle);
            }
            return;
        case WM_ACTIVATE:
            // The focused control is kept while the form is inactive and given back after.
            if (platform::LoWord(m.WParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                // Only a focus inside this form is remembered; otherwise the previous one is kept.
                // WM_SETFOCUS checks the handle again, since the control may be gone, hidden or
                // disabled by then.
                if (focus && IsChild(static_cast<HWND>(Handle()), focus)) FLastFocus = focus;
            }
            break;
        case WM_SETFOCUS:
            // The form itself got the focus (activated): it goes on to its control.
            if (FLastFocus && IsWindow(FLastFocus) && IsWindowVisible(FLastFocus) &&
                IsWindowEnabled(FLastFocus) && IsChild(static_cast<HWND>(Handle()), FLastFocus)) {
                ::SetFocus(FLastFocus);
                // Returning skips the base class, as the focus has already moved on. The
                // remembered control goes before ActiveControl.
                return;
            }
            if (ActiveControl && ActiveControl->CanFocus()) {
                ActiveControl->SetFocus();
                return;
            }
            break;
        case WM_MOUSEWHEEL:
            // Copied by value, because the message lives only as long as this call; the base class
            // still handles it.
            FXCMWheelMsg = m;
            break;
        case WM_WINDOWPOSCHANGING:
            // The system reads the structure back after this message, so changing it here changes
            // where the window really goes.
            if (FLook.ScreenSnap)
                SnapToWorkArea(*reinterpret_cast<WINDOWPOS*>(m.LParam), FLook.SnapBuffer,
                               BoundsRect());
            break;
        case WM_CLOSE:
            // Closing a modal form ends its loop with mrCancel.
            if (FInModal) {
                // The base class is not called, so the window stays until ShowModal sees the
                // result, enables the other windows and hides it.
                SetModalResult(mrCancel);
                return;
            }
            break;
    }
    platform::Form::WndProc(m);
}

}  // namespace zu
