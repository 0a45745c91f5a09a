// Reading the source: plain text, styles and accelerators of both modes.

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "toolkit/htmltext/HtmlTables.h"
#include "toolkit/htmltext/StyleStack.h"

namespace htmltext::test {
namespace {

// Parses short sources and compares the outcome with literal expected values. In the parser tests
// a string object is built on a fixed environment, then its plain text is read together with its
// style array, which runs parallel to that text: element i holds the style of character i. Indexes
// such as st[3] therefore count characters of the plain text, generated list markers and line
// breaks included, not characters of the source. The StyleStack tests work without a parser: they
// push and pop tags by hand, and UpdateStyle then computes the resulting style record.
struct TextCase {
    const char* source;
    const char* plain;  // UTF-8; U+2028 as \u2028
};

class HtmlPlainText : public testing::TestWithParam<TextCase> {};

TEST_P(HtmlPlainText, GivesThePlainText) {
    // env is declared before t and so is destroyed after it; the other parser tests keep the same
    // order.
    TFixedEnvironment env;
    auto t = Make<THTMLString>(env, GetParam().source);
    EXPECT_EQ(S(t->PlainText()), GetParam().plain) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    Markup, HtmlPlainText,
    testing::Values(
        TextCase{"", ""}, TextCase{"a&nbsp;b", "a\u00A0b"}, TextCase{"a &amp;&lt; b", "a &< b"},
        TextCase{"x&nosuch;y", "x y"}, TextCase{"x&;y", "x y"}, TextCase{"&#65;", "65;"},
        TextCase{"AT&T rocks", "ATrocks"}, TextCase{"&apos;&euro;&hearts;", "'\u20AC\u2665"},
        TextCase{"&Alpha;&alpha;", "\u0391\u03B1"}, TextCase{"&AMP;", " "},
        TextCase{"a<br/>b", "ab"}, TextCase{"a<br />b", "a\u2028b"}, TextCase{"a<BR>b", "a\u2028b"},
        TextCase{"  lead   and \t\r\n trail  ", "lead and trail "},
        TextCase{"a<br>  b", "a\u2028b"}, TextCase{"a&nbsp; &nbsp;b", "a\u00A0 \u00A0b"},
        TextCase{"a\u200Bb", "a b"}, TextCase{"<!-- comment -->x", "x"},
        TextCase{"<!DOCTYPE html>x", "x"}, TextCase{"a<!-- - -- ->b-->c", "ac"},
        TextCase{"a<!---->b", "ab"}, TextCase{"a<!-x>b", "ab"},
        TextCase{"a<unknown attr=1>b</unknown>c", "abc"}, TextCase{"a<b", "a"},
        TextCase{"a<b c=\"x", "a"}, TextCase{"a&amp", "a"},
        TextCase{"<p>one</p><p>two</p>", "one\u2028two\u2028"},
        TextCase{"x<h1>Head</h1>y", "x\u2028Head\u2028y"},
        TextCase{"<ol start='3'><li>a<li>b</ol>", "3.a\u20284.b\u2028"},
        TextCase{"<ol start=0><li>a</ol>", "1.a\u2028"},
        TextCase{"<ol start=-4><li>a</ol>", "1.a\u2028"},
        TextCase{"<ul><li>a<li type=square>b</ul>", "\u2022a\u2028\u25A0b\u2028"},
        TextCase{"<ul><li>a<ul><li>b<ul><li>c</ul></ul></ul>",
                 "\u2022a\u2028\u25CBb\u2028\u25A0c\u2028"},
        TextCase{"<ol><li>a<li type=disc>b<li>c</ol>", "1.a\u2028\u2022b\u20282.c\u2028"},
        TextCase{"<ol><li type=nonsense>a</ol>", "1.a\u2028"}, TextCase{"<li>no list", "no list"},
        TextCase{"<img src='idx:5'>x<ico src='ssys:c:\\'>", "\uFFFCx\uFFFC"},
        TextCase{"a<img>b", "a b"}, TextCase{"para\u2029next", "para\u2029next"}));

// Entities in attribute values are decoded too, and quoting matters: the same x&amp;y is expected
// as "x&y" in quotes and as "&y" without them. An ampersand with no closing semicolon stays
// literal in a quoted value, while an unknown entity that has one turns into a space, so 'a&b;c'
// gives "a c".
TEST(HtmlParse, AttributeValuesWithEntities) {
    struct Case {
        const char* source;
        const char* url;
    } cases[] = {
        {"<a href=\"x&amp;y\">l</a>", "x&y"},
        {"<a href=x&amp;y>l</a>", "&y"},
        {"<a href=\"x&y\">l</a>", "x&y"},
        {"<a href='a&b;c'>l</a>", "a c"},
        {"<a href=\"q&\">l</a>", "q&"},
        {"<a href=&lt;>l</a>", "<"},
        {"<a>l</a>", ""},
        {"<A HREF='http://x'>l</A>", "http://x"},
    };
    for (const auto& c : cases) {
        TFixedEnvironment env;
        auto t = Make<THTMLString>(env, c.source);
        // An assertion rather than an expectation, because the lines below index element 0. On
        // failure it leaves the whole test, so the remaining cases do not run.
        ASSERT_EQ(t->PlainText(), u"l") << c.source;
        EXPECT_EQ(S(t->StyleArray()[0]->FURL), c.url) << c.source;
        // The case without an href also passes through here, so an anchor is blue and underlined
        // even when its URL is empty.
        EXPECT_EQ(t->StyleArray()[0]->FX.fontColor, platform::clBlue);
        EXPECT_TRUE(t->StyleArray()[0]->FX.fontStyle & platform::fsUnderline);
    }
}

// The </b> arrives while <i> is still open. It must remove only the bold, so "italic" stays italic
// until its own end tag.
TEST(HtmlParse, MisnestedTagsEndOnlyTheirOwnItem) {
    TFixedEnvironment env;
    auto t = Make<THTMLString>(env, "<b>bold <i>both</b> italic</i> plain");
    const auto& text = t->PlainText();
    const auto& st = t->StyleArray();
    // Takes the style at the first occurrence of the word. The word must be present, since a
    // failed find returns npos, which is no valid index.
    auto styleAt = [&](const char16_t* word) { return st[text.find(word)]->FX.fontStyle; };
    EXPECT_EQ(styleAt(u"bold"), platform::fsBold);
    EXPECT_EQ(styleAt(u"both"), platform::fsBold | platform::fsItalic);
    EXPECT_EQ(styleAt(u"italic"), platform::fsItalic);
    EXPECT_EQ(styleAt(u"plain"), 0);
}

// The plain text is "abcdef", one style element per letter. The comparisons are between pointers,
// so they demand the same object and not just equal contents. The empty <i></i> before f must
// leave no third style behind, which the count of 2 confirms.
TEST(HtmlParse, EqualStylesShareOneObject) {
    TFixedEnvironment env;
    auto t = Make<THTMLString>(env, "a<b>b</b>c<b>d</b>e<i></i>f");
    const auto& st = t->StyleArray();
    EXPECT_EQ(st[0], st[2]);
    EXPECT_EQ(st[1], st[3]);
    EXPECT_EQ(st[4], st[5]);
    EXPECT_NE(st[0], st[1]);
    EXPECT_EQ(t->StyleCount(), 2u);
}

// Heights are negative and scale from -18: 1.125 gives -20.25, rounded to -20, and 0.8125 gives
// -14.625, rounded to -15. Sizes past the top of the scale stop at three times the height, -54,
// the same as size 7. Two nested +1 steps give -27, a factor of 1.5, so the steps move along a
// scale and are not multiplied together. In '#GG8000' only the unreadable red pair becomes 0; an
// unknown colour name leaves the colour black.
TEST(HtmlParse, FontSizesAndColours) {
    struct Case {
        const char* source;
        int height;  // initial height -18
        platform::Color color;
    } cases[] = {
        {"<font size='+0'>x</font>", RoundHalfEven(-18 * 1.125), platform::clBlack},
        {"<font size='+1'>x</font>", RoundHalfEven(-18 * 1.125), platform::clBlack},
        {"<font size='-1'>x</font>", RoundHalfEven(-18 * 0.8125), platform::clBlack},
        {"<font size='+9'>x</font>", -18 * 3, platform::clBlack},
        {"<font size='9'>x</font>", -18 * 3, platform::clBlack},
        {"<font size='0'>x</font>", RoundHalfEven(-18 * 0.625), platform::clBlack},
        {"<font size='abc'>x</font>", RoundHalfEven(-18 * 1.125), platform::clBlack},
        {"<font size=+1><font size=+1>x</font></font>", -27, platform::clBlack},
        {"<font color='#00F'>x</font>", -18, platform::RGBColor(0, 0, 0)},
        {"<font color='#ff8000'>x</font>", -18, platform::RGBColor(255, 128, 0)},
        {"<font color='#GG8000'>x</font>", -18, platform::RGBColor(0, 128, 0)},
        {"<font color='red'>x</font>", -18, platform::clRed},
        {"<font color='ClBtnFace'>x</font>", -18, platform::SystemColor(15)},
        {"<font color='cl3DDkShadow'>x</font>", -18, platform::SystemColor(17)},
        {"<font color='nosuch'>x</font>", -18, platform::clBlack},
        {"<font color=red size=7>x</font>", -54, platform::clRed},
        {"<h1>x</h1>", -36, platform::clBlack},
        {"<h3>x</h3>", RoundHalfEven(-18 * 1.125), platform::clBlack},
        {"<h6>x</h6>", RoundHalfEven(-18 * 0.625), platform::clBlack},
    };
    for (const auto& c : cases) {
        TFixedEnvironment env;
        auto t = Make<THTMLString>(env, c.source);
        ASSERT_FALSE(t->StyleArray().empty()) << c.source;
        EXPECT_EQ(t->StyleArray()[0]->FX.fontHeight, c.height) << c.source;
        EXPECT_EQ(t->StyleArray()[0]->FX.fontColor, c.color) << c.source;
    }
}

// The offsets come from the metrics of the surrounding -18 font, not of the reduced one. Subscript
// is 0.4 * 5 = 2, superscript is -(7.2) - 1 = -8.2, rounded to -8; positive moves down, negative
// up. The reduced height is -14.94, rounded to -15.
TEST(HtmlParse, SubAndSuperscriptOffsets) {
    TFixedEnvironment env;  // -18: ascent 18, descent 5
    auto t = Make<THTMLString>(env, "a<sub>b</sub><sup>c</sup>d");
    const auto& st = t->StyleArray();
    EXPECT_EQ(st[1]->FSubSupYOff, RoundHalfEven(0.4 * 5));
    EXPECT_EQ(st[1]->FX.fontHeight, RoundHalfEven(-18 * 0.83));
    EXPECT_EQ(st[2]->FSubSupYOff, RoundHalfEven(-(0.4 * 18) - 1));
    EXPECT_EQ(st[3]->FSubSupYOff, 0);
    // With both tags closed, the text returns to the very style object it started with.
    EXPECT_EQ(st[3], st[0]);
}

// Were the margin set on the inner characters as well, a line wrapped inside the block could pick
// it up. The bottom margin sits on index 3, the U+2028 that ends the paragraph, and not on the
// last letter.
TEST(HtmlParse, MarginsOnlyOnFirstAndLastCharacterOfABlock) {
    TFixedEnvironment env;  // em = width of "M" = 9
    auto t = Make<THTMLString>(env, "<p>abc</p>x");
    const auto& st = t->StyleArray();
    ASSERT_EQ(t->PlainText(), u"abc\u2028x");
    EXPECT_EQ(st[0]->FMarginTop, 9);
    EXPECT_EQ(st[1]->FMarginTop, 0);
    EXPECT_EQ(st[0]->FMarginBottom, 0);
    EXPECT_EQ(st[1]->FMarginBottom, 0);
    EXPECT_EQ(st[2]->FMarginBottom, 0);
    EXPECT_EQ(st[3]->FMarginBottom, 9);  // the line break closing the block
    EXPECT_EQ(st[4]->FMarginBottom, 0);
    EXPECT_EQ(st[4]->FMarginTop, 0);
}

// Each image takes one character, so five images give five style elements. The prefix is matched
// without regard to case, and an index that is no number, or a source without a known prefix,
// falls back to index 0 of the image list. The context tag selects list 2 only for the image
// inside it; the first image keeps list 1.
TEST(HtmlParse, ImagesCarryModeIndexAndContext) {
    TFixedEnvironment env;
    auto t = Make<THTMLString>(
        env,
        "<img src='idx:7'><img src='IDX:abc'><ico src='lsys:c:\\x.txt'><img src='other'>"
        "<xcontextofimglist2x><img src='idx:2'></xcontextofimglist2x>");
    const auto& st = t->StyleArray();
    ASSERT_EQ(t->PlainText().size(), 5u);
    EXPECT_EQ(st[0]->FImgMode, imImageList);
    EXPECT_EQ(st[0]->FImgIdx, 7);
    EXPECT_EQ(st[1]->FImgIdx, 0);
    EXPECT_EQ(st[2]->FImgMode, imSysImageListLarge);
    EXPECT_TRUE(st[2]->FImgICOMode);
    EXPECT_EQ(st[2]->FImgName, u"c:\\x.txt");
    EXPECT_EQ(st[3]->FImgMode, imImageList);
    EXPECT_EQ(st[3]->FImgIdx, 0);
    EXPECT_EQ(st[0]->FImgListIndex, 1);
    EXPECT_EQ(st[4]->FImgListIndex, 2);
}

// The indexes are 0 marker, 1 a, 2 break, 3 marker, 4 b, 5 break, 6 c. A marker carries the indent
// of its level, 32 or 72, and the item text adds 18 to it, giving 50 and 90. After both lists
// close the value is back to 0.
TEST(HtmlParse, ListMarkersAndIndentation) {
    TFixedEnvironment env;
    auto t = Make<THTMLString>(env, "<ul><li>a<ul><li>b</ul></ul>c");
    const auto& st = t->StyleArray();
    ASSERT_EQ(t->PlainText(), u"\u2022a\u2028\u25CBb\u2028c");
    EXPECT_TRUE(st[0]->FX.listItemStart);
    EXPECT_EQ(st[0]->FListOdsazeniSize, 32);
    EXPECT_DOUBLE_EQ(st[0]->FX.relFontSize, 17.0 / 12.0);
    EXPECT_EQ(st[1]->FListDataOdsazeniSize, 32 + 18);  // plus two spaces of 9
    EXPECT_EQ(st[3]->FListOdsazeniSize, 72);
    EXPECT_DOUBLE_EQ(st[3]->FX.relFontSize, 5.0 / 6.0);
    EXPECT_EQ(st[4]->FListDataOdsazeniSize, 72 + 18);
    EXPECT_EQ(st[6]->FListDataOdsazeniSize, 0);
}

// HTML mode marks an accelerator with a double ampersand, plain mode with a single one, where a
// double stands for a literal ampersand. With accel off, HTML mode still removes the marker, but
// plain mode keeps the ampersand as text. The list holds the upper-case letter, also beyond ASCII.
// The \x61 in the source spells an "a": a \x escape takes as many hex digits as follow, so a bare
// "a" would be read as part of it.
TEST(HtmlParse, Accelerators) {
    struct Case {
        bool html;
        bool show;
        const char* source;
        const char* plain;
        const char* accels;
        int accelIndex;  // -1: none
    } cases[] = {
        {true, true, "&&Soubor", "Soubor", "S", 0},
        {true, false, "&&Soubor", "Soubor", "", -1},
        {true, true, "Ot&&ev\xC5\x99\xC3\xADt", "Otev\xC5\x99\xC3\xADt", "E", 2},
        {true, true, "&&\xC4\x8D\x61s", "\xC4\x8D\x61s", "\xC4\x8C", 0},
        {false, true, "&Soubor", "Soubor", "S", 0},
        {false, true, "a&&b", "a&b", "", -1},
        {false, false, "a&b", "a&b", "", -1},
        {false, true, "end&", "end", "", -1},
        {false, true, "&x&&y", "x&y", "X", 0},
    };
    for (const auto& c : cases) {
        TFixedEnvironment env;
        TOptions o;
        o.accel = c.show;
        std::unique_ptr<THTMLTextString> t;
        if (c.html)
            t = Make<THTMLString>(env, c.source, o);
        else
            t = Make<TTextString>(env, c.source, o);
        EXPECT_EQ(S(t->PlainText()), c.plain) << c.source;
        EXPECT_EQ(S(t->AccelatorList()), c.accels) << c.source;
        // An accelIndex of -1 matches no position, so in those cases the flag must be false on all
        // characters.
        for (size_t i = 0; i < t->PlainText().size(); ++i)
            EXPECT_EQ(t->StyleArray()[i]->FAccel, int(i) == c.accelIndex) << c.source << " " << i;
    }
}

// Both two-character line ends, \r\n and \n\r, count as one break. The tab at index 9 becomes a
// single space with a multiplier of 8, which keeps one character per style element. Tags are
// ordinary text in this mode.
TEST(PlainTextParse, LineEndsAndTabs) {
    TFixedEnvironment env;
    auto t = Make<TTextString>(env, "a\r\nb\n\rc\rd\ne\tf <b>");
    EXPECT_EQ(t->PlainText(), u"a\u2028b\u2028c\u2028d\u2028e f <b>");
    const auto& st = t->StyleArray();
    EXPECT_EQ(st[9]->FMultiply, 8);
    EXPECT_EQ(st[10]->FMultiply, 1);
    ASSERT_NE(t->InitStyle(), nullptr);
    EXPECT_EQ(t->InitStyle(), st[0]);
}

// Both numbers are offsets into the source, not the plain text. An offset inside a tag, an entity
// or a run of spaces moves to its end: 4 lies within <b> and becomes 6, and 3 lies within &amp;
// and becomes 7. Values outside the source are limited to 0 and its length.
TEST(HtmlParse, CorrectPlainTextLength) {
    struct Case {
        const char* source;
        int before, after;
    } cases[] = {
        {"abc<b>def</b>", 4, 6},  // not inside the tag: after it
        {"abc<b>def</b>", 2, 2}, {"abc<b>def</b>", 0, 0}, {"abc<b>def</b>", -3, 0},
        {"ab&amp;cd", 3, 7},     {"abc", 10, 3},          {"a   b", 2, 4},
    };
    for (const auto& c : cases) {
        TFixedEnvironment env;
        auto t = Make<THTMLString>(env, c.source);
        // The offset has to be set before the text is read, as the corrected value is checked
        // after that read.
        t->SetCorrectPlainTextLength(c.before);
        t->PlainText();
        EXPECT_EQ(t->CorrectPlainTextLength(), c.after) << c.source << " " << c.before;
    }
}

// The results have already been read once before each setter runs, so a setter that left the
// earlier parse in place would fail here.
TEST(HtmlParse, PropertiesChangeTheResult) {
    TFixedEnvironment env;
    auto t = Make<THTMLString>(env, "<a href=x>l</a>");
    EXPECT_EQ(t->StyleArray()[0]->FX.fontColor, platform::clBlue);
    t->SetAnchorColor(platform::clRed);
    EXPECT_EQ(t->StyleArray()[0]->FX.fontColor, platform::clRed);
    t->SetValue(u"other");
    EXPECT_EQ(t->PlainText(), u"other");
    t->SetInitFontHeight(-30);
    EXPECT_EQ(t->StyleArray()[0]->FX.fontHeight, -30);
}

TEST(HtmlTables, EntitiesAreCompleteAndCaseSensitive) {
    EXPECT_EQ(EntityCount(), 253u);  // the 252 of HTML 4 and "apos"
    EXPECT_EQ(LookupEntity(u"thetasym"), u'\u03D1');
    EXPECT_EQ(LookupEntity(u"Prime"), u'\u2033');
    EXPECT_EQ(LookupEntity(u"prime"), u'\u2032');
    EXPECT_EQ(LookupEntity(u"yuml"), u'\u00FF');
    EXPECT_EQ(LookupEntity(u"Yuml"), u'\u0178');
    EXPECT_FALSE(LookupEntity(u"NBSP"));
}

// The depth includes the initial style, which is why 1 remains at the end. The B arrives when the
// stack is full and so must have no effect on the style.
TEST(StyleStack, DeepNestingIsBoundedAndEndTagsStayPaired) {
    TStyleStack stack(u"F", -18, platform::clBlack, 0, -18);
    TTagParams none;
    TStyleInfoRec rec;
    bool changed;
    for (size_t i = 0; i < TStyleStack::kMaxDepth + 50; ++i)
        stack.MakeStartOfTag(none, u"I", nullptr);
    stack.MakeStartOfTag(none, u"B", nullptr);
    EXPECT_EQ(stack.Depth(), TStyleStack::kMaxDepth);
    // As many ends as there were starts, including the starts beyond the limit.
    for (size_t i = 0; i < TStyleStack::kMaxDepth + 50; ++i) stack.MakeEndOfTag(u"I");
    stack.UpdateStyle(changed, platform::clBlue, rec);
    EXPECT_EQ(rec.FontStyle, 0);
    EXPECT_EQ(stack.Depth(), 1u);
}

// The inner FONT sets only a size, so the red of the outer one must show through it, and size 7
// gives -18 * 3 = -54.
TEST(StyleStack, RecomputesFromTheLowestChange) {
    TStyleStack stack(u"F", -18, platform::clBlack, 0, -18);
    TTagParams red, big;
    red.Add(u"color", u"red");
    big.Add(u"size", u"7");
    TStyleInfoRec rec;
    bool changed;
    stack.MakeStartOfTag(red, u"FONT", nullptr);
    stack.MakeStartOfTag(TTagParams{}, u"B", nullptr);
    stack.MakeStartOfTag(big, u"FONT", nullptr);
    stack.UpdateStyle(changed, platform::clBlue, rec);
    EXPECT_TRUE(changed);
    EXPECT_EQ(rec.FontColor, platform::clRed);
    EXPECT_EQ(rec.FontHeight, -54);
    // An end tag closes the nearest open tag of its name. Closing the outer FONT instead would
    // lose the red and keep the height at -54.
    stack.MakeEndOfTag(u"FONT");  // the inner one
    stack.UpdateStyle(changed, platform::clBlue, rec);
    EXPECT_EQ(rec.FontHeight, -18);
    EXPECT_EQ(rec.FontColor, platform::clRed);
    EXPECT_EQ(rec.FontStyle, platform::fsBold);
    // An end tag with no matching start must leave the style as it is and report no change.
    stack.MakeEndOfTag(u"NOSUCH");
    stack.UpdateStyle(changed, platform::clBlue, rec);
    EXPECT_FALSE(changed);
}

}  // namespace
}  // namespace htmltext::test
