#include "platform/Application.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/Control.h"
#include "platform/Form.h"
#include "platform/WinText.h"

namespace platform {

namespace {

constexpr wchar_t kAppClass[] = L"TApplication";

// CreateWindowExW sends messages before it returns, while handle_ is not yet set; those fail the
// comparison and get the default handling. done stays false when WndProc does not run to its end,
// and AnswerAfterFailure then supplies the result.
LRESULT CALLBACK AppWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (App().Handle() != hwnd) return DefWindowProcW(hwnd, msg, wParam, lParam);
    Message m{msg, wParam, lParam, 0};
    bool done = false;
    Guarded([&] {
        App().WndProc(m);
        done = true;
    });
    return done ? m.Result : AnswerAfterFailure(hwnd, m);
}

// The visible topmost windows of the thread but one (the main form).
struct TopMostSearch {
    HWND keep;
    std::vector<HWND> found;
};

BOOL CALLBACK AddTopMost(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<TopMostSearch*>(lParam);
    if (hwnd != search->keep && IsWindowVisible(hwnd) &&
        (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST))
        search->found.push_back(hwnd);
    return TRUE;
}

// An Alt + character goes to the controls of its window as a dialog character first (label
// accelerators); true when one of them took it.
bool IsDialogChar(const MSG& msg) {
    if (msg.message != WM_SYSCHAR || !(HIWORD(msg.lParam) & KF_ALTDOWN)) return false;
    Window* root = Window::FromHandle(GetAncestor(msg.hwnd, GA_ROOT));
    if (!root) return false;
    uint32_t shift = ssAlt;
    if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
    bool taken = false;
    Guarded([&] {
        taken = Control::DispatchDialogChar(*root, static_cast<char16_t>(msg.wParam), shift);
    });
    return taken;
}

// Tab, Enter and Escape that the focused window does not ask for (WM_GETDLGCODE) act on the
// whole window, as in a dialog: Tab and Shift+Tab move the focus along the tab stops, Enter and
// Escape go to the controls as dialog keys (default and cancel buttons). True when handled.
bool IsDialogKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN) return false;
    const WPARAM key = msg.wParam;
    if (key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE) return false;
    HWND rootHandle = GetAncestor(msg.hwnd, GA_ROOT);
    Window* root = Window::FromHandle(rootHandle);
    if (!root) return false;
    // WM_GETDLGCODE takes the message in question in lParam, which lets a control answer by key;
    // the copy is needed because msg is const.
    MSG copy = msg;
    const LRESULT code =
        SendMessageW(msg.hwnd, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&copy));
    if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return false;
    const uint32_t shift = KeyboardShiftState();
    if (key == VK_TAB) {
        if (code & DLGC_WANTTAB || shift & (ssCtrl | ssAlt)) return false;
        HWND next = GetNextDlgTabItem(rootHandle, msg.hwnd, (shift & ssShift) != 0);
        // With no other tab stop the focus stays put, yet the Tab counts as handled and is not
        // dispatched.
        if (next && next != msg.hwnd) SetFocus(next);
        return true;
    }
    bool taken = false;
    Guarded([&] { taken = Control::DispatchDialogKey(*root, static_cast<uint16_t>(key), shift); });
    return taken;
}

}  // namespace

// GetKeyState is negative while a key is down, as of the last message taken from the queue, so the
// flags fit the message being handled rather than the keyboard's present state.
uint32_t KeyboardShiftState() {
    uint32_t shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    return shift;
}

Application::Application() = default;

Application::~Application() {
    DestroyComponents();
    DestroyHandle();
}

void Application::Initialize() {
    if (!handle_) CreateHandle();
}

void Application::CreateHandle() {
    // The class outlives the window, so a window made again after DestroyHandle must not register
    // it a second time.
    static bool registered = false;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!registered) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &AppWindowProc;
        wc.hInstance = instance;
        wc.hIcon = Icon();
        wc.lpszClassName = kAppClass;
        RegisterClassExW(&wc);
        registered = true;
    }
    // Zero-sized and never on screen; it carries the task-bar button only without an own button
    // of the main form.
    handle_ = CreateWindowExW(0, kAppClass, W(title_),
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                              GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2,
                              0, 0, nullptr, nullptr, instance, nullptr);
}

void Application::DestroyHandle() {
    // handle_ is cleared only afterwards, so messages sent during destruction still pass
    // AppWindowProc's comparison and reach WndProc. A later Initialize makes a new window.
    if (handle_) DestroyWindow(handle_);
    handle_ = nullptr;
}

void Application::SetTitle(std::u16string title) {
    title_ = std::move(title);
    if (handle_) SetWindowTextW(handle_, W(title_));
}

void Application::CreateForm(Form* form) {
    Initialize();
    if (!mainForm_) {
        mainForm_ = form;
        form->FreeNotification(this);
    }
    form->DoCreate();
}

