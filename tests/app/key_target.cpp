// The target of the typing tests: a top-level window with an edit field that takes the keyboard
// focus, in a process of its own. The test types into it and reads the field back.
// Usage: app_key_target.exe TITLE [KEYBOARD_LAYOUT_ID]
//   KEYBOARD_LAYOUT_ID, e.g. 00000405 (Czech) or 0000040C (French), is loaded and activated for
//   the window's thread before the window appears.
#include <windows.h>
#include <shellapi.h>

namespace {

HWND edit = nullptr;

// Keypad digits type only while Num Lock is on for the receiving thread; a real desk keeps it on.
void NumLockOn() {
    BYTE state[256];
    if (GetKeyboardState(state)) {
        state[VK_NUMLOCK] |= 1;
        SetKeyboardState(state);
    }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                   WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN |
                                       ES_AUTOVSCROLL,
                                   4, 4, 380, 80, window, nullptr, nullptr, nullptr);
            return edit ? 0 : -1;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) {
                NumLockOn();
                SetFocus(edit);
            }
            return 0;
        case WM_SETFOCUS:
            SetFocus(edit);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2) return 2;
    if (argc >= 3 && !LoadKeyboardLayoutW(argv[2], KLF_ACTIVATE | KLF_SETFORPROCESS)) return 3;

    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = L"VuzedoKeyTarget";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    if (!RegisterClassW(&wc)) return 4;
    HWND window = CreateWindowExW(0, wc.lpszClassName, argv[1], WS_OVERLAPPEDWINDOW, 50, 50, 400,
                                  130, nullptr, nullptr, instance, nullptr);
    if (!window) return 5;
    NumLockOn();
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    LocalFree(argv);
    return 0;
}
