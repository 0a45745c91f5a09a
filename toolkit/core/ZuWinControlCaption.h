#pragma once
// Captions: every text a toolkit control shows as its caption goes through a caption object that
// owns a text object of the HTML-subset engine (the marked-up kind with HTMLEnabled, the plain
// kind otherwise) and adds vertical alignment, shading, the font rule (always the core font,
// coloured by the owning control), painting, measuring and link hit tests.
//
// Also here: the rules that need no window (vertical offset, automatic size, the geometry of the
// label of labeled edits), shared by the captioned controls.

#include "platform/Control.h"
#include "toolkit/core/ZuUDef.h"

namespace zu {

// ---- Rules that need no window.

// The vertical offset of a text of `neededHeight` in a rectangle of `rectHeight`: 0 at the top,
// the whole difference at the bottom, half of it (truncated toward zero) centred; negative when
// the text is taller than the rectangle, so that it is cut equally at top and bottom.
int CaptionVerticalOffset(TAlignmentVert alignment, int rectHeight, int neededHeight);

// Which extents automatic size may change: the width when the control is not stretched
// horizontally by its alignment and the type asks for it, the height likewise.
struct TAutoSizeDirections {
    bool Horizontal = false;
    bool Vertical = false;
    friend bool operator==(const TAutoSizeDirections&, const TAutoSizeDirections&) = default;
};
TAutoSizeDirections AutoSizeDirections(platform::Align align, TAutoSizeType type);
// The rectangle a text is measured in: the client rectangle, reaching as far as the parent's
// size in the directions automatic size may change.
platform::Rect AutoSizeMeasureRect(const platform::Rect& client, TAutoSizeDirections directions,
                                   platform::Size parent);
// The bounds a control takes for its text's needed rectangle: the needed extent in the
// directions automatic size may change, the present one in the others; a control that grows or
// shrinks stays anchored by its alignment (right or centre, bottom or centre).
platform::Rect AutoSizeBounds(const platform::Rect& bounds, const platform::Rect& needed,
                              TAutoSizeDirections directions, TAlignFlags alignmentHorz,
                              TAlignmentVert alignmentVert);

// The label of a labeled edit: where it stands and how much room it takes (pixels).
struct TLabelGeometry {
    bool Visible = true;
    TLabelPosition Position = lpLeft;
    int Width = 100;
    int Height = 16;
    int Spacing = 4;     // between a side label and the edit field
    int TopSpacing = 2;  // a side label's text starts this much lower
};
// The geometry with the spacings at the core's DPI (4 and 2 design pixels).
TLabelGeometry LabelGeometryAtDPI(bool visible, TLabelPosition position, int width, int height);
// All three derive from a rectangle R of the owner's window. An invisible label has empty text
// and area rectangles and takes no room.
platform::Rect LabelTextRect(const platform::Rect& r, const TLabelGeometry& label);
platform::Rect LabelAreaRect(const platform::Rect& r, const TLabelGeometry& label);
platform::Rect ShrinkByLabel(const platform::Rect& r, const TLabelGeometry& label);
// A label on the left hugs the edit field; the others start at their left edge.
TAlignFlags LabelHAlign(TLabelPosition position);

}  // namespace zu
