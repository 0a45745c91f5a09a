#include "platform/Control.h"

#include <windowsx.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Menu.h"
#include "platform/ScopedWin.h"
#include "platform/ScreenCursor.h"
#include "platform/WinText.h"

namespace platform {

namespace {

constexpr UINT_PTR kHintShowTimer = 1;
constexpr UINT_PTR kHintHideTimer = 2;
constexpr UINT kHintPause = 500;

// ---- The platform's own hint window: a tool-tip coloured popup with the text as written.

class PlainHintWindow : public HintWindow {
public:
    ~PlainHintWindow() override = default;

    void ActivateHint(const HintInfo& info) override {
        if (!window_) Create();
        if (!window_) return;
        SetWindowTextW(window_.Get(), W(info.Text));
        const Size size = Measure(info.Text);
        SetWindowPos(window_.Get(), HWND_TOPMOST, info.ScreenPos.X, info.ScreenPos.Y, size.Cx,
                     size.Cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        InvalidateRect(window_.Get(), nullptr, TRUE);
    }
    void ReleaseHint() override {
        if (window_) ShowWindow(window_.Get(), SW_HIDE);
    }
    bool Showing() const override { return window_ && IsWindowVisible(window_.Get()); }
    WindowHandle Handle() const override { return window_.Get(); }

private:
    static HFONT HintFont() {
        static ScopedFont font = [] {
            NONCLIENTMETRICSW metrics{};
            metrics.cbSize = sizeof metrics;
            SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
            return ScopedFont(CreateFontIndirectW(&metrics.lfStatusFont));
        }();
        return font.Get();
    }
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_NCHITTEST) return HTTRANSPARENT;
        if (msg != WM_PAINT) return DefWindowProcW(hwnd, msg, wParam, lParam);
        // The font goes back into the device context before the paint gives it up.
        const ScopedPaint paint(hwnd);
        HDC dc = paint.Get();
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, GetSysColorBrush(COLOR_INFOBK));
        FrameRect(dc, &r, GetSysColorBrush(COLOR_INFOTEXT));
        InflateRect(&r, -3, -2);
        const ScopedSelect font(dc, HintFont());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        wchar_t text[1024];
        const int n = GetWindowTextW(hwnd, text, 1024);
        DrawTextW(dc, text, n, &r, DT_NOPREFIX | DT_LEFT | DT_TOP);
        return 0;
    }
    void Create() {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"THintWindow";
        RegisterClassExW(&wc);  // a second registration fails harmlessly
        window_.Reset(CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE,
                                      L"THintWindow", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr));
    }
    Size Measure(const std::u16string& text) const {
        ScopedGetDC screen(nullptr);
        ScopedSelect font(screen.Get(), HintFont());
        RECT r{0, 0, 0, 0};
        DrawTextW(screen.Get(), W(text), static_cast<int>(text.size()), &r,
                  DT_NOPREFIX | DT_CALCRECT);
        return {r.right + 8, r.bottom + 4};
    }

    ScopedWindow window_;
};

// ---- The hint machinery: shows the hint of the control under the pointer after a pause and
// hides it after the application's hide pause, when the pointer leaves or a button is pressed.

class HintManager {
public:
    static HintManager& Instance() {
        static HintManager manager;
        return manager;
    }

    // Hides the old hint and stops the timers before dropping its window. The next Show builds one
    // from the new factory, or a PlainHintWindow when the factory is empty.
    void SetWindowClass(HintWindowClass windowClass) {
        Cancel();
        window_.reset();
        windowClass_ = std::move(windowClass);
    }
    bool Custom() const { return static_cast<bool>(windowClass_); }
    HintWindow* Window() const { return window_.get(); }

