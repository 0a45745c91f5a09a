// Labels in real windows, driven by real input: links (enter once, move within, exit, release
// opens or reports, hand pointer, hint at the link), blinking, the accelerator that focuses
// another control, the window text, and automatic size in a parent.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Form.h"
#include "tests/platform/AccessibleClient_win.h"
#include "tests/platform/WinPump.h"
#include "tests/toolkit/RealInput_win.h"
#include "toolkit/controls/ZuLabel.h"
#include "toolkit/core/ZuTextEnvironment.h"
#include "toolkit/htmltext/HtmlCanvas.h"

using namespace zu;
using platform::Component;

namespace {

std::wstring TextOf(HWND w) {
    wchar_t buffer[512] = {};
    GetWindowTextW(w, buffer, 512);
    return buffer;
}

HCURSOR CurrentCursor() {
    CURSORINFO info{};
    info.cbSize = sizeof info;
    return GetCursorInfo(&info) ? info.hCursor : nullptr;
}

HWND VisibleHint() {
    HWND w = FindWindowW(L"THintWindow", nullptr);
    return w && IsWindowVisible(w) ? w : nullptr;
}

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetCore().OverrideDPI(96);
        InstallTextEnvironment();
        htmltext::SetLinkOpener([this](const std::u16string& url) { opened.push_back(url); });
        form = new platform::Form(nullptr, u"TLabelTestForm");
        form->SetBorderStyle(platform::BorderStyle::None);
        form->SetBounds(100, 100, 420, 200);
        label = new TZuLabel(form, form);
        label->SetBounds(10, 10, 300, 20);
        label->SetHTMLEnabled(true);
        label->SetCaption(u"Nápověda je na <b><a href=\"example.org/pomoc\">webu</a></b> výrobce");
        label->OnAnchorEnter = [this](Component*, const std::u16string& url) {
            log.push_back("enter " + Narrow(url));
        };
        label->OnAnchorExit = [this](Component*, const std::u16string& url) {
            log.push_back("exit " + Narrow(url));
        };
        label->EndLoading();
        form->Show();
        Pump();
        label->Repaint();
        Park();
    }
    void TearDown() override {
        htmltext::SetLinkOpener(nullptr);
        Component::Free(form);
        Pump();
    }
    static std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }
    void Park() { MoveTo(form, 400, 190); }
    void MoveTo(platform::Window* w, int x, int y) {
        const POINT p = realinput::OnScreen(w->Handle(), x, y);
        realinput::MoveMouseTo(p.x, p.y);
        Pump();
    }
    // The horizontal extent of the link on the label's middle line, found through the caption.
    std::pair<int, int> LinkSpan() {
        const int y = label->ClientRect().Height() / 2;
        int first = -1, last = -1;
        for (int x = 0; x < label->ClientRect().Width(); ++x) {
            std::u16string url;
            if (label->CaptionInfo().IsAnchor({x, y}, url)) {
                if (first < 0) first = x;
                last = x;
            }
        }
        return {first, last};
    }

    platform::Form* form = nullptr;
    TZuLabel* label = nullptr;
    std::vector<std::string> log;
    std::vector<std::u16string> opened;
};

}  // namespace

TEST_F(LabelTest, LinkEnterMoveExitAndClick) {
    const auto [first, last] = LinkSpan();
    ASSERT_GT(first, 0);
    ASSERT_GT(last, first + 6);
    const int y = label->ClientRect().Height() / 2;
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW), hand = LoadCursorW(nullptr, IDC_HAND);

    MoveTo(label, first / 2, y);  // on the label, not on the link
    EXPECT_TRUE(PumpUntil([&] { return label->MouseInside(); }));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(CurrentCursor(), arrow);

    MoveTo(label, first + 2, y);
    ASSERT_TRUE(PumpUntil([&] { return log.size() == 1; }));
    EXPECT_EQ(log[0], "enter example.org/pomoc");
    EXPECT_EQ(label->HotURL(), u"example.org/pomoc");
    EXPECT_TRUE(PumpUntil([&] { return CurrentCursor() == hand; }));

    MoveTo(label, last - 2, y);  // within the same link: nothing more
    MoveTo(label, last - 3, y + 1);
    // The hint is the link itself, 10 pixels right of and above the pointer.
    HWND hint = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (hint = VisibleHint()) != nullptr; }));
    EXPECT_EQ(TextOf(hint), L"example.org/pomoc");
    RECT hintRect;
    GetWindowRect(hint, &hintRect);
    const POINT pointer = realinput::OnScreen(label->Handle(), last - 3, y + 1);
    EXPECT_EQ(hintRect.left, pointer.x + 10);
    EXPECT_EQ(hintRect.top, pointer.y - 10);
    EXPECT_EQ(log.size(), 1u);

    MoveTo(label, last + 20, y);  // off the link, still on the label
    ASSERT_TRUE(PumpUntil([&] { return log.size() == 2; }));
    EXPECT_EQ(log[1], "exit example.org/pomoc");
    EXPECT_TRUE(PumpUntil([&] { return CurrentCursor() == arrow; }));
    EXPECT_TRUE(opened.empty());

    // Releasing a button over the link opens it (the engine's checks add the scheme).
    MoveTo(label, first + 3, y);
    realinput::MouseButton(MOUSEEVENTF_LEFTDOWN);
    realinput::MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(opened, (std::vector<std::u16string>{u"http://example.org/pomoc"}));
    // The right button too; with OnAnchorClick the control reports instead of opening.
    std::vector<std::u16string> clicked;
    label->OnAnchorClick = [&](Component*, const std::u16string& url) { clicked.push_back(url); };
    realinput::MouseButton(MOUSEEVENTF_RIGHTDOWN);
    realinput::MouseButton(MOUSEEVENTF_RIGHTUP);
    ASSERT_TRUE(PumpUntil([&] { return !clicked.empty(); }));
    EXPECT_EQ(clicked, (std::vector<std::u16string>{u"example.org/pomoc"}));
    EXPECT_EQ(opened.size(), 1u);
    // A release beside the link does nothing.
    MoveTo(label, first / 2, y);
    realinput::MouseButton(MOUSEEVENTF_LEFTDOWN);
    realinput::MouseButton(MOUSEEVENTF_LEFTUP);
    Pump();
    EXPECT_EQ(clicked.size(), 1u);

    // Leaving the label straight from the link leaves the link too.
    MoveTo(label, first + 3, y);
    ASSERT_TRUE(PumpUntil([&] { return log.size() == 5; }));
    Park();
    ASSERT_TRUE(PumpUntil([&] { return log.size() == 6; }));
    EXPECT_EQ(log, (std::vector<std::string>{"enter example.org/pomoc", "exit example.org/pomoc",
                                             "enter example.org/pomoc", "exit example.org/pomoc",
                                             "enter example.org/pomoc", "exit example.org/pomoc"}));
    EXPECT_TRUE(label->HotURL().empty());
}

