// The program given bad input from outside: an error log that cannot be written while every tick
// has a failure to log, a program folder that cannot be written at all, a machine with 200 readers
// (one named with 10 000 characters, one with Czech letters), and a sound file that is no sound.
// Never a crash or a hang: the failure is shown one message box at a time, the readers are listed
// and the chosen one is read.

#include "ProgramHarness.h"

using namespace harness;

namespace {

// The program's visible message boxes.
int MessageBoxes(DWORD processId) {
    int count = 0;
    for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w;
         w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == processId && IsWindowVisible(w)) ++count;
    }
    return count;
}

HWND MessageBoxOf(DWORD processId) {
    for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w;
         w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == processId && IsWindowVisible(w)) return w;
    }
    return nullptr;
}

// Answers the program's message boxes with OK until the condition holds: the texts of the boxes
// answered, one each (empty when the condition did not come in time: see `done`).
std::vector<std::wstring> AnswerBoxesUntil(DWORD processId, const std::function<bool()>& condition,
                                           bool& done, int seconds = 60) {
    std::vector<std::wstring> texts;
    HWND last = nullptr;
    done = WaitFor(
        [&] {
            if (HWND box = MessageBoxOf(processId)) {
                if (box != last) texts.push_back(WindowText(GetDlgItem(box, 0xFFFF)));
                last = box;
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return false;
            }
            return condition();
        },
        seconds);
    return texts;
}

bool AllName(const std::vector<std::wstring>& texts, const std::wstring& file) {
    for (const auto& t : texts)
        if (t.find(file) == std::wstring::npos) return false;
    return true;
}

std::string Joined(const std::vector<std::wstring>& texts) {
    std::string all;
    for (const auto& t : texts) all += WideToUtf8(t) + "\n";
    return all;
}

// Starts the program and answers the message boxes of its start until its main window is there:
// their texts, each of which must name the error log.
std::vector<std::wstring> StartThroughLogFailures(ProgramFolder& folder, bool& started) {
    folder.Launch();
    const DWORD id = folder.Program().id;
    std::vector<std::wstring> boxes = AnswerBoxesUntil(
        id, [&] { return FindTopWindow(L"TfrmHlavni", ProgramTitle(), id) != nullptr; }, started);
    EXPECT_TRUE(AllName(boxes, L"error_log.txt")) << Joined(boxes);
    return boxes;
}

// The settings file's text in the system's ANSI code page, as the profile functions read it.
std::string Ansi(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n,
                        nullptr, nullptr);
    return bytes;
}

}  // namespace

TEST(MainBadInput, ErrorLogThatCannotBeWrittenShowsOneMessageAtATime) {
    ProgramFolder folder(Build::Probe);
    // A folder where the log would be: every append fails.
    ASSERT_TRUE(CreateDirectoryW(folder.Path(L"error_log.txt").c_str(), nullptr));
    // At start the machine configuration and the empty reader list report to the log, which
    // fails: each failure is shown (naming the log), and the start goes on.
    folder.Script({});
    folder.Settings(SettingsIni("Sim Reader 0", 2, true));
    bool started = false;
    const std::vector<std::wstring> startBoxes = StartThroughLogFailures(folder, started);
    ASSERT_TRUE(started);
    const DWORD id = folder.Program().id;
    EXPECT_GE(startBoxes.size(), 1u);
    EXPECT_LE(startBoxes.size(), 3u);
    // The chosen reader is not attached: every tick fails its connect and cannot log it. A box may
    // be up already (the start's last, or the first tick's, which then holds back the next):
    // answered first, so that each round below sees a box shown after the one before was gone.
    HWND answered = MessageBoxOf(id);
    if (answered) {
        PostMessageW(answered, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitFor([&] { return MessageBoxOf(id) != answered; }));
    }

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        HWND box = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (box = MessageBoxOf(id)) != nullptr && box != answered; }))
            << "status " << WideToUtf8(folder.Status()) << ", boxes " << MessageBoxes(id)
            << ", polls " << folder.CardCalls("SCardConnectW");
        // Several ticks' time while the box is up: still one box, the ticks going on under it.
        const int polls = folder.CardCalls("SCardConnectW");
        Sleep(4000);
        EXPECT_EQ(MessageBoxes(id), 1);
        EXPECT_GT(folder.CardCalls("SCardConnectW"), polls) << "no ticks ran behind the box";
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitFor([&] { return MessageBoxOf(id) != box; }));
        answered = box;
    }

    // The reader comes back with a card: the program goes on and types it (nothing to log).
    HWND target = folder.OpenTarget();
    ASSERT_TRUE(target);
    folder.Script({"reader=Sim Reader 0", "card=Sim Reader 0|04A21B3C"});
    if (HWND box = MessageBoxOf(id)) PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitFor([&] { return folder.Typed(target) == L"04A21B3C\r\n"; }))
        << WideToUtf8(folder.Typed(target));
    EXPECT_TRUE(folder.Program().Running());
    folder.Program().Kill();
}

