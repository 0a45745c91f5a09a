// Rules of labeled edits that need no window: normalisation of a typed text (spaces and letter
// case), UTF-8 length and validation, the sizes of the edit part and the automatic height, and the
// hint that shows the value (cutting, escaping, joining of its parts).

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "toolkit/core/ZuLabeledEdit.h"

using namespace zu;

TEST(LabeledEditRules, CutSpaces) {
    const std::u16string spaced = u"  a  b  ";
    // The options are a set and may be combined. cusInsideOnlyOne alone also drops the outer
    // spaces of "  a  b  ", yet a text of nothing but spaces comes down to one space, not to an
    // empty string. cusAll outweighs the others when it is given with them.
    struct Case {
        std::u16string text;
        TCutSpaces cut;
        std::u16string expected;
    } cases[] = {
        {spaced, {}, spaced},
        {spaced, {cusBegin, cusEnd}, u"a  b"},
        {spaced, {cusInsideOnlyOne}, u"a b"},
        {spaced, {cusAll}, u"ab"},
        {spaced, {cusBegin}, u"a  b  "},
        {spaced, {cusEnd}, u"  a  b"},
        {spaced, {cusBegin, cusEnd, cusInsideOnlyOne, cusAll}, u"ab"},
        {u"   ", {cusInsideOnlyOne}, u" "},
        {u"   ", {cusBegin}, u""},
        {u"   ", {cusEnd}, u""},
        {u"", {cusInsideOnlyOne}, u""},
        {u"bez mezer", {cusBegin, cusEnd}, u"bez mezer"},
        // Only U+0020 is a space: tabs and no-break spaces stay.
        {u"\ta  b\t", {cusAll}, u"\tab\t"},
        {u"\u00A0a\u00A0", {cusBegin, cusEnd, cusInsideOnlyOne}, u"\u00A0a\u00A0"},
    };
    // The message narrows each UTF-16 unit to a char, which is enough to recognise the cases
    // written in ASCII.
    for (const Case& c : cases)
        EXPECT_EQ(CutSpaces(c.text, c.cut), c.expected)
            << std::string(c.text.begin(), c.text.end());
}

TEST(LabeledEditRules, CharCase) {
    // ccisFirtstUp and ccisOnlyFirstUp differ in the rest of the text: the first lowers it ("Jan
    // novák"), the second leaves it as typed ("Jan NOVÁK"). ccisAllFirstUp raises each letter that
    // starts the text or follows a space and lowers the others.
    struct Case {
        std::u16string text;
        TCharCaseInString charCase;
        std::u16string expected;
    } cases[] = {
        {u"jan NOVÁK", ccisNone, u"jan NOVÁK"},
        {u"jan NOVÁK", ccisFirtstUp, u"Jan novák"},
        {u"jan NOVÁK", ccisAllUp, u"JAN NOVÁK"},
        {u"jan NOVÁK", ccisAllDown, u"jan novák"},
        {u"jan NOVÁK", ccisAllFirstUp, u"Jan Novák"},
        {u"jan NOVÁK", ccisOnlyFirstUp, u"Jan NOVÁK"},
        {u"čERNÁ  řEKA", ccisAllFirstUp, u"Černá  Řeka"},
        {u"ŽLUŤOUČKÝ KŮŇ", ccisAllDown, u"žluťoučký kůň"},
        {u"žluťoučký kůň úpěl ďábelské ódy", ccisAllUp, u"ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY"},
        {u" a", ccisAllFirstUp, u" A"},
        {u"", ccisAllFirstUp, u""},
        // A first character outside the basic plane is left whole.
        {u"\U0001D41A b", ccisAllFirstUp, u"\U0001D41A B"},
    };
    for (const Case& c : cases) EXPECT_EQ(ApplyCharCase(c.text, c.charCase), c.expected);
}

TEST(LabeledEditRules, NormalisationCutsSpacesBeforeTheCase) {
    // The cut turns the text into "jan NOVÁK", and the case step then gives "Jan Novák".
    EXPECT_EQ(NormalizeEnteredText(u"  jan   NOVÁK ", {cusInsideOnlyOne}, ccisAllFirstUp),
              u"Jan Novák");
    // Without cutting, the leading space makes the first letter one after a space.
    EXPECT_EQ(NormalizeEnteredText(u" jan", {}, ccisFirtstUp), u" jan");
}

