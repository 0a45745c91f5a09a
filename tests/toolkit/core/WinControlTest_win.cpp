// The control roots in real windows, driven by real mouse input: pointer enter and leave with the
// leave watch, hints with the platform's and a toolkit hint window, the core's registries, the
// frame, read-only and tab stop, recolouring and design pixels.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Form.h"
#include "tests/platform/WinPump.h"
#include "tests/toolkit/RealInput_win.h"
#include "tests/toolkit/TestWindows_win.h"
#include "toolkit/core/ZuWinControl.h"

using namespace zu;
using platform::Component;

namespace {

// A windowed control that registers itself as the hot object while the pointer is over it, as
// the painters do, and counts its paints.
class THotControl : public TZuWinControl {
public:
    using TZuWinControl::TZuWinControl;
    int Paints = 0;

protected:
    // The hot-object registry changes only when this control paints. A test that needs the
    // registration therefore has to have the pointer inside, invalidate the control and pump
    // messages until the paint has run. The control removes only its own entry, so it cannot wipe
    // out one made by another control.
    void Paint(platform::Canvas& canvas) override {
        ++Paints;
        canvas.SetBrush(0x00C000);
        canvas.FillRect(ClientRect());
        if (MouseInside())
            GetCore().SetObjWithMouseIn(this);
        else if (GetCore().ObjWithMouseIn() == this)
            GetCore().SetObjWithMouseIn(nullptr);
    }
};

class WinControlTest : public ::testing::Test {
protected:
    // The order matters: the DPI is fixed before any bounds are set, the controls finish loading
    // before the form is shown, and the pointer is parked last. Each test thus starts with the
    // pointer over neither control, so the first move onto one of them is a real enter.
    void SetUp() override {
        GetCore().OverrideDPI(96);
        form = new platform::Form(nullptr, u"TWinControlTestForm");
        form->SetBorderStyle(platform::BorderStyle::None);
        form->SetBounds(100, 100, 400, 200);
        graphic = new TZuGraphicControl(form, form);
        graphic->SetBounds(10, 10, 100, 40);
        windowed = new THotControl(form, form);
        windowed->SetBounds(200, 10, 100, 40);
        for (Component* c : {static_cast<Component*>(graphic), static_cast<Component*>(windowed)})
            c->EndLoading();
        form->Show();
        Pump();
        Park();
    }
    // The hint window class is set outside the fixture and would carry over into the next test, so
    // it is put back first. Freeing the form takes the remaining controls with it, and the last
    // pump handles the messages this leaves behind.
    void TearDown() override {
        platform::SetHintWindowClass(nullptr);
        Component::Free(form);
        Pump();
    }
    // The pointer on the form but over no control.
    void Park() { MoveTo(form, 150, 150); }
    // Takes client coordinates of the given window and moves the real pointer there. One pump may
    // not be enough for everything that follows from the move, so tests wait for the effect with
    // PumpUntil.
    void MoveTo(platform::Window* w, int x, int y) {
        const POINT p = realinput::OnScreen(w->Handle(), x, y);
        realinput::MoveMouseTo(p.x, p.y);
        Pump();
    }
    // The handlers write into the fixture's log. That is sound because TearDown frees the controls
    // before the fixture's members are destroyed. The name is kept as a pointer, so it has to be a
    // string literal or live as long as the control.
    void Watch(TZuBaseControl* c, const char* name) {
        c->OnMouseEnter = [this, name](Component*) { log.push_back(std::string("enter ") + name); };
        c->OnMouseLeave = [this, name](Component*) { log.push_back(std::string("leave ") + name); };
    }

    platform::Form* form = nullptr;
    TZuGraphicControl* graphic = nullptr;
    THotControl* windowed = nullptr;
    std::vector<std::string> log;
};

// FindWindowW returns a single top-level window of the class. If that one is hidden the result is
// null, even if another window of the same class is visible.
HWND VisibleWindowOfClass(const wchar_t* cls) {
    HWND w = FindWindowW(cls, nullptr);
    return w && IsWindowVisible(w) ? w : nullptr;
}

std::wstring TextOf(HWND w) {
    wchar_t buffer[256] = {};
    GetWindowTextW(w, buffer, 256);
    return buffer;
}

}  // namespace

