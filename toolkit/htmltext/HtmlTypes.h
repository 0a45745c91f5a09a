#pragma once
// Basic value types of the text engine: colours, geometry, fonts and the toolkit's enumerations it
// uses. Portable: the Windows build converts them at the GDI edge.

#include <cstdint>
#include <string>

namespace htmltext {

// Colours as the toolkit stores them: 0x00BBGGRR, system colours 0xFF0000nn (nn = the system's
// colour index), clNone for "paint nothing".
using TColor = uint32_t;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor kSystemColorFlag = 0xFF000000;
constexpr TColor RGBColor(unsigned r, unsigned g, unsigned b) {
    return TColor((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr TColor SystemColor(int index) {
    return kSystemColorFlag | TColor(index & 0xFF);
}
constexpr bool IsSystemColor(TColor c) {
    return (c & 0xFF000000) == kSystemColorFlag;
}
constexpr unsigned ColorR(TColor c) {
    return c & 0xFF;
}
constexpr unsigned ColorG(TColor c) {
    return (c >> 8) & 0xFF;
}
constexpr unsigned ColorB(TColor c) {
    return (c >> 16) & 0xFF;
}
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clBtnHighlight = SystemColor(20);

// Font style set.
using TFontStyles = uint8_t;
constexpr TFontStyles fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8;

struct TPoint {
    int x = 0, y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int cx = 0, cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(TPoint p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    TRect Moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline bool Intersects(const TRect& a, const TRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
inline TRect Intersection(const TRect& a, const TRect& b) {
    TRect r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
            a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (r.IsEmpty()) return {};
    return r;
}

// The platform's text-metric record.
struct TTextMetric {
    int height = 0, ascent = 0, descent = 0, internalLeading = 0, externalLeading = 0;
    int aveCharWidth = 0, maxCharWidth = 0, weight = 0, overhang = 0;
    int digitizedAspectX = 0, digitizedAspectY = 0;
    char16_t firstChar = 0, lastChar = 0, defaultChar = 0, breakChar = 0;
    uint8_t italic = 0, underlined = 0, struckOut = 0, pitchAndFamily = 0, charSet = 0;
    friend bool operator==(const TTextMetric&, const TTextMetric&) = default;
};

// A font as the engine asks for it: face name, platform height (negative = character height in
// pixels), style set. Orientation 0, default pitch and quality.
struct TFontSpec {
    std::u16string name;
    int height = 0;
    TFontStyles style = 0;
    friend bool operator==(const TFontSpec&, const TFontSpec&) = default;
};

// Toolkit enumerations (unit ZuUDef) that the engine uses.
enum TAlignFlags { afLeft, afRight, afCenter, afBlock };
enum TTextEllipsis { teNone, teEnd };
enum TShadeMode { shmNone, shmShade, shmLight, shmLightAndShade, shmShadeAndLight };
enum TCoreImageListType { ilt16, ilt24, ilt64 };
enum TImgMode { imNone, imImageList, imSysImageListSmall, imSysImageListLarge };

// Offsets of the shadow and light copies of outlined text.
struct TShiftOutline {
    int shadeX = 1, shadeY = 1, lightX = -1, lightY = -1;
};

// Rounding to the nearest integer with halves to even, as the toolkit rounds everywhere.
int RoundHalfEven(double v);

}  // namespace htmltext
