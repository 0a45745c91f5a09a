// The card cycle woken by reader events. The test build's timer is stretched to ten minutes, so
// every cycle in these tests is one that the reader watcher started: the numbers are typed, the
// status line follows the reader and the service, and the program ends at once while it waits.
// A library without the wait entry points leaves the program to its timer.

#include "ProgramHarness.h"

using namespace harness;

namespace {

const std::string kReader0 = "Sim Reader 0";
const std::string kReader1 = "Sim Reader 1";
const std::string kReaderLine0 = "reader=" + kReader0;
const std::string kReaderLine1 = "reader=" + kReader1;
const std::string kCardA = "card=Sim Reader 0|04A21B3C";
const std::string kCardB = "card=Sim Reader 0|9C4F210A";
constexpr int kTenMinutes = 600000;

// A click on a system button of another process, as the user's would arrive.
void Click(HWND button) {
    SendMessageW(button, BM_CLICK, 0, 0);
}

// Starts the test build with its timer stretched to ten minutes, the script's readers and the
// chosen reader; true once the watcher's first look has run the first cycle.
::testing::AssertionResult StartWatching(ProgramFolder& folder,
                                         const std::vector<std::string>& script,
                                         const std::string& reader) {
    folder.Script(script);
    folder.CardTimer(kTenMinutes);
    folder.Settings(SettingsIni(reader, 2, true));
    folder.Launch();
    // What became of the program is printed by the wait itself.
    if (!folder.MainWindow()) return ::testing::AssertionFailure() << "no main window";
    return folder.WaitStatus(L"přiložte kartu ...");
}

}  // namespace

TEST(MainWatcher, CardsAreTypedAtTheReadersEvent) {
    ProgramFolder folder(Build::Probe);
    ASSERT_TRUE(StartWatching(folder, {kReaderLine0}, kReader0));
    HWND target = folder.OpenTarget();
    ASSERT_TRUE(target);

    folder.Script({kReaderLine0, kCardA});
    ASSERT_TRUE(WaitFor([&] { return folder.Typed(target) == L"04A21B3C\r\n"; }))
        << "typed \"" << WideToUtf8(folder.Typed(target)) << "\", status \""
        << WideToUtf8(folder.Status()) << "\", foreground " << (GetForegroundWindow() == target)
        << ", library log:\n"
        << ReadFileBytes(folder.Path(L"simscard.log"));
    EXPECT_EQ(folder.Status(), L"přiložena karta číslo: 04A21B3C");

    // Held: the program's own connections to the card do not wake another cycle.
    Sleep(500);
    const int reads = folder.CardCalls("SCardTransmit");
    Sleep(2000);
    EXPECT_EQ(folder.CardCalls("SCardTransmit"), reads);

    // Lifted, and another card laid.
    folder.Script({kReaderLine0});
    ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
    folder.Script({kReaderLine0, kCardB});
    ASSERT_TRUE(WaitFor([&] { return folder.Typed(target) == L"04A21B3C\r\n9C4F210A\r\n"; }))
        << WideToUtf8(folder.Typed(target));
    EXPECT_EQ(folder.KeysTyped(), folder.Typed(target));
    EXPECT_GT(folder.CardCalls("SCardGetStatusChangeW changed"), 0);
    EXPECT_TRUE(folder.Exit());  // ends although the watcher waits without a time-out
}

TEST(MainWatcher, ReaderUnpluggedAndServiceRestartedAreSeenAtOnce) {
    ProgramFolder folder(Build::Probe);
    ASSERT_TRUE(StartWatching(folder, {kReaderLine0}, kReader0));
    HWND target = folder.OpenTarget();
    ASSERT_TRUE(target);

    // Unplugged with the card on it, plugged back: seen both times, not typed again.
    folder.Script({kReaderLine0, kCardA});
    ASSERT_TRUE(WaitFor([&] { return folder.Typed(target) == L"04A21B3C\r\n"; }));
    folder.Script({});
    ASSERT_TRUE(folder.WaitStatus(L"čtečka není připojena ..."));
    folder.Script({kReaderLine0, kCardA});
    ASSERT_TRUE(folder.WaitReads(1));
    EXPECT_EQ(folder.Typed(target), L"04A21B3C\r\n");

    // The service stopped and started again: both seen, and the next card typed.
    folder.Script({kReaderLine0, "noservice=1"});
    ASSERT_TRUE(folder.WaitStatus(L"čtečka není připojena ..."));
    folder.Script({kReaderLine0});
    ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
    folder.Script({kReaderLine0, kCardB});
    ASSERT_TRUE(WaitFor([&] { return folder.Typed(target) == L"04A21B3C\r\n9C4F210A\r\n"; }))
        << WideToUtf8(folder.Typed(target));
    EXPECT_TRUE(folder.Exit());
}

TEST(MainWatcher, FollowsTheReaderChosenInTheWindow) {
    ProgramFolder folder(Build::Probe);
    ASSERT_TRUE(StartWatching(folder, {kReaderLine0, kReaderLine1}, kReader1));
    // A card on the reader that is not chosen wakes nothing.
    folder.Script({kReaderLine0, kReaderLine1, kCardA});
    Sleep(1000);
    EXPECT_EQ(folder.CardCalls("SCardTransmit"), 0);

    // The chosen reader unplugged; the list refreshed with an empty box takes the other one, which
    // is watched from then on.
    folder.Script({kReaderLine0});
    ASSERT_TRUE(folder.WaitStatus(L"čtečka není připojena ..."));
    HWND combo = folder.Control(idVyberCtecku);
    SetWindowTextW(combo, L"");
    Click(folder.Control(idObnovSeznamKaret));
    ASSERT_TRUE(WaitFor([&] { return WindowText(combo) == L"Sim Reader 0"; }));
    HWND target = folder.OpenTarget();
    ASSERT_TRUE(target);
    folder.Script({kReaderLine0, kCardB});
    ASSERT_TRUE(WaitFor([&] { return folder.Typed(target) == L"9C4F210A\r\n"; }))
        << WideToUtf8(folder.Typed(target));
    EXPECT_TRUE(folder.Exit());
}

TEST(MainWatcher, LibraryWithoutTheWaitWorksOnTheTimer) {
    ProgramFolder folder(Build::Release, Library::PollOnly);
    folder.Script({kReaderLine0});
    folder.Settings(SettingsIni(kReader0, 2, true));
    folder.Launch();
    ASSERT_TRUE(folder.MainWindow());
    ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
    HWND target = folder.OpenTarget();
    ASSERT_TRUE(target);
    folder.Script({kReaderLine0, kCardA});
    ASSERT_TRUE(WaitFor([&] { return folder.Typed(target) == L"04A21B3C\r\n"; }))
        << WideToUtf8(folder.Typed(target));
    // Polled as ever: a read every tick while the card lies there, and no failed call logged.
    ASSERT_TRUE(folder.WaitReads(2));
    EXPECT_EQ(folder.Typed(target), L"04A21B3C\r\n");
    EXPECT_EQ(ReadFileBytes(folder.Path(L"error_log.txt")).find("SCard"), std::string::npos);
    EXPECT_TRUE(folder.Exit());
}
