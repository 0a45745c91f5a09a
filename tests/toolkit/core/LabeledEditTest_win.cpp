// Labeled edits in real windows, driven by real mouse and keyboard input into a plain text field
// made on the base (LabeledEditField_win.h): validation while typing, the ENTER rule, the label's
// hover colour and links, Alt + the label's accelerator, normalisation when the field is left, the
// hint with the value, and the automatic height.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "LabeledEditField_win.h"
#include "platform/Form.h"
#include "platform/ScopedWin.h"
#include "tests/platform/WinPump.h"
#include "tests/toolkit/RealInput_win.h"
#include "tests/toolkit/TestWindows_win.h"
#include "toolkit/core/ZuTextEnvironment.h"
#include "toolkit/htmltext/HtmlCanvas.h"

using namespace zu;
using platform::Component;

namespace {

// Drives two labeled fields on one borderless form with system-level mouse and keyboard input,
// then checks the state, events, colours and pixels that result. SetUp builds the form and parks
// the pointer away from both fields, so a test starts with no hover. Input only lands in the
// queue, so a test has to pump messages before it looks at the outcome; PumpUntil waits for a
// condition, Pump serves where nothing is expected to happen. Label points are measured from the
// window's corner and points of the edit part from the client area, because the label lies outside
// the client area.
class LabeledEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Pixel positions and heights in the tests are written for 96 DPI, so the scale is pinned
        // before a control exists.
        GetCore().OverrideDPI(96);
        InstallTextEnvironment();
        form = new platform::Form(nullptr, u"TLabeledEditTestForm");
        form->SetBorderStyle(platform::BorderStyle::None);
        form->SetBounds(100, 100, 420, 200);
        field = MakeField(u"&Jméno", 10);
        other = MakeField(u"&Příjmení", 60);
        form->Show();
        Pump();
        Park();
    }
    void TearDown() override {
        // The hint window class is global and outlives the form, so the recording class some tests
        // install must not leak into the next one.
        platform::SetHintWindowClass(nullptr);
        // Freeing the form is the only release; the fields were created with it as their owner and
        // are not freed by the tests.
        Component::Free(form);
        Pump();
    }
    TTestField* MakeField(const std::u16string& caption, int top) {
        auto* f = new TTestField(form, form);
        f->SetBounds(10, top, 300, 21);
        f->SetCaption(caption);
        f->LabelInfo().SetLabelWidth(80);
        // Ends loading only after bounds, caption and label width are set, so that the tests meet
        // a fully set up control.
        f->EndLoading();
        return f;
    }
    // The pointer on the form but over no control.
    void Park() { MoveToScreen(realinput::OnScreen(form->Handle(), 400, 190)); }
    static void MoveToScreen(POINT p) {
        realinput::MoveMouseTo(p.x, p.y);
        Pump();
    }
    // A point of a control's window (frame included) on the screen.
    static POINT InWindow(platform::Control* c, int x, int y) {
        // Measures from the window's outer corner, which is how a point on the label is reached:
        // with the label at the left and 80 wide, x = 40 is on the label, while client x = 50 is
        // in the edit part.
        RECT r;
        GetWindowRect(c->Handle(), &r);
        return {r.left + x, r.top + y};
    }
    static void ClickInto(TTestField* f) {
        const POINT p = realinput::OnScreen(f->Handle(), 20, 8);
        realinput::ClickAt(p.x, p.y);
        // A failed ASSERT in a helper returns from the helper only, so the calling test goes on
        // after it.
        ASSERT_TRUE(PumpUntil([&] { return f->Focused(); }));
    }
    static void Press(WORD vk) {
        // Queues the press and the release without pumping; the caller pumps, and the keys go to
        // whatever window has the focus by then.
        realinput::Key(vk, false);
        realinput::Key(vk, true);
    }
    // Whether the label's text shows pixels of the colour (its strokes, anti-aliased or not).
    static bool LabelShows(TTestField* f, COLORREF color) {
        // A window DC counts from the outer corner and covers the frame, so x from 0 to 79 is the
        // label 80 pixels wide and y from 2 to 18 stays inside the field's height of 21.
        const platform::ScopedGetWindowDC dc(f->Handle());
        for (int y = 2; y < 19; ++y)
            for (int x = 0; x < 80; ++x) {
                const COLORREF c = GetPixel(dc.Get(), x, y);
                // Each channel may be off by up to 39, which lets blended edges of the strokes
                // count: for pure red, (220,30,30) matches and (200,60,60) does not.
                if (std::abs(GetRValue(c) - GetRValue(color)) < 40 &&
                    std::abs(GetGValue(c) - GetGValue(color)) < 40 &&
                    std::abs(GetBValue(c) - GetBValue(color)) < 40)
                    return true;
            }
        return false;
    }

    platform::Form* form = nullptr;
    TTestField* field = nullptr;
    TTestField* other = nullptr;
};

}  // namespace

