#pragma once
// TCustomZuEdit: the labeled edit base over the system's edit window. The control is the edit
// window itself (a class built on the system "EDIT" class), so caret, selection, clipboard and
// undo are the system's; the label and the frame stay in the non-client area as in every labeled
// edit. Margins keep room inside the client area for what descendants put there (an image on the
// left, buttons on the right).
//
// A change typed by the user arrives as the edit's change notification and runs EditChanged; a
// text set from code runs no change event.

#include <string>

#include "toolkit/core/ZuLabeledEdit.h"

namespace zu {

class TCustomZuEdit : public TZuLabeledEditControl {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TCustomZuEdit(platform::Component* owner, platform::Window* parent,
                  std::u16string className = u"TCustomZuEdit");
    ~TCustomZuEdit() override;

    std::u16string GetText() const override;

    // The selection in characters of the text.
    int SelStart() const;
    void SetSelStart(int value);
    int SelLength() const;
    void SetSelLength(int value);
    int SelEnd() const { return SelStart() + SelLength(); }
    void SetSel(int start, int end);
    std::u16string SelText() const;
    // Replaces the selection as typing would (a change notification follows).
    void SetSelText(const std::u16string& value);
    void SelectAll();
    bool EditModified() const;
    bool CanUndo() const;

    // Focus that comes by the keyboard selects the whole text (by the mouse too unless
    // NoAutoSelectForMouse).
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value) { FAutoSelect = value; }
    bool NoAutoSelectForMouse() const { return FNoAutoSelectForMouse; }
    void SetNoAutoSelectForMouse(bool value) { FNoAutoSelectForMouse = value; }
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value);

    // The rectangle the text is edited in (client coordinates).
    platform::Rect EditRect() const;

protected:
    void CreateParams(Params& params) override;
    void HandleCreated() override;
    void WndProc(platform::Message& message) override;
    void ReadOnlyChanged(bool value) override;
    void FocusEntered() override;
    void ChangeScale(int m, int d) override;

    // Whether the control is an edit window; a descendant without one paints its own face
    // (Paint) and takes no caret. Asked when the window is made.
    virtual bool HasEditWindow() const { return true; }
    // The user changed the text (typing, pasting, cutting, undo).
    virtual void EditChanged() { TextChanged(); }
    // Room kept free inside the client area, left and right of the text.
    virtual int LeftMarginExtra() const { return 0; }
    virtual int RightMarginExtra() const { return 0; }
    // Paints what lies beside the text after the system painted the edit window.
    virtual void PaintAfterEdit(platform::Canvas& canvas) { (void)canvas; }
    // Whether the edit window wants the key (WM_GETDLGCODE), beyond characters and arrows.
    virtual bool WantsDialogKey(uint16_t key) const {
        (void)key;
        return false;
    }
    // Applies the margins after a change of what lies beside the text.
    void UpdateMargins();
    void ApplyEditFont();

private:
    void PaintAfter();
    intptr_t ControlColor(uintptr_t dc);

    bool FAutoSelect = true;
    bool FNoAutoSelectForMouse = false;
    bool FHideSelection = true;
    bool FInSetText = false;
    bool FMouseFocus = false;  // the focus is coming with a mouse press
    struct Handles;            // the font and brush handed to the system window
    std::unique_ptr<Handles> FHandles;
};

// The base of edits with buttons inside (TCustomZuButtonEdit).
class TCustomZuEditWithButtons : public TCustomZuEdit {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    using TCustomZuEdit::TCustomZuEdit;
};

}  // namespace zu
