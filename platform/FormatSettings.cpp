#include "platform/FormatSettings.h"

namespace platform {

FormatSettings& ProcessFormatSettings() {
    static FormatSettings settings;
    return settings;
}

int DayOfWeek(const DateTimeParts& value) {
    // Days since 1970-01-01 (a Thursday), by the civil-from-days algorithm in reverse.
    const int y = value.Year - (value.Month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int mp = (value.Month + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + value.Day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
    const long long dow = (days % 7 + 7 + 4) % 7;  // 1970-01-01 was day 4 (Thursday)
    return static_cast<int>(dow);
}

namespace {

char16_t Upper(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

void AppendNumber(std::u16string& out, int value, int minDigits) {
    std::u16string digits;
    const bool negative = value < 0;
    // Negating as unsigned keeps the lowest int well defined, whose magnitude does not fit an int.
    unsigned magnitude =
        negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    // Runs at least once, so zero still yields a digit. Padding excludes the sign: -5 with two
    // digits becomes "-05".
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude);
    while (static_cast<int>(digits.size()) < minDigits) digits.insert(digits.begin(), u'0');
    if (negative) out.push_back(u'-');
    out += digits;
}

bool StartsWithNoCase(std::u16string_view text, size_t at, std::u16string_view what) {
    // `at` must not exceed the text's size, or the unsigned subtraction wraps; the callers here
    // pass an index inside the pattern.
    if (text.size() - at < what.size()) return false;
    for (size_t i = 0; i < what.size(); ++i) {
        if (Upper(text[at + i]) != Upper(what[i])) return false;
    }
    return true;
}

// Whether an am/pm marker follows in the rest of the pattern, which makes hours 12-hour.
bool TwelveHourAhead(std::u16string_view format, size_t from) {
    for (size_t i = from; i < format.size(); ++i) {
        if (StartsWithNoCase(format, i, u"am/pm") || StartsWithNoCase(format, i, u"a/p") ||
            StartsWithNoCase(format, i, u"ampm")) {
            return true;
        }
    }
    return false;
}

bool IsMidnight(const DateTimeParts& v) {
    return v.Hour == 0 && v.Minute == 0 && v.Second == 0 && v.Millisecond == 0;
}

class Formatter {
public:
    Formatter(const FormatSettings& settings, const DateTimeParts& value)
        : s_(settings), v_(value) {}

    // Formats at depths 0 to 2 produce text; a short date format that contains "c" therefore ends
    // after two nested rounds.
    void Append(std::u16string& out, std::u16string_view format, int depth) {
        // Nested named formats (ddddd, c, t ...) cannot recurse forever through odd settings.
        if (depth > 2) return;
        // Last letter token in this pattern. Separators and quoted text leave it alone, so in
        // "hh:mm" the m still follows H and means minutes. It then becomes N, so a further m is
        // the month again.
        char16_t lastToken = 0;
        size_t i = 0;
        while (i < format.size()) {
            const char16_t starter = format[i];
            char16_t token = Upper(starter);
            if (token >= u'A' && token <= u'Z') {
                if (token == u'M' && lastToken == u'H') token = u'N';
                lastToken = token;
            }
            // Pattern characters this step consumes; it stays 1 unless countRun or a marker raises
            // it.
            size_t run = 1;
            auto countRun = [&] {
                while (i + run < format.size() && Upper(format[i + run]) == Upper(starter)) ++run;
            };
            switch (token) {
                case u'"':
                case u'\'': {
                    // Only the same quote character closes the literal; without one, the rest of
                    // the pattern is literal. `continue` skips the advance by run, since i is
                    // already past it.
                    size_t end = i + 1;
                    while (end < format.size() && format[end] != starter) ++end;
                    out.append(format.substr(i + 1, end - i - 1));
                    i = end < format.size() ? end + 1 : end;
                    continue;
                }
                case u'/':
                    out.push_back(s_.DateSeparator);
                    break;
                case u':':
                    out.push_back(s_.TimeSeparator);
                    break;
                case u'C':
                    countRun();
                    Append(out, s_.ShortDateFormat, depth + 1);
                    if (!IsMidnight(v_)) {
                        out.push_back(u' ');
                        Append(out, s_.LongTimeFormat, depth + 1);
                    }
                    break;
                case u'D':
                    countRun();
                    switch (run) {
                        case 1:
                            AppendNumber(out, v_.Day, 1);
                            break;
                        case 2:
                            AppendNumber(out, v_.Day, 2);
                            break;
                        case 3:
                            out += s_.ShortDayNames[DayOfWeek(v_)];
                            break;
                        case 4:
                            out += s_.LongDayNames[DayOfWeek(v_)];
                            break;
                        case 5:
                            Append(out, s_.ShortDateFormat, depth + 1);
                            break;
                        default:
                            Append(out, s_.LongDateFormat, depth + 1);
                            break;
                    }
                    break;
                case u'M':
                    countRun();
                    // Guards the name arrays against an index outside 0..11; other months print
                    // nothing, though their letters are still consumed.
                    if (v_.Month >= 1 && v_.Month <= 12) {
                        switch (run) {
                            case 1:
                                AppendNumber(out, v_.Month, 1);
                                break;
                            case 2:
                                AppendNumber(out, v_.Month, 2);
                                break;
                            case 3:
                                out += s_.ShortMonthNames[v_.Month - 1];
                                break;
                            default:
                                out += s_.LongMonthNames[v_.Month - 1];
                                break;
                        }
                    }
                    break;
                case u'N':
                    countRun();
                    AppendNumber(out, v_.Minute, run >= 2 ? 2 : 1);
                    break;
                case u'Y':
                    countRun();
                    if (run <= 2) {
                        // Two digits of the year: 2005 gives "05".
                        AppendNumber(out, v_.Year % 100, 2);
                    } else {
                        AppendNumber(out, v_.Year, 4);
                    }
                    break;
                case u'H': {
                    countRun();
                    int hour = v_.Hour;
                    // Looks only behind this run of h. With a marker there, hour 0 becomes 12, 12
                    // stays 12 and 13 becomes 1.
                    if (TwelveHourAhead(format, i + run)) {
                        hour %= 12;
                        if (hour == 0) hour = 12;
                    }
                    AppendNumber(out, hour, run >= 2 ? 2 : 1);
                    break;
                }
                case u'S':
                    countRun();
                    AppendNumber(out, v_.Second, run >= 2 ? 2 : 1);
                    break;
                case u'Z':
                    countRun();
                    // 7 ms prints as "7" for z or zz and as "007" for zzz.
                    AppendNumber(out, v_.Millisecond, run >= 3 ? 3 : 1);
                    break;
                case u'T':
                    countRun();
                    Append(out, run >= 2 ? s_.LongTimeFormat : s_.ShortTimeFormat, depth + 1);
                    break;
                case u'A':
                    // For am/pm and a/p the case of the marker's first letter sets the case of the
                    // output; ampm takes its text from the settings. Each branch sets run to the
                    // marker's length, and a lone a is copied.
                    if (StartsWithNoCase(format, i, u"am/pm")) {
                        const bool upper = format[i] == u'A';
                        out += v_.Hour < 12 ? (upper ? u"AM" : u"am") : (upper ? u"PM" : u"pm");
                        run = 5;
                    } else if (StartsWithNoCase(format, i, u"a/p")) {
                        const bool upper = format[i] == u'A';
                        out.push_back(v_.Hour < 12 ? (upper ? u'A' : u'a') : (upper ? u'P' : u'p'));
                        run = 3;
                    } else if (StartsWithNoCase(format, i, u"ampm")) {
                        out += v_.Hour < 12 ? s_.TimeAMString : s_.TimePMString;
                        run = 4;
                    } else {
                        out.push_back(starter);
                    }
                    break;
                default:
                    // Unknown letters are copied too, but they have already replaced lastToken: in
                    // "hxm" the m is a month.
                    out.push_back(starter);
                    break;
            }
            i += run;
        }
    }

private:
    const FormatSettings& s_;
    const DateTimeParts& v_;
};

}  // namespace

std::u16string FormatDateTime(std::u16string_view format, const DateTimeParts& value,
                              const FormatSettings& settings) {
    std::u16string out;
    Formatter(settings, value).Append(out, format.empty() ? std::u16string_view(u"c") : format, 0);
    return out;
}

std::u16string DateTimeToStr(const DateTimeParts& value, const FormatSettings& settings) {
    return FormatDateTime(u"c", value, settings);
}

}  // namespace platform
