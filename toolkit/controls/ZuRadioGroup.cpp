/*
 * Lays out a radio group's buttons in columns, by plain arithmetic on sizes, and defines the class
 * records.
 */
#include "toolkit/controls/ZuRadioGroup.h"

namespace zu {

const TZuClass TCustomZuRadioGroup::Class{u"TCustomZuRadioGroup", &TCustomZuGroupBox::Class};
const TZuClass TZuRadioGroup::Class{u"TZuRadioGroup", &TCustomZuRadioGroup::Class};
const TZuClass TZuGroupButton::Class{u"TZuGroupButton", &TZuRadioButton::Class};

std::vector<platform::Rect> ArrangeGroupButtons(const std::vector<int>& heights, int clientWidth,
                                                int clientHeight, int t, int columns) {
    std::vector<platform::Rect> places;
    const int w = (clientWidth - 16) / std::max(1, columns);
    int column = 0, y = t;
    for (int height : heights) {
        auto at = [&] { return platform::Rect::FromSize(w * column + 8, y, w - 4, height); };
        platform::Rect r = at();
        // With a client of 216 by 60, t 18, two columns and three heights of 20, w is 100; the
        // third button would end at 78, past 58, so it starts the second column at x 108, y 18. A
        // button at the top of a column, or in the last column, stays even if it overflows.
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