TEST(MainBadInput, TwoHundredReadersWithLongAndCzechNames) {
    const std::wstring czech = L"Čtečka ěščřžýáíéúů ĚŠČŘŽ 7";
    std::vector<std::string> script;
    for (int i = 0; i < 198; ++i) script.push_back("reader=Reader " + std::to_string(i));
    script.push_back("reader=" + std::string(10000, 'R'));
    script.push_back("reader=" + WideToUtf8(czech));

    ProgramFolder folder(Build::Probe);
    folder.Script(script);
    folder.Settings("[nast]\r\nvuzedo=" + Ansi(czech) + "\r\nformat=2\r\ncrlf=1\r\ninf=1\r\n");
    folder.Launch();
    ASSERT_TRUE(folder.MainWindow());
    HWND combo = folder.Control(idVyberCtecku);
    ASSERT_TRUE(combo);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 200);
    const LRESULT longest =
        SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(std::wstring(10000, L'R').c_str()));
    EXPECT_GE(longest, 0) << "the long name is not listed whole";

    ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
    HWND target = folder.OpenTarget();
    ASSERT_TRUE(target);
    script.push_back("card=" + WideToUtf8(czech) + "|9C4F210A");
    folder.Script(script);
    EXPECT_TRUE(WaitFor([&] { return folder.Typed(target) == L"9C4F210A\r\n"; }))
        << WideToUtf8(folder.Typed(target)) << "; status " << WideToUtf8(folder.Status());
    EXPECT_TRUE(folder.Exit());
    // The chosen reader is saved and read back as it was.
    const std::string ini = ReadFileBytes(folder.Path(L"nastaveni.ini"));
    EXPECT_NE(ini.find("vuzedo=" + Ansi(czech)), std::string::npos) << ini;
}

// The system takes an asynchronous sound without looking into the file (it says yes), so there
// is no beep; what counts is that the program goes on and ends normally.
TEST(MainBadInput, SoundFileThatIsNoSoundChangesNothingElse) {
    ProgramFolder folder(Build::Probe);
    folder.AddSound();
    WriteFileBytes(folder.Path(L"sound\\karta.wav"), std::string(4096, '\x7F'));
    folder.Script({"reader=Sim Reader 0", "card=Sim Reader 0|04A21B3C"});
    folder.Settings(SettingsIni("Sim Reader 0", 2, true));
    folder.Launch(L"/hide");
    ASSERT_TRUE(folder.MainWindow());
    ASSERT_TRUE(folder.WaitStatus(L"přiložena karta číslo: 04A21B3C"));
    EXPECT_TRUE(WaitFor([&] { return !folder.Sounds().empty(); })) << folder.Sounds();
    folder.Script({"reader=Sim Reader 0"});
    EXPECT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
    EXPECT_TRUE(folder.Exit());
}

namespace {

// The folder mounted read-only over itself on the Unix side for as long as this lives (root ignores
// file modes, so nothing less stops it from writing).
class ReadOnlyMount {
public:
    explicit ReadOnlyMount(const std::wstring& dir) : path_(UnixPath(dir)) {
        while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
        mounted_ = !path_.empty() && RunUnix("mount --bind '" + path_ + "' '" + path_ +
                                             "' && mount -o remount,bind,ro '" + path_ + "'") == 0;
    }
    ~ReadOnlyMount() {
        if (mounted_) RunUnix("umount -l '" + path_ + "'");
    }
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;
    bool Mounted() const { return mounted_; }

private:
    std::string path_;
    bool mounted_ = false;
};

}  // namespace

