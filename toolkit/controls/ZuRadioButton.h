#pragma once
// Radio buttons. A user click checks the button, unchecks the others of its group and fires
// OnClick then OnChange; the arrow keys move through the group as the system's radio buttons do.
// Setting Checked from code fires nothing.

#include <string>

#include "toolkit/controls/ZuRadioCheckControl.h"

namespace zu {

class TZuRadioButton : public TCustomZuRadioCheckControl {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TZuRadioButton(platform::Component* owner, platform::Window* parent,
                   std::u16string className = u"TZuRadioButton");

    bool Checked() const override { return FChecked; }
    // Checking unchecks the other radio buttons of the group.
    void SetChecked(bool value) override;
    bool CheckedEnter() const { return FCheckedEnter; }
    void SetCheckedEnter(bool value) { FCheckedEnter = value; }
    bool GetModified() const override { return FChecked != FCheckedEnter; }
    void SetEnterToValue() override { SetChecked(FCheckedEnter); }
    void SetValueToEnter() override { FCheckedEnter = FChecked; }
    void DescribeAccessible(TZuAccessibleInfo& info) const override;

protected:
    void UserClick() override;
    TZuCheckState PaintedState() const override { return FChecked ? acbChecked : acbUnchecked; }
    void WndProc(platform::Message& message) override;

private:
    void MoveInGroup(int step);

    bool FChecked = false;
    bool FCheckedEnter = false;
};

}  // namespace zu
