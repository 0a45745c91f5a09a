// What the tray icon hands to the shell, captured through the replaceable notify function, and
// its reactions to the shell's callbacks, driven with messages.
#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Menu.h"
#include "platform/ScopedWin.h"
#include "tests/platform/WinPump.h"
#include "tests/toolkit/RealInput_win.h"
#include "toolkit/base/ZuImageList.h"
#include "toolkit/tray/ZuTrayIcon.h"

using namespace zu;
using platform::MouseButton;

namespace {

// Records each shell notification as a Call and compares the sequence with what a tray icon should
// have sent. The TrayShell fixture installs a hook in place of the shell; a test then changes a
// tray property or sends a window message, and the hook appends the record to calls and answers
// with the outcome the test has chosen. Since calls keeps growing, tests clear it just before the
// step they examine. Messages are sent, not posted, so their effects can be checked on the next
// line; only a real timer or the real pointer needs pumping.
struct Call {
    DWORD message;
    NOTIFYICONDATAW record;
    // Reads up to the first null character. A field that lies beyond the size the sender declared
    // was never copied and gives an empty string.
    std::u16string tip() const { return reinterpret_cast<const char16_t*>(record.szTip); }
    std::u16string info() const { return reinterpret_cast<const char16_t*>(record.szInfo); }
    std::u16string title() const { return reinterpret_cast<const char16_t*>(record.szInfoTitle); }
};

// The hook reads succeed and failWith at the time of each call, so a test can let one call fail
// and the next pass on the same tray.
class TrayShell : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook holds the fixture's this pointer, so TearDown has to take it out again. Trays
        // that are locals of a test body are destroyed before TearDown, and their closing calls
        // still arrive here.
        SetShellNotifyFunction([this](uint32_t message, const void* record) {
            // The record starts zeroed, so whatever a shorter record does not contain reads as
            // zero or null in the checks.
            Call call{message, {}};
            const auto* r = static_cast<const NOTIFYICONDATAW*>(record);
            // Only cbSize bytes count as sent: at level 1 the copy ends 128 bytes into szTip. The
            // minimum keeps an oversized cbSize from writing past the local record.
            std::memcpy(&call.record, r, std::min<size_t>(r->cbSize, sizeof call.record));
            calls.push_back(call);
            // Set on every call, successes included, so that the tray finds exactly this error
            // after a false result and not one left by an earlier API call.
            SetLastError(failWith);
            return succeed;
        });
        // The level is process-wide state that tests change, so each test starts from 5 and
        // TearDown puts 5 back.
        SetShellLevel(5);
    }
    void TearDown() override {
        SetShellNotifyFunction(nullptr);
        SetShellLevel(5);
    }
    // A shell callback as the shell sends it at level 5: event in lParam, position in wParam.
    LRESULT Callback(TZuTrayIcon& tray, UINT event, int x = 10, int y = 20) {
        // Each coordinate goes through uint16_t first, otherwise the sign bits of a negative x
        // would overwrite the y half. For example 10,-20 becomes 0xFFEC000A, and the tray has to
        // sign-extend both halves to get -20 back.
        const WPARAM position = static_cast<WPARAM>(static_cast<uint16_t>(x)) |
                                (static_cast<WPARAM>(static_cast<uint16_t>(y)) << 16);
        // The low word is the event and the high word the icon's id, 1, the same uID and callback
        // message that the add is checked for.
        return SendMessageW(tray.Handle(), WM_USER + 1, position, MAKELPARAM(event, 1));
    }

    std::vector<Call> calls;
    // What the hook returns. A call is recorded even when this is false.
    bool succeed = true;
    DWORD failWith = 0;
};

// Builds a strip of 16 x 16 cells in one row, each with another first colour component: 0, 80, 160
// for three cells. The cast to a byte would wrap from the fifth cell on (320 becomes 64).
platform::Bitmap32 Cells(int count) {
    platform::Bitmap32 sheet(16 * count, 16);
    for (int i = 0; i < count; ++i)
        sheet.FillRect(platform::Rect::FromSize(16 * i, 0, 16, 16),
                       platform::MakeColor32(static_cast<uint8_t>(80 * i), 120, 40));
    return sheet;
}

}  // namespace

