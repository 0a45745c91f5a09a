/*
 * Keeps a set of radio buttons in step with a list of captions and one selected index. SetItems
 * and Loaded bring the index into range and call ButtonsFromItems, which grows or trims FButtons
 * to match FItems and then has ArrangeButtons place them. A click travels the other way: the
 * button's OnChange reaches ButtonChanged, which reads the index back from the buttons and tells
 * the listeners. FUpdating mutes that path while the code itself checks buttons, and FArranging
 * stops the layout from re-entering itself. Until loading ends, no buttons are built or placed.
 */
#include <windows.h>

#include <algorithm>

#include "platform/Application.h"
#include "platform/Messages.h"
#include "toolkit/controls/ZuRadioGroup.h"

namespace zu {

// ---- Group buttons

TZuGroupButton::TZuGroupButton(TCustomZuRadioGroup& group)
    : TZuRadioButton(&group, &group, u"TZuGroupButton"), FGroup(group) {
    SetGroupIndex(0);
    SetEnabled(group.Enabled());
    SetUseRecoloring(group.UseRecoloring());
    SetAutoSizeType(asVertical);
    OnCanChange = [this](platform::Component*, bool& canChange) {
        if (FGroup.OnCanChange) FGroup.OnCanChange(&FGroup, canChange);
    };
    // The group's handlers fail into the application's handler, not into the button's click.
    OnChange = [this](platform::Component*) {
        platform::Guarded([this] { FGroup.ButtonChanged(); });
    };
}

void TZuGroupButton::WndProc(platform::Message& m) {
    // The group hears the keys of its buttons first; a handler that clears the key takes it.
    if ((m.Msg == WM_KEYDOWN || m.Msg == WM_SYSKEYDOWN) && FGroup.OnKeyDown) {
        uint16_t key = static_cast<uint16_t>(m.WParam);
        FGroup.OnKeyDown(&FGroup, key, platform::KeyboardShiftState());
        if (key == 0) {
            m.Result = 0;
            return;
        }
        // The handler may have swapped the key for another one, so the button goes on with the
        // value it left.
        m.WParam = key;
    }
    if (m.Msg == WM_CHAR && FGroup.OnKeyPress) {
        char16_t key = static_cast<char16_t>(m.WParam);
        FGroup.OnKeyPress(&FGroup, key);
        if (key == 0) {
            m.Result = 0;
            return;
        }
        m.WParam = key;
    }
    TZuRadioButton::WndProc(m);
}

// ---- Radio group

TCustomZuRadioGroup::TCustomZuRadioGroup(platform::Component* owner, platform::Window* parent,
                                         std::u16string className)
    : TCustomZuGroupBox(owner, parent, std::move(className)) {
    SetBounds(0, 0, GetCore().GetDPIpix(185), GetCore().GetDPIpix(105));
}

TCustomZuRadioGroup::~TCustomZuRadioGroup() = default;

void TCustomZuRadioGroup::SetItems(const std::vector<std::u16string>& items) {
    FItems = items;
    if (Loading()) return;
    // A shorter list pulls the index back to its last item: index 4 with 3 items becomes 2, and an
    // empty list gives -1.
    if (FItemIndex >= static_cast<int>(FItems.size()))
        FItemIndex = static_cast<int>(FItems.size()) - 1;
    ButtonsFromItems();
}

void TCustomZuRadioGroup::Loaded() {
    TCustomZuGroupBox::Loaded();
    FItemIndex = std::clamp(FItemIndex, -1, static_cast<int>(FItems.size()) - 1);
    ButtonsFromItems();
}

void TCustomZuRadioGroup::ButtonsFromItems() {
    // Checking the buttons below can fire their OnChange; the flag keeps ButtonChanged from taking
    // a half-updated set for a click.
    FUpdating = true;
    // Surplus buttons go from the end, so the remaining ones keep their positions and are reused
    // with new captions.
    while (FButtons.size() > FItems.size()) {
        platform::Component::Free(FButtons.back());
        FButtons.pop_back();
    }
    while (FButtons.size() < FItems.size()) {
        auto* button = new TZuGroupButton(*this);
        button->EndLoading();
        FButtons.push_back(button);
    }
    for (size_t i = 0; i < FItems.size(); ++i) {
        TZuGroupButton* b = FButtons[i];
        b->SetCaption(FItems[i]);
        const bool checked = static_cast<int>(i) == FItemIndex;
        b->SetChecked(checked);
        b->SetCheckedEnter(checked);
    }
    FUpdating = false;
    ArrangeButtons();
    Invalidate();
}

void TCustomZuRadioGroup::SetItemIndex(int value) {
    if (Loading()) {  // the items may not be there yet: the buttons follow after loading
        FItemIndex = value;
        return;
    }
    // With 3 buttons a value of 7 becomes 2 and -5 becomes -1, which means no selection.
    value = std::clamp(value, -1, static_cast<int>(FButtons.size()) - 1);
    if (value == FItemIndex) return;
    // A change made in code stays silent: with FUpdating set, ButtonChanged returns before Change
    // and OnClick.
    FUpdating = true;
    if (FItemIndex >= 0) FButtons[FItemIndex]->SetChecked(false);
    FItemIndex = value;
    if (value >= 0) FButtons[value]->SetChecked(true);
    FUpdating = false;
}

void TCustomZuRadioGroup::SetColumns(int value) {
    value = std::clamp(value, 1, 16);
    if (value == FColumns) return;
    FColumns = value;
    ArrangeButtons();
}

void TCustomZuRadioGroup::SetUseRecoloring(bool value) {
    FUseRecoloring = value;
    for (TZuGroupButton* b : FButtons) b->SetUseRecoloring(value);
}

void TCustomZuRadioGroup::SetAutoSize(bool value) {
    FAutoSize = value;
    ArrangeButtons();
}

// Derives the index from the buttons' own state: the last checked one wins, and -1 stands when
// none is checked. The index is stored before Change and OnClick, so handlers already see the new
// value.
void TCustomZuRadioGroup::ButtonChanged() {
    if (FUpdating) return;
    int last = -1;
    for (size_t i = 0; i < FButtons.size(); ++i)
        if (FButtons[i]->Checked()) last = static_cast<int>(i);
    FItemIndex = last;
    Change();
    if (OnClick) OnClick(this);
}

void TCustomZuRadioGroup::ArrangeButtons() {
    // Resizing the group in FitToButtons can lead back here through SizeChanged, so a nested call
    // must return at once.
    if (FButtons.empty() || FArranging || Loading()) return;
    FArranging = true;
    Handle();  // the layout measures real client areas
    if (FAutoSize && GetAlign() != platform::Align::Client) FitToButtons();
    const platform::Rect client = ClientRect();
    const int t = ButtonsTop();
    // Column width for measuring: a client area 185 wide with 2 columns gives (185 - 16) / 2 = 84,
    // so each button is measured at a width of 80. The final places come from ArrangeGroupButtons.
    const int w = (client.Width() - 16) / FColumns;
    std::vector<int> heights;
    for (TZuGroupButton* b : FButtons) {
        b->SetAutoSizeType(asVertical);
        b->SetBounds(8, t, w - 4, 1);
        b->SizeToCaption();
        heights.push_back(b->ClientRect().Height());
    }
    const auto places = ArrangeGroupButtons(heights, client.Width(), client.Height(), t, FColumns);
    for (size_t i = 0; i < FButtons.size(); ++i)
        FButtons[i]->SetBounds(places[i].left, places[i].top, places[i].Width(),
                               places[i].Height());
    FArranging = false;
}

// The group's size from its buttons' own sizes, measured in one column before they are arranged:
// sizes taken from arranged buttons would follow the group's width and shrink it at every pass.
void TCustomZuRadioGroup::FitToButtons() {
    const platform::Align align = GetAlign();
    // Aligned to the top or bottom, the group keeps its present width, so only the height is
    // fitted and the captions are measured within that width.
    const bool fixedWidth = align == platform::Align::Top || align == platform::Align::Bottom;
    const int t = ButtonsTop();
    int height = t + 2, width = 0;
    for (TZuGroupButton* b : FButtons) {
        b->SetAutoSizeType(fixedWidth ? asVertical : asBoth);
        b->SetBounds(8, t, fixedWidth ? ClientRect().Width() - 16 : 1, 1);
        b->SizeToCaption();
        height += b->ClientRect().Height();
        // An arranged button is 20 pixels narrower than the group (8 on the left, 12 on the
        // right), so the widest one keeps its width.
        width = std::max(width, b->ClientRect().Width() + 20);
    }
    platform::MemoryCanvas canvas(1, 1);
    canvas.SetFont(CaptionFontSpec());
    // A caption wider than the buttons widens the group: the text, a blank's width for either side
    // and 16 pixels more.
    width = std::max(width, canvas.TextWidth(Caption()) + 2 * canvas.TextWidth(u" ") + 16);
    const platform::Rect bounds = BoundsRect();
    SetBounds(bounds.left, bounds.top, fixedWidth ? bounds.Width() : width, height);
}

void TCustomZuRadioGroup::SizeChanged() {
    TCustomZuGroupBox::SizeChanged();
    ArrangeButtons();
}

void TCustomZuRadioGroup::EnabledChanged() {
    TCustomZuGroupBox::EnabledChanged();
    for (TZuGroupButton* b : FButtons) b->SetEnabled(Enabled());
}

}  // namespace zu
