/*
 * Checks TZuCore's DPI arithmetic, stored sizes, font repair, object registries and blink tick,
 * and the free functions beside it, against values worked out by hand. Each test that needs a core
 * builds its own, so DPI, fonts and registrations do not leak between tests. Fake controls count
 * the calls the core makes on them, and the counters run on through a test, so the order of its
 * steps matters. The tick is driven by calling TimerProcStyle directly rather than by waiting for
 * the timer.
 */
#include "toolkit/base/ZuCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zu;

namespace {

// A control that counts its repaints and can be told to fail.
struct FakeControl : TZuStyledObject {
    // Steers how the core treats the fake: the tick, for example, repaints the owner of a
    // CollectionItem. Tests set it before the tick.
    Kind kind = Kind::ZuWinControl;
    int invalidated = 0;
    bool fail = false;
    bool designing = false;
    TZuStyledObject* form = nullptr;
    TZuStyledObject* collectionOwner = nullptr;
    int dpiChanges = 0;
    Kind CoreKind() const override { return kind; }
    bool CoreDesigning() const override { return designing; }
    void CoreInvalidate() override {
        // Thrown before the counter moves, so a failed repaint is not counted. The accented
        // letters check that the message reaches the UTF-16 diagnostic undamaged.
        if (fail) throw std::runtime_error("zničený ovladač");
        ++invalidated;
    }
    TZuStyledObject* CoreCollectionOwner() const override { return collectionOwner; }
    TZuStyledObject* CoreParentForm() const override { return form; }
    void CoreDPIChanged() override { ++dpiChanges; }
};

}  // namespace

