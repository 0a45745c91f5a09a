#pragma once
// What check boxes and radio buttons share: a glyph drawn by the style painter beside one or two
// marked-up captions, transparent over the parent, sizing itself to its caption; the user's click
// on the glyph or the caption text (never on the empty rest), Space, accelerators; the group
// (same class, same parent, same GroupIndex) and the operations over it.

#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/ZuWinControl.h"
#include "toolkit/core/ZuWinControlCaption.h"
#include "toolkit/style/ZuStyle.h"

namespace zu {

// ---- Rules that need no window: the values of a group as one text.

// The values joined by commas.
std::u16string ValuesToString(const std::vector<std::u16string>& values);
// The values of a text joined by commas (an empty text: none).
std::vector<std::u16string> ValuesFromString(const std::u16string& text);
// The values as the list of an SQL IN condition: each in single quotes (a quote inside doubled),
// joined by commas; empty when there are none.
std::u16string ValuesToInParams(const std::vector<std::u16string>& values);

class TCustomZuRadioCheckControl : public TZuDataControl, public TZuAnchorEvents {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    ~TCustomZuRadioCheckControl() override;

    std::u16string Caption() const { return FCaption; }
    void SetCaption(const std::u16string& value);
    const std::u16string& Caption2() const { return FCaption2; }
    void SetCaption2(const std::u16string& value);
    TZuCaptionedComponentCaption& CaptionInfo() const { return *FCaptionInfo; }
    TZuCaptionedComponentCaption& Caption2Info() const { return *FCaption2Info; }
    TButtonPosition ButtonPosition() const { return FButtonPosition; }
    void SetButtonPosition(TButtonPosition value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value) { FGroupIndex = value; }
    bool RequiredValue() const { return FRequiredValue; }
    void SetRequiredValue(bool value);
    // The value this control stands for (empty: none).
    const std::u16string& Value() const { return FValue; }
    void SetValue(const std::u16string& value) { FValue = value; }
    int Indent() const { return FIndent; }
    void SetIndent(int value);
    TAutoSizeType AutoSizeType() const { return FAutoSizeType; }
    void SetAutoSizeType(TAutoSizeType value);

    // Takes the size its caption needs by its AutoSizeType, as its next paint would.
    void SizeToCaption();

    // Checked as the state shows it; setting it is the programmatic path (no events).
    virtual bool Checked() const = 0;
    virtual void SetChecked(bool value) = 0;
    void DoAccessibleDefaultAction() override;

    // The group of this control (itself included, in child order).
    std::vector<TCustomZuRadioCheckControl*> Group() const;
    bool IsAnyItemChecked() const;
    // The value of the first checked control of the group (empty when none).
    std::u16string CheckedValue() const;
    std::vector<std::u16string> GetAllValues() const;
    std::vector<std::u16string> GetCheckedValues() const;
    // Checks exactly the controls of the group whose value is listed.
    void SetCheckedValues(const std::vector<std::u16string>& values);
    // Every listed value, or any of them, is the value of a checked control of the group.
    bool AreAllThisValuesChecked(const std::vector<std::u16string>& values) const;
    bool IsAnyOfThisValuesChecked(const std::vector<std::u16string>& values) const;
    // The same with the values as one text (see ValuesToString).
    std::u16string GetAllValuesAsString() const { return ValuesToString(GetAllValues()); }
    std::u16string GetCheckedValuesAsString() const { return ValuesToString(GetCheckedValues()); }
    void SetCheckedValuesAsString(const std::u16string& text) {
        SetCheckedValues(ValuesFromString(text));
    }
    // The checked values as the list of an SQL IN condition (see ValuesToInParams).
    std::u16string GetInParams() const { return ValuesToInParams(GetCheckedValues()); }
    bool GetGroupModified() const;
    void SetGroupEnterToValue();
    void SetGroupValueToEnter();
    void SetGroupReadOnly(bool value);
    void SetGroupEnabled(bool value);
    void SetGroupTabStop(bool value);

    // The link of a caption under the pointer (empty: none).
    const std::u16string& HotURL() const { return FLinks.HotURL(); }

protected:
    TCustomZuRadioCheckControl(platform::Component* owner, platform::Window* parent,
                               std::u16string className);

    // The user's click (see the check box and the radio button).
    virtual void UserClick() = 0;
    virtual TZuCheckState PaintedState() const = 0;
    // Whether `other` belongs to this control's group.
    virtual bool SameGroup(const TCustomZuRadioCheckControl& other) const;

    void Paint(platform::Canvas& canvas) override;
    bool Opaque() const override { return false; }
    void WndProc(platform::Message& message) override;
    void Click() override {}  // clicks are decided by the glyph and caption rectangles
    void MouseMove(uint32_t shift, int x, int y) override;
    void MouseLeft() override;
    bool GetHintInfo(platform::Point clientPos, platform::HintInfo& info) override;
    void FocusEntered() override;
    void FocusLeft() override;
    bool DialogChar(char16_t ch, uint32_t shift) override;
    void Notify();  // OnClick then Change
    // Asks OnCanChange; a refusal still fires OnClick (and nothing else).
    bool CanChangeOrClickOnly();

private:
    std::unique_ptr<TZuStyleComponent> BuildPainter(platform::Canvas* canvas);
    bool HitsGlyphOrCaption(platform::Point p);
    void SetupCaption(TZuCaptionedComponentCaption& caption, const std::u16string* text);
    void ButtonUp(platform::Message& m);

    std::u16string FCaption;
    std::u16string FCaption2;
    std::unique_ptr<TZuCaptionedComponentCaption> FCaptionInfo;
    std::unique_ptr<TZuCaptionedComponentCaption> FCaption2Info;
    TButtonPosition FButtonPosition = bpLeft;
    int FGroupIndex = 0;
    bool FRequiredValue = false;
    std::u16string FValue;
    int FIndent = 0;
    bool FMouseDown = false;
    bool FKeyDown = false;
    TAutoSizeType FAutoSizeType = asBoth;
    TZuCaptionLinks FLinks{*this, *this};
};

}  // namespace zu
