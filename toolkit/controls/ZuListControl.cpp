#include "toolkit/controls/ZuListControl.h"

namespace zu {

const TZuClass TCustomZuListControl::Class{u"TCustomZuListControl", &TZuWinControl::Class};
const TZuClass TCustomZuComboListControl::Class{u"TCustomZuComboListControl",
                                                &TCustomZuCombo::Class};

}  // namespace zu
