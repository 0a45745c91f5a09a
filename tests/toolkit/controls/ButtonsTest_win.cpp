// Image buttons, check boxes and radio buttons in a real window, driven by real mouse and
// keyboard input: the events and their order, presses that do not count, Space, Enter and
// Escape, accelerators, the drop-down menu from the keyboard, links in captions, the check-box
// menu, the own menus from the right button, the repeat of a held timer button, Tab order, arrow
// keys in a radio group, read-only and disabled controls, and automatic height.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Form.h"
#include "platform/Menu.h"
#include "tests/platform/WinPump.h"
#include "tests/toolkit/RealInput_win.h"
#include "tests/toolkit/TestWindows_win.h"
#include "toolkit/controls/ZuCheckBox.h"
#include "toolkit/controls/ZuImBtn.h"
#include "toolkit/controls/ZuRadioButton.h"
#include "toolkit/controls/ZuStartup.h"
#include "toolkit/core/ZuTextEnvironment.h"

using namespace zu;
using platform::Component;

namespace {

class ButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ToolkitStartup();
        GetCore().OverrideDPI(96);
        InstallTextEnvironment();
        form = new platform::Form(nullptr, u"TButtonsTestForm");
        form->SetBorderStyle(platform::BorderStyle::None);
        form->SetBounds(100, 100, 420, 240);
        button = Make<TZuImBtn>(10, 10, 75, 25);
        button->SetCaption(u"Obnov seznam");
        button->SetImageIndex(418);
        check = Make<TZuCheckBox>(10, 50, 200, 17);
        check->SetCaption(u"Zvuk po přečtení");
        check->SetAutoSizeType(asVertical);  // keeps its width: an empty area right of the text
        radio1 = Make<TZuRadioButton>(10, 80, 150, 17);
        radio1->SetCaption(u"binární");
        radio2 = Make<TZuRadioButton>(10, 100, 150, 17);
        radio2->SetCaption(u"dekadický");
        spin = Make<TTimerZuImBtn>(300, 10, 17, 21);
        spin->SetTimeBtnState(tbAllowTimer);
        tall = Make<TZuCheckBox>(10, 130, 150, 60);
        tall->SetAutoSizeType(asVertical);
        tall->SetCaption(u"Jeden řádek");
        okButton = Make<TZuImBtn>(300, 200, 75, 25);
        okButton->SetCaption(u"OK");
        okButton->SetOptions(aiboDefault | aiboWordWrap);
        okButton->SetModalResult(1);
        cancelButton = Make<TZuImBtn>(200, 200, 75, 25);
        cancelButton->SetCaption(u"Storno");
        cancelButton->SetOptions(aiboCancel | aiboWordWrap);
        cancelButton->SetModalResult(2);
        Log(button, "button");
        Log(okButton, "ok");
        Log(cancelButton, "cancel");
        for (auto* c : std::vector<TCustomZuRadioCheckControl*>{check, radio1, radio2}) {
            const std::string name = c == check ? "check" : c == radio1 ? "radio1" : "radio2";
            c->OnClick = [this, name](Component*) { log.push_back(name + " click"); };
            c->OnChange = [this, name](Component*) { log.push_back(name + " change"); };
        }
        form->Show();
        SetForegroundWindow(form->Handle());
        Pump();
        Park();
    }
    void TearDown() override {
        platform::SetHintWindowClass(nullptr);
        Component::Free(form);
        Pump();
    }
    template <class T>
    T* Make(int x, int y, int w, int h) {
        T* c = new T(form, form);
        c->SetBounds(x, y, w, h);
        c->EndLoading();
        return c;
    }
    void Log(TCustomZuImBtn* b, const std::string& name) {
        b->OnClick = [this, name](Component*) { log.push_back(name + " click"); };
        b->OnPress = [this, name](Component*) { log.push_back(name + " press"); };
    }
    void Park() { MoveTo(form, 410, 5); }
    void MoveTo(platform::Window* w, int x, int y) {
        const POINT p = realinput::OnScreen(w->Handle(), x, y);
        realinput::MoveMouseTo(p.x, p.y);
        Pump();
    }
    void ClickOn(platform::Window* w, int x, int y) {
        MoveTo(w, x, y);
        realinput::MouseButton(MOUSEEVENTF_LEFTDOWN);
        realinput::MouseButton(MOUSEEVENTF_LEFTUP);
        PumpUntil([] { return false; }, 150);
    }
    void Press(WORD vk, std::initializer_list<WORD> modifiers = {}) {
        realinput::KeyChord(modifiers, vk);
        PumpUntil([] { return false; }, 100);
    }
    HWND Focus() const { return GetFocus(); }

    platform::Form* form = nullptr;
    TZuImBtn* button = nullptr;
    TZuImBtn* okButton = nullptr;
    TZuImBtn* cancelButton = nullptr;
    TZuCheckBox* check = nullptr;
    TZuRadioButton* radio1 = nullptr;
    TZuRadioButton* radio2 = nullptr;
    TZuCheckBox* tall = nullptr;
    TTimerZuImBtn* spin = nullptr;
    std::vector<std::string> log;
};

