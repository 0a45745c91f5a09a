#pragma once
// Check boxes (radio buttons: ZuRadioButton.h). A user click toggles the box and fires OnClick
// then OnChange; setting Checked or State from code fires nothing, which is how a window shows
// stored settings without running its handlers.

#include <string>
#include <vector>

#include "platform/Menu.h"
#include "toolkit/controls/ZuRadioCheckControl.h"

namespace zu {

enum TSwitchType { stCheckBox, stRadioButton, stGroup, stSwitch, stGroupReverse, stSwitchReverse };

// ---- Rules that need no window.

// A user's wish `v` for box `self` of a group applied by the switch type (a group of one, or the
// plain check box type, just takes the wish; a grayed box becomes unchecked).
void CheckBoxUserPath(std::vector<TZuCheckState>& group, size_t self, TSwitchType type, bool v);

// The check-box menu's actions over the enabled, writable boxes of a group.
enum class TCheckMenuAction { OnlyThis, AllButThis, All, None, Invert };
void CheckMenuAction(std::vector<TZuCheckState>& group, const std::vector<bool>& writable,
                     size_t self, TCheckMenuAction action);

// ---- Controls.

class TZuCheckBox : public TCustomZuRadioCheckControl {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TZuCheckBox(platform::Component* owner, platform::Window* parent,
                std::u16string className = u"TZuCheckBox");

    TZuCheckState State() const { return FState; }
    void SetState(TZuCheckState value);
    TZuCheckState StateEnter() const { return FStateEnter; }
    void SetStateEnter(TZuCheckState value);
    bool AllowGrayed() const { return FAllowGray; }
    void SetAllowGrayed(bool value) { FAllowGray = value; }
    TSwitchType SwitchType() const { return FSwitchType; }
    void SetSwitchType(TSwitchType value);

    bool Checked() const override { return FState != acbUnchecked; }
    void SetChecked(bool value) override { SetState(value ? acbChecked : acbUnchecked); }
    bool GetModified() const override { return FState != FStateEnter; }
    void SetEnterToValue() override { SetState(FStateEnter); }
    void SetValueToEnter() override { SetStateEnter(FState); }
    void DescribeAccessible(TZuAccessibleInfo& info) const override;

    // The check-box menu's items for this box (as the right button shows them).
    std::vector<platform::MenuItem> ContextMenuItems();

protected:
    void UserClick() override;
    TZuCheckState PaintedState() const override { return FState; }
    void ContextPopup(platform::Point screenPos, bool& handled) override;

private:
    void SetCheckedByUser(bool value);
    void RunMenuAction(TCheckMenuAction action);
    std::vector<TZuCheckBox*> Boxes() const;

    TZuCheckState FState = acbUnchecked;
    TZuCheckState FStateEnter = acbUnchecked;
    bool FAllowGray = false;
    TSwitchType FSwitchType = stCheckBox;
};

}  // namespace zu
