// The rules of buttons and check boxes that need no window: toggle groups, hit areas, pressed
// sprite parts, default images, the check box's switch types and its menu actions.

#include <gtest/gtest.h>

#include "toolkit/controls/ZuCheckBox.h"
#include "toolkit/controls/ZuImBtn.h"
#include "toolkit/controls/ZuRadioGroup.h"

using namespace zu;

namespace {

// Gives each member the same options, so a case varies only which buttons are down.
std::vector<TZuToggleMember> Group(std::initializer_list<bool> down, TZuImBtnOptions options = 0) {
    std::vector<TZuToggleMember> g;
    for (bool d : down) g.push_back({d, options});
    return g;
}

// Drops the options and keeps member order, so a whole group can be compared with a plain list of
// down states.
std::vector<bool> DownOf(const std::vector<TZuToggleMember>& g) {
    std::vector<bool> d;
    for (const auto& m : g) d.push_back(m.Down);
    return d;
}

}  // namespace

TEST(ButtonRules, ToggleGroups) {
    struct Case {
        const char* what;
        std::vector<TZuToggleMember> group;
        size_t pressed;
        std::vector<bool> after;
    };
    // Each row presses button 0. With two buttons, aiboAllowAllUp alone lets the pressed one go up
    // ({true, false} becomes {false, false}); a lone button stays down until aiboAllowAllDown is
    // set as well.
    const Case cases[] = {
        {"up button goes down, the others up",
         Group({false, true, false}),
         0,
         {true, false, false}},
        {"down button stays down without AllowAllUp", Group({true, false}), 0, {true, false}},
        {"down button goes up with AllowAllUp",
         Group({true, false}, aiboAllowAllUp),
         0,
         {false, false}},
        {"a lone button needs AllowAllDown to go up", Group({true}, aiboAllowAllUp), 0, {true}},
        {"lone with both", Group({true}, aiboAllowAllUp | aiboAllowAllDown), 0, {false}},
        {"AllowAllDown leaves the others down",
         Group({false, true}, aiboAllowAllDown),
         0,
         {true, true}},
    };
    // Copied by value because TogglePress changes the group in place and the table is const.
    for (Case c : cases) {
        TogglePress(c.group, c.pressed);
        EXPECT_EQ(DownOf(c.group), c.after) << c.what;
    }
    // With no button down, the one at the index passed goes down; with both down and index 1
    // passed, button 1 goes up and button 0 stays.
    auto g = Group({false, false});
    ToggleAfterOptions(g, 0);
    EXPECT_EQ(DownOf(g), (std::vector<bool>{true, false})) << "a group keeps one button down";
    g = Group({true, true});
    ToggleAfterOptions(g, 1);
    EXPECT_EQ(DownOf(g), (std::vector<bool>{true, false})) << "only one stays down";
}

// The drop mark takes the last 19 of 100 pixels, so it starts at 100 - 19 = 81: x = 80 is still
// the button and x = 81 already the mark.
TEST(ButtonRules, HitAreasAndPressedParts) {
    const platform::Rect client{0, 0, 100, 25};
    auto hit = ImBtnHitTest(absComboDropDown, client, 19, {80, 5});
    EXPECT_TRUE(hit.InButton);
    hit = ImBtnHitTest(absComboDropDown, client, 19, {81, 5});
    EXPECT_TRUE(hit.InDropMark);
    // A pure drop-down button is a drop mark all over, even with a mark width of 0.
    EXPECT_TRUE(ImBtnHitTest(absDropDown, client, 0, {5, 5}).InDropMark);
    // The right edge is exclusive: x = 100 lies outside a client 100 wide and hits neither area.
    hit = ImBtnHitTest(absNormal, client, 0, {100, 5});
    EXPECT_FALSE(hit.InButton || hit.InDropMark);
    EXPECT_EQ(ImBtnPressedParts(absNormal, aibsWholePressed), cpsFrame);
    EXPECT_EQ(ImBtnPressedParts(absNormal, aibsMenuPoppedUp), 0);
    // A combo button presses in halves: the left group with the divider for the button itself, the
    // right group with the drop-down pair while its menu is open. The other two styles press the
    // whole frame or nothing.
    EXPECT_EQ(ImBtnPressedParts(absComboDropDown, aibsWholePressed),
              cpsLeftGroup | PartSet(cpDivider));
    EXPECT_EQ(ImBtnPressedParts(absComboDropDown, aibsMenuPoppedUp),
              cpsRightGroup | cpsDropDownPair);
    EXPECT_EQ(ImBtnPressedParts(absDropDown, aibsMenuPoppedUp), cpsFrame);
}

// Different results may share an image, as 1 and 6 both give 96; 0 and 8 give -1 instead of an
// image index.
TEST(ButtonRules, DefaultImageByModalResult) {
    const std::pair<int, int> cases[] = {{1, 96},   {6, 96},   {2, 95},  {7, 95},
                                         {3, 39},   {4, 357},  {5, 358}, {12, 178},
                                         {14, 178}, {13, 179}, {0, -1},  {8, -1}};
    for (auto [result, image] : cases) EXPECT_EQ(DefaultImageForModalResult(result), image);
}

