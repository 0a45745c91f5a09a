/*
 * Runs a field whose button opens a list in a popup window of its own that never takes the
 * activation. Showing the list gives it the mouse capture, so presses anywhere arrive in its
 * window procedure, which sorts them into closing, resizing, scrolling or a press on the rows.
 * Losing the capture closes the list unless FInScrollBar marks the loss as wanted. Opening and
 * closing all go through SetDroppedDown, where flags stop the focus and capture changes they cause
 * from starting a second round. Sizes come from the field and pass through DropDownRect, which
 * fits them to the monitors.
 */
#include <windows.h>

#include "toolkit/controls/ZuCombo.h"
#include "toolkit/controls/ZuComboRules.h"
#include "toolkit/controls/ZuImBtn.h"
#include "toolkit/controls/ZuPanel.h"

#include "platform/ScopeExit.h"
#include "platform/ScopedWin.h"

namespace zu {

// ---- The drop-down window

TCustomZuComboPanel::TCustomZuComboPanel(TCustomZuCombo& combo)
    : platform::Control(nullptr, &combo, u"TCustomZuComboPanel"), FCombo(combo) {
    SetColor(platform::clWhite);
}

TCustomZuComboPanel::~TCustomZuComboPanel() {
    // The combo is not called back from here: FInScrollBar is raised first and stays raised, as
    // the object is ending. The window is destroyed in this destructor, while messages still reach
    // this class's WndProc.
    if (HandleAllocated() && GetCapture() == ExistingHandle()) {
        FInScrollBar = true;  // no closing from the capture loss of a window going away
        ReleaseCapture();
    }
    DestroyHandle();
}

void TCustomZuComboPanel::CreateParams(Params& params) {
    platform::Control::CreateParams(params);
    // WS_VISIBLE goes so that the window can be made and filled while hidden, and ShowAt decides
    // when it appears. Without WS_CHILD its bounds are screen coordinates, which is what
    // DropDownRect delivers.
    params.Style &= ~static_cast<uint32_t>(WS_CHILD | WS_VISIBLE);
    params.Style |= WS_POPUP | WS_BORDER | WS_CLIPCHILDREN;
    params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    // A control that reads right to left has the list's scroll bar on the left.
    if (FCombo.HandleAllocated() && (GetWindowLongPtrW(FCombo.ExistingHandle(), GWL_EXSTYLE) &
                                     (WS_EX_RTLREADING | WS_EX_LAYOUTRTL | WS_EX_LEFTSCROLLBAR)))
        params.ExStyle |= WS_EX_LEFTSCROLLBAR;
}

void TCustomZuComboPanel::PlaceAt(const platform::Rect& r) {
    SetWindowPos(Handle(), HWND_TOPMOST, r.left, r.top, r.Width(), r.Height(), SWP_NOACTIVATE);
    SetBounds(r.left, r.top, r.Width(), r.Height());
}

void TCustomZuComboPanel::ShowAt(const platform::Rect& r) {
    // The screen under the list is kept and put back on closing instead of being repainted
    // (the class is the drop-down's alone).
    const ULONG_PTR classStyle = GetClassLongPtrW(Handle(), GCL_STYLE);
    if (!(classStyle & CS_SAVEBITS))
        SetClassLongPtrW(Handle(), GCL_STYLE, static_cast<LONG_PTR>(classStyle | CS_SAVEBITS));
    PlaceAt(r);
    ShowWindow(Handle(), SW_SHOWNOACTIVATE);
    // Comes after ShowWindow because Recapture does nothing for a window that is not visible, and
    // without the capture a press outside would not close the list.
    Recapture();
}

void TCustomZuComboPanel::Hide() {
    if (!HandleAllocated()) return;
    // Releasing the capture sends WM_CAPTURECHANGED at once, within the call. The flag makes
    // WndProc take it as wanted and not as a reason to close.
    if (GetCapture() == ExistingHandle()) {
        FInScrollBar = true;
        ReleaseCapture();
        FInScrollBar = false;
    }
    ShowWindow(ExistingHandle(), SW_HIDE);
}

void TCustomZuComboPanel::Recapture() {
    if (HandleAllocated() && IsWindowVisible(ExistingHandle())) SetCapture(ExistingHandle());
}

void TCustomZuComboPanel::Paint(platform::Canvas& canvas) {
    canvas.SetBrush(platform::clWhite);
    canvas.FillRect(ClientRect());
}

// Under capture the point can lie anywhere on the screen, so it is tested against the whole
// window: rows, border, scroll bar and grip strip. The right and bottom edges are outside.
bool TCustomZuComboPanel::InsideWindow(platform::Point client) const {
    RECT window{};
    GetWindowRect(ExistingHandle(), &window);
    const platform::Point screen = ClientToScreen(client);
    return screen.X >= window.left && screen.X < window.right && screen.Y >= window.top &&
           screen.Y < window.bottom;
}

void TCustomZuComboPanel::ScrollBarPress(platform::Message& m, platform::Point client) {
    // The scroll bar is the window's own (non-client): the system's loop needs the mouse.
    const platform::Point screen = ClientToScreen(client);
    // Mouse messages carry coordinates as 16-bit signed words, so a negative position on a monitor
    // left of or above the main one survives the packing.
    const LPARAM at = MAKELPARAM(screen.X, screen.Y);
    const LRESULT hit = SendMessageW(ExistingHandle(), WM_NCHITTEST, 0, at);
    FInScrollBar = true;
    ReleaseCapture();
    // This call returns only when the system's tracking loop ends, that is, when the button is let
    // go. FInScrollBar must therefore stay raised across it, and the capture is taken back
    // afterwards so that outside presses close the list again.
    SendMessageW(ExistingHandle(), WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), at);
    FInScrollBar = false;
    Recapture();
    m.Result = 0;
}

