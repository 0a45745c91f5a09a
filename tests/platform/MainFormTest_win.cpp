// The application with its main form, in a process of its own (the application is process-wide).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WinPump.h"
#include "platform/Application.h"
#include "platform/Exceptions.h"
#include "platform/Form.h"
#include "platform/Timer.h"

using namespace platform;

TEST(MainForm, RunShowsTheMainFormAndItsCloseTerminatesTheLoop) {
    std::vector<std::string> log;
    App().SetTitle(u"Dedovo zadav ver.: 2013.1.10");
    auto* form = new Form(&App(), u"TfrmHlavni");
    form->OnCreate = [&](Component*) { log.push_back("create"); };
    form->OnShow = [&](Component*) { log.push_back("show"); };
    form->OnClose = [&](Component*, CloseAction& action) {
        log.push_back("close");
        action = CloseAction::Hide;
    };
    App().CreateForm(form);
    EXPECT_EQ(App().MainForm(), form);
    form->SetCaption(App().Title());
    EXPECT_TRUE(GetWindowLongW(form->Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);

    // Run the loop: a timer raises once (the handler shows it and the loop goes on), then asks
    // the main form to close, which ends the loop.
    std::vector<std::u16string> shown;
    App().OnException = [&](const std::u16string& message) { shown.push_back(message); };
    Timer timer(form);
    int ticks = 0;
    timer.SetInterval(10);
    timer.SetOnTimer([&](Component*) {
        ++ticks;
        if (ticks == 1) throw Exception(u"první tik selhal");
        if (ticks == 2) {
            EXPECT_EQ(FindWindowW(L"TfrmHlavni", L"Dedovo zadav ver.: 2013.1.10"), form->Handle());
            PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
        }
    });
    App().Run();
    EXPECT_TRUE(App().Terminated());
    // No quit message is left behind to end the modal loop of a message box shown while the
    // program ends.
    MSG quit;
    EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    EXPECT_EQ(shown, std::vector<std::u16string>{u"první tik selhal"});
    EXPECT_EQ(log, (std::vector<std::string>{"create", "show", "close"}));

    // The application frees the form it owns; it forgets its main form.
    App().DestroyComponents();
    EXPECT_EQ(App().MainForm(), nullptr);
    App().OnException = nullptr;
}
