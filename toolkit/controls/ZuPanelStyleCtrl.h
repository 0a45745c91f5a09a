#pragma once
// The bases of panels and group boxes.
//
// TCustomZuPanelBoxStyleCtrl: a container with a caption (hot in red while the pointer is inside,
// links as in labels), whose children follow its enabled and read-only states: disabling it
// disables the children that were enabled and enabling it again enables exactly those. It also
// carries the operations over children that forms use to check and reset a group of fields.
// TCustomZuPanelStyleCtrl is the base of panels, TCustomZuGroupBoxStyleCtrl the base of group
// boxes (their painting belongs to the group box itself).
//
// The operations over children need no window: they see each child through TZuChildValues, so
// that they run over fakes in tests, and controls of later units (labeled edits, check boxes)
// plug in with one line each (PlugInLabeledEdit, PlugInCheckBox).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Control.h"
#include "toolkit/core/ZuWinControl.h"
#include "toolkit/core/ZuWinControlCaption.h"

namespace zu {

// ---- Operations over children (no window needed).

// One entry of an error list: the control's caption for error reports in double quotes, and the
// control.
struct TZuErrorItem {
    std::u16string Text;
    platform::Component* Object = nullptr;
    friend bool operator==(const TZuErrorItem&, const TZuErrorItem&) = default;
};
using TZuErrorList = std::vector<TZuErrorItem>;

class TZuChildOperations;

// One child as the operations over children see it. Each answer defaults to that of a control
// which is not of the kind asked about.
class TZuChildValues {
public:
    virtual ~TZuChildValues() = default;

    // The control itself (error lists and remembered states name it).
    virtual platform::Component* Object() const = 0;
    // A panel or box of this family (nullptr for any other control).
    virtual TZuChildOperations* Container() const { return nullptr; }

    virtual bool CanFocus() const { return false; }
    virtual void SetFocus() {}
    virtual bool TabStop() const { return false; }
    virtual void SetTabStop(bool value) { (void)value; }
    virtual bool Enabled() const { return true; }
    virtual void SetEnabled(bool value) { (void)value; }
    // A windowed toolkit control with a read-only state.
    virtual bool IsZuControl() const { return false; }
    virtual bool ReadOnly() const { return false; }
    virtual void SetReadOnly(bool value) { (void)value; }

    // A data control: a value beside the entered value.
    virtual bool IsDataControl() const { return false; }
    virtual bool GetModified() const { return false; }
    virtual void SetValueToEnter() {}
    virtual void SetEnterToValue() {}
    virtual std::u16string CaptionForErrorReport() const { return {}; }

    // A labeled edit.
    virtual bool IsLabeledEdit() const { return false; }
    virtual bool Valid() const { return true; }
    virtual bool RequiredValue() const { return false; }
    virtual bool CheckingValue() const { return false; }
    virtual bool Empty() const { return true; }
    virtual void SetEmpty() {}
    virtual void ClearEnter() {}
    virtual void ClearEnterValue() {}

    // A check box.
    virtual bool IsCheckBox() const { return false; }
    virtual void SetUnchecked() {}
};

using TZuChildList = std::vector<std::unique_ptr<TZuChildValues>>;

// The children states a container remembers while it is disabled or read-only.
enum class TZuChildState { Enabled, ReadOnly };

// The operations over the children of a container. The checks walk the tab order (at all levels
// with `rekurzivne`, else the direct children) and ask nested containers the same question; the
// setters walk the direct children and give nested containers the same operation.
class TZuChildOperations {
public:
    virtual ~TZuChildOperations() = default;

    bool AreAllValuesEqualEnter(bool rekurzivne, TZuErrorList* errorList = nullptr);
    bool AreAllValuesValid(bool rekurzivne, TZuErrorList* errorList = nullptr);
    bool AreAllRequiredValuesFulfilled(bool rekurzivne, TZuErrorList* errorList = nullptr);
    bool IsAnyComponentModified(bool rekurzivne);
    bool IsAnyComponentRequired(bool rekurzivne);
    bool IsAnyComponentChecking(bool rekurzivne);
    // The first control of the tab order (all levels) that can take the focus receives it, when
    // the container's form is showing.
    void FocusFirstItem();

