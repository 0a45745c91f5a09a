// Panels and group box bases in real windows, driven by real input: drags reported by OnMove, the
// hot caption in red while the pointer is inside, children that follow the panel's enabled and
// read-only states, the operations over real children (with stand-ins of the labeled edit and
// the check box plugged in as their units will be), focus passed on by a group box and its
// accelerator, the owner's painting, keys and focus events, and caption links.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Form.h"
#include "platform/ScopedWin.h"
#include "tests/platform/WinPump.h"
#include "tests/toolkit/RealInput_win.h"
#include "toolkit/controls/ZuLabel.h"
#include "toolkit/controls/ZuPanel.h"
#include "toolkit/core/ZuTextEnvironment.h"

using namespace zu;
using platform::Component;

namespace {

// A focusable toolkit control that counts the clicks it gets.
class TClickable : public TZuControl {
public:
    TClickable(Component* owner, platform::Window* parent) : TZuControl(owner, parent) {
        OnClick = [this](Component*) { ++Clicks; };
    }
    int Clicks = 0;

protected:
    bool Opaque() const override { return true; }
    void Paint(platform::Canvas& canvas) override {
        canvas.SetBrush(Enabled() ? 0xC0FFC0 : 0xC0C0C0);
        canvas.FillRect(ClientRect());
    }
};

// What the operations ask of a labeled edit, as its unit will offer it.
template <class Base>
class TStandInEdit : public Base {
public:
    using Base::Base;
    bool Valid() const { return valid; }
    bool RequiredValue() const { return required; }
    bool CheckingValue() const { return checking; }
    bool Empty() const { return text.empty(); }
    void SetEmpty(bool value) {
        if (value) text.clear();
    }
    void ClearEnter() { text.clear(); }
    void ClearEnterValue() { enter.clear(); }

    bool valid = true, required = false, checking = false;
    std::u16string text = u"hodnota", enter = u"hodnota";
};
using TStandInPlainEdit = TStandInEdit<TClickable>;

// The labeled edit is a data control: its value beside the entered value.
class TStandInDataEdit : public TStandInEdit<TZuDataControl> {
public:
    using TStandInEdit<TZuDataControl>::TStandInEdit;
    bool GetModified() const override { return text != enter; }
    void SetValueToEnter() override { enter = text; }
    void SetEnterToValue() override { text = enter; }
    std::u16string GetCaptionForErrorReport() const override { return caption; }

    std::u16string caption;
};

class TStandInCheckBox : public TClickable {
public:
    using TClickable::TClickable;
    void SetChecked(bool value) { checked = value; }
    bool checked = true;
};

// A group box base that paints only its caption, as the group box will, and finds its
// accelerators while painting.
class TCaptionBox : public TCustomZuGroupBoxStyleCtrl {
public:
    TCaptionBox(Component* owner, platform::Window* parent)
        : TCustomZuGroupBoxStyleCtrl(owner, parent, u"TCaptionBox") {}

protected:
    void PaintGroupBox(platform::Canvas& canvas) override {
        FAccelatorList = CaptionInfo().AcceleratorList();
        platform::Color light, shadow;
        DeriveLightShadow(BackgroundColor(), 50, light, shadow);
        CaptionInfo().PaintTo(canvas, ClientRect(), Enabled(), light, shadow, MousePos());
    }
};

platform::Bitmap32 WindowPixels(platform::Control& control) {
    const platform::Rect client = control.ClientRect();
    platform::Bitmap32 pixels(client.Width(), client.Height());
    platform::ScopedGetDC dc(control.Handle());
    pixels.CopyFrom(dc.Get(), 0, 0);
    return pixels;
}

int CountPixels(const platform::Bitmap32& b, const std::function<bool(platform::Color32)>& is) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) n += is(b.Pixel(x, y)) ? 1 : 0;
    return n;
}