using Events = std::vector<std::string>;

std::string Narrow(const std::u16string& s) {
    return std::string(s.begin(), s.end());
}

// The user in front of the menus: while it lives, every popup menu that shows is read (the
// enabled state of each item) and answered with the keys of `answer` (Escape unless told).
class MenuUser {
public:
    explicit MenuUser(std::vector<WORD> answer = {VK_ESCAPE}) : answer_(std::move(answer)) {
        thread_ = std::thread([this] { Run(); });
    }
    ~MenuUser() {
        stop_ = true;
        thread_.join();
    }
    int Shown() const { return shown_; }
    // The items' enabled states of the last menu shown.
    std::vector<bool> Enabled() const {
        stop_ = true;  // read after the menu is gone: the thread is done with it
        return enabled_;
    }

private:
    void Run() {
        HWND last = nullptr;
        while (!stop_) {
            HWND menu = realinput::ShownMenu();
            if (menu && menu != last) {
                last = menu;
                auto* items = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
                std::vector<bool> enabled;
                for (int i = 0; items && i < GetMenuItemCount(items); ++i)
                    enabled.push_back(!(GetMenuState(items, static_cast<UINT>(i), MF_BYPOSITION) &
                                        (MF_GRAYED | MF_DISABLED)));
                enabled_ = enabled;
                ++shown_;
                Sleep(100);  // let the menu settle into its loop
                for (WORD key : answer_) realinput::KeyChord({}, key);
            }
            if (!menu) last = nullptr;
            Sleep(20);
        }
    }
    std::vector<WORD> answer_;
    mutable std::atomic<bool> stop_{false};
    std::atomic<int> shown_{0};
    std::vector<bool> enabled_;
    std::thread thread_;
};

}  // namespace

TEST_F(ButtonsTest, AClickFiresOnClickThenOnPressAndADraggedOffPressNothing) {
    ClickOn(button, 30, 12);
    EXPECT_EQ(log, (Events{"button click", "button press"}));
    EXPECT_EQ(Focus(), button->Handle());
    log.clear();
    MoveTo(button, 30, 12);
    realinput::MouseButton(MOUSEEVENTF_LEFTDOWN);
    PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(button->States() & aibsWholePressed);
    MoveTo(form, 200, 150);
    realinput::MouseButton(MOUSEEVENTF_LEFTUP);
    PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(button->States() & aibsWholePressed);
}

TEST_F(ButtonsTest, SpacePressesOnKeyDownAndEnterOnlyTheFocusedOrTheDefaultButton) {
    button->SetFocus();
    Pump();
    Press(VK_SPACE);
    EXPECT_EQ(log, (Events{"button press"}));
    log.clear();
    Press(VK_RETURN);  // the focused button is the active one
    EXPECT_EQ(log, (Events{"button press"}));
    EXPECT_EQ(form->ModalResult(), 0);
    log.clear();
    check->SetFocus();
    Pump();
    Press(VK_RETURN);  // the focus is on no button: the default one
    EXPECT_EQ(log, (Events{"ok press"}));
    EXPECT_EQ(form->ModalResult(), 1);
    log.clear();
    Press(VK_ESCAPE);
    EXPECT_EQ(log, (Events{"cancel press"}));
    EXPECT_EQ(form->ModalResult(), 2);
}

TEST_F(ButtonsTest, ModalResultGivesTheDefaultImage) {
    EXPECT_EQ(okButton->ImageIndex(), 96);
    okButton->SetModalResult(2);
    EXPECT_EQ(okButton->ImageIndex(), 95);
    okButton->SetModalResult(0);
    EXPECT_EQ(okButton->ImageIndex(), -1);
}

