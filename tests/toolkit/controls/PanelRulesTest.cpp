// Rules of panels and bevels that need no window: the bevel's colours and lines, the panel's
// colours and the controls' alignment.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/controls/ZuBevel.h"
#include "toolkit/controls/ZuPanel.h"
#include "toolkit/controls/ZuPanelStyleCtrl.h"

using namespace zu;

// ---- Bevel

TEST(BevelRules, Colours) {
    const platform::Color parent = 0x806040;
    // Each channel of the parent's colour moved by 50 (0x32): 0x80 + 0x32 = 0xB2 for the light,
    // 0x80 - 0x32 = 0x4E for the shadow, and likewise for 0x60 and 0x40.
    const platform::Color light = 0xB29272, shadow = 0x4E2E0E;
    const platform::Color none = platform::clNone;
    struct Case {
        TZuBevelStyle style;
        bool hasParent;
        // The order of the pair matters: lowered and raised hold the same two colours swapped, and
        // a flat style leaves one place at clNone.
        TZuBevelColors colors;
    } cases[] = {
        {bsLowered, false, {platform::clBtnShadow, platform::clBtnHighlight}},
        {bsRaised, false, {platform::clBtnHighlight, platform::clBtnShadow}},
        {bsFlatDark, false, {platform::clBtnShadow, none}},
        {bsFlatLight, false, {none, platform::clBtnHighlight}},
        {bsLowered, true, {shadow, light}},
        {bsRaised, true, {light, shadow}},
        {bsFlatDark, true, {shadow, none}},
        {bsFlatLight, true, {none, light}},
    };
    // The parent's colour is passed in every case, so the rows without a parent also check that it
    // is then ignored in favour of the system's button colours.
    for (const Case& c : cases)
        EXPECT_EQ(BevelColors(c.style, c.hasParent, parent), c.colors)
            << int(c.style) << " " << c.hasParent;
    // Channels are clamped: white has no lighter colour, black no darker one.
    EXPECT_EQ(BevelColors(bsLowered, true, platform::clWhite),
              (TZuBevelColors{0xCDCDCD, platform::clWhite}));
    // Raised puts the lighter colour first: 0 + 0x32 gives 0x32 in each channel, while the shadow
    // stays at 0.
    EXPECT_EQ(BevelColors(bsRaised, true, platform::clBlack),
              (TZuBevelColors{0x323232, platform::clBlack}));
}

// Vectors compare element by element, so the order of the lines and the direction of each one are
// part of the rule. In the frame, the rectangle in 2, shifted by one pixel, has to come before the
// one in 1 that crosses it.
TEST(BevelRules, Lines) {
    using L = TZuBevelLine;
    struct Case {
        TZuBevelShape shape;
        // Start point, end point, then 1 or 2. The single-edge shapes end at the full width or
        // height (10 or 8), one past the last pixel, while the box turns at the last pixel itself
        // (9, 7).
        std::vector<L> lines;
    } cases[] = {
        // 10 x 8: the box's two polylines meet at the top-right and bottom-left corners.
        {bsBox,
         {{{0, 7}, {0, 0}, 1}, {{0, 0}, {9, 0}, 1}, {{9, 0}, {9, 7}, 2}, {{9, 7}, {0, 7}, 2}}},
        {bsFrame,
         {{{1, 7}, {1, 1}, 2},
          {{1, 1}, {9, 1}, 2},
          {{9, 1}, {9, 7}, 2},
          {{9, 7}, {1, 7}, 2},
          {{0, 6}, {0, 0}, 1},
          {{0, 0}, {8, 0}, 1},
          {{8, 0}, {8, 6}, 1},
          {{8, 6}, {0, 6}, 1}}},
        {bsTopLine, {{{0, 0}, {10, 0}, 1}, {{0, 1}, {10, 1}, 2}}},
        {bsBottomLine, {{{0, 6}, {10, 6}, 1}, {{0, 7}, {10, 7}, 2}}},
        {bsLeftLine, {{{0, 0}, {0, 8}, 1}, {{1, 0}, {1, 8}, 2}}},
        {bsRightLine, {{{8, 0}, {8, 8}, 1}, {{9, 0}, {9, 8}, 2}}},
        {bsSpacer, {}},
        {bsVerticalLine, {{{4, 0}, {4, 8}, 1}, {{5, 0}, {5, 8}, 2}}},
        {bsHorizontalLine, {{{0, 3}, {10, 3}, 1}, {{0, 4}, {10, 4}, 2}}},
    };
    for (const Case& c : cases) EXPECT_EQ(BevelLines(c.shape, 10, 8), c.lines) << int(c.shape);
    // Odd sizes: the middle lines stand left of and above the centre.
    EXPECT_EQ(BevelLines(bsVerticalLine, 7, 3)[0], (L{{2, 0}, {2, 3}, 1}));
    // Index 1 is the lower line of the pair: with rows 0 to 6 it falls on the centre row, 3.
    EXPECT_EQ(BevelLines(bsHorizontalLine, 3, 7)[1], (L{{0, 3}, {3, 3}, 2}));
}

// ---- Panel

TEST(PanelRules, ColoursAndControlsAlignment) {
    const TZuPanelColors own = PanelColors(false, 0x808080, 0x204060);
    EXPECT_EQ(own.Back, 0x204060u);
    EXPECT_EQ(own.Light, 0x527292u);
    // Red would go below zero (0x20 - 0x32) and stops at 0; green and blue give 0x0E and 0x2E.
    EXPECT_EQ(own.Shadow, 0x000E2Eu);
    EXPECT_EQ(PanelColors(true, 0x808080, 0x204060).Back, 0x808080u);
    EXPECT_EQ(ControlsAlignmentOf(afLeft), taLeftJustify);
    EXPECT_EQ(ControlsAlignmentOf(afRight), taRightJustify);
    EXPECT_EQ(ControlsAlignmentOf(afCenter), taCenter);
    // Block has no result of its own here and shares the one of left.
    EXPECT_EQ(ControlsAlignmentOf(afBlock), taLeftJustify);
}

TEST(PanelRules, ClassChain) {
    std::vector<std::u16string> chain;
    // The walk ends at the class with no parent, so a class added, renamed or moved anywhere up to
    // the root changes the list.
    for (const TZuClass* c = &TZuPanel::Class; c; c = c->Parent) chain.push_back(c->Name);
    EXPECT_EQ(chain, (std::vector<std::u16string>{u"TZuPanel", u"TCustomZuPanel",
                                                  u"TCustomZuPanelStyleCtrl",
                                                  u"TCustomZuPanelBoxStyleCtrl", u"TZuControl",
                                                  u"TZuWinControl", u"TZuBaseControl"}));
    EXPECT_EQ(TCustomZuGroupBoxStyleCtrl::Class.Parent, &TCustomZuPanelBoxStyleCtrl::Class);
    EXPECT_EQ(TZuBevel::Class.Parent, &TZuCustomBevel::Class);
    EXPECT_EQ(TZuCustomBevel::Class.Parent, &TZuGraphicControl::Class);
}
