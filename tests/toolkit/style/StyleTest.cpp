// The theme's style lookup, the rules that choose state cells, and the layout and geometry of
// painters, natively and under Wine (no window is needed).

#include <gtest/gtest.h>

#include <array>

#include "platform/Png.h"
#include "platform/Resampler.h"
#include "platform/Text.h"
#include "toolkit/style/ZuStyleBasic.h"
#include "toolkit/style/ZuStyleButtonSheets.h"
#include "toolkit/style/ZuStyleDialogs.h"
#include "toolkit/style/ZuStyleSheets.h"
#include "toolkit/style/ZuStyleWindows.h"
#include "toolkit/style/ZuThemeBasic.h"

using namespace zu;
using platform::Rect;

namespace {

// Class chains as the toolkit's controls declare them.
const TZuClass kControl{u"TZuControl", nullptr};
const TZuClass kCustomImBtn{u"TCustomZuImBtn", &kControl};
const TZuClass kImBtn{u"TZuImBtn", &kCustomImBtn};
const TZuClass kButton{u"TZuButton", &kImBtn};
const TZuClass kTimerImBtn{u"TTimerZuImBtn", &kImBtn};
// Two steps below TZuImBtn, with the timer button between them, so a lookup has to prefer the
// nearest ancestor that has a painter.
const TZuClass kComboOpenButton{u"TZuComboOpenButton", &kTimerImBtn};
const TZuClass kRadioCheck{u"TZuRadioCheckControl", &kControl};
const TZuClass kCheckBox{u"TZuCheckBox", &kRadioCheck};
// A class that no style names, as an application might derive it; it must get the painter of its
// parent.
const TZuClass kMyCheckBox{u"TMyCheckBox", &kCheckBox};
const TZuClass kRadioButton{u"TZuRadioButton", &kRadioCheck};
const TZuClass kPanel{u"TZuPanel", &kControl};
const TZuClass kFloatPanel{u"TZuFloatPanel", &kControl};
// Without a parent, a painter found for this class can only come from an entry for the class
// itself.
const TZuClass kTab{u"TZuCTab", nullptr};
const TZuClass kStrip{u"TZuCoolTabs", &kControl};
const TZuClass kLabel{u"TZuLabel", nullptr};

}  // namespace

