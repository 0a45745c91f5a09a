// Child controls: alignment inside the parent's client area (custom alignment too), one window
// for a child whose window is asked for before its parent's, what a transparent child shows of
// its parent and of a form, the pointer shape over a control under real mouse input, a paint
// that fails, and the context menu that a real right click asks for.

#include "platform/Control.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../toolkit/RealInput_win.h"
#include "WinPump.h"
#include "platform/Canvas.h"
#include "platform/Form.h"

using namespace platform;

TEST(Control, AlignedChildrenShareTheClientAreaInOrder) {
    auto* form = new Form(nullptr, u"TAlignForm");
    form->SetBorderStyle(BorderStyle::None);
    form->SetBounds(0, 0, 300, 200);
    struct Case {
        Align align;
        Rect size;      // width and height asked for
        Rect expected;  // where the control ends up
    } cases[] = {
        {Align::Top, {0, 0, 10, 20}, {0, 0, 300, 20}},
        {Align::Bottom, {0, 0, 10, 15}, {0, 185, 300, 200}},
        {Align::Bottom, {0, 0, 10, 5}, {0, 180, 300, 185}},
        {Align::Left, {0, 0, 30, 10}, {0, 20, 30, 180}},
        {Align::Right, {0, 0, 40, 10}, {260, 20, 300, 180}},
        {Align::Client, {0, 0, 1, 1}, {30, 20, 260, 180}},
        {Align::None, {7, 8, 17, 18}, {7, 8, 17, 18}},
    };
    std::vector<Control*> controls;
    for (const Case& c : cases) {
        auto* control = new Control(form, form, u"TAlignedControl");
        control->SetBounds(c.size.left, c.size.top, c.size.Width(), c.size.Height());
        control->SetAlign(c.align);
        controls.push_back(control);
    }
    form->Handle();
    for (size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ(controls[i]->BoundsRect(), cases[i].expected) << i;
    form->SetBounds(0, 0, 400, 200);  // a new size lays them out again
    EXPECT_EQ(controls[0]->BoundsRect(), (Rect{0, 0, 400, 20}));
    EXPECT_EQ(controls[4]->BoundsRect(), (Rect{360, 20, 400, 180}));
    Component::Free(form);
}

// A borderless 300 x 200 form, and a child of it placed at `bounds`.
Form* BorderlessForm(const char16_t* name) {
    auto* form = new Form(nullptr, name);
    form->SetBorderStyle(BorderStyle::None);
    form->SetBounds(0, 0, 300, 200);
    return form;
}
template <class T = Control>
T* Child(Form* form, Window* parent, const char16_t* name, Rect bounds, Align align = Align::None) {
    auto* c = new T(form, parent, name);
    c->SetBounds(bounds.left, bounds.top, bounds.Width(), bounds.Height());
    c->SetAlign(align);
    return c;
}

// A parent that places its custom-aligned children in the bottom-right corner of what is left.
class TCornerParent : public Control {
public:
    using Control::Control;

protected:
    void CustomAlignPosition(Control&, Rect& bounds, const Rect& area) override {
        bounds = {area.right - bounds.Width(), area.bottom - bounds.Height(), area.right,
                  area.bottom};
    }
};

TEST(Control, CustomAlignmentIsTheParentsToPlace) {
    Form* form = BorderlessForm(u"TCustomAlignForm");
    auto* parent = Child<TCornerParent>(form, form, u"TCornerParent", {0, 0, 200, 100});
    Control* top = Child(form, parent, u"TTopChild", {0, 0, 10, 20}, Align::Top);
    Control* custom = Child(form, parent, u"TCustomChild", {5, 30, 45, 40}, Align::Custom);
    Control* onForm = Child(form, form, u"TCustomOnForm", {220, 30, 260, 40}, Align::Custom);
    form->Handle();
    Control::AlignChildren(*parent);
    EXPECT_EQ(custom->BoundsRect(), (Rect{160, 90, 200, 100}));
    EXPECT_EQ(top->BoundsRect(), (Rect{0, 0, 200, 20}));
    EXPECT_EQ(onForm->BoundsRect(), (Rect{220, 30, 260, 40})) << "a form leaves it";
    Component::Free(form);
}

// A parent that paints its left half red and its right half blue over its own colour.
class TStripedParent : public Control {
public:
    using Control::Control;

protected:
    void Paint(Canvas& canvas) override {
        const Rect c = ClientRect();
        canvas.SetBrush(0x0000FF);
        canvas.FillRect({0, 0, c.Width() / 2, c.bottom});
        canvas.SetBrush(0xFF0000);
        canvas.FillRect({c.Width() / 2, 0, c.right, c.bottom});
    }
};

// A transparent control that paints nothing: what it shows is what lies below it.
class TGlass : public Control {
public:
    using Control::Control;
    Color PixelOfBackground(int x, int y) {
        const Rect c = ClientRect();
        MemoryCanvas canvas(c.Width(), c.Height());
        PaintBackground(canvas, c);
        return GetPixel(canvas.Handle(), x, y);
    }
};

TEST(Control, TransparentChildShowsWhatItsParentPaintsAndAFormsFace) {
    Form* form = BorderlessForm(u"TGlassForm");
    auto* striped = Child<TStripedParent>(form, form, u"TStripedParent", {0, 0, 200, 100});
    // Over the middle of the stripes: x 80..99 red, 100..119 blue.
    auto* glass = Child<TGlass>(form, striped, u"TGlassOnStripes", {80, 10, 120, 30});
    auto* onForm = Child<TGlass>(form, form, u"TGlassOnForm", {220, 10, 260, 30});
    Control* follower = Child(form, form, u"TFormColourFollower", {0, 150, 10, 160});
    form->Handle();
    EXPECT_EQ(glass->PixelOfBackground(5, 5), 0x0000FFu);
    EXPECT_EQ(glass->PixelOfBackground(19, 5), 0x0000FFu);
    EXPECT_EQ(glass->PixelOfBackground(20, 5), 0xFF0000u);
    EXPECT_EQ(glass->PixelOfBackground(35, 15), 0xFF0000u);
    form->SetColor(0x336699);
    EXPECT_EQ(onForm->PixelOfBackground(5, 5), 0x336699u);
    EXPECT_EQ(follower->BackgroundColor(), 0x336699u);
    Component::Free(form);
}

// A window enumeration callback (the system's calling convention, also on 32-bit Windows).
BOOL CALLBACK CountWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

TEST(Control, ChildWindowAskedForBeforeItsParentsIsMadeOnce) {
    auto* form = new Form(nullptr, u"TFirstChildForm");
    auto* control = new Control(form, form, u"TFirstChild");
    control->SetBounds(0, 0, 50, 20);
    WindowHandle child = control->Handle();
    ASSERT_TRUE(form->HandleAllocated());
    EXPECT_EQ(GetParent(child), form->Handle());
    int windows = 0;
    EnumChildWindows(form->Handle(), &CountWindow, reinterpret_cast<LPARAM>(&windows));
    EXPECT_EQ(windows, 1);
    Component::Free(form);
}

TEST(Control, PointerShapeOverTheControl) {
    auto* form = new Form(nullptr, u"TCursorForm");
    form->SetBorderStyle(BorderStyle::None);
    form->SetBounds(50, 50, 200, 100);
    auto* control = new Control(form, form, u"TCursorControl");
    control->SetBounds(10, 10, 50, 50);
    control->SetCursor(Cursor::HandPoint);
    form->Show();
    Pump();
    const POINT p = realinput::OnScreen(control->Handle(), 20, 20);
    realinput::MoveMouseTo(p.x, p.y);
    CURSORINFO info{};
    info.cbSize = sizeof info;
    EXPECT_TRUE(PumpUntil(
        [&] { return GetCursorInfo(&info) && info.hCursor == LoadCursorW(nullptr, IDC_HAND); }));
    Component::Free(form);
}

// A control whose painting raises while `failing` is set (a picture that cannot be had, no memory).
class FailingPaintControl : public Control {
public:
    using Control::Control;
    bool failing = true;
    int paints = 0;

protected:
    void Paint(Canvas&) override {
        ++paints;
        if (failing) throw std::runtime_error("no picture");
    }
};

// The failed paint is given back (the window is not asked to paint again and again), the user
// hears of it once, and the window paints again once it can.
TEST(Control, FailingPaintIsGivenBackAndReportedOnce) {
    std::vector<std::u16string> reports;
    App().OnException = [&](const std::u16string& message) { reports.push_back(message); };
    auto* form = new Form(nullptr, u"TFailingPaintForm");
    form->SetBorderStyle(BorderStyle::None);
    form->SetBounds(60, 60, 120, 80);
    auto* control = new FailingPaintControl(form, form, u"TFailingPaintControl");
    control->SetBounds(0, 0, 100, 60);
    form->Show();
    HWND window = static_cast<HWND>(control->Handle());
    for (int round = 1; round <= 3; ++round) {
        InvalidateRect(window, nullptr, FALSE);
        EXPECT_TRUE(PumpUntil([&] { return control->paints >= round; })) << round;
        Pump();
        EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE)) << "the paint was left open";
    }
    EXPECT_EQ(control->paints, 3) << "painted again without being asked";
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], u"no picture");
    control->failing = false;
    InvalidateRect(window, nullptr, FALSE);
    EXPECT_TRUE(PumpUntil([&] { return control->paints == 4; }));
    EXPECT_EQ(reports.size(), 1u);
    Component::Free(form);
    App().OnException = nullptr;
}

