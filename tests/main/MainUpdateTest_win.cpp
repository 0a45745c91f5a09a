// The update check at the program's start against a real HTTP server on this machine, one port
// per answer (update_server.py, started by the test fixture), with a stand-in browser registered
// for http and https in the test prefix.

#include <fstream>
#include <map>
#include <sstream>

#include "ProgramHarness.h"
#include "ScreenPictures.h"
#include "tests/toolkit/RealInput_win.h"

using namespace harness;

namespace {

const std::string kReader = "Sim Reader 0";
const std::string kReaderLine = "reader=" + kReader;
const wchar_t kCaption[] = L"Nová verze programu";
const char kOffered[] = "http://127.0.0.1/download/vuzedo-2013.1.11.exe";

std::wstring ServerFile(const wchar_t* name) {
    return FromBuild(UPDATE_SERVER_STATE) + L"\\" + name;
}

int PortOf(const std::string& answerCase) {
    std::istringstream lines(ReadFileBytes(ServerFile(L"ports.txt")));
    std::string name;
    int port = 0;
    while (lines >> name >> port)
        if (name == answerCase) return port;
    ADD_FAILURE() << "no port for " << answerCase << " (is the update_server fixture up?)";
    return 0;
}

// What the server noted of the requests of one case ("<case> <path> <version> <connection>",
// "<case> sent", "<case> cut").
std::string Requests(const std::string& answerCase) {
    std::istringstream lines(ReadFileBytes(ServerFile(L"requests.log")));
    std::string line, out;
    while (std::getline(lines, line))
        if (line.rfind(answerCase + " ", 0) == 0) out += line + "\n";
    return out;
}

// The stand-in browser, copied into the folder and registered as the opener of web addresses
// for the life of the object.
class StandInBrowser {
public:
    explicit StandInBrowser(const std::wstring& dir) : dir_(dir) {
        CopyFileW(FromBuild(STANDIN_BROWSER_EXE).c_str(), (dir + L"browser.exe").c_str(), FALSE);
        const std::wstring command = L"\"" + dir + L"browser.exe\" \"%1\"";
        for (const wchar_t* scheme : {L"http", L"https"}) {
            const std::wstring key =
                std::wstring(L"Software\\Classes\\") + scheme + L"\\shell\\open\\command";
            saved_.emplace_back(key, DefaultValue(HKEY_LOCAL_MACHINE, key.c_str()));
            RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, REG_SZ, command.c_str(),
                            static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
        }
    }
    ~StandInBrowser() {
        for (const auto& [key, value] : saved_)
            if (value != L"(missing)")
                RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, REG_SZ, value.c_str(),
                                static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    std::string Opened() const { return ReadFileBytes(dir_ + L"opened.txt"); }

private:
    std::wstring dir_;
    std::vector<std::pair<std::wstring, std::wstring>> saved_;
};

// The test build on the case's port; the time-out in milliseconds.
void UseServer(ProgramFolder& folder, const std::string& answerCase, int timeoutMs = 90000) {
    WriteFileBytes(
        folder.Path(L"vuzedo_probe.ini"),
        "[probe]\r\nUpdateHost=127.0.0.1\r\nUpdatePort=" + std::to_string(PortOf(answerCase)) +
            "\r\nUpdateTimeout=" + std::to_string(timeoutMs) + "\r\n");
}

HWND Question(ProgramFolder& folder) {
    return FindTopWindow(L"TZuFormXDialog", kCaption, folder.Program().id);
}

HWND ButtonOf(HWND dialog, const std::wstring& caption) {
    for (HWND c = FindWindowExW(dialog, nullptr, L"TZuButton", nullptr); c;
         c = FindWindowExW(dialog, c, L"TZuButton", nullptr))
        if (IsWindowVisible(c) && WindowText(c) == caption) return c;
    return nullptr;
}

std::vector<std::wstring> VisibleButtons(HWND dialog) {
    std::vector<std::wstring> captions;
    for (HWND c = FindWindowExW(dialog, nullptr, L"TZuButton", nullptr); c;
         c = FindWindowExW(dialog, c, L"TZuButton", nullptr))
        if (IsWindowVisible(c)) captions.push_back(WindowText(c));
    return captions;
}

std::wstring QuestionMarkup(HWND dialog) {
    return WindowText(FindWindowExW(dialog, nullptr, L"TZuLabel", nullptr));
}

// The program's note of how its update check ended.
bool WaitUpdateNote(ProgramFolder& folder, const std::string& note, int seconds = 60) {
    return WaitFor([&] { return CountLines(folder.ProbeNotes(), note) > 0; }, seconds);
}

}  // namespace

// Answers that offer nothing: the check ends without a word, nothing is opened and the program
// runs on.
TEST(MainUpdate, AnswersWithoutAnOfferAreSilent) {
    for (const char* answerCase : {"equal", "older", "shorter", "letters", "noaddress", "program",
                                   "file", "notfound", "empty", "redirect"}) {
        SCOPED_TRACE(answerCase);
        ProgramFolder folder(Build::Probe);
        StandInBrowser browser(folder.Dir());
        UseServer(folder, answerCase);
        folder.Launch();
        ASSERT_TRUE(folder.MainWindow());
        ASSERT_TRUE(WaitUpdateNote(folder, "update none")) << folder.ProbeNotes();
        EXPECT_NE(Requests(answerCase).find(" sent"), std::string::npos) << Requests(answerCase);
        EXPECT_FALSE(Question(folder));
        EXPECT_EQ(browser.Opened(), "");
        EXPECT_TRUE(folder.Program().Running());
        EXPECT_TRUE(folder.Exit());
    }
}

TEST(MainUpdate, RequestIsAPlainHttp10GetWithKeepAlive) {
    ProgramFolder folder(Build::Probe);
    UseServer(folder, "equal");
    folder.Launch();
    ASSERT_TRUE(folder.MainWindow());
    ASSERT_TRUE(WaitUpdateNote(folder, "update none"));
    EXPECT_NE(Requests("equal").find("equal /vuzedo/vuzedo_update.php HTTP/1.0 keep-alive"),
              std::string::npos)
        << Requests("equal");
    EXPECT_TRUE(folder.Exit());
}

// The question as the user sees it: the program's own dialog, its text marked up (the version in
// bold, on two lines), the question icon and the buttons "Ano" and "Ne".
TEST(MainUpdate, QuestionLooksAsDesigned) {
    ProgramFolder folder(Build::Probe);
    StandInBrowser browser(folder.Dir());
    UseServer(folder, "newer");
    PointerAway();
    folder.Launch();
    ASSERT_TRUE(folder.MainWindow());
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dialog = Question(folder)); }, 60));
    ASSERT_TRUE(BringToForeground(dialog));
    golden::ExpectMatches("main_update_question",
                          SteadyPicture([&] { return ClientOnScreen(dialog); }));
    realinput::KeyChord({}, VK_ESCAPE);
    ASSERT_TRUE(WaitUpdateNote(folder, "update answer 7")) << folder.ProbeNotes();
    EXPECT_TRUE(folder.Exit());
}

