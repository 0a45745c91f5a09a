/*
 * Answers questions about a container's children and applies bulk changes to them, reaching each
 * child only through TZuChildValues. The three error-reporting checks share one loop and the bulk
 * setters another; both descend by calling the same public method on a nested container. Saving a
 * state takes it away from the direct children and lists those that lost it, and restoring gives
 * it back to the listed ones. The setters for a single component edit the same lists, so a change
 * made in between survives the restore.
 */
#include "toolkit/base/ZuChildOperations.h"

#include <algorithm>

namespace zu {

// ---- Checks

namespace {

// The kind is asked first in each of these tests, so a child of another kind never counts as an
// offender or a match.
bool Modified(const TZuChildValues& c) {
    return c.IsDataControl() && c.GetModified();
}
bool Invalid(const TZuChildValues& c) {
    return c.IsLabeledEdit() && !c.Valid();
}
bool RequiredAndEmpty(const TZuChildValues& c) {
    return c.IsLabeledEdit() && c.RequiredValue() && c.Empty();
}
bool Required(const TZuChildValues& c) {
    return c.IsLabeledEdit() && c.RequiredValue();
}
bool Checking(const TZuChildValues& c) {
    return c.IsLabeledEdit() && c.CheckingValue();
}

// Keeps `object` in the list exactly when `present`.
void Remember(std::vector<platform::Component*>& list, platform::Component* object, bool present) {
    // An object enters the list at most once, so one erase is enough to remove it.
    const auto at = std::find(list.begin(), list.end(), object);
    if (present && at == list.end()) list.push_back(object);
    if (!present && at != list.end()) list.erase(at);
}

bool Contains(const std::vector<platform::Component*>& list, platform::Component* object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

std::u16string Quoted(const std::u16string& text) {
    std::u16string quoted;
    quoted.reserve(text.size() + 2);
    quoted += u'"';
    quoted += text;
    quoted += u'"';
    return quoted;
}

}  // namespace

bool TZuChildOperations::Check(TQuestion question, TTest offends, bool rekurzivne,
                               TZuErrorList* errorList) {
    // An offender does not end the loop: the walk goes on so that the error list can name the
    // later ones too.
    bool result = true;
    for (const auto& child : ChildrenInTabOrder(rekurzivne)) {
        // Nested containers are asked only while nothing has offended yet. With children A, panel
        // P and B inside P, an offending A means P is not asked, but B is still tested on its own
        // turn in the all-levels order.
        if (TZuChildOperations* nested = child->Container()) {
            // The tab order at all levels holds the nested children as well, so a control in a
            // nested container may be reported twice.
            if (rekurzivne && result) result = (nested->*question)(true, errorList);
            // A container is never put to the test itself, and without `rekurzivne` its children
            // are left out.
            continue;
        }
        if (!offends(*child)) continue;
        result = false;
        // Without a list the same walk only produces the result.
        if (errorList)
            errorList->push_back({Quoted(child->CaptionForErrorReport()), child->Object()});
    }
    return result;
}

bool TZuChildOperations::AreAllValuesEqualEnter(bool rekurzivne, TZuErrorList* errorList) {
    // Passing the method itself as the question makes nested containers repeat this check with the
    // same test.
    return Check(&TZuChildOperations::AreAllValuesEqualEnter, &Modified, rekurzivne, errorList);
}

bool TZuChildOperations::AreAllValuesValid(bool rekurzivne, TZuErrorList* errorList) {
    return Check(&TZuChildOperations::AreAllValuesValid, &Invalid, rekurzivne, errorList);
}

bool TZuChildOperations::AreAllRequiredValuesFulfilled(bool rekurzivne, TZuErrorList* errorList) {
    return Check(&TZuChildOperations::AreAllRequiredValuesFulfilled, &RequiredAndEmpty, rekurzivne,
                 errorList);
}

bool TZuChildOperations::IsAnyComponentModified(bool rekurzivne) {
    return !AreAllValuesEqualEnter(rekurzivne, nullptr);
}

bool TZuChildOperations::AnyInTabOrder(TTest test, bool rekurzivne) {
    // Nested containers need no call here: with `rekurzivne` the tab order already holds their
    // children. The first match ends the walk.
    for (const auto& child : ChildrenInTabOrder(rekurzivne))
        if (!child->Container() && test(*child)) return true;
    return false;
}

bool TZuChildOperations::IsAnyComponentRequired(bool rekurzivne) {
    return AnyInTabOrder(&Required, rekurzivne);
}

bool TZuChildOperations::IsAnyComponentChecking(bool rekurzivne) {
    return AnyInTabOrder(&Checking, rekurzivne);
}

void TZuChildOperations::FocusFirstItem() {
    if (!ContainerFormShowing()) return;
    // There is no container test in this loop, so a container that reports CanFocus can receive
    // the focus itself.
    for (const auto& child : ChildrenInTabOrder(true))
        if (child->CanFocus()) {
            child->SetFocus();
            return;
        }
}

// ---- Setters

template <class Nested, class Each>
void TZuChildOperations::ForEachChild(bool rekurzivne, Nested nested, Each each) {
    // Child order is used, not tab order, so windowless children are reached as well. Each level
    // handles just its direct children, so a deeper control gets the operation once, from its own
    // container.
    for (const auto& child : ChildrenInOrder()) {
        if (TZuChildOperations* container = child->Container()) {
            // A nested container passes the operation on to its children; its own states stay.
            if (rekurzivne) nested(*container);
            continue;
        }
        each(*child);
    }
}

void TZuChildOperations::SetAllValueToEnter(bool rekurzivne) {
    ForEachChild(
        rekurzivne, [](TZuChildOperations& n) { n.SetAllValueToEnter(true); },
        [](TZuChildValues& c) {
            if (c.IsDataControl()) c.SetValueToEnter();
        });
}

void TZuChildOperations::SetAllEnterToValue(bool rekurzivne) {
    ForEachChild(
        rekurzivne, [](TZuChildOperations& n) { n.SetAllEnterToValue(true); },
        [](TZuChildValues& c) {
            if (c.IsDataControl()) c.SetEnterToValue();
        });
}

void TZuChildOperations::SetAllReadOnly(bool aReadOnly, bool rekurzivne) {
    // The children go through SetComponentReadOnly instead of SetReadOnly, which keeps the
    // remembered list right while the container is read-only.
    ForEachChild(
        rekurzivne, [&](TZuChildOperations& n) { n.SetAllReadOnly(aReadOnly, true); },
        [&](TZuChildValues& c) {
            if (c.IsZuControl()) SetComponentReadOnly(c, aReadOnly);
        });
}

void TZuChildOperations::SetAllEnabled(bool aEnabled, bool rekurzivne) {
    // SetAllEnabled is virtual, so a nested container that overrides it runs its own version for
    // its children.
    ForEachChild(
        rekurzivne, [&](TZuChildOperations& n) { n.SetAllEnabled(aEnabled, true); },
        [&](TZuChildValues& c) {
            if (c.IsZuControl()) SetComponentEnabled(c, aEnabled);
        });
}

void TZuChildOperations::SetAllComponentsAsEmpty(bool rekurzivne) {
    ForEachChild(
        rekurzivne, [](TZuChildOperations& n) { n.SetAllComponentsAsEmpty(true); },
        [](TZuChildValues& c) {
            if (c.IsLabeledEdit()) c.SetEmpty();
        });
}

void TZuChildOperations::ClearAllComponents(bool rekurzivne) {
    ForEachChild(
        rekurzivne, [](TZuChildOperations& n) { n.ClearAllComponents(true); },
        [](TZuChildValues& c) {
            if (c.IsLabeledEdit()) c.ClearEnter();
            if (c.IsCheckBox()) c.SetUnchecked();
        });
}

void TZuChildOperations::ClearAllEnterValue(bool rekurzivne) {
    ForEachChild(
        rekurzivne, [](TZuChildOperations& n) { n.ClearAllEnterValue(true); },
        [](TZuChildValues& c) {
            if (c.IsLabeledEdit()) c.ClearEnterValue();
        });
}

void TZuChildOperations::SetComponentReadOnly(TZuChildValues& component, bool aReadOnly) {
    // The list names the children that become writable again on restore, hence the negation:
    // setting a child read-only removes it, making it writable adds it. While the container is not
    // read-only there is nothing to restore and the list is left alone.
    if (ContainerReadOnly()) Remember(FSaveStateListReadOnly, component.Object(), !aReadOnly);
    component.SetReadOnly(aReadOnly);
}

void TZuChildOperations::SetComponentEnabled(TZuChildValues& component, bool aEnabled) {
    // The mirror case: while the container is disabled, a child enabled now is added, and a child
    // disabled now stays disabled after the restore.
    if (!ContainerEnabled()) Remember(FSaveStateListEnabled, component.Object(), aEnabled);
    component.SetEnabled(aEnabled);
}

void TZuChildOperations::SetComponentTabStop(TZuChildValues& component, bool aTabStop) {
    // Unlike the other two lists, this one is kept whatever state the container is in.
    Remember(FSaveStateListTabStop, component.Object(), aTabStop);
    component.SetTabStop(aTabStop);
}

// ---- Remembered states

namespace {

// Takes the child's own state away (disables it, makes it read-only); false when there was none
// to take.
bool TakeState(TZuChildValues& child, TZuChildState state) {
    if (state == TZuChildState::Enabled) {
        if (!child.Enabled()) return false;
        child.SetEnabled(false);
        return true;
    }
    // Only toolkit controls take part in the read-only state, whereas the enabled state above is
    // taken from any child.
    if (!child.IsZuControl() || child.ReadOnly()) return false;
    child.SetReadOnly(true);
    return true;
}

void GiveStateBack(TZuChildValues& child, TZuChildState state) {
    if (state == TZuChildState::Enabled)
        child.SetEnabled(true);
    else
        child.SetReadOnly(false);
}

}  // namespace

std::vector<platform::Component*>& TZuChildOperations::SavedList(TZuChildState state) {
    return state == TZuChildState::Enabled ? FSaveStateListEnabled : FSaveStateListReadOnly;
}

bool& TZuChildOperations::Saved(TZuChildState state) {
    return state == TZuChildState::Enabled ? FSavedEnabled : FSavedReadOnly;
}

void TZuChildOperations::SaveChildStates(TZuChildState state) {
    // A second save would find the children already disabled, clear the list and record none of
    // them, so the restore would give nothing back.
    if (Saved(state)) return;
    Saved(state) = true;
    std::vector<platform::Component*>& list = SavedList(state);
    list.clear();
    // A nested container counts as one child here; its own children are not visited.
    for (const auto& child : ChildrenInOrder())
        if (TakeState(*child, state)) list.push_back(child->Object());
}

void TZuChildOperations::RestoreChildStates(TZuChildState state) {
    if (!Saved(state)) return;
    Saved(state) = false;
    std::vector<platform::Component*>& list = SavedList(state);
    // The walk goes over the present children and only compares the remembered pointers, so an
    // entry whose child has left the container is never dereferenced.
    for (const auto& child : ChildrenInOrder())
        if (Contains(list, child->Object())) GiveStateBack(*child, state);
    list.clear();
}

}  // namespace zu
