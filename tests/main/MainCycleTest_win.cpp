// The card cycle's feedback in each state: status line, tray picture and hint, balloon, sound and
// the device sounds. Seen through the window's texts, what the program hands to the notification
// area, the balloon windows, the keys it types, the simulated reader's log and the registry; the
// sounds through the test build's note of them.

#include "ProgramHarness.h"

using namespace harness;

namespace {

const std::string kReaderLine = "reader=Sim Reader 0";
const std::string kCard = "card=Sim Reader 0|04A21B3C";

// A balloon that the notification area shows with this text.
bool BalloonShown(const std::wstring& text) {
    for (HWND w = FindWindowExW(nullptr, nullptr, L"tooltips_class32", nullptr); w;
         w = FindWindowExW(nullptr, w, L"tooltips_class32", nullptr)) {
        if (IsWindowVisible(w) && WindowText(w) == text) return true;
    }
    return false;
}

struct State {
    std::vector<std::string> script;
    std::wstring status;
    int picture;
    std::wstring hint;
};

// How often the test build sounded: the beep, or the card sound file of the folder.
int SoundsMade(ProgramFolder& folder) {
    const std::string sounds = folder.Sounds();
    return CountLines(sounds, "beep") +
           CountLines(sounds, "sound " + WideToUtf8(folder.Path(L"sound/karta.wav")));
}

}  // namespace

TEST(MainCycle, FeedbackOfEveryState) {
    ProgramFolder folder(Build::Probe);
    folder.AddSound();
    folder.Script({});
    folder.Settings(SettingsIni("Sim Reader 0", 2, true, true, true, true));
    folder.Launch(L"/hide");  // balloons come from the icon, which is there while hidden
    ASSERT_TRUE(folder.MainWindow());

    const State states[] = {
        {{}, L"čtečka není připojena ...", 0, L"čtečka není připojena ..."},
        {{kReaderLine}, L"přiložte kartu ...", 1, L"přiložte kartu ..."},
        {{kReaderLine, kCard},
         L"přiložena karta číslo: 04A21B3C",
         2,
         L"přiložena karta číslo: 04A21B3C"},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(WideToUtf8(s.status));
        folder.Script(s.script);
        ASSERT_TRUE(folder.WaitStatus(s.status));
        ASSERT_TRUE(folder.WaitPolls(2));
        EXPECT_EQ(folder.TrayPicture(), s.picture);
        EXPECT_EQ(folder.TrayHint(), s.hint);
        // Device sounds are off only while the attached reader is polled (both options on).
        EXPECT_EQ(DeviceSounds(), s.script.empty() ? "1" : "0");
    }
    // The new card: one balloon, one sound (or the beep when the system cannot play it), typed
    // at most once (into whatever has the foreground, unless the rules refuse it).
    EXPECT_TRUE(WaitFor([] { return BalloonShown(L"přiložena karta číslo: 04A21B3C"); }));
    EXPECT_EQ(folder.Balloons(L"přiložena karta číslo: 04A21B3C"), 1);
    EXPECT_EQ(SoundsMade(folder), 1);
    EXPECT_LE(CountOf(folder.KeysTyped(), L"04A21B3C\r\n"), 1);

    // The card leaves between the probe and the read, tick after tick.
    folder.Script({kReaderLine, kCard, "flaky=1"});
    ASSERT_TRUE(folder.WaitStatus(L"přidržte kartu u čtečky déle"));
    ASSERT_TRUE(folder.WaitPolls(4));
    EXPECT_EQ(folder.TrayPicture(), 1);
    EXPECT_EQ(folder.TrayHint(), L"přiložena karta číslo: 04A21B3C");  // unchanged
    EXPECT_GE(folder.Balloons(L"přidržte kartu u čtečky déle"), 2);    // every such tick
    EXPECT_EQ(SoundsMade(folder), 1);                                  // no sound for it

    // The same card read properly again is still the remembered one: nothing new happens.
    const std::wstring typed = folder.KeysTyped();
    folder.Script({kReaderLine, kCard});
    ASSERT_TRUE(folder.WaitReads(2));
    EXPECT_EQ(folder.Balloons(L"přiložena karta číslo: 04A21B3C"), 1);
    EXPECT_EQ(folder.KeysTyped(), typed);

    // Unplugged with the card on it and plugged in again: not handled again either.
    folder.Script({});
    ASSERT_TRUE(folder.WaitStatus(L"čtečka není připojena ..."));
    folder.Script({kReaderLine, kCard});
    ASSERT_TRUE(folder.WaitReads(2));
    EXPECT_EQ(folder.Balloons(L"přiložena karta číslo: 04A21B3C"), 1);
    EXPECT_EQ(folder.KeysTyped(), typed);
    EXPECT_EQ(folder.Status(), L"čtečka není připojena ...");  // a held card changes nothing
}

TEST(MainCycle, BalloonsOffAndSoundMissing) {
    ProgramFolder folder(Build::Probe);  // no sound file beside the program
    folder.Script({kReaderLine});
    folder.Settings(SettingsIni("Sim Reader 0", 2, true, false, true, false));
    folder.Launch(L"/hide");
    ASSERT_TRUE(folder.MainWindow());
    ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
    folder.Script({kReaderLine, kCard});
    ASSERT_TRUE(folder.WaitStatus(L"přiložena karta číslo: 04A21B3C"));
    ASSERT_TRUE(folder.WaitReads(2));
    EXPECT_EQ(folder.Balloons(L"přiložena karta číslo: 04A21B3C"), 0);
    EXPECT_FALSE(BalloonShown(L"přiložena karta číslo: 04A21B3C"));
    EXPECT_EQ(folder.TrayHint(), L"přiložte kartu ...");
    EXPECT_EQ(folder.TrayPicture(), 2);
    EXPECT_EQ(CountLines(folder.Sounds(), "beep"), 1);
    // With the suppression option off the device sounds stay on.
    EXPECT_EQ(DeviceSounds(), "1");
}

TEST(MainCycle, SoundOffKeepsDeviceSoundsOn) {
    ProgramFolder folder(Build::Probe);
    folder.AddSound();
    folder.Script({kReaderLine, kCard});
    folder.Settings(SettingsIni("Sim Reader 0", 2, true, true, false, true));
    folder.Launch(L"/hide");
    ASSERT_TRUE(folder.MainWindow());
    ASSERT_TRUE(folder.WaitStatus(L"přiložena karta číslo: 04A21B3C"));
    ASSERT_TRUE(folder.WaitReads(2));
    EXPECT_EQ(DeviceSounds(), "1");
    EXPECT_EQ(folder.Sounds(), "");
}
