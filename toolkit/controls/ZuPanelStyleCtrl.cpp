#include "toolkit/controls/ZuPanelStyleCtrl.h"

namespace zu {

const TZuClass TCustomZuPanelBoxStyleCtrl::Class{u"TCustomZuPanelBoxStyleCtrl", &TZuControl::Class};
const TZuClass TCustomZuPanelStyleCtrl::Class{u"TCustomZuPanelStyleCtrl",
                                              &TCustomZuPanelBoxStyleCtrl::Class};
const TZuClass TCustomZuGroupBoxStyleCtrl::Class{u"TCustomZuGroupBoxStyleCtrl",
                                                 &TCustomZuPanelBoxStyleCtrl::Class};

// Any flag other than right or centre, including combinations of flags, falls to left.
TAlignment ControlsAlignmentOf(TAlignFlags captionAlignment) {
    switch (captionAlignment) {
        case afRight:
            return taRightJustify;
        case afCenter:
            return taCenter;
        default:
            return taLeftJustify;
    }
}

}  // namespace zu