// A lookup tries the named style for the class and its ancestors, and then falls back to the basic
// style in the same way; a class that neither covers has no painter.
TEST(StyleTheme, LookupByStyleNameAndClassChain) {
    const TZuThemeBasic theme;
    struct Case {
        const char16_t* style;
        const TZuClass* cls;
        const char16_t* painter;  // nullptr: none
    };
    // Style names match in any letter case, and an empty or unknown one gives the basic style. The
    // chain is climbed upwards only: Flat has a painter for TZuImBtn, so TZuButton gets it too,
    // but the parent TCustomZuImBtn gets the basic one. For TZuComboOpenButton the flat timer
    // painter wins over the flat button painter, which stands further up the chain.
    const Case cases[] = {
        {u"", &kImBtn, u"TZuStyleComponentButtonBasic"},
        {u"NoSuchStyle", &kImBtn, u"TZuStyleComponentButtonBasic"},
        {u"Basic", &kButton, u"TZuStyleComponentButtonBasic"},
        {u"fLAt", &kImBtn, u"TZuStyleComponentButtonFlat"},
        {u"Flat", &kButton, u"TZuStyleComponentButtonFlat"},
        {u"Flat", &kCustomImBtn, u"TZuStyleComponentButtonBasic"},
        {u"Flat", &kCheckBox, u"TZuStyleComponentCheckBoxBasic"},
        {u"FLAT", &kComboOpenButton, u"TZuStyleComponentTimerButtonFlat"},
        {u"", &kComboOpenButton, u"TZuStyleComponentTimerButtonBasic"},
        {u"AppModuleList", &kImBtn, u"TZuStyleComponentButtonAppModuleList"},
        {u"AppISMenu", &kTab, u"TZuStyleComponentCTabAppISMenu"},
        {u"AppISMenu", &kStrip, u"TZuStyleComponentCoolTabsAppISMenu"},
        {u"Windows", &kTab, u"TZuStyleComponentCTabWindows"},
        {u"Windows", &kImBtn, u"TZuStyleComponentButtonBasic"},
        {u"", &kMyCheckBox, u"TZuStyleComponentCheckBoxBasic"},
        {u"", &kRadioButton, u"TZuStyleComponentRadioButtonBasic"},
        {u"Dialog-Title", &kPanel, u"TZuStyleComponentPanelDialogTitle"},
        {u"Dialog-Content", &kPanel, u"TZuStyleComponentPanelBasic"},
        {u"AppDlgCaption-Inactive", &kPanel, u"TZuStyleComponentPanelAppInactiveDlgCaption"},
        {u"appdlglogin", &kFloatPanel, u"TZuStyleComponentPanelAppLoginDlg"},
        {u"Dialog-Buttons", &kLabel, nullptr},
        {u"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const TZuStyleComponentClass painter = theme.GetStyleComponent(c.style, c.cls);
        // The style names are plain ASCII, so copying each 16-bit unit into a char keeps them
        // readable in a failure message.
        SCOPED_TRACE(std::string(c.style, c.style + std::char_traits<char16_t>::length(c.style)));
        if (!c.painter) {
            EXPECT_EQ(painter, nullptr);
            // There is no painter whose name could be read, so the row ends here.
            continue;
        }
        ASSERT_NE(painter, nullptr);
        EXPECT_EQ(std::u16string(painter->Name), c.painter);
    }
}

TEST(StyleTheme, TenStylesWithBasicAsDefaultAndAFreshPainterForEveryPaint) {
    const TZuThemeBasic theme;
    for (const char16_t* name :
         {u"Basic", u"Flat", u"AppModuleList", u"AppISMenu", u"Windows", u"Dialog-Title",
          u"Dialog-Content", u"Dialog-Buttons", u"AppDlgCaption-Inactive", u"AppDlgLogin"})
        EXPECT_NE(theme.FindStyle(name), nullptr);
    // The lower-case name must lead to the very same style object, not just to an equal one.
    EXPECT_EQ(theme.DefaultStyle(), theme.FindStyle(u"basic"));
    const TZuStyleComponentClass painter = theme.GetStyleComponent(u"", &kImBtn);
    // Both painters are alive when their addresses are compared; had the first been destroyed, the
    // second could have been given the same address.
    const auto a = painter->Create({});
    const auto b = painter->Create({});
    EXPECT_NE(a.get(), b.get());
    // A measuring painter (no drawn object) has no buffers.
    EXPECT_EQ(a->BufferImage(), nullptr);
}

TEST(StyleTheme, TheToolkitStartGivesTheCoreItsBasicTheme) {
    InstallThemeBasic();
    ASSERT_NE(GetCore().Theme(), nullptr);
    EXPECT_NE(dynamic_cast<TZuThemeBasic*>(GetCore().Theme()), nullptr);
    // A core constructed after the installation must have a theme too, not only the one GetCore
    // returns.
    TZuCore fresh;
    EXPECT_NE(fresh.Theme(), nullptr);
}

// The small sheets hold eight cells at a step of 66 pixels, and a tab's cell starts 3 pixels after
// the button's. The wide tab sheet has a step of 132 starting at 18, and its own order.
TEST(StyleCells, ButtonAndTabCells) {
    struct Case {
        TZuCellState s;
        int button, tab, windowsTab;
    };
    // Starts from the default state, so each row names only the flags that differ from a plain
    // enabled control.
    auto st = [](auto f) {
        TZuCellState s;
        f(s);
        return s;
    };
    // Invisible (462), disabled (330) and down (396) win over the mouse. Tabs have no cell for
    // selected: where a button takes 132, a tab stays at the normal 267, and where a selected
    // blinking button takes 66, a tab takes the hot 201. In the wide sheet hot and normal are
    // cells 1 and 2 instead of 3 and 4, so 201 becomes 18 + 132 = 150, while disabled stays cell
    // 5: 18 + 5 * 132 = 678.
    const Case cases[] = {
        {st([](auto&) {}), 264, 267, 282},
        {st([](auto& s) { s.Visible = false; }), 462, 465, 942},
        {st([](auto& s) {
             s.Usable = false;
             s.MouseOver = true;
         }),
         330, 333, 678},
        {st([](auto& s) { s.AllPressed = s.AnyPressed = s.MouseOver = true; }), 0, 3, 18},
        // Pressed with the mouse moved off: the hot cell, not the pressed one.
        {st([](auto& s) { s.AllPressed = s.AnyPressed = true; }), 198, 201, 150},
        {st([](auto& s) { s.Down = true; }), 396, 399, 810},
        {st([](auto& s) {
             s.Down = true;
             s.MouseOver = true;
         }),
         396, 399, 810},
        {st([](auto& s) { s.Selected = true; }), 132, 267, 282},
        {st([](auto& s) {
             s.Selected = true;
             s.BlinkingOn = true;
         }),
         66, 201, 150},
        {st([](auto& s) { s.MouseOver = true; }), 198, 201, 150},
        {st([](auto& s) { s.BlinkingOn = true; }), 198, 201, 150},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ButtonCellX(cases[i].s), cases[i].button) << i;
        EXPECT_EQ(TabCellX(cases[i].s), cases[i].tab) << i;
        // The wide position is derived from the small tab's position and not from the state, so an
        // error in TabCellX shows up here as well.
        EXPECT_EQ(WindowsTabCellX(TabCellX(cases[i].s)), cases[i].windowsTab) << i;
    }
}

// Selected is the look of the button that Enter would press or that had the focus last. Hover and
// press have cells of their own and therefore cancel it.
TEST(StyleCells, DefaultButtonIsSelectedOnlyWhileNothingElseShowsFocus) {
    // isDefault, mouseOver, anyPressed, focusedIsNilOrSelf, focusedOnBackground
    EXPECT_TRUE(ButtonIsSelected(true, false, false, true, false));
    EXPECT_FALSE(ButtonIsSelected(true, false, false, false, false));  // another control focused
    EXPECT_FALSE(ButtonIsSelected(true, true, false, true, false));    // mouse over: hot instead
    EXPECT_FALSE(ButtonIsSelected(true, false, true, true, false));
    // Having been focused last is enough by itself: the button need not be the default one, and
    // another control may have the focus now.
    EXPECT_TRUE(ButtonIsSelected(false, false, false, false, true));  // focused last
    EXPECT_FALSE(ButtonIsSelected(false, true, false, false, true));
}

