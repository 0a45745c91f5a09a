/*
 * Converts between UTF-8 and UTF-16 in both directions, with valid text and with ill-formed input,
 * which yields U+FFFD instead of an error.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

using platform::Utf16ToUtf8;
using platform::Utf8ToUtf16;

TEST(Text, CzechAndAstralRoundTrip) {
    // F0 9F 92 B3 encodes U+1F4B3, which takes a surrogate pair in UTF-16.
    const std::string utf8 = "přiložte kartu \xF0\x9F\x92\xB3";
    const std::u16string utf16 = u"přiložte kartu \U0001F4B3";
    EXPECT_EQ(Utf8ToUtf16(utf8), utf16);
    EXPECT_EQ(Utf16ToUtf8(utf16), utf8);
}

TEST(Text, IllFormedInputBecomesReplacementCharacters) {
    struct Case {
        std::string utf8;
        std::u16string expected;
    } cases[] = {
        {"a\x80z", u"a\uFFFDz"},                            // stray continuation byte
        {"a\xC3", u"a\uFFFD"},                              // truncated at the end
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong slash
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.expected) << c.utf8;
    // A lone high surrogate becomes EF BF BD, which is U+FFFD in UTF-8.
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}
