/*
 * Plugs the labeled edit and check box classes into the panels' child operations, one template
 * call each.
 */
#include "toolkit/controls/ZuCheckBox.h"
#include "toolkit/controls/ZuPanelStyleCtrl.h"
#include "toolkit/controls/ZuStartup.h"
#include "toolkit/core/ZuLabeledEdit.h"

namespace zu {

void PlugInChildViews() {
    PlugInLabeledEdit<TZuLabeledEditControl>();
    PlugInCheckBox<TZuCheckBox>();
}

}  // namespace zu
