/*
 * Defines the radio button's class record, linked to its base class's.
 */
#include "toolkit/controls/ZuRadioButton.h"

namespace zu {

const TZuClass TZuRadioButton::Class{u"TZuRadioButton", &TCustomZuRadioCheckControl::Class};

}  // namespace zu
