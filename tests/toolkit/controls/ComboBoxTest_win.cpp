// The combo box in a real window, driven by real mouse and keyboard input: opening with the
// button, Alt+Down and F4, Escape closing without a change, arrows moving and selecting, Enter
// and a click taking an entry, a click outside closing, typing selecting the equal item, the wheel
// scrolling a long list, events only for the user's changes and in their order, disabled items
// skipped, and the list kept on the work area near the screen's bottom edge, growing upwards
// from the edit part frame by frame. Auto-completion, the type-ahead of a drop-down list and its
// timeout, auto close-up, the Delete key, the last-used entries (remembered texts, IDs, the
// settings text with its events, a damaged text while the list is open), the size grip, the
// columns of the selected item and copying between lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Form.h"
#include "platform/ScopeExit.h"
#include "platform/Text.h"
#include "tests/platform/WinPump.h"
#include "tests/toolkit/RealInput_win.h"
#include "toolkit/controls/ZuComboBox.h"
#include "toolkit/controls/ZuImBtn.h"
#include "toolkit/controls/ZuStartup.h"
#include "toolkit/core/ZuClasses.h"
#include "toolkit/core/ZuTextEnvironment.h"

using namespace zu;
using namespace std::string_literals;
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
    void Type(const std::string& text) {
        for (char c : text) {
            const SHORT vk = VkKeyScanW(static_cast<wchar_t>(c));
            if (HIBYTE(vk) & 1)
                realinput::KeyChord({VK_SHIFT}, LOBYTE(vk));
            else
                Press(LOBYTE(vk));
        }
    }
    void AddOptions(std::initializer_list<TZuComboBoxOption> add,
                    std::initializer_list<TZuComboBoxOption> remove = {}) {
        TZuComboBoxOptions options = combo->ComboBoxOptions();
        for (TZuComboBoxOption o : add) options.Include(o);
        for (TZuComboBoxOption o : remove) options.Exclude(o);
        combo->SetComboBoxOptions(options);
    }
    std::u16string Item(int i) const { return combo->Items().Strings(i); }
    // Opens the list with F4, moves down to the item's entry and takes it with Enter.
    bool TakeFromList(int item) {
        Press(VK_F4);
        if (!WaitOpen(true)) return false;
        while (combo->HighlightedEntry() != item) {
            const int before = combo->HighlightedEntry();
            Press(VK_DOWN);
            if (combo->HighlightedEntry() == before) return false;
        }
        Press(VK_RETURN);
        return WaitOpen(false);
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

TEST_F(ComboBoxTest, ItemColumnTextReadsAndWritesTheSelectedItemsField) {
    combo->Items().SetText(u"1¦ACS¦USB\r\n2¦OMNIKEY\r\n");
    EXPECT_EQ(combo->ItemColumnText(1), u"");  // nothing selected
    combo->SetItemColumnText(1, u"X");
    EXPECT_EQ(combo->Items().Strings(0), u"1¦ACS¦USB");
    combo->SetItemIndex(0);
    EXPECT_EQ(combo->ItemColumnText(1), u"ACS");
    EXPECT_EQ(combo->ItemColumnText(3), u"");
    combo->SetItemColumnText(2, u"PCI");
    EXPECT_EQ(combo->Items().Strings(0), u"1¦ACS¦PCI");
    EXPECT_EQ(combo->Text(), u"1¦ACS¦PCI");
    EXPECT_EQ(combo->ItemIndex(), 0);
    combo->SetItemIndex(1);
    combo->SetItemColumnText(3, u"CL");
    EXPECT_EQ(combo->Text(), u"2¦OMNIKEY¦¦CL");
    EXPECT_TRUE(log.empty());
}

namespace {

// A plain list of texts, to copy and move to and from.
class TextList : public TCustomZuListControl {
public:
    using TCustomZuListControl::TCustomZuListControl;
    int AddItem(const std::u16string& item, void*) override {
        texts.push_back(item);
        return static_cast<int>(texts.size()) - 1;
    }
    void Clear() override { texts.clear(); }
    void ClearSelection() override { index = -1; }
    void DeleteSelected() override {
        if (index >= 0) texts.erase(texts.begin() + index);
        index = -1;
    }
    void SelectAll() override {}
    void CopySelection(TCustomZuListControl& destination) override { CopyTo(destination); }
    void CopySelection(TCustomZuComboListControl& destination) override { CopyTo(destination); }
    int ItemCount() const override { return static_cast<int>(texts.size()); }
    int ItemIndex() const override { return index; }
    void SetItemIndex(int value) override { index = value; }
    template <class List>
    void CopyTo(List& destination) {
        if (index >= 0) destination.AddItem(texts[static_cast<size_t>(index)], nullptr);
    }
    std::vector<std::u16string> texts;
    int index = -1;
};

}  // namespace

TEST_F(ComboBoxTest, SelectionIsCopiedAndMovedBetweenLists) {
    auto* list = new TextList(form, form);
    auto* other = new TZuComboBox(form, form);
    other->EndLoading();
    combo->CopySelection(*list);  // nothing selected: nothing copied
    EXPECT_TRUE(list->texts.empty());
    combo->SetItemIndex(1);
    combo->CopySelection(*list);
    EXPECT_EQ(list->texts, std::vector<std::u16string>{Item(1)});
    const std::u16string moved = Item(1);
    combo->MoveSelection(*other);
    EXPECT_EQ(other->Items().Text(), moved + u"\r\n");
    EXPECT_EQ(combo->ItemCount(), 2);
    EXPECT_EQ(combo->ItemIndex(), -1);  // the deleted item is not shown any more
    EXPECT_EQ(combo->Text(), u"");
    list->SetItemIndex(0);
    list->MoveSelection(*combo);
    EXPECT_TRUE(list->texts.empty());
    EXPECT_EQ(Item(2), moved);
    combo->SelectAll();
    EXPECT_TRUE(log.empty());
}

TEST_F(ComboBoxTest, KeysOpenMoveTakeAndEscape) {
    combo->SetItemIndex(0);
    FocusCombo();
    realinput::KeyChord({VK_MENU}, VK_DOWN);
    ASSERT_TRUE(WaitOpen(true));
    // Without cboFocusItemOnDropDown the list opens with nothing highlighted: Down goes to the
    // first entry. Moving in the open list selects at once (the standard style).
    EXPECT_EQ(combo->HighlightedEntry(), -1);
    Press(VK_DOWN);
    EXPECT_EQ(combo->HighlightedEntry(), 0);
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
    EXPECT_FALSE(GetWindowLongPtrW(combo->DropDownPanel()->Handle(), GWL_EXSTYLE) &
                 WS_EX_LEFTSCROLLBAR);
    EXPECT_TRUE(GetClassLongPtrW(combo->DropDownPanel()->Handle(), GCL_STYLE) & CS_SAVEBITS);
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
    Type("scm microsystems scl011 contactless reader ");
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
    ASSERT_TRUE(TakeFromList(1));  // taken and remembered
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

namespace {

const std::u16string kHead = u"\"HandlerVersion=1.0\" \"DataVersion=CB1\" ";

// The window's rectangle after every message of an opening (each animation frame is a timer
// message of its own), until it is open and still.
std::vector<RECT> OpeningFrames(TZuComboBox& combo) {
    std::vector<RECT> frames;
    const ULONGLONG end = GetTickCount64() + 20000;
    while (GetTickCount64() < end) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            TCustomZuComboPanel* panel = combo.DropDownPanel();
            if (!panel || !panel->HandleAllocated() || !IsWindowVisible(panel->ExistingHandle()))
                continue;
            RECT r{};
            GetWindowRect(panel->ExistingHandle(), &r);
            if (frames.empty() || !EqualRect(&frames.back(), &r)) frames.push_back(r);
        }
        if (combo.DroppedDown() && !combo.DroppingDownNow()) return frames;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return frames;
}

std::string Describe(const std::vector<RECT>& frames) {
    std::string out;
    for (const RECT& r : frames)
        out += "(" + std::to_string(r.top) + ".." + std::to_string(r.bottom) + ") ";
    return out;
}

}  // namespace

TEST_F(ComboBoxTest, OpeningUpwardsGrowsFromTheEditPartWithoutJumping) {
    // The edit part's bottom 45 px above the work area's: the small first frames would fit below,
    // the whole list (3 rows, 53 px) does not.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    form->SetBounds(100, work.bottom - 200, 480, 200);
    Pump();
    const int shift = work.bottom - 45 - combo->EditPartScreenRect().bottom;
    form->SetBounds(100, work.bottom - 200 + shift, 480, 200);
    Pump();
    ASSERT_EQ(combo->EditPartScreenRect().bottom, work.bottom - 45);
    ASSERT_TRUE(combo->HasOption(cboAnimatedDropDown));
    // The system's combo box animation on for this session only, as it was afterwards.
    BOOL wasOn = FALSE;
    SystemParametersInfoW(SPI_GETCOMBOBOXANIMATION, 0, &wasOn, 0);
    SystemParametersInfoW(SPI_SETCOMBOBOXANIMATION, 0, reinterpret_cast<PVOID>(TRUE), 0);
    const platform::ScopeExit restore([wasOn] {
        SystemParametersInfoW(SPI_SETCOMBOBOXANIMATION, 0,
                              reinterpret_cast<PVOID>(static_cast<intptr_t>(wasOn)), 0);
    });
    FocusCombo();
    size_t framesSeen = 0;
    for (int opening = 0; opening < 5; ++opening) {
        realinput::Key(VK_F4, false);
        realinput::Key(VK_F4, true);
        const std::vector<RECT> frames = OpeningFrames(*combo);
        ASSERT_TRUE(combo->DroppedDown() && !combo->DroppingDownNow()) << Describe(frames);
        EXPECT_FALSE(combo->DroppingToBottom());
        const platform::Rect edit = combo->EditPartScreenRect();
        for (const RECT& r : frames) {
            EXPECT_EQ(r.bottom, edit.top) << "opening " << opening << ": " << Describe(frames);
            EXPECT_EQ(r.left, edit.left) << Describe(frames);
        }
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.back().bottom - frames.back().top, 53) << Describe(frames);
        framesSeen = std::max(framesSeen, frames.size());
        Press(VK_ESCAPE);
        ASSERT_TRUE(WaitOpen(false));
    }
    EXPECT_GE(framesSeen, 2u);  // it did animate
}

