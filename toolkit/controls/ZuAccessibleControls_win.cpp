// What each kind of toolkit control tells assistive technology (see ZuAccessible.h): the role,
// the caption as plain text for a name, the hint as description (or as name where there is no
// caption), the state and the default action, which does what a click does.

#include <windows.h>

#include "toolkit/controls/ZuCheckBox.h"
#include "toolkit/controls/ZuImBtn.h"
#include "toolkit/controls/ZuImage.h"
#include "toolkit/controls/ZuPanelStyleCtrl.h"
#include "toolkit/core/ZuAccessible.h"

namespace zu {

namespace {

// Name, description and shortcut of a control with a caption object and a hint.
void DescribeCaptioned(TZuAccessibleInfo& info, const std::u16string& caption,
                       const TZuCaptionedComponentCaption& captionInfo, const TZuBaseControl& c) {
    const bool accelerators = captionInfo.ShowAccelChar();
    info.Name = AccessibleText(caption, captionInfo.HTMLEnabled(), accelerators);
    info.KeyboardShortcut = accelerators ? AccessibleShortcut(caption) : std::u16string();
    std::u16string hintName;
    AccessibleHintTexts(c.Hint(), HintIsHtml(c.HTMLEnabledForHint(), c.Hint()), hintName,
                        info.Description);
    if (info.Name.empty())
        info.Name = hintName;
    else if (info.Description.empty() && hintName != info.Name)
        info.Description = hintName;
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

void TZuImage::DescribeAccessible(TZuAccessibleInfo& info) const {
    TZuGraphicControl::DescribeAccessible(info);
    info.Role = TZuAccRole::Graphic;
    AccessibleHintTexts(Hint(), HintIsHtml(HTMLEnabledForHint(), Hint()), info.Name,
                        info.Description);
    info.State |= assReadOnly;
    if (OnClick) info.DefaultAction = kAccActionPress;
}

void TZuImage::DoAccessibleDefaultAction() {
    if (OnClick) OnClick(this);
}

}  // namespace zu
