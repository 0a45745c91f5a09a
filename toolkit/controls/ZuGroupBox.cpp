/*
 * Places the caption of a group box in the band along its top, 8 pixels clear of either side.
 */
#include "toolkit/controls/ZuGroupBox.h"

namespace zu {

const TZuClass TCustomZuGroupBox::Class{u"TCustomZuGroupBox", &TCustomZuGroupBoxStyleCtrl::Class};
const TZuClass TZuGroupBox::Class{u"TZuGroupBox", &TCustomZuGroupBox::Class};

platform::Rect GroupBoxCaptionRect(int width, int h, int s, int needed, TAlignFlags alignment) {
    const bool fits = needed <= width - 2 * s - 16;
    if (!fits) return {8, 0, width - 8, h};
    switch (alignment) {
        case afLeft:
            return {8, 0, needed + 2 * s + 8, h};
        case afRight:
            return {width - needed - 2 * s - 8, 0, width - 8, h};
        case afCenter: {
            // Width 200, s 4 and needed 60 give b = 58 and a caption from 66 to 134: 60 plus two
            // spaces.
            const int b = (width - needed - 2 * s - 16) / 2;
            return {b + 8, 0, width - b - 8, h};
        }
        case afBlock:
            break;
    }
    return {8, 0, width - 8, h};
}

}  // namespace zu
