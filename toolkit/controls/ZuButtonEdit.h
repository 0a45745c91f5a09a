#pragma once
// TCustomZuButtonEdit: an edit with a button at the right end of its field, inside a small panel
// that fills the field's height. Descendants choose the button's class (CreateButton) and what
// pressing it does (ButtonOperation); the edit's text stops short of the panel.

#include <memory>
#include <string>

#include "toolkit/controls/ZuEdit.h"

namespace zu {

class TZuPanel;
class TTimerZuImBtn;

class TCustomZuButtonEdit : public TCustomZuEditWithButtons {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TCustomZuButtonEdit(platform::Component* owner, platform::Window* parent,
                        std::u16string className = u"TCustomZuButtonEdit");
    ~TCustomZuButtonEdit() override;

    TZuPanel& ButtonPanel() const { return *FPanel; }
    TTimerZuImBtn& Button1() const { return *FButton1; }
    // The panel's width: one button of 16 px (scaled) and 4 px.
    int ButtonPanelWidth() const;

    platform::NotifyEvent OnButtonClick;
    platform::NotifyEvent OnSelect;
    platform::NotifyEvent OnConfirmText;

protected:
    // Builds the panel and the button (from CreateButton); called once by the descendant's
    // constructor, so that CreateButton is the descendant's.
    void CreateButtons();
    // The open button's class: a dialog open button in the base.
    virtual TTimerZuImBtn* CreateButton(platform::Window* parent);
    // What the button does: OnButtonClick.
    virtual void ButtonOperation();
    // Enter confirmed the text: OnConfirmText, else OnSelect.
    virtual void ConfirmText();

    int RightMarginExtra() const override;
    void FocusEntered() override;
    void FocusLeft() override;
    void EnabledChanged() override;
    void ChangeScale(int m, int d) override;

private:
    void LayoutButton();
    void ShowButtonFocus(bool value);

    TZuPanel* FPanel = nullptr;         // owned by this control (component ownership)
    TTimerZuImBtn* FButton1 = nullptr;  // owned by this control, placed in the panel
};

}  // namespace zu
