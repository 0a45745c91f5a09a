// The radio group in a real window, driven by real input: the buttons it builds from its items,
// the user's choice (OnChange, then OnClick, also for the item already chosen), arrow keys, the
// choice from code (clamped, no events), columns, and the group box's accelerator.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/WinPump.h"
#include "RealInput_win.h"
#include "platform/Form.h"
#include "toolkit/controls/ZuRadioGroup.h"
#include "toolkit/controls/ZuStartup.h"
#include "toolkit/controls/ZuTextEnvironment.h"

using namespace zu;
using platform::Component;

namespace {

// Holds a borderless form with one radio group of four items and a log that both handlers append
// to, so a test checks which events fired and in what order.
class RadioGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ToolkitStartup();
        // Pins the core to 96 dpi, so the pixel positions the tests expect do not depend on the
        // machine's screen scaling.
        GetCore().OverrideDPI(96);
        InstallTextEnvironment();
        form = new platform::Form(nullptr, u"TRadioGroupTestForm");
        form->SetBorderStyle(platform::BorderStyle::None);
        form->SetBounds(100, 100, 420, 240);
        group = new TZuRadioGroup(form, form);
        group->SetBounds(10, 10, 298, 99);
        group->SetAutoSize(false);
        group->SetCaption(u"&Formát čísla karty");
        group->SetItems({u"binární", u"hexadecimální", u"dekadický", u"knihovny HKZ"});
        // Records the index as read inside the handler, so "change 2" also proves that the new
        // choice is already in place when OnChange fires.
        group->OnChange = [this](Component*) {
            log.push_back("change " + std::to_string(group->ItemIndex()));
        };
        group->OnClick = [this](Component*) { log.push_back("click"); };
        group->EndLoading();
        form->Show();
        // Synthesised keys go to the foreground window, so the form must be in front before a test
        // sends a chord.
        SetForegroundWindow(form->Handle());
        Pump();
    }
    void TearDown() override {
        Component::Free(form);
        Pump();
    }
    void ClickItem(int i) {
        TZuGroupButton* b = group->Buttons()[i];
        const POINT p = realinput::OnScreen(b->Handle(), 6, b->ClientRect().Height() / 2);
        realinput::ClickAt(p.x, p.y);
        // The condition never holds, so this pumps for the full 600 ms. That exceeds the default
        // double-click time of 500 ms, so two calls in a row stay two single clicks.
        PumpUntil([] { return false; }, 600);  // apart from the next click
    }

    platform::Form* form = nullptr;
    TZuRadioGroup* group = nullptr;
    std::vector<std::string> log;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(RadioGroupTest, BuildsOneButtonPerItemInAColumn) {
    ASSERT_EQ(group->Buttons().size(), 4u);
    int y = 0;
    for (TZuGroupButton* b : group->Buttons()) {
        const platform::Rect r = b->BoundsRect();
        EXPECT_EQ(r.left, 8);
        EXPECT_EQ(r.Width(), 278);
        // Starting from 0, each top must lie strictly below the one before, which together with
        // the equal left edge means a single column.
        EXPECT_GT(r.top, y);
        y = r.top;
    }
    EXPECT_EQ(group->Buttons()[2]->Caption(), u"dekadický");
    group->SetItems({u"jedna", u"dvě"});
    EXPECT_EQ(group->Buttons().size(), 2u);
}

TEST_F(RadioGroupTest, TheUsersChoiceFiresChangeThenClickEvenForTheSameItem) {
    ClickItem(2);
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_EQ(log, (Events{"change 2", "click"}));
    log.clear();
    ClickItem(2);
    EXPECT_EQ(log, (Events{"change 2", "click"}));
    log.clear();
    // The arrow key relies on the focus that the preceding click left on item 2, and moves the
    // choice to item 3.
    realinput::KeyChord({}, VK_DOWN);
    PumpUntil([] { return false; }, 150);
    EXPECT_EQ(group->ItemIndex(), 3);
    EXPECT_EQ(log, (Events{"change 3", "click"}));
}

TEST_F(RadioGroupTest, ChoiceFromCodeIsClampedAndSilent) {
    // With four items the highest index is 3, so 4 becomes 3, while anything below -1 becomes -1,
    // meaning no choice.
    group->SetItemIndex(4);
    EXPECT_EQ(group->ItemIndex(), 3);
    EXPECT_TRUE(group->Buttons()[3]->Checked());
    group->SetItemIndex(-5);
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_FALSE(group->Buttons()[3]->Checked());
    group->SetItemIndex(1);
    EXPECT_TRUE(group->Buttons()[1]->Checked());
    EXPECT_TRUE(log.empty());
    group->SetColumns(20);
    EXPECT_EQ(group->Columns(), 16);
}

TEST_F(RadioGroupTest, AltAndTheCaptionsAcceleratorFocusTheChosenItem) {
    group->SetItemIndex(1);
    // The "&" stands before the F of the caption, so Alt+F is its accelerator.
    realinput::KeyChord({VK_MENU}, 'F');
    PumpUntil([&] { return GetFocus() == group->Buttons()[1]->Handle(); }, 2000);
    EXPECT_EQ(GetFocus(), group->Buttons()[1]->Handle());
    EXPECT_TRUE(log.empty());
}