TEST_F(ButtonsTest, AHeldTimerButtonRepeatsUntilReleased) {
    TTimerZuImBtn* spin = this->spin;
    int presses = 0;
    spin->OnPress = [&](Component*) { ++presses; };
    MoveTo(spin, 8, 10);
    realinput::MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpUntil([&] { return presses >= 3; }, 5000));
    EXPECT_TRUE(spin->Repeating());
    realinput::MouseButton(MOUSEEVENTF_LEFTUP);
    PumpUntil([&] { return !spin->Repeating(); }, 2000);
    const int held = presses;
    PumpUntil([] { return false; }, 400);
    EXPECT_EQ(presses, held) << "the repeat stops with the release";
    EXPECT_FALSE(spin->Repeating());
}

TEST_F(ButtonsTest, CheckBoxTogglesOnGlyphAndCaptionOnlyAndCodeFiresNothing) {
    ClickOn(check, 6, 8);  // the glyph
    EXPECT_TRUE(check->Checked());
    EXPECT_EQ(log, (Events{"check click", "check change"}));
    log.clear();
    ClickOn(check, 40, 8);  // the caption text
    EXPECT_FALSE(check->Checked());
    ClickOn(check, 195, 8);  // the empty rest of the control
    EXPECT_FALSE(check->Checked());
    EXPECT_EQ(log, (Events{"check click", "check change"}));
    log.clear();
    MoveTo(check, 6, 8);  // a double click: each of its clicks toggles
    for (int i = 0; i < 2; ++i) {
        realinput::MouseButton(MOUSEEVENTF_LEFTDOWN);
        realinput::MouseButton(MOUSEEVENTF_LEFTUP);
    }
    PumpUntil([] { return false; }, 150);
    EXPECT_FALSE(check->Checked());
    EXPECT_EQ(log.size(), 4u);
    log.clear();
    Press(VK_SPACE);
    EXPECT_TRUE(check->Checked());
    check->SetChecked(false);
    check->SetState(acbGrayed);
    EXPECT_EQ(log, (Events{"check click", "check change"}));
    ClickOn(check, 6, 8);
    EXPECT_EQ(check->State(), acbUnchecked) << "a grayed box clicked becomes unchecked";
}

TEST_F(ButtonsTest, ReadOnlyAndDisabledBoxesKeepTheirState) {
    check->SetReadOnly(true);
    ClickOn(check, 6, 8);
    EXPECT_FALSE(check->Checked());
    EXPECT_TRUE(log.empty());
    check->SetReadOnly(false);
    check->SetEnabled(false);
    ClickOn(check, 6, 8);
    EXPECT_FALSE(check->Checked());
    EXPECT_TRUE(log.empty());
}

TEST_F(ButtonsTest, RadioButtonsCheckOneOfTheGroupAndArrowsMoveWithinIt) {
    ClickOn(radio1, 6, 8);
    EXPECT_TRUE(radio1->Checked());
    EXPECT_EQ(log, (Events{"radio1 click", "radio1 change"}));
    log.clear();
    ClickOn(radio1, 6, 8);  // again: the events again, the same state
    EXPECT_EQ(log, (Events{"radio1 click", "radio1 change"}));
    log.clear();
    Press(VK_DOWN);
    EXPECT_TRUE(radio2->Checked());
    EXPECT_FALSE(radio1->Checked());
    EXPECT_EQ(Focus(), radio2->Handle());
    EXPECT_EQ(log, (Events{"radio2 click", "radio2 change"}));
    Press(VK_UP);
    EXPECT_TRUE(radio1->Checked());
    radio2->SetChecked(true);  // from code: the group follows, no events
    EXPECT_FALSE(radio1->Checked());
}