// A glyph is built from up to three cells, drawn as frame, outline and mark; -1 stands for a layer
// that is left out.
TEST(StyleCells, CheckAndRadioGlyphLayers) {
    struct Case {
        TZuGlyphState s;
        TZuGlyphCells c;
    };
    auto st = [](auto f) {
        TZuGlyphState s;
        f(s);
        return s;
    };
    // The cells are 15 pixels apart. For the frame, focus (15) wins over error, and error (45)
    // wins over changed (30). A disabled glyph has frame 60 and no outline, and its mark moves one
    // cell on: 135 becomes 150 for checked, 165 becomes 180 for grayed. An invisible one takes the
    // same pale mark but keeps the outline. The outline alone follows the mouse: 90, 105 when hot,
    // 120 when pressed.
    const Case cases[] = {
        {st([](auto&) {}), {0, 90, -1}},
        {st([](auto& s) { s.Check = acbChecked; }), {0, 90, 135}},
        {st([](auto& s) { s.Check = acbGrayed; }), {0, 90, 165}},
        {st([](auto& s) {
             s.Usable = false;
             s.Check = acbChecked;
         }),
         {60, -1, 150}},
        {st([](auto& s) {
             s.Usable = false;
             s.Check = acbGrayed;
         }),
         {60, -1, 180}},
        {st([](auto& s) {
             s.Visible = false;
             s.Check = acbChecked;
         }),
         {75, 90, 150}},
        {st([](auto& s) {
             s.Focused = true;
             s.Error = true;
         }),
         {15, 90, -1}},
        {st([](auto& s) {
             s.Error = true;
             s.Changed = true;
         }),
         {45, 90, -1}},
        {st([](auto& s) { s.Changed = true; }), {30, 90, -1}},
        {st([](auto& s) { s.MouseOver = true; }), {0, 105, -1}},
        {st([](auto& s) {
             s.MouseOver = true;
             s.AnyPressed = true;
         }),
         {0, 120, -1}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TZuGlyphCells c = GlyphCells(cases[i].s);
        EXPECT_EQ(c.Frame, cases[i].c.Frame) << i;
        EXPECT_EQ(c.Outline, cases[i].c.Outline) << i;
        EXPECT_EQ(c.Mark, cases[i].c.Mark) << i;
    }
}

// Room for all eleven parts, though one call here yields either the nine of the frame or the two
// of the drop-down.
TEST(StyleGeometry, ElevenPartsOfANormalButton75x40) {
    TZuPiece pieces[11];
    // The right column starts where the widths before it end: 264 + 3 + 44 + 3 + 11 = 325. The
    // bottom row starts at 3 + 58 = 61. In the target the corners keep their 3 pixels, which
    // leaves 75 - 6 = 69 for the top edge, from 3 to 72.
    const TZuImageParts button{264, 0, 3, 44, 3, 3, 11, 3, 58, 3, 3, 58, 0};
    // The return value is the number of pieces written; the loop below relies on it, hence ASSERT.
    ASSERT_EQ(ElevenPartPieces(75, 40, button, cpsFrame, pieces), 9);
    struct Want {
        TZuStyleComponentPart part;
        Rect src, dst;
    };
    const Want want[] = {
        {cpTL, {264, 0, 267, 3}, {0, 0, 3, 3}},       {cpT, {267, 0, 270, 3}, {3, 0, 72, 3}},
        {cpTR, {325, 0, 328, 3}, {72, 0, 75, 3}},     {cpL, {264, 3, 267, 61}, {0, 3, 3, 37}},
        {cpC, {267, 3, 270, 61}, {3, 3, 72, 37}},     {cpR, {325, 3, 328, 61}, {72, 3, 75, 37}},
        {cpBL, {264, 61, 267, 64}, {0, 37, 3, 40}},   {cpB, {267, 61, 270, 64}, {3, 37, 72, 40}},
        {cpBR, {325, 61, 328, 64}, {72, 37, 75, 40}},
    };
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(pieces[i].Part, want[i].part) << i;
        EXPECT_EQ(pieces[i].Src, want[i].src) << i;
        EXPECT_EQ(pieces[i].Dst, want[i].dst) << i;
    }
    // The drop-down pair of a combo button 19 pixels wide: a 3x3 divider sample stretched down.
    TZuImageParts combo = button;
    // The 19 pixels are counted from the right column at 72, so the pair starts at 72 - 19 = 53:
    // the divider takes 3 pixels and the drop-down body the other 16. Its sources follow one
    // another too, at 264 + 47 = 311 and 314. The call writes from the start of the array again.
    combo.D = 19;
    ASSERT_EQ(ElevenPartPieces(75, 40, combo, cpsDropDownPair, pieces), 2);
    EXPECT_EQ(pieces[0].Src, (Rect{311, 3, 314, 6}));
    EXPECT_EQ(pieces[0].Dst, (Rect{53, 3, 56, 37}));
    EXPECT_EQ(pieces[1].Src, (Rect{314, 3, 317, 61}));
    EXPECT_EQ(pieces[1].Dst, (Rect{56, 3, 72, 37}));
}

