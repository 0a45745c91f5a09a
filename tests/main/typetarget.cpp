// A window to type into: a multi-line edit box that fills the window. The caption is the first
// parameter (default "Cíl psaní"). A second parameter "/desktop" gives it a desktop view child;
// "/save=FILE" writes the box's text to FILE (UTF-8) whenever it changes, for the demo script.
// Tests read what arrived with WM_GETTEXT of the "Edit" child. Wine keeps Num Lock per thread and
// keypad digits type nothing while it is off, so the window switches it on for its own thread at
// start and whenever it is activated.

#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

HWND g_edit = nullptr;
const wchar_t* g_saveTo = nullptr;

void SaveText() {
    if (!g_saveTo || !g_edit) return;
    const int length = GetWindowTextLengthW(g_edit);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(g_edit, text.data(), length + 1)));
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n,
                        nullptr, nullptr);
    HANDLE file = CreateFileW(g_saveTo, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

void NumLockOn() {
    BYTE keys[256];
    if (!GetKeyboardState(keys)) return;
    if (keys[VK_NUMLOCK] & 1) return;
    keys[VK_NUMLOCK] |= 1;
    SetKeyboardState(keys);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            g_edit = CreateWindowExW(
                WS_EX_CLIENTEDGE, L"Edit", L"",
                WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                0, 0, 10, 10, window, nullptr, nullptr, nullptr);
            NumLockOn();
            return 0;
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

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const wchar_t* title = argc > 1 ? argv[1] : L"Cíl psaní";
    if (argc > 2 && wcsncmp(argv[2], L"/save=", 6) == 0) g_saveTo = argv[2] + 6;

    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"VuzedoTypeTarget";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, title, WS_OVERLAPPEDWINDOW, 40, 40, 420, 200,
                                  nullptr, nullptr, instance, nullptr);
    // "/desktop": the window holds a desktop shell view, as the desktop does.
    if (window && argc > 2 && lstrcmpW(argv[2], L"/desktop") == 0) {
        WNDCLASSW view{};
        view.lpfnWndProc = DefWindowProcW;
        view.hInstance = instance;
        view.lpszClassName = L"SHELLDLL_DefView";
        RegisterClassW(&view);
        CreateWindowExW(0, view.lpszClassName, L"", WS_CHILD, 0, 0, 1, 1, window, nullptr, instance,
                        nullptr);
    }
    if (!window) return 1;
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    SetFocus(g_edit);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    LocalFree(argv);
    return 0;
}
