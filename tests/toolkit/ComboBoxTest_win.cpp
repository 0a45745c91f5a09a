// The combo box in a real window, driven by real mouse and keyboard input: opening with the
// button, Alt+Down and F4, Escape closing without a change, arrows moving and selecting, Enter
// and a click taking an entry, a click outside closing, typing selecting the equal item, the wheel
// scrolling a long list, events only for the user's changes and in their order, disabled items
// skipped, and the list kept on the work area near the screen's bottom edge.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/WinPump.h"
#include "RealInput_win.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "toolkit/controls/ZuComboBox.h"
#include "toolkit/controls/ZuImBtn.h"
#include "toolkit/controls/ZuStartup.h"
#include "toolkit/controls/ZuTextEnvironment.h"
#include "toolkit/core/ZuClasses.h"

using namespace zu;
using platform::Component;

namespace {

const char16_t* const kReaders =
    u"ACS ACR122U PICC Interface 0\r\n"
    u"Čtečka karet OMNIKEY 5021-CL 1\r\n"
    u"SCM Microsystems SCL011 Contactless Reader 2\r\n";

class ComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ToolkitStartup();
        GetCore().OverrideDPI(96);
        InstallTextEnvironment();
        form = new platform::Form(nullptr, u"TComboBoxTestForm");
        form->SetBorderStyle(platform::BorderStyle::None);
        form->SetBounds(100, 100, 480, 300);
        combo = new TZuComboBox(form, form);
        combo->SetBounds(10, 10, 378, 38);
        combo->SetCaption(u"Výběr čtečky karet");
        combo->SetLabelPosition(lpTop);
        combo->Items().SetText(kReaders);
        combo->OnChange = [this](Component*) { log.push_back("change " + Index()); };
        combo->OnEditChange = [this](Component*) { log.push_back("edit " + Index()); };
        combo->OnDropDown = [this](Component*) { log.push_back("drop"); };
        combo->OnCloseUp = [this](Component*) { log.push_back("close"); };
        combo->EndLoading();
        form->Show();
        SetForegroundWindow(form->Handle());
        Pump();
        realinput::MoveMouseTo(0, 0);
        Pump();
    }
    void TearDown() override {
        Component::Free(form);
        Pump();
    }
    std::string Index() const { return std::to_string(combo->ItemIndex()); }
    void FocusCombo() {
        combo->SetFocus();
        Pump();
    }
    void Press(WORD vk) {
        realinput::Key(vk, false);
        realinput::Key(vk, true);
        Pump();
    }
    bool WaitOpen(bool open) {
        return PumpUntil([&] {
            if (combo->DroppedDown() != open) return false;
            return !open || !combo->DroppingDownNow();
        });
    }
    // The screen point of a row's middle in the open list.
    POINT RowOnScreen(int row) {
        const platform::Rect r = combo->DropDownPanel()->BoundsRect();
        return {r.left + 40, r.top + 1 + row * combo->ItemHeight() + combo->ItemHeight() / 2};
    }
    POINT ButtonOnScreen() {
        RECT r{};
        GetWindowRect(combo->Button1().Handle(), &r);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    platform::Form* form = nullptr;
    TZuComboBox* combo = nullptr;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(ComboBoxTest, CodeChangesRunNoEvents) {
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->Text(), u"Čtečka karet OMNIKEY 5021-CL 1");
    combo->SetText(u"acs acr122u picc interface 0");  // another letter case finds the item
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(combo->Text(), u"acs acr122u picc interface 0");
    combo->Items().SetText(kReaders);
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), u"acs acr122u picc interface 0");  // the old text stays
    combo->SetItemIndex(7);
    EXPECT_EQ(combo->Text(), u"");
    EXPECT_TRUE(log.empty());
    // What the system's combo boxes answer.
    combo->SetItemIndex(2);
    EXPECT_EQ(SendMessageW(combo->Handle(), CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageW(combo->Handle(), CB_GETCURSEL, 0, 0), 2);
}

