/*
 * Drives real windows by messages and direct calls to check the order of a form's events, the ways
 * a close can end, exceptions raised in handlers, and window size and style. LoggedForm writes its
 * events to g_log, which is shared, so the tests that read it clear it first. A posted message
 * waits until PumpUntil runs the message loop, while one sent to a window of the same thread is
 * handled before SendMessageW returns.
 */
#include "platform/Form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WinPump.h"
#include "platform/Exceptions.h"

using namespace platform;

namespace {

std::vector<std::string> g_log;

class LoggedForm : public Form {
public:
    explicit LoggedForm(Component* owner) : Form(owner, u"TLoggedForm") {
        OnCreate = [](Component*) { g_log.push_back("create"); };
        OnShow = [](Component*) { g_log.push_back("show"); };
        OnHide = [](Component*) { g_log.push_back("hide"); };
        // Reads closeAction at the time of the close, so a test can change it after the form is
        // made.
        OnClose = [this](Component*, CloseAction& action) {
            g_log.push_back("close");
            action = closeAction;
        };
        OnDestroy = [](Component*) { g_log.push_back("destroy"); };
    }
    CloseAction closeAction = CloseAction::Hide;
};

}  // namespace

TEST(Form, EventsComeInLifeOrderAndCloseHidesByDefault) {
    g_log.clear();
    auto* form = new LoggedForm(nullptr);
    // Called by hand; the tests that skip it get no "create" in their logs.
    form->DoCreate();
    form->SetCaption(u"Zkouška – č");
    form->Show();
    EXPECT_TRUE(form->Visible());
    wchar_t caption[64] = {};
    GetWindowTextW(form->Handle(), caption, 64);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(caption)), u"Zkouška – č");

    PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !form->Visible(); }));
    // Freed before the comparison so that "destroy" is in the log; the tests with a form on the
    // stack compare while it still lives.
    Component::Free(form);
    EXPECT_EQ(g_log, (std::vector<std::string>{"create", "show", "close", "hide", "destroy"}));
}

TEST(Form, CloseRefusedByOnCloseKeepsTheFormAndTheApplication) {
    g_log.clear();
    LoggedForm form(nullptr);
    form.closeAction = CloseAction::None;
    form.Show();
    SendMessageW(form.Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(form.Visible());
    EXPECT_FALSE(App().Terminated());
    EXPECT_EQ(g_log, (std::vector<std::string>{"show", "close"}));
}

TEST(Form, CloseQueryCanRefuse) {
    g_log.clear();
    LoggedForm form(nullptr);
    form.OnCloseQuery = [](Component*, bool& canClose) { canClose = false; };
    form.Show();
    form.Close();
    EXPECT_TRUE(form.Visible());
    // The query comes before OnClose, so a refusal leaves no "close" entry.
    EXPECT_EQ(g_log, (std::vector<std::string>{"show"}));
}

TEST(Form, FreeActionReleasesTheFormAfterItsHandlers) {
    g_log.clear();
    Component owner;
    auto* form = new LoggedForm(&owner);
    form->closeAction = CloseAction::Free;
    form->Show();
    form->Close();
    EXPECT_EQ(owner.ComponentCount(), 1);  // not inside its own close handling
    // The form is freed from the message loop, after Close has returned. From here on its pointer
    // may dangle, so only the owner and the log are looked at.
    ASSERT_TRUE(PumpUntil([&] { return owner.ComponentCount() == 0; }));
    EXPECT_EQ(g_log.back(), "destroy");
}

TEST(Form, UserMessageHooksAnswerAndExceptionsInThemDoNotEscape) {
    LoggedForm form(nullptr);
    int calls = 0;
    // Returning true marks the message as answered, and Result becomes the value that SendMessageW
    // returns.
    form.SetMessageHandler(WM_USER + 1, [&](Message& m) {
        ++calls;
        m.Result = 77;
        return true;
    });
    EXPECT_EQ(SendMessageW(form.Handle(), WM_USER + 1, 0, 0), 77);
    PostMessageW(form.Handle(), WM_USER + 1, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return calls == 2; }));

    std::u16string shown;
    App().OnException = [&](const std::u16string& message) { shown = message; };
    // The exception starts inside a window message handler; it has to be caught there and passed
    // to OnException as text, or it would unwind through the system's code.
    form.SetMessageHandler(WM_USER + 2,
                           [&](Message&) -> bool { throw Exception(u"obsluha selhala"); });
    PostMessageW(form.Handle(), WM_USER + 2, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(shown, u"obsluha selhala");
    // The loop goes on: the next message is still handled.
    PostMessageW(form.Handle(), WM_USER + 1, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return calls == 3; }));
    // The application outlives this test, and the handler refers to the local shown, so it must
    // not stay set.
    App().OnException = nullptr;
}

// The system's default answer to a close destroys the window: a close handler that raised must not
// leave the form without its window (the program's window gone while it runs on in the tray).
TEST(Form, CloseWhoseHandlerRaisesKeepsTheWindow) {
    g_log.clear();
    LoggedForm form(nullptr);
    // Replaces the handler that LoggedForm installed, so the action is never set and the form has
    // to survive on its default path.
    form.OnClose = [](Component*, CloseAction&) { throw Exception(u"Unable to write to x.ini"); };
    form.Show();
    std::u16string shown;
    App().OnException = [&](const std::u16string& message) { shown = message; };
    // Taken before the close, because asking the form later could create a new window and hide the
    // loss of this one.
    const HWND handle = form.Handle();
    SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(shown, u"Unable to write to x.ini");
    EXPECT_TRUE(IsWindow(handle));
    EXPECT_TRUE(form.Visible());
    App().OnException = nullptr;
}

TEST(Form, ClientSizeAndCentring) {
    Form form(nullptr);
    form.SetBorderStyle(BorderStyle::Single);
    form.SetBorderIcons({true, false, false});
    // Sets the inner area; the caption and borders come on top, and centring and showing must not
    // change it.
    form.SetClientSize(504, 293);
    form.SetPosition(FormPosition::ScreenCenter);
    form.Show();
    const Rect client = form.ClientRect();
    EXPECT_EQ(client.Width(), 504);
    EXPECT_EQ(client.Height(), 293);
    const LONG style = GetWindowLongW(form.Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
}
