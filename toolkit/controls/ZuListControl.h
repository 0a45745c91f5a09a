#pragma once
// The list-control operations of the toolkit's lists, as the platform's list boxes and combo
// boxes offer them: TCustomZuListControl for a windowed list, TCustomZuComboListControl for a
// drop-down list on an edit field (the combo box). Each can copy its selected item into either
// kind; moving is copying and then deleting it here. SelectAll of a combo list is its edit's
// (the whole text).

#include <string>

#include "toolkit/controls/ZuCombo.h"
#include "toolkit/core/ZuWinControl.h"

namespace zu {

class TCustomZuListControl;
class TCustomZuComboListControl;

// What both kinds of list offer.
class TZuListOperations {
public:
    virtual ~TZuListOperations() = default;
    virtual int AddItem(const std::u16string& item, void* object) = 0;
    virtual void ClearSelection() = 0;
    virtual void DeleteSelected() = 0;
    // Adds the selected item's text and object to the destination with its AddItem; nothing
    // when none is selected.
    virtual void CopySelection(TCustomZuListControl& destination) = 0;
    virtual void CopySelection(TCustomZuComboListControl& destination) = 0;
    template <class List>
    void MoveSelection(List& destination) {
        CopySelection(destination);
        DeleteSelected();
    }
    virtual int ItemCount() const = 0;
    virtual int ItemIndex() const = 0;
    virtual void SetItemIndex(int value) = 0;
};

class TCustomZuListControl : public TZuWinControl, public TZuListOperations {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    using TZuWinControl::TZuWinControl;
    virtual void Clear() = 0;
    virtual void SelectAll() = 0;
};

class TCustomZuComboListControl : public TCustomZuCombo, public TZuListOperations {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    using TCustomZuCombo::TCustomZuCombo;
};

}  // namespace zu
