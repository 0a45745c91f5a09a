// What panels and bevels paint, against reference images (golden/panel_<case>_<dpi>.png): the
// bevel in each style with all nine shapes side by side over a coloured parent, and a panel with
// a marked-up caption, in blink phase 1, disabled, with a wide margin and on its parent's
// background, at 96, 120, 144, 168 and 192 DPI. Each control paints the way it paints into its
// window's off-screen buffer: the parent's background below a transparent control, then the
// control.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PaintedControl_win.h"
#include "platform/Form.h"
#include "tests/platform/WinPump.h"
#include "tests/toolkit/Golden.h"
#include "tests/toolkit/RealInput_win.h"
#include "toolkit/controls/ZuBevel.h"
#include "toolkit/controls/ZuPanel.h"
#include "toolkit/core/ZuTextEnvironment.h"

using namespace zu;
using platform::Component;

namespace {

constexpr platform::Color kParentColor = 0x4080C0;  // a brown the derived colours stand out on

using TPaintedBevel = golden::TPainted<TZuBevel>;
using TPaintedPanel = golden::TPainted<TZuPanel>;
using golden::TColouredParent;

struct Scene {
    platform::Form* form = nullptr;
    TColouredParent* parent = nullptr;
};

// Nine bevels of one style, one of each shape, in a row with gaps of the parent's colour.
platform::Bitmap32 PaintBevels(Scene& scene, TZuBevelStyle style) {
    const int gap = GetCore().GetDPIpix(4), w = GetCore().GetDPIpix(36),
              h = GetCore().GetDPIpix(28);
    platform::Bitmap32 row(gap + 9 * (w + gap), h + 2 * gap,
                           platform::Color32FromColorRef(kParentColor));
    for (int shape = bsBox; shape <= bsHorizontalLine; ++shape) {
        auto* bevel = new TPaintedBevel(scene.form, scene.parent);
        bevel->SetDesignBounds(4 + shape * 40, 4, 36, 28);
        bevel->SetShape(static_cast<TZuBevelShape>(shape));
        bevel->SetStyle(style);
        bevel->EndLoading();
        bevel->Handle();  // the parent has its window already
        row.Draw(gap + shape * (w + gap), gap, bevel->PaintOffScreen(), platform::DrawMode::Opaque);
    }
    return row;
}

const char16_t kMarkup[] =
    u"<b>Čtečka</b> <font color=\"#0000C0\">připojena</font>, <i>přiložte</i> <u>kartu</u>";

platform::Bitmap32 PaintPanel(Scene& scene, const std::function<void(TZuPanel&)>& setup) {
    auto* panel = new TPaintedPanel(scene.form, scene.parent);
    panel->SetDesignBounds(4, 4, 240, 48);
    panel->SetColor(0xF0E8D8);
    panel->CaptionInfo().SetHTMLEnabled(true);
    panel->SetCaption(kMarkup);
    if (setup) setup(*panel);
    panel->EndLoading();
    panel->Handle();
    Pump();
    return panel->PaintOffScreen();
}

void WaitForBlinkPhase1(TZuPanel& panel) {
    panel.SetBlinkInterval(30);
    panel.SetBlink(true);
    ASSERT_TRUE(PumpUntil([&] { return panel.BlinkState() == 1; }));
    panel.SetBlinkInterval(3600000);  // held in phase 1 for the picture
}

struct GoldenCase {
    const char* name;
    std::function<platform::Bitmap32(Scene&)> paint;
};

const GoldenCase kCases[] = {
    {"bevel_lowered", [](Scene& s) { return PaintBevels(s, bsLowered); }},
    {"bevel_raised", [](Scene& s) { return PaintBevels(s, bsRaised); }},
    {"bevel_flatdark", [](Scene& s) { return PaintBevels(s, bsFlatDark); }},
    {"bevel_flatlight", [](Scene& s) { return PaintBevels(s, bsFlatLight); }},
    {"markup", [](Scene& s) { return PaintPanel(s, nullptr); }},
    {"blink", [](Scene& s) { return PaintPanel(s, WaitForBlinkPhase1); }},
    {"disabled", [](Scene& s) { return PaintPanel(s, [](TZuPanel& p) { p.SetEnabled(false); }); }},
    {"margin",
     [](Scene& s) {
         return PaintPanel(s, [](TZuPanel& p) {
             p.SetMarginSize(GetCore().GetDPIpix(10));
             p.CaptionInfo().SetAlignmentHorz(afLeft);
             p.CaptionInfo().SetAlignmentVert(taTopJustify);
         });
     }},
    {"parentbackground",
     [](Scene& s) { return PaintPanel(s, [](TZuPanel& p) { p.SetParentBackground(true); }); }},
};

using Param = golden::AtDpi<GoldenCase>;

class PanelGolden : public ::testing::TestWithParam<Param> {};

}  // namespace

TEST_P(PanelGolden, PaintsAsTheReference) {
    const GoldenCase& c = *GetParam().c;
    const int dpi = GetParam().dpi;
    GetCore().OverrideDPI(dpi);
    InstallTextEnvironment();
    Scene scene;
    scene.form = new platform::Form(nullptr, u"TPanelGoldenForm");
    scene.form->SetBorderStyle(platform::BorderStyle::None);
    // Larger than what is painted at 192 dpi: transparent parts show the parent's own painting.
    scene.form->SetBounds(100, 100, 1000, 400);
    scene.parent = new TColouredParent(scene.form, scene.form, u"TColouredParent");
    scene.parent->SetColor(kParentColor);
    scene.parent->SetBounds(0, 0, 1000, 400);
    scene.parent->EndLoading();
    scene.form->Show();
    realinput::MoveMouseTo(0, 0);  // no link is hot
    Pump();
    golden::ExpectMatches("panel_" + std::string(c.name) + "_" + std::to_string(dpi),
                          c.paint(scene));
    Component::Free(scene.form);
    GetCore().OverrideDPI(96);
    Pump();
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelGolden, ::testing::ValuesIn(golden::AtDpis(kCases)),
                         golden::NameAtDpi<GoldenCase>);
