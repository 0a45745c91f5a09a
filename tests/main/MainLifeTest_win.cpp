// Start, second start and exit of the program.

#include "ProgramHarness.h"

using namespace harness;

namespace {

const std::string kReaderLine = "reader=Sim Reader 0";

bool Checked(HWND button) {
    return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::string FileStamp(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return "missing";
    return std::to_string(data.ftLastWriteTime.dwLowDateTime) + "/" +
           std::to_string(data.ftLastWriteTime.dwHighDateTime) + "/" + ReadFileBytes(path);
}

int CountMainWindows() {
    int n = 0;
    for (HWND w = FindWindowExW(nullptr, nullptr, L"TfrmHlavni", nullptr); w;
         w = FindWindowExW(nullptr, w, L"TfrmHlavni", nullptr))
        ++n;
    return n;
}

struct ProcessWindows {
    DWORD id;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectTopWindow(HWND w, LPARAM data) {
    auto* windows = reinterpret_cast<ProcessWindows*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == windows->id) windows->found.push_back(w);
    return TRUE;
}

// Every top-level window of the process, hidden ones included (the system asks them all).
std::vector<HWND> TopWindowsOf(DWORD processId) {
    ProcessWindows windows{processId, {}};
    EnumWindows(CollectTopWindow, reinterpret_cast<LPARAM>(&windows));
    return windows.found;
}

// How far the window stands off the middle of the work area, "dx,dy".
std::string OffCentre(HWND window) {
    RECT r{}, work{};
    GetWindowRect(window, &r);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return std::to_string((r.left + r.right - work.left - work.right) / 2) + "," +
           std::to_string((r.top + r.bottom - work.top - work.bottom) / 2);
}

}  // namespace

TEST(MainLife, SecondStartShowsTheFirstInstanceAndEndsWithoutATrace) {
    ProgramFolder folder;
    folder.Script({kReaderLine});
    folder.Settings(SettingsIni("Sim Reader 0", 2, true));
    DeleteRunKeyValue();
    folder.Launch();
    HWND main = folder.MainWindow();
    ASSERT_TRUE(main);
    ASSERT_TRUE(IsWindowVisible(main));
    ASSERT_EQ(CountMainWindows(), 1);

    // Hidden into the notification area (the close box), then started again.
    PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(main); }));
    ASSERT_TRUE(WaitFor([&] { return folder.Program().Running(); }));
    const std::string settings = FileStamp(folder.Path(L"nastaveni.ini"));
    // The running instance silences the device sounds while it polls; then nobody writes them.
    ASSERT_TRUE(WaitFor([] { return DeviceSounds() == "0"; }));
    const std::string sounds = KeyStamp(kConnectKey) + KeyStamp(kDisconnectKey);

    Process second = Start(folder.Path(L"vuzedo.exe"), L"", folder.Dir());
    ASSERT_TRUE(second.handle);
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }));
    EXPECT_EQ(CountMainWindows(), 1);
    EXPECT_EQ(FileStamp(folder.Path(L"nastaveni.ini")), settings);
    EXPECT_EQ(KeyStamp(kConnectKey) + KeyStamp(kDisconnectKey), sounds);  // switched nothing
    EXPECT_EQ(RunKeyValue(), L"");
    EXPECT_TRUE(folder.Program().Running());

    // A second start while the window is shown: it stays shown and comes to the front.
    HWND other = folder.OpenTarget();
    ASSERT_TRUE(other);
    Process third = Start(folder.Path(L"vuzedo.exe"), L"/hide", folder.Dir());
    EXPECT_EQ(third.ExitCode(), 0);
    EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == main; }));
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(CountMainWindows(), 1);
    EXPECT_TRUE(folder.Exit());
}

TEST(MainLife, FirstStartWithoutSettingsFile) {
    ProgramFolder folder;
    folder.Script({kReaderLine});
    DeleteRunKeyValue();
    folder.Launch();
    ASSERT_TRUE(folder.MainWindow());
    EXPECT_TRUE(folder.WaitStatus(L"vyberte čtečku ..."));
    // Entered into the start-with-Windows list with the switch, and the box shows it.
    EXPECT_EQ(RunKeyValue(), L"\"" + folder.Path(L"vuzedo.exe") + L"\" /hide");
    EXPECT_TRUE(Checked(folder.Control(idWindows)));
    // The defaults: balloons, sound, suppression and ENTER on, hexadecimal.
    for (int id : {idUpozorneni, idDisableSystemSounds, idCRLF, idBallon})
        EXPECT_TRUE(Checked(folder.Control(id))) << id;
    EXPECT_TRUE(Checked(folder.Inner(idFormat, 1)));  // "hexadecimální"
    EXPECT_FALSE(Checked(folder.Inner(idFormat, 0)));
    // The reader list holds the attached reader, none chosen.
    HWND combo = folder.Control(idVyberCtecku);
    EXPECT_TRUE(IsWindowEnabled(combo));
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    // Nothing is written before the first hide.
    EXPECT_FALSE(FileThere(folder.Path(L"nastaveni.ini")));
    EXPECT_TRUE(folder.Exit());
    const std::string ini = ReadFileBytes(folder.Path(L"nastaveni.ini"));
    EXPECT_NE(ini.find("format=2"), std::string::npos) << ini;
    EXPECT_NE(ini.find("baloon=1"), std::string::npos) << ini;
    DeleteRunKeyValue();
}