TEST_F(LabelTest, HintOffTheLinkIsTheControlsHint) {
    label->SetHint(u"Obyčejná nápověda");
    MoveTo(label, 2, label->ClientRect().Height() / 2);
    HWND hint = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (hint = VisibleHint()) != nullptr; }));
    EXPECT_EQ(TextOf(hint), L"Obyčejná nápověda");
}

TEST_F(LabelTest, WindowTextIsTheCaptionAsSet) {
    EXPECT_EQ(TextOf(label->Handle()),
              L"Nápověda je na <b><a href=\"example.org/pomoc\">webu</a></b> výrobce");
    EXPECT_EQ(label->PlainText(), u"Nápověda je na webu výrobce");
    // From outside, through the system.
    SendMessageW(label->Handle(), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(L"přiložena karta číslo: <b>04A21B3C</b>"));
    EXPECT_EQ(label->Caption(), u"přiložena karta číslo: <b>04A21B3C</b>");
    EXPECT_EQ(label->PlainText(), u"přiložena karta číslo: 04A21B3C");
    // The HTML switch keeps the text; off, the markup shows.
    label->SetHTMLEnabled(false);
    EXPECT_EQ(label->PlainText(), u"přiložena karta číslo: <b>04A21B3C</b>");
}

TEST_F(LabelTest, BlinkingTogglesTheTextColour) {
    label->SetBlinkInterval(30);
    label->SetBlinkColor(0x00FF00);
    label->SetBlink(true);
    const htmltext::THTMLTextString& text = label->CaptionInfo().CaptionText();
    ASSERT_TRUE(PumpUntil([&] { return label->BlinkState() == 1; }));
    EXPECT_EQ(text.InitFontColor(), 0x00FF00u);
    ASSERT_TRUE(PumpUntil([&] { return label->BlinkState() == 0; }));
    EXPECT_EQ(text.InitFontColor(), platform::clBlack);
    ASSERT_TRUE(PumpUntil([&] { return label->BlinkState() == 1; }));
    label->SetBlink(false);
    EXPECT_EQ(label->BlinkState(), 0);
    label->Repaint();
    EXPECT_EQ(text.InitFontColor(), platform::clBlack);
}

