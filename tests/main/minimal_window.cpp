// The baseline of the program's memory figures (tools/wine/memory): a plain window with one edit
// control, built with the same static runtime and link options as vuzedo.exe. The "imports"
// build also takes one function of every system library the program imports, so that the
// libraries' own cost under the system (their data, their start-up work) is in the baseline too
// and the difference is what the program itself holds.

#include <windows.h>

#include <commctrl.h>
#include <mmsystem.h>
#include <oleacc.h>
#include <shellapi.h>
#include <winhttp.h>

#include <string>

namespace {

#ifdef MINIMAL_WINDOW_IMPORTS
// Referenced so that the linker imports each library; called only when the argument says so,
// which it never does.
void TouchLibraries() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    BLENDFUNCTION blend{};
    AlphaBlend(nullptr, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, blend);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    LresultFromObject(IID_IUnknown, 0, nullptr);
    SysFreeString(SysAllocString(L""));
    Shell_NotifyIconW(NIM_DELETE, nullptr);
    GetFileVersionInfoSizeW(L"", nullptr);
    WinHttpCloseHandle(WinHttpOpen(nullptr, 0, nullptr, nullptr, 0));
    PlaySoundW(nullptr, nullptr, 0);
    HKEY key = nullptr;
    RegOpenKeyExW(HKEY_CURRENT_USER, L"", 0, KEY_READ, &key);
}
#endif

LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(w, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR args, int show) {
#ifdef MINIMAL_WINDOW_IMPORTS
    if (std::wstring(args) == L"--touch-every-library") TouchLibraries();
#else
    (void)args;
#endif
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"MinimalWindow";
    RegisterClassW(&wc);
    HWND window =
        CreateWindowExW(0, wc.lpszClassName, L"Minimal window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 400, 200, nullptr, nullptr, instance, nullptr);
    CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, window,
                    nullptr, instance, nullptr);
    ShowWindow(window, show);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