// A newer version: the question with the version in bold; No (Escape, the cancel button) goes on.
TEST(MainUpdate, NewerVersionIsOfferedAndNoGoesOn) {
    for (const auto& [answerCase, version] :
         std::vector<std::pair<std::string, std::wstring>>{{"newer", L"2013.1.11"},
                                                           {"year", L"2014"},
                                                           {"longer", L"2013.1.10.0"},
                                                           {"huge", L"2013.1.11"}}) {
        SCOPED_TRACE(answerCase);
        ProgramFolder folder(Build::Probe);
        StandInBrowser browser(folder.Dir());
        UseServer(folder, answerCase);
        folder.Launch();
        ASSERT_TRUE(folder.MainWindow());
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (dialog = Question(folder)); }, 60));
        EXPECT_EQ(QuestionMarkup(dialog), L"Byla nalezena nová verze čtečky karet <b>" + version +
                                              L"</b><br>Chcete stáhnout novou verzi programu?");
        EXPECT_EQ(VisibleButtons(dialog), (std::vector<std::wstring>{L"Ano", L"Ne"}));
        // Modal: the main window takes no input meanwhile.
        EXPECT_FALSE(IsWindowEnabled(folder.MainWindow()));
        ASSERT_TRUE(BringToForeground(dialog));
        realinput::KeyChord({}, VK_ESCAPE);
        ASSERT_TRUE(WaitUpdateNote(folder, "update answer 7")) << folder.ProbeNotes();
        EXPECT_TRUE(WaitFor([&] { return !Question(folder); }));
        EXPECT_TRUE(IsWindowEnabled(folder.MainWindow()));
        EXPECT_EQ(browser.Opened(), "");
        EXPECT_TRUE(folder.Program().Running());
        EXPECT_TRUE(folder.Exit());
    }
    // The huge answer was not read to its end: the program stopped reading after its bound.
    EXPECT_TRUE(WaitFor([] { return Requests("huge").find("huge cut") != std::string::npos; }))
        << Requests("huge");
}

TEST(MainUpdate, YesOpensTheAddressAndEndsTheProgram) {
    ProgramFolder folder(Build::Probe);
    StandInBrowser browser(folder.Dir());
    UseServer(folder, "newer");
    folder.Launch();
    ASSERT_TRUE(folder.MainWindow());
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dialog = Question(folder)); }, 60));
    HWND yes = ButtonOf(dialog, L"Ano");
    ASSERT_TRUE(yes);
    ASSERT_TRUE(BringToForeground(dialog));
    ASSERT_TRUE(realinput::ClickOn(yes)) << "the button was not shown where it is";
    EXPECT_EQ(folder.Program().ExitCode(60), 0);
    EXPECT_TRUE(WaitFor([&] { return browser.Opened() == std::string(kOffered) + "\n"; }))
        << browser.Opened();
    EXPECT_EQ(CountLines(folder.ProbeNotes(), "update answer 6"), 1) << folder.ProbeNotes();
}

