// Child controls: alignment inside the parent's client area, one window for a child whose window is
// asked for before its parent's, and the pointer shape over a control under real mouse input.

#include "platform/Control.h"

#include <gtest/gtest.h>

#include "../toolkit/RealInput_win.h"
#include "WinPump.h"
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
