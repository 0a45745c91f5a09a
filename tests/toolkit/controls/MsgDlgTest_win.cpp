// The message dialog in a real modal loop, answered with real keys and the mouse: Enter for the
// default button, Escape for the cancel button (or mrCancel from the form), Tab, accelerators;
// its layout; and golden images of the update question at 96, 120, 144, 168 and 192 dpi.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/ScopedWin.h"
#include "platform/Text.h"
#include "tests/toolkit/Golden.h"
#include "tests/toolkit/RealInput_win.h"
#include "tests/toolkit/ShippedSheets_win.h"
#include "toolkit/controls/ZuMsgDlg.h"
#include "toolkit/controls/ZuStartup.h"
#include "toolkit/core/ZuTextEnvironment.h"

using namespace zu;

namespace {

const char16_t kQuestion[] =
    u"Byla nalezena nová verze čtečky karet <b>2013.1.11</b><br>Chcete stáhnout novou verzi "
    u"programu?";

HWND FindDialog() {
    HWND found = nullptr;
    for (HWND w = FindWindowExW(nullptr, nullptr, L"TZuFormXDialog", nullptr); w;
         w = FindWindowExW(nullptr, w, L"TZuFormXDialog", nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == GetCurrentProcessId() && IsWindowVisible(w)) found = w;
    }
    return found;
}

// Executes the dialog while another thread waits for it to be on screen and runs `driver` on it.
int RunDialog(TZuMsgDlg& dialog, const std::function<void(HWND)>& driver) {
    std::thread helper([&] {
        HWND w = nullptr;
        for (int i = 0; i < 400 && !(w = FindDialog()); ++i) Sleep(25);
        if (!w) return;
        // Every message the dialog's thread has waiting is handled and the window painted.
        SendMessageW(w, WM_NULL, 0, 0);
        RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        for (int i = 0; i < 40 && GetForegroundWindow() != w; ++i) {
            SetForegroundWindow(w);
            Sleep(25);
        }
        driver(w);
        // Whatever the driver did, the loop must end: a failing case must not hang the test.
        for (int i = 0; i < 200 && IsWindow(w) && IsWindowVisible(w); ++i) Sleep(25);
        if (IsWindow(w) && IsWindowVisible(w)) PostMessageW(w, WM_CLOSE, 0, 0);
    });
    const int result = dialog.Execute();
    helper.join();
    return result;
}

std::vector<std::pair<std::wstring, RECT>> VisibleButtons(HWND dialog) {
    std::vector<std::pair<std::wstring, RECT>> buttons;
    for (HWND c = FindWindowExW(dialog, nullptr, L"TZuButton", nullptr); c;
         c = FindWindowExW(dialog, c, L"TZuButton", nullptr)) {
        if (!IsWindowVisible(c)) continue;
        wchar_t text[64];
        GetWindowTextW(c, text, 64);
        RECT r;
        GetWindowRect(c, &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        buttons.push_back({text, r});
    }
    return buttons;
}

class MsgDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ToolkitStartup();
        GetCore().OverrideDPI(96);
        InstallTextEnvironment();
        // A failure inside the dialog's message handling fails the test instead of a message box.
        platform::App().OnException = [](const std::u16string& message) {
            ADD_FAILURE() << platform::Utf16ToUtf8(message);
        };
    }
    void TearDown() override {
        GetCore().OverrideDPI(96);
        platform::App().OnException = nullptr;
    }

    // The update question's dialog.
    static void Question(TZuMsgDlg& d) {
        d.SetMsgText(kQuestion);
        d.SetHTMLEnabled(HasHtmlTags(kQuestion));
        d.SetMsgCaption(u"Nová verze programu");
        d.SetMsgButtons(MsgDlgBit(mbYes) | MsgDlgBit(mbNo));
        d.SetMsgType(mtConfirmation);
        d.SetMsgDefBut(mbYes);
        d.SetMsgEscBut(mbNo);
    }
};

