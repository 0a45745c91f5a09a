// Rules of the control roots that need no window: hint switch and composition, owner tags, the
// settings-text rule, recolouring and light/shadow colours.

#include <gtest/gtest.h>

#include "toolkit/core/ZuWinControl.h"

using namespace zu;

// In the hhemAuto rows markup in the text decides, so a plain or empty hint is not HTML. The other
// two modes decide against what the text looks like.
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
    const std::u16string tag = HintOwnerTag(0x00000000DEADBEEFull);
    // The literal is in two pieces because a \x escape takes in every hex digit that follows it.
    // The tag is one marker character and 16 upper-case, zero-padded hex digits.
    EXPECT_EQ(tag,
              u"\x0001"
              u"00000000DEADBEEF");
    // Each non-empty half gets its own tag, equal halves merge into one, and only the first "|"
    // divides: "a|b|c" has the halves "a" and "b|c".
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
    // No marker, too few digits, and 16 digits in lower case where the tag is written in upper
    // case: each comes back whole.
    for (const std::u16string& bad : {std::u16string(u"text"),
                                      std::u16string(u"\x0001"
                                                     u"12"),
                                      std::u16string(u"\x0001"
                                                     u"0123456789abcdefX")}) {
        EXPECT_EQ(SplitHintOwnerTag(bad, id), bad);
        // The round trip above left id non-zero, so the first pass shows that a refused tag clears
        // it.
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
        // A fresh copy for each row, since the call rewrites the stored text in place.
        std::u16string settings = c.settingsIn;
        EXPECT_EQ(SettingsMustSave(c.current, c.def, settings), c.result) << int(&c - cases);
        EXPECT_EQ(settings, c.settingsOut);
    }
}

TEST(ColorRules, DataControlColour) {
    const TZuDataControlColors colors;
    // recoloring, readOnlyOrDisabled, focused, modified
    EXPECT_EQ(DataControlColor(colors, true, true, true, true), colors.ColorReadOnly);
    EXPECT_EQ(DataControlColor(colors, true, false, true, true), colors.ColorFocused);
    EXPECT_EQ(DataControlColor(colors, true, false, false, true), colors.ColorChanged);
    EXPECT_EQ(DataControlColor(colors, true, false, false, false), colors.ColorNormal);
    // Without recolouring, focus and modification no longer count, but read-only still does (next
    // check).
    EXPECT_EQ(DataControlColor(colors, false, false, true, true), colors.ColorNormal);
    EXPECT_EQ(DataControlColor(colors, false, true, false, false), colors.ColorReadOnly);
}

TEST(ColorRules, LightAndShadowClamp) {
    platform::Color light = 0, shadow = 0;
    // 50 is 0x32, applied to each channel: E0+32 would be 112 and stops at FF, 20-32 would be
    // negative and stops at 00.
    DeriveLightShadow(0x20E080, 50, light, shadow);  // R=80 G=E0 B=20
    EXPECT_EQ(light, 0x52FFB2u);
    EXPECT_EQ(shadow, 0x00AE4Eu);
}