    // Moves within the same control return early, so the pause runs from entering the control and
    // not from the last movement. A null control, or one without ShowHint, only cancels the
    // previous hint.
    void MouseMoved(Control* control) {
        if (control == control_) return;
        Cancel();
        control_ = control;
        if (control && control->ShowHint())
            SetTimer(timers_.Handle(), kHintShowTimer, kHintPause, nullptr);
    }
    // Clearing control_ also lets the next move over the same control start a fresh pause, as
    // happens after a button press.
    void Cancel() {
        KillTimer(timers_.Handle(), kHintShowTimer);
        KillTimer(timers_.Handle(), kHintHideTimer);
        if (window_) window_->ReleaseHint();
        control_ = nullptr;
    }
    // Show asks the control for its text again, places the hint at the current cursor position and
    // restarts the hide pause. A hint that is not on screen is left alone.
    void Refresh(Control* control) {
        if (control_ == control && window_ && window_->Showing()) Show();
    }
    // Must run before a control is freed: control_ is a plain pointer, and a pending show timer
    // would follow it.
    void Forget(Control* control) {
        if (control_ == control) Cancel();
    }

private:
    HintManager()
        : timers_([this](Message& m) {
              if (m.Msg != WM_TIMER) return false;
              OnTimer(m.WParam);
              return true;
          }) {}

    // System timers repeat until killed, so the timer is stopped first to make it fire once. After
    // the hide timer control_ stays set, which keeps MouseMoved from bringing the hint back while
    // the pointer remains on the control.
    void OnTimer(uintptr_t id) {
        KillTimer(timers_.Handle(), id);
        if (id == kHintHideTimer) {
            if (window_) window_->ReleaseHint();
            return;
        }
        Show();
    }
    void Show();

    UtilWindow timers_;
    HintWindowClass windowClass_;
    std::unique_ptr<HintWindow> window_;
    Control* control_ = nullptr;
};

HCURSOR SystemCursor(Cursor cursor) {
    switch (cursor) {
        case Cursor::HandPoint:
            return LoadCursorW(nullptr, IDC_HAND);
        case Cursor::IBeam:
            return LoadCursorW(nullptr, IDC_IBEAM);
        default:
            return LoadCursorW(nullptr, IDC_ARROW);
    }
}

// Mouse messages carry Shift, Ctrl and the buttons in their key flags but not Alt, which is
// therefore read from the keyboard state. MK_SHIFT with MK_LBUTTON gives ssShift | ssLeft.
uint32_t ShiftFromKeys(WPARAM keys) {
    uint32_t shift = 0;
    if (keys & MK_SHIFT) shift |= ssShift;
    if (keys & MK_CONTROL) shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    if (keys & MK_LBUTTON) shift |= ssLeft;
    if (keys & MK_RBUTTON) shift |= ssRight;
    if (keys & MK_MBUTTON) shift |= ssMiddle;
    return shift;
}

}  // namespace

// The control the pointer is over, so that leaving it is reported before entering the next one
// (the system posts the leave notification, which may come after the next control's first move).
static Control* gPointerControl = nullptr;

struct ControlAccess {
    static bool HintInfoAt(Control& control, Point screen, HintInfo& info) {
        info.Control = &control;
        return control.GetHintInfo(control.ScreenToClient(screen), info);
    }
    static bool FollowsParentColor(const Control& control) { return control.FollowsParentColor(); }
    static void ParentColorChanged(Control& control) { control.ParentColorChanged(); }
    static void FocusWithinChanged(Control& control, bool entered) {
        control.FocusWithinChanged(entered);
    }
};

void HintManager::Show() {
    if (!control_ || !control_->HandleAllocated()) return;
    POINT cursor;
    // The pointer may have moved on, or another window may cover the control, since the timer was
    // started; in both cases no hint is shown.
    if (!GetCursorPos(&cursor) || WindowFromPoint(cursor) != control_->Handle()) return;
    HintInfo info;
    if (!ControlAccess::HintInfoAt(*control_, {cursor.x, cursor.y}, info) || info.Text.empty())
        return;
    if (!window_) window_ = windowClass_ ? windowClass_() : std::make_unique<PlainHintWindow>();
    window_->ActivateHint(info);
    // A pause of zero or less in the hint info means the application's own value. Setting a timer
    // under an id already in use replaces it, so a refreshed hint gets the full pause again.
    const int pause = info.HidePause > 0 ? info.HidePause : App().HintHidePause();
    SetTimer(timers_.Handle(), kHintHideTimer, static_cast<UINT>(pause), nullptr);
}

void SetHintWindowClass(HintWindowClass windowClass) {
    HintManager::Instance().SetWindowClass(std::move(windowClass));
}

bool CustomHintWindowInstalled() {
    return HintManager::Instance().Custom();
}

void CancelHint() {
    HintManager::Instance().Cancel();
}