TEST(LabeledEditRules, PortableCaseMappingOfLatinLetters) {
    // The two strings of a pair match position by position and are checked in both directions. A
    // fixed distance between the cases would not do: ÿ is U+00FF but its capital Ÿ is U+0178,
    // while 0x20 below ÿ lies ß.
    struct Case {
        std::u16string lower, upper;
    } pairs[] = {
        {u"aábcčdďeéěfghiíjklmnňoópqrřsštťuúůvwxyýzž",
         u"AÁBCČDĎEÉĚFGHIÍJKLMNŇOÓPQRŘSŠTŤUÚŮVWXYÝZŽ"},
        {u"äĺľôŕ", u"ÄĹĽÔŔ"},          // Slovak
        {u"ąćęłńóśźż", u"ĄĆĘŁŃÓŚŹŻ"},  // Polish
        {u"őűàçñøæþÿ", u"ŐŰÀÇÑØÆÞŸ"},
    };
    for (const Case& c : pairs) {
        EXPECT_EQ(PortableUpperCase(c.lower), c.upper);
        EXPECT_EQ(PortableLowerCase(c.upper), c.lower);
    }
    // No case, or no single-character partner: left alone.
    for (const std::u16string s : {u"ß×÷0123 -_.", u"ĸŉ", u"αβγ ΑΒΓ", u"€"}) {
        // Greek does have capitals; it is listed because the portable mapping covers Latin letters
        // and must leave other scripts as they are. ß and ŉ would need two characters as capitals,
        // which a mapping that keeps the length cannot give.
        EXPECT_EQ(PortableUpperCase(s), s);
        EXPECT_EQ(PortableLowerCase(s), s);
    }
    EXPECT_EQ(PortableUpperCase(u"ı"), u"I");
    EXPECT_EQ(PortableLowerCase(u"İ"), u"i");
}

TEST(LabeledEditRules, Utf8Length) {
    // The length is counted from the UTF-16 text: "abč" is 1 + 1 + 2 = 4 bytes. A surrogate
    // without its partner counts as three. It is built from a number because a string literal may
    // not name a lone surrogate.
    struct Case {
        std::u16string text;
        int bytes;
    } cases[] = {
        {u"", 0},
        {u"abc", 3},
        {u"abč", 4},
        {u"€", 3},
        {u"\U0001F600", 4},  // a surrogate pair is one character of four bytes
        {std::u16string(1, char16_t(0xD800)), 3},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8Length(c.text), c.bytes);
}

