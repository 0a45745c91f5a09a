#include "toolkit/controls/ZuBevel.h"

namespace zu {

const TZuClass TZuCustomBevel::Class{u"TZuCustomBevel", &TZuGraphicControl::Class};
const TZuClass TZuBevel::Class{u"TZuBevel", &TZuCustomBevel::Class};

TZuBevelColors BevelColors(TZuBevelStyle style, bool hasParent, platform::Color parentColor) {
    TZuBevelColors c{platform::clBtnShadow, platform::clBtnHighlight};
    if (style == bsRaised) c = {platform::clBtnHighlight, platform::clBtnShadow};
    if (hasParent) {
        platform::Color light, shadow;
        DeriveLightShadow(parentColor, 50, light, shadow);
        c = style == bsRaised ? TZuBevelColors{light, shadow} : TZuBevelColors{shadow, light};
    }
    if (style == bsFlatDark) c.C2 = platform::clNone;
    if (style == bsFlatLight) c.C1 = platform::clNone;
    return c;
}

namespace {

using Lines = std::vector<TZuBevelLine>;

// The left and top edges of r in colour `topLeft` (one polyline from the bottom-left corner), then
// the right and bottom edges in `bottomRight` (from the top-right corner); r's right and bottom
// are the coordinates of its last pixels.
void AddBevelRect(Lines& lines, const platform::Rect& r, int topLeft, int bottomRight) {
    lines.push_back({{r.left, r.bottom}, {r.left, r.top}, topLeft});
    lines.push_back({{r.left, r.top}, {r.right, r.top}, topLeft});
    lines.push_back({{r.right, r.top}, {r.right, r.bottom}, bottomRight});
    lines.push_back({{r.right, r.bottom}, {r.left, r.bottom}, bottomRight});
}

// Two parallel lines: colour 1 from a to b, colour 2 moved by (dx, dy).
Lines Pair(platform::Point a, platform::Point b, int dx, int dy) {
    return {{a, b, 1}, {{a.X + dx, a.Y + dy}, {b.X + dx, b.Y + dy}, 2}};
}

}  // namespace

std::vector<TZuBevelLine> BevelLines(TZuBevelShape shape, int w, int h) {
    Lines lines;
    switch (shape) {
        case bsBox:
            AddBevelRect(lines, {0, 0, w - 1, h - 1}, 1, 2);
            break;
        case bsFrame:  // the inner rectangle first
            AddBevelRect(lines, {1, 1, w - 1, h - 1}, 2, 2);
            AddBevelRect(lines, {0, 0, w - 2, h - 2}, 1, 1);
            break;
        case bsTopLine:
            return Pair({0, 0}, {w, 0}, 0, 1);
        case bsBottomLine:
            return Pair({0, h - 2}, {w, h - 2}, 0, 1);
        case bsLeftLine:
            return Pair({0, 0}, {0, h}, 1, 0);
        case bsRightLine:
            return Pair({w - 2, 0}, {w - 2, h}, 1, 0);
        case bsVerticalLine:
            return Pair({w / 2 - 1, 0}, {w / 2 - 1, h}, 1, 0);
        case bsHorizontalLine:
            return Pair({0, h / 2 - 1}, {w, h / 2 - 1}, 0, 1);
        case bsSpacer:
            break;
    }
    return lines;
}

}  // namespace zu
