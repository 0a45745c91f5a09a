#include "app/uAutostart.h"
#include "platform/Exceptions.h"
#include "platform/Registry.h"

namespace app {

namespace {

// The Run value, empty when the key or the value is missing.
std::u16string ReadRunValue() {
    platform::Registry reg(platform::RegRoot::CurrentUser);
    if (!reg.OpenKeyReadOnly(AutostartRunKey)) return {};
    return reg.ReadString(AutostartValueName);
}

}  // namespace

bool IsAutostartEnabled() {
    return !ReadRunValue().empty();
}

void SetAutostart(const std::u16string& ACommand, bool AEnable) {
    platform::Registry reg(platform::RegRoot::CurrentUser);
    if (AEnable) {
        if (!ReadRunValue().empty()) return;
        if (!reg.OpenKey(AutostartRunKey, true))
            throw platform::ERegistryException(std::u16string(u"Failed to create key ") +
                                               AutostartRunKey);
        reg.WriteString(AutostartValueName, ACommand);
    } else if (reg.OpenKey(AutostartRunKey, false)) {
        reg.DeleteValue(AutostartValueName);
    }
}

}  // namespace app