TEST_F(ComboBoxTest, KeysOpenMoveTakeAndEscape) {
    combo->SetItemIndex(0);
    FocusCombo();
    realinput::KeyChord({VK_MENU}, VK_DOWN);
    ASSERT_TRUE(WaitOpen(true));
    EXPECT_EQ(combo->HighlightedEntry(), 0);  // the list opens on the selected item
    // Moving in the open list selects at once (the standard style).
    Press(VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), u"Čtečka karet OMNIKEY 5021-CL 1");
    Press(VK_RETURN);
    ASSERT_TRUE(WaitOpen(false));
    EXPECT_EQ(log, (std::vector<std::string>{"drop", "change 1", "close"}));
    EXPECT_TRUE(combo->Focused());

    log.clear();
    Press(VK_F4);
    ASSERT_TRUE(WaitOpen(true));
    Press(VK_ESCAPE);
    ASSERT_TRUE(WaitOpen(false));
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"drop", "close"}));

    // Closed: Down and Up step through the items; past the end nothing happens.
    log.clear();
    Press(VK_DOWN);
    Press(VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 2);
    Press(VK_UP);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"change 2", "change 1"}));
}

TEST_F(ComboBoxTest, DisabledItemsAreSkipped) {
    combo->Items().SetItemDisabled(1, true);
    combo->SetItemIndex(0);
    FocusCombo();
    Press(VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 2);
    Press(VK_UP);
    EXPECT_EQ(combo->ItemIndex(), 0);
}

TEST_F(ComboBoxTest, MouseOpensTakesAndClosesOutside) {
    const POINT button = ButtonOnScreen();
    realinput::ClickAt(button.x, button.y);
    ASSERT_TRUE(WaitOpen(true));
    EXPECT_TRUE(combo->Focused());
    // Three rows: 3 x 17 + 2.
    EXPECT_EQ(combo->DropDownPanel()->BoundsRect().Height(), 53);
    const POINT row = RowOnScreen(2);
    realinput::MoveMouseTo(row.x, row.y);
    Pump();
    EXPECT_EQ(combo->HighlightedEntry(), 2);
    realinput::ClickAt(row.x, row.y);
    ASSERT_TRUE(WaitOpen(false));
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"drop", "close", "change 2"}));

    // A click outside closes without a change; so does the button of an open list.
    log.clear();
    realinput::ClickAt(button.x, button.y);
    ASSERT_TRUE(WaitOpen(true));
    const POINT outside = realinput::OnScreen(form->Handle(), 450, 280);
    realinput::ClickAt(outside.x, outside.y);
    ASSERT_TRUE(WaitOpen(false));
    realinput::ClickAt(button.x, button.y);
    ASSERT_TRUE(WaitOpen(true));
    realinput::ClickAt(button.x, button.y);
    ASSERT_TRUE(WaitOpen(false));
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"drop", "close", "drop", "close"}));
}

TEST_F(ComboBoxTest, TypingSelectsTheEqualItem) {
    FocusCombo();
    for (char c : std::string("scm microsystems scl011 contactless reader ")) {
        const SHORT vk = VkKeyScanW(static_cast<wchar_t>(c));
        if (HIBYTE(vk) & 1)
            realinput::KeyChord({VK_SHIFT}, LOBYTE(vk));
        else
            Press(LOBYTE(vk));
    }
    Pump();
    EXPECT_EQ(combo->ItemIndex(), -1);
    log.clear();
    Press('2');
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"edit 2", "change 2"}));
    Press(VK_BACK);
    EXPECT_EQ(combo->ItemIndex(), -1);
}

