#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "card/uCardReader.h"
#include "card/uCardReaderMachine.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/ScopedWin.h"

namespace card {

namespace {

// Borrows the string's buffer, so the pointer must not outlive s. The cast relies on wchar_t being
// 16 bits wide on Windows.
const wchar_t* W(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}

bool EndsWithSilencedSuffix(const std::u16string& value) {
    const std::u16string suffix(SilencedSoundSuffix);
    // The size test comes first because the subtraction would wrap around for a value shorter than
    // the suffix. A value that is just the suffix counts as silenced.
    return value.size() >= suffix.size() &&
           value.compare(value.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Silences or restores the default sound of one event key; a missing key is skipped. Registry
// errors go to the caller.
void SwitchSound(const std::u16string& key, bool active) {
    platform::Registry reg(platform::RegRoot::CurrentUser);
    if (!reg.OpenKey(key, false)) return;
    const std::u16string value = reg.ReadString(u"");
    const std::u16string suffix(SilencedSoundSuffix);
    if (active && EndsWithSilencedSuffix(value))
        reg.WriteString(u"", value.substr(0, value.size() - suffix.size()));
    else if (!active && !EndsWithSilencedSuffix(value))
        reg.WriteString(u"", value + suffix);
}

// Writes the policy value when the key can be opened (created); a key that cannot is skipped.
void WritePolicy(platform::RegView view, const std::u16string& key, bool enabled) {
    platform::Registry reg(platform::RegRoot::LocalMachine, view);
    if (reg.OpenKey(key, true)) reg.WriteInteger(ScPnPPolicyValue, enabled ? 1 : 0);
}

[[noreturn]] void RaiseLastOSError() {
    // Read before anything else, because a later system call may overwrite the error code. Callers
    // must therefore come here straight after the call that failed.
    const DWORD code = GetLastError();
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system expects the address of a pointer where the text buffer would
    // go, hence the cast. IGNORE_INSERTS leaves placeholders in the message alone, since no
    // arguments are passed for them.
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const platform::ScopedLocal owner(buffer);
    std::u16string text = u"System Error.  Code: ";
    for (char c : std::to_string(code)) text += static_cast<char16_t>(c);
    text += u".";
    if (n && buffer) {
        // Code 5 gives "System Error.  Code: 5.", a line break and the system's own text without
        // its trailing line breaks. If the system has no text for the code, the first line stands
        // alone.
        text += u"\r\n";
        text += std::u16string(reinterpret_cast<const char16_t*>(buffer), n);
        while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r')) text.pop_back();
    }
    throw platform::EOSError(text, code);
}

TPlatformVersion SystemVersion() {
    OSVERSIONINFOW info{};
    // Must be set before the call: GetVersionExW uses the size to tell which structure it was
    // given and fails otherwise. On failure the caller gets a default TPlatformVersion.
    info.dwOSVersionInfoSize = sizeof(info);
    // The version as reported to this program (compatibility manifest included) is the point.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(&info)) return {};
#pragma GCC diagnostic pop
    TPlatformVersion version;
    switch (info.dwPlatformId) {
        case VER_PLATFORM_WIN32s:
            version.Family = TPlatformFamily::Win32s;
            break;
        case VER_PLATFORM_WIN32_WINDOWS:
            version.Family = TPlatformFamily::Windows9x;
            break;
        case VER_PLATFORM_WIN32_NT:
            version.Family = TPlatformFamily::NT;
            break;
        default:
            version.Family = TPlatformFamily::Other;
            break;
    }
    version.Major = info.dwMajorVersion;
    version.Minor = info.dwMinorVersion;
    return version;
}

}  // namespace

// An error on the connect key leaves the disconnect key untouched, as the exception passes
// straight through. True means that nothing was thrown, even if a key was missing.
bool TCardReader::SetPlugUnplugDeviceSound(bool AActive) {
    SwitchSound(DeviceConnectSoundKey, AActive);
    SwitchSound(DeviceDisconnectSoundKey, AActive);
    return true;
}

bool TCardReader::SetSmartCardPlugAndPlay(bool AEnabled) {
    if (!IsAdministrator()) return false;
    bool result = false;
    try {
        WritePolicy(platform::RegView::Default, ScPnPPolicyKey, AEnabled);
        if (IsWow64()) WritePolicy(platform::RegView::View32, ScPnPPolicyKeyWow64, AEnabled);
        result = true;
    } catch (...) {
        result = false;
    }
    LogError(ScPnPLogLine(AEnabled, result));
    return result;
}

bool TCardReader::InstallDefaultCardDriver(const std::u16string& AFilePath, WindowHandle AhParent) {
    // These two refusals return before the try block, so they leave no line in the log; a missing
    // file further down does.
    if (!IsAdministrator() || !IsWindows7Or8()) return false;
    bool result = false;
    try {
        const std::u16string path =
            AFilePath.empty() ? platform::ExeDirectory() + DefaultDriverInf : AFilePath;
        if (platform::FileExists(path)) {
            const std::u16string parameters = DriverInstallParameters + path;
            intptr_t started;
            if (MachineProbe().ShellExecute) {
                started = MachineProbe().ShellExecute(DriverInstaller, parameters, AhParent);
            } else {
                started = reinterpret_cast<intptr_t>(
                    ShellExecuteW(static_cast<HWND>(AhParent), L"open", W(DriverInstaller),
                                  W(parameters), nullptr, SW_HIDE));
            }
            // ShellExecute reports success with a value above 32 and an error with a smaller one:
            // 42 gives True, 2 (file not found) gives False. True says that the installer was
            // started, not that it has finished or succeeded.
            result = started > 32;
        }
    } catch (...) {
        result = false;
    }
    LogError(DriverLogLine(result));
    return result;
}

bool TCardReader::IsAdministrator() {
    if (MachineProbe().IsAdministrator) return MachineProbe().IsAdministrator();
    if (SystemVersion().Family != TPlatformFamily::NT) return true;
    const platform::ScopedServiceHandle manager(
        OpenSCManagerW(nullptr, nullptr, GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE));
    return manager.Valid();
}

bool TCardReader::IsWindows7Or8() {
    return IsWindows7Or8Version(MachineProbe().Version ? MachineProbe().Version()
                                                       : SystemVersion());
}

bool TCardReader::IsWow64() {
    if (MachineProbe().IsWow64) return MachineProbe().IsWow64();
    const platform::ScopedLibrary kernel(LoadLibraryW(L"kernel32.dll"));
    if (!kernel) RaiseLastOSError();
    using TIsWow64Process = BOOL(WINAPI*)(HANDLE, PBOOL);
    const auto isWow64Process = reinterpret_cast<TIsWow64Process>(
        reinterpret_cast<void*>(GetProcAddress(kernel.Get(), "IsWow64Process")));
    if (!isWow64Process) return false;
    BOOL wow64 = FALSE;
    if (!isWow64Process(GetCurrentProcess(), &wow64)) RaiseLastOSError();
    return wow64 != FALSE;
}

}  // namespace card