TEST_F(TrayShell, AddAtEveryLevelSendsTheLevelsRecordThenItsVersion) {
    // Indexed by level, so entry 0 is only a filler. Level 1 ends after 64 tip characters of two
    // bytes each, level 2 before guidItem, levels 3 and 4 before hBalloonIcon, and level 5 takes
    // the whole structure.
    const DWORD sizes[] = {0,
                           offsetof(NOTIFYICONDATAW, szTip) + 128,
                           offsetof(NOTIFYICONDATAW, guidItem),
                           offsetof(NOTIFYICONDATAW, hBalloonIcon),
                           offsetof(NOTIFYICONDATAW, hBalloonIcon),
                           sizeof(NOTIFYICONDATAW)};
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        SetShellLevel(level);
        calls.clear();
        TZuTrayIcon tray(nullptr);
        EXPECT_TRUE(calls.empty());  // creation calls nothing
        // Longer than the tip field at any level, so that the cut is seen below.
        tray.SetHint(std::u16string(200, u'ž'));
        calls.clear();  // a modify of the tip while no icon is there
        tray.SetVisibleInIconTray(true);
        EXPECT_TRUE(tray.IconAdded());
        // From level 2 on the add is followed by NIM_SETVERSION, which selects the callback
        // behaviour; level 1 has no such step.
        ASSERT_EQ(calls.size(), level >= 2 ? 2u : 1u);
        const NOTIFYICONDATAW& add = calls[0].record;
        EXPECT_EQ(calls[0].message, static_cast<DWORD>(NIM_ADD));
        EXPECT_EQ(add.cbSize, sizes[level]);
        EXPECT_EQ(add.hWnd, tray.Handle());
        EXPECT_EQ(add.uID, 1u);
        EXPECT_EQ(add.uCallbackMessage, static_cast<UINT>(WM_USER + 1));
        // With version 4 behaviour the shell shows the standard tooltip only if NIF_SHOWTIP is
        // given, hence the extra flag at level 5 alone.
        EXPECT_EQ(add.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP |
                                                (level == 5 ? NIF_SHOWTIP : 0)));
        EXPECT_EQ(add.hIcon, platform::App().Icon());  // no image list: the application's icon
        // One place of the field is kept for the terminator: 64 - 1 = 63 characters at level 1,
        // 128 - 1 = 127 above it.
        EXPECT_EQ(calls[0].tip(), std::u16string(level == 1 ? 63 : 127, u'ž'));
        if (level >= 2) {
            EXPECT_EQ(calls[1].message, static_cast<DWORD>(NIM_SETVERSION));
            EXPECT_EQ(calls[1].record.uFlags, 0u);
            EXPECT_EQ(calls[1].record.uVersion, level == 5 ? 4u : 3u);
        }
        calls.clear();
        tray.SetVisibleInIconTray(false);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].message, static_cast<DWORD>(NIM_DELETE));
        EXPECT_FALSE(tray.IconAdded());
    }
}

