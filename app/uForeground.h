#pragma once
// Questions about the foreground window, asked before a number is typed: the maker's desktop
// client, the program's own window and the desktop must not receive key strokes.

#include <string>

namespace app {

// A window handle without the Windows headers (HWND on Windows).
using WindowHandle = void*;

// How long the caption request waits for a window that does not answer; then the caption counts
// as empty.
inline constexpr unsigned CaptionRequestTimeoutMs = 200;

// The caption of the foreground window contains AText (case-sensitive, anywhere). An empty
// AText is never contained. False when there is no foreground window or it does not answer.
bool ForegroundCaptionContains(const std::u16string& AText);

// The foreground window is the desktop.
bool IsDesktopForeground();

// The foreground window belongs to this process: its main window, a question or message box, an
// open menu (its hidden owner window then has the foreground), a drop-down list or a hint.
bool IsOwnProcessForeground();

// The window holds the desktop's shell view ("SHELLDLL_DefView"), directly or through its chain of
// first "WorkerW" children.
bool HasDesktopView(WindowHandle AWindow);

}  // namespace app
