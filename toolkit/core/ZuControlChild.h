#pragma once
// Real controls as children of the operations over children (ZuChildOperations.h): the view of
// any control, and the views that controls of later units (labeled edits, check boxes) plug in
// with one line each (PlugInLabeledEdit, PlugInCheckBox).

#include <memory>
#include <string>

#include "platform/Control.h"
#include "toolkit/base/ZuChildOperations.h"

namespace zu {

class TZuControl;
class TZuDataControl;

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

}  // namespace zu
