// Image buttons, check boxes and radio buttons in a real window, driven by real mouse and
// keyboard input: the events and their order, presses that do not count, Space, Enter and
// Escape, the repeat of a held timer button, Tab order, arrow keys in a radio group, read-only
// and disabled controls, and automatic height.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/WinPump.h"
#include "RealInput_win.h"
#include "platform/Form.h"
#include "toolkit/controls/ZuCheckBox.h"
#include "toolkit/controls/ZuImBtn.h"
#include "toolkit/controls/ZuStartup.h"
#include "toolkit/controls/ZuTextEnvironment.h"

using namespace zu;
using platform::Component;

namespace {

// Builds the form and its controls afresh for every test, so that focus, check states and the log
// start out the same. The helpers send real mouse and key input and then pump messages, so that
// handlers have run before a test reads the log.
class ButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ToolkitStartup();
        // Fixed at 96 DPI, since the tests click at pixel positions and compare pixel heights.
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
        // Real key strokes go to the foreground window, so the form has to be in front before a
        // test presses keys.
        SetForegroundWindow(form->Handle());
        Pump();
        // Moves the mouse off the controls, so that none starts out hovered by wherever the
        // pointer happened to be.
        Park();
    }
    void TearDown() override {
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
    // The name is captured by value because the callbacks outlive this call. OnClick and OnPress
    // get separate entries, so a test can check which of them fired and in what order.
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
        // The condition is never true, so this pumps messages for the full 150 ms to let late
        // events arrive; the false result is expected and ignored.
        PumpUntil([] { return false; }, 150);
    }
    void Press(WORD vk, std::initializer_list<WORD> modifiers = {}) {
        realinput::KeyChord(modifiers, vk);
        PumpUntil([] { return false; }, 100);
    }
    // GetFocus reports the focus of the calling thread's own message queue, so pending input has
    // to be pumped first.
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
    // Events in the order they fired, such as "check click" before "check change". Tests clear it
    // between steps to compare one step at a time.
    std::vector<std::string> log;
};

using Events = std::vector<std::string>;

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
    // The pointer leaves the button while it is held; the release over the form must log nothing
    // and must still clear the pressed state.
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
    // The keyboard fires OnPress alone here, whereas a mouse click fires OnClick as well.
    EXPECT_EQ(log, (Events{"button press"}));
    log.clear();
    Press(VK_RETURN);  // the focused button is the active one
    EXPECT_EQ(log, (Events{"button press"}));
    // Still 0: Enter went to the focused button and not to the default one, which would have set
    // 1.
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
    // SetUp set no image index on okButton, so its picture follows the modal result: 1 gives 96, 2
    // gives 95, and 0 gives -1.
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
    // A single mouse-down yields three presses, so the repeat must have supplied the later ones.
    ASSERT_TRUE(PumpUntil([&] { return presses >= 3; }, 5000));
    EXPECT_TRUE(spin->Repeating());
    realinput::MouseButton(MOUSEEVENTF_LEFTUP);
    PumpUntil([&] { return !spin->Repeating(); }, 2000);
    // The count is taken once the repeat has had time to end; another 400 ms of messages must not
    // raise it.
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
    // One pair only: the caption click logged it, and the click at x = 195 added nothing.
    EXPECT_EQ(log, (Events{"check click", "check change"}));
    log.clear();
    MoveTo(check, 6, 8);  // a double click: each of its clicks toggles
    // Nothing is pumped between the two clicks, so that the second follows the first at once.
    for (int i = 0; i < 2; ++i) {
        realinput::MouseButton(MOUSEEVENTF_LEFTDOWN);
        realinput::MouseButton(MOUSEEVENTF_LEFTUP);
    }
    PumpUntil([] { return false; }, 150);
    EXPECT_FALSE(check->Checked());
    // Two clicks with a click and a change entry each; the second toggle brings back the unchecked
    // state.
    EXPECT_EQ(log.size(), 4u);
    log.clear();
    Press(VK_SPACE);
    EXPECT_TRUE(check->Checked());
    check->SetChecked(false);
    check->SetState(acbGrayed);
    // This pair comes from Space alone: SetChecked and SetState changed the box without an event.
    EXPECT_EQ(log, (Events{"check click", "check change"}));
    ClickOn(check, 6, 8);
    EXPECT_EQ(check->State(), acbUnchecked) << "a grayed box clicked becomes unchecked";
}

TEST_F(ButtonsTest, ReadOnlyAndDisabledBoxesKeepTheirState) {
    check->SetReadOnly(true);
    ClickOn(check, 6, 8);
    EXPECT_FALSE(check->Checked());
    EXPECT_TRUE(log.empty());
    // Read-only is lifted first, so that only the disabled state can block the second click.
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
    // The click left the focus on radio1. Down moves it to radio2 and checks that one; radio1
    // loses its check without logging an event.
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

// The expected order, button, check, radio1, is the one in which SetUp creates them.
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
    // The box starts 60 high, and its new height may arrive only with the messages, so the test
    // waits up to 3 seconds for the change.
    PumpUntil([&] { return box->ClientRect().Height() != 60; }, 3000);
    const int line = box->CaptionInfo().CaptionText().FirstLineHeight();
    // Four pixels plus the larger of the text line and 13: a line of 15 gives 19, a line of 11
    // gives 17.
    EXPECT_EQ(box->ClientRect().Height(), std::max(4 + line, 4 + 13));
    EXPECT_EQ(box->ClientRect().Width(), 150);
    // A caption too long for the width wraps, and the box takes both lines.
    box->SetCaption(u"spouštět automaticky po startu systému Windows, hned po přihlášení");
    // The width is set before SizeToCaption because the wrapping, and so the height, depends on
    // it.
    box->SetBounds(10, 130, 298, 19);
    box->SizeToCaption();
    EXPECT_EQ(box->ClientRect().Width(), 298);
    // More than one and a half lines proves a second line without fixing the exact height: with a
    // line of 13 the limit is 4 + 13 + 6 = 23.
    EXPECT_GT(box->ClientRect().Height(), 4 + line + line / 2);
}
