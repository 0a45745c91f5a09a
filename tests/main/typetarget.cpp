// A window to type into, in a process of its own as a real target would be: a multi-line edit box
// that fills the window and takes the keyboard focus. Tests read what arrived with WM_GETTEXT of
// its "Edit" child. On Windows a keypad digit's virtual key types that digit whatever Num Lock
// says; Wine translates it only while the receiving thread's own Num Lock state is on, a state that
// the wineserver and the X server may sync again at any moment (digits were lost on a loaded
// machine). So the window translates keypad digits itself, as Windows does, and keeps its thread's
// Num Lock on for the rest.
// Usage: typetarget.exe [TITLE [OPTION...]]   (TITLE default "Cíl psaní")
//   /desktop       the window holds a desktop shell view, as the desktop does
//   /save=FILE     writes the box's text to FILE (UTF-8) whenever it changes, for the demo script
//   /layout=ID     loads and activates the keyboard layout ID (e.g. 00000405 Czech, 0000040C
//                  French) for the process before the window appears; exit code 3 when it cannot

#include <windows.h>

#include <shellapi.h>

#include <string>

#include "platform/ScopedWin.h"

namespace {

HWND g_edit = nullptr;
std::wstring g_saveTo;

void SaveText() {
    if (g_saveTo.empty() || !g_edit) return;
    const int length = GetWindowTextLengthW(g_edit);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(g_edit, text.data(), length + 1)));
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n,
                        nullptr, nullptr);
    const platform::ScopedFile file(CreateFileW(g_saveTo.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                                nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                                nullptr));
    if (!file) return;
    DWORD written = 0;
    WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// Wine keeps a key state per thread and brings it up to the desktop's only when the thread asks for
// one key (GetKeyState), not for the whole array: asking for the locks first keeps a lock switched
// meanwhile (Caps Lock by a test) from being written back stale with the array.
void NumLockOn() {
    for (int lock : {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL}) GetKeyState(lock);
    BYTE keys[256];
    if (!GetKeyboardState(keys)) return;
    if (keys[VK_NUMLOCK] & 1) return;
    keys[VK_NUMLOCK] |= 1;
    SetKeyboardState(keys);
}

// The character a keypad digit's key-down gives on Windows, posted as the system's translation
// would post it; false for every other message. With Shift, Ctrl or Alt down the system's own
// translation decides, so that a held modifier shows as it would.
bool TranslateKeypadDigit(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.wParam < VK_NUMPAD0 || msg.wParam > VK_NUMPAD9)
        return false;
    for (int modifier : {VK_SHIFT, VK_CONTROL, VK_MENU})
        if (GetKeyState(modifier) & 0x8000) return false;
    const WPARAM digit = L'0' + (msg.wParam - VK_NUMPAD0);
    PostMessageW(msg.hwnd, WM_CHAR, digit, msg.lParam);
    return true;
}

// Asked by the typing tests: the locks as this thread sees them (bit 0 Caps Lock, bit 1 Num Lock,
// bit 2 Scroll Lock). Wine keeps a key state per thread and brings it up to the desktop's when the
// thread asks for a key, so asking also settles this thread's view before a test types.
constexpr UINT kLockStates = WM_APP + 1;

LRESULT LockStates() {
    return (GetKeyState(VK_CAPITAL) & 1) | (GetKeyState(VK_NUMLOCK) & 1) << 1 |
           (GetKeyState(VK_SCROLL) & 1) << 2;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kLockStates:
            return LockStates();
        case WM_CREATE:
            g_edit = CreateWindowExW(
                WS_EX_CLIENTEDGE, L"Edit", L"",
                WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                0, 0, 10, 10, window, nullptr, nullptr, nullptr);
            NumLockOn();
            return g_edit ? 0 : -1;
        case WM_COMMAND:
            if (reinterpret_cast<HWND>(lParam) == g_edit && HIWORD(wParam) == EN_CHANGE) SaveText();
            return 0;
        case WM_SIZE:
            MoveWindow(g_edit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) {
                NumLockOn();
                SetFocus(g_edit);
            }
            return 0;
        case WM_SETFOCUS:
            SetFocus(g_edit);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

struct Options {
    std::wstring title = L"Cíl psaní";
    bool desktop = false;
    std::wstring layout;
};

Options ReadOptions() {
    Options options;
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const platform::ScopedLocal owner(argv);
    if (argv && argc > 1) options.title = argv[1];
    for (int i = 2; argv && i < argc; ++i) {
        const std::wstring option = argv[i];
        if (option == L"/desktop") options.desktop = true;
        if (option.starts_with(L"/save=")) g_saveTo = option.substr(6);
        if (option.starts_with(L"/layout=")) options.layout = option.substr(8);
    }
    return options;
}

void AddDesktopView(HWND window, HINSTANCE instance) {
    WNDCLASSW view{};
    view.lpfnWndProc = DefWindowProcW;
    view.hInstance = instance;
    view.lpszClassName = L"SHELLDLL_DefView";
    RegisterClassW(&view);
    CreateWindowExW(0, view.lpszClassName, L"", WS_CHILD, 0, 0, 1, 1, window, nullptr, instance,
                    nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    const Options options = ReadOptions();
    if (!options.layout.empty() &&
        !LoadKeyboardLayoutW(options.layout.c_str(), KLF_ACTIVATE | KLF_SETFORPROCESS))
        return 3;

    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"VuzedoTypeTarget";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, options.title.c_str(), WS_OVERLAPPEDWINDOW,
                                  40, 40, 420, 200, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    if (options.desktop) AddDesktopView(window, instance);
    NumLockOn();
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    SetFocus(g_edit);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!TranslateKeypadDigit(msg)) TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
