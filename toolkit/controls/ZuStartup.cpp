/*
 * Runs the toolkit's start in a fixed order, child views, basic theme, then shared image lists,
 * with a static flag so that the child views are plugged in once per process.
 */
#include "toolkit/controls/ZuStartup.h"

#include "toolkit/base/ZuCore.h"
#include "toolkit/base/ZuSharedImageLists.h"
#include "toolkit/controls/ZuCheckBox.h"
#include "toolkit/controls/ZuPanelStyleCtrl.h"
#include "toolkit/core/ZuLabeledEdit.h"
#include "toolkit/style/ZuThemeBasic.h"

namespace zu {

void ToolkitStartup() {
    static bool childViews = false;
    if (!childViews) {
        PlugInChildViews();
        childViews = true;
    }
    InstallThemeBasic();
    CreateSharedImageLists();
}

void ToolkitShutdown() {
    FreeSharedImageLists();
}

}  // namespace zu
