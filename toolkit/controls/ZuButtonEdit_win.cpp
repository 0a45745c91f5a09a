#include "toolkit/controls/ZuButtonEdit.h"

#include "toolkit/controls/ZuImBtn.h"
#include "toolkit/controls/ZuPanel.h"

namespace zu {

namespace {
constexpr int kButtonSize = 16;  // pixels at 96 dpi
constexpr int kButtonExtra = 4;
}  // namespace

TCustomZuButtonEdit::TCustomZuButtonEdit(platform::Component* owner, platform::Window* parent,
                                         std::u16string className)
    : TCustomZuEditWithButtons(owner, parent, std::move(className)) {}

TCustomZuButtonEdit::~TCustomZuButtonEdit() = default;

void TCustomZuButtonEdit::CreateButtons() {
    FPanel = new TZuPanel(this, this);
    FPanel->SetCaption(u"");
    FPanel->SetBevelOuter(bvNone);
    FPanel->SetBevelInner(bvNone);
    FPanel->SetColor(GetColor());
    FPanel->SetAlign(platform::Align::Right);
    FButton1 = CreateButton(FPanel);
    FButton1->SetCaption(u"");
    FButton1->SetTabStopWanted(false);
    FButton1->OnPress = [this](platform::Component*) { ButtonOperation(); };
    LayoutButton();
}

TTimerZuImBtn* TCustomZuButtonEdit::CreateButton(platform::Window* parent) {
    return new TTimerZuImBtnDialogOpen(this, parent);
}

int TCustomZuButtonEdit::ButtonPanelWidth() const {
    return GetCore().GetDPIpix(kButtonSize) + kButtonExtra;
}

void TCustomZuButtonEdit::LayoutButton() {
    if (!FPanel) return;
    const platform::Rect r = FPanel->BoundsRect();
    FPanel->SetBounds(r.left, r.top, ButtonPanelWidth(), r.Height());
    FButton1->SetAlign(platform::Align::Left);
    FButton1->SetBounds(0, 0, ButtonPanelWidth(), GetCore().GetDPIpix(kButtonSize));
    UpdateMargins();
}

int TCustomZuButtonEdit::RightMarginExtra() const {
    return FPanel ? ButtonPanelWidth() : 0;
}

void TCustomZuButtonEdit::ButtonOperation() {
    if (OnButtonClick && !Quiet()) OnButtonClick(this);
}

void TCustomZuButtonEdit::ConfirmText() {
    if (Quiet()) return;
    if (OnConfirmText)
        OnConfirmText(this);
    else if (OnSelect)
        OnSelect(this);
}

void TCustomZuButtonEdit::ShowButtonFocus(bool value) {
    if (!FButton1) return;
    const uint32_t state = FButton1->TimeBtnState();
    FButton1->SetTimeBtnState(value ? state | tbFocusRect : state & ~uint32_t(tbFocusRect));
    FButton1->Invalidate();
}

void TCustomZuButtonEdit::FocusEntered() {
    TCustomZuEditWithButtons::FocusEntered();
    if (FButton1 && FButton1->Enabled()) ShowButtonFocus(true);
}

void TCustomZuButtonEdit::FocusLeft() {
    TCustomZuEditWithButtons::FocusLeft();
    ShowButtonFocus(false);
}

void TCustomZuButtonEdit::EnabledChanged() {
    TCustomZuEditWithButtons::EnabledChanged();
    if (FButton1) FButton1->SetEnabled(Enabled());
    if (FPanel) FPanel->Invalidate();
}

void TCustomZuButtonEdit::ChangeScale(int m, int d) {
    TCustomZuEditWithButtons::ChangeScale(m, d);
    LayoutButton();
}

}  // namespace zu
