#pragma once
// What TCardReader's machine configuration needs besides the class: the Windows version names,
// the registry places and log lines, and a seam through which tests answer the machine questions
// (rights, version, WOW64) and watch the installer start instead of the system.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "card/uCardReader.h"

namespace card {

enum class TPlatformFamily : uint8_t { Win32s, Windows9x, NT, Other };

struct TPlatformVersion {
    TPlatformFamily Family = TPlatformFamily::Other;
    uint32_t Major = 0;
    uint32_t Minor = 0;
};

// "Windows" and a suffix by family and version: NT 6.1 gives "Windows7", 6.2 "Windows8",
// 5.1 "WindowsXP", 4.10 on Windows 9x "Windows98". The version compares as the decimal number
// major.minor, so minor 10 equals minor 1.
std::u16string WindowsVersionName(const TPlatformVersion& AVersion);
bool IsWindows7Or8Version(const TPlatformVersion& AVersion);

inline constexpr char16_t DeviceConnectSoundKey[] =
    u"AppEvents\\Schemes\\Apps\\.Default\\DeviceConnect\\.Current";
inline constexpr char16_t DeviceDisconnectSoundKey[] =
    u"AppEvents\\Schemes\\Apps\\.Default\\DeviceDisconnect\\.Current";
// Appended to a sound file to silence it: the path then names no file; removed, it is as before.
inline constexpr char16_t SilencedSoundSuffix[] = u"_cr";
inline constexpr char16_t ScPnPPolicyKey[] = u"SOFTWARE\\Policies\\Microsoft\\Windows\\ScPnP";
inline constexpr char16_t ScPnPPolicyKeyWow64[] =
    u"SOFTWARE\\Wow6432Node\\Policies\\Microsoft\\Windows\\ScPnP";
inline constexpr char16_t ScPnPPolicyValue[] = u"EnableScPnP";
inline constexpr char16_t DefaultDriverInf[] = u"inf\\hkz_card.inf";
inline constexpr char16_t DriverInstaller[] = u"rundll32.exe";
inline constexpr char16_t DriverInstallParameters[] =
    u"setupapi,InstallHinfSection DefaultInstall 132 ";

// The six outcome lines of the error log.
std::u16string ScPnPLogLine(bool AEnabled, bool AOk);
std::u16string DriverLogLine(bool AOk);

// Answers that replace the machine's own; an empty member asks the machine. ShellExecute starts
// AFile with the verb "open", AParameters, no working directory, hidden, parent AParent, and
// returns what ShellExecuteW would (above 32 for success).
struct TMachineProbe {
    std::function<bool()> IsAdministrator;
    std::function<TPlatformVersion()> Version;
    std::function<bool()> IsWow64;
    std::function<intptr_t(const std::u16string& AFile, const std::u16string& AParameters,
                           WindowHandle AParent)>
        ShellExecute;
};

// Puts AProbe in place for all TCardReader objects and returns the one it replaces.
TMachineProbe SetMachineProbe(TMachineProbe AProbe);
const TMachineProbe& MachineProbe();

}  // namespace card