void Application::Run() {
    Initialize();
    if (!terminated_ && mainForm_) {
        if (!mainFormOnTaskBar_) ShowWindow(handle_, SW_SHOWNOACTIVATE);
        if (showMainForm_) mainForm_->Show();
    }
    while (!terminated_) {
        HandleMessage();
        RunMainLoopActions();
    }
    // Terminate's quit message may still be queued. Taken out here, it cannot end the modal loop
    // of a message box shown while the program ends (a failing save of the settings).
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

// Sets the flag that ends Run's loop after the current message; the posted WM_QUIT wakes a
// GetMessageW that is waiting. Only the first call posts one.
void Application::Terminate() {
    if (!terminated_) PostQuitMessage(0);
    terminated_ = true;
}

void Application::HandleMessage() {
    MSG msg;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; stopping on both keeps a lasting error
    // from spinning the loop.
    if (got == 0 || got == -1) {
        terminated_ = true;
        return;
    }
    // Comes before TranslateMessage, so a handled key produces no WM_CHAR.
    if (IsDialogKey(msg)) return;
    TranslateMessage(&msg);
    if (!IsDialogChar(msg)) DispatchMessageW(&msg);
}

// Works off the queue without waiting for new messages. WM_QUIT is removed here, so terminated_
// has to carry it on to Run's loop.
void Application::ProcessMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            terminated_ = true;
            break;
        }
        if (IsDialogKey(msg)) continue;
        TranslateMessage(&msg);
        if (!IsDialogChar(msg)) DispatchMessageW(&msg);
    }
}

HICON__* Application::Icon() const {
    static HICON icon = [] {
        HICON own = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
        return own ? own : LoadIconW(nullptr, IDI_APPLICATION);
    }();
    return icon;
}

void Application::Minimize() {
    Initialize();
    NormalizeTopMosts();
    if (mainFormOnTaskBar_) {
        if (mainForm_ && mainForm_->Visible()) mainForm_->SetState(WindowState::Minimized);
    } else {
        // In this mode the form is hidden and the application window is minimized in its place.
        if (mainForm_ && mainForm_->Visible()) ShowWindow(mainForm_->Handle(), SW_HIDE);
        ShowWindow(handle_, SW_MINIMIZE);
    }
    if (OnMinimize) OnMinimize(this);
}

void Application::Restore() {
    Initialize();
    if (mainFormOnTaskBar_) {
        if (mainForm_ && mainForm_->Visible() && mainForm_->State() == WindowState::Minimized)
            mainForm_->SetState(WindowState::Normal);
    } else {
        ShowWindow(handle_, SW_RESTORE);
        if (mainForm_ && showMainForm_) mainForm_->Show();
    }
    RestoreTopMosts();
    if (OnRestore) OnRestore(this);
}

bool Application::Minimized() const {
    if (mainFormOnTaskBar_)
        return mainForm_ && mainForm_->HandleAllocated() &&
               mainForm_->State() == WindowState::Minimized;
    return handle_ && IsIconic(handle_);
}

void Application::BringToFront() {
    if (!mainForm_ || !mainForm_->HandleAllocated()) return;
    // Gives the form itself when it has no active popup; otherwise an open dialog comes forward
    // instead of the form behind it.
    HWND window = GetLastActivePopup(mainForm_->Handle());
    if (window && IsWindowVisible(window) && IsWindowEnabled(window)) SetForegroundWindow(window);
}

void Application::NormalizeTopMosts() {
    TopMostSearch search{mainForm_ && mainForm_->HandleAllocated() ? mainForm_->Handle() : nullptr,
                         {}};
    EnumThreadWindows(GetCurrentThreadId(), &AddTopMost, reinterpret_cast<LPARAM>(&search));
    for (HWND hwnd : search.found) {
        SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (std::find(normalizedTopMosts_.begin(), normalizedTopMosts_.end(), hwnd) ==
            normalizedTopMosts_.end())
            normalizedTopMosts_.push_back(hwnd);
    }
}

void Application::RestoreTopMosts() {
    for (WindowHandle hwnd : std::exchange(normalizedTopMosts_, {}))
        if (IsWindow(hwnd))
            SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Application::WndProc(Message& m) {
    // Hooks run on a copy of the list, so one may add or remove hooks while running. The first
    // that returns true ends the handling, with m.Result as it left it.
    for (auto hooks = hooks_; auto& [id, hook] : hooks)
        if (hook(m)) return;
    if (m.Msg == WM_SYSCOMMAND) {
        // Windows uses the low four bits of the command itself: 0xF022 still has to match
        // SC_MINIMIZE, 0xF020.
        switch (m.WParam & 0xFFF0) {
            case SC_MINIMIZE:
                Minimize();
                return;
            case SC_RESTORE:
                Restore();
                return;
        }
    }
    if (m.Msg == WM_CLOSE) {
        // Returning without DefWindowProcW keeps the application window alive, since the default
        // for WM_CLOSE destroys it.
        if (mainForm_) mainForm_->Close();
        return;
    }
    m.Result = handle_ ? DefWindowProcW(handle_, m.Msg, m.WParam, m.LParam) : 0;
}

void Application::ShowException(const std::u16string& message) noexcept {
    HWND owner = GetActiveWindow();
    MessageBoxW(owner, W(message), W(title_), MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

}  // namespace platform
