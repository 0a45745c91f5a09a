// The card cycle's feedback in each state: status line, tray picture and hint, balloon, sound and
// the device sounds. Seen through the window's texts, the balloon windows, the simulated reader's
// log and the program's feedback trace.

#include "ProgramHarness.h"

using namespace harness;

namespace {

const std::string kReaderLine = "reader=Sim Reader 0";
const std::string kCard = "card=Sim Reader 0|04A21B3C";

// The last trace line that starts with the word, without it.
std::string Last(const std::string& trace, const std::string& word) {
    std::string found = "(none)";
    size_t start = 0;
    while (start < trace.size()) {
        size_t end = trace.find('\n', start);
        if (end == std::string::npos) end = trace.size();
        std::string line = trace.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(word + " ", 0) == 0)
            found = line.substr(word.size() + 1);
        else if (line == word)
            found = "";
        start = end + 1;
    }
    return found;
}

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
    std::string icon;
    std::string hint;
};

}  // namespace

TEST(MainCycle, FeedbackOfEveryState) {
    ProgramFolder folder;
    folder.AddSound();
    folder.Script({});
    folder.Settings(SettingsIni("Sim Reader 0", 2, true, true, true, true));
    folder.Launch(L"/hide");  // balloons come from the icon, which is there while hidden
    ASSERT_TRUE(folder.MainWindow());

    const State states[] = {
        {{}, L"čtečka není připojena ...", "0", "čtečka není připojena ..."},
        {{kReaderLine}, L"přiložte kartu ...", "1", "přiložte kartu ..."},
        {{kReaderLine, kCard},
         L"přiložena karta číslo: 04A21B3C",
         "2",
         "přiložena karta číslo: 04A21B3C"},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(WideToUtf8(s.status));
        folder.Script(s.script);
        ASSERT_TRUE(folder.WaitStatus(s.status));
        ASSERT_TRUE(folder.WaitPolls(2));
        const std::string trace = folder.Trace();
        EXPECT_EQ(Last(trace, "icon"), s.icon);
        EXPECT_EQ(Last(trace, "hint"), s.hint);
        // Device sounds are off only while the attached reader is polled (both options on).
        EXPECT_EQ(Last(trace, "devicesounds"), s.script.empty() ? "1" : "0");
    }
    // The new card: one balloon, one sound (or the beep when the system cannot play it).
    EXPECT_TRUE(WaitFor([] { return BalloonShown(L"přiložena karta číslo: 04A21B3C"); }));
    EXPECT_EQ(folder.TraceCount("balloon přiložena karta číslo: 04A21B3C"), 1);
    const std::string trace = folder.Trace();
    EXPECT_EQ(CountLines(trace, "beep") +
                  CountLines(trace, "sound " + WideToUtf8(folder.Path(L"sound/karta.wav"))),
              1);
    EXPECT_EQ(folder.TraceCount("typed 04A21B3C enter") + folder.TraceCount("nottyped 04A21B3C"),
              1);

    // The card leaves between the probe and the read, tick after tick.
    folder.Script({kReaderLine, kCard, "flaky=1"});
    ASSERT_TRUE(folder.WaitStatus(L"přidržte kartu u čtečky déle"));
    ASSERT_TRUE(folder.WaitPolls(4));
    {
        const std::string t = folder.Trace();
        EXPECT_EQ(Last(t, "icon"), "1");
        EXPECT_EQ(Last(t, "hint"), "přiložena karta číslo: 04A21B3C");        // unchanged
        EXPECT_GE(CountLines(t, "balloon přidržte kartu u čtečky déle"), 2);  // every such tick
        EXPECT_EQ(CountLines(t, "beep") +
                      CountLines(t, "sound " + WideToUtf8(folder.Path(L"sound/karta.wav"))),
                  1);  // no sound for it
    }

    // The same card read properly again is still the remembered one: nothing new happens.
    folder.Script({kReaderLine, kCard});
    ASSERT_TRUE(folder.WaitReads(2));
    EXPECT_EQ(folder.TraceCount("balloon přiložena karta číslo: 04A21B3C"), 1);
    EXPECT_EQ(folder.TraceCount("typed 04A21B3C enter") + folder.TraceCount("nottyped 04A21B3C"),
              1);

    // Unplugged with the card on it and plugged in again: not handled again either.
    folder.Script({});
    ASSERT_TRUE(folder.WaitStatus(L"čtečka není připojena ..."));
    folder.Script({kReaderLine, kCard});
    ASSERT_TRUE(folder.WaitReads(2));
    EXPECT_EQ(folder.TraceCount("balloon přiložena karta číslo: 04A21B3C"), 1);
    EXPECT_EQ(folder.Status(), L"čtečka není připojena ...");  // a held card changes nothing
}

TEST(MainCycle, BalloonsOffAndSoundMissing) {
    ProgramFolder folder;  // no sound file beside the program
    folder.Script({kReaderLine});
    folder.Settings(SettingsIni("Sim Reader 0", 2, true, false, true, false));
    folder.Launch(L"/hide");
    ASSERT_TRUE(folder.MainWindow());
    ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
    folder.Script({kReaderLine, kCard});
    ASSERT_TRUE(folder.WaitStatus(L"přiložena karta číslo: 04A21B3C"));
    ASSERT_TRUE(folder.WaitReads(2));
    const std::string trace = folder.Trace();
    EXPECT_EQ(CountLines(trace, "balloon přiložena karta číslo: 04A21B3C"), 0);
    EXPECT_FALSE(BalloonShown(L"přiložena karta číslo: 04A21B3C"));
    EXPECT_EQ(Last(trace, "hint"), "přiložte kartu ...");
    EXPECT_EQ(Last(trace, "icon"), "2");
    EXPECT_EQ(CountLines(trace, "beep"), 1);
    // With the suppression option off the device sounds stay on.
    EXPECT_EQ(Last(trace, "devicesounds"), "1");
}

TEST(MainCycle, SoundOffKeepsDeviceSoundsOn) {
    ProgramFolder folder;
    folder.AddSound();
    folder.Script({kReaderLine, kCard});
    folder.Settings(SettingsIni("Sim Reader 0", 2, true, true, false, true));
    folder.Launch(L"/hide");
    ASSERT_TRUE(folder.MainWindow());
    ASSERT_TRUE(folder.WaitStatus(L"přiložena karta číslo: 04A21B3C"));
    ASSERT_TRUE(folder.WaitReads(2));
    const std::string trace = folder.Trace();
    EXPECT_EQ(Last(trace, "devicesounds"), "1");
    EXPECT_EQ(CountLines(trace, "beep"), 0);
    EXPECT_EQ(Last(trace, "sound"), "(none)");
}
