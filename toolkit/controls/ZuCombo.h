#pragma once
// TCustomZuCombo: an edit with an open button and a drop-down window of its own under (or above)
// the edit field. It holds the drop-down's size and placement settings and runs opening and
// closing; what the drop-down shows belongs to the descendants and to the drop-down window's
// class (CreateDropDownPanel).
//
// TCustomZuComboPanel is that drop-down window: a thin-bordered topmost tool window that never
// takes the activation, so the focus and the caret stay in the edit while it is open. It holds
// the mouse while open: a press outside it closes it, and it closes when it loses the mouse to
// another window. When the list's height or width is not automatic it has a size grip in its
// bottom-right corner (a strip under the rows and the scroll bar); dragging it sizes the list,
// and the new size becomes DropDownHeight and DropDownWidth.

#include <memory>
#include <string>

#include "platform/Control.h"
#include "toolkit/base/ZuUDef.h"
#include "toolkit/controls/ZuButtonEdit.h"
#include "toolkit/controls/ZuPanelStyleCtrl.h"  // TAlignment

namespace zu {

class TCustomZuCombo;

enum TZuComboDropDownSizeStyle { dssInternal, dssAuto, dssFixed };

class TCustomZuComboPanel : public platform::Control {
public:
    TCustomZuComboPanel(TCustomZuCombo& combo);
    ~TCustomZuComboPanel() override;

    TCustomZuCombo& Combo() const { return FCombo; }
    // Shows the window at a screen rectangle without activating it and takes the mouse.
    void ShowAt(const platform::Rect& screen);
    void Hide();
    // Moves and sizes it (screen coordinates).
    void PlaceAt(const platform::Rect& screen);

protected:
    void CreateParams(Params& params) override;
    void WndProc(platform::Message& message) override;
    void Paint(platform::Canvas& canvas) override;
    bool Opaque() const override { return true; }

    // The pointer (client coordinates) while the window holds the mouse.
    virtual void PointerMoved(platform::Point p) { (void)p; }
    virtual void LeftPressed(platform::Point p) { (void)p; }
    virtual void LeftReleased(platform::Point p) { (void)p; }
    virtual void WheelTurned(int delta) { (void)delta; }
    virtual void Scrolled(int code, int position) {
        (void)code;
        (void)position;
    }
    // Takes the mouse back after the scroll bar had it.
    void Recapture();
    // The strip of the size grip under the client area (0 without a grip).
    int GripStripHeight() const;
    // Whether the grip may size the window now, and what follows its sizing.
    virtual bool CanResizeNow() const { return true; }
    virtual void GripSizing() {}
    virtual void GripSized() {}

private:
    bool HasSizeGrip() const;
    // The strip and the grip at its right end, in screen coordinates.
    platform::Rect GripStripScreenRect() const;
    platform::Rect GripScreenRect() const;
    void PaintGripStrip();
    void SizeBy(platform::Point screen);
    void EndSizing();
    bool MouseMessage(platform::Message& message);
    bool InsideWindow(platform::Point client) const;
    void ScrollBarPress(platform::Message& message, platform::Point client);

    TCustomZuCombo& FCombo;
    bool FInScrollBar = false;  // the system's scroll bar loop holds the mouse
    bool FLeftDown = false;
    bool FSizing = false;  // the grip is being dragged
    platform::Point FSizeFrom{0, 0};
    platform::Size FSizeStart{0, 0};
};

class TCustomZuCombo : public TCustomZuButtonEdit {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TCustomZuCombo(platform::Component* owner, platform::Window* parent,
                   std::u16string className = u"TCustomZuCombo");
    ~TCustomZuCombo() override;

    bool DroppedDown() const { return FDDPVisible; }
    void SetDroppedDown(bool value);
    void DescribeAccessible(TZuAccessibleInfo& info) const override;
    void DoAccessibleDefaultAction() override;
    // Its parts, as the system's combo box shows them to tools: the edit field, the open button
    // and the list.
    int AccessibleItemCount() const override { return 3; }
    void DescribeAccessibleItem(int index, TZuAccessibleInfo& info) const override;
    platform::Rect AccessibleItemBounds(int index) const override;
    void DoAccessibleItemDefaultAction(int index) override;
    platform::WindowHandle AccessibleItemWindow(int index) const override;
    // The drop-down window while it exists (it is made anew at every opening).
    TCustomZuComboPanel* DropDownPanel() const { return FDropDownPanel.get(); }

    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int value);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value);
    // Under dssAuto: ItemHeight x DropDownCount + 2, and the edit part's width.
    int DropDownHeight() const;
    void SetDropDownHeight(int value);
    int DropDownWidth() const;
    void SetDropDownWidth(int value);
    TZuComboDropDownSizeStyle DropDownHeightStyle() const { return FDDPHStyle; }
    void SetDropDownHeightStyle(TZuComboDropDownSizeStyle value) { FDDPHStyle = value; }
    TZuComboDropDownSizeStyle DropDownWidthStyle() const { return FDDPWStyle; }
    void SetDropDownWidthStyle(TZuComboDropDownSizeStyle value) { FDDPWStyle = value; }
    TAlignment PanelAlign() const { return FDDPAlign; }
    void SetPanelAlign(TAlignment value) { FDDPAlign = value; }
    // Whether the last opening went downwards.
    bool DroppingToBottom() const { return FDroppingToBottom; }
    // The edit part in screen coordinates.
    platform::Rect EditPartScreenRect() const;

    platform::NotifyEvent OnDropDown;
    platform::NotifyEvent OnCloseUp;

protected:
    // The drop-down window's class.
    virtual std::unique_ptr<TCustomZuComboPanel> CreateDropDownPanel();
    // Before showing: what the window shows is made ready.
    virtual void PrepareDropDown() {}
    // The height the open window should reach.
    virtual int DropDownDestHeight() { return DropDownHeight(); }
    // Shows the window at its final rectangle; descendants may animate from there.
    virtual void ShowDropDown(const platform::Rect& screen);
    virtual void DropDownClosed() {}
    // The open window's rows changed (DropDownCount): it takes its new height at once.
    virtual void DropDownSizeChanged();
    // The window's rectangle for a height (placement on the monitors' work areas).
    platform::Rect DropDownRect(int height);

    TTimerZuImBtn* CreateButton(platform::Window* parent) override;
    void ButtonOperation() override;
    void FocusLeft() override;
    void WndProc(platform::Message& message) override;
    void ChangeScale(int m, int d) override;

    bool FShowingDropDownPanel = false;
    bool FHidingDropDownPanel = false;
    bool FMSTSCHappend = false;

private:
    void ShowDropDownPanel();
    void HideDropDownPanel();

    std::unique_ptr<TCustomZuComboPanel> FDropDownPanel;
    int FDropDownCount = 8;
    int FItemHeight = 17;
    int FDropDownHeight = 136;
    int FDropDownWidth = 250;
    bool FDDPVisible = false;
    bool FDroppingToBottom = true;
    TAlignment FDDPAlign = taLeftJustify;
    TZuComboDropDownSizeStyle FDDPHStyle = dssAuto;
    TZuComboDropDownSizeStyle FDDPWStyle = dssAuto;
};

}  // namespace zu