bool IsRed(platform::Color32 p) {
    return platform::RedOf(p) > 180 && platform::GreenOf(p) < 90 && platform::BlueOf(p) < 90;
}
bool IsDark(platform::Color32 p) {
    return platform::RedOf(p) < 90 && platform::GreenOf(p) < 90 && platform::BlueOf(p) < 90;
}

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetCore().OverrideDPI(96);
        InstallTextEnvironment();
        form = new platform::Form(nullptr, u"TPanelTestForm");
        form->SetBorderStyle(platform::BorderStyle::None);
        form->SetBounds(100, 100, 520, 320);
    }
    void TearDown() override {
        Component::Free(form);
        Pump();
    }
    template <class T>
    T* Add(T* control, int left, int top, int width, int height) {
        control->SetBounds(left, top, width, height);
        control->EndLoading();
        control->Handle();
        return control;
    }
    void ShowForm() {
        form->Show();
        Pump();
        ASSERT_TRUE(PumpUntil([&] {
            SetForegroundWindow(form->Handle());
            return GetForegroundWindow() == form->Handle();
        }));
        Park();
    }
    // The pointer on the form, over none of the controls.
    void Park() { MoveTo(form, 510, 310); }
    // Parks the pointer and waits until the control has seen it go (both its leave watch and the
    // system's leave notification), so that coming back is a new enter.
    void ParkAway(TZuBaseControl& control) {
        Park();
        ASSERT_TRUE(
            PumpUntil([&] { return !control.MouseInside() && !control.LeaveWatchRunning(); }));
    }
    void MoveTo(platform::Window* w, int x, int y) {
        const POINT p = realinput::OnScreen(w->Handle(), x, y);
        realinput::MoveMouseTo(p.x, p.y);
        Pump();
    }
    void ClickAt(platform::Window* w, int x, int y) {
        MoveTo(w, x, y);
        realinput::MouseButton(MOUSEEVENTF_LEFTDOWN);
        realinput::MouseButton(MOUSEEVENTF_LEFTUP);
        Pump();
    }

    platform::Form* form = nullptr;
};

}  // namespace

TEST_F(PanelTest, OnMoveReportsTheDragFromWhereTheButtonWentDown) {
    auto* panel = Add(new TZuPanel(form, form), 20, 20, 200, 100);
    std::vector<std::pair<int, int>> moves;
    panel->OnMove = [&](Component*, int dx, int dy) { moves.push_back({dx, dy}); };
    ShowForm();
    MoveTo(panel, 30, 40);
    MoveTo(panel, 35, 42);
    EXPECT_TRUE(moves.empty()) << "no drag without a button";

    realinput::MouseButton(MOUSEEVENTF_LEFTDOWN);
    Pump();
    auto lastIs = [&](int dx, int dy) {
        return PumpUntil([&] { return !moves.empty() && moves.back() == std::pair{dx, dy}; });
    };
    MoveTo(panel, 50, 45);
    EXPECT_TRUE(lastIs(15, 3));
    MoveTo(panel, 80, 70);
    EXPECT_TRUE(lastIs(45, 28));
    MoveTo(form, 300, 250);  // beyond the panel: the drag goes on
    EXPECT_TRUE(lastIs(245, 188));
    for (const auto& [dx, dy] : moves)
        EXPECT_TRUE((dx == 0 && dy == 0) || (dx == 15 && dy == 3) || (dx == 45 && dy == 28) ||
                    (dx == 245 && dy == 188))
            << dx << "," << dy;

    realinput::MouseButton(MOUSEEVENTF_LEFTUP);
    Pump();
    moves.clear();
    MoveTo(panel, 60, 60);
    MoveTo(panel, 90, 70);
    EXPECT_TRUE(moves.empty()) << "the release ends the drag";
}

TEST_F(PanelTest, HotCaptionIsRedWhileThePointerIsInside) {
    auto* box = Add(new TCaptionBox(form, form), 20, 20, 240, 40);
    box->SetCaption(u"Formát čísla karty");
    box->SetHot(true);
    ShowForm();
    auto red = [&] { return CountPixels(WindowPixels(*box), IsRed); };
    auto dark = [&] { return CountPixels(WindowPixels(*box), IsDark); };
    ASSERT_TRUE(PumpUntil([&] { return dark() > 40; })) << "the caption is painted in black";
    EXPECT_EQ(red(), 0);

    MoveTo(box, 230, 35);  // inside, away from the text
    EXPECT_TRUE(PumpUntil([&] { return red() > 40 && dark() == 0; }));
    EXPECT_TRUE(box->Inside());
    ParkAway(*box);
    EXPECT_TRUE(PumpUntil([&] { return red() == 0 && dark() > 40; }));
    EXPECT_FALSE(box->Inside());

    // Read-only and not hot: black whether the pointer is inside or not.
    for (auto setup :
         {+[](TCaptionBox& b) { b.SetReadOnly(true); }, +[](TCaptionBox& b) { b.SetHot(false); }}) {
        setup(*box);
        MoveTo(box, 230, 35);
        ASSERT_TRUE(PumpUntil([&] { return box->Inside(); }));
        EXPECT_FALSE(PumpUntil([&] { return red() > 0; }, 500));
        box->SetReadOnly(false);
        ParkAway(*box);
    }
}