// ---- The size grip

bool TCustomZuComboPanel::HasSizeGrip() const {
    return FCombo.DropDownHeightStyle() != dssAuto || FCombo.DropDownWidthStyle() != dssAuto;
}

// Zero stands for no strip; the callers test it before they paint or hit-test the grip.
int TCustomZuComboPanel::GripStripHeight() const {
    return HasSizeGrip() ? GetSystemMetrics(SM_CYHSCROLL) : 0;
}

platform::Rect TCustomZuComboPanel::GripStripScreenRect() const {
    RECT window{};
    GetWindowRect(ExistingHandle(), &window);
    const int border = GetSystemMetrics(SM_CXBORDER);
    // The strip begins where the client area ends, because WM_NCCALCSIZE cut it off there. With a
    // window from x 100 to 300, a border of 1, the client top at y 51, a client height of 128 and
    // a strip of 17, the result is 101, 179, 299, 196.
    const int top = ClientToScreen({0, 0}).Y + ClientRect().Height();
    return {static_cast<int>(window.left) + border, top, static_cast<int>(window.right) - border,
            top + GripStripHeight()};
}

platform::Rect TCustomZuComboPanel::GripScreenRect() const {
    platform::Rect r = GripStripScreenRect();
    // The grip is the right end of the strip, one scroll bar wide; the maximum keeps it inside a
    // window narrower than that.
    r.left = std::max(r.left, r.right - GetSystemMetrics(SM_CXVSCROLL));
    return r;
}