void RefreshHint(Control& control) {
    HintManager::Instance().Refresh(&control);
}

HintWindow* CurrentHintWindow() {
    return HintManager::Instance().Window();
}

// ---- Control

Control::Control(Component* owner, Window* parent, std::u16string className)
    : Window(owner, Params{std::move(className), 0, 0, nullptr, {}}), parent_(parent) {
    if (parent_) parent_->AddChild(this);
}

Control::~Control() {
    SetPopupMenu(nullptr);
    if (gPointerControl == this) gPointerControl = nullptr;
    HintManager::Instance().Forget(this);
    DestroyHandle();
    if (parent_) parent_->RemoveChild(this);
}

// Returns null for a null handle and for a window of another process, whose handle is not looked
// up at all.
Window* Control::WindowFromHandle(WindowHandle handle) {
    if (!handle) return nullptr;
    DWORD process = 0;
    GetWindowThreadProcessId(handle, &process);
    if (process != GetCurrentProcessId()) return nullptr;
    return Window::FromHandle(handle);
}

Control* Control::FromHandle(WindowHandle handle) {
    return dynamic_cast<Control*>(WindowFromHandle(handle));
}

void Control::CreateParams(Params& params) {
    params.Parent = parent_ ? parent_->Handle() : nullptr;
    params.Style |= WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE;
    // SetEnabled only records the value while there is no window; it takes effect here when the
    // window is created.
    if (!enabled_) params.Style |= WS_DISABLED;
}

void Control::SetAlign(Align align) {
    if (align == align_) return;
    align_ = align;
    if (parent_) AlignChildren(*parent_);
}

void Control::AlignChildren(Window& parent) {
    if (!parent.HandleAllocated()) return;
    Rect area = parent.ClientRect();
    parent.AdjustClientRect(area);
    auto place = [&](Align which) {
        for (Window* w : parent.Children()) {
            auto* c = dynamic_cast<Control*>(w);
            if (!c || c->align_ != which) continue;
            const Rect b = c->BoundsRect();
            switch (which) {
                case Align::Top:
                    c->SetBounds(area.left, area.top, area.Width(), b.Height());
                    area.top += b.Height();
                    break;
                case Align::Bottom:
                    c->SetBounds(area.left, area.bottom - b.Height(), area.Width(), b.Height());
                    area.bottom -= b.Height();
                    break;
                case Align::Left:
                    c->SetBounds(area.left, area.top, b.Width(), area.Height());
                    area.left += b.Width();
                    break;
                case Align::Right:
                    c->SetBounds(area.right - b.Width(), area.top, b.Width(), area.Height());
                    area.right -= b.Width();
                    break;
                case Align::Client:
                    c->SetBounds(area.left, area.top, area.Width(), area.Height());
                    break;
                case Align::Custom:
                    if (auto* owner = dynamic_cast<Control*>(&parent)) {
                        Rect bounds = b;
                        owner->CustomAlignPosition(*c, bounds, area);
                        if (bounds != b)
                            c->SetBounds(bounds.left, bounds.top, bounds.Width(), bounds.Height());
                    }
                    break;
                case Align::None:
                    break;
            }
        }
    };
    for (Align a :
         {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client, Align::Custom})
        place(a);
}

// Searches depth first, offering the character to a control before its children. The first one
// that returns true ends the search, so the order of Children() decides between two takers.
bool Control::DispatchDialogChar(Window& root, char16_t ch, uint32_t shift) {
    for (Window* w : root.Children()) {
        auto* c = dynamic_cast<Control*>(w);
        if (c && c->DialogChar(ch, shift)) return true;
        if (DispatchDialogChar(*w, ch, shift)) return true;
    }
    return false;
}

bool Control::DispatchDialogKey(Window& root, uint16_t key, uint32_t shift) {
    for (Window* w : root.Children()) {
        auto* c = dynamic_cast<Control*>(w);
        // A disabled control is not offered the key, but the search still goes on into its
        // children.
        if (c && c->Enabled() && c->DialogKey(key, shift)) return true;
        if (DispatchDialogKey(*w, key, shift)) return true;
    }
    return false;
}

void Control::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // EnableWindow sends WM_ENABLE before it returns, and WndProc then stores the same value in
    // enabled_.
    if (HandleAllocated()) EnableWindow(Handle(), enabled);
    EnabledChanged();
}

