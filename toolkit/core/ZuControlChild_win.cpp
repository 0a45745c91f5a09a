#include <windows.h>

#include <algorithm>

#include "toolkit/core/ZuControlChild.h"
#include "toolkit/core/ZuWinControl.h"

namespace zu {

TZuControl* TZuControlChild::ZuControl() const {
    return dynamic_cast<TZuControl*>(&FControl);
}

TZuDataControl* TZuControlChild::DataControl() const {
    return dynamic_cast<TZuDataControl*>(&FControl);
}

TZuChildOperations* TZuControlChild::Container() const {
    // The panels and boxes: the only controls that carry the operations (a form is no control).
    return dynamic_cast<TZuChildOperations*>(&FControl);
}

bool TZuControlChild::CanFocus() const {
    return FControl.CanFocus();
}

void TZuControlChild::SetFocus() {
    FControl.SetFocus();
}

bool TZuControlChild::TabStop() const {
    if (TZuControl* zu = ZuControl()) return zu->TabStop();
    return FControl.HandleAllocated() &&
           (GetWindowLongW(FControl.ExistingHandle(), GWL_STYLE) & WS_TABSTOP);
}

void TZuControlChild::SetTabStop(bool value) {
    if (TZuControl* zu = ZuControl()) zu->SetTabStopWanted(value);
}

bool TZuControlChild::Enabled() const {
    return FControl.Enabled();
}

void TZuControlChild::SetEnabled(bool value) {
    FControl.SetEnabled(value);
}

bool TZuControlChild::ReadOnly() const {
    TZuControl* zu = ZuControl();
    return zu && zu->ReadOnly();
}

void TZuControlChild::SetReadOnly(bool value) {
    if (TZuControl* zu = ZuControl()) zu->SetReadOnly(value);
}

bool TZuControlChild::GetModified() const {
    TZuDataControl* data = DataControl();
    return data && data->GetModified();
}

void TZuControlChild::SetValueToEnter() {
    if (TZuDataControl* data = DataControl()) data->SetValueToEnter();
}

void TZuControlChild::SetEnterToValue() {
    if (TZuDataControl* data = DataControl()) data->SetEnterToValue();
}

std::u16string TZuControlChild::CaptionForErrorReport() const {
    TZuDataControl* data = DataControl();
    return data ? data->GetCaptionForErrorReport() : FControl.Name();
}

namespace {

std::vector<TZuChildViewMaker>& ViewMakers() {
    static std::vector<TZuChildViewMaker> makers;
    return makers;
}

}  // namespace

// Controls in tab order: windowless toolkit controls never take the focus and are left out.
void AddTabOrder(platform::Window& window, bool allLevels, TZuChildList& list) {
    for (platform::Window* w : window.Children()) {
        auto* control = dynamic_cast<platform::Control*>(w);
        if (!control || dynamic_cast<TZuGraphicControl*>(control)) continue;
        list.push_back(ChildValuesOf(*control));
        if (allLevels) AddTabOrder(*control, true, list);
    }
}

void AddChildrenInOrder(platform::Window& window, TZuChildList& list) {
    for (platform::Window* w : window.Children())
        if (auto* control = dynamic_cast<platform::Control*>(w))
            list.push_back(ChildValuesOf(*control));
}

void AddChildViewMaker(TZuChildViewMaker maker) {
    auto& makers = ViewMakers();
    if (std::find(makers.begin(), makers.end(), maker) == makers.end()) makers.push_back(maker);
}

std::unique_ptr<TZuChildValues> ChildValuesOf(platform::Control& control) {
    for (TZuChildViewMaker maker : ViewMakers())
        if (auto view = maker(control)) return view;
    return std::make_unique<TZuControlChild>(control);
}

}  // namespace zu