TEST_F(ComboBoxTest, ChangingDropDownCountResizesTheOpenList) {
    std::u16string many;
    for (int i = 0; i < 20; ++i)
        many += u"Čtečka " + platform::Utf8ToUtf16(std::to_string(i)) + u"\r\n";
    combo->Items().SetText(many);
    FocusCombo();
    Press(VK_F4);
    ASSERT_TRUE(WaitOpen(true));
    EXPECT_EQ(combo->DropDownPanel()->BoundsRect().Height(), 138);
    combo->SetDropDownCount(4);
    Pump();
    EXPECT_EQ(combo->DropDownPanel()->BoundsRect().Height(), 4 * 17 + 2);
    auto* panel = static_cast<TCustomZuComboBoxPanel*>(combo->DropDownPanel());
    EXPECT_EQ(panel->PageRows(), 4);
    Press(VK_ESCAPE);
}

TEST_F(ComboBoxTest, AutoCompleteCompletesSelectsTheRestAndBackspaceTakesItBack) {
    combo->SetComboBoxPredefinedStyle(ecsStandard);
    FocusCombo();
    log.clear();
    Type("sc");
    const std::u16string completed = u"sc" + Item(2).substr(2);
    EXPECT_EQ(combo->Text(), completed);
    EXPECT_EQ(combo->ItemIndex(), 2);
    // The completed rest is selected, so typing on replaces it.
    EXPECT_EQ(combo->SelStart(), 2);
    EXPECT_EQ(combo->SelLength(), static_cast<int>(completed.size()) - 2);
    EXPECT_EQ(log.back(), "change 2");
    // Backspace deletes the completion and does not complete again.
    Press(VK_BACK);
    EXPECT_EQ(combo->Text(), u"sc");
    Type("m");
    EXPECT_EQ(combo->Text(), u"scm" + Item(2).substr(3));
    EXPECT_EQ(combo->SelStart(), 3);
}