    void SetAllValueToEnter(bool rekurzivne);
    void SetAllEnterToValue(bool rekurzivne);
    void SetAllReadOnly(bool aReadOnly, bool rekurzivne);
    virtual void SetAllEnabled(bool aEnabled, bool rekurzivne);
    void SetAllComponentsAsEmpty(bool rekurzivne);
    void ClearAllComponents(bool rekurzivne);
    void ClearAllEnterValue(bool rekurzivne);
    // Set a child's state, keeping the remembered lists true to the child's own state.
    void SetComponentReadOnly(TZuChildValues& component, bool aReadOnly);
    void SetComponentEnabled(TZuChildValues& component, bool aEnabled);
    void SetComponentTabStop(TZuChildValues& component, bool aTabStop);

    // Remembers the direct children that are enabled (not read-only) and disables them (makes
    // them read-only); RestoreChildStates gives exactly those back. Saving twice keeps the first
    // list; restoring without a saved list does nothing.
    void SaveChildStates(TZuChildState state);
    void RestoreChildStates(TZuChildState state);
    const std::vector<platform::Component*>& SaveStateListEnabled() const {
        return FSaveStateListEnabled;
    }
    const std::vector<platform::Component*>& SaveStateListReadOnly() const {
        return FSaveStateListReadOnly;
    }
    const std::vector<platform::Component*>& SaveStateListTabStop() const {
        return FSaveStateListTabStop;
    }

protected:
    // The children in tab order (at all levels: each child followed by its own children).
    virtual TZuChildList ChildrenInTabOrder(bool allLevels) = 0;
    // The direct children in child order, windowless ones included.
    virtual TZuChildList ChildrenInOrder() = 0;
    virtual bool ContainerEnabled() const = 0;
    virtual bool ContainerReadOnly() const = 0;
    // The container's form exists, is visible and has its window.
    virtual bool ContainerFormShowing() const = 0;

private:
    using TQuestion = bool (TZuChildOperations::*)(bool, TZuErrorList*);
    using TTest = bool (*)(const TZuChildValues&);
    bool Check(TQuestion question, TTest offends, bool rekurzivne, TZuErrorList* errorList);
    bool AnyInTabOrder(TTest test, bool rekurzivne);
    template <class Nested, class Each>
    void ForEachChild(bool rekurzivne, Nested nested, Each each);
    std::vector<platform::Component*>& SavedList(TZuChildState state);
    bool& Saved(TZuChildState state);

    std::vector<platform::Component*> FSaveStateListReadOnly;
    std::vector<platform::Component*> FSaveStateListEnabled;
    std::vector<platform::Component*> FSaveStateListTabStop;
    bool FSavedEnabled = false;
    bool FSavedReadOnly = false;
};

// ---- Real controls as children.

// A windowed or windowless control as a child; toolkit controls answer for their read-only
// state, tab stop and data.
class TZuControlChild : public TZuChildValues {
public:
    explicit TZuControlChild(platform::Control& control) : FControl(control) {}

    platform::Component* Object() const override { return &FControl; }
    TZuChildOperations* Container() const override;
    bool CanFocus() const override;
    void SetFocus() override;
    bool TabStop() const override;
    void SetTabStop(bool value) override;
    bool Enabled() const override;
    void SetEnabled(bool value) override;
    bool IsZuControl() const override { return ZuControl() != nullptr; }
    bool ReadOnly() const override;
    void SetReadOnly(bool value) override;
    bool IsDataControl() const override { return DataControl() != nullptr; }
    bool GetModified() const override;
    void SetValueToEnter() override;
    void SetEnterToValue() override;
    std::u16string CaptionForErrorReport() const override;

protected:
    platform::Control& Control() const { return FControl; }

private:
    TZuControl* ZuControl() const;
    TZuDataControl* DataControl() const;

