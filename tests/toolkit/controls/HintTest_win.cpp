// The toolkit's hint window: marked-up and plain hints as the owning control asks, the owner tag,
// the hint shown by the hint machinery under the real pointer, and golden images of a marked-up
// hint at 96 and 144 dpi.
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Form.h"
#include "tests/platform/WinPump.h"
#include "tests/toolkit/Golden.h"
#include "tests/toolkit/RealInput_win.h"
#include "toolkit/controls/ZuHint.h"
#include "toolkit/controls/ZuLabel.h"
#include "toolkit/controls/ZuStartup.h"
#include "toolkit/core/ZuTextEnvironment.h"
#include "toolkit/htmltext/HTMLTextString.h"

using namespace zu;

namespace {

// The fixture installs the toolkit's hint window and gives each test a fresh form with one label.
// Most tests set the label's hint and mode, pass the composed text to a TZuHintWindow of their
// own, and look at the text object, rectangle or picture that results. That text is all the window
// receives, so the label's mode reaches it through the owner tag inside. One test instead lets the
// hint machinery create the window under the real pointer. Teardown restores the original hint
// window and 96 dpi.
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
        // Frees the label along with the form, while the toolkit's hint window is still installed.
        platform::Component::Free(form);
        RestoreOriginalHint();
        GetCore().OverrideDPI(96);
    }
    // The short part of the control's hint as the hint machinery hands it over.
    std::u16string Shown() const {
        // Without a bar, find returns npos and substr then gives the whole hint.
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
    for (const auto& c : cases) {
        label->SetHTMLEnabledForHint(c.mode);
        label->SetHint(c.hint);
        TZuHintWindow window;
        // A width of -1 means no limit. The call also fills the text object, so no window has to
        // be shown before its text is read.
        const platform::Rect r = window.CalcHintRect(-1, Shown());
        EXPECT_EQ(window.TextObject()->PlainText(), c.shown);
        EXPECT_GT(r.Width(), 4);
        EXPECT_GT(r.Height(), 4);
    }
}

TEST_F(HintTest, OwnerTagIsReadOnlyFromLongerHints) {
    TZuHintWindow window;
    // The literal is split because a \x escape takes in every hex digit that follows it. These 8
    // characters are too few for the tag used below, which is the mark plus 16 digits, so the text
    // must come back whole, mark included.
    const std::u16string eight =
        u"\x0001"
        u"1234567";
    window.CalcHintRect(-1, eight);
    EXPECT_EQ(window.TextObject()->PlainText(), eight);
    // An unknown owner: the visible part, plain.
    const std::u16string tagged =
        u"\x0001"
        u"0000000000000001<b>x</b>";
    window.CalcHintRect(-1, tagged);
    EXPECT_EQ(window.TextObject()->PlainText(), u"<b>x</b>");
}

TEST_F(HintTest, WidthIsLimited) {
    label->SetHTMLEnabledForHint(hhemText);
    std::u16string words;
    for (int i = 0; i < 100; ++i) words += u"slovo ";
    label->SetHint(words);
    TZuHintWindow window;
    const platform::Rect unlimited = window.CalcHintRect(-1, Shown());
    const platform::Rect limited = window.CalcHintRect(200, Shown());
    // The limit applies to the text, and the window may be up to 6 wider, here 206. Narrower and
    // taller than the unlimited hint together show that the words were wrapped.
    EXPECT_LE(limited.Width(), 200 + 2 + 4);
    EXPECT_LT(limited.Width(), unlimited.Width());
    EXPECT_GT(limited.Height(), unlimited.Height());
}

TEST_F(HintTest, ShownUnderTheRealPointer) {
    label->SetHTMLEnabledForHint(hhemHtml);
    label->SetHint(u"Nápověda <b>tučně</b>");
    form->Show();
    const POINT p = realinput::OnScreen(static_cast<HWND>(label->Handle()), 20, 10);
    // Two moves, so that the pointer really travels over the label even if it already stood at the
    // target.
    realinput::MoveMouseTo(p.x - 5, p.y);
    realinput::MoveMouseTo(p.x, p.y);
    HWND hint = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        // Looked up again on each pass, since the window appears only after a delay and may exist
        // before it is visible.
        hint = FindWindowW(L"TZuHintWindow", nullptr);
        return hint && IsWindowVisible(hint);
    })) << "no toolkit hint window came";
    // The cast gives null both for no window and for one of another class, and the assertion below
    // catches either. The window belongs to the hint machinery and is not freed here.
    auto* window = dynamic_cast<TZuHintWindow*>(platform::CurrentHintWindow());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->TextObject()->PlainText(), u"Nápověda tučně");
    RECT r;
    GetWindowRect(hint, &r);
    EXPECT_GE(r.top, p.y);  // below the pointer
    // Takes the pointer off the form, which starts at 100, 100, so it does not rest on the label
    // of a later test.
    realinput::MoveMouseTo(5, 5);
}

