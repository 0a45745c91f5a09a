// What assistive technology is told of captions, hints and states (the rules without a window).
#include <gtest/gtest.h>

#include "toolkit/core/ZuAccessible.h"

namespace {

using zu::AccessibleText;

TEST(AccessibleRules, TheNameIsTheCaptionAsShown) {
    const struct {
        const char* what;
        std::u16string source;
        bool html;
        bool accelerators;
        std::u16string name;
    } cases[] = {
        {"plain", u"Obnov seznam", false, true, u"Obnov seznam"},
        {"accelerator removed", u"&Obnov seznam", false, true, u"Obnov seznam"},
        {"doubled ampersand stays one", u"A && B", false, true, u"A & B"},
        {"ampersand kept without accelerators", u"A & B", false, false, u"A & B"},
        {"markup interpreted", u"přiložena karta číslo: <b><font color=\"red\">04A2</font></b>",
         true, false, u"přiložena karta číslo: 04A2"},
        {"entities", u"Tom &amp; Jerry&nbsp;!", true, false, u"Tom & Jerry !"},
        {"markup left alone in plain text", u"<b>x</b>", false, false, u"<b>x</b>"},
        {"line breaks joined", u"Oddělení\r\nHKZ", false, false, u"Oddělení HKZ"},
        {"html breaks joined", u"a<br>b<p>c</p>", true, false, u"a b c"},
        {"blanks trimmed", u"  a   b  ", false, false, u"a b"},
        {"empty", u"", true, true, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AccessibleText(c.source, c.html, c.accelerators), c.name);
    }
}

TEST(AccessibleRules, TheShortcutIsTheAcceleratorWithAlt) {
    EXPECT_EQ(zu::AccessibleShortcut(u"&Obnov"), u"Alt+O");
    EXPECT_EQ(zu::AccessibleShortcut(u"o&bnov"), u"Alt+B");
    EXPECT_EQ(zu::AccessibleShortcut(u"&čtečka"), u"Alt+Č");
    EXPECT_EQ(zu::AccessibleShortcut(u"A && B"), u"");
    EXPECT_EQ(zu::AccessibleShortcut(u"A && &B"), u"Alt+B");
    EXPECT_EQ(zu::AccessibleShortcut(u"Obnov"), u"");
    EXPECT_EQ(zu::AccessibleShortcut(u"konec &"), u"");
}

TEST(AccessibleRules, AHintGivesNameAndDescription) {
    const struct {
        const char* what;
        std::u16string hint;
        bool html;
        std::u16string name;
        std::u16string description;
    } cases[] = {
        {"one part", u"Obnoví seznam", false, u"Obnoví seznam", u""},
        {"short and long", u"Logo|Oddělení vývoje", false, u"Logo", u"Oddělení vývoje"},
        {"the same twice", u"Logo|Logo", false, u"Logo", u""},
        {"marked up", u"<b>HKZ</b>|<i>web</i>", true, u"HKZ", u"web"},
        {"no hint", u"", false, u"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string name = u"old", description = u"old";
        zu::AccessibleHintTexts(c.hint, c.html, name, description);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(description, c.description);
    }
}

TEST(AccessibleRules, TheFirstLinkOfMarkup) {
    const struct {
        std::u16string html;
        std::u16string link;
    } cases[] = {
        {u"Nápovědu naleznete na: <b><a href=\"https://x.cz/n\">x.cz</a></b>", u"https://x.cz/n"},
        {u"<A HREF='mailto:a@b.cz'>a</A> <a href=\"https://second\">", u"mailto:a@b.cz"},
        {u"<a href=https://bare.cz/?a=1&amp;b=2>x</a>", u"https://bare.cz/?a=1&b=2"},
        {u"<abbr href=\"no\">x</abbr><a name=\"n\">y</a>", u""},
        {u"no link at all", u""},
        {u"<a href=\"https://cut", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(zu::AccessibleFirstLink(c.html), c.link);
}

TEST(AccessibleRules, DefaultActionsAndStates) {
    EXPECT_EQ(std::u16string(zu::CheckBoxDefaultAction(zu::acbUnchecked)), u"Zaškrtnout");
    EXPECT_EQ(std::u16string(zu::CheckBoxDefaultAction(zu::acbGrayed)), u"Zaškrtnout");
    EXPECT_EQ(std::u16string(zu::CheckBoxDefaultAction(zu::acbChecked)), u"Zrušit zaškrtnutí");

    using S = zu::TZuAccCommonState;
    EXPECT_EQ(zu::AccessibleCommonState(S{}), 0u);
    EXPECT_EQ(zu::AccessibleCommonState(S{.CanFocus = true, .Focused = true, .Hot = true}),
              zu::assFocusable | zu::assFocused | zu::assHot);
    // A disabled control cannot take the focus, whatever it could otherwise.
    EXPECT_EQ(zu::AccessibleCommonState(S{.Enabled = false, .Visible = false, .CanFocus = true}),
              zu::assUnavailable | zu::assInvisible);
}

}  // namespace