TEST(LabeledEditRules, Validation) {
    // The field named value is the application's own verdict, and a false there is final. The
    // limit is in UTF-8 bytes, not characters: "abč" has three characters but four bytes and fails
    // a limit of 3. A maxLength of 0 means no limit, even with testLength set.
    struct Case {
        const char* name;
        bool value, empty, required, testLength;
        int maxLength;
        std::u16string text;
        bool valid;
    } cases[] = {
        {"plain", true, false, false, false, 0, u"abc", true},
        {"application says no", false, false, false, false, 0, u"abc", false},
        {"required and empty", true, true, true, false, 0, u"", false},
        {"required and filled", true, false, true, false, 0, u"a", true},
        {"empty, not required", true, true, false, false, 0, u"", true},
        {"three bytes of three", true, false, false, true, 3, u"abc", true},
        {"four bytes of three", true, false, false, true, 3, u"abč", false},
        {"length not tested", true, false, false, false, 3, u"abčd", true},
        {"no limit", true, false, false, true, 0, u"abčd", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidateValue(c.value, c.empty, c.required, c.testLength, c.maxLength,
                                Utf8Length(c.text)),
                  c.valid)
            << c.name;
    // The arguments are the verdict, empty and required. The mark shows when the verdict is false,
    // or when the value is both empty and required.
    EXPECT_FALSE(ShowsInvalid(true, false, true));
    EXPECT_TRUE(ShowsInvalid(false, false, false));
    // An application check that accepts an empty required value does not hide the mark.
    EXPECT_TRUE(ShowsInvalid(true, true, true));
    EXPECT_FALSE(ShowsInvalid(true, true, false));
}

TEST(LabeledEditRules, SizesOfTheEditPart) {
    // The 4 is the gap beside a label at the left or right and enters the widths below. The 2
    // enters none of the expected heights: 38 less a label of 16 is 22.
    auto label = [](bool visible, TLabelPosition position, int width = 100, int height = 16) {
        return TLabelGeometry{visible, position, width, height, 4, 2};
    };
    // The edit part is 21 high, and the label's height is added only if the label is visible and
    // stands above or below: 21 + 16 = 37, 21 + 24 = 45.
    EXPECT_EQ(AutoSizeHeight(label(true, lpTop)), 37);
    EXPECT_EQ(AutoSizeHeight(label(true, lpDown, 100, 24)), 45);
    EXPECT_EQ(AutoSizeHeight(label(true, lpLeft)), 21);
    EXPECT_EQ(AutoSizeHeight(label(false, lpTop)), 21);

    EXPECT_EQ(SubComponentHeightOf(38, label(true, lpTop)), 22);
    EXPECT_EQ(SubComponentHeightOf(38, label(false, lpTop)), 38);
    // A label larger than the control leaves 0, never a negative size: 10 - 16 here, and 80 - 100
    // - 4 for the width below.
    EXPECT_EQ(SubComponentHeightOf(10, label(true, lpDown)), 0);
    EXPECT_EQ(SubComponentHeightOf(38, label(true, lpLeft)), 38);
    EXPECT_EQ(SubComponentWidthOf(250, label(true, lpLeft)), 146);
    EXPECT_EQ(SubComponentWidthOf(250, label(true, lpRight)), 146);
    EXPECT_EQ(SubComponentWidthOf(80, label(true, lpLeft)), 0);
    EXPECT_EQ(SubComponentWidthOf(250, label(true, lpTop)), 250);

    // The reverse calculation, from the wanted size of the edit part to the label's: 38 - 22 = 16
    // and 250 - 146 - 4 = 100. It stops at 0 too when the edit part is to be larger than the whole
    // control.
    EXPECT_EQ(LabelHeightForSubComponent(38, 22), 16);
    EXPECT_EQ(LabelHeightForSubComponent(20, 30), 0);
    EXPECT_EQ(LabelWidthForSubComponent(250, 146, 4), 100);
    EXPECT_EQ(LabelWidthForSubComponent(100, 120, 4), 0);
}

TEST(LabeledEditRules, TruncateForHint) {
    const std::u16string x103(103, u'x'), x104(104, u'x');
    // A text may exceed the limit by three characters, the length of the dots, because cutting it
    // would save nothing. With a limit of 100, 103 characters stay whole and 104 become 100 and
    // the dots.
    EXPECT_EQ(TruncateForHint(x103, 100), x103);
    EXPECT_EQ(TruncateForHint(x104, 100), std::u16string(100, u'x') + u"...");
    // A carriage return as the last kept character goes too (its line feed is cut off anyway).
    std::u16string lines = std::u16string(99, u'a') + u"\r\n" + std::u16string(10, u'b');
    EXPECT_EQ(TruncateForHint(lines, 100), std::u16string(99, u'a') + u"...");
    EXPECT_EQ(TruncateForHint(u"krátká", 100), u"krátká");
    EXPECT_EQ(TruncateForHint(u"abcdefgh", 4), u"abcd...");
    EXPECT_EQ(TruncateForHint(u"abcdefg", 4), u"abcdefg");
}

TEST(LabeledEditRules, HtmlEscape) {
    // An ampersand is escaped even where it already starts an entity, so escaping twice changes
    // the text twice. A > stays, since it opens no markup. A line break becomes <br> only as the
    // pair \r\n.
    struct Case {
        std::u16string text, escaped;
    } cases[] = {
        {u"a & b < c > d", u"a &amp; b &lt; c > d"},
        {u"&lt;", u"&amp;lt;"},
        {u"řádek\r\nřádek", u"řádek<br>řádek"},
        {u"jen\rCR a jen\nLF", u"jen\rCR a jen\nLF"},
        {u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(HtmlEscape(c.text), c.escaped);
}

TEST(LabeledEditRules, HintValueCutNeverSplitsMarkup) {
    EXPECT_EQ(HintValueCut(std::u16string(200, u'x'), false), 100);
    // The result is a position to cut at, not a length of the text, so it may lie behind the end
    // of a short value; TruncateForHint then leaves the value whole.
    EXPECT_EQ(HintValueCut(u"<b>krátká</b>", true), 100);
    // A tag across the hundredth character: the cut moves behind it.
    const std::u16string value =
        std::u16string(98, u'x') + u"<i>" + std::u16string(50, u'y') + u"</i>";
    // The tag takes positions 98 to 100, so a cut at 100 would keep "<i" without its bracket. At
    // 101 the tag is whole, though the closing tag is lost with the rest.
    const int cut = HintValueCut(value, true);
    EXPECT_EQ(cut, 101);
    EXPECT_EQ(TruncateForHint(value, cut), std::u16string(98, u'x') + u"<i>...");
}

TEST(LabeledEditRules, HintWithValue) {
    const std::u16string tag = HintOwnerTag(0x1234);
    const std::u16string open = u"<XCONTEXTOFIMGLIST2X>[", close = u"]</XCONTEXTOFIMGLIST2X>";
    // The third field says whether the finished hint is markup, which it is as soon as either side
    // is.
    auto mode = [](bool hintHtml, bool valueHtml, bool toolkitWindow) {
        return THintValueMode{hintHtml, valueHtml, hintHtml || valueHtml, toolkitWindow};
    };
    // In a markup hint the plain side is escaped and the parts are joined with <br>; otherwise
    // they are joined with \r\n. A platform window gets neither tag nor escaping. The bar
    // separates two parts, each with its own tag and value, and equal parts become one.
    struct Case {
        const char* name;
        std::u16string raw;
        std::optional<std::u16string> value;
        THintValueMode mode;
        std::u16string expected;
    } cases[] = {
        {"platform window", u"Čtečka", u"ACS 0", mode(false, false, false), u"Čtečka\r\n[ACS 0]"},
        {"platform window, marked up", u"<b>Čtečka</b>", u"A<B", mode(true, false, false),
         u"<b>Čtečka</b>\r\n[A<B]"},
        {"no value", u"Čtečka", std::nullopt, mode(false, false, true), tag + u"Čtečka"},
        {"value only", u"", u"ACS", mode(false, false, true), tag + u"[ACS]"},
        {"plain both", u"a<b", u"c&d", mode(false, false, true), tag + u"a<b\r\n[c&d]"},
        {"plain value in a marked-up hint", u"<b>Čtečka</b>", u"A<B & C", mode(true, false, true),
         tag + u"<b>Čtečka</b><br>" + open + u"A&lt;B &amp; C" + close},
        {"marked-up value under a plain hint", u"a<b", u"<i>x</i>", mode(false, true, true),
         tag + u"a&lt;b<br>" + open + u"<i>x</i>" + close},
        {"marked-up value, no value now", u"a<b", std::nullopt, mode(false, true, true),
         tag + u"a&lt;b"},
        {"two parts", u"Krátká|Dlouhá", u"v", mode(false, false, true),
         tag + u"Krátká\r\n[v]|" + tag + u"Dlouhá\r\n[v]"},
        {"equal parts", u"Stejná|Stejná", u"v", mode(false, false, true), tag + u"Stejná\r\n[v]"},
        {"long value", u"H", std::u16string(104, u'x'), mode(false, false, false),
         u"H\r\n[" + std::u16string(100, u'x') + u"...]"},
    };
    for (const Case& c : cases) {
        // Without a value there is nothing to measure, so the default length is passed. For a
        // marked-up value the cut is moved behind a tag it would split.
        const int cut = c.value ? HintValueCut(*c.value, c.mode.ValueIsHtml) : kHintValueLength;
        const std::u16string ownerTag = c.mode.ToolkitHintWindow ? tag : u"";
        EXPECT_EQ(BuildValueHint(c.raw, c.value, cut, c.mode, ownerTag), c.expected) << c.name;
    }
}
