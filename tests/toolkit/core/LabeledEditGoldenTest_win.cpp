// What labeled edits paint, frame and field together, against reference images
// (golden/labelededit_<case>_<dpi>.png): the label left of the field and above it (automatic
// height), a required empty value (bold label with the ripple), a value the application refuses
// (ripple) and a value under check (blue), at 96, 120, 144, 168 and 192 DPI.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "LabeledEditField_win.h"
#include "platform/Form.h"
#include "tests/platform/WinPump.h"
#include "tests/toolkit/Golden.h"
#include "tests/toolkit/RealInput_win.h"
#include "tests/toolkit/ShippedSheets_win.h"
#include "toolkit/base/ZuSharedImageLists.h"
#include "toolkit/core/ZuTextEnvironment.h"

#ifndef VUZEDO_ASSETS_DIR
#error "VUZEDO_ASSETS_DIR must name the project's assets folder"
#endif

using namespace zu;
using platform::Component;

namespace {

namespace fs = std::filesystem;

struct GoldenCase {
    const char* name;
    const char16_t* caption;
    TLabelPosition position;
    const char16_t* text;
    std::function<void(TTestField&)> setup;
};

const GoldenCase kCases[] = {
    {"left", u"&Jméno:", lpLeft, u"Jan Novák", nullptr},
    {"top", u"Výběr čtečky karet", lpTop, u"ACS ACR122U PICC Interface 0",
     [](TTestField& f) { f.SetAutosize(true); }},
    {"required", u"Příjmení:", lpLeft, u"", [](TTestField& f) { f.SetRequiredValue(true); }},
    {"invalid", u"Číslo karty", lpTop, u"04A21B3C",
     [](TTestField& f) {
         f.OnValid = [](Component*, bool& valid) { valid = false; };
         f.SetAutosize(true);
     }},
    {"checking", u"Kontrola:", lpLeft, u"ověřená hodnota",
     [](TTestField& f) { f.SetCheckingValue(true); }},
};

class LabeledEditGolden : public ::testing::TestWithParam<golden::AtDpi<GoldenCase>> {};

}  // namespace

TEST_P(LabeledEditGolden, PaintsAsTheReference) {
    const GoldenCase& c = *GetParam().c;
    const int dpi = GetParam().dpi;
    GetCore().OverrideDPI(dpi);
    InstallTextEnvironment();
    golden::ShippedSheets::LoadAtCoreDpi();  // the ripple is one of its images
    auto* form = new platform::Form(nullptr, u"TLabeledEditGoldenForm");
    form->SetBorderStyle(platform::BorderStyle::None);
    form->SetBounds(100, 100, 600, 200);
    auto* field = new TTestField(form, form);
    field->SetDesignBounds(8, 8, 280, 21);
    // Label sizes are pixels: as a form designed at 96 DPI has them after scaling.
    field->LabelInfo().SetLabelWidth(GetCore().GetDPIpix(80));
    field->LabelInfo().SetLabelHeight(GetCore().GetDPIpix(16));
    field->SetLabelPosition(c.position);
    field->SetCaption(c.caption);
    field->SetText(c.text);
    field->SetValueToEnter();
    if (c.setup) c.setup(*field);
    field->EndLoading();
    form->Show();
    realinput::MoveMouseTo(0, 0);  // nothing is hot
    Pump();
    golden::ExpectMatches("labelededit_" + std::string(c.name) + "_" + std::to_string(dpi),
                          field->PaintWhole());
    Component::Free(form);
    GetCore().OverrideDPI(96);
    Pump();
}

INSTANTIATE_TEST_SUITE_P(Cases, LabeledEditGolden, ::testing::ValuesIn(golden::AtDpis(kCases)),
                         golden::NameAtDpi<GoldenCase>);
