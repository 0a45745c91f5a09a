#include "toolkit/controls/ZuButtonEdit.h"

namespace zu {

const TZuClass TCustomZuButtonEdit::Class{u"TCustomZuButtonEdit", &TCustomZuEditWithButtons::Class};

}  // namespace zu
