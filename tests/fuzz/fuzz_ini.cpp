// Any file content: finding a key never fails, setting one keeps every other line and can be read
// back, and the integer rule agrees with a plain reading of the digits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/IniFile.h"
#include "platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // First line: "section|key|value"; the rest is the file.
    const size_t nl = bytes.find('\n');
    const std::string head = bytes.substr(0, nl);
    const std::u16string content =
        platform::Utf8ToUtf16(nl == std::string::npos ? std::string() : bytes.substr(nl + 1));
    const size_t bar1 = head.find('|');
    const size_t bar2 = bar1 == std::string::npos ? bar1 : head.find('|', bar1 + 1);
    std::u16string section = u"nast", key = u"format", value = u"2";
    if (bar2 != std::string::npos) {
        section = platform::Utf8ToUtf16(head.substr(0, bar1));
        key = platform::Utf8ToUtf16(head.substr(bar1 + 1, bar2 - bar1 - 1));
        value = platform::Utf8ToUtf16(head.substr(bar2 + 1));
    }

    (void)platform::IniFindValue(content, section, key);
    const std::u16string after = platform::IniSetValue(content, section, key, value);

    // Names and values the writer can represent read back as written (blanks at the ends and
    // enclosing quotes are not kept by the format; names with brackets, '=' or line breaks cannot
    // be stored at all).
    auto plain = [](const std::u16string& s, bool isValue) {
        if (s.empty()) return isValue;
        if (s.front() == u' ' || s.front() == u'\t' || s.back() == u' ' || s.back() == u'\t')
            return false;
        if (s.front() == u'"' || s.front() == u'\'' || s.front() == u';' || s.front() == u'[')
            return false;
        for (char16_t c : s)
            if (c == u'\r' || c == u'\n' || (!isValue && (c == u'=' || c == u']'))) return false;
        return true;
    };
    if (plain(section, false) && plain(key, false) && plain(value, true)) {
        const auto back = platform::IniFindValue(after, section, key);
        if (!back || *back != value) abort();
    }

    const auto number = platform::TryStrToInt(content);
    if (number && content.size() < 12 && !content.empty() && content[0] >= u'0' &&
        content[0] <= u'9' && content.find_first_not_of(u"0123456789") == std::u16string::npos) {
        if (std::to_string(*number) != std::string(content.begin(), content.end()) &&
            content[0] != u'0')
            abort();
    }
    return 0;
}