TEST_F(ButtonsTest, TabAndShiftTabFollowTheTabStops) {
    button->SetFocus();
    Pump();
    Press(VK_TAB);
    EXPECT_EQ(Focus(), check->Handle());
    Press(VK_TAB);
    EXPECT_EQ(Focus(), radio1->Handle());
    Press(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(Focus(), check->Handle());
    Press(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(Focus(), button->Handle());
}

TEST_F(ButtonsTest, CheckBoxTakesTheHeightOfItsCaption) {
    TZuCheckBox* box = tall;
    PumpUntil([&] { return box->ClientRect().Height() != 60; }, 3000);
    const int line = box->CaptionInfo().CaptionText().FirstLineHeight();
    EXPECT_EQ(box->ClientRect().Height(), std::max(4 + line, 4 + 13));
    EXPECT_EQ(box->ClientRect().Width(), 150);
    // A caption too long for the width wraps, and the box takes both lines.
    box->SetCaption(u"spouštět automaticky po startu systému Windows, hned po přihlášení");
    box->SetBounds(10, 130, 298, 19);
    box->SizeToCaption();
    EXPECT_EQ(box->ClientRect().Width(), 298);
    EXPECT_GT(box->ClientRect().Height(), 4 + line + line / 2);
}

// A link in the caption of a button or a box: the hand over it with enter and exit, the link as
// the hint (as OnAnchorHint leaves it), and a release on it reports the link and nothing else.
TEST_F(ButtonsTest, LinksInCaptionsOfButtonsAndBoxes) {
    TRecordingHintWindow::Shown.clear();
    platform::SetHintWindowClass([] { return std::make_unique<TRecordingHintWindow>(); });
    button->SetBounds(10, 10, 220, 25);
    const std::u16string caption = u"Více na <a href=\"example.org/ctecky\">webu</a>";
    struct Case {
        TZuBaseControl* control;
        TZuAnchorEvents* events;
        std::function<TZuCaptionedComponentCaption&()> captionInfo;
        std::function<std::u16string()> hotURL;
    };
    button->SetCaption(caption);
    check->SetCaption(caption);
    const Case cases[] = {{button, button, [this]() -> auto& {return button->CaptionInfo();
}
, [this] { return button->HotURL(); }
}
, {check, check, [this]() -> auto& {return check->CaptionInfo();
}
, [this] { return check->HotURL(); }
}
,
}
;
for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.control->ClassName()));
    log.clear();
    TRecordingHintWindow::Shown.clear();
    c.events->OnAnchorEnter = [&](Component*, const std::u16string& u) {
        log.push_back("enter " + Narrow(u));
    };
    c.events->OnAnchorExit = [&](Component*, const std::u16string& u) {
        log.push_back("exit " + Narrow(u));
    };
    c.events->OnAnchorClick = [&](Component*, const std::u16string& u) {
        log.push_back("link " + Narrow(u));
    };
    c.events->OnAnchorHint = [](Component*, std::u16string& u) { u = u"Otevře " + u; };
    c.control->Repaint();
    const int h = c.control->ClientRect().Height();
    int x = -1, y = -1;
    for (int yy = 0; yy < h && x < 0; ++yy)
        for (int xx = 0; xx < c.control->ClientRect().Width() && x < 0; ++xx) {
            std::u16string url;
            if (c.captionInfo().IsAnchor({xx, yy}, url)) x = xx + 2, y = yy;
        }
    ASSERT_GT(x, 0) << "no link found in the caption";
    MoveTo(c.control, x, y);
    MoveTo(c.control, x + 1, y);
    ASSERT_TRUE(PumpUntil([&] { return log.size() == 1; })) << log.size();
    EXPECT_EQ(c.hotURL(), u"example.org/ctecky");
    EXPECT_EQ(c.control->GetCursor(), platform::Cursor::HandPoint);
    ASSERT_TRUE(PumpUntil([] { return !TRecordingHintWindow::Shown.empty(); }));
    EXPECT_EQ(TRecordingHintWindow::Shown.back(), u"Otevře example.org/ctecky");
    realinput::MouseButton(MOUSEEVENTF_LEFTDOWN);
    realinput::MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return log.size() == 2; }));
    Park();
    ASSERT_TRUE(PumpUntil([&] { return log.size() == 3; }));
    EXPECT_EQ(log, (Events{"enter example.org/ctecky", "link example.org/ctecky",
                           "exit example.org/ctecky"}));
    EXPECT_EQ(c.control->GetCursor(), platform::Cursor::Default);
}
EXPECT_FALSE(check->Checked()) << "a link is no click on the box";
}