TEST_F(TrayShell, SameHintAndSameIndexCallTheShellOnceOrNotAtAll) {
    TZuTrayIcon tray(nullptr);
    tray.SetVisibleInIconTray(true);
    calls.clear();
    // The first call changes the tip and sends one modify with only the tip flags; the second
    // finds the same text and sends nothing.
    tray.SetHint(u"přiložte kartu ...");
    tray.SetHint(u"přiložte kartu ...");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(calls[0].record.uFlags, static_cast<UINT>(NIF_TIP | NIF_SHOWTIP));
    EXPECT_EQ(calls[0].tip(), u"přiložte kartu ...");
    calls.clear();
    // No index has been set on this tray, and -1 counts as no change.
    tray.SetIconIndex(-1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TrayShell, IconComesFromTheImageListWhileTheIndexIsInsideIt) {
    TZuTrayIcon tray(nullptr);
    // Created without an owner and on the heap, because the test deletes it while the tray still
    // refers to it.
    auto* list = new TZuImageList(nullptr, 16, 16);
    list->LoadFromBitmap(Cells(3));
    tray.SetImageListForControl(list);
    tray.SetIconIndex(2);
    calls.clear();
    tray.SetVisibleInIconTray(true);
    ASSERT_FALSE(calls.empty());
    ASSERT_EQ(calls.front().message, static_cast<DWORD>(NIM_ADD));
    HICON fromList = calls.front().record.hIcon;
    EXPECT_NE(fromList, nullptr);
    EXPECT_NE(fromList, platform::App().Icon());
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(fromList, &info));
    // GetIconInfo creates both bitmaps for the caller, who has to free them; the scoped holders
    // take them over before any check can leave the test.
    const platform::ScopedBitmap color(info.hbmColor), mask(info.hbmMask);
    BITMAP bm{};
    GetObjectW(info.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 16);

    calls.clear();
    // The list has three cells with indexes 0 to 2, so 3 is the first one past the end.
    tray.SetIconIndex(3);  // outside: the application's icon
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].record.uFlags, static_cast<UINT>(NIF_ICON));
    EXPECT_EQ(calls[0].record.hIcon, platform::App().Icon());

    // Goes back inside the list before it shrinks. Index 0 still exists in a list of one cell, so
    // the refresh has to send a list icon and not the application's.
    tray.SetIconIndex(0);
    calls.clear();
    list->LoadFromBitmap(Cells(1));  // a change of the list refreshes the icon
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].record.hIcon, platform::App().Icon());
    calls.clear();
    delete list;  // the tray forgets it and takes the application's icon
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].record.hIcon, platform::App().Icon());
    EXPECT_EQ(tray.ImageListForControl(), nullptr);
}

TEST_F(TrayShell, BalloonsCarryTheirTextsIconAndCount) {
    TZuTrayIcon tray(nullptr);
    tray.SetVisibleInIconTray(true);
    calls.clear();
    // The text has 23 + 100 = 123 characters and only 64 of them may arrive, although szInfo has
    // room for more. No Delay is given, so the timeout checked below is the default.
    tray.ShowBalloonHint({.Title = u"Karta",
                          .Text = u"přiložena karta číslo: " + std::u16string(100, u'1'),
                          .IconType = abtInfo});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(calls[0].record.uFlags, static_cast<UINT>(NIF_INFO));
    EXPECT_EQ(calls[0].record.uTimeout, 5000u);
    EXPECT_EQ(calls[0].record.dwInfoFlags, static_cast<DWORD>(NIIF_INFO));
    EXPECT_EQ(calls[0].title(), u"Karta");
    EXPECT_EQ(calls[0].info().size(), 64u);
    EXPECT_EQ(tray.BalloonCount(), 1);

    // A failing balloon changes nothing.
    succeed = false;
    // An error that does not start the retry, so the balloon is simply lost and the count stays at
    // 1.
    failWith = ERROR_ACCESS_DENIED;
    tray.ShowBalloonHint({.Title = u"Karta", .Text = u"x", .IconType = abtWarning});
    EXPECT_EQ(tray.BalloonCount(), 1);
    succeed = true;

    tray.ShowBalloonHint({.Title = u"Karta",
                          .Text = u"y",
                          .IconType = abtWarning,
                          .NoSound = true,
                          .LargeIcons = true});
    // The failed balloon was recorded as well, so the newest record is taken from the back. The
    // flags add up to 2 | 0x10 | 0x20 = 0x32, one bit each for NoSound and LargeIcons.
    EXPECT_EQ(calls.back().record.dwInfoFlags, static_cast<DWORD>(NIIF_WARNING | 0x10 | 0x20));
    EXPECT_EQ(tray.BalloonCount(), 2);
    calls.clear();
    tray.CancelBalloonHints();
    // One call with empty texts for each balloon counted, here two; an empty text is how the shell
    // is told to remove a balloon.
    ASSERT_EQ(calls.size(), 2u);
    for (const Call& c : calls) {
        EXPECT_EQ(c.title(), u"");
        EXPECT_EQ(c.info(), u"");
    }
    EXPECT_EQ(tray.BalloonCount(), 0);
}