// The window takes the rectangle it is given (4 more at the bottom, nothing for its border), goes
// with the application's window, and takes the size a new text needs when its text changes.
TEST_F(HintTest, ShownAtItsRectangleAndResizedByANewText) {
    TZuHintWindow window;
    window.ActivateHintRect({200, 200, 400, 240}, u"Krátká nápověda");
    HWND hwnd = static_cast<HWND>(window.Handle());
    ASSERT_TRUE(hwnd && IsWindowVisible(hwnd));
    RECT r{};
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 200);
    EXPECT_EQ(r.right - r.left, 200);
    // 240 - 200 = 40, plus the 4 added at the bottom.
    EXPECT_EQ(r.bottom - r.top, 44);
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), static_cast<HWND>(platform::App().Handle()));

    const std::u16string longer = u"Mnohem delší nápověda, která se do původního okna nevejde";
    // A second window does the measuring, so the one on screen keeps its old text and size until
    // the change below.
    TZuHintWindow measuring;
    const platform::Rect wanted = measuring.CalcHintRect(-1, longer);
    // Without this, a text that fits the old width of 200 could hide a window that never grew.
    ASSERT_GT(wanted.Width(), 200);
    // Changes the text through the native window, not through a method of the class. The message
    // is handled before the call returns, so the new size can be read at once. The cast works
    // because both character types have 16 bits on Windows.
    SetWindowTextW(hwnd, reinterpret_cast<const wchar_t*>(longer.c_str()));
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.right - r.left, wanted.Width());
    // Exactly the measured height: the extra 4 at the bottom belongs to ActivateHintRect and is
    // not added here.
    EXPECT_EQ(r.bottom - r.top, wanted.Height());
    EXPECT_EQ(window.TextObject()->PlainText(), longer);
    window.ReleaseHint();
}

// The hint comes in animated as the tooltip settings ask, whatever the client-area animation
// setting says; a hint of 100 characters or more comes at once.
TEST_F(HintTest, AnimatedAsTheTooltipSettingsAsk) {
    // These settings apply to the whole desktop session, not just this process, so the current
    // values are kept and put back at the end.
    BOOL clientArea = FALSE, tooltip = FALSE, fade = FALSE;
    SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &clientArea, 0);
    SystemParametersInfoW(SPI_GETTOOLTIPANIMATION, 0, &tooltip, 0);
    SystemParametersInfoW(SPI_GETTOOLTIPFADE, 0, &fade, 0);
    auto set = [](UINT action, BOOL value) {
        // The set actions take the value itself in the pointer argument, not its address. The
        // final 0 keeps the change out of the user profile and sends no notice to other windows.
        SystemParametersInfoW(action, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(value)), 0);
    };
    set(SPI_SETCLIENTAREAANIMATION, FALSE);
    set(SPI_SETTOOLTIPANIMATION, TRUE);
    // The long case leaves fading on, so only its length of 100 can be what stops the animation.
    const struct {
        const char* what;
        BOOL fade;
        size_t length;
        uint32_t wanted;
    } cases[] = {
        {"fading", TRUE, 20, AW_BLEND},
        {"sliding", FALSE, 20, AW_SLIDE},
        {"long", TRUE, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        set(SPI_SETTOOLTIPFADE, c.fade);
        TZuHintWindow window;
        window.ActivateHintRect({200, 200, 300, 220}, std::u16string(c.length, u'x'));
        // The mask drops other flags, such as a direction, and a wanted value of 0 means neither a
        // fade nor a slide.
        EXPECT_EQ(window.LastAnimation() & (AW_BLEND | AW_SLIDE), c.wanted);
        window.ReleaseHint();
    }
    set(SPI_SETCLIENTAREAANIMATION, clientArea);
    set(SPI_SETTOOLTIPANIMATION, tooltip);
    set(SPI_SETTOOLTIPFADE, fade);
}

TEST_F(HintTest, MarkedUpHintLooksAsDesigned) {
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        // Set before the window is made and measured, so each pass lays out the hint at its own
        // dpi. TearDown goes back to 96.
        GetCore().OverrideDPI(dpi);
        label->SetHTMLEnabledForHint(hhemHtml);
        label->SetHint(
            u"Obnoví <b>seznam</b> <font color=\"red\">čteček</font><br><i>karet</i> "
            u"<img src=\"idx:418\">");
        TZuHintWindow window;
        const platform::Rect r = window.CalcHintRect(-1, Shown());
        // The canvas and the picture both take the measured size, so a change in layout alters the
        // image's dimensions as well as its pixels.
        platform::MemoryCanvas canvas(r.Width(), r.Height());
        window.PaintTo(canvas);
        platform::Bitmap32 picture(r.Width(), r.Height());
        picture.CopyFrom(canvas.Handle(), 0, 0);
        golden::ExpectMatches("hint_markup_" + std::to_string(dpi), picture);
    }
}

}  // namespace
