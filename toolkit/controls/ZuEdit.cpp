/*
 * Defines the class records that link both edit classes to their ancestors.
 */
#include "toolkit/controls/ZuEdit.h"

namespace zu {

const TZuClass TCustomZuEdit::Class{u"TCustomZuEdit", &TZuLabeledEditControl::Class};
const TZuClass TCustomZuEditWithButtons::Class{u"TCustomZuEditWithButtons", &TCustomZuEdit::Class};

}  // namespace zu