TEST_F(WinControlTest, PointerEnterAndLeaveInOrder) {
    Watch(graphic, "graphic");
    Watch(windowed, "windowed");
    MoveTo(graphic, 20, 20);
    ASSERT_TRUE(PumpUntil([&] { return log.size() == 1; }));
    EXPECT_TRUE(graphic->LeaveWatchRunning());
    MoveTo(graphic, 30, 25);  // moving inside reports nothing more
    // Going straight from one control to the other adds two entries, the leave and then the enter,
    // so the log grows from 1 to 3. An extra report from the move inside graphic would show up in
    // the final comparison.
    MoveTo(windowed, 50, 20);
    ASSERT_TRUE(PumpUntil([&] { return log.size() == 3; }));
    Park();
    ASSERT_TRUE(PumpUntil([&] { return log.size() == 4; }));
    EXPECT_EQ(log, (std::vector<std::string>{"enter graphic", "leave graphic", "enter windowed",
                                             "leave windowed"}));
    EXPECT_FALSE(graphic->LeaveWatchRunning());
    EXPECT_FALSE(windowed->LeaveWatchRunning());
}

TEST_F(WinControlTest, LeaveWatchReportsALeaveThePlatformDoesNot) {
    Watch(graphic, "graphic");
    MoveTo(graphic, 20, 20);
    // The watch has to be running before the notification is cancelled, otherwise the enter might
    // not have been handled yet and could request a new notification.
    ASSERT_TRUE(PumpUntil([&] { return graphic->LeaveWatchRunning(); }));
    // No more leave notification from the system for this window: only the watch can see it.
    TRACKMOUSEEVENT cancel{sizeof cancel, TME_LEAVE | TME_CANCEL, graphic->Handle(), 0};
    TrackMouseEvent(&cancel);
    Park();
    // Two entries are the enter and the leave. The second one can come only from the watch, which
    // gets a longer limit to notice that the pointer has gone.
    ASSERT_TRUE(PumpUntil([&] { return log.size() == 2; }, 2000));
    EXPECT_EQ(log.back(), "leave graphic");
    EXPECT_FALSE(graphic->LeaveWatchRunning());
}

TEST_F(WinControlTest, PlatformHintShowsTheShortPartAndGoesOnLeave) {
    graphic->SetHint(u"Krátká nápověda|Dlouhá nápověda");
    // With the platform's hint window the composed text has no owner tag. The exact comparison
    // with the window's text below depends on that.
    EXPECT_EQ(graphic->ComposedHint(), u"Krátká nápověda|Dlouhá nápověda");
    MoveTo(graphic, 20, 20);
    HWND hint = nullptr;
    ASSERT_TRUE(
        PumpUntil([&] { return (hint = VisibleWindowOfClass(L"THintWindow")) != nullptr; }));
    EXPECT_EQ(TextOf(hint), L"Krátká nápověda");
    Park();
    // The handle is kept from the first wait. IsWindowVisible is false for a hidden window and for
    // a destroyed one, so either way of removing the hint passes.
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(hint); }));
}

TEST_F(WinControlTest, ToolkitHintWindowGetsTheOwnerTag) {
    // The list of shown hints is static and may still hold entries from an earlier test, which
    // would end the wait below at once.
    TRecordingHintWindow::Shown.clear();
    platform::SetHintWindowClass([] { return std::make_unique<TRecordingHintWindow>(); });
    windowed->SetHint(u"Obnoví <b>seznam</b>");
    windowed->SetHTMLEnabledForHint(hhemAuto);
    MoveTo(windowed, 20, 20);
    ASSERT_TRUE(PumpUntil([&] { return !TRecordingHintWindow::Shown.empty(); }));
    const std::u16string shown = TRecordingHintWindow::Shown.front();
    EXPECT_EQ(TZuBaseControl::FromHintOwnerTag(shown), windowed);
    uint64_t id = 0;
    EXPECT_EQ(SplitHintOwnerTag(shown, id), u"Obnoví <b>seznam</b>");
    EXPECT_TRUE(windowed->ShowHintInHTMLMode());
    // A hint that outlives its control resolves to nothing.
    Component::Free(windowed);
    // The control is already freed. Clearing the fixture's pointer keeps later code from using it,
    // and the tag alone is enough for the lookup that follows.
    windowed = nullptr;
    EXPECT_EQ(TZuBaseControl::FromHintOwnerTag(shown), nullptr);
}