    platform::Control& FControl;
};

// The view of a labeled edit of class E.
template <class E>
class TZuLabeledEditChild : public TZuControlChild {
public:
    explicit TZuLabeledEditChild(E& edit) : TZuControlChild(edit), FEdit(edit) {}
    bool IsLabeledEdit() const override { return true; }
    bool Valid() const override { return FEdit.Valid(); }
    bool RequiredValue() const override { return FEdit.RequiredValue(); }
    bool CheckingValue() const override { return FEdit.CheckingValue(); }
    bool Empty() const override { return FEdit.Empty(); }
    void SetEmpty() override { FEdit.SetEmpty(true); }
    void ClearEnter() override { FEdit.ClearEnter(); }
    void ClearEnterValue() override { FEdit.ClearEnterValue(); }

private:
    E& FEdit;
};

// The view of a check box of class C (set unchecked from code: no change event).
template <class C>
class TZuCheckBoxChild : public TZuControlChild {
public:
    explicit TZuCheckBoxChild(C& box) : TZuControlChild(box), FBox(box) {}
    bool IsCheckBox() const override { return true; }
    void SetUnchecked() override { FBox.SetChecked(false); }

private:
    C& FBox;
};

// The controls of a window as children: in tab order (windowless toolkit controls left out; with
// `allLevels` each followed by its own), and the direct ones in child order.
void AddTabOrder(platform::Window& window, bool allLevels, TZuChildList& list);
void AddChildrenInOrder(platform::Window& window, TZuChildList& list);

// Makes the view of a control of a kind a later unit adds (nullptr when it is not of that kind).
using TZuChildViewMaker = std::unique_ptr<TZuChildValues> (*)(platform::Control& control);
void AddChildViewMaker(TZuChildViewMaker maker);
// The view of any control: the first maker that knows it, else a plain TZuControlChild.
std::unique_ptr<TZuChildValues> ChildValuesOf(platform::Control& control);

template <class View, class T>
std::unique_ptr<TZuChildValues> MakeChildViewOf(platform::Control& control) {
    if (auto* t = dynamic_cast<T*>(&control)) return std::make_unique<View>(*t);
    return nullptr;
}
// One line each in the toolkit's start-up: PlugInLabeledEdit<TZuLabeledEditControl>().
template <class E>
void PlugInLabeledEdit() {
    AddChildViewMaker(&MakeChildViewOf<TZuLabeledEditChild<E>, E>);
}
template <class C>
void PlugInCheckBox() {
    AddChildViewMaker(&MakeChildViewOf<TZuCheckBoxChild<C>, C>);
}

// ---- The bases.

class TZuImageList;

// The horizontal alignment of the controls of a panel, as its caption is aligned.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
TAlignment ControlsAlignmentOf(TAlignFlags captionAlignment);

class TCustomZuPanelBoxStyleCtrl : public TZuControl,
                                   public TZuChildOperations,
                                   public TZuAnchorEvents {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    ~TCustomZuPanelBoxStyleCtrl() override;

    // Made on first use, so that the variant a descendant names (GetCaptionClass) is the one made.
    TZuCaptionedComponentCaption& CaptionInfo() const;
    // The caption is the window text.
    std::u16string Caption() const { return platform::Window::Caption(); }
    void SetCaption(const std::u16string& value);
    void DescribeAccessible(TZuAccessibleInfo& info) const override;

    TCoreImageListType ImageListForControlType() const { return FImageListForControlType; }
    void SetImageListForControlType(TCoreImageListType value);
    TZuImageList* ImageListForControl() const { return FImageList.List(); }
    void SetImageListForControl(TZuImageList* value);
    bool Hot() const { return FHot; }
    void SetHot(bool value);
    // Whether the pointer is inside (outside design mode).
    bool Inside() const { return FInside; }
    // The link under the pointer (empty when none).
    const std::u16string& HotURL() const { return FLinks.HotURL(); }
    // The accelerator characters of the caption, as the group box painting found them.
    const std::u16string& AccelatorList() const { return FAccelatorList; }
    const platform::FontSpec& Font() const { return FFont; }
    void SetFont(const platform::FontSpec& value);
    bool ParentBackground() const { return FParentBackground; }
    virtual void SetParentBackground(bool value);

    TZuImageList* ShowHintWithImageList1() const override;
    void Loaded() override;

protected:
    TCustomZuPanelBoxStyleCtrl(platform::Component* owner, platform::Window* parent,
                               std::u16string className);

    virtual TZuCaptionClass GetCaptionClass() const;
    // The caption's font event: red while the pointer is inside a hot control, black when the
    // control is read-only.
    virtual void UpdateCaptionFont(platform::FontSpec& font);
    virtual platform::FontSpec GetCaptionFont() const { return FFont; }
    virtual void CaptionChanged();
    // The size has changed: repaints the control.
    virtual void SizeChanged();
    // The colour the parent paints with (a form's face when the parent is no control).
    platform::Color ParentBrushColor() const;
    // A container: Tab goes through its controls, never stops at the container itself.
    void CreateParams(Params& params) override;

    // TZuChildOperations
    TZuChildList ChildrenInTabOrder(bool allLevels) override;
    TZuChildList ChildrenInOrder() override;
    bool ContainerEnabled() const override { return Enabled(); }
    bool ContainerReadOnly() const override { return ReadOnly(); }
    bool ContainerFormShowing() const override;

    void EnabledChanged() override;
    void ReadOnlyChanged(bool value) override;
    void WndProc(platform::Message& message) override;
    void Notification(platform::Component* component, platform::Operation operation) override;
    void MouseMove(uint32_t shift, int x, int y) override;
    void MouseUp(platform::MouseButton button, uint32_t shift, int x, int y) override;
    void MouseEntered() override;
    void MouseLeft() override;
    bool GetHintInfo(platform::Point clientPos, platform::HintInfo& info) override;
    bool Opaque() const override { return !FParentBackground; }

    std::u16string FAccelatorList;

private:
    void ConnectCaption() const;
    void ImageListChanged();

    mutable std::unique_ptr<TZuCaptionedComponentCaption> FCaptionInfo;
    TCoreImageListType FImageListForControlType = ilt16;
    TZuCaptionImageList FImageList;
    bool FHot = false;
    bool FInside = false;
    TZuCaptionLinks FLinks;
    platform::FontSpec FFont;
    bool FParentBackground = false;
};

class TCustomZuPanelStyleCtrl : public TCustomZuPanelBoxStyleCtrl {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }

    // A locked panel cannot be docked like a tool window.
    bool Locked() const { return FLocked; }
    void SetLocked(bool value) { FLocked = value; }
    // Repaint everything when the size changes (else only what needs it).
    bool FullRepaint() const { return FFullRepaint; }
    void SetFullRepaint(bool value) { FFullRepaint = value; }
    bool AutoSizeDocking() const { return FAutoSizeDocking; }
    void SetAutoSizeDocking(bool value) { FAutoSizeDocking = value; }
    // Setting ParentBackground is remembered.
    void SetParentBackground(bool value) override;
    bool ParentBackgroundSet() const { return FParentBackgroundSet; }
    TAlignment GetControlsAlignment() const;

protected:
    TCustomZuPanelStyleCtrl(platform::Component* owner, platform::Window* parent,
                            std::u16string className);
    TZuCaptionClass GetCaptionClass() const override;
    // Only what the new size uncovers, unless FullRepaint or a caption needs all.
    void SizeChanged() override;

private:
    bool FLocked = false;
    bool FFullRepaint = true;
    bool FAutoSizeDocking = false;
    bool FParentBackgroundSet = false;
};

class TCustomZuGroupBoxStyleCtrl : public TCustomZuPanelBoxStyleCtrl {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }

    // A transparent box shows its parent's background instead of its colour.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);

protected:
    TCustomZuGroupBoxStyleCtrl(platform::Component* owner, platform::Window* parent,
                               std::u16string className);

    // The box's own painting, after the background and with the canvas font set to the
    // caption font.
    virtual void PaintGroupBox(platform::Canvas& canvas) { (void)canvas; }
    void Paint(platform::Canvas& canvas) override;
    bool Opaque() const override { return !FTransparent; }
    void FocusEntered() override;
    bool DialogChar(char16_t ch, uint32_t shift) override;

private:
    void SelectFirst();

    bool FTransparent = false;
};

}  // namespace zu
