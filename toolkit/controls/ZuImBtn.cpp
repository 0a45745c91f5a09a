/*
 * Holds the image button's rules that work on plain values: the image for a modal result, toggle
 * groups, hit testing and pressed parts. The toggle rules edit a vector of member states in place,
 * and the caller applies the result to the real buttons. The class records at the top link each
 * button class to its parent.
 */
#include "toolkit/controls/ZuImBtn.h"

#include <algorithm>

namespace zu {

const TZuClass TCustomZuImBtn::Class{u"TCustomZuImBtn", &TZuControl::Class};
const TZuClass TZuImBtn::Class{u"TZuImBtn", &TCustomZuImBtn::Class};
const TZuClass TZuButton::Class{u"TZuButton", &TZuImBtn::Class};
const TZuClass TTimerZuImBtn::Class{u"TTimerZuImBtn", &TZuImBtn::Class};
const TZuClass TTimerZuImBtnComboOpen::Class{u"TTimerZuImBtnComboOpen", &TTimerZuImBtn::Class};
const TZuClass TTimerZuImBtnDialogOpen::Class{u"TTimerZuImBtnDialogOpen", &TTimerZuImBtn::Class};

int DefaultImageForModalResult(int modalResult) {
    switch (modalResult) {
        case 1:
        case 6:
            return 96;
        case 2:
        case 7:
            return 95;
        case 3:
            return 39;
        case 4:
            return 357;
        case 5:
            return 358;
        case 12:
        case 14:
            return 178;
        case 13:
            return 179;
        default:
            return -1;
    }
}

namespace {

bool AnyOtherDown(const std::vector<TZuToggleMember>& group, size_t self) {
    for (size_t i = 0; i < group.size(); ++i)
        if (i != self && group[i].Down) return true;
    return false;
}

}  // namespace

// The index must be valid. Pressing B while A is down puts B down and raises A, unless A has
// aiboAllowAllDown; if B has that option, nobody else is touched.
void TogglePress(std::vector<TZuToggleMember>& group, size_t pressed) {
    TZuToggleMember& b = group[pressed];
    const bool allowAllDown = b.Options & aiboAllowAllDown;
    if (b.Down) {
        // A button that is down comes up only if it may leave the group with none down and no
        // other member is down. A lone button also needs aiboAllowAllDown.
        if ((b.Options & aiboAllowAllUp) && !AnyOtherDown(group, pressed) &&
            (group.size() > 1 || allowAllDown))
            b.Down = false;
        return;
    }
    b.Down = true;
    if (allowAllDown) return;
    for (size_t i = 0; i < group.size(); ++i)
        if (i != pressed && !(group[i].Options & aiboAllowAllDown)) group[i].Down = false;
}

// Changes only the member whose options changed. It goes down if the group would otherwise have
// none down without permission, and comes up if another is down and it may not share that state.
void ToggleAfterOptions(std::vector<TZuToggleMember>& group, size_t changed) {
    TZuToggleMember& b = group[changed];
    const bool othersDown = AnyOtherDown(group, changed);
    if (!b.Down && !othersDown && !(b.Options & aiboAllowAllUp))
        b.Down = group.size() > 1 || (b.Options & aiboAllowAllDown);
    else if (b.Down && othersDown && !(b.Options & aiboAllowAllDown))
        b.Down = false;
}

TZuImBtnHit ImBtnHitTest(TZuBtnStyle style, const platform::Rect& client, int dropPartWidth,
                         platform::Point p) {
    TZuImBtnHit hit;
    if (!client.Contains(p)) return hit;
    switch (style) {
        case absNormal:
            hit.InButton = true;
            break;
        case absComboDropDown:
            // Expects a client rectangle that starts at 0. With a width of 100 and a drop part of
            // 16, x = 83 hits the button and x = 84 the drop mark.
            hit.InButton = p.X < client.Width() - dropPartWidth;
            hit.InDropMark = !hit.InButton;
            break;
        case absDropDown:
            hit.InDropMark = true;
            break;
    }
    return hit;
}

TZuStyleComponentParts ImBtnPressedParts(TZuBtnStyle style, TZuImBtnStates states) {
    const bool whole = states & aibsWholePressed, menu = states & aibsMenuPoppedUp;
    switch (style) {
        case absNormal:
            return whole ? cpsFrame : 0;
        case absComboDropDown:
            // The two halves are independent, so a held main part and an open menu can both show
            // as pressed; the divider goes with the main part.
            return static_cast<TZuStyleComponentParts>(
                (whole ? cpsLeftGroup | PartSet(cpDivider) : 0) |
                (menu ? cpsRightGroup | cpsDropDownPair : 0));
        case absDropDown:
            return menu ? cpsFrame : 0;
    }
    return 0;
}

}  // namespace zu
