/*
 * Works out caption and button rectangles from plain numbers, with no window involved, and defines
 * the class records, each pointing to the record of its base class.
 */
#include "toolkit/controls/ZuRadioGroup.h"

namespace zu {

const TZuClass TCustomZuGroupBox::Class{u"TCustomZuGroupBox", &TCustomZuGroupBoxStyleCtrl::Class};
const TZuClass TZuGroupBox::Class{u"TZuGroupBox", &TCustomZuGroupBox::Class};
const TZuClass TCustomZuRadioGroup::Class{u"TCustomZuRadioGroup", &TCustomZuGroupBox::Class};
const TZuClass TZuRadioGroup::Class{u"TZuRadioGroup", &TCustomZuRadioGroup::Class};
const TZuClass TZuGroupButton::Class{u"TZuGroupButton", &TZuRadioButton::Class};

// The caption plus a space s on both sides stays 8 pixels clear of the box edges; if it is too
// wide, it gets the whole span between them. With width 200, s 4 and needed 60, left gives 8..76,
// right 124..192 and centre 66..134.
platform::Rect GroupBoxCaptionRect(int width, int h, int s, int needed, TAlignFlags alignment) {
    const bool fits = needed <= width - 2 * s - 16;
    if (!fits) return {8, 0, width - 8, h};
    switch (alignment) {
        case afLeft:
            return {8, 0, needed + 2 * s + 8, h};
        case afRight:
            return {width - needed - 2 * s - 8, 0, width - 8, h};
        case afCenter: {
            const int b = (width - needed - 2 * s - 16) / 2;
            return {b + 8, 0, width - b - 8, h};
        }
        case afBlock:
            break;
    }
    return {8, 0, width - 8, h};
}

std::vector<platform::Rect> ArrangeGroupButtons(const std::vector<int>& heights, int clientWidth,
                                                int clientHeight, int t, int columns) {
    std::vector<platform::Rect> places;
    const int w = (clientWidth - 16) / std::max(1, columns);
    int column = 0, y = t;
    for (int height : heights) {
        auto at = [&] { return platform::Rect::FromSize(w * column + 8, y, w - 4, height); };
        platform::Rect r = at();
        // A column breaks only below its top and while another column remains, so the last column
        // may run past the bottom.
        if (r.bottom > clientHeight - 2 && y != t && column + 1 < columns) {
            ++column;
            y = t;
            r = at();
        }
        places.push_back(r);
        y += height;
    }
    return places;
}

}  // namespace zu
