#include "toolkit/controls/ZuStartup.h"

#include "toolkit/controls/ZuSharedImageLists.h"
#include "toolkit/core/ZuCore.h"
#include "toolkit/style/ZuThemeBasic.h"

namespace zu {

void ToolkitStartup() {
    InstallThemeBasic();
    CreateSharedImageLists();
}

void ToolkitShutdown() {
    FreeSharedImageLists();
}

}  // namespace zu
