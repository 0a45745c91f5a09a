// Rules of the control roots that need no window: hint switch and composition, owner tags, the
// settings-text rule, recolouring and light/shadow colours, the bevel of the frame.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "toolkit/core/ZuWinControl.h"

using namespace zu;

// Auto mode decides from the text itself: a bold tag makes it HTML, plain or empty text does not.
// The two fixed modes overrule the text, so tagged text stays plain under hhemText.
TEST(HintRules, HtmlSwitch) {
    struct Case {
        THintHTMLEnabledMode mode;
        const char16_t* hint;
        bool html;
    } cases[] = {
        {hhemAuto, u"prostý text", false},
        {hhemAuto, u"a <b>tučně</b>", true},
        {hhemHtml, u"bez značek", true},
        {hhemText, u"<b>značky</b>", false},
        {hhemAuto, u"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HintIsHtml(c.mode, c.hint), c.html) << int(c.mode);
}

TEST(HintRules, Composition) {
    // An id with leading zeros shows the padding: the tag is U+0001 followed by 16 upper-case hex
    // digits. The expected literal is split after the escape because a C++ hex escape swallows all
    // hex digits that follow it.
    const std::u16string tag = HintOwnerTag(0x00000000DEADBEEFull);
    EXPECT_EQ(tag,
              u"\x0001"
              u"00000000DEADBEEF");
    // The raw text is split at its first bar only, so a|b|c has the parts a and b|c. Each part
    // that is not empty gets its own tag, equal halves collapse into one, and an empty short part
    // keeps just the bar.
    struct Case {
        const char16_t* raw;
        std::u16string plain, tagged;
    } cases[] = {
        {u"", u"", u""},
        {u"jen jedna", u"jen jedna", tag + u"jen jedna"},
        {u"krátká|dlouhá", u"krátká|dlouhá", tag + u"krátká|" + tag + u"dlouhá"},
        {u"stejná|stejná", u"stejná", tag + u"stejná"},
        {u"|jen dlouhá", u"|jen dlouhá", u"|" + tag + u"jen dlouhá"},
        {u"a|b|c", u"a|b|c", tag + u"a|" + tag + u"b|c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComposeHint(c.raw, u""), c.plain);
        EXPECT_EQ(ComposeHint(c.raw, tag), c.tagged);
    }
}

TEST(HintRules, OwnerTagRoundTrip) {
    uint64_t id = 0;
    EXPECT_EQ(SplitHintOwnerTag(HintOwnerTag(0x0123456789ABCDEFull) + u"text", id), u"text");
    EXPECT_EQ(id, 0x0123456789ABCDEFull);
    // Without a complete tag the text comes back unchanged and the id is 0. The rows have no
    // marker, too few digits, and lower-case digits, which are not accepted. The id still holds
    // the value of the good tag here, so the first row also shows the reset.
    for (const std::u16string& bad : {std::u16string(u"text"),
                                      std::u16string(u"\x0001"
                                                     u"12"),
                                      std::u16string(u"\x0001"
                                                     u"0123456789abcdefX")}) {
        EXPECT_EQ(SplitHintOwnerTag(bad, id), bad);
        EXPECT_EQ(id, 0u);
    }
}

TEST(SettingsRules, MustSave) {
    struct Case {
        const char16_t* current;
        const char16_t* def;
        const char16_t* settingsIn;
        bool result;
        const char16_t* settingsOut;
    } cases[] = {
        {u"A", u"A", u"", false, u""},    // default, nothing stored
        {u"A", u"A", u"B", true, u""},    // back to default: the stored text goes
        {u"B", u"A", u"B", false, u"B"},  // changed, already stored
        {u"B", u"A", u"", true, u"B"},    // changed, not stored yet
        {u"C", u"A", u"B", true, u"C"},   // changed again
    };
    for (const Case& c : cases) {
        // SettingsMustSave rewrites its third argument, so each row works on its own copy and the
        // stored text is compared only after the call.
        std::u16string settings = c.settingsIn;
        EXPECT_EQ(SettingsMustSave(c.current, c.def, settings), c.result) << int(&c - cases);
        EXPECT_EQ(settings, c.settingsOut);
    }
}

// The order of precedence is read-only, focused, changed, normal. Switching recolouring off drops
// the focused and changed colours but keeps the read-only one, as the last two rows show.
TEST(ColorRules, DataControlColour) {
    const TZuDataControlColors colors;
    // recoloring, readOnlyOrDisabled, focused, modified
    EXPECT_EQ(DataControlColor(colors, true, true, true, true), colors.ColorReadOnly);
    EXPECT_EQ(DataControlColor(colors, true, false, true, true), colors.ColorFocused);
    EXPECT_EQ(DataControlColor(colors, true, false, false, true), colors.ColorChanged);
    EXPECT_EQ(DataControlColor(colors, true, false, false, false), colors.ColorNormal);
    EXPECT_EQ(DataControlColor(colors, false, false, true, true), colors.ColorNormal);
    EXPECT_EQ(DataControlColor(colors, false, true, false, false), colors.ColorReadOnly);
}

TEST(ColorRules, LightAndShadowClamp) {
    platform::Color light = 0, shadow = 0;
    // Each channel moves by 50 and stops at 0 or 255. Light: 80 becomes B2, E0 would be 112 hex
    // and stops at FF, 20 becomes 52. Shadow: 80 becomes 4E, E0 becomes AE, 20 would be negative
    // and stops at 00.
    DeriveLightShadow(0x20E080, 50, light, shadow);  // R=80 G=E0 B=20
    EXPECT_EQ(light, 0x52FFB2u);
    EXPECT_EQ(shadow, 0x00AE4Eu);
}

// The size is the width times the number of cuts other than bvNone, and 0 for bkNone. bvSpace
// counts although it draws no line: raised plus space at width 2 gives 4.
TEST(BevelRules, SizeOfTheBevel) {
    struct Case {
        TBevelKind kind;
        TBevelCut inner, outer;
        int width, size;
    } cases[] = {
        {bkNone, bvLowered, bvRaised, 1, 0}, {bkFlat, bvLowered, bvLowered, 1, 2},
        {bkSoft, bvNone, bvRaised, 1, 1},    {bkTile, bvSpace, bvNone, 3, 3},
        {bkSoft, bvNone, bvNone, 2, 0},  // a panel's default: a kind, but no cut
        {bkTile, bvRaised, bvSpace, 2, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BevelEdgeSize(c.kind, c.inner, c.outer, c.width), c.size) << int(&c - cases);
    const platform::Rect r{0, 0, 50, 20};
    EXPECT_EQ(ShrinkByBevel(r, AllBevelEdges, 2), (platform::Rect{2, 2, 48, 18}));
    // Only the edges in the mask move: top goes from 0 to 2 and right from 50 to 48, while left
    // and bottom stay.
    EXPECT_EQ(ShrinkByBevel(r, BevelEdgeBit(beTop) | BevelEdgeBit(beRight), 2),
              (platform::Rect{0, 2, 48, 20}));
}

TEST(BevelRules, FlatLoweredIsAShadowLineWithABaseLineInside) {
    const std::vector<TEdgeLine> lines =
        BevelEdgeLines({0, 0, 10, 6}, bvLowered, bvLowered, AllBevelEdges, bkFlat);
    // The vectors are compared in order: the outer ring comes before the inner one, and each ring
    // runs top, left, bottom, right. The lines of a ring overlap in its corners, so the order also
    // decides which line is on top there.
    const std::vector<TEdgeLine> expected = {
        {{0, 0, 10, 1}, ecrBtnShadow}, {{0, 0, 1, 6}, ecrBtnShadow}, {{0, 5, 10, 6}, ecrBtnShadow},
        {{9, 0, 10, 6}, ecrBtnShadow}, {{1, 1, 9, 2}, ecrBtnFace},   {{1, 1, 2, 5}, ecrBtnFace},
        {{1, 4, 9, 5}, ecrBtnFace},    {{8, 1, 9, 5}, ecrBtnFace},
    };
    EXPECT_EQ(lines, expected);
}

TEST(BevelRules, OneCutTakesTheOuterRing) {
    for (TBevelKind kind : {bkTile, bkSoft, bkFlat}) {
        for (const auto& [inner, outer] : {std::pair{bvRaised, bvNone}, std::pair{bvNone, bvRaised},
                                           std::pair{bvLowered, bvSpace}}) {
            // A single drawn cut, inner or outer, must lie on the rectangle's own border, so each
            // line has to touch one of its four sides.
            for (const TEdgeLine& line :
                 BevelEdgeLines({0, 0, 10, 6}, inner, outer, AllBevelEdges, kind)) {
                const platform::Rect r = line.Rect;
                EXPECT_TRUE(r.left == 0 || r.top == 0 || r.right == 10 || r.bottom == 6)
                    << kind << " " << inner << " " << outer;
            }
        }
        EXPECT_TRUE(BevelEdgeLines({0, 0, 10, 6}, bvSpace, bvNone, AllBevelEdges, kind).empty());
    }
}

TEST(BevelRules, FrameColours) {
    const TFramePalette hard = MakeFramePalette(0x808080, 0x0000FF, false);
    const TFramePalette soft = MakeFramePalette(0x808080, 0x0000FF, true);
    EXPECT_EQ(hard.Light, 0xB2B2B2u);
    EXPECT_EQ(hard.Shadow, 0x4E4E4Eu);
    // Only two roles differ between the palettes: the soft one takes the derived shadow for
    // ecrDarkShadow and the derived light for ecrLight, while the hard one has 404040 and the base
    // colour there. Light and shadow are again 50 away from 80 hex.
    struct Case {
        TEdgeColorRole role;
        platform::Color hard, soft;
    } cases[] = {
        {ecrWindow, platform::clWhite, platform::clWhite},
        {ecrWindowFrame, 0x0000FF, 0x0000FF},
        {ecrBtnFace, 0x808080, 0x808080},
        {ecrBtnShadow, 0x4E4E4E, 0x4E4E4E},
        {ecrBtnHighlight, 0xB2B2B2, 0xB2B2B2},
        {ecrDarkShadow, 0x404040, 0x4E4E4E},
        {ecrLight, 0x808080, 0xB2B2B2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameEdgeColor(c.role, hard), c.hard) << c.role;
        EXPECT_EQ(FrameEdgeColor(c.role, soft), c.soft) << c.role;
    }
}
