#pragma once
// Test helper: real input as a user gives it, synthesised with SendInput so that it travels the
// system's input path (hit testing, capture, mouse tracking) into whatever window is under it.

#include <windows.h>

#include <initializer_list>
#include <iterator>

namespace realinput {

inline void MoveMouseTo(int x, int y) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = MulDiv(x, 65535, w - 1);
    in.mi.dy = MulDiv(y, 65535, h - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
}

inline void MouseButton(DWORD flag) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flag;
    SendInput(1, &in, sizeof in);
}

inline void ClickAt(int x, int y) {
    MoveMouseTo(x, y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
}

inline void Key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
}

// Presses the modifiers in order, then the key, and lets them go in reverse order.
inline void KeyChord(std::initializer_list<WORD> modifiers, WORD vk) {
    for (WORD m : modifiers) Key(m, false);
    Key(vk, false);
    Key(vk, true);
    for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m) Key(*m, true);
}

// Clicks the middle of a window once the system shows it there: visible, enabled, at the same
// place twice in a row and the window found under that point, then once more with the pointer
// on it. A window that was just found may still be hidden or moving into place, and a click that
// lands beside it is lost. False (and no click) when that did not come within the bound.
inline bool ClickOn(HWND window, int seconds = 30) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    const auto middle = [window] {
        RECT r{};
        GetWindowRect(window, &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    POINT last{-1, -1};
    for (;;) {
        const POINT p = middle();
        if (IsWindowVisible(window) && IsWindowEnabled(window) && p.x == last.x && p.y == last.y &&
            WindowFromPoint(p) == window) {
            MoveMouseTo(p.x, p.y);
            POINT at{};
            if (GetCursorPos(&at) && WindowFromPoint(at) == window) break;
        }
        if (GetTickCount64() > end) return false;
        last = p;
        Sleep(25);
    }
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    return true;
}

// A popup menu window of this process once it shows (nullptr while none does).
inline HWND ShownMenu() {
    for (HWND w = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); w;
         w = FindWindowExW(nullptr, w, L"#32768", nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == GetCurrentProcessId() && IsWindowVisible(w)) return w;
    }
    return nullptr;
}

// The screen position of a point in a window's client area.
inline POINT OnScreen(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    return p;
}

}  // namespace realinput
