// The toolkit's hint window: marked-up and plain hints as the owning control asks, the owner tag,
// the hint shown by the hint machinery under the real pointer, and golden images of a marked-up
// hint at 96 and 144 dpi.
#include <gtest/gtest.h>

#include "../platform/WinPump.h"
#include "Golden.h"
#include "RealInput_win.h"
#include "platform/Form.h"
#include "toolkit/controls/ZuHint.h"
#include "toolkit/controls/ZuLabel.h"
#include "toolkit/controls/ZuStartup.h"
#include "toolkit/controls/ZuTextEnvironment.h"
#include "toolkit/htmltext/HTMLTextString.h"

using namespace zu;

namespace {

// Each test gets a fresh form with one label on it. The form has no owner, so TearDown frees it,
// and the label, which the form owns, goes with it.
class HintTest : public ::testing::Test {
protected:
    void SetUp() override {
        ToolkitStartup();
        GetCore().OverrideDPI(96);
        InstallTextEnvironment();
        InitializeZuHint();
        form = new platform::Form(nullptr, u"THintTestForm");
        form->SetBorderStyle(platform::BorderStyle::None);
        form->SetBounds(100, 100, 300, 100);
        label = new TZuLabel(form, form);
        label->SetBounds(10, 10, 200, 20);
        label->SetCaption(u"Popisek");
        label->SetShowHint(true);
    }
    void TearDown() override {
        platform::Component::Free(form);
        RestoreOriginalHint();
        // MarkedUpHintLooksAsDesigned leaves the core at 144, so the DPI is put back for whatever
        // test runs next.
        GetCore().OverrideDPI(96);
    }
    // The short part of the control's hint as the hint machinery hands it over.
    std::u16string Shown() const {
        // Without a bar find returns npos, and substr then yields the whole hint.
        const std::u16string& hint = label->ComposedHint();
        return hint.substr(0, hint.find(u'|'));
    }

    platform::Form* form = nullptr;
    TZuLabel* label = nullptr;
};

TEST_F(HintTest, ModeOfTheOwningControl) {
    const struct {
        THintHTMLEnabledMode mode;
        const char16_t* hint;
        const char16_t* shown;
    } cases[] = {
        {hhemHtml, u"Slovo <b>tučně</b>", u"Slovo tučně"},
        {hhemText, u"Slovo <b>tučně</b>", u"Slovo <b>tučně</b>"},
        {hhemAuto, u"Slovo <b>tučně</b>", u"Slovo tučně"},
        {hhemAuto, u"a > b", u"a > b"},
    };
    // In automatic mode the tags of the third case are parsed, while the lone > of the fourth is
    // not taken for markup and stays in the text.
    for (const auto& c : cases) {
        label->SetHTMLEnabledForHint(c.mode);
        label->SetHint(c.hint);
        TZuHintWindow window;
        const platform::Rect r = window.CalcHintRect(-1, Shown());
        EXPECT_EQ(window.TextObject()->PlainText(), c.shown);
        EXPECT_GT(r.Width(), 4);
        EXPECT_GT(r.Height(), 4);
    }
}

TEST_F(HintTest, OwnerTagIsReadOnlyFromLongerHints) {
    TZuHintWindow window;
    // One control character and seven digits make 8 characters, too few for a tag, so the whole
    // string is shown. The literal is in two pieces because a \x escape would swallow the hex
    // digits that follow it.
    const std::u16string eight =
        u"\x0001"
        u"1234567";
    window.CalcHintRect(-1, eight);
    EXPECT_EQ(window.TextObject()->PlainText(), eight);
    // An unknown owner: the visible part, plain.
    const std::u16string tagged =
        u"\x0001"
        u"0000000000000001<b>x</b>";
    // The control character and the 16 digits are cut off as the tag. Since no control answers to
    // the number, no mode can be asked for and the markup stays as typed.
    window.CalcHintRect(-1, tagged);
    EXPECT_EQ(window.TextObject()->PlainText(), u"<b>x</b>");
}

TEST_F(HintTest, WidthIsLimited) {
    label->SetHTMLEnabledForHint(hhemText);
    std::u16string words;
    // 600 characters are far wider than 200 pixels, so the limited hint has to wrap and becomes
    // narrower and taller than the unlimited one (-1).
    for (int i = 0; i < 100; ++i) words += u"slovo ";
    label->SetHint(words);
    TZuHintWindow window;
    const platform::Rect unlimited = window.CalcHintRect(-1, Shown());
    const platform::Rect limited = window.CalcHintRect(200, Shown());
    EXPECT_LE(limited.Width(), 200 + 2 + 4);
    EXPECT_LT(limited.Width(), unlimited.Width());
    EXPECT_GT(limited.Height(), unlimited.Height());
}

TEST_F(HintTest, ShownUnderTheRealPointer) {
    label->SetHTMLEnabledForHint(hhemHtml);
    label->SetHint(u"Nápověda <b>tučně</b>");
    form->Show();
    const POINT p = realinput::OnScreen(static_cast<HWND>(label->Handle()), 20, 10);
    // The pointer stops 5 pixels to the left first, still on the label, so the second move is a
    // real change of position wherever the pointer was before.
    realinput::MoveMouseTo(p.x - 5, p.y);
    realinput::MoveMouseTo(p.x, p.y);
    HWND hint = nullptr;
    // The hint comes some time after the move, so messages are pumped until its window is visible.
    // The lambda leaves the handle in hint for the position check below.
    ASSERT_TRUE(PumpUntil([&] {
        hint = FindWindowW(L"TZuHintWindow", nullptr);
        return hint && IsWindowVisible(hint);
    })) << "no toolkit hint window came";
    auto* window = dynamic_cast<TZuHintWindow*>(platform::CurrentHintWindow());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->TextObject()->PlainText(), u"Nápověda tučně");
    RECT r;
    GetWindowRect(hint, &r);
    EXPECT_GE(r.top, p.y);  // below the pointer
    realinput::MoveMouseTo(5, 5);
}

TEST_F(HintTest, MarkedUpHintLooksAsDesigned) {
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        GetCore().OverrideDPI(dpi);
        label->SetHTMLEnabledForHint(hhemHtml);
        label->SetHint(
            u"Obnoví <b>seznam</b> <font color=\"red\">čteček</font><br><i>karet</i> "
            u"<img src=\"idx:418\">");
        // The window is made after the DPI override, once per DPI, so that nothing measured at 96
        // is carried over to 144. It paints into a memory canvas of exactly the calculated size
        // and need not be shown.
        TZuHintWindow window;
        const platform::Rect r = window.CalcHintRect(-1, Shown());
        platform::MemoryCanvas canvas(r.Width(), r.Height());
        window.PaintTo(canvas);
        platform::Bitmap32 picture(r.Width(), r.Height());
        picture.CopyFrom(canvas.Handle(), 0, 0);
        golden::ExpectMatches("hint_markup_" + std::to_string(dpi), picture);
    }
}

}  // namespace