TEST_F(TrayShell, CustomBalloonIconFallsBackByLevel) {
    TZuImageList list(nullptr, 16, 16);
    list.LoadFromBitmap(Cells(2));
    // Level 5 has hBalloonIcon and carries the custom picture. At level 4 the record ends before
    // that field, so NIIF_USER makes the shell use the tray icon itself. At level 3 no icon flag
    // is sent at all.
    for (int level : {5, 4, 3}) {
        SCOPED_TRACE(level);
        SetShellLevel(level);
        TZuTrayIcon tray(nullptr);
        tray.SetImageListForControl(&list);
        tray.SetVisibleInIconTray(true);
        calls.clear();
        tray.ShowBalloonHint({.Title = u"t",
                              .Text = u"x",
                              .IconType = abtCustom,
                              .BackupIconType = abtSameAsTray,
                              .Delay = 1000,
                              .CustomIconIndex = 1});
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].record.dwInfoFlags, level >= 4 ? static_cast<DWORD>(NIIF_USER) : 0u);
        if (level == 5) {
            EXPECT_NE(calls[0].record.hBalloonIcon, nullptr);
        }
        EXPECT_EQ(calls[0].record.cbSize,
                  level == 5 ? sizeof(NOTIFYICONDATAW) : offsetof(NOTIFYICONDATAW, hBalloonIcon));
        tray.SetImageListForControl(nullptr);
    }
    // A level 1 record ends inside szTip and has no fields for a balloon, so the request must not
    // reach the shell.
    SetShellLevel(1);
    TZuTrayIcon old(nullptr);
    EXPECT_FALSE(old.BalloonsCanBeShowed());
    calls.clear();
    old.ShowBalloonHint({.Title = u"t", .Text = u"x", .IconType = abtInfo, .Delay = 1000});
    EXPECT_TRUE(calls.empty());
}

TEST_F(TrayShell, FailedAddIsRetriedAsAModifyOfTheSameRecord) {
    TZuTrayIcon tray(nullptr);
    succeed = false;
    // After a timeout it is unknown whether the shell took the icon, so the tray does not count it
    // as added but starts its retry timer.
    failWith = ERROR_TIMEOUT;
    tray.SetVisibleInIconTray(true);
    EXPECT_FALSE(tray.IconAdded());
    EXPECT_TRUE(tray.RetryTimerRunning());
    // The add did arrive after all: the modify succeeds and the icon counts as added.
    succeed = true;
    failWith = 0;
    calls.clear();
    // Timer 1 is the retry timer. Sending its message runs the retry at once instead of waiting
    // for the interval.
    SendMessageW(tray.Handle(), WM_TIMER, 1, 0);
    EXPECT_FALSE(tray.RetryTimerRunning());
    ASSERT_GE(calls.size(), 1u);
    EXPECT_EQ(calls[0].message, static_cast<DWORD>(NIM_MODIFY));
    // The modify carries the full set of flags of an add and not just a changed field, because it
    // repeats the record whose fate is unknown.
    EXPECT_EQ(calls[0].record.uFlags,
              static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP));
    EXPECT_TRUE(tray.IconAdded());

    // Neither the add nor its repetition got through: the refresh adds again.
    TZuTrayIcon second(nullptr);
    succeed = false;
    // A failure that leaves no error code is retried just like a timeout.
    failWith = 0;
    second.SetVisibleInIconTray(true);
    EXPECT_TRUE(second.RetryTimerRunning());
    calls.clear();
    succeed = true;
    bool first = true;
    // Takes the place of the fixture's hook: the first call, the modify, fails and later ones
    // succeed, so the add has to follow within the same timer message. The whole record can be
    // copied because at level 5 it has full size.
    SetShellNotifyFunction([&](uint32_t message, const void* record) {
        calls.push_back({message, *static_cast<const NOTIFYICONDATAW*>(record)});
        const bool ok = !first;
        first = false;
        return ok;
    });
    SendMessageW(second.Handle(), WM_TIMER, 1, 0);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(calls[1].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_TRUE(second.IconAdded());

    // Other errors are not retried.
    TZuTrayIcon third(nullptr);
    // This hook captures nothing. It also replaces the previous one, which refers to the local
    // first, before the trays of this test are destroyed and call the shell again.
    SetShellNotifyFunction([](uint32_t, const void*) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    });
    third.SetVisibleInIconTray(true);
    EXPECT_FALSE(third.RetryTimerRunning());
}