namespace {

// The colour a window gives the controls that take its colour: a control's background, a
// form's face.
Color ParentFace(Window* parent) {
    if (auto* p = dynamic_cast<Control*>(parent)) return p->BackgroundColor();
    if (auto* form = dynamic_cast<Form*>(parent)) return form->GetColor();
    return clBtnFace;
}

// The focus moved into `control` (entered) from `other`, or out of it to `other`: every control
// from it up to the top that `other` does not lie in has it come in or go out.
void FocusCrossed(Control& control, HWND other, bool entered) {
    for (Window* w = &control; auto* c = dynamic_cast<Control*>(w); w = c->Parent()) {
        const HWND h = c->ExistingHandle();
        if (other && (other == h || IsChild(h, other))) break;
        ControlAccess::FocusWithinChanged(*c, entered);
    }
}

}  // namespace

void NotifyParentColorChildren(Window& window) {
    for (Window* w : window.Children()) {
        auto* child = dynamic_cast<Control*>(w);
        if (!child || !ControlAccess::FollowsParentColor(*child)) continue;
        ControlAccess::ParentColorChanged(*child);
        NotifyParentColorChildren(*child);
    }
}

void Control::SetColor(Color color) {
    const bool wasParents = parentColor_;
    parentColor_ = false;
    if (color == color_ && !wasParents) return;
    color_ = color;
    ColorChanged();
    NotifyParentColorChildren(*this);
}

void Control::SetParentColor(bool value) {
    if (value == parentColor_) return;
    parentColor_ = value;
    ColorChanged();
    NotifyParentColorChildren(*this);
}

Color Control::BackgroundColor() const {
    if (parentColor_) return ParentFace(parent_);
    return color_;
}

void Control::SetCursor(Cursor cursor) {
    if (cursor == cursor_) return;
    cursor_ = cursor;
    // Applied at once only while the pointer is inside; otherwise the next WM_SETCURSOR picks up
    // the new value.
    if (mouseInside_ && HandleAllocated()) ::SetCursor(SystemCursor(cursor_));
}

void Control::SetHintText(const std::u16string& hint) {
    hint_ = hint;
}

void Control::SetPopupMenu(PopupMenu* menu) {
    if (menu == popupMenu_) return;
    if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = menu;
    if (menu) menu->FreeNotification(this);
}

void Control::Notification(Component* component, Operation operation) {
    Window::Notification(component, operation);
    if (operation == Operation::Remove && component == popupMenu_) popupMenu_ = nullptr;
}

void Control::ContextPopup(Point screenPos, bool& handled) {
    if (OnContextPopup) {
        Point client = screenPos;
        if (screenPos.X != -1 || screenPos.Y != -1) client = ScreenToClient(screenPos);
        OnContextPopup(this, client, handled);
        if (handled) return;
    }
    if (!popupMenu_) return;
    if (screenPos.X == -1 && screenPos.Y == -1)
        screenPos = ClientToScreen({0, ClientRect().bottom});
    popupMenu_->Popup(GetAncestor(ExistingHandle(), GA_ROOT), screenPos);
    handled = true;
}

bool Control::CanFocus() const {
    // IsWindowVisible also takes the ancestors into account, so a control on a hidden form cannot
    // take the focus.
    return HandleAllocated() && IsWindowVisible(ExistingHandle()) &&
           IsWindowEnabled(ExistingHandle());
}

void Control::Repaint() {
    if (!HandleAllocated()) return;
    Invalidate();
    // UpdateWindow sends WM_PAINT directly, so the painting is finished when Repaint returns.
    UpdateWindow(Handle());
}

Point Control::MousePos() const {
    POINT p;
    if (!GetCursorPos(&p)) return {};
    return ScreenToClient({p.x, p.y});
}

