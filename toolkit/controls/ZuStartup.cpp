/*
 * Starts the toolkit's child views, theme and image lists, and frees the lists again at the end.
 */
#include "toolkit/controls/ZuStartup.h"

#include "toolkit/controls/ZuCheckBox.h"
#include "toolkit/controls/ZuPanelStyleCtrl.h"
#include "toolkit/controls/ZuSharedImageLists.h"
#include "toolkit/core/ZuCore.h"
#include "toolkit/core/ZuLabeledEdit.h"
#include "toolkit/style/ZuThemeBasic.h"

namespace zu {

void ToolkitStartup() {
    // Limits PlugInChildViews to a single run; the two calls below it run each time.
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