TEST_F(ComboBoxTest, AutoCloseUpClosesOnAnItemTypedWhole) {
    for (bool closeUp : {false, true}) {
        SCOPED_TRACE(closeUp);
        combo->SetComboBoxPredefinedStyle(ecsStandard);
        if (closeUp) AddOptions({cboAutoCloseUp});
        combo->Items().SetText(u"OMNI\r\nOMNIKEY 5021\r\n");
        combo->SetText(u"");
        FocusCombo();
        Press(VK_F4);
        ASSERT_TRUE(WaitOpen(true));
        Type("omn");
        EXPECT_TRUE(combo->DroppedDown());  // "omn" is no whole item
        Type("i");
        EXPECT_EQ(combo->Text(), u"omni");
        EXPECT_EQ(combo->ItemIndex(), 0);
        EXPECT_EQ(WaitOpen(!closeUp), true);
        if (combo->DroppedDown()) Press(VK_ESCAPE);
        ASSERT_TRUE(WaitOpen(false));
    }
}

TEST_F(ComboBoxTest, TypeAheadInADropDownList) {
    struct Case {
        TZuPredefinedComboBoxStyle style;
        bool complete;
        uint32_t timeout;
        const char* keys;           // '.': SearchFilterTimeout passes without a key
        std::vector<int> selected;  // after each key
    } cases[] = {
        // With completion the typed letters make one prefix ...
        {ecsZuveroStandardDropDownList, true, 60000, "brg", {1, 2, 2}},
        // ... that starts again after SearchFilterTimeout without a key.
        {ecsZuveroStandardDropDownList, true, 1500, "br.g", {1, 2, 2, 3}},
        // Without completion the same letter again steps through the items that start with it.
        {ecsStandardDropDownList, false, 60000, "bbba", {1, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Component::Free(combo);
        combo = new TZuComboBox(form, form);  // a fresh typed prefix
        combo->SetBounds(10, 10, 378, 38);
        combo->SetComboBoxPredefinedStyle(c.style);
        AddOptions({}, c.complete ? std::initializer_list<TZuComboBoxOption>{}
                                  : std::initializer_list<TZuComboBoxOption>{cboAutoComplete});
        combo->SetSearchFilterTimeout(c.timeout);
        combo->Items().SetText(u"Alfa\r\nBeta\r\nBravo\r\nGama\r\n");
        combo->EndLoading();
        FocusCombo();
        for (size_t k = 0; k < c.selected.size(); ++k) {
            if (c.keys[k] == '.') {
                const ULONGLONG from = GetTickCount64();
                ASSERT_TRUE(PumpUntil([&] { return GetTickCount64() - from > c.timeout + 100; }));
            } else {
                Type(std::string(1, c.keys[k]));
            }
            EXPECT_EQ(combo->ItemIndex(), c.selected[k]) << "after key " << k;
        }
    }
}

TEST_F(ComboBoxTest, DeleteKeyRemovesTheHighlightedEntryWhenAllowed) {
    AddOptions({cboUserCanDeleteItems, cboEnableLastUsedList});
    std::vector<int> asked;
    bool allow = false;
    combo->OnItemDeleteByUser = [&](Component*, int entry, bool& canDelete) {
        asked.push_back(entry);
        canDelete = allow;
    };
    FocusCombo();
    ASSERT_TRUE(TakeFromList(1));  // taken and remembered
    ASSERT_EQ(combo->LastUsed().Count(), 1);
    Press(VK_F4);
    ASSERT_TRUE(WaitOpen(true));
    Press(VK_DOWN);  // the remembered entry on top
    ASSERT_EQ(combo->HighlightedEntry(), LastUsedCode(0));
    Press(VK_DELETE);  // refused
    EXPECT_EQ(combo->Items().Count(), 3);
    EXPECT_EQ(combo->LastUsed().Count(), 1);
    allow = true;
    Press(VK_DELETE);
    EXPECT_EQ(asked, (std::vector<int>{LastUsedCode(0), LastUsedCode(0)}));
    EXPECT_EQ(combo->Items().Text(),
              u"ACS ACR122U PICC Interface 0\r\nSCM Microsystems SCL011 Contactless Reader 2\r\n");
    // The remembered entry went with its item; moving on to the next entry selected it, and
    // that selection is no choice to remember.
    EXPECT_EQ(combo->FilteredItems(), (std::vector<int>{0, 1}));
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(combo->LastUsed().Count(), 0);
    EXPECT_TRUE(combo->DroppedDown());
    Press(VK_ESCAPE);
}

TEST_F(ComboBoxTest, ARememberedTextThatIsNoItemIsTakenAsItself) {
    AddOptions({cboEnableLastUsedList});
    combo->ApplySettings(kHead + u"\"LUIL='Tgone' 'T" + Item(0) + u"' 'T" + Item(1) + u"' 'T" +
                         Item(2) + u"' 'Tother gone'\"");
    ASSERT_EQ(combo->LastUsed().Count(), 5);
    EXPECT_EQ(combo->LastUsed()[0], (TZuLastUsedEntry{false, u"gone", -1}));
    EXPECT_EQ(combo->LastUsed()[2].Index, 1);
    FocusCombo();
    Press(VK_F4);
    ASSERT_TRUE(WaitOpen(true));
    Press(VK_DOWN);
    ASSERT_EQ(combo->HighlightedEntry(), LastUsedCode(0));
    log.clear();
    Press(VK_RETURN);
    ASSERT_TRUE(WaitOpen(false));
    EXPECT_EQ(combo->Text(), u"gone");
    EXPECT_EQ(combo->ItemIndex(), -1);
    // Still five, none of them empty: the chosen one stays in front, the oldest stays too.
    ASSERT_EQ(combo->LastUsed().Count(), 5);
    EXPECT_EQ(combo->LastUsed()[0], (TZuLastUsedEntry{false, u"gone", -1}));
    EXPECT_EQ(combo->LastUsed()[4], (TZuLastUsedEntry{false, u"other gone", -1}));
    EXPECT_EQ(log, (std::vector<std::string>{"close", "change -1"}));
}

TEST_F(ComboBoxTest, AFailedSettingsTextLeavesTheOpenListInStep) {
    AddOptions({cboEnableLastUsedList});
    combo->ApplySettings(kHead + u"\"LUIL='T" + Item(1) + u"' 'T" + Item(2) + u"'\"");
    ASSERT_EQ(combo->FilteredItems(), (std::vector<int>{LastUsedCode(0), LastUsedCode(1), 0}));
    FocusCombo();
    Press(VK_F4);
    ASSERT_TRUE(WaitOpen(true));
    Press(VK_DOWN);
    Press(VK_DOWN);
    ASSERT_EQ(combo->HighlightedEntry(), LastUsedCode(1));
    // Only the first entry is read before the bad one.
    EXPECT_THROW(combo->ApplySettings(kHead + u"\"LUIL='T" + Item(0) + u"' 'Xbad'\""),
                 EBadSettings);
    ASSERT_EQ(combo->LastUsed().Count(), 1);
    EXPECT_EQ(combo->LastUsed()[0].Index, 0);
    EXPECT_EQ(combo->FilteredItems(), (std::vector<int>{LastUsedCode(0), 1, 2}));
    const int highlighted = combo->HighlightedEntry();
    EXPECT_EQ(highlighted, 1);
    Press(VK_RETURN);
    ASSERT_TRUE(WaitOpen(false));
    EXPECT_EQ(combo->ItemIndex(), highlighted);
}

TEST_F(ComboBoxTest, SettingsTextCarriesIDsAndUserDataThroughTheEvents) {
    AddOptions({cboEnableLastUsedList, cboSaveDataInSettings}, {cboDropDownPanelHeightAuto});
    combo->SetDropDownHeight(100);
    combo->OnGetItemIDByIndex = [](Component*, int index, std::u16string& id) {
        if (index == 1) id = u"R1";
    };
    combo->OnGetItemIDByText = [](Component*, const std::u16string& text, std::u16string& id) {
        if (text.rfind(u"SCM", 0) == 0) id = u"scm";
    };
    combo->OnSaveDataToSettings = [](Component*, int index, bool& canSave, std::u16string& data) {
        canSave = index != 1;
        data = u"u" + platform::Utf8ToUtf16(std::to_string(index));
    };
    FocusCombo();
    for (int item : {1, 2, 0}) {
        combo->SetItemIndex(-1);
        ASSERT_TRUE(TakeFromList(item)) << item;
    }
    EXPECT_EQ(
        combo->LastUsed().Entries(),
        (std::vector<TZuLastUsedEntry>{{false, Item(0), 0}, {true, u"scm", 2}, {true, u"R1", 1}}));
    TZuComboSettings written;
    ParseComboSettings(combo->GetSettings(), written);
    EXPECT_EQ(written.DDPH, u"*100.000000000"s);
    EXPECT_EQ(written.LastUsed, (std::vector<TZuLastUsedEntry>{
                                    {false, Item(0), -1}, {true, u"scm", -1}, {true, u"R1", -1}}));
    EXPECT_EQ(written.Data, (std::vector<TZuComboDataElement>{{Item(0), u"u0"}, {Item(2), u"u2"}}));

    // Read by another control from a literal text: items from "DATA" as its handler allows,
    // the IDs resolved by its handler.
    auto* other = new TZuComboBox(form, form);
    other->SetBounds(10, 60, 378, 38);
    other->SetComboBoxOptions(combo->ComboBoxOptions());
    other->Items().SetText(u"old\r\n");
    other->EndLoading();
    std::vector<std::u16string> loads;
    other->OnLoadDataFromSettings = [&](Component*, int index, bool& canLoad,
                                        const std::u16string& data) {
        loads.push_back(platform::Utf8ToUtf16(std::to_string(index)) + u":" + data);
        canLoad = data != u"no";
    };
    other->OnGetItemIndexByID = [](Component* sender, const std::u16string& id, int& index) {
        if (id == u"scm") index = static_cast<TZuComboBox*>(sender)->Items().IndexOf(u"SCM");
    };
    int changes = 0;
    other->Items().OnChange = [&](TCustomZuComboBoxStrings&) { ++changes; };
    other->ApplySettings(kHead +
                         u"\"DDPH=*90.000000000\" \"DDPW=300\" \"LUIL='Tacs' 'Iscm' 'IR1'\" "
                         u"\"DATA='ACS%00a' 'refused%00no' 'SCM%00' 'Mifare'\"");
    EXPECT_EQ(changes, 1);  // the items were loaded in one update
    EXPECT_EQ(loads, (std::vector<std::u16string>{u"0:a", u"1:no", u"1:", u"2:"}));
    EXPECT_EQ(other->Items().Text(), u"ACS\r\nSCM\r\nMifare\r\n");
    EXPECT_EQ(other->DropDownHeight(), 90);
    EXPECT_EQ(
        other->LastUsed().Entries(),
        (std::vector<TZuLastUsedEntry>{{false, u"acs", 0}, {true, u"scm", 1}, {true, u"R1", -1}}));
    // The ID entry without an item is not shown; the items no entry references follow.
    EXPECT_EQ(other->FilteredItems(), (std::vector<int>{LastUsedCode(0), 1, 2}));
}

TEST_F(ComboBoxTest, TheSizeGripSizesAListWhoseHeightIsNotAutomatic) {
    FocusCombo();
    Press(VK_F4);
    ASSERT_TRUE(WaitOpen(true));
    // Automatic sizes: no grip, the rows fill the window.
    EXPECT_EQ(combo->DropDownPanel()->ClientRect().Height(),
              combo->DropDownPanel()->BoundsRect().Height() - 2);
    Press(VK_ESCAPE);
    ASSERT_TRUE(WaitOpen(false));

    AddOptions({}, {cboDropDownPanelHeightAuto});
    combo->SetDropDownHeight(100);
    Press(VK_F4);
    ASSERT_TRUE(WaitOpen(true));
    TCustomZuComboPanel* panel = combo->DropDownPanel();
    const int strip = GetSystemMetrics(SM_CYHSCROLL);
    EXPECT_EQ(panel->ClientRect().Height(), 100 - 2 - strip);
    RECT w{};
    GetWindowRect(panel->Handle(), &w);
    const int width = w.right - w.left;
    const POINT grip{w.right - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2, w.bottom - 1 - strip / 2};
    realinput::MoveMouseTo(grip.x, grip.y);
    Pump();
    realinput::MouseButton(MOUSEEVENTF_LEFTDOWN);
    Pump();
    for (int dy = 10; dy <= 40; dy += 10) {
        realinput::MoveMouseTo(grip.x - 30, grip.y + dy);
        EXPECT_TRUE(PumpUntil([&] { return panel->BoundsRect().Height() == 100 + dy; }))
            << "height " << panel->BoundsRect().Height() << " for " << dy;
    }
    realinput::MouseButton(MOUSEEVENTF_LEFTUP);
    Pump();
    // Sizing chose nothing; the new height is the list's, its width stays automatic.
    EXPECT_TRUE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->DropDownHeight(), 140);
    EXPECT_EQ(combo->DropDownWidth(), width);
    EXPECT_EQ(panel->BoundsRect().Height(), 140);
    EXPECT_EQ(panel->BoundsRect().Width(), width);
    Press(VK_ESCAPE);
    ASSERT_TRUE(WaitOpen(false));
    Press(VK_F4);
    ASSERT_TRUE(WaitOpen(true));
    EXPECT_EQ(combo->DropDownPanel()->BoundsRect().Height(), 140);
    Press(VK_ESCAPE);
}

TEST_F(ComboBoxTest, AControlReadingRightToLeftHasTheScrollBarOnTheLeft) {
    std::u16string many;
    for (int i = 0; i < 20; ++i)
        many += u"Reader " + platform::Utf8ToUtf16(std::to_string(i)) + u"\r\n";
    combo->Items().SetText(many);
    const HWND field = combo->Handle();
    SetWindowLongPtrW(field, GWL_EXSTYLE, GetWindowLongPtrW(field, GWL_EXSTYLE) | WS_EX_RTLREADING);
    FocusCombo();
    Press(VK_F4);
    ASSERT_TRUE(WaitOpen(true));
    const HWND list = combo->DropDownPanel()->Handle();
    EXPECT_TRUE(GetWindowLongPtrW(list, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR);
    // The rows start right of the scroll bar.
    POINT origin{0, 0};
    ClientToScreen(list, &origin);
    RECT window{};
    GetWindowRect(list, &window);
    EXPECT_GE(origin.x - window.left, GetSystemMetrics(SM_CXVSCROLL));
    Press(VK_ESCAPE);
}

TEST_F(ComboBoxTest, TheBestMatchScrollsOnlyWithTopIndexToBest) {
    std::u16string many;
    for (int i = 0; i < 60; ++i)
        many += u"Reader " + platform::Utf8ToUtf16(std::to_string(100 + i)) + u"\r\n";
    for (bool toBest : {false, true}) {
        SCOPED_TRACE(toBest);
        combo->SetComboBoxPredefinedStyle(ecsZuveroStandard);
        if (!toBest) AddOptions({}, {cboTopIndexToBest});
        combo->Items().SetText(many);
        combo->SetText(u"");
        FocusCombo();
        Press(VK_F4);
        ASSERT_TRUE(WaitOpen(true));
        auto* panel = static_cast<TCustomZuComboBoxPanel*>(combo->DropDownPanel());
        Type("reader 140");
        EXPECT_EQ(combo->HighlightedEntry(), 40);
        EXPECT_EQ(combo->ItemIndex(), 40);
        EXPECT_EQ(panel->TopIndex(), toBest ? 40 : 0);
        Press(VK_ESCAPE);
        ASSERT_TRUE(WaitOpen(false));
    }
}

TEST_F(ComboBoxTest, TheCurrentTextIsAddedOnlyWhenTheUserMayAddItems) {
    FocusCombo();
    Type("new reader");
    // Without cboUserCanAddItems neither adds an item.
    combo->AddCurrentTextAsLastUsed();
    combo->AddSelectedAsLastUsed();
    EXPECT_EQ(combo->ItemCount(), 3);
    EXPECT_EQ(combo->LastUsed().Count(), 0);
    // With it AddSelectedAsLastUsed adds and remembers even without the last-used list.
    AddOptions({cboUserCanAddItems});
    combo->AddSelectedAsLastUsed();
    ASSERT_EQ(combo->ItemCount(), 4);
    EXPECT_EQ(Item(3), u"new reader");
    EXPECT_EQ(combo->ItemIndex(), 3);
    EXPECT_EQ(combo->LastUsed().Entries(),
              (std::vector<TZuLastUsedEntry>{{false, u"new reader", 3}}));
    // Enter with cboAutoInsertItem appends the text as typed, also when an item equals it.
    AddOptions({cboAutoInsertItem, cboEnableLastUsedList});
    combo->SetText(u"");
    Type("new reader");
    Press(VK_RETURN);
    ASSERT_EQ(combo->ItemCount(), 5);
    EXPECT_EQ(Item(4), u"new reader");
    EXPECT_EQ(combo->ItemIndex(), 4);
    EXPECT_EQ(combo->LastUsed()[0], (TZuLastUsedEntry{false, u"new reader", 4}));
}

TEST_F(ComboBoxTest, OpeningOnARememberedEntryKeepsItsItemSelected) {
    combo->SetComboBoxPredefinedStyle(ecsStandard);
    AddOptions({cboEnableLastUsedList});
    FocusCombo();
    ASSERT_TRUE(TakeFromList(1));
    ASSERT_EQ(combo->FilteredItems().front(), LastUsedCode(0));
    log.clear();
    // The best match of the selected item's text is its remembered entry on top.
    Press(VK_F4);
    ASSERT_TRUE(WaitOpen(true));
    EXPECT_EQ(combo->HighlightedEntry(), LastUsedCode(0));
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), Item(1));
    EXPECT_EQ(log, std::vector<std::string>{"drop"});
    Press(VK_ESCAPE);
}