TEST(MainBadInput, ProgramFolderThatCannotBeWritten) {
    ProgramFolder folder;
    folder.KeepLibraryFilesApart();
    folder.Script({"reader=Sim Reader 0"});
    const std::string settings = SettingsIni("Sim Reader 0", 2, true);
    folder.Settings(settings);
    const ReadOnlyMount mount(folder.Dir());
    if (!mount.Mounted()) GTEST_SKIP() << "this machine does not let the test mount a folder";
    ASSERT_FALSE(WriteFileBytes(folder.Path(L"probe.txt"), "x")) << "the folder can be written";

    // It starts, reads and types as anywhere else. (Started with the rights of an administrator, as
    // under Wine, it logs switching the reader policy off: that failure is shown and it goes on.)
    bool started = false;
    const std::vector<std::wstring> startBoxes = StartThroughLogFailures(folder, started);
    ASSERT_TRUE(started);
    const DWORD id = folder.Program().id;
    ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
    EXPECT_EQ(MessageBoxes(id), 0);
    EXPECT_TRUE(WaitFor([] { return DeviceSounds() == "0"; })) << DeviceSounds();
    HWND target = folder.OpenTarget();
    ASSERT_TRUE(target);
    folder.Script({"reader=Sim Reader 0", "card=Sim Reader 0|04A21B3C"});
    EXPECT_TRUE(WaitFor([&] { return folder.Typed(target) == L"04A21B3C\r\n"; }))
        << WideToUtf8(folder.Typed(target));

    // Hidden into the notification area: the save fails, the user is told which file, and the
    // program goes on.
    HWND main = folder.MainWindow(5);
    PostMessageW(main, WM_CLOSE, 0, 0);
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (box = MessageBoxOf(id)) != nullptr; }));
    const std::wstring text = WindowText(GetDlgItem(box, 0xFFFF));
    EXPECT_NE(text.find(L"Unable to write to"), std::wstring::npos) << WideToUtf8(text);
    EXPECT_NE(text.find(L"nastaveni.ini"), std::wstring::npos) << WideToUtf8(text);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return MessageBoxes(id) == 0; }));
    ASSERT_TRUE(IsWindow(main)) << "the main window is gone";
    folder.Script({"reader=Sim Reader 0", "card=Sim Reader 0|9C4F210A"});
    EXPECT_TRUE(WaitFor([&] { return folder.Typed(target) == L"04A21B3C\r\n9C4F210A\r\n"; }))
        << WideToUtf8(folder.Typed(target));

    // Ended: the save fails again, and so does the log line of the policy switched back; both are
    // shown, the machine is given back all the same, and the settings are as they were.
    PostMessageW(main, WM_CLOSE, 0, 0);
    bool ended = false;
    const std::vector<std::wstring> endBoxes = AnswerBoxesUntil(
        id, [&] { return !folder.Program().Running(); }, ended);
    ASSERT_TRUE(ended) << Joined(endBoxes);
    EXPECT_EQ(folder.Program().ExitCode(), 0);
    ASSERT_EQ(endBoxes.size(), 2u) << Joined(endBoxes);
    EXPECT_NE(endBoxes[0].find(L"nastaveni.ini"), std::wstring::npos) << Joined(endBoxes);
    EXPECT_NE(endBoxes[1].find(L"error_log.txt"), std::wstring::npos) << Joined(endBoxes);
    EXPECT_EQ(DeviceSounds(), "1");
    EXPECT_EQ(ReadFileBytes(folder.Path(L"nastaveni.ini")), settings);
}

// Another program holds the error log open without sharing while the reader fails: its message
// box comes once, the ticks go on under it, and a card is read and typed into the application in
// the foreground meanwhile (not into the box).
TEST(MainBadInput, ErrorLogHeldByAnotherProgramStopsNoCard) {
    ProgramFolder folder(Build::Probe);
    folder.Script({});
    folder.Settings(SettingsIni("Sim Reader 0", 2, true));
    folder.Launch();
    ASSERT_TRUE(folder.MainWindow());
    const DWORD id = folder.Program().id;
    ASSERT_TRUE(folder.WaitStatus(L"čtečka není připojena ..."));
    // Held open the way an editor or a backup program may hold it.
    platform::ScopedFile held;
    ASSERT_TRUE(WaitFor([&] {
        held.Reset(CreateFileW(folder.Path(L"error_log.txt").c_str(), GENERIC_READ, 0, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        return static_cast<bool>(held);
    }));
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (box = MessageBoxOf(id)) != nullptr; }));
    EXPECT_NE(WindowText(GetDlgItem(box, 0xFFFF)).find(L"error_log.txt"), std::wstring::npos)
        << WideToUtf8(WindowText(GetDlgItem(box, 0xFFFF)));

    // The user goes back to the application: the ticks go on, each failing to log, one box.
    HWND target = folder.OpenTarget();
    ASSERT_TRUE(target);
    ASSERT_TRUE(folder.WaitPolls(3)) << "no ticks ran behind the box";
    EXPECT_EQ(MessageBoxes(id), 1);
    folder.Script({"reader=Sim Reader 0", "card=Sim Reader 0|04A21B3C"});
    EXPECT_TRUE(WaitFor([&] { return folder.Typed(target) == L"04A21B3C\r\n"; }))
        << WideToUtf8(folder.Typed(target)) << ", status " << WideToUtf8(folder.Status());
    EXPECT_EQ(MessageBoxOf(id), box);
    EXPECT_EQ(MessageBoxes(id), 1);

    // Let go and answered: no box follows, the program runs on and ends as usual.
    held.Reset();
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return MessageBoxOf(id) != box; }));
    ASSERT_TRUE(folder.WaitReads(2));
    EXPECT_EQ(MessageBoxes(id), 0);
    EXPECT_TRUE(folder.Exit());
}