TEST_F(TrayShell, NewTaskBarGetsTheWantedIconAgain) {
    TZuTrayIcon tray(nullptr);
    tray.SetVisibleInIconTray(true);
    calls.clear();
    // The message the shell broadcasts when it has created a new taskbar, which knows none of the
    // earlier icons. The tray therefore has to send an add although it already counts its icon as
    // added.
    SendMessageW(tray.Handle(), WM_TASKBARCREATED(), 0, 0);
    ASSERT_GE(calls.size(), 1u);
    EXPECT_EQ(calls[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_TRUE(tray.IconAdded());
    // Not wanted: nothing is added.
    tray.SetVisibleInIconTray(false);
    calls.clear();
    SendMessageW(tray.Handle(), WM_TASKBARCREATED(), 0, 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TrayShell, LogOffDisablesAndACancelledOneEnablesAgain) {
    TZuTrayIcon tray(nullptr);
    tray.SetVisibleInIconTray(true);
    // A result of 1 lets the session end; 0 would block the log-off.
    EXPECT_EQ(SendMessageW(tray.Handle(), WM_QUERYENDSESSION, 0, 0), 1);
    calls.clear();
    // wParam tells whether the session really ends: TRUE here, FALSE further down when the log-off
    // was cancelled.
    SendMessageW(tray.Handle(), WM_ENDSESSION, TRUE, 0);
    EXPECT_FALSE(tray.Enabled());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].message, static_cast<DWORD>(NIM_DELETE));
    // Wanted and added are separate states. Keeping the wish is what lets the cancelled log-off
    // bring the icon back without another SetVisibleInIconTray.
    EXPECT_TRUE(tray.VisibleInIconTray());  // still wanted
    calls.clear();
    tray.SetHint(u"nic");  // disabled: the shell is not called
    EXPECT_TRUE(calls.empty());
    SendMessageW(tray.Handle(), WM_ENDSESSION, FALSE, 0);
    EXPECT_TRUE(tray.Enabled());
    ASSERT_GE(calls.size(), 1u);
    EXPECT_EQ(calls[0].message, static_cast<DWORD>(NIM_ADD));
}

TEST_F(TrayShell, DestroyRemovesTheIcon) {
    // On the heap so that the destructor runs inside the test and its call can still be checked.
    auto* tray = new TZuTrayIcon(nullptr);
    tray->SetVisibleInIconTray(true);
    calls.clear();
    delete tray;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].message, static_cast<DWORD>(NIM_DELETE));
}

TEST_F(TrayShell, LoadingDefersTheShellUntilLoaded) {
    TZuTrayIcon tray(nullptr);
    tray.BeginLoading();
    tray.SetVisibleInIconTray(true);
    tray.SetHint(u"a");
    EXPECT_TRUE(calls.empty());
    tray.EndLoading();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].message, static_cast<DWORD>(NIM_ADD));
    // The hint set during loading is already part of the first add, so no later modify is needed
    // for it.
    EXPECT_EQ(calls[0].tip(), u"a");
}

// ---- mouse

namespace {
// Writes mouse events into one log so that their order across the three handlers can be compared.
// The handlers keep a pointer to this object, so it must not move or go away while messages are
// driven into the tray. Only clicks log their position.
struct Events {
    std::vector<std::string> log;
    void Attach(TZuTrayIcon& tray) {
        auto name = [](MouseButton b) {
            return b == MouseButton::Left ? "L" : b == MouseButton::Right ? "R" : "M";
        };
        tray.OnMouseDown = [this, name](platform::Component*, MouseButton b, uint32_t, int, int) {
            log.push_back(std::string("down ") + name(b));
        };
        tray.OnMouseUp = [this, name](platform::Component*, MouseButton b, uint32_t, int, int) {
            log.push_back(std::string("up ") + name(b));
        };
        tray.OnClick = [this, name](platform::Component*, MouseButton b, uint32_t, int x, int y) {
            log.push_back(std::string("click ") + name(b) + " " + std::to_string(x) + "," +
                          std::to_string(y));
        };
    }
};
}  // namespace

