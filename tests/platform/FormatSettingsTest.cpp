/*
 * Checks how dates and times become text. A Czech FormatSettings is passed to DateTimeToStr and
 * FormatDateTime, whose results are compared with literal strings. Calls without settings use the
 * process-wide object, so the test that changes it also resets it.
 */
#include <gtest/gtest.h>

#include "platform/FormatSettings.h"

using namespace platform;

namespace {

// Only the names the tests print are set. Both name tables count from zero: month 11 is December,
// and day 6 is Saturday because Sunday is 0.
FormatSettings Czech() {
    FormatSettings s;
    s.DateSeparator = u'.';
    s.ShortDateFormat = u"dd.MM.yyyy";
    s.LongDateFormat = u"d. MMMM yyyy";
    s.ShortTimeFormat = u"h:mm";
    s.LongTimeFormat = u"h:mm:ss";
    s.TimeAMString = u"dop.";
    s.TimePMString = u"odp.";
    s.LongMonthNames[11] = u"prosinec";
    s.ShortMonthNames[11] = u"XII";
    s.ShortDayNames[6] = u"so";
    s.LongDayNames[6] = u"sobota";
    return s;
}

}  // namespace

TEST(FormatSettings, DateTimeToStrIsShortDateBlankLongTimeAndOnlyTheDateAtMidnight) {
    const FormatSettings cz = Czech();
    EXPECT_EQ(DateTimeToStr({2024, 12, 14, 9, 5, 7, 0}, cz), u"14.12.2024 9:05:07");
    // Milliseconds are cut off, not rounded, or this would roll over into the next day.
    EXPECT_EQ(DateTimeToStr({2024, 12, 14, 23, 59, 59, 999}, cz), u"14.12.2024 23:59:59");
    EXPECT_EQ(DateTimeToStr({2024, 1, 2, 0, 0, 0, 0}, cz), u"02.01.2024");
    // A single millisecond past midnight is enough for the time to appear, even though it prints
    // as 0:00:00.
    EXPECT_EQ(DateTimeToStr({2024, 1, 2, 0, 0, 0, 1}, cz), u"02.01.2024 0:00:00");
}

TEST(FormatSettings, Patterns) {
    const FormatSettings cz = Czech();
    // A Saturday afternoon, with a different number in each field so that mixed-up fields show in
    // the text.
    const DateTimeParts t{2024, 12, 14, 15, 4, 3, 7};
    // A slash prints the DateSeparator, here a dot, while other punctuation and quoted text are
    // copied as they stand.
    const struct {
        std::u16string pattern, expected;
    } cases[] = {
        {u"d/m/yy", u"14.12.24"},
        {u"hh:nn:ss.zzz", u"15:04:03.007"},
        {u"h:m", u"15:4"},        // m right after h is the minute
        {u"h d m", u"15 14 12"},  // another letter in between: m is the month again
        {u"mmm mmmm", u"XII prosinec"},
        {u"ddd dddd", u"so sobota"},
        {u"ddddd", u"14.12.2024"},
        {u"dddddd", u"14. prosinec 2024"},
        {u"t|tt", u"15:04|15:04:03"},
        {u"\"d\" 'm' d", u"d m 14"},
        {u"h ampm", u"3 odp."},
        {u"h AM/PM", u"3 PM"},
        {u"h a/p", u"3 p"},
        {u"yyyy-mm-dd", u"2024-12-14"},
        {u"c", u"14.12.2024 15:04:03"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDateTime(c.pattern, t, cz), c.expected);
    }
    // The 12-hour clock has no hour 0, so half past midnight prints as 12 with the morning text.
    EXPECT_EQ(FormatDateTime(u"h ampm", {2024, 1, 1, 0, 30, 0, 0}, cz), u"12 dop.");
}

TEST(FormatSettings, DayOfWeekIsSundayFirst) {
    EXPECT_EQ(DayOfWeek({1970, 1, 1}), 4);
    EXPECT_EQ(DayOfWeek({2000, 1, 1}), 6);
    EXPECT_EQ(DayOfWeek({2000, 2, 29}), 2);
    EXPECT_EQ(DayOfWeek({2024, 12, 15}), 0);
    // A date before 1970 must not produce a negative remainder.
    EXPECT_EQ(DayOfWeek({1899, 12, 30}), 6);
}

TEST(FormatSettings, NowIsAPlausibleLocalTime) {
    const DateTimeParts now = Now();
    EXPECT_GE(now.Year, 2020);
    EXPECT_TRUE(now.Month >= 1 && now.Month <= 12);
    EXPECT_TRUE(now.Day >= 1 && now.Day <= 31);
    EXPECT_TRUE(now.Hour >= 0 && now.Hour <= 23);
    EXPECT_TRUE(now.Millisecond >= 0 && now.Millisecond <= 999);
}

TEST(FormatSettings, ProcessWideSettingsAreOneObject) {
    ProcessFormatSettings().DateSeparator = u'-';
    EXPECT_EQ(FormatDateTime(u"d/m", {2024, 3, 5}), u"5-3");
    // The object is shared by the whole process, so the defaults are put back for whatever runs
    // next.
    ProcessFormatSettings() = FormatSettings();
    EXPECT_EQ(FormatDateTime(u"d/m", {2024, 3, 5}), u"5/3");
}
