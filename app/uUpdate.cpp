#include "app/uUpdate.h"

#include <cstdint>

#include "platform/Text.h"

#ifndef VUZEDO_UPDATE_HOST
#define VUZEDO_UPDATE_HOST "www.hkz.cz"
#endif

namespace app {

namespace {

// A signed 32-bit decimal integer, nothing else (no blanks, no hexadecimal).
std::optional<int> DecimalValue(std::u16string_view text) {
    size_t i = 0;
    bool negative = false;
    // One sign may lead; a sign alone fails at the next test.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    if (i == text.size()) return std::nullopt;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
        magnitude = magnitude * 10 + (text[i] - u'0');
        // Checked after every digit, so the 64-bit value cannot overflow however long the text is.
        // The negative limit is one higher to admit -2147483648.
        if (magnitude > (negative ? 2147483648LL : 2147483647LL)) return std::nullopt;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

// Blanks and control characters off both ends.
std::u16string Trimmed(std::u16string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && text[begin] <= u' ') ++begin;
    while (end > begin && text[end - 1] <= u' ') --end;
    return std::u16string(text.substr(begin, end - begin));
}

bool IsHostCharacter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'-' || c == u'.' || c == u':' || c == u'[' || c == u']' || c == u'_' ||
           c >= 0x80;  // international names as the user's browser takes them
}

bool IsHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

}  // namespace

// Takes the first part off S and returns its value: "1.2" gives 1 and leaves "2", then gives 2 and
// leaves an empty string, then VersionEnd. A last part that is no number stays in S.
int NextVersionPart(std::u16string& S) {
    if (S.empty()) return VersionEnd;
    const size_t dot = S.find(u'.');
    std::optional<int> value;
    if (dot != std::u16string::npos) {
        value = DecimalValue(std::u16string_view(S).substr(0, dot));
        S.erase(0, dot + 1);
    } else {
        value = DecimalValue(S);
        if (value) S.clear();
    }
    return value ? *value : VersionPartFailure;
}

// Compares part by part as numbers, so "1.10" is newer than "1.9". The first difference decides,
// and parts after it are never read. The copies are used up on the way.
int CompareVersions(std::u16string A, std::u16string B) {
    for (;;) {
        const int a = NextVersionPart(A);
        if (a == VersionPartFailure) return VersionPartFailure;
        const int b = NextVersionPart(B);
        if (b == VersionPartFailure) return VersionPartFailure;
        if (a != b) return a < b ? -1 : 1;
        if (a == VersionEnd) return 0;
    }
}

TUpdateAnswer ParseUpdateAnswer(std::string_view body) {
    // A byte order mark that a server's script file carries is not part of the version.
    if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
    TUpdateAnswer answer;
    std::u16string* lines[] = {&answer.Version, &answer.Address};
    for (std::u16string* line : lines) {
        if (body.empty()) break;
        // The version is the first line and the address the second; further lines are ignored.
        // Without a line feed the rest of the body is the line, and trimming removes the carriage
        // return of a CRLF ending.
        const size_t end = body.find('\n');
        *line = Trimmed(platform::Utf8ToUtf16(body.substr(0, end)));
        body.remove_prefix(end == std::string_view::npos ? body.size() : end + 1);
    }
    return answer;
}

bool IsWebAddress(const std::u16string& address) {
    size_t colon = address.find(u"://");
    if (colon == std::u16string::npos) return false;
    std::u16string scheme = address.substr(0, colon);
    for (char16_t& c : scheme)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (scheme != u"http" && scheme != u"https") return false;
    // No blanks, controls or quotes anywhere: the shell gets one address, nothing around it.
    for (char16_t c : address)
        if (c <= u' ' || c == u'"' || c == 0x7F) return false;
    // "%" only as the start of a %XX escape: "%WINDIR%" and the like are expanded by some
    // shells.
    for (size_t i = address.find(u'%'); i != std::u16string::npos; i = address.find(u'%', i + 1))
        if (i + 2 >= address.size() || !IsHexDigit(address[i + 1]) || !IsHexDigit(address[i + 2]))
            return false;
    const size_t hostBegin = colon + 3;
    size_t hostEnd = address.find_first_of(u"/?#", hostBegin);
    if (hostEnd == std::u16string::npos) hostEnd = address.size();
    size_t at = address.rfind(u'@', hostEnd);
    const size_t begin = at != std::u16string::npos && at >= hostBegin ? at + 1 : hostBegin;
    if (begin >= hostEnd || address[begin] == u':') return false;
    for (size_t i = begin; i < hostEnd; ++i)
        if (!IsHostCharacter(address[i])) return false;
    return true;
}

std::optional<TUpdateAnswer> UpdateOffer(bool completed, int status, std::string_view body,
                                         const std::u16string& ownVersion) {
    if (!completed || status != 200) return std::nullopt;
    TUpdateAnswer answer = ParseUpdateAnswer(body);
    // Only 1, a strictly newer version, goes on; the same version gives no offer.
    if (CompareVersions(answer.Version, ownVersion) != 1) return std::nullopt;
    if (!IsWebAddress(answer.Address)) return std::nullopt;
    return answer;
}

namespace {
TUpdateServer& Server() {
    static TUpdateServer server{platform::Utf8ToUtf16(VUZEDO_UPDATE_HOST)};
    return server;
}
}  // namespace

// The reference is to the one shared object, so a later SetUpdateServer changes what its holder
// sees.
const TUpdateServer& UpdateServer() {
    return Server();
}

void SetUpdateServer(const TUpdateServer& server) {
    Server() = server;
}

}  // namespace app
