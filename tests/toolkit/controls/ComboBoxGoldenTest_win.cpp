// What the combo box shows on the screen against reference images
// (golden/combobox_<case>_<dpi>.png): the closed control with its title above the field and a
// chosen reader, and the open list with search words highlighted (two words, one with a Czech
// letter found without its accent) and a highlighted row, at 96, 120, 144, 168 and 192 DPI, and an
// open list of a fixed height with its scroll bar and its size grip, at 96 and 144 DPI. The
// pictures are taken from the screen, as the user sees them: the field and the list are painted by
// the system's edit window and the list's own window together.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/Form.h"
#include "platform/ScopedWin.h"
#include "platform/Text.h"
#include "tests/platform/WinPump.h"
#include "tests/toolkit/Golden.h"
#include "tests/toolkit/RealInput_win.h"
#include "tests/toolkit/ShippedSheets_win.h"
#include "toolkit/base/ZuSharedImageLists.h"
#include "toolkit/controls/ZuComboBox.h"
#include "toolkit/controls/ZuStartup.h"
#include "toolkit/core/ZuTextEnvironment.h"

#ifndef VUZEDO_ASSETS_DIR
#error "VUZEDO_ASSETS_DIR must name the project's assets folder"
#endif

using namespace zu;
using platform::Component;

namespace {

struct ComboCase {
    const char* name;
    bool open;
    int fixedHeight;  // 96-DPI pixels of a list that is not sized automatically; 0: automatic
};

const ComboCase kCases[] = {{"closed", false, 0}, {"open", true, 0}};
// The size grip at 96 and 144 DPI only, for now: at 168 and 192 the scroll bar beside the grip
// still shows without its arrows (to be mended with the list's scaling).
const ComboCase kGripCases[] = {{"grip", true, 80}};

platform::Bitmap32 FromScreen(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    platform::ScopedGetDC screen(nullptr);
    platform::MemoryCanvas canvas(w, h);
    BitBlt(canvas.Handle(), 0, 0, w, h, screen.Get(), r.left, r.top, SRCCOPY);
    platform::Bitmap32 picture(w, h);
    picture.CopyFrom(canvas.Handle(), 0, 0);
    return picture;
}

using Param = golden::AtDpi<ComboCase>;
class ComboBoxGolden : public ::testing::TestWithParam<Param> {};

}  // namespace

TEST_P(ComboBoxGolden, ShowsAsTheReference) {
    const ComboCase& c = *GetParam().c;
    const int dpi = GetParam().dpi;
    ToolkitStartup();
    GetCore().OverrideDPI(dpi);
    InstallTextEnvironment();
    golden::ShippedSheets::LoadAtCoreDpi();
    auto* form = new platform::Form(nullptr, u"TComboBoxGoldenForm");
    form->SetBorderStyle(platform::BorderStyle::None);
    form->SetBounds(50, 50, GetCore().GetDPIpix(420), GetCore().GetDPIpix(260));
    auto* combo = new TZuComboBox(form, form);
    combo->SetDesignBounds(8, 8, 378, 38);
    combo->LabelInfo().SetLabelHeight(GetCore().GetDPIpix(16));
    combo->SetCaption(u"Výběr čtečky karet");
    combo->SetLabelPosition(lpTop);
    combo->SetItemHeight(GetCore().GetDPIpix(17));
    combo->Items().SetText(
        u"ACS ACR122U PICC Interface 0\r\n"
        u"Čtečka karet OMNIKEY 5021-CL 1\r\n"
        u"Identiv uTrust 3700 F CL Reader 2\r\n"
        u"SCM Microsystems SCL011 Contactless Reader 3\r\n"
        u"Ctecka na recepci ACS 4\r\n");
    combo->SetItemIndex(1);
    combo->EndLoading();
    combo->SetValueToEnter();  // a chosen value, not an edited one
    form->Show();
    SetForegroundWindow(form->Handle());
    realinput::MoveMouseTo(0, 0);  // nothing is hot
    Pump();
    HWND shown = combo->Handle();
    if (c.open) {
        combo->SetFindString(u"  čtečka   acs ");
        // Opening highlights the selected item only when asked to.
        TZuComboBoxOptions options = combo->ComboBoxOptions();
        options.Include(cboFocusItemOnDropDown);
        if (c.fixedHeight) options.Exclude(cboDropDownPanelHeightAuto);
        combo->SetComboBoxOptions(options);
        if (c.fixedHeight) combo->SetDropDownHeight(GetCore().GetDPIpix(c.fixedHeight));
        combo->SetFocus();
        combo->SetDroppedDown(true);
        ASSERT_TRUE(PumpUntil([&] { return combo->DroppedDown() && !combo->DroppingDownNow(); }));
        shown = combo->DropDownPanel()->Handle();
    }
    Sleep(100);  // the X server shows what was painted
    Pump();
    golden::ExpectMatches("combobox_" + std::string(c.name) + "_" + std::to_string(dpi),
                          FromScreen(shown));
    Component::Free(form);
    GetCore().OverrideDPI(96);
    Pump();
}

INSTANTIATE_TEST_SUITE_P(Cases, ComboBoxGolden, ::testing::ValuesIn(golden::AtDpis(kCases)),
                         golden::NameAtDpi<ComboCase>);
INSTANTIATE_TEST_SUITE_P(Grip, ComboBoxGolden,
                         ::testing::ValuesIn(golden::AtDpis(kGripCases, {96, 144})),
                         golden::NameAtDpi<ComboCase>);
