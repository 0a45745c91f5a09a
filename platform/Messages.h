#pragma once
// Window messages as the platform layer passes them around, without the system headers, so that
// portable headers can name handlers. Handles are the system's own opaque pointer types.

#include <cstdint>
#include <functional>

struct HWND__;
struct HDC__;
struct HICON__;
struct HFONT__;

namespace platform {

using WindowHandle = HWND__*;
using DCHandle = HDC__*;
using IconHandle = HICON__*;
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

constexpr uint16_t LoWord(uintptr_t value) { return static_cast<uint16_t>(value & 0xFFFF); }
constexpr uint16_t HiWord(uintptr_t value) { return static_cast<uint16_t>((value >> 16) & 0xFFFF); }
// The signed 16-bit halves that carry screen coordinates (GET_X_LPARAM / GET_Y_LPARAM).
constexpr int SignedLoWord(uintptr_t value) { return static_cast<int16_t>(LoWord(value)); }
constexpr int SignedHiWord(uintptr_t value) { return static_cast<int16_t>(HiWord(value)); }

struct Point {
    int X = 0;
    int Y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    // Half-open, as the platform's PtInRect.
    bool Contains(Point p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform
