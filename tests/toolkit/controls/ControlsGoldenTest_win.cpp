// What the image button, the check box, the radio button and the group box paint in their
// windows, against reference images (golden/controls_<case>_<dpi>.png): normal, hot, pressed,
// focused, default, checked, grey, read-only and disabled, at 96, 120, 144, 168 and 192 dpi. The
// mouse states come from the real pointer (moved over the control, or pressed on it).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "PaintedControl_win.h"
#include "platform/Form.h"
#include "tests/platform/WinPump.h"
#include "tests/toolkit/Golden.h"
#include "tests/toolkit/RealInput_win.h"
#include "tests/toolkit/ShippedSheets_win.h"
#include "toolkit/base/ZuSharedImageLists.h"
#include "toolkit/controls/ZuCheckBox.h"
#include "toolkit/controls/ZuImBtn.h"
#include "toolkit/controls/ZuRadioGroup.h"
#include "toolkit/controls/ZuStartup.h"
#include "toolkit/core/ZuTextEnvironment.h"

using namespace zu;
using platform::Component;

namespace {

// Each run builds one control on a plain coloured parent, brings it to a state through real mouse
// input, focus or its own properties, and compares its off-screen picture with a stored image. The
// factories return a Made, which pairs the control with a closure that paints it, so the test body
// needs no concrete control type. The case table supplies the factory, pointer position and focus,
// and is combined with the dpi values. The dpi must be overridden before a factory runs, and goes
// back to 96 at the end because the core keeps it after the test.
enum class Pointer { Away, Over, Down };

// A control on the test's parent, and how it paints off screen.
struct Made {
    // Not owned here: the control goes when the form is freed, and Paint must not be called after
    // that either.
    platform::Control* Control = nullptr;
    std::function<platform::Bitmap32()> Paint;
};

struct ControlCase {
    // Becomes part of the image name, so renaming a case means renaming its references: check_hot
    // at 144 dpi uses controls_check_hot_144.
    const char* name;
    // Makes the control on the parent and gives it its state.
    std::function<Made(platform::Window& parent)> make;
    Pointer pointer = Pointer::Away;
    bool focus = false;
};

template <class T>
golden::TPainted<T>* New(platform::Window& parent, int w, int h) {
    auto* c = new golden::TPainted<T>(&parent, &parent);
    c->SetDesignBounds(8, 8, w, h);
    return c;
}

// The closure keeps the typed pointer, so PaintOffScreen stays reachable although Made stores a
// plain platform::Control.
template <class T>
Made MadeOf(golden::TPainted<T>* c) {
    return {c, [c] { return c->PaintOffScreen(); }};
}

Made Button(platform::Window& parent, TZuImBtnOptions options = aiboWordWrap, bool enabled = true) {
    auto* b = New<TZuImBtn>(parent, 120, 28);
    b->SetCaption(u"Obnov seznam");
    b->SetImageIndex(418);
    b->SetOptions(options);
    b->SetEnabled(enabled);
    return MadeOf(b);
}

Made Check(platform::Window& parent, TZuCheckState state, bool enabled = true,
           bool readOnly = false) {
    auto* c = New<TZuCheckBox>(parent, 280, 19);
    c->SetAutoSizeType(asVertical);
    c->SetCaption(u"po přečtení kódu karty přehraj upozornění");
    c->SetState(state);
    c->SetEnabled(enabled);
    c->SetReadOnly(readOnly);
    return MadeOf(c);
}

Made Radio(platform::Window& parent, bool checked, bool enabled = true) {
    auto* r = New<TZuRadioButton>(parent, 150, 19);
    r->SetAutoSizeType(asVertical);
    r->SetCaption(u"hexadecimální");
    r->SetChecked(checked);
    r->SetEnabled(enabled);
    return MadeOf(r);
}

// A row that stops after its factory gets Pointer::Away and no focus. Fields are filled in order,
// so a focused row has to spell out the pointer as well.
const ControlCase kCases[] = {
    {"button_normal", [](auto& p) { return Button(p); }},
    {"button_hot", [](auto& p) { return Button(p); }, Pointer::Over},
    {"button_pressed", [](auto& p) { return Button(p); }, Pointer::Down},
    {"button_focused", [](auto& p) { return Button(p); }, Pointer::Away, true},
    {"button_default", [](auto& p) { return Button(p, aiboDefault | aiboWordWrap); }},
    {"button_disabled", [](auto& p) { return Button(p, aiboWordWrap, false); }},
    {"check_unchecked", [](auto& p) { return Check(p, acbUnchecked); }},
    {"check_checked", [](auto& p) { return Check(p, acbChecked); }},
    {"check_grey", [](auto& p) { return Check(p, acbGrayed); }},
    {"check_hot", [](auto& p) { return Check(p, acbChecked); }, Pointer::Over},
    {"check_pressed", [](auto& p) { return Check(p, acbUnchecked); }, Pointer::Down},
    {"check_focused", [](auto& p) { return Check(p, acbChecked); }, Pointer::Away, true},
    {"check_readonly", [](auto& p) { return Check(p, acbChecked, true, true); }},
    {"check_disabled", [](auto& p) { return Check(p, acbChecked, false); }},
    {"radio_unchecked", [](auto& p) { return Radio(p, false); }},
    {"radio_checked", [](auto& p) { return Radio(p, true); }},
    {"radio_disabled", [](auto& p) { return Radio(p, true, false); }},
    {"groupbox",
     [](auto& p) {
         auto* g = New<TZuRadioGroup>(p, 298, 99);
         g->SetAutoSize(false);
         // GetDPIpix runs when the case is made, not when the table is initialised, so the font
         // follows the dpi the test has just set.
         g->SetFont({u"Segoe UI", -GetCore().GetDPIpix(12), platform::clBlack, 0});
         g->SetCaption(u"Formát čísla karty");
         return MadeOf(g);
     }},
};

using Param = golden::AtDpi<ControlCase>;
class ControlsGolden : public ::testing::TestWithParam<Param> {};

}  // namespace

