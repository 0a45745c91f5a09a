/*
 * Defines the combo's class record, linked to the button edit's record.
 */
#include "toolkit/controls/ZuCombo.h"

namespace zu {

const TZuClass TCustomZuCombo::Class{u"TCustomZuCombo", &TCustomZuButtonEdit::Class};

}  // namespace zu