TEST_F(LabeledEditTest, TypingMakesARequiredValueValid) {
    int validChanges = 0, changes = 0;
    field->OnChangeValid = [&](Component*) { ++validChanges; };
    field->OnChange = [&](Component*) { ++changes; };
    // The field is still empty, so requiring a value makes it invalid at once, and the label shows
    // that with the ripple and bold type.
    field->SetRequiredValue(true);
    EXPECT_FALSE(field->Valid());
    EXPECT_TRUE(field->LabelInfo().CaptionText().ForcedRipple());
    EXPECT_EQ(field->LabelInfo().CaptionText().InitFontStyle(), platform::fsBold);
    // Starts the count afresh, so that 1 and 2 below stand for the typed letter and its removal
    // alone.
    validChanges = 0;

    ClickInto(field);
    Press('J');
    // Waits for the text and the event together, since the text alone could be there before the
    // handler has run. The key is pressed without Shift, hence the small "j".
    ASSERT_TRUE(PumpUntil([&] { return field->Text() == u"j" && validChanges == 1; }));
    EXPECT_TRUE(field->Valid());
    EXPECT_FALSE(field->LabelInfo().CaptionText().ForcedRipple());
    EXPECT_EQ(changes, 1);  // the user's change

    Press(VK_BACK);
    ASSERT_TRUE(PumpUntil([&] { return field->Text().empty() && validChanges == 2; }));
    EXPECT_FALSE(field->Valid());
    EXPECT_TRUE(field->LabelInfo().CaptionText().ForcedRipple());
    // Focused and invalid: the field's text takes the error colour.
    EXPECT_EQ(field->Font().FontColor, field->Colors().ColorError);

    // A change from code runs no change event.
    field->SetText(u"kód");
    // Still 2, from the typed letter and the backspace; SetText added nothing, although the
    // validity did follow the new text.
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(field->Valid());
}

TEST_F(LabeledEditTest, ApplicationCheckAndUtf8Length) {
    bool accept = true;
    // The handler receives the field's own verdict and combines it with the flag, so it can refuse
    // a value but cannot rescue one the field has already refused.
    field->OnValid = [&](Component*, bool& valid) { valid = valid && accept; };
    field->SetTestLengthUTF8(true);
    field->SetMaxLength(3);
    field->SetText(u"abc");
    EXPECT_TRUE(field->Valid());
    // Three characters but four bytes in UTF-8 (1 + 1 + 2 for "č"), one over the limit of 3; "abc"
    // takes exactly 3 and passes.
    field->SetText(u"abč");
    EXPECT_FALSE(field->Valid());
    EXPECT_TRUE(field->LabelInfo().CaptionText().ForcedRipple());
    field->SetText(u"ab");
    // Only the variable behind the handler changes here, not the text, so Valid() has to ask the
    // handler again on the call instead of repeating an earlier answer.
    accept = false;
    EXPECT_FALSE(field->Valid());
    accept = true;
    EXPECT_TRUE(field->Valid());
    EXPECT_FALSE(field->LabelInfo().CaptionText().ForcedRipple());
}

TEST_F(LabeledEditTest, EnterIsConsumedOnlyWhenEditable) {
    std::vector<std::string> log;
    field->OnKeyDown = [&](Component*, uint16_t& key, uint32_t) {
        if (key == VK_RETURN) log.push_back("down");
    };
    field->OnKeyPress = [&](Component*, char16_t& key) {
        if (key == u'\r') log.push_back("press");
    };
    field->OnKeyUp = [&](Component*, uint16_t& key, uint32_t) {
        if (key == VK_RETURN) log.push_back("up");
    };
    // Tells whether ENTER got through to the plain text field beneath, both as a key and as a
    // character; the two must agree, as letting just one through would be half a rule.
    auto reached = [&] {
        const bool key =
            std::count(field->KeysReached.begin(), field->KeysReached.end(), VK_RETURN) > 0;
        const bool ch = field->CharsReached.find(u'\r') != std::u16string::npos;
        EXPECT_EQ(key, ch);
        return key;
    };
    ClickInto(field);
    Press(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return log.size() == 3; }));
    EXPECT_EQ(log, (std::vector<std::string>{"down", "press", "up"}));
    // The application's three handlers saw the key although the field did not. The records are not
    // cleared afterwards, so this false result is what lets the later true one be credited to the
    // read-only state.
    EXPECT_FALSE(reached());

    log.clear();
    field->SetReadOnly(true);
    Press(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return log.size() == 3; }));
    EXPECT_EQ(log, (std::vector<std::string>{"down", "press", "up"}));
    EXPECT_TRUE(reached());
}

