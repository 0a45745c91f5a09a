#pragma once
// The process-wide regional format settings and date/time formatting with Delphi-style patterns.
// The settings are plain data: the program installs its own values once at start and nothing
// reloads them from the system afterwards.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct FormatSettings {
    char16_t DateSeparator = u'/';
    char16_t TimeSeparator = u':';
    char16_t ListSeparator = u',';
    char16_t ThousandSeparator = u',';
    char16_t DecimalSeparator = u'.';
    std::u16string ShortDateFormat = u"MM/dd/yyyy";
    std::u16string LongDateFormat = u"dddd, dd MMMM yyyy";
    std::u16string ShortTimeFormat = u"hh:mm";
    std::u16string LongTimeFormat = u"hh:mm:ss";
    std::u16string TimeAMString = u"AM";
    std::u16string TimePMString = u"PM";
    std::u16string CurrencyString = u"\u00A4";
    uint8_t CurrencyFormat = 0;
    uint8_t CurrencyDecimals = 2;
    uint8_t NegCurrFormat = 0;
    std::array<std::u16string, 12> ShortMonthNames{u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                   u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    std::array<std::u16string, 12> LongMonthNames{
        u"January", u"February", u"March",     u"April",   u"May",      u"June",
        u"July",    u"August",   u"September", u"October", u"November", u"December"};
    // Sunday first.
    std::array<std::u16string, 7> ShortDayNames{u"Sun", u"Mon", u"Tue", u"Wed",
                                                u"Thu", u"Fri", u"Sat"};
    std::array<std::u16string, 7> LongDayNames{u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                               u"Thursday", u"Friday", u"Saturday"};
};

// The settings of the whole process; starts with the invariant values above.
FormatSettings& ProcessFormatSettings();

// A local calendar date and time of day.
struct DateTimeParts {
    int Year = 1899;
    int Month = 12;  // 1..12
    int Day = 30;    // 1..31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
};

// The current local date and time.
DateTimeParts Now();

// 0 = Sunday ... 6 = Saturday (proleptic Gregorian calendar).
int DayOfWeek(const DateTimeParts& value);

// Delphi's FormatDateTime: c, d, dd, ddd, dddd, ddddd, dddddd, m, mm, mmm, mmmm (minutes right
// after h or hh), yy, yyyy, h, hh, n, nn, s, ss, z, zzz, t, tt, am/pm, a/p, ampm, / and :, and
// literals in single or double quotes; letters are case-insensitive. The pattern "c" leaves the
// time out at exactly midnight.
std::u16string FormatDateTime(std::u16string_view format, const DateTimeParts& value,
                              const FormatSettings& settings = ProcessFormatSettings());

// Short date, a blank and long time; only the date at exactly midnight (00:00:00.000).
std::u16string DateTimeToStr(const DateTimeParts& value,
                             const FormatSettings& settings = ProcessFormatSettings());

}  // namespace platform