TEST(MainLife, HideSwitchOnlyAsTheExactFirstParameter) {
    const struct {
        const wchar_t* args;
        bool hidden;
    } cases[] = {
        {L"/hide", true},
        {L"/HIDE", false},
        {L"x /hide", false},
        {L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.args));
        ProgramFolder folder;
        folder.Script({kReaderLine});
        folder.Settings(SettingsIni("Sim Reader 0", 2, true));
        folder.Launch(c.args);
        HWND main = folder.MainWindow();
        ASSERT_TRUE(main);
        // The card cycle runs in both cases.
        ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
        EXPECT_EQ(IsWindowVisible(main) == FALSE, c.hidden);
        if (c.hidden) {
            // Started into the tray, a close request ends the program at once.
            PostMessageW(main, WM_CLOSE, 0, 0);
            EXPECT_EQ(folder.Program().ExitCode(), 0);
        } else {
            EXPECT_TRUE(folder.Exit());
        }
    }
}

TEST(MainLife, SavedReaderThatIsNotAttached) {
    ProgramFolder folder;
    folder.Script({kReaderLine});
    folder.Settings(SettingsIni("Missing Reader", 2, true));
    folder.Launch();
    ASSERT_TRUE(folder.MainWindow());
    EXPECT_TRUE(folder.WaitStatus(L"čtečka není připojena ..."));
    HWND combo = folder.Control(idVyberCtecku);
    EXPECT_EQ(WindowText(combo), L"Missing Reader");
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_TRUE(IsWindowEnabled(combo));
    // The tray icon says the same: the grey picture and the status text as its hint, as the icon
    // shows once the window is hidden.
    PostMessageW(folder.MainWindow(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return folder.TrayIconAdded(); }));
    EXPECT_EQ(folder.TrayPicture(), 0);
    EXPECT_EQ(folder.TrayHint(), L"čtečka není připojena ...");

    // The reader is attached later: the saved choice holds and the cycle finds it.
    folder.Script({kReaderLine, "reader=Missing Reader"});
    EXPECT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
    EXPECT_TRUE(folder.Exit());
    EXPECT_NE(ReadFileBytes(folder.Path(L"nastaveni.ini")).find("vuzedo=Missing Reader"),
              std::string::npos);
}

TEST(MainLife, NoReaderAtAll) {
    for (const std::string saved : {"", "Sim Reader 0"}) {
        SCOPED_TRACE(saved);
        ProgramFolder folder;
        folder.Script({});
        folder.Settings(SettingsIni(saved, 2, true));
        folder.Launch();
        ASSERT_TRUE(folder.MainWindow());
        EXPECT_TRUE(folder.WaitStatus(saved.empty() ? L"vyberte čtečku ..."
                                                    : L"čtečka není připojena ..."));
        HWND combo = folder.Control(idVyberCtecku);
        EXPECT_FALSE(IsWindowEnabled(combo));
        EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0);
        EXPECT_EQ(WindowText(combo), Utf8ToWide(saved));
        EXPECT_TRUE(folder.Exit());
    }
}