// An aligned control gets one or both of its dimensions from the parent, and it may size itself
// only in a dimension that is left to it.
TEST(StyleLayout, AutosizeTypeFollowsTheAlignment) {
    using platform::Align;
    struct Case {
        Align align;
        TAutoSizeType in, out;
    };
    // Top and bottom leave the height free, left and right the width, client nothing. A wish for
    // the dimension that the parent sets is dropped altogether, not turned into the other one:
    // vertical on a left-aligned control gives none.
    const Case cases[] = {
        {Align::None, asBoth, asBoth},
        {Align::Top, asBoth, asVertical},
        {Align::Bottom, asBoth, asVertical},
        {Align::Left, asBoth, asHorizontal},
        {Align::Right, asBoth, asHorizontal},
        {Align::Client, asBoth, asNone},
        {Align::Left, asVertical, asNone},
        {Align::Client, asVertical, asNone},
        {Align::Top, asVertical, asVertical},
        {Align::Top, asHorizontal, asNone},
        {Align::Left, asHorizontal, asHorizontal},
        {Align::None, asNone, asNone},
        {Align::Custom, asBoth, asBoth},  // the parent places it: the control keeps its wish
        {Align::Custom, asVertical, asVertical},
        {Align::Custom, asHorizontal, asHorizontal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizeAutoSizeType(c.align, c.in), c.out)
            << static_cast<int>(c.align) << " " << c.in;
}

// The icon takes its place at one side, and the rest of the rectangle is left for the caption,
// less the icon and a gap of 4.
TEST(StyleLayout, IconPlacementByLayout) {
    const Rect r{10, 20, 110, 60};  // 100 x 40
    struct Case {
        TZuButtonLayout layout;
        platform::Point pos;
        Rect rest;
        int w, h;
    };
    // Left: x stays 10, y is 20 + (40 - 16) / 2 = 32, and the rest starts at 10 + 16 + 4 = 30.
    // Right: x is 110 - 16 = 94, and the rest ends at 110 - 20 = 90. The corner layouts change
    // only y; they still take their space from the width, as the plain left and right ones do.
    const Case cases[] = {
        {blGlyphLeft, {10, 32}, {30, 20, 110, 60}, 20, 16},
        {blGlyphRight, {94, 32}, {10, 20, 90, 60}, 20, 16},
        {blGlyphTop, {52, 20}, {10, 40, 110, 60}, 16, 20},
        {blGlyphBottom, {52, 44}, {10, 20, 110, 40}, 16, 20},
        {blGlyphLeftTop, {10, 20}, {30, 20, 110, 60}, 20, 16},
        {blGlyphLeftBottom, {10, 44}, {30, 20, 110, 60}, 20, 16},
        {blGlyphRightTop, {94, 20}, {10, 20, 90, 60}, 20, 16},
        {blGlyphRightBottom, {94, 44}, {10, 20, 90, 60}, 20, 16},
    };
    for (const Case& c : cases) {
        const TZuIconPlacement p = PlaceIcon(c.layout, r, 16, 16, 4, 0, 0);
        EXPECT_EQ(p.Pos.X, c.pos.X) << c.layout;
        EXPECT_EQ(p.Pos.Y, c.pos.Y) << c.layout;
        EXPECT_EQ(p.Rest, c.rest) << c.layout;
        EXPECT_EQ(p.NeededW, c.w) << c.layout;
        EXPECT_EQ(p.NeededH, c.h) << c.layout;
    }
    // Centring truncates toward zero, also for an icon larger than the rectangle.
    EXPECT_EQ(CenterIcon({0, 0, 15, 15}, 16, 16).X, 0);
    // Here (10 - 16) / 2 divides evenly and the icon sticks out by 3 on both sides. In the case
    // above -1 / 2 gives 0, where rounding down would give -1.
    EXPECT_EQ(CenterIcon({0, 0, 10, 10}, 16, 16).X, -3);
}

TEST(StyleLayout, OneCaptionIsPlacedByItsAlignmentsAndClamped) {
    const Rect r{0, 0, 60, 20};
    // Right alignment would start the wide caption at 60 - 100 = -40; it is cut to the rectangle's
    // full width instead.
    EXPECT_EQ(PlaceCaptionRect(r, 100, 10, afRight, taCenterVert), (Rect{0, 5, 60, 15}));
    EXPECT_EQ(PlaceCaptionRect(r, 30, 10, afRight, taBottomJustify), (Rect{30, 10, 60, 20}));
    EXPECT_EQ(PlaceCaptionRect(r, 30, 10, afCenter, taTopJustify), (Rect{15, 0, 45, 10}));
    // Block alignment places a single caption like left alignment. The odd remainder is rounded
    // down: (20 - 13) / 2 = 3.
    EXPECT_EQ(PlaceCaptionRect(r, 31, 13, afBlock, taCenterVert), (Rect{0, 3, 31, 16}));
    // Too high a caption is cut in the same way: its 30 pixels become the 20 of the rectangle.
    EXPECT_EQ(PlaceCaptionRect(r, 30, 30, afLeft, taCenterVert), (Rect{0, 0, 30, 20}));
}

// Two captions with equal alignments either share a line, 2 pixels apart, or stand one above the
// other.
TEST(StyleLayout, TwoCaptionsShareALineOrStack) {
    struct Case {
        const char* what;
        Rect r;
        TZuCaptionPair p;
        Rect r1, r2;
        int w, h;
    };
    // On one line the captions need 20 + 2 + 30 = 52 pixels, stacked they need 10 + 2 + 10 = 22 in
    // height. The centred pair starts at (100 - 52) / 2 = 24 as one block. The stack fits into the
    // 40 pixels and starts at (40 - 22) / 2 = 9, with each caption centred by its own width, at 40
    // and 35; its width is that of the wider one.
    const Case cases[] = {
        {"right pair",
         {0, 0, 100, 20},
         {20, 10, 30, 10, afRight, afRight},
         {48, 5, 68, 15},
         {70, 5, 100, 15},
         52,
         10},
        {"left pair",
         {0, 0, 100, 20},
         {20, 10, 30, 10, afLeft, afBlock},
         {0, 5, 20, 15},
         {22, 5, 52, 15},
         52,
         10},
        {"centred pair",
         {0, 0, 100, 20},
         {20, 10, 30, 10, afCenter, afCenter, taTopJustify, taTopJustify},
         {24, 0, 44, 10},
         {46, 0, 76, 10},
         52,
         10},
        {"stacked",
         {0, 0, 100, 40},
         {20, 10, 30, 10, afCenter, afCenter},
         {40, 9, 60, 19},
         {35, 21, 65, 31},
         30,
         22},
        {"own places, wide",
         {0, 0, 100, 20},
         {20, 10, 30, 10, afLeft, afRight},
         {0, 5, 20, 15},
         {70, 5, 100, 15},
         52,
         10},
        {"apart",
         {0, 0, 100, 40},
         {20, 10, 30, 10, afLeft, afLeft, taTopJustify, taBottomJustify},
         {0, 0, 20, 10},
         {0, 30, 30, 40},
         30,
         22},
    };
    for (const Case& c : cases) {
        // Both passes work on one placement: the horizontal one creates it and the vertical one
        // completes it, so the rectangles may be read only after the second.
        TZuCaptionPairPlacement out = PlaceCaptionPairHorz(c.r, c.p);
        PlaceCaptionPairVert(c.r, c.p, c.p.H1, out);
        EXPECT_EQ(out.Rect1, c.r1) << c.what;
        EXPECT_EQ(out.Rect2, c.r2) << c.what;
        EXPECT_EQ(out.W, c.w) << c.what;
        EXPECT_EQ(out.H, c.h) << c.what;
    }
    // An alignment outside the enumeration must be reported with an exception, not placed like
    // some default.
    TZuCaptionPair bad{1, 1, 1, 1, static_cast<TAlignFlags>(9), afLeft};
    EXPECT_THROW(PlaceCaptionPairHorz({0, 0, 10, 10}, bad), EZuStyle);
}

// ---- Painters on the real sheets (a drawn object with no window: nothing but the buffer).

namespace {

// It names no class, which is enough here because the tests hand the painter class to PainterOf
// directly instead of looking it up.
struct Drawn : TZuStyledObject {
    Kind CoreKind() const override { return Kind::Other; }
};

// Creates a painter without a canvas. The default mouse position lies outside the rectangle, so
// nothing counts as hovered. The painter is given the address of the drawn object, which therefore
// has to be declared before it.
std::unique_ptr<TZuStyleComponent> PainterOf(TZuStyleComponentClass cls, Drawn& drawn, int w, int h,
                                             platform::Point mouse = {-1, -1}) {
    TZuStyleComponentArgs args;
    args.DrawedObject = &drawn;
    args.PaintRect = {0, 0, w, h};
    args.MousePosInClient = mouse;
    return cls->Create(args);
}

}  // namespace

TEST(StyleSheets, EverySheetHasItsSizeAndMissingOnesFail) {
    struct Case {
        const char16_t* name;
        int w, h;
    };
    const Case cases[] = {{ZUSTYLE_BUTTON, 526, 64},
                          {ZUSTYLE_BUTTON_FLAT, 526, 64},
                          {ZUSTYLE_BUTTON_APPMODULELIST, 526, 64},
                          {ZUSTYLE_BUTTON_APPISMENU, 526, 64},
                          {ZUSTYLE_RADIOCHECK_SMALL, 193, 29},
                          {ZUSTYLE_TABS, 541, 112},
                          {ZUSTYLE_TABS_WINDOWS, 1094, 597},
                          {ZUSTYLE_SCROLLBAR, 22, 59}};
    for (const Case& c : cases) {
        const platform::Bitmap32& sheet = GetStyleImage(c.name);
        EXPECT_EQ(sheet.Width(), c.w);
        EXPECT_EQ(sheet.Height(), c.h);
    }
    // The flat sheet's normal and disabled cells are empty; the gaps between cells are clear.
    const platform::Bitmap32& flat = GetStyleImage(ZUSTYLE_BUTTON_FLAT);
    // The normal cell covers 264 to 327, then come two clear columns, then the disabled cell from
    // 330 to 393. ASSERT stops at the first bad pixel instead of reporting up to 130 * 64 of them.
    for (int x = 264; x < 394; ++x)
        for (int y = 0; y < 64; ++y) ASSERT_EQ(platform::AlphaOf(flat.Pixel(x, y)), 0) << x;
    EXPECT_THROW(GetStyleImage(u"ZUSTYLE_NONE"), EZuStyleSheet);
    // Checked last: by now each sheet of the table has been loaded, and the failed request must
    // not have left an entry behind.
    EXPECT_EQ(StyleSheetCacheStats().Sheets, std::size(cases));
}

// The divider that drop-down buttons stretch and the small buttons inside edit fields take as
// their left edge is 3 pixels wide, x 47..49 of each cell: a line between two lit columns, none
// of them the body beside it.
TEST(StyleSheets, ButtonDividerCoversItsThreeColumns) {
    for (const char16_t* name : {ZUSTYLE_BUTTON, ZUSTYLE_BUTTON_APPISMENU}) {
        const platform::Bitmap32& sheet = GetStyleImage(name);
        // The last cell starts at 7 * 66 = 462 and is 64 wide, which ends exactly at the sheet's
        // 526 pixels.
        for (int cell = 0; cell < 8; ++cell) {
            const int x = 66 * cell;
            // The first, a middle and the last row of the body, which lies between the 3-pixel
            // edges at the top and the bottom.
            for (int y : {3, 30, 60}) {
                SCOPED_TRACE(platform::Utf16ToUtf8(name) + " cell " + std::to_string(cell) +
                             " row " + std::to_string(y));
                EXPECT_NE(sheet.Pixel(x + 47, y), sheet.Pixel(x + 46, y)) << "left of it: body";
                EXPECT_NE(sheet.Pixel(x + 48, y), sheet.Pixel(x + 47, y)) << "the line";
                EXPECT_NE(sheet.Pixel(x + 49, y), sheet.Pixel(x + 50, y)) << "right of it: body";
            }
        }
    }
}

namespace {

// One paint of a working set: `count` different pieces of 30 x 30 pixels (each from a source of
// its own), each checked against the piece scaled afresh; how many were scaled for it.
size_t PaintPieces(int first, int count) {
    // The counter only grows over the run, so the pieces scaled for this paint are the difference.
    const size_t before = StyleSheetCacheStats().PiecesMade;
    for (int i = first; i < first + count; ++i) {
        // Width and height together give back i, so no two indexes share a source: 0 gives 3 x 3,
        // 40 gives 3 x 4, 100 gives 23 x 5. The widest is 42 pixels, which stays inside the
        // 64-pixel cell.
        const Rect src = Rect::FromSize(264, 0, 3 + i % 40, 3 + i / 40);
        const platform::Bitmap32& piece = ScaledStylePiece(ZUSTYLE_BUTTON, src, 30, 30);
        EXPECT_TRUE(piece == platform::ResampleLanczos(GetStyleImage(ZUSTYLE_BUTTON), src, 30, 30))
            << "piece " << i;
        // The limit is the budget both callers set. It is checked after every piece, so the cache
        // may not exceed it in the middle of a paint either.
        EXPECT_LE(StyleSheetCacheStats().PiecePixels, 10000u);
    }
    return StyleSheetCacheStats().PiecesMade - before;
}

}  // namespace

// Scaled pieces within a budget (here 10 000 pixels, 11 pieces): a working set within it is
// scaled once; one above it keeps what fits and scales only the rest on each paint, instead of
// being dropped and scaled whole every time.
TEST(StyleSheets, PiecesAboveTheBudgetKeepWhatFits) {
    // A piece has 30 * 30 = 900 pixels, so 11 of them take 9900 and a twelfth would reach 10800.
    // Each later paint scales what did not fit: 20 - 11 = 9.
    const struct {
        int pieces;
        size_t madeLater;  // scaled on each paint after the first
    } cases[] = {{5, 0}, {11, 0}, {12, 1}, {20, 9}, {40, 29}};
    // The call returns the budget in force until now, which is put back at the end for the other
    // tests.
    const size_t budget = SetStylePieceBudget(10000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pieces);
        // Setting the budget again has to empty the cache, even with the same value: the next line
        // expects every piece to be scaled, although the cases share their first pieces.
        SetStylePieceBudget(10000);
        EXPECT_EQ(PaintPieces(0, c.pieces), static_cast<size_t>(c.pieces));
        // Three more paints show a steady state; a cache that dropped its kept pieces would scale
        // more on one of them.
        for (int paint = 0; paint < 3; ++paint) EXPECT_EQ(PaintPieces(0, c.pieces), c.madeLater);
        EXPECT_EQ(StyleSheetCacheStats().Pieces, static_cast<size_t>(std::min(c.pieces, 11)));
    }
    SetStylePieceBudget(budget);
}

