#include <windows.h>

#include "toolkit/controls/ZuCheckBox.h"

namespace zu {

// ---- Check box

TZuCheckBox::TZuCheckBox(platform::Component* owner, platform::Window* parent,
                         std::u16string className)
    : TCustomZuRadioCheckControl(owner, parent, std::move(className)) {
    SetGroupIndex(-1);
}

void TZuCheckBox::SetState(TZuCheckState value) {
    if (value == FState) return;
    FState = value;
    Invalidate();
}

void TZuCheckBox::SetStateEnter(TZuCheckState value) {
    if (value == FStateEnter) return;
    FStateEnter = value;
    Invalidate();
}

std::vector<TZuCheckBox*> TZuCheckBox::Boxes() const {
    std::vector<TZuCheckBox*> boxes;
    if (GroupIndex() == -1) {
        boxes.push_back(const_cast<TZuCheckBox*>(this));
        return boxes;
    }
    for (TCustomZuRadioCheckControl* c : Group())
        if (auto* box = dynamic_cast<TZuCheckBox*>(c)) boxes.push_back(box);
    return boxes;
}

void TZuCheckBox::SetCheckedByUser(bool value) {
    const auto boxes = Boxes();
    std::vector<TZuCheckState> states;
    size_t self = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        states.push_back(boxes[i]->FState);
        if (boxes[i] == this) self = i;
    }
    CheckBoxUserPath(states, self, FSwitchType, value);
    for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->SetState(states[i]);
}

void TZuCheckBox::SetSwitchType(TSwitchType value) {
    const auto boxes = Boxes();
    for (TZuCheckBox* b : boxes) b->FSwitchType = value;
    int othersChecked = 0, othersUnchecked = 0;
    for (TZuCheckBox* b : boxes) {
        if (b == this) continue;
        (b->Checked() ? othersChecked : othersUnchecked)++;
    }
    switch (value) {
        case stSwitch:
            if (othersUnchecked != 1) SetCheckedByUser(false);
            break;
        case stSwitchReverse:
            if (othersUnchecked > 1) {
                SetCheckedByUser(false);
                SetCheckedByUser(true);
            }
            break;
        case stRadioButton:
            if (othersChecked > 1) SetCheckedByUser(true);
            break;
        case stGroup:
        case stGroupReverse:
            if (othersChecked == 0) SetCheckedByUser(true);
            break;
        case stCheckBox:
            break;
    }
}

void TZuCheckBox::UserClick() {
    if (!CanChangeOrClickOnly()) return;
    if (!ReadOnly() && Enabled()) {
        SetCheckedByUser(!Checked());
        if (!Designing() && CanFocus()) SetFocus();
    }
    Notify();
}

// ---- The check-box menu

std::vector<platform::MenuItem> TZuCheckBox::ContextMenuItems() {
    const auto boxes = Boxes();
    bool anyWritable = false;
    for (TZuCheckBox* b : boxes) anyWritable = anyWritable || (b->Enabled() && !b->ReadOnly());
    const bool thisWritable = Enabled() && !ReadOnly() && anyWritable;
    struct Item {
        const char16_t* caption;
        int image;
        bool enabled;
        TCheckMenuAction action;
    };
    const Item items[] = {
        {u"Vyber aktuální", 275, thisWritable, TCheckMenuAction::OnlyThis},
        {u"Vyber vše kromě aktuálního", 274, thisWritable, TCheckMenuAction::AllButThis},
        {u"Vyber vše", 272, anyWritable, TCheckMenuAction::All},
        {u"Zruš vše", 273, anyWritable, TCheckMenuAction::None},
        {u"Invertuj výběr", 271, anyWritable, TCheckMenuAction::Invert},
    };
    std::vector<platform::MenuItem> menu;
    for (const Item& item : items) {
        platform::MenuItem m;
        m.Caption = item.caption;
        m.ImageIndex = item.image;
        m.Enabled = item.enabled;
        const TCheckMenuAction action = item.action;
        m.OnClick = [this, action](platform::Component*) { RunMenuAction(action); };
        menu.push_back(std::move(m));
    }
    return menu;
}

void TZuCheckBox::RunMenuAction(TCheckMenuAction action) {
    bool canChange = true;
    if (OnCanChange) OnCanChange(this, canChange);
    if (!canChange || !Parent()) return;
    const auto boxes = Boxes();
    std::vector<TZuCheckState> states;
    std::vector<bool> writable;
    size_t self = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        states.push_back(boxes[i]->FState);
        writable.push_back(boxes[i]->Enabled() && !boxes[i]->ReadOnly());
        if (boxes[i] == this) self = i;
    }
    CheckMenuAction(states, writable, self, action);
    for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->SetState(states[i]);
    Notify();
}

// The box's own context menu and OnContextPopup come first; the check-box menu only when neither
// took the request and the point lies inside the box.
void TZuCheckBox::ContextPopup(platform::Point screenPos, bool& handled) {
    TCustomZuRadioCheckControl::ContextPopup(screenPos, handled);
    if (handled || Designing()) return;
    const bool fromKeyboard = screenPos.X == -1 && screenPos.Y == -1;
    if (fromKeyboard)  // below the glyph
        screenPos = ClientToScreen({0, ClientRect().bottom});
    else if (!ClientRect().Contains(ScreenToClient(screenPos)))
        return;
    handled = true;
    if (CanFocus()) SetFocus();
    platform::PopupMenu menu;
    menu.Items = ContextMenuItems();
    menu.Popup(GetAncestor(ExistingHandle(), GA_ROOT), screenPos);
}

}  // namespace zu
