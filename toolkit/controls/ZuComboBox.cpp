#include "toolkit/controls/ZuComboBox.h"

namespace zu {

const TZuClass TCustomZuComboBox::Class{u"TCustomZuComboBox", &TCustomZuComboListControl::Class};
const TZuClass TZuComboBox::Class{u"TZuComboBox", &TCustomZuComboBox::Class};

}  // namespace zu
