#include "platform/Form.h"

#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/Control.h"
#include "platform/Menu.h"
#include "platform/ScopeExit.h"
#include "platform/ScopedWin.h"
#include "platform/WinText.h"

namespace platform {

namespace {
// Posted by Release: the form frees itself once the handler that asked for it has returned.
constexpr UINT kCmRelease = 0xB000 + 33;
}  // namespace

Form::Form(Component* owner, std::u16string className)
    : Window(owner, Params{std::move(className), 0, 0, nullptr, {}}) {
    // CW_USEDEFAULT also marks a position that nobody has set; DoShowWindow replaces it on the
    // first show.
    SetBounds(CW_USEDEFAULT, CW_USEDEFAULT, 320, 240);
}

Form::~Form() = default;

void Form::SetMenu(MainMenu* menu) {
    if (menu_ == menu) return;
    if (menu_) menu_->RemoveFreeNotification(this);
    menu_ = menu;
    if (menu_) menu_->FreeNotification(this);
}

void Form::Notification(Component* component, Operation operation) {
    Window::Notification(component, operation);
    if (operation == Operation::Remove && component == menu_) menu_ = nullptr;
}

void Form::DoCreate() {
    if (OnCreate) OnCreate(this);
}

void Form::BeforeDestruction() {
    // OnDestroy runs before the base class starts its teardown, and not again once Destroying() is
    // true.
    if (!Destroying() && OnDestroy) Guarded([&] { OnDestroy(this); });
    Window::BeforeDestruction();
}

void Form::CreateParams(Params& params) {
    // While no main form is set, a form owned by the application already counts as the main one,
    // so a window created that early gets the right style and parent.
    const bool isMain = App().MainForm() == this || (!App().MainForm() && Owner() == &App());
    uint32_t style = WS_CLIPCHILDREN;
    uint32_t exStyle = 0;
    switch (borderStyle_) {
        case BorderStyle::None:
            style |= WS_POPUP;
            break;
        case BorderStyle::Single:
            style |= WS_CAPTION | WS_BORDER;
            break;
        case BorderStyle::Sizeable:
            style |= WS_CAPTION | WS_THICKFRAME;
            break;
        case BorderStyle::Dialog:
            style |= WS_CAPTION | DS_MODALFRAME;
            exStyle |= WS_EX_DLGMODALFRAME;
            break;
        case BorderStyle::ToolWindow:
            style |= WS_CAPTION | WS_THICKFRAME;
            exStyle |= WS_EX_TOOLWINDOW;
            break;
    }
    if (borderStyle_ != BorderStyle::None) {
        if (borderIcons_.SystemMenu) style |= WS_SYSMENU;
        if (borderIcons_.Minimize && borderStyle_ != BorderStyle::Dialog) style |= WS_MINIMIZEBOX;
        if (borderIcons_.Maximize && borderStyle_ != BorderStyle::Dialog) style |= WS_MAXIMIZEBOX;
    }
    if (isMain && App().MainFormOnTaskBar()) {
        exStyle |= WS_EX_APPWINDOW;  // its own task-bar button
        params.Parent = nullptr;
    } else {
        App().Initialize();
        params.Parent = App().Handle();  // owned: no button of its own
    }
    params.Style = style;
    params.ExStyle = exStyle;
}

void Form::ApplyStyle() {
    // Without a window there is nothing to restyle; CreateParams reads the same fields when it is
    // created.
    if (!HandleAllocated()) return;
    Params params = WindowParams();
    CreateParams(params);
    SetStyle(params.Style, params.ExStyle);
}

void Form::SetBorderStyle(BorderStyle style) {
    borderStyle_ = style;
    ApplyStyle();
}

void Form::SetBorderIcons(BorderIcons icons) {
    borderIcons_ = icons;
    ApplyStyle();
}

// Grows the wanted client area by the frame of the current style. If 300 x 200 becomes (-8, -31,
// 308, 208), the form is set to 316 x 239 and keeps its top left corner.
void Form::SetClientSize(int width, int height) {
    Params params = WindowParams();
    CreateParams(params);
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, params.Style, FALSE, params.ExStyle);
    const Rect b = BoundsRect();
    SetBounds(b.left, b.top, r.right - r.left, r.bottom - r.top);
}

void Form::Show() {
    DoShowWindow(true);
    BringToFront();
}

void Form::Hide() {
    DoShowWindow(false);
}

