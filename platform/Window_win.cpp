/*
 * Makes system windows for Window and UtilWindow objects and routes their messages back to them.
 * The object's pointer travels through CreateWindowExW into the window's user data at WM_NCCREATE,
 * where the static procedures find it for later messages. A Window's message goes through Deliver:
 * first a hook for its number, then WndProc, then DefaultHandler. CreateWnd builds the system
 * window on demand from params_, caption_ and bounds_, which outlive it, so a destroyed window can
 * be made again.
 */
#include "platform/Window.h"

#include <map>

#include "platform/Application.h"
#include "platform/Control.h"
#include "platform/Exceptions.h"
#include "platform/ScopedWin.h"
#include "platform/Text.h"
#include "platform/WinText.h"

namespace platform {

std::u16string SysErrorMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    // The system allocates the buffer and owner frees it. Ignoring inserts matters because some
    // texts hold placeholders such as %1 and no arguments are given.
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const ScopedLocal owner(buffer);
    std::u16string text = n ? U(buffer, n) : std::u16string();
    while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u' '))
        text.pop_back();
    // If the system has no text for 99999, the result is "System Error.  Code: 99999.".
    if (text.empty()) text = u"System Error.  Code: " + AsciiToUtf16(std::to_string(code)) + u".";
    return text;
}

namespace {

[[noreturn]] void RaiseLastOSError() {
    // Read first, because fetching the text makes system calls that can change it.
    const DWORD code = GetLastError();
    throw EOSError(SysErrorMessage(code), code);
}

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

// Registers the class once; returns the procedure of the system class it is built on (nullptr
// for a class of its own).
WNDPROC RegisterClassOnce(const std::u16string& name, WNDPROC proc,
                          const std::u16string& baseClass = {}) {
    // The name alone is the key: a later call with the same name gets the first base procedure,
    // whatever else it passes.
    static std::map<std::u16string, WNDPROC> registered;
    if (auto it = registered.find(name); it != registered.end()) return it->second;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (!baseClass.empty()) {
        if (!GetClassInfoExW(nullptr, W(baseClass), &wc)) RaiseLastOSError();
        wc.cbSize = sizeof wc;
    } else {
        wc.style = CS_DBLCLKS;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.hIcon = LoadIconW(Instance(), L"MAINICON");
    }
    // Taken before the layer's own procedure overwrites it; DefaultHandler later calls it.
    WNDPROC base = baseClass.empty() ? nullptr : wc.lpfnWndProc;
    wc.lpfnWndProc = proc;
    wc.hInstance = Instance();
    wc.lpszClassName = W(name);
    wc.lpszMenuName = nullptr;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) RaiseLastOSError();
    registered.emplace(name, base);
    return base;
}

}  // namespace

intptr_t AnswerAfterFailure(WindowHandle window, const Message& message) {
    if (message.Msg == WM_CLOSE) return 0;
    return DefWindowProcW(window, message.Msg, message.WParam, message.LParam);
}

// ---- UtilWindow

struct UtilWindowAccess {
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_NCCREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        }
        auto* self = reinterpret_cast<UtilWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        // Messages before WM_NCCREATE, and those after the destructor cleared the pointer, get the
        // default handling.
        if (!self || !self->handler_) return DefWindowProcW(hwnd, msg, wParam, lParam);
        Message m{msg, wParam, lParam, 0};
        // finished stays false when the handler raised and Guarded took the exception.
        bool handled = false, finished = false;
        Guarded([&] {
            handled = self->handler_(m);
            finished = true;
        });
        if (!finished) return AnswerAfterFailure(hwnd, m);
        return handled ? m.Result : DefWindowProcW(hwnd, msg, wParam, lParam);
    }
};

UtilWindow::UtilWindow(MessageHook handler) : handler_(std::move(handler)) {
    RegisterClassOnce(u"TPUtilWindow", &UtilWindowAccess::Proc);
    handle_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"TPUtilWindow", L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                              nullptr, Instance(), this);
    if (!handle_) RaiseLastOSError();
}

UtilWindow::~UtilWindow() {
    if (handle_) {
        // Cleared first, so that the messages DestroyWindow sends no longer reach the handler of
        // an owner being torn down.
        SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
        DestroyWindow(handle_);
    }
}