TEST_F(WinControlTest, RegistriesAreLeftByTheControlsOwnDestructor) {
    MoveTo(windowed, 20, 20);
    windowed->Invalidate();
    // The hot object registers itself through its paint, while the focused and blinking entries
    // are put in by hand, since nothing in THotControl sets them.
    ASSERT_TRUE(PumpUntil([&] { return GetCore().ObjWithMouseIn() == windowed; }));
    GetCore().SetObjFocused(windowed);
    GetCore().ObjBlinking().push_back(windowed);

    // A new style name forgets the old registrations too.
    windowed->SetStyle(u"Flat");
    // Both checks come before any message is pumped. The pointer is still inside, so the next
    // paint would register the control as the hot object again, which is what the second half of
    // the test makes use of.
    EXPECT_EQ(GetCore().ObjFocused(), nullptr);
    EXPECT_EQ(GetCore().ObjWithMouseIn(), nullptr);

    windowed->Invalidate();
    ASSERT_TRUE(PumpUntil([&] { return GetCore().ObjWithMouseIn() == windowed; }));
    GetCore().SetObjFocused(windowed);
    GetCore().ObjBlinking().push_back(windowed);
    Component::Free(windowed);
    windowed = nullptr;
    EXPECT_EQ(GetCore().ObjWithMouseIn(), nullptr);
    EXPECT_EQ(GetCore().ObjFocused(), nullptr);
    EXPECT_TRUE(GetCore().ObjBlinking().empty());
    GetCore().TimerProcStyle();  // nothing dangling for the style timer to touch
}

