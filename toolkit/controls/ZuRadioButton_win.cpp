/*
 * Moves the checked state between the radio buttons of a group. A click, or an arrow key by way of
 * MoveInGroup, ends in UserClick, which asks for permission, changes the state through SetChecked
 * and then notifies. WndProc keeps the arrow keys for itself and leaves other messages to the
 * base.
 */
#include <windows.h>

#include "toolkit/controls/ZuRadioButton.h"

namespace zu {

TZuRadioButton::TZuRadioButton(platform::Component* owner, platform::Window* parent,
                               std::u16string className)
    : TCustomZuRadioCheckControl(owner, parent, std::move(className)) {}

void TZuRadioButton::SetChecked(bool value) {
    if (value == FChecked) return;
    // Stored before the loop, which passes only false to the others: those calls skip the loop, so
    // nothing recurses back here.
    FChecked = value;
    if (value) {
        for (TCustomZuRadioCheckControl* c : Group())
            if (c != this) c->SetChecked(false);
    }
    Invalidate();
}

void TZuRadioButton::UserClick() {
    if (!CanChangeOrClickOnly()) return;
    if (!ReadOnly() && Enabled()) {
        SetChecked(true);
        if (!Designing() && CanFocus()) SetFocus();
    }
    Notify();
}

// Arrow keys move to the next or previous usable radio button of the group and check it, as
// the system's radio buttons do.
void TZuRadioButton::MoveInGroup(int step) {
    const auto group = Group();
    const int n = static_cast<int>(group.size());
    int self = 0;
    for (int i = 0; i < n; ++i)
        if (group[i] == this) self = i;
    for (int k = 1; k < n; ++k) {
        // Adding n keeps the index in range for negative steps: with n 3, self 0 and step -1, k 1
        // gives 2, the last button.
        auto* next = group[((self + step * k) % n + n) % n];
        if (next->Visible() && next->Enabled() && next->CanFocus()) {
            next->SetFocus();
            if (auto* radio = dynamic_cast<TZuRadioButton*>(next); radio && !radio->ReadOnly())
                radio->UserClick();
            return;
        }
    }
}

void TZuRadioButton::WndProc(platform::Message& m) {
    switch (m.Msg) {
        case WM_GETDLGCODE:
            // Without DLGC_WANTARROWS a dialog would use the arrow keys for its own navigation and
            // WM_KEYDOWN would not see them.
            m.Result = DLGC_BUTTON | DLGC_WANTARROWS;
            return;
        case WM_KEYDOWN:
            if (m.WParam == VK_DOWN || m.WParam == VK_RIGHT) {
                MoveInGroup(1);
                m.Result = 0;
                return;
            }
            if (m.WParam == VK_UP || m.WParam == VK_LEFT) {
                MoveInGroup(-1);
                m.Result = 0;
                return;
            }
            break;
    }
    TCustomZuRadioCheckControl::WndProc(m);
}

}  // namespace zu
