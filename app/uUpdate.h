#pragma once
// The update check's rules that need no window: the version comparison, the reading of the update
// server's answer and the test of the download address, and where the server is.

#include <optional>
#include <string>
#include <string_view>

namespace app {

// The text has no further component.
inline constexpr int VersionEnd = -999;
// A component does not convert; also the comparison's failure result.
inline constexpr int VersionPartFailure = -2147483647;

// Cuts the next dot-separated component off `S` and returns its value (VersionEnd for an empty
// text, VersionPartFailure for a component that is not a decimal integer).
int NextVersionPart(std::u16string& S);
// 1 when A is newer than B, -1 when older, 0 when equal, VersionPartFailure when either holds a
// component that does not convert.
int CompareVersions(std::u16string A, std::u16string B);

// The answer's first two lines without surrounding blanks (empty when missing).
struct TUpdateAnswer {
    std::u16string Version;
    std::u16string Address;
};
TUpdateAnswer ParseUpdateAnswer(std::string_view body);
// An absolute http or https address; nothing else is ever handed to the shell.
bool IsWebAddress(const std::u16string& address);
// What an exchange brings: the offer to make, or nothing (every failure is silent).
std::optional<TUpdateAnswer> UpdateOffer(bool completed, int status, std::string_view body,
                                         const std::u16string& ownVersion);

inline constexpr char16_t UpdatePath[] = u"/vuzedo/vuzedo_update.php";
inline constexpr char16_t TextNewVersionQuestion[] =
    u"Byla nalezena nová verze čtečky karet <b>%s</b><br>Chcete stáhnout novou verzi programu?";
inline constexpr char16_t TextNewVersionCaption[] = u"Nová verze programu";

// The update server: the build's host, port 80 and 90-second time-outs. Only the program's test
// build changes it (from its probe file), before the main window is made.
struct TUpdateServer {
    std::u16string Host;
    int Port = 80;
    int TimeoutMs = 90000;
};
const TUpdateServer& UpdateServer();
void SetUpdateServer(const TUpdateServer& server);

}  // namespace app