void TCustomZuComboPanel::PaintGripStrip() {
    if (GripStripHeight() == 0) return;
    RECT window{};
    GetWindowRect(ExistingHandle(), &window);
    // A window DC has its origin at the window's top left corner and not at the client area's, so
    // screen rectangles are shifted by the window position.
    auto local = [&](const platform::Rect& r) {
        return RECT{r.left - window.left, r.top - window.top, r.right - window.left,
                    r.bottom - window.top};
    };
    const platform::ScopedGetWindowDC dc(ExistingHandle());
    if (!dc) return;
    const RECT strip = local(GripStripScreenRect());
    const platform::ScopedBrush brush(CreateSolidBrush(FCombo.GetColor()));
    FillRect(dc.Get(), &strip, brush.Get());
    RECT grip = local(GripScreenRect());
    DrawFrameControl(dc.Get(), &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

void TCustomZuComboPanel::SizeBy(platform::Point screen) {
    const platform::Rect r = BoundsRect();
    // The size is reckoned from where the drag began and not from the last move, so holding at the
    // minimum and coming back loses nothing. A start width of 200 with the mouse gone from x 500
    // to 530 gives 230.
    int width = FSizeStart.Cx + screen.X - FSizeFrom.X;
    int height = FSizeStart.Cy + screen.Y - FSizeFrom.Y;
    // An automatic dimension stays as it is; the smallest list still shows its scroll bar.
    if (FCombo.DropDownWidthStyle() == dssAuto) width = FSizeStart.Cx;
    if (FCombo.DropDownHeightStyle() == dssAuto) height = FSizeStart.Cy;
    width = std::max(width, GetSystemMetrics(SM_CXVSCROLL) + 2);
    height = std::max(height, GetSystemMetrics(SM_CYHSCROLL) + 2);
    if (width == r.Width() && height == r.Height()) return;
    PlaceAt({r.left, r.top, r.left + width, r.top + height});
    GripSizing();
}

void TCustomZuComboPanel::EndSizing() {
    FSizing = false;
    ::SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    // Both sizes must be read before the setters run. SetDropDownHeight places the window again
    // with the width stored earlier, so a width read after it would no longer be the dragged one.
    // The setters ignore an automatic dimension.
    const platform::Rect r = BoundsRect();
    FCombo.SetDropDownHeight(r.Height());
    FCombo.SetDropDownWidth(r.Width());
    GripSized();
}

bool TCustomZuComboPanel::MouseMessage(platform::Message& m) {
    // The words are read as signed because captured points left of or above the client area are
    // negative: a low word of 0xFFF6 is x -10, not 65526.
    const platform::Point p{platform::SignedLoWord(static_cast<uintptr_t>(m.LParam)),
                            platform::SignedHiWord(static_cast<uintptr_t>(m.LParam))};
    const platform::Rect client = ClientRect();
    const platform::Point screen = ClientToScreen(p);
    const bool onGrip = GripStripHeight() > 0 && GripScreenRect().Contains(screen);
    switch (m.Msg) {
        case WM_MOUSEMOVE:
            if (FSizing) {
                SizeBy(screen);
                return true;
            }
            // The mouse is held: no WM_SETCURSOR comes, so the grip shows its cursor itself.
            if (GripStripHeight() > 0)
                ::SetCursor(LoadCursorW(nullptr, onGrip ? IDC_SIZENWSE : IDC_ARROW));
            PointerMoved(p);
            return true;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (!InsideWindow(p)) {
                FCombo.SetDroppedDown(false);
            } else if (GripStripHeight() > 0 && GripStripScreenRect().Contains(screen)) {
                if (onGrip && CanResizeNow()) {
                    FSizing = true;
                    FSizeFrom = screen;
                    FSizeStart = {BoundsRect().Width(), BoundsRect().Height()};
                }
            } else if (!client.Contains(p)) {
                ScrollBarPress(m, p);
            } else {
                FLeftDown = true;
                LeftPressed(p);
            }
            return true;
        case WM_LBUTTONUP:
            if (FSizing) {
                EndSizing();
                return true;
            }
            // A release counts only if its press was on the rows; one whose press began elsewhere
            // is swallowed. The flag drops before LeftReleased, so it is settled whatever that
            // call does.
            if (FLeftDown) {
                FLeftDown = false;
                LeftReleased(p);
            }
            return true;
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            if (!InsideWindow(p)) FCombo.SetDroppedDown(false);
            return true;
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            return true;
    }
    return false;
}

void TCustomZuComboPanel::WndProc(platform::Message& m) {
    switch (m.Msg) {
        case WM_MOUSEACTIVATE:
            // A click on the list is still delivered, but the window with the field stays active.
            m.Result = MA_NOACTIVATE;
            return;
        case WM_SYSCOMMAND:
            // The system uses the low four bits of the command itself, so they are masked off.
            // Swallowing SC_KEYMENU keeps the Alt key from starting a menu loop that would take
            // the capture.
            if ((m.WParam & 0xFFF0) == SC_KEYMENU) {
                m.Result = 0;
                return;
            }
            break;
        case WM_CAPTURECHANGED:
            FSizing = false;
            // Another window took the mouse, so outside presses would no longer be seen and the
            // list closes. A size drag under way is dropped without storing its size in the combo.
            if (!FInScrollBar && FCombo.DroppedDown()) FCombo.SetDroppedDown(false);
            m.Result = 0;
            return;
        case WM_NCCALCSIZE: {
            // The inherited handling first takes off the border and the scroll bar; the strip then
            // comes off what is left. The maximum keeps the client height from going negative in a
            // very low window.
            platform::Control::WndProc(m);
            // The grip's strip lies under the rows and the scroll bar.
            RECT* client = m.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(m.LParam)->rgrc[0]
                                    : reinterpret_cast<RECT*>(m.LParam);
            client->bottom = std::max(client->top, client->bottom - GripStripHeight());
            return;
        }
        case WM_NCPAINT:
            platform::Control::WndProc(m);
            PaintGripStrip();
            return;
        case WM_MOUSEWHEEL:
            WheelTurned(static_cast<int16_t>(HIWORD(m.WParam)));
            m.Result = 0;
            return;
        case WM_VSCROLL:
            Scrolled(LOWORD(m.WParam), static_cast<int16_t>(HIWORD(m.WParam)));
            m.Result = 0;
            return;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            if (MouseMessage(m)) {
                m.Result = 0;
                return;
            }
            break;
    }
    platform::Control::WndProc(m);
}

// ---- TCustomZuCombo

TCustomZuCombo::TCustomZuCombo(platform::Component* owner, platform::Window* parent,
                               std::u16string className)
    : TCustomZuButtonEdit(owner, parent, std::move(className)) {
    FDropDownWidth = BoundsRect().Width();
    CreateButtons();
}

TCustomZuCombo::~TCustomZuCombo() {
    // The panel holds a reference to this combo, so it goes first, while the combo's members still
    // exist.
    FDropDownPanel.reset();
}

TTimerZuImBtn* TCustomZuCombo::CreateButton(platform::Window* parent) {
    auto* button = new TTimerZuImBtnComboOpen(this, parent);
    button->SetTimeBtnState(tbCannotHaveFocus | tbComboStyleClicks);
    // A press on the button of an open list only closes it (and does not open it again).
    button->OnBeforeSetFocus = [this](platform::Component*, bool& veto) {
        // The veto is unconditional, so the button never takes the focus from the edit, whether or
        // not a list was open.
        veto = true;
        if (DroppedDown()) SetDroppedDown(false);
    };
    return button;
}

std::unique_ptr<TCustomZuComboPanel> TCustomZuCombo::CreateDropDownPanel() {
    return std::make_unique<TCustomZuComboPanel>(*this);
}

void TCustomZuCombo::SetDropDownCount(int value) {
    FDropDownCount = value;
    // A new count also replaces a height set before, for example by dragging the grip: 10 rows of
    // 16 pixels store 160.
    FDropDownHeight = value * FItemHeight;
    if (FDDPVisible && FDropDownPanel) DropDownSizeChanged();
}

void TCustomZuCombo::DropDownSizeChanged() {
    FDropDownPanel->PlaceAt(DropDownRect(DropDownDestHeight()));
}

void TCustomZuCombo::SetItemHeight(int value) {
    FItemHeight = std::max(1, value);
}

int TCustomZuCombo::DropDownHeight() const {
    // With automatic height, 8 rows of 16 pixels give 8 * 16 + 2 = 130, and the stored height is
    // not looked at.
    return FDDPHStyle == dssAuto ? FItemHeight * FDropDownCount + 2 : FDropDownHeight;
}

void TCustomZuCombo::SetDropDownHeight(int value) {
    if (FDDPHStyle == dssAuto) return;
    FDropDownHeight = value;
    if (FDDPVisible && FDropDownPanel) FDropDownPanel->PlaceAt(DropDownRect(value));
}

int TCustomZuCombo::DropDownWidth() const {
    return FDDPWStyle == dssAuto ? SubComponentWidth() : FDropDownWidth;
}

void TCustomZuCombo::SetDropDownWidth(int value) {
    if (FDDPWStyle == dssAuto) return;
    FDropDownWidth = value;
    if (FDDPVisible && FDropDownPanel)
        FDropDownPanel->PlaceAt(DropDownRect(FDropDownPanel->BoundsRect().Height()));
}

void TCustomZuCombo::ChangeScale(int m, int d) {
    TCustomZuButtonEdit::ChangeScale(m, d);
    // MulDiv rounds to the nearest whole number: a row of 17 pixels scaled by 120/96 is 21.25 and
    // becomes 21.
    FItemHeight = MulDiv(FItemHeight, m, d);
    FDropDownHeight = MulDiv(FDropDownHeight, m, d);
    FDropDownWidth = MulDiv(FDropDownWidth, m, d);
}

platform::Rect TCustomZuCombo::EditPartScreenRect() const {
    // The edit part: the client area widened by the field's frame (the label lies outside it).
    const platform::Point origin = ClientToScreen({0, 0});
    const platform::Rect client = ClientRect();
    const int width = SubComponentWidth();
    const int height = SubComponentHeight();
    // The frame is half of what the field is higher than its client area, and the same value
    // serves for the left side. A height of 24 over a client height of 20 gives 2, so a client
    // origin at 102, 52 puts the corner at 100, 50.
    const int border = (height - client.Height()) / 2;
    return {origin.X - border, origin.Y - border, origin.X - border + width,
            origin.Y - border + height};
}

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // A monitor that gives no information is left out, and TRUE goes on to the next one. cbSize
    // must be set before the call or it fails.
    if (GetMonitorInfoW(monitor, &info)) {
        auto* list = reinterpret_cast<std::vector<TZuMonitorArea>*>(data);
        const RECT& m = info.rcMonitor;
        const RECT& w = info.rcWork;
        list->push_back({{m.left, m.top, m.right, m.bottom}, {w.left, w.top, w.right, w.bottom}});
    }
    return TRUE;
}

std::vector<TZuMonitorArea> Monitors() {
    std::vector<TZuMonitorArea> monitors;
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

}  // namespace

platform::Rect TCustomZuCombo::DropDownRect(int height) {
    const TZuDropDownPlacement placement =
        PlaceDropDown(EditPartScreenRect(), DropDownWidth(), height, FDDPAlign, Monitors());
    // Besides giving the rectangle, this records on which side of the field the list falls. The
    // monitors are listed anew each time, so a changed desktop counts at the next placement.
    FDroppingToBottom = placement.DroppingToBottom;
    return placement.Rect;
}

void TCustomZuCombo::SetDroppedDown(bool value) {
    if (value)
        ShowDropDownPanel();
    else
        HideDropDownPanel();
}

void TCustomZuCombo::ShowDropDownPanel() {
    if (FDDPVisible || FShowingDropDownPanel || ReadOnly() || !HandleAllocated()) return;
    const auto showing = platform::RaiseForScope(FShowingDropDownPanel);
    // Each opening makes a new panel; the one from the last opening has only been hidden until
    // now.
    FDropDownPanel.reset();
    FDropDownPanel = CreateDropDownPanel();
    FDropDownPanel->Handle();
    // Raised before PrepareDropDown, so a size set in there already reaches the new panel. The
    // height is asked for only afterwards, when the preparations are done.
    FDDPVisible = true;
    PrepareDropDown();
    Invalidate();
    const int height = DropDownDestHeight();
    SelectAll();
    ShowDropDown(DropDownRect(height));
    if (OnDropDown && !Quiet()) OnDropDown(this);
    ButtonPanel().SetShowHint(false);
    Button1().SetShowHint(false);
}

void TCustomZuCombo::ShowDropDown(const platform::Rect& screen) {
    FDropDownPanel->ShowAt(screen);
}

void TCustomZuCombo::HideDropDownPanel() {
    if (!FDDPVisible || FHidingDropDownPanel) return;
    const auto hiding = platform::RaiseForScope(FHidingDropDownPanel);
    // Lowered before the window is hidden, so that any SetDroppedDown(false) coming from the steps
    // below ends at the first test.
    FDDPVisible = false;
    Invalidate();
    // The panel is hidden and not destroyed, because closing often starts in its own mouse
    // handling, which returns into the object afterwards.
    if (FDropDownPanel) FDropDownPanel->Hide();
    DropDownClosed();
    if (!Destroying()) {
        SelectAll();
        HWND root = GetAncestor(ExistingHandle(), GA_ROOT);
        // Focus is taken back only when the top-level window is visible and enabled, so closing
        // does not pull it from, say, a modal dialog that disabled this window.
        if (CanFocus() && !Focused() && IsWindowVisible(root) && IsWindowEnabled(root)) SetFocus();
    }
    if (OnCloseUp && !Quiet()) OnCloseUp(this);
    ButtonPanel().SetShowHint(true);
    Button1().SetShowHint(true);
}

void TCustomZuCombo::ButtonOperation() {
    if (DroppedDown()) {
        SetDroppedDown(false);
        return;
    }
    if (!Focused() && CanFocus()) SetFocus();
    SetDroppedDown(true);
    // Opening can be refused, for example when the field is read-only, and then the inherited
    // operation does not run.
    if (DroppedDown()) TCustomZuButtonEdit::ButtonOperation();
}

void TCustomZuCombo::FocusLeft() {
    TCustomZuButtonEdit::FocusLeft();
    if (FShowingDropDownPanel || FHidingDropDownPanel) return;
    HWND to = GetFocus();
    // Focus that goes to the list or to a window inside it has not left the combo, so the list
    // stays open.
    if (FDropDownPanel && FDropDownPanel->HandleAllocated() &&
        (to == FDropDownPanel->ExistingHandle() || IsChild(FDropDownPanel->ExistingHandle(), to)))
        return;
    SetDroppedDown(false);
}

void TCustomZuCombo::WndProc(platform::Message& m) {
    switch (m.Msg) {
        case WM_SETTINGCHANGE:
        case WM_DISPLAYCHANGE:
            FMSTSCHappend = true;
            break;
        case WM_CANCELMODE:
            // The system sends this when a modal state begins, such as a dialog opening; the list
            // gives up the mouse and the message still goes on to the base.
            SetDroppedDown(false);
            break;
    }
    TCustomZuButtonEdit::WndProc(m);
}

}  // namespace zu
