// What each kind of toolkit control tells assistive technology (see ZuAccessible.h): the role,
// the caption as plain text for a name, the hint as description (or as name where there is no
// caption), the state and the default action, which does what a click does.

#include <windows.h>

#include "toolkit/controls/ZuCheckBox.h"
#include "toolkit/controls/ZuCombo.h"
#include "toolkit/controls/ZuComboBox.h"
#include "toolkit/controls/ZuImBtn.h"
#include "toolkit/controls/ZuImage.h"
#include "toolkit/controls/ZuPanelStyleCtrl.h"
#include "toolkit/controls/ZuRadioButton.h"
#include "toolkit/core/ZuAccessible.h"

namespace zu {

namespace {

// The hint describes a control that has a name, and names one that has none.
void AddHint(TZuAccessibleInfo& info, const TZuBaseControl& c) {
    std::u16string hintName;
    AccessibleHintTexts(c.Hint(), HintIsHtml(c.HTMLEnabledForHint(), c.Hint()), hintName,
                        info.Description);
    if (info.Name.empty())
        info.Name = hintName;
    else if (info.Description.empty() && hintName != info.Name)
        info.Description = hintName;
}

// Name, description and shortcut of a control with a caption and a hint.
void DescribeCaptioned(TZuAccessibleInfo& info, const std::u16string& caption, bool html,
                       bool accelerators, const TZuBaseControl& c) {
    info.Name = AccessibleText(caption, html, accelerators);
    info.KeyboardShortcut = accelerators ? AccessibleShortcut(caption) : std::u16string();
    AddHint(info, c);
}
void DescribeCaptioned(TZuAccessibleInfo& info, const std::u16string& caption,
                       const TZuCaptionedComponentCaption& captionInfo, const TZuBaseControl& c) {
    DescribeCaptioned(info, caption, captionInfo.HTMLEnabled(), captionInfo.ShowAccelChar(), c);
}

// The combo box a control lies in (nullptr when none).
const TCustomZuCombo* ComboOf(const platform::Control& control) {
    for (platform::Window* w = control.Parent(); w;) {
        if (const auto* combo = dynamic_cast<const TCustomZuCombo*>(w)) return combo;
        const auto* parent = dynamic_cast<const platform::Control*>(w);
        w = parent ? parent->Parent() : nullptr;
    }
    return nullptr;
}

void DescribeRadioCheck(TZuAccessibleInfo& info, const TCustomZuRadioCheckControl& c) {
    DescribeCaptioned(info, c.Caption(), c.CaptionInfo(), c);
    if (c.ReadOnly()) info.State |= assReadOnly;
}

}  // namespace

void TCustomZuImBtn::DescribeAccessible(TZuAccessibleInfo& info) const {
    TZuControl::DescribeAccessible(info);
    info.Role = TZuAccRole::PushButton;
    DescribeCaptioned(info, FCaption, *FCaptionInfo, *this);
    // A combo box's button is named by what it does, as the system's is.
    if (const TCustomZuCombo* combo = ComboOf(*this); combo && info.Name.empty())
        info.Name = combo->DroppedDown() ? kAccActionClose : kAccActionOpen;
    if (Down()) info.State |= assPressed;
    if (FDropDownMenu) info.State |= assHasPopup;
    info.DefaultAction = kAccActionPress;
}

void TCustomZuImBtn::DoAccessibleDefaultAction() {
    Perform(BM_CLICK);
}

void TZuCheckBox::DescribeAccessible(TZuAccessibleInfo& info) const {
    TCustomZuRadioCheckControl::DescribeAccessible(info);
    info.Role = TZuAccRole::CheckButton;
    DescribeRadioCheck(info, *this);
    if (FState == acbChecked) info.State |= assChecked;
    if (FState == acbGrayed) info.State |= assMixed;
    info.DefaultAction = CheckBoxDefaultAction(FState);
}

void TZuRadioButton::DescribeAccessible(TZuAccessibleInfo& info) const {
    TCustomZuRadioCheckControl::DescribeAccessible(info);
    info.Role = TZuAccRole::RadioButton;
    DescribeRadioCheck(info, *this);
    if (FChecked) info.State |= assChecked;
    info.DefaultAction = kAccActionCheck;
}

// As the system's: BM_CLICK, which also answers automation tools.
void TCustomZuRadioCheckControl::DoAccessibleDefaultAction() {
    Perform(BM_CLICK);
}

void TCustomZuPanelBoxStyleCtrl::DescribeAccessible(TZuAccessibleInfo& info) const {
    TZuControl::DescribeAccessible(info);
    const bool group = dynamic_cast<const TCustomZuGroupBoxStyleCtrl*>(this) != nullptr;
    info.Role = group ? TZuAccRole::Grouping : TZuAccRole::Pane;
    DescribeCaptioned(info, Caption(), CaptionInfo(), *this);
}

// The combo box: its label names it, its text is the value; the default action opens or closes
// the list as its button does.
void TCustomZuCombo::DescribeAccessible(TZuAccessibleInfo& info) const {
    TCustomZuButtonEdit::DescribeAccessible(info);
    info.Role = TZuAccRole::ComboBox;
    const TZuLabeledEditControlLabel& label = LabelInfo();
    DescribeCaptioned(info, Caption(), label.HTMLEnabled(), label.ShowAccelChar(), *this);
    info.Value = Text();
    info.State |= DroppedDown() ? assExpanded : assCollapsed;
    if (ReadOnly()) info.State |= assReadOnly;
    info.DefaultAction = DroppedDown() ? kAccActionClose : kAccActionOpen;
}

void TCustomZuCombo::DoAccessibleDefaultAction() {
    if (Enabled() && !ReadOnly()) ButtonOperation();
}

namespace {

enum TComboPart { cpEdit, cpButton, cpList };

}  // namespace

// The edit field carries the name and the text; the button and the open list are controls of
// their own, and the closed list is an invisible part.
void TCustomZuCombo::DescribeAccessibleItem(int index, TZuAccessibleInfo& info) const {
    TZuAccessibleInfo whole;
    DescribeAccessible(whole);
    const TZuAccStates common = whole.State & (assUnavailable | assInvisible);
    switch (index) {
        case cpEdit:
            info.Role = TZuAccRole::Text;
            info.Name = whole.Name;
            info.Value = whole.Value;
            info.KeyboardShortcut = whole.KeyboardShortcut;
            info.State = whole.State & ~(assExpanded | assCollapsed | assHot);
            if (!HasEditWindow()) info.State |= assReadOnly;  // a list to choose from only
            break;
        case cpButton:
            Button1().DescribeAccessible(info);
            info.State = (info.State & ~assFocusable) | common;
            info.DefaultAction = whole.DefaultAction;
            break;
        case cpList:
            info.Role = TZuAccRole::List;
            info.Name = whole.Name;
            info.State = DroppedDown() ? common : common | assInvisible;
            break;
    }
}

platform::Rect TCustomZuCombo::AccessibleItemBounds(int index) const {
    const platform::Window* part = nullptr;
    platform::Rect r;
    if (index == cpEdit) {
        r = EditRect();
        part = this;
    } else if (index == cpButton) {
        r = Button1().ClientRect();
        part = &Button1();
    } else if (DroppedDown() && DropDownPanel()) {
        r = DropDownPanel()->ClientRect();
        part = DropDownPanel();
    }
    if (!part) return {};
    const platform::Point origin = part->ClientToScreen({r.left, r.top});
    return {origin.X, origin.Y, origin.X + r.Width(), origin.Y + r.Height()};
}

void TCustomZuCombo::DoAccessibleItemDefaultAction(int index) {
    if (index == cpButton) DoAccessibleDefaultAction();
}

platform::WindowHandle TCustomZuCombo::AccessibleItemWindow(int index) const {
    if (index == cpButton)
        return Button1().HandleAllocated() ? Button1().ExistingHandle() : nullptr;
    if (index == cpList && DroppedDown() && DropDownPanel() && DropDownPanel()->HandleAllocated())
        return DropDownPanel()->ExistingHandle();
    return nullptr;
}

// The drop-down list: a list named as its combo box, one item a row; an item's default action
// chooses it, as a click on the row does.
void TCustomZuComboBoxPanel::DescribeAccessible(TZuAccessibleInfo& info) const {
    TZuAccessibleInfo combo;
    FComboBox.DescribeAccessible(combo);
    info.Role = TZuAccRole::List;
    info.Name = combo.Name;
    info.State = AccessibleCommonState({.Enabled = Enabled(), .Visible = Visible()});
}

int TCustomZuComboBoxPanel::AccessibleItemCount() const {
    return static_cast<int>(FComboBox.FilteredItems().size());
}

void TCustomZuComboBoxPanel::DescribeAccessibleItem(int index, TZuAccessibleInfo& info) const {
    info.Role = TZuAccRole::ListItem;
    info.Name = FComboBox.EntryText(FComboBox.FilteredItems()[static_cast<size_t>(index)]);
    info.State = assSelectable | assFocusable;
    if (index == FAktFilteredIndex) info.State |= assSelected | assFocused;
    if (!FComboBox.PositionEnabled(index)) info.State |= assUnavailable;
    const platform::Rect r = AccessibleItemBounds(index);
    const platform::Rect client = ClientRect();
    const platform::Point origin = ClientToScreen({0, 0});
    if (r.bottom <= origin.Y || r.top >= origin.Y + client.bottom) info.State |= assInvisible;
    info.DefaultAction = kAccActionDoubleClick;
}

platform::Rect TCustomZuComboBoxPanel::AccessibleItemBounds(int index) const {
    // Rows above the first visible one lie above the window, as a scrolled list's do.
    int top = RowTop(index);
    if (index < TopIndex())
        for (int p = index; p < TopIndex(); ++p) top -= FComboBox.RowHeight(p);
    const platform::Point origin = ClientToScreen({0, top});
    return {origin.X, origin.Y, origin.X + ClientRect().right,
            origin.Y + FComboBox.RowHeight(index)};
}

void TCustomZuComboBoxPanel::DoAccessibleItemDefaultAction(int index) {
    if (!FComboBox.PositionEnabled(index)) return;
    FAktFilteredIndex = index;
    TCustomZuComboBox& combo = FComboBox;  // closing may end this window's life
    combo.SetDroppedDown(false);
    combo.SelectHighlighted();
}

void TCustomZuComboBoxPanel::WndProc(platform::Message& m) {
    if (AnswerAccessibleMessage(*this, *this, m)) return;
    TCustomZuComboPanel::WndProc(m);
}

void TZuImage::DescribeAccessible(TZuAccessibleInfo& info) const {
    TZuGraphicControl::DescribeAccessible(info);
    info.Role = TZuAccRole::Graphic;
    info.Name.clear();
    AddHint(info, *this);
    info.State |= assReadOnly;
    if (OnClick) info.DefaultAction = kAccActionPress;
}

void TZuImage::DoAccessibleDefaultAction() {
    if (OnClick) OnClick(this);
}

}  // namespace zu
