#pragma once
// The operations over the children of a container that forms and panels use to check and reset a
// group of fields. They need no window: they see each child through TZuChildValues, so that they
// run over fakes in tests; the views of real controls are core's (ZuControlChild.h).

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace zu {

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

}  // namespace zu
