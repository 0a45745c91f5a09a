#pragma once
// Thin controls over the system's own (combo box, check box, radio group, push button, label)
// with exactly the operations the main window uses. Each control lives in a small host
// window of its own that receives the notifications of the system control inside it, so a control
// needs nothing from the form it sits on. Change events run only for changes made by the user;
// setting a value from code runs none, as with the toolkit's controls that take their place.
// Labels show marked-up text as plain text: the tags are dropped and the few entities decoded.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ScreenCursor.h"

namespace platform {

// The plain text of a caption in the toolkit's HTML subset: tags dropped, <br> and </p> as line
// breaks, the common named entities and numeric character references decoded.
std::u16string MarkupToPlainText(const std::u16string& markup);
// The href of the first link of the caption, empty when there is none.
std::u16string FirstLinkOfMarkup(const std::u16string& markup);

// Place and size in pixels at 96 dpi; the controls scale them by the screen's DPI, as their fonts.
struct StdBounds {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

class StdControl : public Component {
public:
    ~StdControl() override;
    StdControl(const StdControl&) = delete;
    StdControl& operator=(const StdControl&) = delete;

    // The host window (an HWND); its control id is given at creation.
    void* Handle() const { return FHost; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    // Shown in the system's tooltip for up to 6 s.
    void SetHint(const std::u16string& hint);

    // Dispatch of the host window's messages; internal to the implementation.
    virtual std::intptr_t HandleMessage(unsigned message, std::uintptr_t wParam,
                                        std::intptr_t lParam);

protected:
    StdControl(Component* owner, void* parent, int id, const StdBounds& bounds);
    virtual void EnabledChanged() {}
    void* FHost = nullptr;
    bool FEnabled = true;

private:
    void* FTooltip = nullptr;
};

// An editable combo box with its caption above the field.
class StdComboBox : public StdControl {
public:
    StdComboBox(Component* owner, void* parent, int id, const StdBounds& bounds,
                const std::u16string& caption);

    // One item per line (CR LF, LF or CR); selects no item and leaves the shown text as it was.
    void SetItemsText(const std::u16string& text);
    int ItemCount() const { return static_cast<int>(FItems.size()); }
    const std::u16string& Item(int index) const { return FItems.at(static_cast<size_t>(index)); }
    // Letter case ignored; -1 when missing.
    int IndexOf(const std::u16string& text) const;
    int ItemIndex() const { return FItemIndex; }
    // An index outside the list selects no item and empties the shown text.
    void SetItemIndex(int index);
    std::u16string Text() const;
    // Selects the item equal to the text (case ignored) or none, and shows the text as written.
    void SetText(const std::u16string& text);

    NotifyEvent OnEditChange;
    NotifyEvent OnChange;

    std::intptr_t HandleMessage(unsigned message, std::uintptr_t wParam,
                                std::intptr_t lParam) override;

protected:
    void EnabledChanged() override;

private:
    void* FLabel = nullptr;
    void* FCombo = nullptr;
    std::vector<std::u16string> FItems;
    int FItemIndex = -1;
};

class StdButton : public StdControl {
public:
    StdButton(Component* owner, void* parent, int id, const StdBounds& bounds,
              const std::u16string& caption);
    // Runs the press as if the user had pressed the button.
    void Press();
    NotifyEvent OnPress;
    std::intptr_t HandleMessage(unsigned message, std::uintptr_t wParam,
                                std::intptr_t lParam) override;

protected:
    void EnabledChanged() override;

private:
    void* FButton = nullptr;
};

class StdCheckBox : public StdControl {
public:
    StdCheckBox(Component* owner, void* parent, int id, const StdBounds& bounds,
                const std::u16string& caption);
    bool Checked() const { return FChecked; }
    void SetChecked(bool value);
    NotifyEvent OnClick;
    NotifyEvent OnChange;
    std::intptr_t HandleMessage(unsigned message, std::uintptr_t wParam,
                                std::intptr_t lParam) override;

protected:
    void EnabledChanged() override;

private:
    void* FBox = nullptr;
    bool FChecked = false;
};

class StdRadioGroup : public StdControl {
public:
    StdRadioGroup(Component* owner, void* parent, int id, const StdBounds& bounds,
                  const std::u16string& caption, const std::vector<std::u16string>& items,
                  bool segoeUi9);
    int ItemIndex() const { return FItemIndex; }
    // -1 or an index outside the list clears the choice.
    void SetItemIndex(int index);
    int ItemCount() const { return static_cast<int>(FButtons.size()); }
    NotifyEvent OnClick;
    NotifyEvent OnChange;
    std::intptr_t HandleMessage(unsigned message, std::uintptr_t wParam,
                                std::intptr_t lParam) override;

protected:
    void EnabledChanged() override;

private:
    void* FGroup = nullptr;
    std::vector<void*> FButtons;
    int FItemIndex = -1;
};

enum class StdAlignment { Left, Center };

// A one-line label; a link in its caption opens with the shell when the label is clicked.
class StdLabel : public StdControl {
public:
    StdLabel(Component* owner, void* parent, int id, const StdBounds& bounds,
             StdAlignment alignment);
    const std::u16string& Caption() const { return FCaption; }
    // Marked-up text; shown as plain text.
    void SetCaption(const std::u16string& caption);
    // The text as shown.
    std::u16string PlainText() const;
    std::intptr_t HandleMessage(unsigned message, std::uintptr_t wParam,
                                std::intptr_t lParam) override;

private:
    void* FStatic = nullptr;
    std::u16string FCaption;
    std::u16string FLink;
};

}  // namespace platform