TEST_F(TrayShell, SingleClickWaitsForTheDoubleClickTimeThenRaisesOnClick) {
    TZuTrayIcon tray(nullptr);
    Events e;
    e.Attach(tray);
    // The icon is never made visible here: the callbacks work on the tray's window alone. The
    // negative y checks that the packed position is sign-extended.
    EXPECT_EQ(Callback(tray, WM_LBUTTONDOWN, 10, -20), 0);
    EXPECT_EQ(tray.ClickWaitState(), acwClicked);
    Callback(tray, WM_LBUTTONUP, 10, -20);
    EXPECT_EQ(tray.ClickWaitState(), acwWaitingForDoubleClick);
    EXPECT_EQ(e.log, (std::vector<std::string>{"down L", "up L"}));
    // Timer 2 ends the wait for a double click, while timer 1 belongs to the retry. Only now is
    // the click raised, with the position of the button events.
    SendMessageW(tray.Handle(), WM_TIMER, 2, 0);  // the double-click time is over
    EXPECT_EQ(tray.ClickWaitState(), acwNone);
    EXPECT_EQ(e.log.back(), "click L 10,-20");
    // The real timer also ends the wait.
    Callback(tray, WM_LBUTTONDOWN);
    Callback(tray, WM_LBUTTONUP);
    ASSERT_TRUE(PumpUntil([&] { return tray.ClickWaitState() == acwNone; }));
    EXPECT_EQ(e.log.back(), "click L 10,20");
}

TEST_F(TrayShell, DoubleClickDropsThePendingClick) {
    TZuTrayIcon tray(nullptr);
    Events e;
    e.Attach(tray);
    int doubles = 0;
    tray.OnDblClick = [&](platform::Component*, MouseButton, uint32_t, int, int) { ++doubles; };
    Callback(tray, WM_LBUTTONDOWN);
    Callback(tray, WM_LBUTTONUP);
    // The shell sends the double click in place of the second button press, hence a log with one
    // down and two ups. The timer message that follows must find no click waiting, or "click L"
    // would appear at the end.
    Callback(tray, WM_LBUTTONDBLCLK);
    Callback(tray, WM_LBUTTONUP);
    SendMessageW(tray.Handle(), WM_TIMER, 2, 0);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(e.log, (std::vector<std::string>{"down L", "up L", "up L"}));
    // With OnDblClick assigned every button's double click raises it, and nothing else.
    Callback(tray, WM_RBUTTONDBLCLK);
    Callback(tray, WM_MBUTTONDBLCLK);
    EXPECT_EQ(doubles, 3);
    // The right button does not start a click.
    Callback(tray, WM_RBUTTONDOWN);
    Callback(tray, WM_RBUTTONUP);
    EXPECT_EQ(tray.ClickWaitState(), acwNone);
}

TEST_F(TrayShell, WithoutDoubleClickActivationTheClickComesAtOnce) {
    TZuTrayIcon tray(nullptr);
    Events e;
    e.Attach(tray);
    tray.DoubleClickActivation = false;
    tray.AutoRestore = false;  // no main form here to toggle
    tray.AutoMinimize = false;
    Callback(tray, WM_LBUTTONDOWN, 3, 4);
    Callback(tray, WM_LBUTTONUP, 3, 4);
    // With no double click to wait for, OnClick is raised even before OnMouseUp and no waiting
    // state remains.
    EXPECT_EQ(e.log, (std::vector<std::string>{"down L", "click L 3,4", "up L"}));
    EXPECT_EQ(tray.ClickWaitState(), acwNone);
}