TEST_F(LabeledEditTest, LabelTakesTheEnterColourUnderThePointer) {
    const COLORREF red = RGB(255, 0, 0);
    field->LabelInfo().SetLabelFontEnterColor(platform::clRed);
    // Paints the frame and the client area before returning, so the pixels read next are current
    // and not left from an earlier state.
    RedrawWindow(field->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    EXPECT_FALSE(LabelShows(field, red));

    MoveToScreen(InWindow(field, 40, 10));
    ASSERT_TRUE(PumpUntil([&] { return field->LabelHovered(); }));
    EXPECT_TRUE(LabelShows(field, red));

    // The edit part ends the hover, and so does leaving the control.
    MoveToScreen(realinput::OnScreen(field->Handle(), 50, 10));
    ASSERT_TRUE(PumpUntil([&] { return !field->LabelHovered(); }));
    EXPECT_FALSE(LabelShows(field, red));
    MoveToScreen(InWindow(field, 40, 10));
    ASSERT_TRUE(PumpUntil([&] { return field->LabelHovered(); }));
    Park();
    ASSERT_TRUE(PumpUntil([&] { return !field->LabelHovered(); }));
    EXPECT_FALSE(LabelShows(field, red));

    // A disabled control has no hover.
    field->SetEnabled(false);
    MoveToScreen(InWindow(field, 40, 10));
    // A hover that must not begin gives no condition to wait for, so the queue is simply emptied
    // before the check.
    Pump();
    EXPECT_FALSE(field->LabelHovered());
}

TEST_F(LabeledEditTest, LinkOfTheLabel) {
    std::vector<std::u16string> entered, clicked;
    field->LabelInfo().SetHTMLEnabled(true);
    field->SetLabelPosition(lpTop);
    field->LabelInfo().SetLabelHeight(16);
    // The height is the label's 16 plus 21 for the field, and the bottom at 47 stays above the
    // other field at 60.
    field->SetBounds(10, 10, 300, 37);
    field->SetCaption(u"<a href=\"example.org/napoveda\">Nápověda</a> k poli");
    field->OnAnchorEnter = [&](Component*, const std::u16string& url) { entered.push_back(url); };
    field->OnAnchorClick = [&](Component*, const std::u16string& url) { clicked.push_back(url); };
    // Puts the focus elsewhere first; otherwise the check after the click could not tell whether
    // the press had moved it.
    other->SetFocus();
    Pump();

    MoveToScreen(InWindow(field, 8, 7));
    ASSERT_TRUE(PumpUntil([&] { return !entered.empty(); }));
    EXPECT_EQ(entered, std::vector<std::u16string>{u"example.org/napoveda"});
    EXPECT_EQ(field->HotURL(), u"example.org/napoveda");
    EXPECT_EQ(field->GetCursor(), platform::Cursor::HandPoint);
    // The button events carry no position and act where the pointer already rests, on the link.
    realinput::MouseButton(MOUSEEVENTF_LEFTDOWN);
    realinput::MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return !clicked.empty(); }));
    EXPECT_EQ(clicked, std::vector<std::u16string>{u"example.org/napoveda"});
    EXPECT_TRUE(other->Focused());  // the press on the link does not reach the field

    // Off the link but still on the label: the ordinary pointer again.
    MoveToScreen(InWindow(field, 250, 7));
    ASSERT_TRUE(PumpUntil([&] { return field->GetCursor() == platform::Cursor::Default; }));
    EXPECT_TRUE(field->HotURL().empty());
}

TEST_F(LabeledEditTest, AltAndTheLabelsAcceleratorFocusTheField) {
    other->SetFocus();
    Pump();
    realinput::KeyChord({VK_MENU}, 'J');
    ASSERT_TRUE(PumpUntil([&] { return field->Focused(); }));
    realinput::KeyChord({VK_MENU}, 'P');  // "&Příjmení"
    // Moving the focus back to the other field shows that each label answers to its own letter.
    ASSERT_TRUE(PumpUntil([&] { return other->Focused(); }));
    EXPECT_TRUE(field->Text().empty());  // the character was consumed

    // Not with Ctrl as well, and not for a disabled control.
    realinput::KeyChord({VK_CONTROL, VK_MENU}, 'J');
    field->SetEnabled(false);
    realinput::KeyChord({VK_MENU}, 'J');
    Pump();
    EXPECT_TRUE(PumpUntil([&] { return other->Focused(); }, 300));
    EXPECT_FALSE(field->Focused());
}