TEST_F(PanelTest, DisablingAPanelDisablesExactlyTheEnabledChildren) {
    auto* panel = Add(new TZuPanel(form, form), 10, 10, 440, 260);
    auto* a = Add(new TClickable(form, panel), 10, 10, 80, 30);
    auto* b = Add(new TClickable(form, panel), 100, 10, 80, 30);
    b->SetEnabled(false);
    auto* label = Add(new TZuLabel(form, panel), 10, 50, 100, 20);
    auto* nested = Add(new TZuPanel(form, panel), 10, 100, 300, 120);
    auto* c = Add(new TClickable(form, nested), 10, 10, 80, 30);
    auto* d = Add(new TClickable(form, nested), 100, 10, 80, 30);
    d->SetEnabled(false);
    ShowForm();
    auto expectEnabled = [&](std::initializer_list<platform::Control*> on,
                             std::initializer_list<platform::Control*> off, const char* when) {
        for (platform::Control* x : on) {
            EXPECT_TRUE(x->Enabled()) << when;
            EXPECT_TRUE(IsWindowEnabled(x->Handle())) << when;
        }
        for (platform::Control* x : off) {
            EXPECT_FALSE(x->Enabled()) << when;
            EXPECT_FALSE(IsWindowEnabled(x->Handle())) << when;
        }
    };

    panel->SetEnabled(false);
    expectEnabled({}, {a, b, label, nested, c, d}, "disabled");
    ClickAt(a, 20, 15);
    ClickAt(c, 20, 15);
    EXPECT_EQ(a->Clicks + c->Clicks, 0);

    panel->SetEnabled(true);
    expectEnabled({a, label, nested, c}, {b, d}, "enabled again");
    for (TClickable* x : {a, b, c, d}) ClickAt(x, 20, 15);
    EXPECT_TRUE(PumpUntil([&] { return a->Clicks == 1 && c->Clicks == 1; }));
    EXPECT_EQ(b->Clicks + d->Clicks, 0);

    // Read-only likewise, for the toolkit children with a read-only state.
    c->SetReadOnly(true);
    panel->SetReadOnly(true);
    for (TZuControl* x : std::initializer_list<TZuControl*>{a, b, c, d, nested})
        EXPECT_TRUE(x->ReadOnly());
    panel->SetReadOnly(false);
    for (TZuControl* x : std::initializer_list<TZuControl*>{a, b, d, nested})
        EXPECT_FALSE(x->ReadOnly());
    EXPECT_TRUE(c->ReadOnly());
}

TEST_F(PanelTest, OperationsOverRealChildren) {
    PlugInLabeledEdit<TStandInPlainEdit>();
    PlugInLabeledEdit<TStandInDataEdit>();
    PlugInCheckBox<TStandInCheckBox>();
    auto* panel = Add(new TZuPanel(form, form), 10, 10, 440, 260);
    auto* jmeno = Add(new TStandInPlainEdit(form, panel), 10, 10, 80, 24);
    auto* souhlas = Add(new TStandInCheckBox(form, panel), 100, 10, 80, 24);
    Add(new TZuLabel(form, panel), 10, 50, 100, 20);
    auto* adresa = Add(new TZuPanel(form, panel), 10, 100, 300, 120);
    auto* mesto = Add(new TStandInDataEdit(form, adresa), 10, 10, 80, 24);
    mesto->caption = u"Město";
    ShowForm();

    mesto->valid = false;
    TZuErrorList errors;
    EXPECT_TRUE(panel->AreAllValuesValid(false, &errors));
    EXPECT_FALSE(panel->AreAllValuesValid(true, &errors));
    // Asked through the nested panel and met again in the tab order at all levels.
    EXPECT_EQ(errors, (TZuErrorList{{u"\"Město\"", mesto}, {u"\"Město\"", mesto}}));
    mesto->valid = true;

    mesto->text = u"Praha";
    EXPECT_FALSE(panel->IsAnyComponentModified(false));
    EXPECT_TRUE(panel->IsAnyComponentModified(true));
    panel->SetAllEnterToValue(true);
    EXPECT_EQ(mesto->text, u"hodnota");
    jmeno->required = true;
    EXPECT_TRUE(panel->IsAnyComponentRequired(false));

    panel->ClearAllComponents(true);
    EXPECT_TRUE(jmeno->text.empty());
    EXPECT_TRUE(mesto->text.empty());
    EXPECT_FALSE(souhlas->checked);
    EXPECT_FALSE(panel->AreAllRequiredValuesFulfilled(false));

    panel->SetAllReadOnly(true, true);
    EXPECT_TRUE(jmeno->ReadOnly());
    EXPECT_TRUE(souhlas->ReadOnly());
    EXPECT_TRUE(mesto->ReadOnly());
    EXPECT_FALSE(adresa->ReadOnly()) << "a nested panel keeps its own state";
    panel->SetAllReadOnly(false, true);

    jmeno->SetEnabled(false);
    panel->FocusFirstItem();
    EXPECT_TRUE(PumpUntil([&] { return souhlas->Focused(); }));
}

