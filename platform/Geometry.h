#pragma once
// Points, sizes and rectangles in pixels. Portable: the Windows units convert them at the GDI
// edge.

#include <algorithm>

namespace platform {

struct Point {
    int X = 0;
    int Y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int Cx = 0;
    int Cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle: left/top inclusive, right/bottom exclusive (as Win32 RECT).
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr Rect FromSize(int x, int y, int width, int height) {
        return Rect{x, y, x + width, y + height};
    }
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(Point p) const {
        return p.X >= left && p.X < right && p.Y >= top && p.Y < bottom;
    }
    constexpr Rect Moved(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    constexpr bool operator==(const Rect&) const = default;
};

// The common part of two rectangles (empty when they do not meet).
constexpr Rect Intersect(const Rect& a, const Rect& b) {
    const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    return r.IsEmpty() ? Rect{} : r;
}

}  // namespace platform