// Pieces no longer drawn give way to new ones once the new set has been drawn for a while, so a
// window of other sizes (another DPI, other controls) is soon drawn from kept pieces again.
TEST(StyleSheets, PiecesNoLongerDrawnGiveWay) {
    const size_t budget = SetStylePieceBudget(10000);
    // Fills the budget with 11 pieces, none of which shares its source with the pieces 100 to 110
    // painted below.
    PaintPieces(0, 11);
    size_t made = 0;
    int paints = 0;
    // How many paints the change takes is left open. The bound only keeps the test from running
    // forever if the old pieces never give way.
    for (; paints < 1000; ++paints)
        if ((made = PaintPieces(100, 11)) == 0) break;
    EXPECT_EQ(made, 0u) << "the new pieces were still scaled after " << paints << " paints";
    EXPECT_LT(paints, 1000);
    SetStylePieceBudget(budget);
}

TEST(StylePainters, ButtonBodyKeepsCornersAndStretchesEdges) {
    Drawn drawn;
    auto painter = PainterOf(StyleComponentClassOf<TZuStyleComponentButtonBasic>(), drawn, 75, 40);
    // Only the body is drawn, so no caption or focus frame can cover the pixels compared below.
    painter->DrawBody();
    const platform::Bitmap32& sheet = GetStyleImage(ZUSTYLE_BUTTON);
    const platform::Bitmap32& b = *painter->BufferImage();
    // Over a transparent buffer every opaque corner pixel is the sheet's own (cell 4, normal).
    for (auto [bx, by, sx, sy] : {std::array{0, 0, 264, 0}, std::array{72, 0, 325, 0},
                                  std::array{0, 37, 264, 61}, std::array{72, 37, 325, 61}}) {
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 3; ++dx) {
                const platform::Color32 s = sheet.Pixel(sx + dx, sy + dy);
                // Translucent pixels are skipped, since blending and storing them may change their
                // values slightly; opaque ones must arrive unchanged.
                if (platform::AlphaOf(s) == 255) {
                    EXPECT_EQ(b.Pixel(bx + dx, by + dy), s) << bx << "," << by;
                }
            }
    }
    // The top edge is the 3x3 sample stretched: its middle column repeats along the edge.
    for (int x = 10; x < 60; x += 7) EXPECT_EQ(b.Pixel(x, 1), b.Pixel(30, 1)) << x;
}

