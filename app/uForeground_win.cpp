#include <windows.h>

#include <algorithm>
#include <string>

#include "app/uForeground.h"

namespace app {

namespace {

// The window's caption, or empty when it cannot be had in time: a hung window must not stop the
// polling thread.
std::u16string CaptionOf(HWND window) {
    if (!window) return {};
    std::u16string buffer(4096, u'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, 4095, reinterpret_cast<LPARAM>(buffer.data()),
                             SMTO_ABORTIFHUNG | SMTO_BLOCK, CaptionRequestTimeoutMs, &copied))
        return {};
    buffer.resize(std::min<size_t>(copied, 4095));
    const size_t end = buffer.find(u'\0');
    if (end != std::u16string::npos) buffer.resize(end);
    return buffer;
}

}  // namespace

bool ForegroundCaptionContains(const std::u16string& AText) {
    try {
        if (AText.empty()) return false;
        return CaptionOf(GetForegroundWindow()).find(AText) != std::u16string::npos;
    } catch (...) {
        return false;
    }
}

bool IsDesktopForeground() {
    return HasDesktopView(GetForegroundWindow());
}

bool IsOwnProcessForeground() {
    const HWND window = GetForegroundWindow();
    DWORD process = 0;
    return window && GetWindowThreadProcessId(window, &process) && process == GetCurrentProcessId();
}

bool HasDesktopView(WindowHandle AWindow) {
    // Child windows form a tree, so following first WorkerW children always ends.
    for (HWND window = static_cast<HWND>(AWindow); window;
         window = FindWindowExW(window, nullptr, L"WorkerW", nullptr)) {
        if (FindWindowExW(window, nullptr, L"SHELLDLL_DefView", nullptr)) return true;
    }
    return false;
}

}  // namespace app