TEST(CheckBoxRules, SwitchTypes) {
    const TZuCheckState U = acbUnchecked, C = acbChecked, G = acbGrayed;
    // The user acts on box 0 and `wish` is the checked state asked for; `after` also shows what
    // happens to the other boxes, and whether the wish was refused.
    struct Case {
        TSwitchType type;
        std::vector<TZuCheckState> before;
        bool wish;
        std::vector<TZuCheckState> after;
    };
    // A plain check box leaves its neighbours alone. A radio button may be unchecked only while
    // another is checked: {C, C} becomes {U, C}, but {C, U} stays. For both switch types,
    // unchecking box 0 checks the others.
    const Case cases[] = {
        {stCheckBox, {G}, false, {U}},
        {stCheckBox, {U, C}, true, {C, C}},
        {stRadioButton, {U, C}, true, {C, U}},
        {stRadioButton, {C, U}, false, {C, U}},  // the last checked one stays
        {stRadioButton, {C, C}, false, {U, C}},
        {stGroup, {C, U}, false, {C, U}},
        {stGroup, {U, U}, true, {C, U}},
        {stSwitch, {U, C}, true, {U, C}},
        {stSwitch, {C, U, U}, false, {U, C, C}},
        {stSwitchReverse, {U, C}, true, {C, C}},
        {stSwitchReverse, {C, U}, false, {U, C}},
    };
    // The rows have no names, so a failure prints the row's index.
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto states = cases[i].before;
        CheckBoxUserPath(states, 0, cases[i].type, cases[i].wish);
        EXPECT_EQ(states, cases[i].after) << i;
    }
}

TEST(CheckBoxRules, MenuActionsTouchOnlyWritableBoxes) {
    const TZuCheckState U = acbUnchecked, C = acbChecked;
    // The third box is read-only and must stay unchecked. AllButThis, All and Invert show this,
    // since each would otherwise check it.
    const std::vector<bool> writable{true, true, false};
    struct Case {
        TCheckMenuAction action;
        std::vector<TZuCheckState> after;
    };
    const Case cases[] = {{TCheckMenuAction::OnlyThis, {C, U, U}},
                          {TCheckMenuAction::AllButThis, {U, C, U}},
                          {TCheckMenuAction::All, {C, C, U}},
                          {TCheckMenuAction::None, {U, U, U}},
                          {TCheckMenuAction::Invert, {C, U, U}}};
    for (const Case& c : cases) {
        // Built afresh for each action, because CheckMenuAction changes the states in place.
        std::vector<TZuCheckState> states{U, C, U};
        CheckMenuAction(states, writable, 0, c.action);
        EXPECT_EQ(states, c.after) << static_cast<int>(c.action);
    }
}

TEST(RadioGroupRules, CaptionPlaceAndButtonColumns) {
    // 200 wide, band 16, space 3, caption 60: it fits, placed by its alignment.
    EXPECT_EQ(GroupBoxCaptionRect(200, 16, 3, 60, afLeft), (platform::Rect{8, 0, 74, 16}));
    EXPECT_EQ(GroupBoxCaptionRect(200, 16, 3, 60, afRight), (platform::Rect{126, 0, 192, 16}));
    EXPECT_EQ(GroupBoxCaptionRect(200, 16, 3, 60, afCenter), (platform::Rect{67, 0, 133, 16}));
    // 190 + 6 = 196 is more than the 184 pixels between the margins, so the caption is cut to
    // 8..192.
    EXPECT_EQ(GroupBoxCaptionRect(200, 16, 3, 190, afLeft), (platform::Rect{8, 0, 192, 16}));
    // The main window's group: 298 wide, one column: buttons 278 wide at x = 8.
    auto places = ArrangeGroupButtons({17, 17, 17, 17}, 298, 99, 18, 1);
    ASSERT_EQ(places.size(), 4u);
    EXPECT_EQ(places[0], (platform::Rect{8, 18, 286, 35}));
    // Buttons stack without gaps: the fourth starts at 18 + 3 x 17 = 69 and ends at 86, within the
    // height of 99.
    EXPECT_EQ(places[3], (platform::Rect{8, 69, 286, 86}));
    // Two columns: a button that would pass the bottom starts the next column.
    places = ArrangeGroupButtons({30, 30, 30}, 216, 80, 18, 2);
    // The second button ends at 18 + 2 x 30 = 78 and still fits in 80; a third would end at 108,
    // so it goes back to the top at 18, in the column at x = 108.
    EXPECT_EQ(places[1].left, 8);
    EXPECT_EQ(places[2], (platform::Rect{108, 18, 204, 48}));
}

TEST(ButtonRules, GroupValuesAsText) {
    struct Case {
        std::vector<std::u16string> values;
        std::u16string text;
        std::u16string inParams;
    };
    // Empty text stands for no values, not for one empty value. The plain text has no quoting,
    // while the parameter form quotes each value and doubles a quote inside it.
    const Case cases[] = {
        {{}, u"", u""},
        {{u"1"}, u"1", u"'1'"},
        {{u"1", u"3", u"4"}, u"1,3,4", u"'1','3','4'"},
        {{u"", u"b"}, u",b", u"'','b'"},
        {{u"O'Brien", u"x"}, u"O'Brien,x", u"'O''Brien','x'"},
    };
    // The plain text is checked in both directions, so splitting must give back exactly the values
    // that were joined, a leading empty one included.
    for (const Case& c : cases) {
        EXPECT_EQ(ValuesToString(c.values), c.text);
        EXPECT_EQ(ValuesFromString(c.text), c.values);
        EXPECT_EQ(ValuesToInParams(c.values), c.inParams);
    }
}