TEST(CoreDPI, TableAndConversionsAtTheUsualDPIs) {
    TZuCore core;
    struct Case {
        int dpi;
        // Expected results for 16, 24, 64, 1 and 450 pixels at 96 DPI; 1 and 450 are the ends of
        // the range the loop below checks in full.
        int px16, px24, px64, px1, px450;
    };
    const Case cases[] = {
        {96, 16, 24, 64, 1, 450},
        {120, 20, 30, 80, 1, 563},  // 1.25: 1 -> 1.25 -> 1, 450 -> 562.5 -> 563 (half away)
        {144, 24, 36, 96, 2, 675},  // 1.5: 1 -> 1.5 -> 2
        {192, 32, 48, 128, 2, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        core.OverrideDPI(c.dpi);
        EXPECT_EQ(core.DPIActual(), c.dpi);
        EXPECT_DOUBLE_EQ(core.DPIResize(), c.dpi / 96.0);
        EXPECT_EQ(core.GetDPIpxForImageListType(ilt16), c.px16);
        EXPECT_EQ(core.GetDPIpxForImageListType(ilt24), c.px24);
        EXPECT_EQ(core.GetDPIpxForImageListType(ilt64), c.px64);
        EXPECT_EQ(core.GetDPIpix(1), c.px1);
        EXPECT_EQ(core.GetDPIpix(450), c.px450);
        // Outside the table: the same rounding, computed.
        EXPECT_EQ(core.GetDPIpix(0), 0);
        // At 120 DPI 451 gives 563.75 and so 564; at 144 DPI it gives 676.5 and so 677.
        EXPECT_EQ(core.GetDPIpix(451), MulDiv(451, c.dpi, 96));
        EXPECT_EQ(core.GetDPIpix(-16), -c.px16);
        // ASSERT leaves the test at the first wrong size, so one bad factor gives one message
        // instead of hundreds.
        for (int n = 1; n <= 450; ++n) ASSERT_EQ(core.GetDPIpix(n), MulDiv(n, c.dpi, 96)) << n;
    }
    // Coming back from 192 DPI must replace what was derived for it: a leftover factor of 2 would
    // turn 1 into 2 here.
    core.OverrideDPI(96);
    for (int n = 1; n <= 450; ++n) ASSERT_EQ(core.GetDPIpix(n), n);
}

TEST(CoreDPI, MulDivRoundsHalvesAwayFromZero) {
    EXPECT_EQ(MulDiv(1, 120, 96), 1);  // 1.25
    EXPECT_EQ(MulDiv(2, 120, 96), 3);  // 2.5
    // -2.5 goes to -3; adding a half and flooring would give -2.
    EXPECT_EQ(MulDiv(-2, 120, 96), -3);
    // A zero divisor is answered with -1 instead of a division fault.
    EXPECT_EQ(MulDiv(5, 1, 0), -1);
    EXPECT_EQ(MulDiv(2000000000, 2, 1), -1);  // does not fit
}

TEST(CoreDPI, OverrideTellsTheFormsOnlyOnAChangeAndIgnoresNonsense) {
    TZuCore core;
    FakeControl form;
    core.RegisterNewZuForm(&form);
    // Setting the DPI already in force is no change, so the form hears nothing.
    core.OverrideDPI(core.DPIActual());
    EXPECT_EQ(form.dpiChanges, 0);
    core.OverrideDPI(144);
    EXPECT_EQ(form.dpiChanges, 1);
    // Zero and negative values leave the 144 in place.
    core.OverrideDPI(0);
    core.OverrideDPI(-5);
    EXPECT_EQ(core.DPIActual(), 144);
    // Once removed, the form misses the real change from 144 to 96, so its count stays at 1.
    core.RemoveFromStructures(&form);
    core.OverrideDPI(96);
    EXPECT_EQ(form.dpiChanges, 1);
}

TEST(CoreSettingsSize, StoredTextsRoundTripAcrossDPIs) {
    TZuCore core;
    core.OverrideDPI(144);
    // 30 * 96 / 144 = 20. The star marks a size stored for 96 DPI, which is scaled again on
    // reading; a text without it is read as plain pixels at whatever DPI.
    EXPECT_EQ(core.GetSettPix2DPI96(30), u"*20.000000000");
    EXPECT_EQ(core.GetSettDPI962Pix(core.GetSettPix2DPI96(30), 5), 30);
    EXPECT_DOUBLE_EQ(core.GetSettPix2DPI96f(31), 31 * 96 / 144.0);
    EXPECT_EQ(core.GetSettPix2DPI96i(31), 20);  // 20.67 truncated
    EXPECT_EQ(core.GetSettPix2DPI96i(-31), -20);
    struct Case {
        int dpi;
        std::u16string text;
        int expected;
    };
    // The 5 passed below is the answer for texts that do not parse. At 120 DPI "*10" is 12.5, cut
    // to 12, and -3.7 is cut towards zero. "*1e400" is beyond a double and falls back to 5, while
    // 1e30 is finite and is clamped to the largest int. Blanks around the number are accepted, a
    // decimal comma is not.
    const Case cases[] = {
        {96, u"17", 17},   {144, u"17", 17},
        {192, u"17", 17},  {192, u"*10.5", 21},
        {120, u"*10", 12}, {96, u"17.9", 17},
        {96, u"abc", 5},   {96, u"*", 5},
        {96, u"*abc", 5},  {96, u"", 5},
        {96, u"17,5", 5},  {96, u"*1e400", 5},
        {96, u"*nan", 5},  {96, u"1e30", 2147483647},
        {96, u" 12 ", 12}, {96, u"-3.7", -3},
    };
    for (const Case& c : cases) {
        core.OverrideDPI(c.dpi);
        EXPECT_EQ(core.GetSettDPI962Pix(c.text, 5), c.expected)
            << std::string(c.text.begin(), c.text.end()) << " at " << c.dpi;
    }
}

TEST(CoreFont, CoreFontFollowsTheDPIAndRepairsOtherFonts) {
    TZuCore core;
    std::u16string name;
    int height = 0;
    core.GetCoreFont(name, height);
#ifndef _WIN32
    // Natively there is no icon-title font: the fallback.
    EXPECT_EQ(name, u"MS Sans Serif");
    EXPECT_EQ(height, -11);
#else
    EXPECT_FALSE(name.empty());
    EXPECT_NE(height, 0);
    EXPECT_GT(core.GetCoreFontHeightByTM(), 0);
#endif
    // The DPI comes first because SetCoreFont takes its height as meant for the current DPI: -11
    // at 96 becomes -22 at 192.
    core.OverrideDPI(96);
    core.SetCoreFont(u"MS Sans Serif", -11);
    core.OverrideDPI(192);
    EXPECT_EQ(core.GetCoreFontHeight(), -22);

    platform::FontSpec font{u"Arial", -14, platform::clRed, platform::fsBold};
    // Colour and style are replaced too: red bold ends up black and plain.
    core.SetFontToCoreFont(font);
    EXPECT_EQ(font, (platform::FontSpec{u"MS Sans Serif", -22, platform::clBlack, 0}));

    core.SetCoreFont(u"Tahoma", -13);  // taken at 192 DPI
    EXPECT_EQ(core.GetCoreFontHeight(), -13);
    core.OverrideDPI(96);
    EXPECT_EQ(core.GetCoreFontHeight(), -6);  // -13 * 96 div 192, truncated

    platform::FontSpec other{u"Arial", -11, platform::clRed, 0};
    core.RepairFont(other);
    EXPECT_EQ(other.Name, u"Tahoma");
    // A height of 11 counts as the standard one and maps to the core height: -11 * -6 / 11 = 6,
    // negated to -6. The sign is turned because the product of two negative heights is positive.
    EXPECT_EQ(other.Height, -static_cast<int>(std::nearbyint(-11 * -6 / 11.0)));
    // The matching name is enough to skip the repair; scaled like the others, -20 would become
    // -11.
    platform::FontSpec same{u"Tahoma", -20, platform::clRed, 0};
    core.RepairFont(same);
    EXPECT_EQ(same.Height, -20);  // already the core font: untouched

    // Whole heights over 11 never fall exactly halfway (the remainder is a whole number of
    // elevenths), so the cases nearest to it on either side are pinned, with the core font -6:
    // 5/11 goes down and 6/11 up, whichever way halves would go; truncating or flooring fails.
    struct Case {
        int height, repaired;
    };
    const Case cases[] = {{-10, -5},   // -10 * -6 / 11 = 5.45
                          {-1, -1},    // 0.545
                          {-12, -7},   // 6.545
                          {-21, -11},  // 11.45
                          {10, 5},     // -5.45
                          {1, 1},      // -0.545
                          {-11, -6}};  // exact
    for (const Case& c : cases) {
        platform::FontSpec font{u"Arial", c.height, platform::clRed, 0};
        core.RepairFont(font);
        EXPECT_EQ(font.Height, c.repaired) << c.height;
    }
}

TEST(CoreRegistries, DefaultControlsPerForm) {
    TZuCore core;
    FakeControl form1, form2, a, b;
    core.SetObjDefault(&form1, nullptr);  // nothing registered, nothing to remove
    EXPECT_EQ(core.GetObjDefault(&form1), nullptr);
    core.SetObjDefault(&form1, &a);
    core.SetObjDefault(&form2, &b);
    EXPECT_EQ(core.GetObjDefault(&form1), &a);
    // Registering the same control again changes nothing, so it is not repainted.
    core.SetObjDefault(&form1, &a);
    EXPECT_EQ(a.invalidated, 0);
    core.SetObjDefault(&form1, &b);  // replaced: the old one repaints
    EXPECT_EQ(a.invalidated, 1);
    EXPECT_EQ(core.GetObjDefault(&form1), &b);
    // Null removes the entry of this form alone; form2 keeps its own, although both had the same
    // control.
    core.SetObjDefault(&form1, nullptr);
    EXPECT_EQ(core.GetObjDefault(&form1), nullptr);
    EXPECT_EQ(core.GetObjDefault(&form2), &b);
    // The object removed here is the control, not the form: pairs are dropped by their value as
    // well.
    core.RemoveFromStructures(&b);
    EXPECT_EQ(core.GetObjDefault(&form2), nullptr);
}

TEST(CoreRegistries, FocusedAndHotObjects) {
    TZuCore core;
    FakeControl form, def, x, y;
    core.SetObjDefault(&form, &def);
    // The core reaches the default control through the parent form, so this must be set before x
    // gets the focus.
    x.form = &form;
    core.SetObjFocused(&x);  // a control: its form's default control repaints
    EXPECT_EQ(def.invalidated, 1);
    core.SetObjFocused(&x);  // the same: nothing
    EXPECT_EQ(def.invalidated, 1);
    EXPECT_EQ(x.invalidated, 0);
    core.SetObjFocused(&y);  // both set: the old one repaints
    EXPECT_EQ(x.invalidated, 1);

    core.ObjWithMouseInHoldRect = {1, 2, 3, 4};
    core.SetObjWithMouseIn(nullptr);  // nothing hot: no repaint, the rectangle is cleared
    EXPECT_EQ(core.ObjWithMouseInHoldRect, (platform::Rect{}));
    core.SetObjWithMouseIn(&x);
    core.SetObjWithMouseIn(&y);
    // One repaint came from losing the focus above, the second from losing the mouse.
    EXPECT_EQ(x.invalidated, 2);
    core.ObjWithMouseInHoldRect = {1, 2, 3, 4};
    core.SetObjWithMouseIn(nullptr);
    EXPECT_EQ(y.invalidated, 1);
    EXPECT_EQ(core.ObjWithMouseIn(), nullptr);
    EXPECT_EQ(core.ObjWithMouseInHoldRect, (platform::Rect{}));

    // y has still had the focus since the earlier step, and removing it must leave no pointer
    // behind.
    core.RemoveFromStructures(&y);
    EXPECT_EQ(core.ObjFocused(), nullptr);
}

TEST(CoreStyleTimer, RepaintsEveryRegistryAndToggleBlink) {
    TZuCore core;
    FakeControl form, def, focused, hot, blink, designing, item, itemOwner, other;
    designing.designing = true;
    item.kind = TZuStyledObject::Kind::CollectionItem;
    item.collectionOwner = &itemOwner;
    other.kind = TZuStyledObject::Kind::Other;
    // A focused ZuWinControl may keep its look during a tick, as the next test shows; a plain
    // Control is repainted.
    focused.kind = TZuStyledObject::Kind::Control;
    core.SetObjDefault(&form, &def);
    core.SetObjFocused(&focused);
    core.SetObjWithMouseIn(&hot);
    // Both rectangles are built from this one reading, so the pointer has to stay within 10 pixels
    // of it until the second tick.
    const platform::Point cursor = sys::CursorPos();  // hot objects convert it unchanged here
    // Starts 100 pixels right of and below the pointer, so the mouse counts as gone and the hot
    // object is repainted.
    core.ObjWithMouseInHoldRect = {cursor.X + 100, cursor.Y + 100, cursor.X + 200, cursor.Y + 200};
    core.ObjBlinking() = {&blink, &designing, &item, &other};
    const bool phase = core.BlinkState();
    // Clears what the registrations may have caused, so that the counts below belong to the tick.
    def.invalidated = focused.invalidated = 0;

    core.TimerProcStyle();
    EXPECT_NE(core.BlinkState(), phase);
    EXPECT_EQ(def.invalidated, 1);
    EXPECT_EQ(focused.invalidated, 1);
    EXPECT_EQ(hot.invalidated, 1);
    EXPECT_EQ(blink.invalidated, 1);
    EXPECT_EQ(designing.invalidated, 0);
    EXPECT_EQ(itemOwner.invalidated, 1);
    EXPECT_TRUE(core.StyleTimer().Enabled());

    // Around the cursor: the hot look is kept.
    core.ObjWithMouseInHoldRect = {cursor.X - 10, cursor.Y - 10, cursor.X + 10, cursor.Y + 10};
    core.TimerProcStyle();
    EXPECT_EQ(hot.invalidated, 1);
}

namespace {
// Adds a switchable window handle; the kind stays ZuWinControl, which the focus rule needs.
struct WinControl : FakeControl {
    bool handle = true;
    bool CoreHandleAllocated() const override { return handle; }
};
}  // namespace

TEST(CoreStyleTimer, FocusedToolkitControlKeepsItsLookWhileNoOtherWindowHasTheFocus) {
    TZuCore core;
    WinControl control;
    core.SetObjFocused(&control);
    core.TimerProcStyle();  // no window of this thread has the focus here
    EXPECT_EQ(control.invalidated, 0);
    control.handle = false;  // no window yet: repainted
    core.TimerProcStyle();
    EXPECT_EQ(control.invalidated, 1);
    // The handle is still missing, which led to a repaint a moment ago; design mode now prevents
    // it.
    control.designing = true;
    core.TimerProcStyle();
    EXPECT_EQ(control.invalidated, 1);
}

TEST(CoreStyleTimer, FailingEntriesAreDroppedWithADiagnosticAndTheRestGoOn) {
    TZuCore core;
    FakeControl form1, form2, form3, good1, bad, good3, focused, hot, blinkBad, blinkGood;
    core.SetObjDefault(&form1, &good1);
    // The failing pair is registered between two good ones, so a removal that upsets the walk
    // through the pairs would show in a neighbour.
    core.SetObjDefault(&form2, &bad);
    core.SetObjDefault(&form3, &good3);
    bad.fail = true;
    core.TimerProcStyle();
    EXPECT_EQ(core.GetObjDefault(&form2), nullptr);  // the pair is gone
    EXPECT_EQ(core.GetObjDefault(&form1), &good1);
    EXPECT_EQ(core.GetObjDefault(&form3), &good3);
    EXPECT_EQ(good1.invalidated, 1);
    EXPECT_EQ(good3.invalidated, 1);
    EXPECT_EQ(core.LastStyleDiagnostic(),
              u"TimerProcStyle - FObjDefaultCtrl - Exception std::runtime_error with message "
              u"zničený ovladač");

    focused.fail = true;
    focused.kind = TZuStyledObject::Kind::Control;
    core.SetObjFocused(&focused);
    // The hold rectangle is left empty, so the pointer is not inside it and the hot object is
    // repainted, and fails.
    hot.fail = true;
    core.SetObjWithMouseIn(&hot);
    blinkBad.fail = true;
    core.ObjBlinking() = {&blinkGood, &blinkBad};
    // Focused, hot and blinking entries fail in the same tick; each is dropped by itself and
    // blinkGood still gets its repaint.
    core.TimerProcStyle();
    EXPECT_EQ(core.ObjFocused(), nullptr);
    EXPECT_EQ(core.ObjWithMouseIn(), nullptr);
    EXPECT_EQ(core.ObjBlinking(), std::vector<TZuStyledObject*>{&blinkGood});
    EXPECT_EQ(blinkGood.invalidated, 1);
    EXPECT_NE(core.LastStyleDiagnostic().find(u"FObjBlinking"), std::u16string::npos);
    // A tick full of failures must leave the timer running at its usual interval.
    EXPECT_TRUE(core.StyleTimer().Enabled());
    EXPECT_EQ(core.StyleTimer().Interval(), 500u);
}

TEST(CoreSprites, StandardSizes) {
    struct Case {
        int size, S, P;
    };
    // The first result is the smallest standard size not below the request: 36 stays 36, 40 gives
    // 48. Above 128 it stays at 128, so 129 and 500 give the same pair.
    const Case cases[] = {{1, 16, 0},     {16, 16, 0},   {17, 20, 16}, {20, 20, 16},
                          {36, 36, 32},   {40, 48, 36},  {48, 48, 36}, {128, 128, 96},
                          {129, 128, 96}, {500, 128, 96}};
    for (const Case& c : cases) {
        const TStandardSize s = FindStandardSize(c.size);
        EXPECT_EQ(s.S, c.S) << c.size;
        EXPECT_EQ(s.P, c.P) << c.size;
    }
}
