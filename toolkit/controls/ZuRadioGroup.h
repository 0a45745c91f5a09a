#pragma once
// The radio group: a group box (ZuGroupBox.h) that builds its radio buttons from a list of
// strings, lays them out in columns and reports the user's choice as ItemIndex (OnChange, then
// OnClick).

#include <functional>
#include <string>
#include <vector>

#include "toolkit/controls/ZuGroupBox.h"
#include "toolkit/controls/ZuRadioButton.h"

namespace zu {

// ---- Rules that need no window.

// The buttons' places: item heights, the client size, the caption band t and the columns.
std::vector<platform::Rect> ArrangeGroupButtons(const std::vector<int>& heights, int clientWidth,
                                                int clientHeight, int t, int columns);

class TCustomZuRadioGroup;

// A radio button made by its radio group and reporting to it.
class TZuGroupButton : public TZuRadioButton {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TZuGroupButton(TCustomZuRadioGroup& group);

protected:
    void WndProc(platform::Message& message) override;

private:
    TCustomZuRadioGroup& FGroup;
};

class TCustomZuRadioGroup : public TCustomZuGroupBox {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    ~TCustomZuRadioGroup() override;

    const std::vector<std::u16string>& Items() const { return FItems; }
    void SetItems(const std::vector<std::u16string>& items);
    int ItemIndex() const { return FItemIndex; }
    // Checks the item from code (no events); clamped to -1 .. count - 1.
    void SetItemIndex(int value);
    int Columns() const { return FColumns; }
    void SetColumns(int value);
    bool UseRecoloring() const { return FUseRecoloring; }
    void SetUseRecoloring(bool value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    // The buttons, in item order.
    const std::vector<TZuGroupButton*>& Buttons() const { return FButtons; }
    void Loaded() override;

    // Keys of the group's buttons (a handler that clears the key takes it from the button).
    std::function<void(platform::Component* sender, uint16_t& key, uint32_t shift)> OnKeyDown;
    std::function<void(platform::Component* sender, char16_t& key)> OnKeyPress;

protected:
    TCustomZuRadioGroup(platform::Component* owner, platform::Window* parent,
                        std::u16string className);
    void SizeChanged() override;
    void EnabledChanged() override;

private:
    friend class TZuGroupButton;
    void ButtonsFromItems();
    void ArrangeButtons();
    void ButtonChanged();
    void FitToButtons();

    int FColumns = 1;
    int FItemIndex = -1;
    bool FUpdating = false;
    bool FArranging = false;
    std::vector<std::u16string> FItems;
    std::vector<TZuGroupButton*> FButtons;
    bool FUseRecoloring = true;
    bool FAutoSize = true;
};

class TZuRadioGroup : public TCustomZuRadioGroup {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TZuRadioGroup(platform::Component* owner, platform::Window* parent)
        : TCustomZuRadioGroup(owner, parent, u"TZuRadioGroup") {}
};

}  // namespace zu
