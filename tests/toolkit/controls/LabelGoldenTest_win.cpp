// What labels paint, against reference images (golden/label_<case>_<dpi>.png): plain and marked-up
// text, the shading modes, disabled text, an opaque label and a transparent one over a coloured
// parent, at 96, 120, 144, 168 and 192 DPI. Each case is painted the way a label paints into its
// window's off-screen buffer: the parent's background below a transparent label, then the label.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PaintedControl_win.h"
#include "platform/Form.h"
#include "tests/platform/WinPump.h"
#include "tests/toolkit/Golden.h"
#include "tests/toolkit/RealInput_win.h"
#include "toolkit/controls/ZuLabel.h"
#include "toolkit/core/ZuTextEnvironment.h"

using namespace zu;
using platform::Component;

namespace {

using golden::TColouredParent;
using TPaintedLabel = golden::TPainted<TZuLabel>;

const char16_t kMarkup[] =
    u"<b>Tučně</b>, <font color=\"red\">červeně</font>, <i>kurzívou</i> a "
    u"<a href=\"example.org\">odkaz</a>";

struct GoldenCase {
    const char* name;
    const char16_t* caption;
    bool html;
    platform::Color parentColor;
    std::function<void(TZuLabel&)> setup;
};

// The label's own image list: a red square framed in blue, and a green disc.
void GiveImages(TZuLabel& label) {
    auto* list = new TZuImageList(label.Owner(), 16, 16);
    platform::Bitmap32 square(16, 16, platform::MakeColor32(0, 0, 255));
    square.FillRect({2, 2, 14, 14}, platform::MakeColor32(255, 0, 0));
    list->Add(square);
    platform::Bitmap32 disc(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if ((x - 8) * (x - 8) + (y - 8) * (y - 8) < 40)
                disc.SetPixel(x, y, platform::MakeColor32(0, 160, 0));
    list->Add(disc);
    label.SetImageListForControl(list);
}

const GoldenCase kCases[] = {
    {"plain", u"Prostý text: ěščřžýáíé && <b>bez značek</b>, &klávesa", false, platform::clBtnFace,
     nullptr},
    {"markup", kMarkup, true, platform::clBtnFace, nullptr},
    {"status", u"přiložena karta číslo: <b><font color=\"red\">04A21B3C</font></b>", true,
     platform::clBtnFace, nullptr},
    {"shade", kMarkup, true, platform::clBtnFace, [](TZuLabel& l) { l.SetShadeMode(shmShade); }},
    {"light", kMarkup, true, 0x604020, [](TZuLabel& l) { l.SetShadeMode(shmLight); }},
    {"lightandshade", kMarkup, true, platform::clBtnFace,
     [](TZuLabel& l) { l.SetShadeMode(shmLightAndShade); }},
    {"disabled", kMarkup, true, platform::clBtnFace, [](TZuLabel& l) { l.SetEnabled(false); }},
    {"opaque", kMarkup, true, platform::clBtnFace, [](TZuLabel& l) { l.SetColor(0xD0F0FF); }},
    {"transparent", kMarkup, true, 0x40A0F0, nullptr},
    {"images", u"Obrázky <img src=\"idx:0\"> a <img src=\"idx:1\"> ze seznamu popisku", true,
     platform::clBtnFace, GiveImages},
    {"centred", u"Na střed<br>dva řádky", true, platform::clBtnFace,
     [](TZuLabel& l) {
         l.SetAlignmentHorz(afCenter);
         l.SetAlignmentVert(taCenterVert);
     }},
};

using Param = golden::AtDpi<GoldenCase>;

class LabelGolden : public ::testing::TestWithParam<Param> {};

}  // namespace

TEST_P(LabelGolden, PaintsAsTheReference) {
    const GoldenCase& c = *GetParam().c;
    const int dpi = GetParam().dpi;
    GetCore().OverrideDPI(dpi);
    InstallTextEnvironment();
    auto* form = new platform::Form(nullptr, u"TLabelGoldenForm");
    form->SetBorderStyle(platform::BorderStyle::None);
    // Larger than the label at 192 dpi: a transparent label shows the parent's own painting.
    form->SetBounds(100, 100, 1000, 400);
    auto* parent = new TColouredParent(form, form, u"TColouredParent");
    parent->SetColor(c.parentColor);
    parent->SetBounds(0, 0, 1000, 400);
    auto* label = new TPaintedLabel(form, parent);
    label->SetAutoSize(false);
    label->SetDesignBounds(4, 4, 330, 40);
    label->SetHTMLEnabled(c.html);
    label->SetCaption(c.caption);
    if (c.setup) c.setup(*label);
    for (Component* x : {static_cast<Component*>(parent), static_cast<Component*>(label)})
        x->EndLoading();
    form->Show();
    realinput::MoveMouseTo(0, 0);  // no link is hot
    Pump();
    golden::ExpectMatches("label_" + std::string(c.name) + "_" + std::to_string(dpi),
                          label->PaintOffScreen());
    Component::Free(form);
    GetCore().OverrideDPI(96);
    Pump();
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelGolden, ::testing::ValuesIn(golden::AtDpis(kCases)),
                         golden::NameAtDpi<GoldenCase>);
