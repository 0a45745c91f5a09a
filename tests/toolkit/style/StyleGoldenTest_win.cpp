// What the painters draw, against reference images (golden/style_<family>_<dpi>.png): each
// painter family in a row of its states, at 96, 120, 144, 168 and 192 dpi. Every state is painted
// the way a control paints: its canvas already holds the parent's background (a light two-tone
// pattern here, so that transparency shows), a painter is built with the state, runs the paint
// steps and copies its buffer onto the canvas.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "tests/toolkit/Golden.h"
#include "tests/toolkit/ShippedSheets_win.h"
#include "toolkit/base/ZuSharedImageLists.h"
#include "toolkit/controls/ZuStartup.h"
#include "toolkit/core/ZuTextEnvironment.h"
#include "toolkit/core/ZuWinControlCaption.h"
#include "toolkit/style/ZuThemeBasic.h"

using namespace zu;
using platform::Rect;

namespace {

// A control as the painters see it, with the mouse over it or not as the case says.
struct SampleControl : TZuStyledObject {
    // PaintState sets it before the style lookup, because the painter is chosen by climbing this
    // class chain.
    const TZuClass* Cls = nullptr;
    bool Over = false;
    const TZuClass* ClassType() const override { return Cls; }
    Kind CoreKind() const override { return Kind::Control; }
    // The point is ignored, so hover depends on the case alone and not on where the real mouse is.
    bool CoreOwnsWindowAt(platform::Point) const override { return Over; }
};

const TZuClass kControl{u"TZuControl", nullptr};
const TZuClass kCustomImBtn{u"TCustomZuImBtn", &kControl};
const TZuClass kImBtn{u"TZuImBtn", &kCustomImBtn};
const TZuClass kTimerImBtn{u"TTimerZuImBtn", &kImBtn};
const TZuClass kCheckBox{u"TZuCheckBox", &kControl};
const TZuClass kRadioButton{u"TZuRadioButton", &kControl};
const TZuClass kTab{u"TZuCTab", &kControl};
const TZuClass kStrip{u"TZuCoolTabs", &kControl};
const TZuClass kPanel{u"TZuPanel", &kControl};

// One column of a reference picture. The setter gets both objects because hover lives in the
// control, while the other flags live in the painter.
struct State {
    const char* name;
    std::function<void(TZuStyleComponent&, SampleControl&)> set;
};

const State kButtonStates[] = {
    {"normal", [](auto&, auto&) {}},
    {"hot", [](auto&, auto& c) { c.Over = true; }},
    {"pressed",
     [](auto& p, auto& c) {
         // Pressed needs the mouse over as well: a button pressed with the mouse moved off shows
         // the hot cell.
         c.Over = true;
         p.SetControlIsPressed(true);
     }},
    {"default", [](auto& p, auto&) { p.SetControlIsDefault(true); }},
    {"focused", [](auto& p, auto&) { p.SetControlIsFocusedOnForeground(true); }},
    {"down", [](auto& p, auto&) { p.SetButtonIsDown(true); }},
    {"disabled", [](auto& p, auto&) { p.SetControlIsEnabled(false); }},
};

// Several states also check the box, so that the mark is drawn together with the frame they are
// about.
const State kGlyphStates[] = {
    {"unchecked", [](auto&, auto&) {}},
    {"checked", [](auto& p, auto&) { p.SetControlIconState(acbChecked); }},
    {"grayed", [](auto& p, auto&) { p.SetControlIconState(acbGrayed); }},
    {"hot",
     [](auto& p, auto& c) {
         c.Over = true;
         p.SetControlIconState(acbChecked);
     }},
    {"pressed",
     [](auto& p, auto& c) {
         c.Over = true;
         p.SetControlIsPressed(true);
     }},
    {"focused",
     [](auto& p, auto&) {
         p.SetControlIsFocusedOnForeground(true);
         p.SetControlIconState(acbChecked);
     }},
    {"changed",
     [](auto& p, auto&) {
         p.SetControlWasChanged(true);
         p.SetControlIconState(acbChecked);
     }},
    {"error", [](auto& p, auto&) { p.SetControlIsInErrorState(true); }},
    {"disabled",
     [](auto& p, auto&) {
         p.SetControlIsEnabled(false);
         p.SetControlIconState(acbChecked);
     }},
};

const State kPlainStates[] = {{"normal", [](auto&, auto&) {}}};

// One row of a reference picture. A null caption means that the painter gets no caption object at
// all.
struct Family {
    const char* name;
    const char16_t* style;
    const TZuClass* cls;
    int w, h;  // design pixels
    const char16_t* caption;
    std::vector<State> states;
    TZuStylePaintOrder order = TZuStylePaintOrder::IconsAfterOverlay;
    TZuBtnStyle buttonStyle = absNormal;
};

// These vectors are filled at start-up in order of declaration, so they must stand after the
// arrays they copy and before kFamilies, which copies them.
const std::vector<State> kButtons(std::begin(kButtonStates), std::end(kButtonStates));
const std::vector<State> kGlyphs(std::begin(kGlyphStates), std::end(kGlyphStates));
const std::vector<State> kPlain(std::begin(kPlainStates), std::end(kPlainStates));

// The first field becomes part of both the picture's file name and the test name, so it must be
// unique; changing it needs a renamed reference.
const Family kFamilies[] = {
    {"button", u"", &kImBtn, 75, 25, u"Obnovit", kButtons},
    {"buttonflat", u"Flat", &kImBtn, 75, 25, u"Plochý", kButtons},
    {"buttonappmodulelist", u"AppModuleList", &kImBtn, 75, 25, u"Moduly", kButtons},
    {"buttonappismenu", u"AppISMenu", &kImBtn, 75, 25, u"Nabídka", kButtons},
    {"buttoncombo", u"", &kImBtn, 90, 25, u"Více", kButtons, TZuStylePaintOrder::IconsAfterOverlay,
     absComboDropDown},
    {"timerbutton", u"", &kTimerImBtn, 17, 21, nullptr, kButtons},
    {"checkbox", u"", &kCheckBox, 90, 17, u"Zvuk", kGlyphs, TZuStylePaintOrder::IconsBeforeOverlay},
    {"radiobutton", u"", &kRadioButton, 90, 17, u"Dekadicky", kGlyphs,
     TZuStylePaintOrder::IconsBeforeOverlay},
    {"tab", u"", &kTab, 80, 25, u"Karta", kButtons},
    {"tabwindows", u"Windows", &kTab, 100, 30, u"Karta", kButtons},
    {"tabstrip", u"", &kStrip, 80, 25, nullptr, kPlain},
    {"tabstripwindows", u"Windows", &kStrip, 80, 25, nullptr, kPlain},
    {"panel", u"", &kPanel, 40, 25, nullptr, kPlain},
    {"paneldialogtitle", u"Dialog-Title", &kPanel, 40, 25, nullptr, kPlain},
};

// The parent's background: two light tones in stripes.
void PaintBackground(platform::Canvas& canvas, int w, int h) {
    // The stripes are 4 real pixels high at every dpi. The last one is cut to the canvas: with h =
    // 25 it covers row 24 alone.
    for (int y = 0; y < h; y += 4) {
        canvas.SetBrush((y / 4) % 2 ? 0xF0F0F0 : 0xE0E8F0);
        canvas.FillRect({0, y, w, std::min(h, y + 4)});
    }
}

// Paints one state on a canvas of its own and returns the pixels. The sizes are real pixels,
// already scaled by the caller.
platform::Bitmap32 PaintState(const Family& f, const State& s, int w, int h) {
    SampleControl control;
    control.Cls = f.cls;
    // Buttons and tabs centre their captions; check and radio buttons start them after the glyph.
    const bool glyph = f.order == TZuStylePaintOrder::IconsBeforeOverlay;
    const auto captionObject =
        glyph ? CreateCaptionOf<TZuCaptionedComponentCaptionWWfAl>(&control, &control)
              : CreateCaptionOf<TZuCaptionedComponentCaptionWWfAc>(&control, &control);
    TZuCaptionedComponentCaption& caption = *captionObject;
    if (f.caption) {
        caption.CaptionText().SetValue(f.caption);
        caption.DoUpdateFont(false);
    }
    platform::MemoryCanvas canvas(w, h);
    PaintBackground(canvas, w, h);
    const TZuStyleComponentClass cls = FindStyleComponent(&control, f.style);
    // ASSERT_NE works only in functions returning void, so a missing painter is recorded here and
    // the check below skips the painting; the bare background is returned then.
    EXPECT_NE(cls, nullptr) << f.name;
    if (cls) {
        TZuStyleComponentArgs args;
        args.DrawedObject = &control;
        args.PaintRect = {0, 0, w, h};
        args.Canvas = &canvas;
        // The mouse is put in the middle, but whether it counts as over the control is still the
        // answer of SampleControl.
        args.MousePosInClient = {w / 2, h / 2};
        args.MousePosOnScreen = {w / 2, h / 2};
        auto painter = cls->Create(args);
        painter->SetButtonStyle(f.buttonStyle);
        if (f.caption) painter->SetControlCaptionInfo1(&caption);
        painter->SetControlActualWidth(w);
        painter->SetControlActualHeight(h);
        // The state is applied after creation and just before painting, so the hot cases rely on
        // the painter asking the control for hover after it was constructed.
        s.set(*painter, control);
        PaintThroughPainter(*painter, false, f.order);
    }
    // The control is a local object, so it leaves the core's structures before it is destroyed.
    GetCore().RemoveFromStructures(&control);
    platform::Bitmap32 picture(w, h);
    picture.CopyFrom(canvas.Handle(), 0, 0);
    return picture;
}

// The pointer leads into kFamilies, which lives as long as the program, so parameters can be
// copied freely.
struct Param {
    const Family* f;
    int dpi;
};

class StyleGolden : public ::testing::TestWithParam<Param> {};

}  // namespace

