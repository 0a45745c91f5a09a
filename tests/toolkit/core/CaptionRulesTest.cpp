// Rules of captions that need no window: the vertical offset of a text in its rectangle, the
// arithmetic of automatic size, and the geometry of the label of labeled edits.

#include <gtest/gtest.h>

#include "toolkit/base/ZuCore.h"
#include "toolkit/core/ZuWinControlCaption.h"

using namespace zu;
using platform::Align;
using platform::Rect;

namespace platform {
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}
}  // namespace platform

TEST(CaptionRules, VerticalOffset) {
    struct Case {
        TAlignmentVert alignment;
        int rect, needed, offset;
    } cases[] = {
        {taTopJustify, 40, 13, 0},
        {taBottomJustify, 40, 13, 27},
        {taCenterVert, 40, 13, 13},
        {taCenterVert, 41, 13, 14},
        {taTopJustify, 10, 30, 0},
        {taBottomJustify, 10, 30, -20},
        // Taller than the rectangle: cut equally at top and bottom, truncated toward zero.
        {taCenterVert, 10, 30, -10},
        {taCenterVert, 10, 31, -10},
        {taCenterVert, 15, 15, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptionVerticalOffset(c.alignment, c.rect, c.needed), c.offset)
            << c.alignment << " " << c.rect << " " << c.needed;
}

TEST(CaptionRules, AutoSizeDirections) {
    struct Case {
        Align align;
        TAutoSizeType type;
        bool horizontal, vertical;
    } cases[] = {
        {Align::None, asBoth, true, true},        {Align::None, asNone, false, false},
        {Align::None, asHorizontal, true, false}, {Align::None, asVertical, false, true},
        {Align::Bottom, asBoth, false, true},     {Align::Top, asHorizontal, false, false},
        {Align::Left, asBoth, true, false},       {Align::Right, asVertical, false, false},
        {Align::Client, asBoth, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoSizeDirections(c.align, c.type),
                  (TAutoSizeDirections{c.horizontal, c.vertical}))
            << int(c.align) << " " << c.type;
}

TEST(CaptionRules, AutoSizeMeasuresAsFarAsTheParentReaches) {
    const Rect client{0, 0, 504, 15};
    EXPECT_EQ(AutoSizeMeasureRect(client, {false, true}, {504, 218}), (Rect{0, 0, 504, 218}));
    EXPECT_EQ(AutoSizeMeasureRect(client, {true, true}, {600, 300}), (Rect{0, 0, 600, 300}));
    EXPECT_EQ(AutoSizeMeasureRect(client, {false, false}, {600, 300}), client);
}

TEST(CaptionRules, AutoSizeBounds) {
    struct Case {
        const char* what;
        Rect bounds, needed;
        TAutoSizeDirections directions;
        TAlignFlags h;
        TAlignmentVert v;
        Rect result;
    } cases[] = {
        // The main window's help line: aligned to the bottom, keeps its width, takes the height
        // of its text.
        {"help line",
         {0, 203, 504, 218},
         {0, 0, 310, 13},
         {false, true},
         afCenter,
         taTopJustify,
         {0, 203, 504, 216}},
        // The status line: automatic size off is handled by the control (bounds unchanged).
        {"free, left",
         {10, 20, 110, 40},
         {0, 0, 61, 13},
         {true, true},
         afLeft,
         taTopJustify,
         {10, 20, 71, 33}},
        {"free, right",
         {10, 20, 110, 40},
         {0, 0, 61, 13},
         {true, true},
         afRight,
         taTopJustify,
         {49, 20, 110, 33}},
        {"free, centre odd",
         {10, 20, 110, 40},
         {0, 0, 61, 13},
         {true, true},
         afCenter,
         taTopJustify,
         {29, 20, 90, 33}},
        {"growing, centre",
         {10, 20, 40, 40},
         {0, 0, 61, 13},
         {true, true},
         afCenter,
         taTopJustify,
         {-5, 20, 56, 33}},
        {"bottom",
         {10, 20, 110, 40},
         {0, 0, 61, 13},
         {true, true},
         afLeft,
         taBottomJustify,
         {10, 27, 71, 40}},
        {"centre vertically",
         {10, 20, 110, 40},
         {0, 0, 61, 13},
         {true, true},
         afLeft,
         taCenterVert,
         {10, 23, 71, 36}},
        {"grows down when taller",
         {10, 20, 110, 30},
         {0, 0, 61, 26},
         {false, true},
         afLeft,
         taCenterVert,
         {10, 12, 110, 38}},
        {"height kept",
         {10, 20, 110, 40},
         {0, 0, 61, 13},
         {true, false},
         afRight,
         taBottomJustify,
         {49, 20, 110, 40}},
        {"needed rect elsewhere",
         {10, 20, 110, 40},
         {300, 400, 361, 413},
         {true, true},
         afLeft,
         taTopJustify,
         {10, 20, 71, 33}},
        {"same size",
         {10, 20, 71, 33},
         {0, 0, 61, 13},
         {true, true},
         afCenter,
         taCenterVert,
         {10, 20, 71, 33}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoSizeBounds(c.bounds, c.needed, c.directions, c.h, c.v), c.result) << c.what;
}

TEST(CaptionRules, LabelGeometry) {
    const Rect r{0, 0, 200, 38};
    struct Case {
        TLabelPosition position;
        bool visible;
        int width, height, spacing, topSpacing;
        Rect text, area, shrunk;
    } cases[] = {
        // A top label of 16 pixels keeps 22 below it for the edit field.
        {lpTop, true, 100, 16, 4, 2, {0, 0, 200, 16}, {0, 0, 200, 16}, {0, 16, 200, 38}},
        {lpTop, false, 100, 16, 4, 2, {}, {}, r},
        {lpLeft, true, 60, 16, 4, 2, {0, 2, 60, 38}, {0, 0, 64, 38}, {64, 0, 200, 38}},
        {lpRight, true, 60, 16, 4, 2, {140, 2, 200, 38}, {136, 0, 200, 38}, {0, 0, 136, 38}},
        {lpDown, true, 100, 16, 4, 2, {0, 22, 200, 38}, {0, 22, 200, 38}, {0, 0, 200, 22}},
        // At 144 DPI the spacings are 6 and 3.
        {lpLeft, true, 60, 16, 6, 3, {0, 3, 60, 38}, {0, 0, 66, 38}, {66, 0, 200, 38}},
        // Wider or taller than the control: the edit field is empty, never inverted.
        {lpLeft, true, 300, 16, 4, 2, {0, 2, 300, 38}, {0, 0, 304, 38}, {200, 0, 200, 38}},
        {lpRight, true, 300, 16, 4, 2, {-100, 2, 200, 38}, {-104, 0, 200, 38}, {0, 0, 0, 38}},
        {lpTop, true, 100, 50, 4, 2, {0, 0, 200, 50}, {0, 0, 200, 50}, {0, 38, 200, 38}},
        {lpDown, true, 100, 50, 4, 2, {0, -12, 200, 38}, {0, -12, 200, 38}, {0, 0, 200, 0}},
        {lpRight, false, 60, 16, 4, 2, {}, {}, r},
    };
    for (const Case& c : cases) {
        const TLabelGeometry g{c.visible, c.position, c.width, c.height, c.spacing, c.topSpacing};
        EXPECT_EQ(LabelTextRect(r, g), c.text) << c.position << " " << c.width;
        EXPECT_EQ(LabelAreaRect(r, g), c.area) << c.position << " " << c.width;
        EXPECT_EQ(ShrinkByLabel(r, g), c.shrunk) << c.position << " " << c.width;
    }
}

TEST(CaptionRules, LabelGeometryFollowsTheCoresDpi) {
    for (auto [dpi, spacing, top] : {std::tuple{96, 4, 2}, {144, 6, 3}, {192, 8, 4}}) {
        GetCore().OverrideDPI(dpi);
        const TLabelGeometry g = LabelGeometryAtDPI(true, lpTop, -5, -1);
        EXPECT_EQ(g.Spacing, spacing);
        EXPECT_EQ(g.TopSpacing, top);
        EXPECT_EQ(g.Width, 0);  // negative sizes become 0
        EXPECT_EQ(g.Height, 0);
    }
    GetCore().OverrideDPI(96);
}

TEST(CaptionRules, LabelHAlign) {
    EXPECT_EQ(LabelHAlign(lpLeft), afRight);
    for (TLabelPosition p : {lpTop, lpRight, lpDown}) EXPECT_EQ(LabelHAlign(p), afLeft);
}
