#include "app/uUtils.h"

#include "platform/FormatSettings.h"

namespace app {

void ApplyFixedFormatSettings() {
    // Our platform layer never reloads format settings from the system (there is no reaction to
    // a change of the user's regional settings), so setting them once keeps them for the run.
    platform::FormatSettings& s = platform::ProcessFormatSettings();
    s.DateSeparator = u'.';
    s.TimeSeparator = u':';
    s.ListSeparator = u';';
    s.ThousandSeparator = u' ';
    s.DecimalSeparator = u',';
    s.ShortDateFormat = u"dd.MM.yyyy";
    s.LongDateFormat = u"d. MMMM yyyy";
    s.ShortTimeFormat = u"h:mm";
    s.LongTimeFormat = u"h:mm:ss";
    s.TimeAMString = u"dop.";
    s.TimePMString = u"odp.";
    s.CurrencyString = u"Kč";
    s.CurrencyFormat = 3;  // amount, blank, symbol
    s.CurrencyDecimals = 2;
    s.NegCurrFormat = 8;  // minus, amount, blank, symbol
    s.ShortMonthNames = {u"I",   u"II",   u"III", u"IV", u"V",  u"VI",
                         u"VII", u"VIII", u"IX",  u"X",  u"XI", u"XII"};
    s.LongMonthNames = {u"leden",    u"únor",  u"březen", u"duben", u"květen",   u"červen",
                        u"červenec", u"srpen", u"září",   u"říjen", u"listopad", u"prosinec"};
    s.ShortDayNames = {u"ne", u"po", u"út", u"st", u"čt", u"pá", u"so"};
    s.LongDayNames = {u"neděle", u"pondělí", u"úterý", u"středa", u"čtvrtek", u"pátek", u"sobota"};
}

}  // namespace app