TEST_F(LabeledEditTest, LeavingTheFieldNormalisesTheText) {
    int changes = 0, exits = 0;
    field->OnChange = [&](Component*) { ++changes; };
    field->OnExit = [&](Component*) { ++exits; };
    field->SetCutSpace({cusInsideOnlyOne});
    field->SetCharCase(ccisAllFirstUp);
    // Leading, trailing and repeated blanks plus mixed case give both settings work: on exit the
    // blanks around go, the three inside become one, and each word gets one capital, giving "Jan
    // Novák".
    field->SetText(u"  jan   NOVÁK ");
    field->SetValueToEnter();
    ClickInto(field);
    EXPECT_EQ(field->GetColor(), field->Colors().ColorFocused);
    // Focusing the other field is what makes this one lose the focus and normalise its text.
    ClickInto(other);
    EXPECT_EQ(field->Text(), u"Jan Novák");
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(changes, 0);  // normalising is no change of the user's
    // The entered value is what was set before: the field now shows itself modified.
    EXPECT_EQ(field->GetColor(), field->Colors().ColorChanged);
}

TEST_F(LabeledEditTest, HintShowsTheValueOverTheFieldAndTheLabel) {
    // The list of shown hints is static, so entries from an earlier test would satisfy the wait
    // below at once.
    TRecordingHintWindow::Shown.clear();
    platform::SetHintWindowClass([] { return std::make_unique<TRecordingHintWindow>(); });
    field->SetHint(u"Jméno osoby");
    field->SetText(u"Jan <Novák>");
    MoveToScreen(realinput::OnScreen(field->Handle(), 50, 10));
    ASSERT_TRUE(PumpUntil([] { return !TRecordingHintWindow::Shown.empty(); }));
    const std::u16string shown = TRecordingHintWindow::Shown.front();
    // The shown text carries a tag that leads back to the owning control; SplitHintOwnerTag takes
    // it off and leaves the readable part.
    EXPECT_EQ(TZuBaseControl::FromHintOwnerTag(shown), field);
    uint64_t id = 0;
    EXPECT_EQ(SplitHintOwnerTag(shown, id), u"Jméno osoby\r\n[Jan <Novák>]");
    EXPECT_FALSE(field->ShowHintInHTMLMode());

    // Marked-up hint text: the value is escaped and put in the second list's context.
    field->SetHint(u"<b>Jméno</b> osoby");
    EXPECT_EQ(SplitHintOwnerTag(field->ComposedHint(), id),
              u"<b>Jméno</b> osoby<br><XCONTEXTOFIMGLIST2X>[Jan &lt;Novák>]</XCONTEXTOFIMGLIST2X>");

    // The title is part of the control: its hint shows there too.
    Park();
    TRecordingHintWindow::Shown.clear();
    MoveToScreen(InWindow(other, 30, 10));
    MoveToScreen(InWindow(field, 30, 10));
    ASSERT_TRUE(PumpUntil([] { return !TRecordingHintWindow::Shown.empty(); }));
    EXPECT_EQ(TZuBaseControl::FromHintOwnerTag(TRecordingHintWindow::Shown.back()), field);
}

TEST_F(LabeledEditTest, ChangingTheHintsModeComposesItAgain) {
    platform::SetHintWindowClass([] { return std::make_unique<TRecordingHintWindow>(); });
    field->SetHint(u"Jméno osoby");
    field->SetText(u"Jan <Novák>");
    uint64_t id = 0;
    EXPECT_EQ(SplitHintOwnerTag(field->ComposedHint(), id), u"Jméno osoby\r\n[Jan <Novák>]");
    // The hint has no markup of its own, so the mode alone decides: HTML turns the line break into
    // a tag and escapes "<", text mode restores both, with no new SetHint in between.
    field->SetHTMLEnabledForHint(hhemHtml);
    EXPECT_EQ(SplitHintOwnerTag(field->ComposedHint(), id),
              u"Jméno osoby<br><XCONTEXTOFIMGLIST2X>[Jan &lt;Novák>]</XCONTEXTOFIMGLIST2X>");
    field->SetHTMLEnabledForHint(hhemText);
    EXPECT_EQ(SplitHintOwnerTag(field->ComposedHint(), id), u"Jméno osoby\r\n[Jan <Novák>]");
}