// ---- Window

struct WindowAccess {
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_NCCREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
            auto* self = static_cast<Window*>(cs->lpCreateParams);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            // Set before CreateWindowExW returns, so that code run by creation messages finds the
            // handle and Handle() does not create a second window.
            self->handle_ = hwnd;
        }
        auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
        Message m{msg, wParam, lParam, 0};
        bool done = false;
        Guarded([&] {
            self->Deliver(m);
            done = true;
        });
        // The last message a window gets. Clearing handle_ here also covers a window the system
        // destroyed along with its parent; the next Handle() makes a new one.
        if (msg == WM_NCDESTROY) {
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            self->handle_ = nullptr;
        }
        return done ? m.Result : AnswerAfterFailure(hwnd, m);
    }
};

// The procedure is compared first, since the user data is known to hold a Window pointer only for
// windows that run WindowAccess::Proc.
Window* Window::FromHandle(WindowHandle handle) {
    if (!handle ||
        GetWindowLongPtrW(handle, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&WindowAccess::Proc))
        return nullptr;
    return reinterpret_cast<Window*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
}

Window::Window(Component* owner, Params params) : Component(owner), params_(std::move(params)) {}

// By now the derived parts are gone, so messages sent during the destruction reach Window's own
// WndProc, not an override.
Window::~Window() {
    DestroyHandle();
}

WindowHandle Window::Handle() {
    if (!handle_) CreateWnd();
    return handle_;
}

void Window::CreateWnd() {
    // Edits the stored params_ itself, so the changes carry over when the window is made again.
    CreateParams(params_);
    // A child asked for its window before its parent had one: making the parent's window made
    // the child's as well.
    if (handle_) return;
    // Needed before CreateWindowExW, whose creation messages already pass through DefaultHandler.
    baseProc_ = reinterpret_cast<void*>(
        RegisterClassOnce(params_.ClassName, &WindowAccess::Proc, params_.BaseClass));
    HWND hwnd = CreateWindowExW(params_.ExStyle, W(params_.ClassName), W(caption_), params_.Style,
                                bounds_.left, bounds_.top, bounds_.Width(), bounds_.Height(),
                                params_.Parent, nullptr, Instance(), this);
    if (!hwnd) RaiseLastOSError();
    handle_ = hwnd;
    HandleCreated();
    for (Window* child : children_) child->Handle();
    Control::AlignChildren(*this);
}

void Window::DestroyHandle() {
    if (handle_) DestroyWindow(handle_);
    handle_ = nullptr;
}

void Window::SetStyle(uint32_t style, uint32_t exStyle) {
    params_.Style = style;
    params_.ExStyle = exStyle;
    if (!handle_) return;
    SetWindowLongPtrW(handle_, GWL_STYLE, static_cast<LONG_PTR>(style));
    SetWindowLongPtrW(handle_, GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle));
    // The system caches frame data, and SWP_FRAMECHANGED makes the new styles take effect; the
    // other flags leave place, size and order alone.
    SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Window::SetMessageHandler(uint32_t msg, MessageHook hook) {
    if (hook)
        handlers_[msg] = std::move(hook);
    else
        handlers_.erase(msg);
}

void Window::Deliver(Message& m) {
    if (auto it = handlers_.find(m.Msg); it != handlers_.end()) {
        MessageHook hook = it->second;  // a copy: the hook may replace itself
        if (hook(m)) return;
    }
    WndProc(m);
}

// Exceptions reach this method's caller, because Guarded wraps only the route through
// WindowAccess::Proc.
intptr_t Window::Perform(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    Message m{msg, wParam, lParam, 0};
    Deliver(m);
    return m.Result;
}

void Window::WndProc(Message& m) {
    switch (m.Msg) {
        case WM_COMMAND:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSCROLLBAR:
            if (ReflectToChild(m)) return;
            break;
        case WM_SETTEXT:
            // Also catches a text set from outside SetCaption; a null pointer gives an empty
            // caption.
            caption_ = U(reinterpret_cast<const wchar_t*>(m.LParam));
            break;
        case WM_SIZE:
            Control::AlignChildren(*this);
            break;
        case WM_WINDOWPOSCHANGED:
            // Still passed to the default afterwards, since DefWindowProc answers it by sending
            // WM_SIZE, which lays out the children.
            ReadBounds();
            break;
    }
    DefaultHandler(m);
}