// A real right click on a control: its mouse-up, then the context menu asked for at the point,
// of the control first and, when it does not take it, of its parent; once each.
TEST(Control, RightClickAsksForTheContextMenuThroughTheParents) {
    Form* form = BorderlessForm(u"TRightClickForm");
    form->SetBounds(70, 70, 300, 200);
    auto* parent = Child(form, form, u"TRightClickParent", {0, 0, 200, 150});
    auto* child = Child(form, parent, u"TRightClickChild", {20, 30, 120, 90});
    std::vector<std::string> log;
    child->OnMouseUp = [&](Component*, MouseButton button, uint32_t, int x, int y) {
        if (button == MouseButton::Right)
            log.push_back("child up " + std::to_string(x) + "," + std::to_string(y));
    };
    bool childTakes = false;
    auto asked = [&](const char* who, bool* takes) {
        return [&log, who, takes](Component*, Point p, bool& handled) {
            log.push_back(std::string(who) + " menu " + std::to_string(p.X) + "," +
                          std::to_string(p.Y));
            if (takes) handled = *takes;
        };
    };
    child->OnContextPopup = asked("child", &childTakes);
    parent->OnContextPopup = asked("parent", nullptr);
    form->Show();
    Pump();
    const struct {
        bool childTakes;
        std::vector<std::string> want;
    } cases[] = {
        {true, {"child up 10,20", "child menu 10,20"}},
        {false, {"child up 10,20", "child menu 10,20", "parent menu 30,50"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.childTakes ? "the child takes it" : "the child leaves it");
        childTakes = c.childTakes;
        log.clear();
        const POINT p = realinput::OnScreen(child->Handle(), 10, 20);
        realinput::MoveMouseTo(p.x, p.y);
        realinput::MouseButton(MOUSEEVENTF_RIGHTDOWN);
        realinput::MouseButton(MOUSEEVENTF_RIGHTUP);
        EXPECT_TRUE(PumpUntil([&] { return log.size() >= c.want.size(); }))
            << ::testing::PrintToString(log);
        PumpUntil([] { return false; }, 200);  // nothing more comes
        EXPECT_EQ(log, c.want);
    }
    Component::Free(form);
}