TEST_F(MsgDlgTest, KeyboardAnswers) {
    using realinput::KeyChord;
    const struct {
        const char* name;
        std::function<void()> keys;
        int result;
    } cases[] = {
        {"Enter: the default button", [] { KeyChord({}, VK_RETURN); }, mrYes},
        {"Escape: the cancel button", [] { KeyChord({}, VK_ESCAPE); }, mrNo},
        {"Tab moves to Ne, Enter presses it",
         [] {
             KeyChord({}, VK_TAB);
             KeyChord({}, VK_RETURN);
         },
         mrNo},
        {"Tab twice comes back to Ano",
         [] {
             KeyChord({}, VK_TAB);
             KeyChord({}, VK_TAB);
             KeyChord({}, VK_RETURN);
         },
         mrYes},
        {"Space presses the focused button",
         [] {
             KeyChord({}, VK_TAB);
             KeyChord({}, VK_SPACE);
         },
         mrNo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TZuMsgDlg dialog(nullptr);
        Question(dialog);
        EXPECT_EQ(RunDialog(dialog, [&](HWND) { c.keys(); }), c.result);
    }
}

// Not yet: under Wine the Alt chord does not reach the buttons of the modal dialog.
TEST_F(MsgDlgTest, DISABLED_AcceleratorsOfReplacedTexts) {
    TZuMsgDlg dialog(nullptr);
    Question(dialog);
    TTexty texts;
    texts.SetText(0, u"&Ano");
    texts.SetText(2, u"&Ne");
    dialog.SetStrings(texts);
    EXPECT_EQ(RunDialog(dialog, [](HWND) { realinput::KeyChord({VK_MENU}, 'N'); }), mrNo);
    EXPECT_EQ(RunDialog(dialog, [](HWND) { realinput::KeyChord({VK_MENU}, 'A'); }), mrYes);
}

TEST_F(MsgDlgTest, MouseClickOnAButton) {
    TZuMsgDlg dialog(nullptr);
    Question(dialog);
    const int result = RunDialog(dialog, [](HWND w) {
        const auto buttons = VisibleButtons(w);
        ASSERT_EQ(buttons.size(), 2u);
        const RECT r = buttons[1].second;
        const POINT p = realinput::OnScreen(w, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        // The pointer first, until the button under it is the one the system sees there.
        realinput::MoveMouseTo(p.x, p.y);
        for (int i = 0; i < 40 && GetParent(WindowFromPoint(p)) != w; ++i) Sleep(25);
        Sleep(50);
        realinput::ClickAt(p.x, p.y);
    });
    EXPECT_EQ(result, mrNo);
}

TEST_F(MsgDlgTest, WithoutButtonsEscapeClosesWithCancel) {
    TZuMsgDlg dialog(nullptr);
    dialog.SetMsgText(u"Bez tlačítek");
    dialog.SetMsgButtons(0);
    EXPECT_EQ(RunDialog(dialog,
                        [](HWND w) {
                            EXPECT_TRUE(VisibleButtons(w).empty());
                            realinput::KeyChord({}, VK_ESCAPE);
                        }),
              mrCancel);
}

// While the dialog is open every other window of the program takes no input, a hidden one too (it
// may be shown meanwhile); a topmost window falls behind it and is on top again afterwards.
TEST_F(MsgDlgTest, ModalToTheWholeApplicationAndTopmostWindowsBack) {
    auto* hidden = new platform::Form(nullptr, u"TMsgDlgHiddenForm");
    HWND hiddenWindow = static_cast<HWND>(hidden->Handle());
    auto* top = new platform::Form(nullptr, u"TMsgDlgTopForm");
    top->SetBounds(20, 20, 200, 100);
    top->Show();
    HWND topWindow = static_cast<HWND>(top->Handle());
    SetWindowPos(topWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    auto topmost = [&] { return (GetWindowLongW(topWindow, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    ASSERT_TRUE(topmost());
    ASSERT_FALSE(IsWindowVisible(hiddenWindow));

    TZuMsgDlg dialog(nullptr);
    Question(dialog);
    bool hiddenEnabled = true, topEnabled = true, topmostMeanwhile = true;
    EXPECT_EQ(RunDialog(dialog,
                        [&](HWND) {
                            hiddenEnabled = IsWindowEnabled(hiddenWindow) != FALSE;
                            topEnabled = IsWindowEnabled(topWindow) != FALSE;
                            topmostMeanwhile = topmost();
                            realinput::KeyChord({}, VK_ESCAPE);
                        }),
              mrNo);
    EXPECT_FALSE(hiddenEnabled);
    EXPECT_FALSE(topEnabled);
    EXPECT_FALSE(topmostMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(hiddenWindow));
    EXPECT_TRUE(IsWindowEnabled(topWindow));
    EXPECT_TRUE(topmost());
    platform::Component::Free(top);
    platform::Component::Free(hidden);
}

TEST_F(MsgDlgTest, TwoButtonsCentredInTableOrder) {
    TZuMsgDlg dialog(nullptr);
    Question(dialog);
    std::vector<std::pair<std::wstring, RECT>> buttons;
    RECT client{};
    RunDialog(dialog, [&](HWND w) {
        buttons = VisibleButtons(w);
        GetClientRect(w, &client);
        realinput::KeyChord({}, VK_ESCAPE);
    });
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].first, L"Ano");
    EXPECT_EQ(buttons[1].first, L"Ne");
    EXPECT_EQ(buttons[0].second.right - buttons[0].second.left, 90);
    EXPECT_EQ(buttons[1].second.left - buttons[0].second.right, 20);
    const int leftGap = buttons[0].second.left;
    const int rightGap = client.right - buttons[1].second.right;
    EXPECT_LE(std::abs(leftGap - rightGap), 1) << leftGap << " " << rightGap;
}

TEST_F(MsgDlgTest, TextWiderThanFourFifthsOfTheScreenWraps) {
    std::u16string text;
    for (int i = 0; i < 60; ++i) text += u"slovo" + std::u16string(i % 7 == 0 ? u"ů " : u" ");
    TZuMsgDlg dialog(nullptr);
    dialog.SetMsgText(text);
    RECT client{};
    RECT label{};
    RunDialog(dialog, [&](HWND w) {
        GetClientRect(w, &client);
        GetWindowRect(FindWindowExW(w, nullptr, L"TZuLabel", nullptr), &label);
        realinput::KeyChord({}, VK_ESCAPE);
    });
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    EXPECT_EQ(client.right, static_cast<int>(screen * 0.8) - 20);
    EXPECT_EQ(label.right - label.left, client.right - 70 - 20);
    EXPECT_GT(label.bottom - label.top, 30) << "the text did not wrap";
}

TEST_F(MsgDlgTest, QuestionLooksAsDesigned) {
    for (int dpi : golden::kScreenDpis) {
        SCOPED_TRACE(dpi);
        GetCore().OverrideDPI(dpi);
        golden::ShippedSheets::LoadAtCoreDpi();  // the buttons' pictures
        TZuMsgDlg dialog(nullptr);
        Question(dialog);
        platform::Bitmap32 picture;
        RunDialog(dialog, [&](HWND w) {
            RECT client;
            GetClientRect(w, &client);
            // The buttons paint on the dialog's thread: the picture is taken once two takes in
            // a row agree.
            auto take = [&] {
                platform::Bitmap32 shot(client.right, client.bottom);
                const platform::ScopedGetDC dc(w);
                shot.CopyFrom(dc.Get(), 0, 0);
                return shot;
            };
            picture = take();
            for (int i = 0; i < 40; ++i) {
                Sleep(50);
                platform::Bitmap32 again = take();
                const bool stable = golden::CountDifferences(picture, again, 0) == 0;
                picture = std::move(again);
                if (stable) break;
            }
            realinput::KeyChord({}, VK_ESCAPE);
        });
        // The icon is the system's own: its box is left out of the comparison.
        const int s = GetCore().GetDPIpix(32), at = GetCore().GetDPIpix(20);
        picture.FillRect({at, at, at + s, at + s}, platform::MakeColor32(255, 0, 255));
        golden::ExpectMatches("msgdlg_question_" + std::to_string(dpi), picture);
    }
}

TEST(MsgDlgRules, TextsAndHtmlDetection) {
    TTexty texts;
    EXPECT_EQ(texts.Text(0), u"Ano");
    EXPECT_EQ(texts.Text(9), u"Zrušit");
    EXPECT_EQ(texts.Text(10), u"????");
    EXPECT_EQ(texts.Text(-1), u"????");
    int changes = 0;
    texts.OnChange = [&](platform::Component*) { ++changes; };
    texts.SetText(0, u"Ano");
    EXPECT_EQ(changes, 0);
    texts.SetText(0, u"Jo");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(texts.Stored(0));
    EXPECT_FALSE(texts.Stored(1));
    EXPECT_TRUE(HasHtmlTags(u"a <b>b</b>"));
    EXPECT_FALSE(HasHtmlTags(u"a > b < c"));
    EXPECT_FALSE(HasHtmlTags(u"a < b"));
}

}  // namespace
