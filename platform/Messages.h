#pragma once
// Window messages as the platform layer passes them around, without the system headers, so that
// portable headers can name handlers. Handles are the system's own opaque pointer types; owned
// icons and bitmaps are IconHandle and BitmapHandle of Bitmap32.h.

#include <cstdint>
#include <functional>

#include "platform/Bitmap32.h"  // IconHandle, BitmapHandle
#include "platform/Geometry.h"

struct HWND__;
struct HDC__;
struct HFONT__;
struct HICON__;

namespace platform {

using WindowHandle = HWND__*;
using DCHandle = HDC__*;
using FontHandle = HFONT__*;

// One window message; handlers set Result. Pointer-sized parameters as on the platform.
struct Message {
    uint32_t Msg = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

// A message hook: returns true when it handled the message (the default handling is then skipped).
using MessageHook = std::function<bool(Message& message)>;

constexpr uint32_t kWmUser = 0x0400;
// Notifications a system control sends its parent (WM_COMMAND, WM_CTLCOLOREDIT, ...) are sent back
// to the control itself as kCnBase + the message number, so that a control built on a system
// class answers them without help from the window it sits on.
constexpr uint32_t kCnBase = 0xBC00;

constexpr uint16_t LoWord(uintptr_t value) {
    return static_cast<uint16_t>(value & 0xFFFF);
}
constexpr uint16_t HiWord(uintptr_t value) {
    return static_cast<uint16_t>((value >> 16) & 0xFFFF);
}
// The signed 16-bit halves that carry screen coordinates (GET_X_LPARAM / GET_Y_LPARAM).
constexpr int SignedLoWord(uintptr_t value) {
    return static_cast<int16_t>(LoWord(value));
}
constexpr int SignedHiWord(uintptr_t value) {
    return static_cast<int16_t>(HiWord(value));
}

enum class MouseButton { Left, Right, Middle };
// Keys and buttons held during a mouse event.
enum ShiftState : uint32_t {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
};
// Shift, Ctrl and Alt as the keyboard holds them now (Windows only).
uint32_t KeyboardShiftState();

}  // namespace platform