TEST_P(StyleGolden, PaintsEveryStateAsTheReference) {
    const Family& f = *GetParam().f;
    const int dpi = GetParam().dpi;
    // The order counts: the dpi is overridden before the sheets are loaded for the core's dpi and
    // before GetDPIpix scales the design sizes.
    ToolkitStartup();
    GetCore().OverrideDPI(dpi);
    InstallTextEnvironment();
    golden::ShippedSheets::LoadAtCoreDpi();
    // Only the states scale, the gap does not: at 192 dpi a button is 150 x 50, and its seven
    // states make a row of 7 * (150 + 4) = 1078 pixels.
    const int w = GetCore().GetDPIpix(f.w), h = GetCore().GetDPIpix(f.h), gap = 4;
    const int n = static_cast<int>(f.states.size());
    platform::Bitmap32 row(n * (w + gap), h, platform::MakeColor32(255, 255, 255));
    for (int i = 0; i < n; ++i)
        row.Draw(i * (w + gap), 0, PaintState(f, f.states[i], w, h), platform::DrawMode::Opaque);
    golden::ExpectMatches("style_" + std::string(f.name) + "_" + std::to_string(dpi), row);
    // The core outlives the test, so later tests would otherwise start at this case's dpi.
    GetCore().OverrideDPI(96);
}

static std::vector<Param> AllCases() {
    std::vector<Param> params;
    // The loop must bind by reference: the address of a copy would dangle as soon as the loop
    // moved on.
    for (const Family& f : kFamilies)
        for (int dpi : golden::kScreenDpis) params.push_back({&f, dpi});
    return params;
}

INSTANTIATE_TEST_SUITE_P(Families, StyleGolden, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Param>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // wants each name once, as in button_96; hence the family's name and
                             // not its style, which may hold a hyphen.
                             return std::string(info.param.f->name) + "_" +
                                    std::to_string(info.param.dpi);
                         });