TEST_F(ComboBoxTest, LongListScrollsAndStaysOnTheScreen) {
    std::u16string many;
    for (int i = 0; i < 60; ++i)
        many += u"Čtečka " + std::u16string(300, u'x') + u" " +
                platform::Utf8ToUtf16(std::to_string(i)) + u"\r\n";
    combo->Items().SetText(many);
    combo->SetItemIndex(0);
    FocusCombo();
    Press(VK_F4);
    ASSERT_TRUE(WaitOpen(true));
    auto* panel = static_cast<TCustomZuComboBoxPanel*>(combo->DropDownPanel());
    EXPECT_EQ(panel->BoundsRect().Height(), 138);  // 8 rows and the border: a scroll bar
    EXPECT_EQ(panel->TopIndex(), 0);
    const POINT row = RowOnScreen(1);
    realinput::MoveMouseTo(row.x, row.y);
    Pump();
    INPUT wheel{};
    wheel.type = INPUT_MOUSE;
    wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
    wheel.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    SendInput(1, &wheel, sizeof wheel);
    ASSERT_TRUE(PumpUntil([&] { return panel->TopIndex() > 0; }));
    Press(VK_END);  // not the list's: the edit keeps its keys
    Press(VK_ESCAPE);
    ASSERT_TRUE(WaitOpen(false));

    // Near the bottom of the work area the list opens upwards.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    form->SetBounds(100, work.bottom - 60, 480, 60);
    Pump();
    Press(VK_F4);
    ASSERT_TRUE(WaitOpen(true));
    const platform::Rect list = combo->DropDownPanel()->BoundsRect();
    EXPECT_FALSE(combo->DroppingToBottom());
    EXPECT_LE(list.bottom, combo->EditPartScreenRect().top);
    EXPECT_GE(list.top, work.top);
    Press(VK_ESCAPE);
}

TEST_F(ComboBoxTest, LastUsedEntriesGoOnTopAndTravelInTheSettingsText) {
    TZuComboBoxOptions options = combo->ComboBoxOptions();
    options.Include(cboEnableLastUsedList);
    options.Exclude(cboDropDownPanelHeightAuto);
    combo->SetComboBoxOptions(options);
    combo->SetDropDownHeight(120);
    FocusCombo();
    Press(VK_F4);
    ASSERT_TRUE(WaitOpen(true));
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_RETURN);  // item 1 taken and remembered
    ASSERT_TRUE(WaitOpen(false));
    ASSERT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->FilteredItems(), (std::vector<int>{LastUsedCode(0), 0, 2}));
    EXPECT_EQ(combo->FilteredItemsLastCnt(), 1);

    // Another control of the same kind takes the same size and the same remembered entry.
    auto* other = new TZuComboBox(form, form);
    other->SetBounds(10, 60, 378, 38);
    other->SetComboBoxOptions(options);
    other->Items().SetText(kReaders);
    other->EndLoading();
    other->ApplySettings(combo->GetSettings());
    EXPECT_EQ(other->DropDownHeight(), 120);
    ASSERT_EQ(other->LastUsed().Count(), 1);
    EXPECT_EQ(other->LastUsed()[0].Index, 1);
    EXPECT_EQ(other->FilteredItems(), (std::vector<int>{LastUsedCode(0), 0, 2}));

    // A damaged entry: the size is taken, the error reported.
    EXPECT_THROW(other->ApplySettings(u"\"HandlerVersion=1.0\" \"DataVersion=CB1\" \"DDPH=90\" "
                                      u"\"LUIL='Xbad'\""),
                 EBadSettings);
    EXPECT_EQ(other->DropDownHeight(), 90);
}

TEST_F(ComboBoxTest, TypingFiltersTheOpenList) {
    TZuComboBoxOptions options = combo->ComboBoxOptions();
    options.Include(cboAutoFilter);
    options.Include(cboAutoDropDown);
    options.Exclude(cboImmediateSelectByMoveInList);
    combo->SetComboBoxOptions(options);
    combo->Items().Add(u"SCM Microsystems SCR3310 4");
    FocusCombo();
    Press('S');
    ASSERT_TRUE(WaitOpen(true));
    EXPECT_EQ(combo->FilteredItems(), (std::vector<int>{2, 3}));
    EXPECT_EQ(combo->DropDownPanel()->BoundsRect().Height(), 2 * 17 + 2);
    Press(VK_DOWN);
    Press(VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), -1);  // moving only highlights in this style
    log.clear();
    Press(VK_RETURN);
    ASSERT_TRUE(WaitOpen(false));
    EXPECT_EQ(combo->ItemIndex(), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"close", "change 3"}));
}