TEST_F(LabelTest, AcceleratorFocusesTheFocusControl) {
    auto* edit = new TZuControl(form, form);
    edit->SetBounds(10, 60, 100, 20);
    auto* other = new TZuControl(form, form);
    other->SetBounds(10, 90, 100, 20);
    auto* plain = new TZuLabel(form, form);
    plain->SetBounds(10, 120, 100, 20);
    plain->SetCaption(u"&Bez cíle");  // an accelerator without a focus control does nothing
    for (TZuBaseControl* c : std::initializer_list<TZuBaseControl*>{edit, other, plain}) {
        c->EndLoading();
        c->Handle();  // the form has its window already
    }
    label->SetHTMLEnabled(false);
    label->SetCaption(u"&Jméno čtečky");
    label->SetFocusControl(edit);
    Pump();
    ASSERT_TRUE(PumpUntil([&] {
        SetForegroundWindow(form->Handle());
        return GetForegroundWindow() == form->Handle();
    }));
    auto focusOther = [&] {
        other->SetFocus();
        return PumpUntil([&] { return other->Focused(); });
    };
    struct Case {
        const char* what;
        std::initializer_list<WORD> modifiers;
        WORD key;
        bool focuses;
    } cases[] = {
        {"Alt+J", {VK_MENU}, 'J', true},
        {"Alt+K: not in the caption", {VK_MENU}, 'K', false},
        {"Shift+Alt+J", {VK_SHIFT, VK_MENU}, 'J', false},
        {"Ctrl+Alt+J", {VK_CONTROL, VK_MENU}, 'J', false},
        {"Alt+B: a label without focus control", {VK_MENU}, 'B', false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(focusOther()) << c.what;
        realinput::KeyChord(c.modifiers, c.key);
        if (c.focuses)
            EXPECT_TRUE(PumpUntil([&] { return edit->Focused(); })) << c.what;
        else
            EXPECT_FALSE(PumpUntil([&] { return edit->Focused(); }, 300)) << c.what;
    }
    // A focus control that goes away is forgotten.
    Component::Free(edit);
    EXPECT_EQ(label->FocusControl(), nullptr);
}

TEST(LabelAutoSize, InAParent) {
    GetCore().OverrideDPI(96);
    InstallTextEnvironment();
    auto* form = new platform::Form(nullptr, u"TLabelSizeForm");
    form->SetBorderStyle(platform::BorderStyle::None);
    form->SetBounds(100, 100, 504, 293);
    // The main window's status line: aligned to the bottom, automatic size off, 15 high whatever
    // its text.
    auto* status = new TZuLabel(form, form);
    status->SetAutoSize(false);
    status->SetHTMLEnabled(true);
    status->SetBounds(0, 0, 504, 15);
    status->SetAlign(platform::Align::Bottom);
    status->SetCaption(u"první řádek<br>druhý řádek<br>třetí řádek");
    // The help line: aligned to the bottom, automatic size in both directions, centred: keeps the
    // width of the alignment and takes the height of its text.
    auto* help = new TZuLabel(form, form);
    help->SetHTMLEnabled(true);
    help->SetAlignmentHorz(afCenter);
    help->SetBounds(0, 0, 504, 15);
    help->SetAlign(platform::Align::Bottom);
    help->SetCaption(u"Nápovědu naleznete na: <b><a href=\"example.org\">example.org</a></b>");
    // A free label with automatic size: as wide as its text, centred where it stood.
    auto* free = new TZuLabel(form, form);
    free->SetAlignmentHorz(afCenter);
    free->SetBounds(100, 20, 300, 40);
    free->SetCaption(u"Volný");
    for (Component* c : {static_cast<Component*>(status), static_cast<Component*>(help),
                         static_cast<Component*>(free)})
        c->EndLoading();
    form->Show();
    for (TZuLabel* l : {status, help, free}) l->Repaint();
    Pump();

    EXPECT_EQ(status->BoundsRect(), (platform::Rect{0, 278, 504, 293}));
    const int line = -GetCore().GetCoreFontHeight();  // the text is at least the font high
    const platform::Rect h = help->BoundsRect();
    EXPECT_EQ(h.left, 0);
    EXPECT_EQ(h.right, 504);
    EXPECT_EQ(h.bottom, 278);  // still right above the status line
    EXPECT_GE(h.Height(), line);
    EXPECT_LT(h.Height(), 2 * line);
    EXPECT_EQ(h.Height(), help->CaptionInfo().NeededRect().Height());

    const platform::Rect f = free->BoundsRect();
    const platform::Rect needed = free->CaptionInfo().NeededRect();
    EXPECT_EQ(f.Width(), needed.Width());
    EXPECT_EQ(f.Height(), needed.Height());
    EXPECT_EQ(f.top, 20);
    EXPECT_LE(std::abs((f.left + f.right) - (100 + 400)), 1);  // the same centre
    Component::Free(form);
    Pump();
}

// A status text set twice before the label was ever painted or read (a busy start) is still
// told to assistive technology: the second text is a change of what a tool could have read.
TEST(LabelAnnouncement, ATextChangedBeforeTheFirstPaintIsAnnounced) {
    GetCore().OverrideDPI(96);
    InstallTextEnvironment();
    auto* form = new platform::Form(nullptr, u"TLabelAnnouncementForm");
    form->SetBorderStyle(platform::BorderStyle::None);
    form->SetBounds(100, 100, 420, 60);
    auto* label = new TZuLabel(form, form);
    label->SetBounds(10, 10, 300, 20);
    label->SetCaption(u"přiložte kartu ...");
    label->EndLoading();
    form->Show();  // the windows made, nothing painted or read yet
    HWND window = static_cast<HWND>(label->Handle());
    accessible::EventRecorder events;
    ASSERT_TRUE(events.Hooked());
    label->SetCaption(u"čtečka není připojena ...");
    EXPECT_TRUE(PumpUntil([&] { return events.Seen(EVENT_OBJECT_NAMECHANGE, window); }))
        << events.Describe(window);
    Component::Free(form);
    Pump();
}