TEST_P(ControlsGolden, PaintsAsTheReference) {
    const ControlCase& c = *GetParam().c;
    ToolkitStartup();
    // Has to come before the sheets are loaded and the control is made, since both read the core's
    // dpi as they run.
    GetCore().OverrideDPI(GetParam().dpi);
    InstallTextEnvironment();
    golden::ShippedSheets::LoadAtCoreDpi();
    auto* form = new platform::Form(nullptr, u"TControlsGoldenForm");
    form->SetBorderStyle(platform::BorderStyle::None);
    form->SetBounds(100, 100, 700, 300);
    auto* parent = new golden::TColouredParent(form, form, u"TColouredParent");
    parent->SetColor(0xF0F0F0);
    parent->SetBounds(0, 0, 700, 300);
    const Made made = c.make(*parent);
    platform::Control* control = made.Control;
    // Called by hand once the case has set its properties, and before the form is shown.
    parent->EndLoading();
    control->EndLoading();
    form->Show();
    SetForegroundWindow(form->Handle());
    // Read only after loading has ended, so a height changed by autosizing counts. With a height
    // of 19 the pointer goes to y = 9.
    const platform::Rect r = control->ClientRect();
    const POINT away = realinput::OnScreen(parent->Handle(), 690, 290);
    const POINT over = realinput::OnScreen(control->Handle(), 6, r.Height() / 2);
    // The pointer is moved for Away too, because it may already rest over the control and would
    // make it hot.
    realinput::MoveMouseTo(c.pointer == Pointer::Away ? away.x : over.x,
                           c.pointer == Pointer::Away ? away.y : over.y);
    if (c.pointer == Pointer::Down) realinput::MouseButton(MOUSEEVENTF_LEFTDOWN);
    if (c.focus) control->SetFocus();
    // The condition is never true, so messages are handled for the full 200 ms and the mouse and
    // focus changes take effect before painting.
    PumpUntil([] { return false; }, 200);
    golden::ExpectMatches("controls_" + std::string(c.name) + "_" + std::to_string(GetParam().dpi),
                          made.Paint());
    // Released only after the picture is taken, but before the form is freed, so that no button
    // stays down for the next case.
    if (c.pointer == Pointer::Down) realinput::MouseButton(MOUSEEVENTF_LEFTUP);
    realinput::MoveMouseTo(away.x, away.y);
    Pump();
    Component::Free(form);
    GetCore().OverrideDPI(96);
    Pump();
}

// The parameters point at rows of kCases, which has static storage and so outlives the tests.
INSTANTIATE_TEST_SUITE_P(Cases, ControlsGolden, ::testing::ValuesIn(golden::AtDpis(kCases)),
                         golden::NameAtDpi<ControlCase>);