// What a control shows below a transparent child is what it paints itself there: its own
// background and its painting, drawn off screen with the child's place as the origin.
void Control::PaintChildBackground(Control& child, Canvas& canvas, const Rect& rect) {
    if (rect.IsEmpty()) return;
    POINT origin{0, 0};
    if (child.HandleAllocated() && HandleAllocated())
        MapWindowPoints(child.ExistingHandle(), ExistingHandle(), &origin, 1);
    const Rect client = ClientRect();
    MemoryCanvas below(rect.Width(), rect.Height());
    SetViewportOrgEx(below.Handle(), -(origin.x + rect.left), -(origin.y + rect.top), nullptr);
    below.SetBrush(BackgroundColor());  // what a control that paints nothing shows
    below.FillRect(client);
    PaintBackground(below, client);
    Paint(below);
    SetViewportOrgEx(below.Handle(), 0, 0, nullptr);
    BitBlt(canvas.Handle(), rect.left, rect.top, rect.Width(), rect.Height(), below.Handle(), 0, 0,
           SRCCOPY);
}

void Control::PaintBackground(Canvas& canvas, const Rect& rect) {
    if (Opaque()) return;
    if (auto* p = dynamic_cast<Control*>(parent_)) {
        p->PaintChildBackground(*this, canvas, rect);
        return;
    }
    canvas.SetBrush(ParentFace(parent_));
    canvas.FillRect(rect);
}

bool Control::GetHintInfo(Point clientPos, HintInfo& info) {
    // A control without a hint of its own shows its parent's, so that the parts a control is
    // made of (a combo box's button) show the whole control's hint.
    if (hint_.empty())
        if (auto* parent = dynamic_cast<Control*>(parent_))
            return parent->GetHintInfo(parent->ScreenToClient(ClientToScreen(clientPos)), info);
    const size_t bar = hint_.find(u'|');
    info.Text = bar == std::u16string::npos ? hint_ : hint_.substr(0, bar);
    const Point screen = ClientToScreen(clientPos);
    info.ScreenPos = {screen.X, screen.Y + GetSystemMetrics(SM_CYCURSOR) * 2 / 3};
    return !info.Text.empty();
}