namespace {

BOOL CALLBACK FindShownHint(HWND w, LPARAM out) {
    wchar_t name[32];
    if (GetClassNameW(w, name, 32) && std::wstring(name) == L"THintWindow" && IsWindowVisible(w)) {
        *reinterpret_cast<HWND*>(out) = w;
        return FALSE;
    }
    return TRUE;
}

// The platform's hint window of this process while it is shown (nullptr otherwise).
HWND ShownHintWindow() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindShownHint, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::u16string WindowTextOf(HWND w) {
    wchar_t text[512];
    const int n = GetWindowTextW(w, text, 512);
    return std::u16string(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(n));
}

}  // namespace

// The hint (with the chosen entry) shows with the pointer over the edit field, its button and its
// title, as for any control: the button has no hint of its own.
TEST_F(ComboBoxTest, HintShowsOverTheFieldTheButtonAndTheTitle) {
    combo->SetHint(u"Z vybrané čtečky karet se budou číst data");
    combo->SetItemIndex(1);
    RECT whole{};
    GetWindowRect(combo->Handle(), &whole);
    const struct {
        const char* part;
        POINT at;
    } parts[] = {
        {"field", {whole.left + 60, whole.bottom - 8}},
        {"button", ButtonOnScreen()},
        {"title", {whole.left + 30, whole.top + 6}},
    };
    for (const auto& p : parts) {
        SCOPED_TRACE(p.part);
        realinput::MoveMouseTo(0, 0);
        ASSERT_TRUE(PumpUntil([] { return ShownHintWindow() == nullptr; }));
        realinput::MoveMouseTo(p.at.x - 2, p.at.y);
        realinput::MoveMouseTo(p.at.x, p.at.y);
        std::u16string seen;
        EXPECT_TRUE(PumpUntil([&] {
            HWND hint = ShownHintWindow();
            seen = hint ? WindowTextOf(hint) : u"";
            return !seen.empty();
        })) << "no hint at "
            << p.at.x << "," << p.at.y;
        EXPECT_EQ(platform::Utf16ToUtf8(seen),
                  "Z vybrané čtečky karet se budou číst data\r\n[Čtečka karet OMNIKEY 5021-CL 1]");
    }
    realinput::MoveMouseTo(0, 0);
}
