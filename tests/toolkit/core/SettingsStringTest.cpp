// The settings string handler: the text form (versions, quoting, escapes in the Czech code page),
// values and lists that come back exactly as written, and texts of other versions that read as
// nothing stored.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Text.h"
#include "toolkit/core/ZuClasses.h"

using namespace zu;
using namespace std::string_literals;

namespace {

// Checks that named values and lists survive being written to one settings string and read by a
// second handler, and pins the exact text in between. Most round trips fill a writer, pass its
// text through ReadBack and compare what GetVarDef or GetStringListVar returns. Other tests feed
// hand-written strings to SetSettingsStr, to fix what is refused and what is tolerated. Failing
// cases print their text as UTF-8.
std::string U8(const std::u16string& s) {
    return platform::Utf16ToUtf8(s);
}

// A handler that has read the text a writer produced.
TSettingsStringHandler ReadBack(TSettingsStringHandler& writer) {
    // The reader gets the writer's data version, because a text with a different one would be read
    // as empty.
    TSettingsStringHandler reader(writer.DataVersion());
    reader.SetSettingsStr(writer.SettingsStr());
    return reader;
}

}  // namespace

TEST(SettingsString, TextForm) {
    TSettingsStringHandler h(u"CB1");
    h.SetVar(u"DDPH", 138);
    // Covers two escapes at once: a quote inside the token is doubled and "=" becomes %3D, so the
    // first plain "=" still ends the name.
    h.SetVar(u"X", u"a \"b\"=c");
    h.SetVar(u"DDPH", 140);  // replaces, keeps its place
    EXPECT_EQ(h.SettingsStr(),
              u"\"HandlerVersion=1.0\" \"DataVersion=CB1\" \"DDPH=140\" \"X=a \"\"b\"\"%3Dc\"");
    // With no variable set, the two version tokens are written all the same.
    EXPECT_EQ(TSettingsStringHandler(u"CB1").SettingsStr(),
              u"\"HandlerVersion=1.0\" \"DataVersion=CB1\"");
}

TEST(SettingsString, ValuesComeBackAsWritten) {
    // The literals with embedded zero characters need the s suffix; built from a plain pointer,
    // the string would end at the first zero.
    const std::vector<std::u16string> values = {
        u"",
        u"plain",
        u"  spaces  inside and around ",
        u"\"quoted\" and 'single'",
        u"a=b==c",
        u"100%",
        u"%41 is not an escape of mine",
        u"Výběr čtečky karet: žluťoučký kůň úpěl ďábelské ódy",
        u"ŘÍŠE ĚŠČŘŽÝÁÍÉŮÚ",
        u"a\0b\0"s,
        u"tab\tcr\rlf\n\x1F",
        u"€ – „uvozovky“",
    };
    TSettingsStringHandler writer(u"T1");
    for (size_t i = 0; i < values.size(); ++i)
        writer.SetVar(u"V" + platform::AsciiToUtf16(std::to_string(i)), values[i]);
    // The text itself holds no control character, "%" only as escapes, "=" only after names.
    for (char16_t c : writer.SettingsStr()) EXPECT_GE(c, u' ');
    TSettingsStringHandler reader = ReadBack(writer);
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(reader.GetVarDef(u"V" + platform::AsciiToUtf16(std::to_string(i)), u"?"),
                  values[i])
            << U8(values[i]);
}

TEST(SettingsString, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    struct Case {
        std::u16string written, read;
    } cases[] = {
        {u"Ω", u"?"},       {u"\U0001F600", u"??"},
        {u"Łódź", u"Łódź"},  // Polish letters are in the code page
        {u"ß×÷", u"ß×÷"},   {u"ñ", u"?"},
    };
    // One mark stands for each UTF-16 unit that has no place in the code page: "Ω" gives one,
    // while the emoji is a surrogate pair and gives two.
    for (const Case& c : cases) {
        TSettingsStringHandler writer(u"T1");
        writer.SetVar(u"V", c.written);
        EXPECT_EQ(ReadBack(writer).GetVarDef(u"V", u"default"), c.read) << U8(c.written);
    }
}

TEST(SettingsString, OtherVersionsReadAsNothingStored) {
    const std::u16string texts[] = {
        u"",
        u"\"HandlerVersion=1.0\"",
        u"\"HandlerVersion=1.1\" \"DataVersion=CB1\" \"A=1\"",
        u"\"HandlerVersion=1.0\" \"DataVersion=CB2\" \"A=1\"",
        u"\"DataVersion=CB1\" \"HandlerVersion=1.0\" \"A=1\"",
        u"\"handlerversion=1.0\" \"DataVersion=CB1\" \"A=1\"",
        u"\"A=1\" \"HandlerVersion=1.0\" \"DataVersion=CB1\"",
        u"HandlerVersion=1.0DataVersion=CB1 A=1",
    };
    // Both version tokens must come first, in this order, with matching letter case and values; a
    // text that breaks any of this is dropped whole, "A" included.
    for (const std::u16string& text : texts) {
        TSettingsStringHandler h(u"CB1");
        h.SetVar(u"A", 7);  // what was there before is gone too
        h.SetSettingsStr(text);
        EXPECT_EQ(h.GetVarDef(u"A", -1), -1) << U8(text);
        // After a refused text the handler is as good as new, with its own versions and no
        // variables.
        EXPECT_EQ(h.SettingsStr(), u"\"HandlerVersion=1.0\" \"DataVersion=CB1\"");
    }
    // Blanks around the version tokens, unquoted tokens and extra spaces are accepted.
    TSettingsStringHandler h(u"CB1");
    // The token without "=" does not spoil the variables before it.
    h.SetSettingsStr(u"\" HandlerVersion=1.0 \"   DataVersion=CB1  A=1 \"B=x y\" noequals");
    EXPECT_EQ(h.GetVarDef(u"A", -1), 1);
    EXPECT_EQ(h.GetVarDef(u"b", u""), u"x y");  // names ignore ASCII letter case
}

