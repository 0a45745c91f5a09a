// The update check's comparison, the reading of the server's answer and the address test.
#include <gtest/gtest.h>

#include "app/uUpdate.h"
#include "platform/Text.h"

namespace {

using app::CompareVersions;
using app::NextVersionPart;
using app::VersionEnd;
using app::VersionPartFailure;

struct PartCase {
    const char16_t* text;
    int value;
    const char16_t* rest;
};

// The text is passed by reference and loses the component read together with its dot, so repeated
// calls walk through a version. "1..2" gives 1 and leaves ".2", and the next call would meet an
// empty component and fail. A component that is no number stays in the text, but an empty one
// still loses its dot.
TEST(Update, NextVersionPartCutsOneComponent) {
    // The smallest int is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // an int.
    const PartCase cases[] = {
        {u"", VersionEnd, u""},
        {u"2013.1.10", 2013, u"1.10"},
        {u"10", 10, u""},
        {u"-5.1", -5, u"1"},
        {u"+7", 7, u""},
        {u"2147483647", 2147483647, u""},
        {u"-2147483648", -2147483647 - 1, u""},
        {u"2147483648", VersionPartFailure, u"2147483648"},  // out of range: the text stays
        {u"x", VersionPartFailure, u"x"},
        {u"1.", 1, u""},
        {u".1", VersionPartFailure, u"1"},  // an empty component
        {u"1..2", 1, u".2"},
        {u" 1", VersionPartFailure, u" 1"},
        {u"$10", VersionPartFailure, u"$10"},  // decimal only
        {u"0x1", VersionPartFailure, u"0x1"},
        {u"-", VersionPartFailure, u"-"},
    };
    for (const PartCase& c : cases) {
        std::u16string s = c.text;
        EXPECT_EQ(NextVersionPart(s), c.value) << platform::Utf16ToUtf8(c.text);
        EXPECT_EQ(s, c.rest) << platform::Utf16ToUtf8(c.text);
    }
}

struct CompareCase {
    const char16_t* a;
    const char16_t* b;
    int result;
};

// Components are compared as numbers from the left, and the first difference decides. So 11 beats
// 10 and 9 loses to 10, though as text "9" would sort after "10", and "010" equals "10". A version
// that ends early takes part with -999: "2013.1" is below "2013.1.0" but above "2013.1.-1000". A
// bad component on either side gives VersionPartFailure once the comparison gets to it.
TEST(Update, CompareVersionsTable) {
    const CompareCase cases[] = {
        {u"2013.1.11", u"2013.1.10", 1},
        {u"2013.1.10", u"2013.1.10", 0},
        {u"2013.1.9", u"2013.1.10", -1},
        {u"2014", u"2013.1.10", 1},
        {u"2013.1", u"2013.1.0", -1},  // the end marker counts as -999
        {u"2013.1.0", u"2013.1", 1},
        {u"2013.1.-1000", u"2013.1", -1},
        {u"2013.1.-998", u"2013.1", 1},
        {u"2013.1.x", u"2013.1.10", VersionPartFailure},
        {u"2013.1.10", u"2013.1.x", VersionPartFailure},
        {u"2012.x", u"2013", -1},  // decided before the bad component is reached
        {u"", u"", 0},
        {u"", u"2013.1.10", -1},
        {u"2013.1.10.", u"2013.1.10", 0},  // a trailing dot leaves an empty text
        {u"010.1", u"10.1", 0},
        {u"2013..1", u"2013.1", VersionPartFailure},
    };
    for (const CompareCase& c : cases)
        EXPECT_EQ(CompareVersions(c.a, c.b), c.result)
            << platform::Utf16ToUtf8(c.a) << " vs " << platform::Utf16ToUtf8(c.b);
}

// Lines end at a line feed, and trimming removes the carriage return before it; one inside a line
// stays. Lines after the second are ignored, missing ones read as empty, and a leading byte order
// mark is dropped. That case splits its literal because a hex escape would otherwise swallow the
// digits of "2014".
TEST(Update, AnswerIsReadAsTwoTrimmedLines) {
    const struct {
        const char* body;
        const char16_t* version;
        const char16_t* address;
    } cases[] = {
        {"2013.1.11\r\nhttps://www.hkz.cz/x.exe\r\n", u"2013.1.11", u"https://www.hkz.cz/x.exe"},
        {"  2013.1.11 \n\thttp://a/b  \nmore\nlines", u"2013.1.11", u"http://a/b"},
        {"2013.1.11", u"2013.1.11", u""},
        {"", u"", u""},
        {"\n\n", u"", u""},
        {"1\r2\nx", u"1\r2", u"x"},  // a carriage return alone ends no line
        {"\xEF\xBB\xBF"
         "2014\nhttp://h/",
         u"2014", u"http://h/"},
        {"2014\nhttp://čtečka.cz/", u"2014", u"http://čtečka.cz/"},
    };
    for (const auto& c : cases) {
        const app::TUpdateAnswer answer = app::ParseUpdateAnswer(c.body);
        EXPECT_EQ(answer.Version, c.version) << c.body;
        EXPECT_EQ(answer.Address, c.address) << c.body;
    }
}

TEST(Update, OnlyAbsoluteWebAddressesAreOpened) {
    const struct {
        const char16_t* address;
        bool web;
    } cases[] = {
        {u"https://www.hkz.cz/vuzedo/setup.exe", true},
        {u"http://www.hkz.cz", true},
        {u"HTTPS://WWW.HKZ.CZ/", true},
        {u"http://127.0.0.1:8080/a?b=c#d", true},
        {u"http://user@host/x", true},
        {u"http://[::1]/", true},
        {u"ftp://www.hkz.cz/x", false},
        {u"file:///C:/Windows/System32/calc.exe", false},
        {u"C:\\Windows\\System32\\calc.exe", false},
        {u"calc.exe", false},
        {u"\\\\server\\share\\setup.exe", false},
        {u"www.hkz.cz", false},
        {u"http:/www.hkz.cz", false},
        {u"http://", false},
        {u"http:///path", false},
        {u"http://:80/", false},
        {u"http://host name/", false},
        {u"http://host/a b", false},
        {u"http://host/\"x\"", false},
        {u"javascript://x", false},
        {u"http\\://host", false},
        {u"", false},
        // "%" only as a %XX escape: some shells expand "%NAME%".
        {u"http://host/a%20b%2Fc", true},
        {u"http://host/%7e", true},
        {u"http://host/%WINDIR%/setup.exe", false},
        {u"http://host/100%", false},
        {u"http://host/a%2", false},
        {u"http://host/%g0", false},
        {u"http://%41host/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::IsWebAddress(c.address), c.web) << platform::Utf16ToUtf8(c.address);
}

// Starts from an answer that yields an offer, then spoils one condition at a time, so each refusal
// has a single cause.
TEST(Update, OfferOnlyForACompleteAnswerOfANewerVersion) {
    const std::u16string own = u"2013.1.10";
    const char ok[] = "2013.1.11\r\nhttps://www.hkz.cz/s.exe\r\n";
    const auto offer = app::UpdateOffer(true, 200, ok, own);
    // An assertion, since the lines below dereference the offer.
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->Version, u"2013.1.11");
    EXPECT_EQ(offer->Address, u"https://www.hkz.cz/s.exe");
    EXPECT_FALSE(app::UpdateOffer(false, 200, ok, own));
    EXPECT_FALSE(app::UpdateOffer(true, 404, ok, own));
    // An equal version is not newer: the comparison gives 0.
    EXPECT_FALSE(app::UpdateOffer(true, 200, "2013.1.10\nhttps://h/", own));
    // The version is newer here, but the second line is empty, so there is no address to offer.
    EXPECT_FALSE(app::UpdateOffer(true, 200, "2013.1.11\n", own));
    // A local path fails the web address test even with a newer version.
    EXPECT_FALSE(app::UpdateOffer(true, 200, "2013.1.11\nC:\\setup.exe", own));
    EXPECT_FALSE(app::UpdateOffer(true, 200, "", own));
}

}  // namespace