// Log-off as the system does it: WM_QUERYENDSESSION sent to every top-level window, then
// WM_ENDSESSION(TRUE); the system ends the process soon after the last answer, so by then the
// settings changed in the window are in the file and the machine is as it was.
TEST(MainLife, EndOfTheSessionSavesTheSettingsAndGivesTheMachineBack) {
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden in the tray" : "shown");
        ProgramFolder folder;
        folder.Script({kReaderLine});
        folder.Settings(SettingsIni("Sim Reader 0", 2, true));
        folder.Launch(hidden ? L"/hide" : L"");
        HWND main = folder.MainWindow();
        ASSERT_TRUE(main);
        ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
        ASSERT_TRUE(WaitFor([] { return DeviceSounds() == "0"; })) << DeviceSounds();
        ASSERT_EQ(ScPnPPolicy(), 0u);
        // A change the window has not saved yet.
        SendMessageW(folder.Control(idCRLF), BM_CLICK, 0, 0);
        ASSERT_FALSE(Checked(folder.Control(idCRLF)));
        ASSERT_NE(ReadFileBytes(folder.Path(L"nastaveni.ini")).find("crlf=1"), std::string::npos);

        const std::vector<HWND> windows = TopWindowsOf(folder.Program().id);
        ASSERT_FALSE(windows.empty());
        for (HWND w : windows) {
            DWORD_PTR answer = 0;
            if (SendMessageTimeoutW(w, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000,
                                    &answer)) {
                EXPECT_EQ(answer, TRUE) << "a window refused the end of the session";
            }
        }
        // The system gives each window about five seconds to answer.
        const DWORD started = GetTickCount();
        for (HWND w : windows)
            SendMessageTimeoutW(w, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000,
                                nullptr);
        EXPECT_LT(GetTickCount() - started, 5000u);
        const std::string ini = ReadFileBytes(folder.Path(L"nastaveni.ini"));
        EXPECT_NE(ini.find("crlf=0"), std::string::npos) << ini;
        EXPECT_NE(ini.find("vuzedo=Sim Reader 0"), std::string::npos) << ini;
        EXPECT_FALSE(FileThere(folder.Path(L"nastaveni.ini.tmp")));
        EXPECT_EQ(DeviceSounds(), "1");
        EXPECT_EQ(ScPnPPolicy(), 1u);
        // Where the system does not end it, the program ends by itself, without a message.
        EXPECT_EQ(folder.Program().ExitCode(), 0);
    }
}

// Started into the tray, the window is centred when it is first shown, whichever way.
TEST(MainLife, StartedHiddenTheWindowIsCentredWhenFirstShown) {
    const struct {
        const char* how;
        void (*show)(ProgramFolder&);
    } ways[] = {
        {"a second start",
         [](ProgramFolder& f) {
             Process second = Start(f.Path(L"vuzedo.exe"), L"", f.Dir());
             EXPECT_EQ(second.ExitCode(), 0) << second.State();
         }},
        {"\"Zobrazit\" of the tray menu",
         [](ProgramFolder& f) {
             HWND menu = OpenTrayMenu(f.Program().id);
             ASSERT_TRUE(menu);
             PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
             PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        ProgramFolder folder;
        folder.Script({kReaderLine});
        folder.Settings(SettingsIni("Sim Reader 0", 2, true));
        folder.Launch(L"/hide");
        HWND main = folder.MainWindow();
        ASSERT_TRUE(main);
        ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
        ASSERT_FALSE(IsWindowVisible(main));
        way.show(folder);
        ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }));
        const std::string off = OffCentre(main);
        EXPECT_TRUE(off == "0,0" || off == "0,-1" || off == "-1,0" || off == "-1,-1") << off;
        EXPECT_TRUE(folder.Exit());
    }
}

// A settings file far bigger than any real one (garbage, say): not read, kept aside beside the
// program, the defaults hold, and a clean file is written at the end. It is no first start.
TEST(MainLife, OversizedSettingsFileIsKeptAsideAndReplacedByACleanOne) {
    ProgramFolder folder;
    folder.Script({kReaderLine});
    std::string garbage = "[nast]\r\nzvuk=0\r\ncrlf=0\r\nvuzedo=Sim Reader 0\r\n";
    garbage.resize(2 * 1024 * 1024, '#');
    folder.Settings(garbage);
    DeleteRunKeyValue();
    folder.Launch();
    ASSERT_TRUE(folder.MainWindow());
    EXPECT_TRUE(folder.WaitStatus(L"vyberte čtečku ..."));
    for (int id : {idUpozorneni, idDisableSystemSounds, idCRLF, idBallon})
        EXPECT_TRUE(Checked(folder.Control(id))) << id;
    EXPECT_EQ(ReadFileBytes(folder.Path(L"nastaveni.ini.poskozeny")), garbage);
    EXPECT_FALSE(FileThere(folder.Path(L"nastaveni.ini")));
    EXPECT_EQ(RunKeyValue(), L"");
    EXPECT_TRUE(folder.Exit());
    const std::string ini = ReadFileBytes(folder.Path(L"nastaveni.ini"));
    EXPECT_LT(ini.size(), 200u) << ini.size();
    EXPECT_NE(ini.find("zvuk=1"), std::string::npos) << ini.substr(0, 200);
    EXPECT_NE(ini.find("vuzedo=\r\n"), std::string::npos) << ini.substr(0, 200);
}
