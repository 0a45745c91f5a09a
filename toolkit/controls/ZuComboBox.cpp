/*
 * Defines three class records, each given its parent's address, so they form a chain from
 * TZuComboBox up to TCustomZuCombo.
 */
#include "toolkit/controls/ZuComboBox.h"

namespace zu {

const TZuClass TCustomZuComboListControl::Class{u"TCustomZuComboListControl",
                                                &TCustomZuCombo::Class};
const TZuClass TCustomZuComboBox::Class{u"TCustomZuComboBox", &TCustomZuComboListControl::Class};
const TZuClass TZuComboBox::Class{u"TZuComboBox", &TCustomZuComboBox::Class};

}  // namespace zu