TEST_F(PanelTest, GroupBoxPassesTheFocusOnAndTakesItsAccelerator) {
    auto* box = Add(new TCaptionBox(form, form), 10, 10, 300, 120);
    box->SetCaption(u"&Formát čísla");
    auto* first = Add(new TClickable(form, box), 10, 30, 80, 24);
    auto* second = Add(new TClickable(form, box), 100, 30, 80, 24);
    auto* other = Add(new TClickable(form, form), 10, 200, 80, 24);
    ShowForm();
    box->Repaint();  // the painting finds the accelerators
    EXPECT_EQ(box->AccelatorList(), u"F");

    box->SetFocus();
    EXPECT_TRUE(PumpUntil([&] { return first->Focused(); }));
    first->SetTabStopWanted(false);  // only tab stops are chosen
    box->SetFocus();
    EXPECT_TRUE(PumpUntil([&] { return second->Focused(); }));

    struct Case {
        const char* what;
        std::initializer_list<WORD> modifiers;
        WORD key;
        bool selects;
    } cases[] = {
        {"Alt+F", {VK_MENU}, 'F', true},
        {"Alt+G: not in the caption", {VK_MENU}, 'G', false},
        {"Ctrl+Alt+F", {VK_CONTROL, VK_MENU}, 'F', false},
    };
    for (const Case& c : cases) {
        other->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return other->Focused(); })) << c.what;
        realinput::KeyChord(c.modifiers, c.key);
        if (c.selects)
            EXPECT_TRUE(PumpUntil([&] { return second->Focused(); })) << c.what;
        else
            EXPECT_FALSE(PumpUntil([&] { return second->Focused(); }, 300)) << c.what;
    }
}

TEST_F(PanelTest, OwnerPaintsThePanel) {
    constexpr platform::Color kGreen = 0x00C000, kBlue = 0xFF0000;
    struct Case {
        const char* what;
        bool usedBackGround, usedAll;
        bool caption, green;  // what shows besides the owner's blue
    } cases[] = {
        {"used all: nothing else, not even the background", false, true, false, false},
        {"used the background: the caption over it", true, false, true, false},
        {"neither: the panel's own painting over the owner's", false, false, true, true},
    };
    auto* panel = Add(new TZuPanel(form, form), 20, 20, 200, 60);
    panel->SetColor(kGreen);
    panel->SetCaption(u"Čtečka");
    bool erased = false;
    panel->OnPaintBackGround = [&](Component*, platform::Canvas&, bool& used) {
        erased = true;
        used = true;
    };
    ShowForm();
    for (const Case& c : cases) {
        panel->OnPaint = [&](Component*, platform::Canvas& canvas, const platform::Rect& r,
                             bool& usedBackGround, bool& usedAll) {
            canvas.SetBrush(kBlue);
            canvas.FillRect(r);
            usedBackGround = c.usedBackGround;
            usedAll = c.usedAll;
        };
        erased = false;
        panel->Repaint();
        const platform::Bitmap32 pixels = WindowPixels(*panel);
        auto is = [](platform::Color color) {
            return
                [color](platform::Color32 p) { return platform::ColorRefFromColor32(p) == color; };
        };
        EXPECT_TRUE(erased) << c.what;
        EXPECT_EQ(CountPixels(pixels, is(kBlue)) > 0, !c.green) << c.what;
        EXPECT_EQ(CountPixels(pixels, is(kGreen)) > 0, c.green) << c.what;
        EXPECT_EQ(CountPixels(pixels, IsDark) > 20, c.caption) << c.what;
    }
}