TEST_F(LabeledEditTest, AutomaticHeightFollowsTheLabel) {
    field->SetLabelPosition(lpTop);
    field->LabelInfo().SetLabelHeight(16);
    field->SetAutosize(true);
    // 16 for the label above plus 21 for the field; the 60 asked for below is brought back to the
    // same sum.
    EXPECT_EQ(field->BoundsRect().Height(), 37);
    EXPECT_EQ(field->SubComponentHeight(), 21);
    const platform::Point origin = field->ClientOrigin();
    EXPECT_EQ(origin.Y, 16 + 2);  // the label, then the bevel's two lines
    field->SetBounds(10, 10, 300, 60);
    EXPECT_EQ(field->BoundsRect().Height(), 37);

    // The label's size scales with the form, the field's 21 pixels do not.
    field->ChangeScale(3, 2);
    EXPECT_EQ(field->LabelInfo().LabelHeight(), 24);
    EXPECT_EQ(field->LabelInfo().LabelWidth(), 120);
    EXPECT_EQ(field->BoundsRect().Height(), 45);
    EXPECT_EQ(field->BoundsRect().Width(), 450);

    field->SetLabelPosition(lpLeft);
    // With the label beside the field its height no longer adds to the control's, so only the
    // field's 21 remains.
    EXPECT_EQ(field->BoundsRect().Height(), 21);
    field->SetSubComponentWidth(300);
    // Widening the field takes the room from the label: 450 less 300 less 4 leaves 146.
    EXPECT_EQ(field->LabelInfo().LabelWidth(), 450 - 300 - 4);
    field->SetSubComponentHeight(10);  // beside the field: no label height to give
    EXPECT_EQ(field->LabelInfo().LabelHeight(), 24);
}

// Runs without the fixture: the form is never shown and no input is sent, since only property
// values are read.
TEST(LabeledEdit, DefaultsAndRenaming) {
    auto* form = new platform::Form(nullptr, u"TLabeledEditDefaultsForm");
    auto* field = new TTestField(form, form);
    EXPECT_EQ(field->BoundsRect().Width(), 250);
    EXPECT_EQ(field->BoundsRect().Height(), 21);
    EXPECT_EQ(field->BevelKind(), bkFlat);
    EXPECT_EQ(field->BevelInner(), bvLowered);
    EXPECT_EQ(field->BevelOuter(), bvLowered);
    EXPECT_EQ(field->LabelPosition(), lpLeft);
    EXPECT_FALSE(field->LabelInfo().HTMLEnabled());
    EXPECT_TRUE(field->HintAuto());
    EXPECT_TRUE(field->TabStopWanted());
    EXPECT_TRUE(field->Empty());
    EXPECT_EQ(std::u16string(field->ClassType()->Name), u"TZuLabeledEditControl");
    EXPECT_EQ(std::u16string(field->ClassType()->Parent->Name), u"TZuDataControl");

    // The caption follows the name while it shows the name.
    field->SetName(u"edtJmeno");
    EXPECT_EQ(field->Caption(), u"edtJmeno");
    field->SetName(u"edtPrijmeni");
    EXPECT_EQ(field->Caption(), u"edtPrijmeni");
    field->SetCaption(u"Příjmení");
    // The caption differs from the old name by now, so it counts as the application's own and
    // renaming leaves it alone.
    field->SetName(u"edtOsoba");
    EXPECT_EQ(field->Caption(), u"Příjmení");
    EXPECT_EQ(field->Text(), u"");

    // The entered value and the modification.
    field->SetText(u"Novák");
    EXPECT_TRUE(field->GetModified());
    // Takes the present text as the entered value; later edits are compared with it, and
    // SetEnterToValue brings it back.
    field->SetValueToEnter();
    EXPECT_FALSE(field->GetModified());
    field->SetText(u"Nováková");
    field->SetEnterToValue();
    EXPECT_EQ(field->Text(), u"Novák");
    field->SetTextLength(3);
    EXPECT_EQ(field->Text(), u"Nov");
    // A length beyond the text only sets an upper bound: "Nov" is neither padded nor restored to
    // "Novák".
    field->SetTextLength(10);
    EXPECT_EQ(field->Text(), u"Nov");
    EXPECT_EQ(field->TextLengthUTF8(), 3);
    field->SetEmpty(true);
    EXPECT_TRUE(field->Empty());
    Component::Free(form);
}
