/*
 * Composes the autostart command line; the form without a parameter uses the running executable's
 * path.
 */
#include "app/uAutostart.h"

#include "platform/Paths.h"

namespace app {

std::u16string AutostartCommand(const std::u16string& AExePath) {
    return u"\"" + AExePath + u"\" /hide";
}

std::u16string AutostartCommand() { return AutostartCommand(platform::ExePath()); }

}  // namespace app