void Form::PlaceOnFirstShow() {
    if (positioned_) return;
    positioned_ = true;
    if (position_ == FormPosition::ScreenCenter) {
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        const Rect b = BoundsRect();
        SetBounds(work.left + (work.right - work.left - b.Width()) / 2,
                  work.top + (work.bottom - work.top - b.Height()) / 2, b.Width(), b.Height());
    } else if (BoundsRect().left == CW_USEDEFAULT) {
        const Rect b = BoundsRect();
        SetBounds(100, 100, b.Width(), b.Height());
    }
}

void Form::DoShowWindow(bool visible) {
    HWND hwnd = Handle();
    if (visible) PlaceOnFirstShow();
    if (visible == Visible()) return;
    ShowWindow(hwnd, visible ? SW_SHOW : SW_HIDE);
}

void Form::BringToFront() {
    if (!HandleAllocated()) return;
    HWND hwnd = Handle();
    if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
    SetForegroundWindow(hwnd);
    BringWindowToTop(hwnd);
}

void Form::Close() {
    if (closing_) return;
    const auto closing = RaiseForScope(closing_);
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    if (!canClose) return;
    CloseAction action = CloseAction::Hide;
    if (OnClose) OnClose(this, action);
    if (action == CloseAction::None) return;
    if (App().MainForm() == this) {
        App().Terminate();
        return;
    }
    switch (action) {
        case CloseAction::Hide:
            Hide();
            break;
        case CloseAction::Minimize:
            SetState(WindowState::Minimized);
            break;
        case CloseAction::Free:
            Release();
            break;
        case CloseAction::None:
            break;
    }
}

void Form::Release() {
    if (HandleAllocated()) PostMessageW(Handle(), kCmRelease, 0, 0);
}

WindowState Form::State() const {
    if (!HandleAllocated()) return WindowState::Normal;
    HWND hwnd = const_cast<Form*>(this)->Handle();
    if (IsIconic(hwnd)) return WindowState::Minimized;
    if (IsZoomed(hwnd)) return WindowState::Maximized;
    return WindowState::Normal;
}

void Form::SetState(WindowState state) {
    if (state == State()) return;
    const int command = state == WindowState::Minimized   ? SW_MINIMIZE
                        : state == WindowState::Maximized ? SW_MAXIMIZE
                                                          : SW_RESTORE;
    // The minimise, maximise and restore commands would also make a hidden window visible, so they
    // are sent to a visible form only.
    if (Visible())
        ShowWindow(Handle(), command);
    else if (state == WindowState::Normal && HandleAllocated())
        ShowWindow(Handle(), SW_HIDE);  // a hidden minimised window stays hidden when restored
}

void Form::WndProc(Message& m) {
    switch (m.Msg) {
        case WM_CLOSE:
            Close();
            return;
        case kCmRelease:
            Free(this);
            return;
        case WM_SHOWWINDOW:
            // Explicit show and hide only (lParam 0), not the hiding that goes with the owner.
            if (m.LParam == 0) {
                // Shown by any path (SetVisible, the system's ShowWindow): placed first.
                if (m.WParam) PlaceOnFirstShow();
                if (m.WParam && OnShow) OnShow(this);
                if (!m.WParam && OnHide) OnHide(this);
            }
            break;
        case WM_SYSCOMMAND:
            // The main form's minimise goes through the application, where hooks can see it.
            if ((m.WParam & 0xFFF0) == SC_MINIMIZE && App().MainForm() == this) {
                App().WndProc(m);
                return;
            }
            break;
        case WM_ERASEBKGND: {
            RECT r{};
            GetClientRect(Handle(), &r);
            const ScopedBrush face(CreateSolidBrush(ColorToRGB(color_)));
            ::FillRect(reinterpret_cast<HDC>(m.WParam), &r, face.Get());
            m.Result = 1;
            return;
        }
        case WM_PAINT:
            if (OnPaint) {
                const ScopedPaint paint(Handle());
                Canvas canvas(paint.Get());
                OnPaint(this, canvas);
                return;
            }
            break;
    }
    Window::WndProc(m);
}

void Form::SetColor(Color color) {
    if (color == color_) return;
    color_ = color;
    if (HandleAllocated()) InvalidateRect(ExistingHandle(), nullptr, TRUE);
    NotifyParentColorChildren(*this);
}

}  // namespace platform
