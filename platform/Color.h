#pragma once
// Colours as the toolkit stores them: $00BBGGRR, a system colour ($FF000000 | the system's colour
// index, resolved when painting), or clNone for "paint nothing". Portable.

#include <cstdint>

namespace platform {

using Color = uint32_t;
constexpr Color clSystemColor = 0xFF000000;
constexpr Color clNone = 0x1FFFFFFF;
constexpr Color clDefault = 0x20000000;
constexpr Color clBlack = 0x000000;
constexpr Color clWhite = 0xFFFFFF;
constexpr Color clRed = 0x0000FF;
constexpr Color clBlue = 0xFF0000;

constexpr Color RGBColor(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<Color>(r) | (static_cast<Color>(g) << 8) | (static_cast<Color>(b) << 16);
}
constexpr Color SystemColor(int index) {
    return clSystemColor | static_cast<Color>(index & 0xFF);
}
constexpr bool IsSystemColor(Color color) {
    return (color & 0xFF000000) == clSystemColor;
}
// The channels of an RGB colour (not of a system colour, which is resolved first).
constexpr uint8_t ColorRed(Color color) {
    return static_cast<uint8_t>(color);
}
constexpr uint8_t ColorGreen(Color color) {
    return static_cast<uint8_t>(color >> 8);
}
constexpr uint8_t ColorBlue(Color color) {
    return static_cast<uint8_t>(color >> 16);
}

constexpr Color clWindow = SystemColor(5);
constexpr Color clWindowText = SystemColor(8);
constexpr Color clBtnFace = SystemColor(15);
constexpr Color clBtnShadow = SystemColor(16);
constexpr Color clBtnHighlight = SystemColor(20);

// A system colour becomes its present RGB value (outside Windows: a default scheme's); clNone and
// clDefault become black.
Color ColorToRGB(Color color);

}  // namespace platform