void Control::MouseDown(MouseButton button, uint32_t shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void Control::MouseUp(MouseButton button, uint32_t shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void Control::MouseMove(uint32_t shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void Control::Click() {
    if (OnClick) OnClick(this);
}

void Control::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void Control::HandlePaint() {
    std::exception_ptr failure;
    {
        // Given back however the painting ends: a paint left open would be asked for again and
        // again, and its failure with it.
        const ScopedPaint paint(static_cast<HWND>(ExistingHandle()));
        const Rect client = ClientRect();
        try {
            if (!client.IsEmpty()) {
                MemoryCanvas buffer(client.Width(), client.Height());
                PaintBackground(buffer, client);
                Paint(buffer);
                BitBlt(paint.Get(), 0, 0, client.Width(), client.Height(), buffer.Handle(), 0, 0,
                       SRCCOPY);
            }
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // What is missing for one paint (a picture, memory) is missing for the next ones too: the
    // user hears of it once a run, and the window is left as far as it was painted.
    static bool reported = false;
    if (failure && !std::exchange(reported, true)) App().HandleException(failure);
}

void Control::HandleMouseMessage(Message& m) {
    // The coordinates are signed: during a captured drag the pointer can be left of or above the
    // control, and a low word of 0xFFFB has to read as -5.
    const int x = GET_X_LPARAM(m.LParam);
    const int y = GET_Y_LPARAM(m.LParam);
    const uint32_t shift = ShiftFromKeys(m.WParam);
    auto button = [&] {
        switch (m.Msg) {
            case WM_RBUTTONDOWN:
            case WM_RBUTTONUP:
                return MouseButton::Right;
            case WM_MBUTTONDOWN:
            case WM_MBUTTONUP:
                return MouseButton::Middle;
            default:
                return MouseButton::Left;
        }
    };
    switch (m.Msg) {
        case WM_MOUSEMOVE:
            if (!mouseInside_) {
                // The previous control hears of the leave before this one reports the enter. Its
                // own WM_MOUSELEAVE may still arrive later and is ignored, because PointerLeft has
                // already cleared its mouseInside_.
                if (gPointerControl && gPointerControl != this) gPointerControl->PointerLeft();
                gPointerControl = this;
                mouseInside_ = true;
                // A tracking request ends once WM_MOUSELEAVE has been delivered, so it is made
                // again at each entry.
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, ExistingHandle(), 0};
                TrackMouseEvent(&track);
                MouseEnterNotify();
            }
            HintManager::Instance().MouseMoved(this);
            MouseMove(shift, x, y);
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            CancelHint();
            if (m.Msg == WM_LBUTTONDOWN) {
                pressed_ = true;
                // With the capture, the release reaches this control even when the pointer has
                // left it; without it, pressed_ could stay set.
                SetCapture(ExistingHandle());
            }
            MouseDown(button(), shift, x, y);
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: {
            const bool click = m.Msg == WM_LBUTTONUP && pressed_;
            if (m.Msg == WM_LBUTTONUP) {
                pressed_ = false;
                if (GetCapture() == ExistingHandle()) ReleaseCapture();
            }
            MouseUp(button(), shift, x, y);
            const Rect client = ClientRect();
            // A click needs a left press that began here and a release inside the client area, and
            // it follows MouseUp. In a client area 80 wide, a release at x = 79 counts and one at
            // x = 80 does not.
            if (click && x >= 0 && y >= 0 && x < client.right && y < client.bottom) Click();
            break;
        }
        // The second press of a double click arrives as this message instead of WM_LBUTTONDOWN. It
        // therefore sets pressed_ and the capture as well, so the release that follows still
        // produces a Click.
        case WM_LBUTTONDBLCLK:
            pressed_ = true;
            SetCapture(ExistingHandle());
            DblClick();
            MouseDown(MouseButton::Left, shift, x, y);
            break;
    }
}

void Control::PointerLeft() {
    // By the time a late leave message arrives, the shared pointer may already name the next
    // control and must then be kept.
    if (gPointerControl == this) gPointerControl = nullptr;
    if (!mouseInside_) return;
    mouseInside_ = false;
    // Leaving the client area for the control's own frame keeps its hint.
    POINT cursor;
    if (!GetCursorPos(&cursor) || WindowFromPoint(cursor) != ExistingHandle())
        HintManager::Instance().Forget(this);
    MouseLeaveNotify();
}

// As the system's own windows do, the right release asks for the context menu: the default
// procedure answers it with WM_CONTEXTMENU, which comes back here (ContextPopup) and, when nothing
// takes it, goes on to the parent. A window built on a system class has given the release to that
// class already, which asked for its menu itself.
void Control::AskForContextMenu(const Message& m) {
    if (!WindowParams().BaseClass.empty()) return;
    DefWindowProcW(ExistingHandle(), m.Msg, m.WParam, m.LParam);
}

// Has to match the cases of HandleMouseMessage: WndProc passes on nothing that is listed here, so
// a message added only here would be swallowed.
bool IsControlMouseMessage(uint32_t msg) {
    switch (msg) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
        case WM_LBUTTONDBLCLK:
            return true;
    }
    return false;
}

void Control::WndProc(Message& m) {
    if (IsControlMouseMessage(m.Msg)) {
        HandleMouseMessage(m);
        m.Result = 0;
        if (m.Msg == WM_RBUTTONUP) AskForContextMenu(m);
        return;
    }
    switch (m.Msg) {
        case WM_ERASEBKGND:
            m.Result = 1;
            return;
        case WM_PAINT:
            HandlePaint();
            m.Result = 0;
            return;
        case WM_MOUSELEAVE:
            PointerLeft();
            m.Result = 0;
            return;
        case WM_NCMOUSEMOVE:
            // The frame belongs to the control too (a labeled edit's title lives there).
            HintManager::Instance().MouseMoved(this);
            break;
        case WM_SETCURSOR:
            if (ScreenCursor() != ScreenCursorShape::crDefault) {
                ApplyScreenCursor(ScreenCursor());  // the application's wins over the control's
                m.Result = TRUE;
                return;
            }
            if (LOWORD(m.LParam) == HTCLIENT && cursor_ != Cursor::Default) {
                ::SetCursor(SystemCursor(cursor_));
                m.Result = TRUE;
                return;
            }
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            Window::WndProc(m);
            FocusNotify(m.Msg == WM_SETFOCUS);
            FocusCrossed(*this, reinterpret_cast<HWND>(m.WParam), m.Msg == WM_SETFOCUS);
            return;
        case WM_ENABLE:
            enabled_ = m.WParam != 0;
            break;
        case WM_CONTEXTMENU: {
            bool handled = false;
            ContextPopup({GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)}, handled);
            if (handled) {
                m.Result = 0;
                return;
            }
            break;
        }
    }
    Window::WndProc(m);
}

}  // namespace platform