TEST_F(TrayShell, BalloonClickRaisesItsEventThenRemovesTheBalloons) {
    TZuTrayIcon tray(nullptr);
    tray.SetVisibleInIconTray(true);
    tray.ShowBalloonHint({.Title = u"Karta", .Text = u"x", .IconType = abtInfo});
    int clicked = 0;
    tray.OnBalloonClick = [&](platform::Component*) {
        ++clicked;
        // Checked inside the handler: the balloon still counts while the event runs and is removed
        // only afterwards.
        EXPECT_EQ(tray.BalloonCount(), 1);
    };
    // Balloon and select notifications return 1, unlike the mouse and menu callbacks, which return
    // 0.
    EXPECT_EQ(Callback(tray, NIN_BALLOONUSERCLICK), 1);
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(tray.BalloonCount(), 0);
    EXPECT_EQ(Callback(tray, NIN_BALLOONSHOW), 1);
    EXPECT_EQ(Callback(tray, NIN_SELECT), 1);
}

TEST_F(TrayShell, ContextPopupEventCanHandleTheRequest) {
    TZuTrayIcon tray(nullptr);
    platform::Point at;
    tray.OnContextPopup = [&](platform::Component*, platform::Point p, bool& handled) {
        at = p;
        handled = true;
    };
    platform::PopupMenu menu;
    tray.SetPopupMenu(&menu);  // handled: the menu is not opened (it would wait for the user)
    // At level 5 the position comes with the message, so 300,400 must arrive unchanged and not the
    // pointer's place.
    EXPECT_EQ(Callback(tray, WM_CONTEXTMENU, 300, 400), 0);
    EXPECT_EQ(at, (platform::Point{300, 400}));
    // Below level 5 the right button's release asks for the menu only at level 1, at the pointer
    // (put somewhere known first: an earlier test may have left it anywhere, even at 0,0).
    const POINT pointer{321, 234};
    realinput::MoveMouseTo(pointer.x, pointer.y);
    // Injected input takes effect asynchronously, so the test pumps until the pointer is really
    // there; otherwise the tray could read the old position.
    ASSERT_TRUE(PumpUntil([&] {
        POINT p{};
        return GetCursorPos(&p) && p.x == pointer.x && p.y == pointer.y;
    }));
    SetShellLevel(1);
    at = {};
    // Below level 5 wParam is the icon's id and lParam the bare event. No position is sent, which
    // is why the pointer has to supply it.
    SendMessageW(tray.Handle(), WM_USER + 1, 1, WM_RBUTTONUP);
    EXPECT_EQ(at, (platform::Point{pointer.x, pointer.y}));
    SetShellLevel(2);
    // Reset first, so that a point still at its default proves that the handler did not run at
    // level 2.
    at = {};
    SendMessageW(tray.Handle(), WM_USER + 1, 1, WM_RBUTTONUP);
    EXPECT_EQ(at, (platform::Point{}));
}

TEST_F(TrayShell, DefaultPopupActionRunsOnADoubleClickWhenAsked) {
    TZuTrayIcon tray(nullptr);
    // Keeps a double click from also restoring or minimising the application, so only the menu
    // action can have an effect.
    tray.AutoRestore = false;
    tray.AutoMinimize = false;
    platform::PopupMenu menu;
    int shown = 0;
    platform::MenuItem show, separator;
    show.Caption = u"Zobrazit";
    show.ImageIndex = 161;
    // The double click runs the item marked as default directly, without opening the menu.
    show.Default = true;
    show.OnClick = [&](platform::Component*) { ++shown; };
    separator.Caption = u"-";
    menu.Items = {show, separator};
    tray.SetPopupMenu(&menu);
    // The option is still off, so the same double click that works at the end must do nothing
    // here.
    Callback(tray, WM_LBUTTONDBLCLK);
    EXPECT_EQ(shown, 0);
    tray.AutoSelectDefaultPopupAction = true;
    Callback(tray, WM_RBUTTONDBLCLK);  // the left button only
    EXPECT_EQ(shown, 0);
    Callback(tray, WM_LBUTTONDBLCLK);
    EXPECT_EQ(shown, 1);
}
