#include "app/uHlavni.h"

#include "platform/Text.h"

#ifndef VUZEDO_HELP_HOST
#define VUZEDO_HELP_HOST "www.hkz.cz"
#endif
#ifndef VUZEDO_HOME_URL
#define VUZEDO_HOME_URL "https://www.hkz.cz"
#endif

namespace app {

std::u16string FormatText(const std::u16string& pattern, const std::u16string& value) {
    std::u16string result = pattern;
    const size_t at = result.find(u"%s");
    if (at != std::u16string::npos) result.replace(at, 2, value);
    return result;
}

std::u16string ProgramTitle() { return FormatText(u"Dedovo zadav ver.: %s", ProgramVersion); }

std::u16string HelpPageAddress() {
    return u"https://" + platform::Utf8ToUtf16(VUZEDO_HELP_HOST) + u"/wiki/Zuvero/ČtečkaKaret";
}

std::u16string HomePageAddress() { return platform::Utf8ToUtf16(VUZEDO_HOME_URL); }

}  // namespace app