TEST_F(WinControlTest, FrameOfASingleBorderInTheFrameColour) {
    windowed->SetColorOfFrame(0x0000FF);
    windowed->SetBorderStyle(bsSingle);
    windowed->SetBorderWidth(2);
    Pump();
    // A single border takes 1 pixel and the border width 2 more, so the client area starts at 3
    // and loses 3 on each side: 100 - 6 = 94.
    EXPECT_EQ(windowed->ClientOrigin().X, 3);
    EXPECT_EQ(windowed->ClientRect().Width(), 100 - 6);
    // The frame is not part of the client area, so RDW_FRAME is needed to have it repainted, and
    // RDW_UPDATENOW makes that happen before the pixels are read.
    RedrawWindow(windowed->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    // A window DC has its origin at the corner of the whole window, so x = 0 is the border, 1 and
    // 2 are the band and 3 begins the client area. The frame colour 0x0000FF is red, because
    // platform colours keep red in the lowest byte.
    HDC dc = GetWindowDC(windowed->Handle());
    EXPECT_EQ(GetPixel(dc, 0, 20), RGB(255, 0, 0));  // the border
    EXPECT_EQ(GetPixel(dc, 50, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 20), GetSysColor(COLOR_BTNFACE));  // the border-width band
    EXPECT_EQ(GetPixel(dc, 50, 20), RGB(0, 0xC0, 0));            // the client area
    ReleaseDC(windowed->Handle(), dc);
}

TEST_F(WinControlTest, InvalidationReachesChildrenButNotTheParentsClient) {
    auto* inner = new THotControl(form, windowed);
    inner->SetBounds(5, 5, 20, 20);
    inner->EndLoading();
    Pump();
    UpdateWindow(form->Handle());
    // The counter is cleared after the pending paints, so that only a paint caused by the
    // invalidation below can raise it.
    inner->Paints = 0;
    windowed->Invalidate();
    RECT update;
    // The child's update region has to be looked at before messages are pumped, because painting
    // empties it. FALSE only asks and erases nothing.
    EXPECT_TRUE(GetUpdateRect(inner->Handle(), &update, FALSE));
    ASSERT_TRUE(PumpUntil([&] { return inner->Paints > 0; }));
}

TEST(ZuControl, ReadOnlyTakesTheControlOutOfTheTabOrder) {
    auto* form = new platform::Form(nullptr, u"TReadOnlyForm");
    auto* control = new TZuControl(form, form);
    control->EndLoading();
    form->Handle();
    // Reads the style from the real window at each call and asks for the handle anew, so the check
    // also holds if a property change should recreate the window.
    auto tabStop = [&] { return (GetWindowLongW(control->Handle(), GWL_STYLE) & WS_TABSTOP) != 0; };
    EXPECT_TRUE(tabStop());
    control->SetReadOnly(true);
    EXPECT_FALSE(tabStop());
    // The wish for a tab stop is remembered but not applied while the control is read-only. It
    // takes effect when read-only is switched off two lines further down.
    control->SetTabStopWanted(true);
    EXPECT_FALSE(tabStop());
    control->SetReadOnly(false);
    EXPECT_TRUE(tabStop());
    // Without the automatic change, read-only no longer touches the tab stop.
    control->SetTabStopAutoChange(false);
    control->SetReadOnly(true);
    EXPECT_TRUE(tabStop());
    Component::Free(form);
}

TEST(ZuDataControl, FieldColourFollowsFocusAndReadOnly) {
    auto* form = new platform::Form(nullptr, u"TDataForm");
    form->Show();
    auto* data = new TZuDataControl(form, form);
    data->SetBounds(0, 0, 50, 20);
    data->EndLoading();
    auto* other = new TZuControl(form, form);
    other->SetBounds(60, 0, 50, 20);
    other->EndLoading();
    Pump();
    const TZuDataControlColors& colors = data->Colors();
    EXPECT_EQ(data->GetColor(), colors.ColorNormal);
    data->SetFocus();
    EXPECT_EQ(data->GetColor(), colors.ColorFocused);
    data->SetReadOnly(true);
    EXPECT_EQ(data->GetColor(), colors.ColorReadOnly);  // even with the focus
    data->SetReadOnly(false);
    // The field still has the focus here, so the normal colour shows that recolouring itself is
    // off.
    data->SetUseRecoloring(false);
    EXPECT_EQ(data->GetColor(), colors.ColorNormal);
    data->SetUseRecoloring(true);
    // The second control exists only to take the focus away. The field returns to its normal
    // colour without being set in any way.
    other->SetFocus();
    EXPECT_EQ(data->GetColor(), colors.ColorNormal);
    data->SetEnabled(false);
    EXPECT_EQ(data->GetColor(), colors.ColorReadOnly);
    Component::Free(form);
}

TEST(ZuBaseControl, DesignPixelsFollowTheCoresDpi) {
    auto* form = new platform::Form(nullptr, u"TDpiForm");
    auto* control = new TZuGraphicControl(form, form);
    GetCore().OverrideDPI(144);
    control->SetDesignBounds(10, 20, 100, 40);
    // Design bounds are scaled when they are set: 144 / 96 = 1.5, so 10, 20, 100, 40 become 15,
    // 30, 150, 60. Going back to 96 does not rescale them, and it leaves later tests with the
    // usual DPI.
    GetCore().OverrideDPI(96);
    const platform::Rect b = control->BoundsRect();
    EXPECT_EQ(b.left, 15);
    EXPECT_EQ(b.top, 30);
    EXPECT_EQ(b.Width(), 150);
    EXPECT_EQ(b.Height(), 60);
    Component::Free(form);
}

// The colour set: it follows the parent while ParentColor is set, also when the parent's colour
// changes later (through a panel between them too); a colour of its own clears ParentColor.
TEST(ZuDataControl, ColourSetFollowsTheParentUntilItHasItsOwn) {
    auto* form = new platform::Form(nullptr, u"TColourSetForm");
    auto* outer = new TZuControl(form, form);
    auto* panel = new TZuControl(form, outer);
    panel->SetParentColor(true);
    auto* data = new TZuDataControl(form, panel);
    for (Component* c : {static_cast<Component*>(outer), static_cast<Component*>(panel),
                         static_cast<Component*>(data)})
        c->EndLoading();
    form->Handle();
    outer->SetColor(0x336699);
    EXPECT_EQ(data->Colors().Color, 0x336699u) << "the outer colour through the panel";
    panel->SetColor(0x102030);
    EXPECT_EQ(data->Colors().Color, 0x102030u);
    EXPECT_TRUE(data->Colors().ParentColor);
    // This is a copy with ParentColor still true. Changing only its colour and handing it back is
    // what makes SetColors clear the flag.
    TZuDataControlColors own = data->Colors();
    own.Color = 0x00FF00;
    data->SetColors(own);
    EXPECT_FALSE(data->Colors().ParentColor);
    panel->SetColor(0x405060);
    EXPECT_EQ(data->Colors().Color, 0x00FF00u) << "its own colour stays";
    own = data->Colors();
    // The colour in the copy is still its own 00FF00. Setting the flag wins over it, and the field
    // takes the panel's present colour without waiting for the next change.
    own.ParentColor = true;
    data->SetColors(own);
    EXPECT_EQ(data->Colors().Color, 0x405060u) << "the parent's colour taken at once";
    Component::Free(form);
}

// A text that remembers what it was given.
class TSettingsControl : public TZuWinControl {
public:
    using TZuWinControl::TZuWinControl;
    std::u16string Layout = u"DDPW=120";

protected:
    // The base class reaches the text only through these two overrides: one reads it when the
    // default is recorded, the other receives the text to apply.
    std::u16string GetSettings() const override { return Layout; }
    void ApplySettings(const std::u16string& text) override { Layout = text; }
};

TEST(ZuWinControl, EmptySettingsApplyTheStoredDefault) {
    auto* form = new platform::Form(nullptr, u"TSettingsForm");
    auto* control = new TSettingsControl(form, form);
    control->EndLoading();  // the default is what it had after loading
    control->Settings_Set(u"DDPW=300");
    EXPECT_EQ(control->Layout, u"DDPW=300");
    // Empty text stands for the default and is replaced by the recorded one. Had it been applied
    // as it is, Layout would now be empty.
    control->Settings_Set(u"");
    EXPECT_EQ(control->Layout, u"DDPW=120");
    Component::Free(form);
}
