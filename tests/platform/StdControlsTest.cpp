/*
 * Checks how caption markup is turned into plain text, how the first link is picked out of it, and
 * that the screen cursor setting is remembered. The markup need not be well formed, so broken tags
 * and entities have defined results as well.
 */
#include "platform/StdControls.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(StdMarkup, PlainTextOfTheProgramsCaptions) {
    // Unknown or malformed entities stay as written. Code 0 becomes U+FFFD, while 0x110000, one
    // past the last Unicode code point, is left alone. Line breaks become CR LF, and a > inside
    // quotes does not end its tag.
    const struct {
        std::u16string markup;
        std::u16string plain;
    } cases[] = {
        {u"přiložte kartu ...", u"přiložte kartu ..."},
        {u"přiložena karta číslo: <b><font color=\"red\">04A21B3C</font></b>",
         u"přiložena karta číslo: 04A21B3C"},
        {u"<b><font color=\"red\">přidržte kartu u čtečky déle</font></b>",
         u"přidržte kartu u čtečky déle"},
        {u"Nápovědu k programu naleznete na: <b><a href=\"https://h/wiki\">https://h/wiki</a></b>",
         u"Nápovědu k programu naleznete na: https://h/wiki"},
        {u"a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;", u"a & b <c> \"d\" 'e'"},
        {u"&#269;&#x10D;", u"čč"},
        {u"line<br>next<BR/>last<br>", u"line\r\nnext\r\nlast"},
        {u"<a href=\"x>y\">quoted bracket</a>", u"quoted bracket"},
        {u"& alone, &unknown; and &#xZZ;", u"& alone, &unknown; and &#xZZ;"},
        {u"<!-- comment -->text", u"text"},
        {u"unclosed <b", u"unclosed "},
        {u"&#0;&#x110000;", u"\uFFFD&#x110000;"},
    };
    for (const auto& c : cases) EXPECT_EQ(MarkupToPlainText(c.markup), c.plain);
}

TEST(StdMarkup, FirstLink) {
    // Entities inside the address are decoded too.
    EXPECT_EQ(FirstLinkOfMarkup(u"see <b><a href=\"https://h/w?a=1&amp;b=2\">here</a></b>"),
              u"https://h/w?a=1&b=2");
    EXPECT_EQ(FirstLinkOfMarkup(u"<A HREF='one'>1</A><a href=\"two\">2</a>"), u"one");
    EXPECT_EQ(FirstLinkOfMarkup(u"<a href=bare>x</a>"), u"bare");
    // The whole tag name must match, not just its first letter.
    EXPECT_EQ(FirstLinkOfMarkup(u"<abbr href=\"no\">x</abbr>"), u"");
    EXPECT_EQ(FirstLinkOfMarkup(u"<a name=\"x\">no link</a>"), u"");
    EXPECT_EQ(FirstLinkOfMarkup(u"plain"), u"");
    // Without a closing quote the rest of the text is the address.
    EXPECT_EQ(FirstLinkOfMarkup(u"<a href=\"unterminated"), u"unterminated");
}

TEST(StdMarkup, ScreenCursorIsKept) {
    SetScreenCursor(TScreenCursor::crHandPoint);
    EXPECT_EQ(ScreenCursor(), TScreenCursor::crHandPoint);
    // The cursor is shared state, so the test ends by setting the default.
    SetScreenCursor(TScreenCursor::crDefault);
    EXPECT_EQ(ScreenCursor(), TScreenCursor::crDefault);
}
