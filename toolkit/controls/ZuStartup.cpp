#include "toolkit/controls/ZuStartup.h"

#include "toolkit/controls/ZuSharedImageLists.h"
#include "toolkit/core/ZuCore.h"

namespace zu {

void ToolkitStartup() {
    GetCore();
    CreateSharedImageLists();
}

void ToolkitShutdown() {
    FreeSharedImageLists();
}

}  // namespace zu