// The client rectangle keeps room for the focus frame only while the control wants to be a tab
// stop.
TEST(StylePainters, MarginsAndFocusFollowTheFocusWish) {
    Drawn drawn;
    auto button = PainterOf(StyleComponentClassOf<TZuStyleComponentButtonBasic>(), drawn, 75, 23);
    // The margin is 5 on every side, and the focus frame lies 2 pixels outside the client
    // rectangle. The minimal width of 10 is just the two side margins.
    EXPECT_EQ(button->GetClientRect(), (Rect{5, 5, 70, 18}));
    EXPECT_EQ(button->GetFocusRect(), (Rect{3, 3, 72, 20}));
    EXPECT_EQ(button->GetMinimalSX(), 10);
    button->SetControlHasTabStopWanted(false);
    // Without a tab stop the margin shrinks from 5 to 2, which gives the caption 6 more pixels in
    // width.
    EXPECT_EQ(button->GetClientRect(), (Rect{2, 2, 73, 21}));
    button->SetButtonStyle(absComboDropDown);
    EXPECT_EQ(button->GetSXc(), 3);  // no shared images here: only the gap
    auto timer =
        PainterOf(StyleComponentClassOf<TZuStyleComponentTimerButtonBasic>(), drawn, 17, 21);
    // Only the left side has a margin, the 3 pixels of the divider that serves as this button's
    // left edge.
    EXPECT_EQ(timer->GetClientRect(), (Rect{3, 0, 17, 21}));
    EXPECT_FALSE(timer->GetIsFocusAnytimeVisible());
    auto tab = PainterOf(StyleComponentClassOf<TZuStyleComponentCTabWindows>(), drawn, 120, 30);
    EXPECT_EQ(tab->GetClientRect(), (Rect{15, 8, 105, 25}));
    // The spacing is negative and as large as the side margin, so neighbouring tabs overlap.
    EXPECT_EQ(tab->GetHSpacing(), -15);
    EXPECT_EQ(tab->GetFocusRect(), (Rect{13, 6, 107, 28}));
}

