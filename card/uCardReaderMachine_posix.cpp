#include "card/uCardReader.h"
#include "card/uCardReaderMachine.h"

namespace card {

// No Windows machine to configure here: nothing changes and every operation reports False. The
// rules of the Windows build still decide what is logged: a platform outside the NT family counts
// as administrator-run, so the policy's failure line is written; the driver needs Windows 7 or 8
// and is neither tried nor logged.

bool TCardReader::SetPlugUnplugDeviceSound(bool) { return false; }

bool TCardReader::SetSmartCardPlugAndPlay(bool AEnabled) {
    if (!IsAdministrator()) return false;
    LogError(ScPnPLogLine(AEnabled, false));
    return false;
}

bool TCardReader::InstallDefaultCardDriver(const std::u16string&, WindowHandle) {
    if (!IsAdministrator() || !IsWindows7Or8()) return false;
    LogError(DriverLogLine(false));
    return false;
}

bool TCardReader::IsAdministrator() {
    if (MachineProbe().IsAdministrator) return MachineProbe().IsAdministrator();
    return true;
}

bool TCardReader::IsWindows7Or8() {
    return MachineProbe().Version && IsWindows7Or8Version(MachineProbe().Version());
}

bool TCardReader::IsWow64() {
    if (MachineProbe().IsWow64) return MachineProbe().IsWow64();
    return false;
}

}  // namespace card