TEST(SettingsString, EscapesOfOlderTextsAndOddPercents) {
    TSettingsStringHandler h(u"CB1");
    // A percent sign counts as an escape only with two hex digits after it, in either case: %3d
    // and %3D both give "=". "50%", "%4" and "%zz" lack them and stay as they are.
    h.SetSettingsStr(
        u"\"HandlerVersion=1.0\" \"DataVersion=CB1\" \"A=50%\" \"B=%3d%3D\" \"C=%4\" \"D=%zz\"");
    EXPECT_EQ(h.GetVarDef(u"A", u""), u"50%");
    EXPECT_EQ(h.GetVarDef(u"B", u""), u"==");
    EXPECT_EQ(h.GetVarDef(u"C", u""), u"%4");
    EXPECT_EQ(h.GetVarDef(u"D", u""), u"%zz");
}

// A stored text that is not a whole int yields the default, here 99. 2147483648 is one past the
// largest int and falls back, while -2147483648 just fits; it is spelled as a subtraction because
// its digits alone exceed int. Hex is read after 0x or $, and a leading blank is allowed, but "1
// 2" is not a number.
TEST(SettingsString, IntegerValues) {
    struct Case {
        std::u16string stored;
        int expected;
    } cases[] = {
        {u"12", 12},         {u"-5", -5},
        {u"+3", 3},          {u"2147483647", 2147483647},
        {u"2147483648", 99}, {u"-2147483648", -2147483647 - 1},
        {u"", 99},           {u"1 2", 99},
        {u"0x10", 16},       {u"$1F", 31},
        {u" 7", 7},          {u"*20.000000000", 99},
    };
    for (const Case& c : cases) {
        TSettingsStringHandler writer(u"T1");
        writer.SetVar(u"N", c.stored);
        EXPECT_EQ(ReadBack(writer).GetVarDef(u"N", 99), c.expected) << U8(c.stored);
    }
    TSettingsStringHandler empty(u"T1");
    // The type of the default picks the overload, so the same name can be asked for as a number or
    // as text.
    EXPECT_EQ(empty.GetVarDef(u"missing", 42), 42);
    EXPECT_EQ(empty.GetVarDef(u"missing", u"text"), u"text");
}

TEST(SettingsString, ListsRoundTripAndCollectElementByElement) {
    const std::vector<std::u16string> list = {
        u"a", u"b c", u"it's", u"", u"x=y%", u"\"dq\"", u"Čtečka\0data"s, u"''",
    };
    TSettingsStringHandler writer(u"T1");
    writer.SetStringListVar(u"L", list);
    // Opens a list that the calls after it fill; AddValueToStringListVar takes no name and adds to
    // the list opened last, so the order of these calls matters.
    writer.AddStringListVar(u"M");
    for (const std::u16string& e : list) writer.AddValueToStringListVar(e);
    writer.AddStringListVar(u"Empty");  // stored although nothing was added
    TSettingsStringHandler reader = ReadBack(writer);
    // The vector for the missing list starts with an entry, to show that reading an absent list
    // empties the target instead of leaving it alone.
    std::vector<std::u16string> l, m, e, missing{u"stale"};
    reader.GetStringListVar(u"L", l);
    reader.GetStringListVar(u"M", m);
    reader.GetStringListVar(u"Empty", e);
    reader.GetStringListVar(u"missing", missing);
    EXPECT_EQ(l, list);
    EXPECT_EQ(m, list);
    EXPECT_TRUE(e.empty());
    // Tells a stored empty list from an absent one, as both read back as an empty vector.
    EXPECT_TRUE(reader.HasVar(u"Empty"));
    EXPECT_TRUE(missing.empty());
    // The stored form: "'"-quoted elements, inner "'" doubled, one space apart.
    TSettingsStringHandler plain(u"T1");
    plain.SetStringListVar(u"L", {u"a b", u"it's", u""});
    // The empty element is written as a bare pair of quotes, which keeps it apart from a list with
    // no elements.
    EXPECT_EQ(plain.GetVarDef(u"L", u""), u"'a b' 'it''s' ''");
}

// Quotes may open and close in the middle of a token, and a missing closing quote ends with the
// text. A lone quote gives one empty token, whereas blanks alone give none.
TEST(SettingsString, QuotedTokens) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> tokens;
    } cases[] = {
        {u"", {}},
        {u"   ", {}},
        {u"a b  c", {u"a", u"b", u"c"}},
        {u"\"a b\" c", {u"a b", u"c"}},
        {u"\"\"", {u""}},
        {u"\"a\"\"b\"", {u"a\"b"}},
        {u"x\"y z\"w", {u"xy zw"}},
        {u"\"unterminated", {u"unterminated"}},
        {u"\"", {u""}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitQuotedTokens(c.text, u'"'), c.tokens) << U8(c.text);
    // Each expected token is also quoted and split again; it must return as exactly one token,
    // even when empty or holding blanks or quotes.
    for (const Case& c : cases)
        for (const std::u16string& t : c.tokens)
            EXPECT_EQ(SplitQuotedTokens(QuoteToken(t, u'"'), u'"'), std::vector{t});
}

TEST(SettingsString, BadSettingsMessage) {
    EXPECT_EQ(EBadSettings().Message(), u"Bad format of settings string!");
}