TEST_F(PanelTest, KeysAndFocusEvents) {
    auto* panel = Add(new TZuPanel(form, form), 20, 20, 200, 60);
    auto* other = Add(new TClickable(form, form), 20, 200, 80, 24);
    std::vector<std::string> log;
    panel->OnKeyDown = [&](Component*, uint16_t& key, uint32_t shift) {
        log.push_back("key " + std::to_string(key) + (shift & platform::ssShift ? " shift" : ""));
    };
    panel->OnFocusChanged = [&](Component*) {
        log.push_back(panel->Focused() ? "entered" : "left");
    };
    ShowForm();
    panel->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return panel->Focused(); }));
    realinput::KeyChord({}, 'A');
    realinput::KeyChord({VK_SHIFT}, 'B');
    ASSERT_TRUE(PumpUntil([&] { return log.size() >= 4; }));
    other->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return other->Focused(); }));
    // The Shift key itself goes down before B.
    EXPECT_EQ(log, (std::vector<std::string>{"entered", "key 65", "key 16 shift", "key 66 shift",
                                             "left"}));
}

TEST_F(PanelTest, CaptionLinks) {
    auto* box = Add(new TCaptionBox(form, form), 20, 20, 300, 30);
    box->CaptionInfo().SetHTMLEnabled(true);
    box->SetCaption(u"Více na <a href=\"example.org/ctecky\">webu</a>");
    std::vector<std::string> log;
    auto narrow = [](const std::u16string& s) { return std::string(s.begin(), s.end()); };
    box->OnAnchorEnter = [&](Component*, const std::u16string& u) {
        log.push_back("enter " + narrow(u));
    };
    box->OnAnchorExit = [&](Component*, const std::u16string& u) {
        log.push_back("exit " + narrow(u));
    };
    box->OnAnchorClick = [&](Component*, const std::u16string& u) {
        log.push_back("click " + narrow(u));
    };
    ShowForm();
    box->Repaint();
    int first = -1;
    const int y = box->ClientRect().Height() / 2;
    for (int x = 0; x < box->ClientRect().Width() && first < 0; ++x) {
        std::u16string url;
        if (box->CaptionInfo().IsAnchor({x, y}, url)) first = x;
    }
    ASSERT_GT(first, 0);
    MoveTo(box, first + 2, y);
    MoveTo(box, first + 4, y);
    ASSERT_TRUE(PumpUntil([&] { return log.size() == 1; }));
    EXPECT_EQ(box->HotURL(), u"example.org/ctecky");
    ClickAt(box, first + 3, y);
    ASSERT_TRUE(PumpUntil([&] { return log.size() == 2; }));
    Park();
    ASSERT_TRUE(PumpUntil([&] { return log.size() == 3; }));
    EXPECT_EQ(log, (std::vector<std::string>{"enter example.org/ctecky", "click example.org/ctecky",
                                             "exit example.org/ctecky"}));
}

