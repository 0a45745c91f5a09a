// The tray icon against Wine's real notification area, and the hiding and showing of an
// application with a main form (the application object is process-wide: a program of its own).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Form.h"
#include "tests/platform/WinPump.h"
#include "toolkit/base/ZuCore.h"
#include "toolkit/base/ZuImageList.h"
#include "toolkit/tray/ZuTrayIcon.h"

using namespace zu;

namespace {

int TrayIconWindows() {
    int count = 0;
    HWND tray = nullptr;
    while ((tray = FindWindowExW(nullptr, tray, L"__winex11_standalone_tray", nullptr))) {
        HWND icon = nullptr;
        while ((icon = FindWindowExW(tray, icon, L"__winex11_tray_icon", nullptr)))
            if (IsWindowVisible(icon)) ++count;
    }
    return count;
}

struct FindText {
    std::u16string text;
    bool found = false;
};

BOOL CALLBACK LookForBalloon(HWND window, LPARAM param) {
    auto* find = reinterpret_cast<FindText*>(param);
    wchar_t buffer[256] = {};
    SendMessageW(window, WM_GETTEXT, 255, reinterpret_cast<LPARAM>(buffer));
    if (find->text == reinterpret_cast<const char16_t*>(buffer) && IsWindowVisible(window))
        find->found = true;
    return !find->found;
}

bool BalloonShown(const std::u16string& text) {
    FindText find{text};
    EnumWindows(&LookForBalloon, reinterpret_cast<LPARAM>(&find));
    return find.found;
}

}  // namespace

TEST(TrayReal, IconIsAddedChangedBallooningAndRemoved) {
    TZuImageList list(nullptr, 16, 16);
    platform::Bitmap32 sheet(48, 16);
    sheet.FillRect(platform::Rect::FromSize(16, 0, 16, 16), platform::MakeColor32(0, 160, 0));
    list.LoadFromBitmap(sheet);

    const int before = TrayIconWindows();
    auto* tray = new TZuTrayIcon(nullptr);
    tray->SetImageListForControl(&list);
    tray->SetIconIndex(0);
    tray->SetVisibleInIconTray(true);
    EXPECT_TRUE(tray->IconAdded());
    ASSERT_TRUE(PumpUntil([&] { return TrayIconWindows() == before + 1; }));

    tray->SetHint(u"přiložte kartu ...");
    tray->SetIconIndex(1);
    tray->SetHint(u"přiložena karta číslo: 04A21B3C");
    EXPECT_FALSE(tray->RetryTimerRunning());  // every modify got through
    tray->ShowBalloonHint(
        {.Title = u"Karta", .Text = u"přiložena karta číslo: 04A21B3C", .IconType = abtInfo});
    EXPECT_EQ(tray->BalloonCount(), 1);
    ASSERT_TRUE(PumpUntil([] { return BalloonShown(u"přiložena karta číslo: 04A21B3C"); }));

    tray->SetVisibleInIconTray(false);
    EXPECT_FALSE(tray->IconAdded());
    ASSERT_TRUE(PumpUntil([&] { return TrayIconWindows() == before; }));
    delete tray;
}

TEST(TrayReal, GetOSKindReportsWine) {
    std::u16string version;
    EXPECT_EQ(GetOSKind(version), 2);
    EXPECT_FALSE(version.empty());
}

TEST(TrayShowHide, MinimiseAndRestoreTheApplicationWithItsEventsInOrder) {
    std::vector<std::string> log;
    auto* form = new platform::Form(&platform::App(), u"TfrmHlavni");
    platform::App().CreateForm(form);
    form->OnShow = [&](platform::Component*) { log.push_back("form shown"); };
    form->OnHide = [&](platform::Component*) { log.push_back("form hidden"); };

    TZuTrayIcon tray(form);
    tray.ShowParametersRestored = ShowSet({assTaskBar, aasTaskList});
    tray.OnHideApplication = [&](platform::Component*) {
        log.push_back(std::string("hide event, icon wanted ") +
                      (tray.VisibleInIconTray() ? "1" : "0"));
    };
    tray.OnShowApplication = [&](platform::Component*) { log.push_back("show event"); };
    tray.BeginLoading();
    tray.EndLoading();
    EXPECT_FALSE(tray.IconAdded());  // at a normal start no icon

    // While the main form is not yet shown: the icon comes, nothing is hidden, no event.
    tray.ApplicationMinimize();
    EXPECT_TRUE(tray.IconAdded());
    EXPECT_TRUE(log.empty());
    tray.ApplicationRestore();
    EXPECT_FALSE(tray.IconAdded());
    EXPECT_EQ(log, (std::vector<std::string>{"form shown", "show event"}));
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(tray.ApplicationVisible());

    log.clear();
    tray.ApplicationMinimize();
    EXPECT_FALSE(form->Visible());
    EXPECT_TRUE(tray.IconAdded());
    EXPECT_FALSE(tray.ApplicationVisible());
    EXPECT_EQ(tray.AppVisibilityState(), avsHiddenTaskBar);
    EXPECT_EQ(log, (std::vector<std::string>{"form hidden", "hide event, icon wanted 0"}));
    // Twice: already hidden, only the icon and task-list states are applied again.
    tray.ApplicationMinimize();
    EXPECT_EQ(log.size(), 2u);

    log.clear();
    // A double click on the icon brings the application back (no OnDblClick assigned).
    SendMessageW(tray.Handle(), WM_USER + 1, 0, MAKELPARAM(WM_LBUTTONDBLCLK, 1));
    EXPECT_TRUE(form->Visible());
    EXPECT_FALSE(tray.IconAdded());
    EXPECT_EQ(log, (std::vector<std::string>{"form shown", "show event"}));

    // The platform's minimise command of the main form hides it into the tray through the hook.
    log.clear();
    SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_FALSE(form->Visible());
    EXPECT_TRUE(tray.IconAdded());
    EXPECT_EQ(log.back(), "hide event, icon wanted 0");  // the icon follows the event

    // Disabling shows the application again and takes the icon away.
    tray.SetEnabled(false);
    EXPECT_TRUE(form->Visible());
    EXPECT_FALSE(tray.IconAdded());
    platform::App().DestroyComponents();
}