// A server that accepts and never answers holds up nothing: a card laid meanwhile is typed, and
// after the (shortened) time-out the check ends silently.
TEST(MainUpdate, ServerThatNeverAnswersHoldsUpNothing) {
    ProgramFolder folder(Build::Probe);
    folder.Script({kReaderLine});
    folder.Settings(SettingsIni(kReader, 2, true));
    UseServer(folder, "silent", 20000);
    folder.Launch();
    ASSERT_TRUE(folder.MainWindow());
    ASSERT_TRUE(WaitFor([] { return Requests("silent").find("silent /") != std::string::npos; }));
    ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
    HWND target = folder.OpenTarget();
    ASSERT_TRUE(target);
    folder.Script({kReaderLine, "card=Sim Reader 0|04A21B3C"});
    ASSERT_TRUE(WaitFor([&] { return folder.Typed(target) == L"04A21B3C\r\n"; }))
        << WideToUtf8(folder.Typed(target));
    EXPECT_EQ(CountLines(folder.ProbeNotes(), "update none"), 0) << "the time-out came too early";
    ASSERT_TRUE(WaitUpdateNote(folder, "update none", 90));
    EXPECT_FALSE(Question(folder));
    EXPECT_TRUE(folder.Exit());
}

// A card laid while the question has the foreground: not typed into it (its ENTER would press
// "Ano", open the browser and end the program), only shown as any card is.
TEST(MainUpdate, CardLaidUnderTheQuestionIsNotTypedIntoIt) {
    ProgramFolder folder(Build::Probe);
    StandInBrowser browser(folder.Dir());
    folder.Script({kReaderLine});
    folder.Settings(SettingsIni(kReader, 2, true));
    UseServer(folder, "newer");
    folder.Launch();
    ASSERT_TRUE(folder.MainWindow());
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dialog = Question(folder)); }, 60));
    ASSERT_TRUE(BringToForeground(dialog));
    ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
    folder.Script({kReaderLine, "card=Sim Reader 0|04A21B3C"});
    ASSERT_TRUE(folder.WaitStatus(L"přiložena karta číslo: 04A21B3C"));
    ASSERT_TRUE(folder.WaitReads(2));
    EXPECT_EQ(WideToUtf8(folder.KeysTyped()), "");
    EXPECT_TRUE(folder.Program().Running());
    EXPECT_EQ(Question(folder), dialog);
    EXPECT_EQ(browser.Opened(), "");
    realinput::KeyChord({}, VK_ESCAPE);
    ASSERT_TRUE(WaitUpdateNote(folder, "update answer 7")) << folder.ProbeNotes();
    EXPECT_TRUE(folder.Exit());
}

// The answer arrives while the tray menu is open: the question waits until the menu has closed
// (shown inside the menu's loop, it would take the menu's input and the menu its answer).
TEST(MainUpdate, QuestionWaitsUntilTheTrayMenuHasClosed) {
    ProgramFolder folder(Build::Probe);
    StandInBrowser browser(folder.Dir());
    folder.Script({kReaderLine});
    folder.Settings(SettingsIni(kReader, 2, true));
    UseServer(folder, "late");
    const std::wstring gate = ServerFile(L"late.go");
    DeleteFileW(gate.c_str());
    folder.Launch(L"/hide");
    ASSERT_TRUE(folder.MainWindow());
    ASSERT_TRUE(WaitFor([] { return Requests("late").find("late /") != std::string::npos; }));
    HWND menu = OpenTrayMenu(folder.Program().id);
    ASSERT_TRUE(menu);
    ASSERT_TRUE(WriteFileBytes(gate, "go"));
    ASSERT_TRUE(WaitFor([] { return Requests("late").find("late sent") != std::string::npos; }));
    // The answer has long been taken in when the card cycle has polled twice more.
    ASSERT_TRUE(folder.WaitPolls(2));
    EXPECT_FALSE(Question(folder));
    EXPECT_EQ(ShownWindowOf(L"#32768", folder.Program().id), menu);
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    HWND dialog = nullptr;
    EXPECT_TRUE(WaitFor([&] { return (dialog = Question(folder)) != nullptr; }));
    EXPECT_FALSE(ShownWindowOf(L"#32768", folder.Program().id));
    if (dialog) PostMessageW(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(WaitUpdateNote(folder, "update answer 2") ||
                WaitUpdateNote(folder, "update answer 7"))
        << folder.ProbeNotes();
    DeleteFileW(gate.c_str());
    PostMessageW(folder.MainWindow(5), WM_CLOSE, 0, 0);
    EXPECT_EQ(folder.Program().ExitCode(), 0);
    EXPECT_EQ(browser.Opened(), "");
}

// Ended while the request waits for a server that never answers, again and again: each time the
// program ends at once and cleanly.
TEST(MainUpdate, ExitWhileTheRequestRunsIsCleanEveryTime) {
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        ProgramFolder folder(Build::Probe);
        UseServer(folder, "silent");
        const size_t before = Requests("silent").size();
        folder.Launch();
        ASSERT_TRUE(folder.MainWindow());
        ASSERT_TRUE(WaitFor([&] { return Requests("silent").size() > before; }));
        EXPECT_TRUE(folder.Exit());
        EXPECT_EQ(CountLines(folder.ProbeNotes(), "update none"), 0);
    }
}
