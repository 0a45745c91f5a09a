#include "toolkit/core/ZuWinControlCaption.h"

#include <algorithm>

#include "toolkit/core/ZuCore.h"

namespace zu {

// ---- Rules

int CaptionVerticalOffset(TAlignmentVert alignment, int rectHeight, int neededHeight) {
    switch (alignment) {
        case taBottomJustify:
            return rectHeight - neededHeight;
        case taCenterVert:
            return (rectHeight - neededHeight) / 2;
        default:
            return 0;
    }
}

TAutoSizeDirections AutoSizeDirections(platform::Align align, TAutoSizeType type) {
    using platform::Align;
    const bool wide = type == asHorizontal || type == asBoth;
    const bool tall = type == asVertical || type == asBoth;
    return {wide && (align == Align::None || align == Align::Left || align == Align::Right),
            tall && (align == Align::None || align == Align::Top || align == Align::Bottom)};
}

platform::Rect AutoSizeMeasureRect(const platform::Rect& client, TAutoSizeDirections directions,
                                   platform::Size parent) {
    platform::Rect r = client;
    if (directions.Horizontal) r.right = r.left + parent.Cx;
    if (directions.Vertical) r.bottom = r.top + parent.Cy;
    return r;
}

platform::Rect AutoSizeBounds(const platform::Rect& bounds, const platform::Rect& needed,
                              TAutoSizeDirections directions, TAlignFlags alignmentHorz,
                              TAlignmentVert alignmentVert) {
    platform::Rect n =
        platform::Rect::FromSize(bounds.left, bounds.top, needed.Width(), needed.Height());
    if (!directions.Horizontal) {
        n.left = bounds.left;
        n.right = bounds.right;
    }
    if (!directions.Vertical) {
        n.top = bounds.top;
        n.bottom = bounds.bottom;
    }
    int dx = 0, dy = 0;
    if (const int growth = n.Width() - bounds.Width(); growth != 0) {
        if (alignmentHorz == afRight) dx = -growth;
        if (alignmentHorz == afCenter) dx = -(growth / 2);
    }
    if (const int growth = n.Height() - bounds.Height(); growth != 0) {
        if (alignmentVert == taBottomJustify) dy = -growth;
        if (alignmentVert == taCenterVert) dy = -(growth / 2);
    }
    return {n.left + dx, n.top + dy, n.right + dx, n.bottom + dy};
}

TLabelGeometry LabelGeometryAtDPI(bool visible, TLabelPosition position, int width, int height) {
    const TZuCore& core = GetCore();
    return {visible,           position,         std::max(0, width), std::max(0, height),
            core.GetDPIpix(4), core.GetDPIpix(2)};
}

platform::Rect LabelTextRect(const platform::Rect& r, const TLabelGeometry& label) {
    if (!label.Visible) return {};
    switch (label.Position) {
        case lpTop:
            return {r.left, r.top, r.right, r.top + label.Height};
        case lpLeft:
            return {r.left, r.top + label.TopSpacing, r.left + label.Width, r.bottom};
        case lpRight:
            return {r.right - label.Width, r.top + label.TopSpacing, r.right, r.bottom};
        case lpDown:
            return {r.left, r.bottom - label.Height, r.right, r.bottom};
    }
    return {};
}

platform::Rect LabelAreaRect(const platform::Rect& r, const TLabelGeometry& label) {
    if (!label.Visible) return {};
    switch (label.Position) {
        case lpLeft:
            return {r.left, r.top, r.left + label.Width + label.Spacing, r.bottom};
        case lpRight:
            return {r.right - label.Width - label.Spacing, r.top, r.right, r.bottom};
        default:
            return LabelTextRect(r, label);
    }
}

platform::Rect ShrinkByLabel(const platform::Rect& r, const TLabelGeometry& label) {
    platform::Rect s = r;
    if (!label.Visible) return s;
    switch (label.Position) {
        case lpTop:
            s.top = std::min(r.top + label.Height, r.bottom);
            break;
        case lpLeft:
            s.left = std::min(r.left + label.Spacing + label.Width, r.right);
            break;
        case lpRight:
            s.right = std::max(r.right - label.Width - label.Spacing, r.left);
            break;
        case lpDown:
            s.bottom = std::max(r.bottom - label.Height, r.top);
            break;
    }
    return s;
}

TAlignFlags LabelHAlign(TLabelPosition position) {
    return position == lpLeft ? afRight : afLeft;
}

}  // namespace zu