// The glyph grows with the dpi while the distance around it does not: the caption starts 6 pixels
// after the glyph's width at each dpi, as in 13 + 6 = 19 and 26 + 6 = 32.
TEST(StylePainters, CheckGlyphScalesWithTheDPIAndCaptionStartsAfterIt) {
    Drawn drawn;
    struct Case {
        int dpi, glyph, textLeft;
    };
    // MulDiv rounds halves away from zero: 13 * 144 / 96 = 19.5 gives 20.
    const int before = GetCore().DPIActual();
    for (const Case c :
         {Case{96, 13, 19}, Case{120, 16, 22}, Case{144, 20, 26}, Case{192, 26, 32}}) {
        // Set before the painter is created, so that all its sizes come from the same dpi.
        GetCore().OverrideDPI(c.dpi);
        auto check =
            PainterOf(StyleComponentClassOf<TZuStyleComponentCheckBoxBasic>(), drawn, 100, 17);
        const Rect icon = check->GetControlIconRect();
        EXPECT_EQ(icon.Width(), c.glyph) << c.dpi;
        EXPECT_EQ(icon.Height(), c.glyph) << c.dpi;
        // The top stays at 2 even when the glyph is higher than the 17-pixel rectangle; centring
        // would give a negative value at 192 dpi.
        EXPECT_EQ(icon.top, 2) << c.dpi;
        EXPECT_EQ(check->GetClientRect().left, c.textLeft) << c.dpi;
        check->SetControlIconState(acbChecked);
        check->BeginPaintOverlayParts();  // paints the glyph layers
        // Looks at the middle of the glyph. At 192 dpi that is 2 + 13 = 15, still within the 17
        // rows, although the glyph itself would reach to 28.
        EXPECT_GT(platform::AlphaOf(check->BufferImage()->Pixel(2 + c.glyph / 2, 2 + c.glyph / 2)),
                  0)
            << c.dpi;
    }
    GetCore().OverrideDPI(before);
}

TEST(StylePainters, RotatedPaintersDrawUprightAndTurnBack) {
    // The sides differ and two opposite corners are marked, so a swapped size or a turn in the
    // wrong direction cannot pass unnoticed.
    platform::Bitmap32 b(3, 2);
    b.SetPixel(0, 0, 0xFF000001);
    b.SetPixel(2, 1, 0xFF000002);
    const platform::Bitmap32 r90 = RotateBitmap(b, 90);
    ASSERT_EQ(r90.Width(), 2);
    // A quarter turn clockwise: the top left pixel moves to the top right, and the bottom right
    // one to the bottom left.
    EXPECT_EQ(r90.Pixel(1, 0), 0xFF000001u);
    EXPECT_EQ(r90.Pixel(0, 2), 0xFF000002u);
    EXPECT_EQ(RotateBitmap(RotateBitmap(b, 90), 270), b);
    EXPECT_EQ(RotateBitmap(RotateBitmap(b, 180), 180), b);
    Drawn drawn;
    TZuStyleComponentArgs args;
    args.DrawedObject = &drawn;
    args.PaintRect = {0, 0, 40, 20};
    args.MousePosInClient = {5, 2};
    args.RotationAngle = 90;
    auto painter = StyleComponentClassOf<TZuStyleComponentButtonBasic>()->Create(args);
    // The painter works on an upright rectangle with the sides exchanged, so the drawing steps
    // need not know about the rotation.
    EXPECT_EQ(painter->PaintRect(), (Rect{0, 0, 20, 40}));
    // The mouse is turned along with it: the old y = 2 becomes x, and the new y is 40 - 5 = 35,
    // counted from the old right edge.
    EXPECT_EQ(painter->MousePosInClient().X, 2);
    EXPECT_EQ(painter->MousePosInClient().Y, 35);
    painter->DrawBody();
    painter->BeginPaintTopParts();
    painter->BeginPaintOverlayParts();
    // After the overlay step the picture and the rectangle are back in the caller's orientation,
    // ready to be copied as they are.
    EXPECT_EQ(painter->BufferImage()->Width(), 40);
    EXPECT_EQ(painter->PaintRect(), (Rect{0, 0, 40, 20}));
}

