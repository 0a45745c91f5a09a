#pragma once
// The group box (an etched frame with a caption that interrupts it) and the radio group, which
// builds its radio buttons from a list of strings, lays them out in columns and reports the
// user's choice as ItemIndex (OnChange, then OnClick).

#include <functional>
#include <string>
#include <vector>

#include "toolkit/controls/ZuCheckBox.h"
#include "toolkit/controls/ZuPanelStyleCtrl.h"

namespace zu {

enum TGroupBoxStyle { gpBox, gpHeader, gpDetail };

// ---- Rules that need no window.

// Where the caption of a group box stands: the box's width, the caption's band height h, the
// width of a space s and the caption's needed width.
platform::Rect GroupBoxCaptionRect(int width, int h, int s, int needed, TAlignFlags alignment);
// The buttons' places: item heights, the client size, the caption band t and the columns.
std::vector<platform::Rect> ArrangeGroupButtons(const std::vector<int>& heights, int clientWidth,
                                                int clientHeight, int t, int columns);

class TCustomZuGroupBox : public TCustomZuGroupBoxStyleCtrl {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }

    TGroupBoxStyle GroupStyle() const { return FStyle; }
    void SetGroupStyle(TGroupBoxStyle value);
    // The height of the caption band: the caption font's "0yŠ", at least 16.
    int CaptionBandHeight() const;
    // Where a radio group's buttons start: the band of the core font's "0yŠ", at least 16, and
    // 2 more. The buttons line up the same in every group, whatever font the caption has.
    int ButtonsTop() const;

protected:
    TCustomZuGroupBox(platform::Component* owner, platform::Window* parent,
                      std::u16string className);
    TZuCaptionClass GetCaptionClass() const override;
    void UpdateCaptionFont(bool resetCaptionTextElement, std::u16string& fontName, int& fontHeight,
                           platform::Color& fontColor, platform::FontStyles& fontStyle) override;
    void PaintGroupBox(platform::Canvas& canvas) override;
    void AdjustClientRect(platform::Rect& rect) const override;
    platform::FontSpec CaptionFontSpec() const;

private:
    void PaintFrame(platform::Canvas& canvas, int h, platform::Color light, platform::Color shadow);

    TGroupBoxStyle FStyle = gpBox;
};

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

class TZuGroupBox : public TCustomZuGroupBox {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TZuGroupBox(platform::Component* owner, platform::Window* parent)
        : TCustomZuGroupBox(owner, parent, u"TZuGroupBox") {}
};

class TZuRadioGroup : public TCustomZuRadioGroup {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TZuRadioGroup(platform::Component* owner, platform::Window* parent)
        : TCustomZuRadioGroup(owner, parent, u"TZuRadioGroup") {}
};

}  // namespace zu