void Window::DefaultHandler(Message& m) {
    // Reached through Perform before the window exists.
    if (!handle_) {
        m.Result = 0;
    } else if (baseProc_) {
        m.Result = CallWindowProcW(reinterpret_cast<WNDPROC>(baseProc_), handle_, m.Msg, m.WParam,
                                   m.LParam);
    } else {
        m.Result = DefWindowProcW(handle_, m.Msg, m.WParam, m.LParam);
    }
}

bool Window::ReflectToChild(Message& m) {
    // A command from a menu or accelerator has no control handle.
    if (m.LParam == 0) return false;
    Window* child = FromHandle(reinterpret_cast<HWND>(m.LParam));
    if (!child || child == this) return false;
    // The shifted number lets the child tell its parent's notification from a message of its own.
    Message reflected{kCnBase + m.Msg, m.WParam, m.LParam, 0};
    child->Deliver(reflected);
    m.Result = reflected.Result;
    // A colour message the control leaves unanswered gets the usual colours.
    return m.Msg == WM_COMMAND || reflected.Result != 0;
}

void Window::AddChild(Window* child) {
    children_.push_back(child);
}

void Window::RemoveChild(Window* child) {
    std::erase(children_, child);
}

std::u16string Window::Caption() const {
    return caption_;
}

void Window::SetCaption(const std::u16string& caption) {
    caption_ = caption;
    if (handle_) SetWindowTextW(handle_, W(caption));
}

Rect Window::BoundsRect() const {
    return bounds_;
}

// Without a window the bounds wait for CreateWnd; a left of 10 and a width of 80 store a right
// edge of 90.
void Window::SetBounds(int left, int top, int width, int height) {
    bounds_ = {left, top, left + width, top + height};
    if (!handle_) return;
    SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    ReadBounds();  // the window may have kept another size (nothing changed: no notification)
}

void Window::ReadBounds() {
    RECT r;
    if (!handle_ || !GetWindowRect(handle_, &r)) return;
    POINT tl{r.left, r.top}, br{r.right, r.bottom};
    // GetParent returns the owner for a popup, whose bounds stay in screen coordinates, hence the
    // WS_CHILD test. For a child with the parent's client origin at (100, 50), screen (110, 70)
    // becomes (10, 20).
    if (HWND parent = GetParent(handle_);
        parent && (GetWindowLongW(handle_, GWL_STYLE) & WS_CHILD)) {
        ::ScreenToClient(parent, &tl);
        ::ScreenToClient(parent, &br);
    }
    bounds_ = {tl.x, tl.y, br.x, br.y};
}

Rect Window::ClientRect() const {
    RECT r{};
    if (handle_) GetClientRect(handle_, &r);
    return {r.left, r.top, r.right, r.bottom};
}

Point Window::ScreenToClient(Point p) const {
    POINT pt{p.X, p.Y};
    if (handle_) ::ScreenToClient(handle_, &pt);
    return {pt.x, pt.y};
}

Point Window::ClientToScreen(Point p) const {
    POINT pt{p.X, p.Y};
    if (handle_) ::ClientToScreen(handle_, &pt);
    return {pt.x, pt.y};
}

// False as well when an ancestor is hidden, unlike the flag SetVisible tests.
bool Window::Visible() const {
    return handle_ && IsWindowVisible(handle_);
}

// Creates the window if needed, even to hide it.
void Window::SetVisible(bool visible) {
    // The window's own flag: a child of a hidden parent is not visible, yet it can be hidden.
    HWND hwnd = Handle();
    if (visible == ((GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0)) return;
    ShowWindow(hwnd, visible ? SW_SHOW : SW_HIDE);
}

void Window::Invalidate() {
    if (handle_) InvalidateRect(handle_, nullptr, TRUE);
}

// Focus in a child control does not count.
bool Window::Focused() const {
    return handle_ && GetFocus() == handle_;
}

void Window::SetFocus() {
    ::SetFocus(Handle());
}

}  // namespace platform