// Alt with an accelerator of either caption presses the button; Alt with Shift is another chord,
// and a read-only button is not pressed. Boxes take exactly Alt too.
TEST_F(ButtonsTest, AcceleratorsTakeExactlyAltOnEitherCaption) {
    // Marked-up captions: a doubled ampersand marks the accelerator.
    button->SetCaption(u"&&Obnov seznam");
    button->SetCaption2(u"&&Znovu");
    check->SetCaption(u"&&Hlasitě");
    struct Case {
        const char* what;
        std::vector<WORD> modifiers;
        WORD key;
        bool readOnly;
        Events expected;
    };
    const Case cases[] = {
        {"Alt and the main caption's key", {VK_MENU}, 'O', false, {"button press"}},
        {"Alt and the second caption's key", {VK_MENU}, 'Z', false, {"button press"}},
        {"Alt with Shift", {VK_MENU, VK_SHIFT}, 'O', false, {}},
        {"Alt with Ctrl", {VK_CONTROL, VK_MENU}, 'Z', false, {}},
        {"read-only", {VK_MENU}, 'O', true, {}},
        {"a box with Alt and Shift", {VK_MENU, VK_SHIFT}, 'H', false, {}},
        {"a box with Alt", {VK_MENU}, 'H', false, {"check click", "check change"}},
    };
    for (const Case& c : cases) {
        log.clear();
        button->SetReadOnly(c.readOnly);
        okButton->SetFocus();
        Pump();
        for (WORD m : c.modifiers) realinput::Key(m, false);
        realinput::Key(c.key, false);
        realinput::Key(c.key, true);
        for (auto m = c.modifiers.rbegin(); m != c.modifiers.rend(); ++m) realinput::Key(*m, true);
        // Until the keys have all arrived (the press, when it comes, comes before Alt's release).
        PumpUntil([] { return (GetAsyncKeyState(VK_MENU) & 0x8000) == 0; }, 2000);
        PumpUntil([&] { return log.size() >= c.expected.size() && !c.expected.empty(); }, 300);
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

// Down on a focused drop-down button and Alt+Down on any focused button open its menu; Down on
// a plain button does not.
TEST_F(ButtonsTest, DownAndAltDownOpenTheDropDownMenu) {
    platform::PopupMenu menu(nullptr);
    platform::MenuItem item;
    item.Caption = u"Obnovit";
    menu.Items.push_back(item);
    auto* drop = Make<TZuImBtn>(100, 200, 75, 25);
    drop->SetCaption(u"Více");
    drop->SetBtnStyle(absDropDown);
    drop->SetDropDownMenu(&menu);
    button->SetDropDownMenu(&menu);
    int before = 0, after = 0;
    for (TZuImBtn* b : {drop, button}) {
        b->OnBeforeDropDownPopup = [&](Component*) { ++before; };
        b->OnAfterDropDownPopup = [&](Component*) { ++after; };
    }
    struct Case {
        const char* what;
        TZuImBtn* focused;
        std::vector<WORD> modifiers;
        int opens;
    };
    const Case cases[] = {
        {"Down on the drop-down button", drop, {}, 1},
        {"Down on a plain button", button, {}, 0},
        {"Alt+Down on a plain button", button, {VK_MENU}, 1},
        {"Alt+Down on the drop-down button", drop, {VK_MENU}, 1},
    };
    for (const Case& c : cases) {
        before = after = 0;
        MenuUser user;
        c.focused->SetFocus();
        Pump();
        for (WORD m : c.modifiers) realinput::Key(m, false);
        realinput::KeyChord({}, VK_DOWN);
        for (WORD m : c.modifiers) realinput::Key(m, true);
        PumpUntil([&] { return after >= 1; }, c.opens ? 20000 : 400);
        PumpUntil([] { return false; }, 100);
        EXPECT_EQ(before, c.opens) << c.what;
        EXPECT_EQ(after, c.opens) << c.what;
        EXPECT_EQ(user.Shown(), c.opens) << c.what;
        EXPECT_FALSE(c.focused->States() & (aibsMenuPoppedUp | aibsDropMarkPressed)) << c.what;
    }
    button->SetDropDownMenu(nullptr);
    drop->SetDropDownMenu(nullptr);
}

// The key or click that closes the drop-down menu closes the button's menu state at once: the
// chosen command (which may open a dialog) and OnAfterDropDownPopup find the button released.
TEST_F(ButtonsTest, TheKeyThatClosesTheDropDownMenuReleasesTheButtonFirst) {
    constexpr uint32_t kMenuUp = aibsMenuPoppedUp | aibsDropMarkPressed;
    auto* drop = Make<TZuImBtn>(100, 200, 75, 25);
    drop->SetCaption(u"Více");
    drop->SetBtnStyle(absDropDown);
    std::vector<std::string> seen;
    auto state = [drop] { return drop->States() & kMenuUp ? "up" : "released"; };
    platform::PopupMenu menu(nullptr);
    platform::MenuItem item;
    item.Caption = u"Obnovit";
    item.OnClick = [&](Component*) { seen.push_back(std::string("command ") + state()); };
    menu.Items.push_back(item);
    drop->SetDropDownMenu(&menu);
    drop->OnBeforeDropDownPopup = [&](Component*) {
        seen.push_back(std::string("before ") + state());
    };
    drop->OnAfterDropDownPopup = [&](Component*) {
        seen.push_back(std::string("after ") + state());
    };
    const struct {
        const char* what;
        std::vector<WORD> answer;
        std::vector<std::string> want;
    } cases[] = {
        {"Enter on the item",
         {VK_DOWN, VK_RETURN},
         {"before up", "command released", "after released"}},
        {"Escape", {VK_ESCAPE}, {"before up", "after released"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        drop->SetFocus();
        Pump();
        MenuUser user(c.answer);
        realinput::KeyChord({}, VK_DOWN);
        EXPECT_TRUE(PumpUntil([&] { return seen.size() >= c.want.size(); }))
            << ::testing::PrintToString(seen);
        PumpUntil([] { return false; }, 100);
        EXPECT_EQ(seen, c.want);
        EXPECT_FALSE(drop->States() & kMenuUp);
    }
    drop->SetDropDownMenu(nullptr);
}

TEST_F(ButtonsTest, ATimerButtonThatCannotHaveFocusLeavesTheFocusWhereItIs) {
    int presses = 0;
    spin->OnPress = [&](Component*) { ++presses; };
    spin->SetTimeBtnState(tbCannotHaveFocus);
    check->SetFocus();
    Pump();
    ClickOn(spin, 8, 10);
    ASSERT_TRUE(PumpUntil([&] { return presses == 1; }));
    EXPECT_EQ(Focus(), check->Handle());
    EXPECT_FALSE(spin->CanFocus());
}

// The platform's mouse-up (OnMouseUp) comes after the click has run.
TEST_F(ButtonsTest, BoxesAndRadioButtonsClickBeforeTheMouseUp) {
    for (TCustomZuRadioCheckControl* c : std::vector<TCustomZuRadioCheckControl*>{check, radio1}) {
        const std::string name = c == check ? "check" : "radio1";
        c->OnMouseUp = [this, name](Component*, platform::MouseButton, uint32_t, int, int) {
            log.push_back(name + " up");
        };
        log.clear();
        ClickOn(c, 6, 8);
        ASSERT_TRUE(PumpUntil([&] { return log.size() >= 3; }));
        EXPECT_EQ(log, (Events{name + " click", name + " change", name + " up"}));
    }
}

// The right button on a box: the box's own menu or OnContextPopup first; otherwise the check-box
// menu, its items enabled by what the group allows, and "Zruš vše" fires OnClick and OnChange once.
TEST_F(ButtonsTest, TheCheckBoxMenuFromTheRightButton) {
    auto rightClick = [this](platform::Window* w) {
        MoveTo(w, 6, 8);
        realinput::MouseButton(MOUSEEVENTF_RIGHTDOWN);
        realinput::MouseButton(MOUSEEVENTF_RIGHTUP);
    };
    // A read-only box whose group has a writable one: only the group's items.
    auto* other = Make<TZuCheckBox>(220, 50, 150, 17);
    other->SetCaption(u"Druhý");
    other->SetGroupIndex(1);
    check->SetGroupIndex(1);
    check->SetReadOnly(true);
    {
        MenuUser user;
        rightClick(check);
        ASSERT_TRUE(PumpUntil([&] { return user.Shown() == 1 && !realinput::ShownMenu(); }));
        EXPECT_EQ(user.Enabled(), (std::vector<bool>{false, false, true, true, true}));
    }
    EXPECT_EQ(Focus(), check->Handle()) << "the box takes the focus when the menu is asked for";
    // A single writable box: every item; the fourth unchecks it with one OnClick and OnChange.
    Component::Free(other);
    check->SetGroupIndex(-1);
    check->SetReadOnly(false);
    check->SetChecked(true);
    log.clear();
    {
        MenuUser user({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
        rightClick(check);
        ASSERT_TRUE(PumpUntil([&] { return user.Shown() == 1 && !log.empty(); }));
        PumpUntil([] { return false; }, 200);
        EXPECT_EQ(user.Enabled(), (std::vector<bool>(5, true)));
    }
    EXPECT_FALSE(check->Checked());
    EXPECT_EQ(log, (Events{"check click", "check change"}));
    // OnContextPopup that takes the request: no menu at all.
    int asked = 0;
    check->OnContextPopup = [&](Component*, platform::Point, bool& handled) {
        ++asked;
        handled = true;
    };
    {
        MenuUser user;
        rightClick(check);
        ASSERT_TRUE(PumpUntil([&] { return asked == 1; }));
        PumpUntil([] { return false; }, 200);
        EXPECT_EQ(user.Shown(), 0);
    }
    // The box's own menu instead of the check-box menu.
    check->OnContextPopup = nullptr;
    platform::PopupMenu own(nullptr);
    platform::MenuItem item;
    item.Caption = u"Vlastní";
    own.Items.push_back(item);
    check->SetPopupMenu(&own);
    {
        MenuUser user;
        rightClick(check);
        ASSERT_TRUE(PumpUntil([&] { return user.Shown() == 1 && !realinput::ShownMenu(); }));
        EXPECT_EQ(user.Enabled().size(), 1u);
    }
    check->SetPopupMenu(nullptr);
}

// Every kind of button here shows its own popup menu from a real right click, once, and hears
// the release as its mouse-up before.
TEST_F(ButtonsTest, EveryButtonShowsItsOwnMenuFromTheRightButton) {
    platform::PopupMenu own(nullptr);
    platform::MenuItem item;
    item.Caption = u"Vlastní";
    own.Items.push_back(item);
    const struct {
        const char* what;
        TZuBaseControl* control;
    } cases[] = {{"image button", button},
                 {"radio button", radio1},
                 {"timer button", spin},
                 {"check box", tall}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int ups = 0;
        c.control->OnMouseUp = [&](Component*, platform::MouseButton b, uint32_t, int, int) {
            if (b == platform::MouseButton::Right) ++ups;
        };
        c.control->SetPopupMenu(&own);
        {
            MenuUser user;
            MoveTo(c.control, 5, 5);
            realinput::MouseButton(MOUSEEVENTF_RIGHTDOWN);
            realinput::MouseButton(MOUSEEVENTF_RIGHTUP);
            EXPECT_TRUE(PumpUntil([&] { return user.Shown() == 1 && !realinput::ShownMenu(); }))
                << "menus shown: " << user.Shown();
            PumpUntil([] { return false; }, 200);  // no second one
            EXPECT_EQ(user.Shown(), 1);
        }
        EXPECT_EQ(ups, 1);
        c.control->SetPopupMenu(nullptr);
        c.control->OnMouseUp = nullptr;
        Park();
    }
}

// The group operations on values: a group of check boxes (same parent, same GroupIndex).
TEST_F(ButtonsTest, GroupOperationsOnValues) {
    auto* second = Make<TZuCheckBox>(220, 50, 150, 17);
    auto* third = Make<TZuCheckBox>(220, 70, 150, 17);
    int n = 0;
    for (TZuCheckBox* b : {check, second, third}) {
        b->SetGroupIndex(1);
        b->SetValue(std::u16string(1, static_cast<char16_t>(u'a' + n++)));
    }
    EXPECT_EQ(check->GetAllValuesAsString(), u"a,b,c");
    check->SetCheckedValuesAsString(u"a,c");
    EXPECT_TRUE(check->Checked());
    EXPECT_FALSE(second->Checked());
    EXPECT_TRUE(third->Checked());
    EXPECT_EQ(second->GetCheckedValuesAsString(), u"a,c");
    EXPECT_EQ(second->GetInParams(), u"'a','c'");
    EXPECT_TRUE(check->AreAllThisValuesChecked({u"a", u"c"}));
    EXPECT_FALSE(check->AreAllThisValuesChecked({u"a", u"b"}));
    EXPECT_TRUE(check->IsAnyOfThisValuesChecked({u"b", u"c"}));
    EXPECT_FALSE(check->IsAnyOfThisValuesChecked({u"b", u"x"}));
    check->SetCheckedValuesAsString(u"");
    EXPECT_FALSE(check->IsAnyItemChecked());
    EXPECT_EQ(check->GetInParams(), u"");
    EXPECT_TRUE(log.empty()) << "values from code fire nothing";
}