namespace {

// The control's window rectangle in its parent's client coordinates, as the system has it.
RECT RectInParent(platform::Window& w) {
    RECT r;
    GetWindowRect(w.Handle(), &r);
    MapWindowPoints(nullptr, GetParent(w.Handle()), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool SameRect(const RECT& r, int left, int top, int right, int bottom) {
    return r.left == left && r.top == top && r.right == right && r.bottom == bottom;
}

std::string Text(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// The panel style base, which the toolkit uses only through its descendants.
class TStyleBase : public TCustomZuPanelStyleCtrl {
public:
    TStyleBase(Component* owner, platform::Window* parent)
        : TCustomZuPanelStyleCtrl(owner, parent, u"TStyleBase") {}
};

}  // namespace

// A form scaling by 2/1 scales the panel, its children and its margin: the child then takes
// clicks over its whole new area.
TEST_F(PanelTest, ChangeScaleScalesThePanelAndItsChildren) {
    auto* panel = Add(new TZuPanel(form, form), 10, 10, 100, 60);
    panel->SetMarginSize(3);
    auto* child = Add(new TClickable(form, panel), 5, 5, 40, 20);
    ShowForm();
    static_cast<TZuBaseControl*>(panel)->ChangeScale(2, 1);
    Pump();
    EXPECT_TRUE(SameRect(RectInParent(*panel), 20, 20, 220, 140)) << Text(RectInParent(*panel));
    EXPECT_TRUE(SameRect(RectInParent(*child), 10, 10, 90, 50)) << Text(RectInParent(*child));
    EXPECT_EQ(panel->MarginSize(), 6);
    ClickAt(child, 75, 35);  // outside the child's old 40 x 20
    EXPECT_TRUE(PumpUntil([&] { return child->Clicks == 1; })) << child->Clicks;
}

// Panels show no bevel until one is chosen; the soft kind is ready for the cut that is chosen.
// The panel style base has a raised outer cut (drawn once a kind is chosen).
TEST_F(PanelTest, BevelDefaults) {
    auto* panel = Add(new TZuPanel(form, form), 10, 10, 100, 60);
    auto* base = Add(new TStyleBase(form, form), 120, 10, 100, 60);
    ShowForm();
    EXPECT_EQ(panel->BevelInner(), bvNone);
    EXPECT_EQ(panel->BevelOuter(), bvNone);
    EXPECT_EQ(panel->BevelKind(), bkSoft);
    EXPECT_EQ(base->BevelInner(), bvNone);
    EXPECT_EQ(base->BevelOuter(), bvRaised);
    // In the real windows: no frame by default; a raised outer cut alone makes a 1-pixel soft
    // edge on the panel, and a kind alone a 1-pixel edge on the base.
    const struct {
        const char* what;
        TZuWinControl* control;
        std::function<void()> change;
        int edge;
    } cases[] = {
        {"panel", panel, [] {}, 0},
        {"base", base, [] {}, 0},
        {"panel, raised outer cut", panel, [&] { panel->SetBevelOuter(bvRaised); }, 1},
        {"base, soft kind", base, [&] { base->SetBevelKind(bkSoft); }, 1},
    };
    for (const auto& c : cases) {
        c.change();
        Pump();
        RECT client;
        GetClientRect(c.control->Handle(), &client);
        EXPECT_EQ(client.right, 100 - 2 * c.edge) << c.what;
        EXPECT_EQ(client.bottom, 60 - 2 * c.edge) << c.what;
    }
}

// Without FullRepaint a smaller panel repaints only the bands at its new right and bottom edges:
// the border width, each bevel's width and one pixel.
TEST_F(PanelTest, ShrinkingRepaintsTheBandsOfBorderAndBevels) {
    auto* panel = Add(new TZuPanel(form, form), 20, 20, 200, 100);
    panel->SetFullRepaint(false);
    panel->SetBorderWidth(1);
    panel->SetBevelOuter(bvRaised);
    panel->SetBevelInner(bvLowered);
    panel->SetBevelWidth(2);
    ShowForm();
    ASSERT_TRUE(PumpUntil([&] { return !GetUpdateRect(panel->Handle(), nullptr, FALSE); }));
    panel->SetBounds(20, 20, 180, 90);
    const platform::Rect client = panel->ClientRect();
    platform::ScopedRegion invalid(CreateRectRgn(0, 0, 0, 0));
    GetUpdateRgn(panel->Handle(), invalid.Get(), FALSE);
    const int band = 1 + 1 + 2 + 2;
    const int midY = client.Height() / 2, midX = client.Width() / 2;
    EXPECT_TRUE(PtInRegion(invalid.Get(), client.right - band, midY));
    EXPECT_FALSE(PtInRegion(invalid.Get(), client.right - band - 1, midY));
    EXPECT_TRUE(PtInRegion(invalid.Get(), midX, client.bottom - band));
    EXPECT_FALSE(PtInRegion(invalid.Get(), midX, client.bottom - band - 1));
}

// The focus coming into the panel through a child, moving among its children, and leaving it
// from a child: OnFocusChanged once when it comes and once when it goes.
TEST_F(PanelTest, FocusChangesThroughAChild) {
    auto* panel = Add(new TZuPanel(form, form), 20, 20, 200, 80);
    auto* first = Add(new TClickable(form, panel), 10, 10, 60, 24);
    auto* second = Add(new TClickable(form, panel), 90, 10, 60, 24);
    auto* outside = Add(new TClickable(form, form), 20, 200, 80, 24);
    int changes = 0;
    panel->OnFocusChanged = [&](Component*) { ++changes; };
    ShowForm();
    outside->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return outside->Focused(); }));
    changes = 0;
    first->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return first->Focused(); }));
    EXPECT_EQ(changes, 1) << "entered through a child";
    second->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return second->Focused(); }));
    EXPECT_EQ(changes, 1) << "a move inside the panel";
    outside->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return outside->Focused(); }));
    EXPECT_EQ(changes, 2) << "left from a child";
}