// The painters' own parameter lists against the numbers of the sheets' layout, field by field:
// a golden picture drawn by the same code would let a changed number through.
TEST(StyleGeometry, PaintersCutTheirSamplesWhereTheSheetsHaveThem) {
    // Turns the structure into an array, so that one comparison covers all thirteen numbers and a
    // failure prints them.
    auto fields = [](const TZuImageParts& p) {
        return std::array{p.X0, p.Y0, p.L, p.Dx, p.R, p.Dw, p.E, p.T, p.A, p.B, p.C, p.M, p.D};
    };
    using Fields = std::array<int, 13>;
    struct Case {
        const char* what;
        TZuImageParts parts;
        Fields want;  // X0, Y0, L, Dx, R, Dw, E, T, A, B, C, M, D
    };
    // The timer button starts at the divider, 264 + 47 = 311, and has no right edge: 3 + 11 pixels
    // bring it to 325, where the button's right column begins. The tabs have no divider, and their
    // three widths add up to the cell step: 4 + 58 + 4 = 66 and 14 + 104 + 14 = 132.
    const Case cases[] = {
        {"button", ButtonImageParts(264, 3, 19), {264, 0, 3, 44, 3, 3, 11, 3, 58, 3, 3, 58, 19}},
        {"timer button",
         TimerButtonImageParts(264, 11),
         {311, 2, 3, 11, 0, 0, 0, 0, 60, 0, 11, 60, 0}},
        {"tab", TabImageParts(267), {267, 0, 4, 58, 4, 0, 0, 6, 16, 3, 58, 16, 0}},
        {"tab strip", TabStripLineParts(), {1, 24, 0, 2, 0, 0, 0, 0, 0, 1, 2, 0, 0}},
        {"wide tab",
         WindowsTabImageParts(282),
         {282, 312, 14, 104, 14, 0, 0, 6, 42, 3, 104, 42, 0}},
        {"wide tab strip", WindowsTabStripLineParts(), {6, 361, 0, 2, 0, 0, 0, 0, 0, 2, 2, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(fields(c.parts), c.want) << c.what;
    // Divider x + 47 = x + L + Dx, drop-down body x + 50, right column x + 61 of the 64-pixel cell.
    const TZuImageParts b = ButtonImageParts(0, 3, 0);
    EXPECT_EQ(b.L + b.Dx, 47);
    EXPECT_EQ(b.L + b.Dx + b.Dw + b.E, 61);
    EXPECT_EQ(b.T + b.A, 61);
    // The body samples the painters take: 3 pixels for buttons, 11 for the small buttons.
    Drawn drawn;
    auto button = PainterOf(StyleComponentClassOf<TZuStyleComponentButtonBasic>(), drawn, 75, 25);
    auto timer =
        PainterOf(StyleComponentClassOf<TZuStyleComponentTimerButtonBasic>(), drawn, 17, 21);
    // A cast to a reference throws if the type does not fit, so these lines also check that the
    // timer painter derives from the button painter.
    EXPECT_EQ(dynamic_cast<TZuStyleComponentButtonBasic&>(*button).GetBodySampleWidth(), 3);
    EXPECT_EQ(dynamic_cast<TZuStyleComponentButtonBasic&>(*timer).GetBodySampleWidth(), 11);
}

TEST(StyleGeometry, TheButtonsDropDownPartAndItsArrow) {
    struct Case {
        TZuBtnStyle style;
        int imageWidth;  // 0: the shared list holds no images
        int dropDownWidth, sxc;
    };
    // A combo button's part is the image plus the 3 pixels of the divider, 16 + 3 = 19; a plain
    // drop-down takes the image alone. Without images there is no part to draw, yet a combo button
    // still reserves the 3 pixels.
    const Case cases[] = {
        {absNormal, 16, 0, 0},          {absNormal, 0, 0, 0},        {absComboDropDown, 16, 19, 19},
        {absComboDropDown, 24, 27, 27}, {absComboDropDown, 0, 0, 3}, {absDropDown, 16, 16, 16},
        {absDropDown, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ButtonDropDownWidth(c.style, c.imageWidth), c.dropDownWidth)
            << c.style << " " << c.imageWidth;
        EXPECT_EQ(ButtonSXc(c.style, c.imageWidth), c.sxc) << c.style << " " << c.imageWidth;
    }
    EXPECT_EQ(kButtonDropDownArrowImage, 359);
    // The arrow ends 3 pixels before the right edge, 85 - 16 - 3 = 66, and is centred in the
    // height with the half dropped: 20 + (25 - 16) / 2 = 24.
    EXPECT_EQ(ButtonDropDownArrowPos({10, 20, 85, 45}, 16, 16), (platform::Point{66, 24}));
    EXPECT_EQ(ButtonDropDownArrowPos({0, 0, 75, 24}, 16, 16), (platform::Point{56, 4}));
}
