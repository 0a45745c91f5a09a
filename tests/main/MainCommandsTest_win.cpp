// The window's commands, and leaving the program through the tray menu.

#include <cstdlib>

#include "../toolkit/RealInput_win.h"
#include "ProgramHarness.h"

using namespace harness;

namespace {

const std::string kReader0 = "reader=Sim Reader 0";
const std::string kReader1 = "reader=Sim Reader 1";

bool Checked(HWND button) {
    return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// A click on a button or box of the program, as the system's button message gives it (what
// automation tools send; the toolkit's buttons and boxes answer it as a click of the mouse).
void Click(HWND button) {
    SendMessageW(button, BM_CLICK, 0, 0);
}

// The pointer shown once it has stayed the same for half a second (nullptr: it changed).
HCURSOR SteadyCursor() {
    const HCURSOR first = CursorShown();
    for (int i = 0; i < 10; ++i) {
        Sleep(50);
        if (CursorShown() != first) return nullptr;
    }
    return first;
}

// Known device sounds, then the program started with their suppression on: while the attached
// reader is polled the sounds are silenced and Smart Card Plug and Play is off. Each way of
// leaving gives both back.
class MainExit : public ::testing::Test {
protected:
    void SetUp() override {
        RegSetKeyValueW(HKEY_CURRENT_USER, kConnectKey, nullptr, REG_SZ, L"C:\\connect.wav",
                        sizeof L"C:\\connect.wav");
        RegSetKeyValueW(HKEY_CURRENT_USER, kDisconnectKey, nullptr, REG_SZ, L"C:\\disconnect.wav",
                        sizeof L"C:\\disconnect.wav");
        folder.Script({kReader0});
        folder.Settings(SettingsIni("Sim Reader 0", 3, false, true, true, true));
        folder.Launch();
        main = folder.MainWindow();
        ASSERT_TRUE(main);
        ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
        ASSERT_TRUE(WaitFor(
            [] { return DefaultValue(HKEY_CURRENT_USER, kConnectKey) != L"C:\\connect.wav"; }));
        EXPECT_NE(DefaultValue(HKEY_CURRENT_USER, kDisconnectKey), L"C:\\disconnect.wav");
        EXPECT_EQ(ScPnPPolicy(), 0u);
    }
    // The device sounds and the policy as they were before the start.
    static void ExpectMachineRestored() {
        EXPECT_EQ(DefaultValue(HKEY_CURRENT_USER, kConnectKey), L"C:\\connect.wav");
        EXPECT_EQ(DefaultValue(HKEY_CURRENT_USER, kDisconnectKey), L"C:\\disconnect.wav");
        EXPECT_EQ(ScPnPPolicy(), 1u);
    }

    ProgramFolder folder;
    HWND main = nullptr;
};

RECT ScreenRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// How many pixels of a screen rectangle are pure red.
int RedPixels(const RECT& r) {
    const platform::Bitmap32 shot = ScreenPicture(r);
    int red = 0;
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x)
            if ((shot.Pixel(x, y) & 0xFFFFFF) == 0xFF0000) ++red;
    return red;
}

// While it lives, the shell opens web addresses with the type target, whose window then carries
// the address as its title. (Wine reads the protocol's command from the classes root only.)
class WebAddressCatcher {
public:
    WebAddressCatcher() {
        wchar_t buffer[1024];
        DWORD size = sizeof buffer;
        if (RegGetValueW(HKEY_CLASSES_ROOT, kKey, nullptr, RRF_RT_REG_SZ, nullptr, buffer, &size) ==
            ERROR_SUCCESS)
            saved_ = buffer;
        Set(L"\"" + FromBuild(TYPETARGET_EXE) + L"\" \"%1\"");
    }
    ~WebAddressCatcher() {
        Set(saved_);
        for (HWND w; (w = FindWindowW(L"VuzedoTypeTarget", nullptr)) != nullptr;) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            const platform::ScopedKernelHandle process(
                OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid));
            if (!process) break;
            TerminateProcess(process.Get(), 0);
            WaitForSingleObject(process.Get(), 10000);
        }
    }

private:
    static void Set(const std::wstring& command) {
        RegSetKeyValueW(HKEY_CLASSES_ROOT, kKey, nullptr, REG_SZ, command.c_str(),
                        static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    }
    static constexpr wchar_t kKey[] = L"https\\shell\\open\\command";
    std::wstring saved_;
};

}  // namespace

TEST(MainCommands, StatusLineShowsTheCardNumberInRedBold) {
    ProgramFolder folder;
    folder.Script({kReader0, "card=Sim Reader 0|04A21B3C"});
    folder.Settings(SettingsIni("Sim Reader 0", 2, false));
    folder.Launch();
    HWND main = folder.MainWindow();
    ASSERT_TRUE(main);
    ASSERT_TRUE(folder.WaitStatus(L"přiložena karta číslo: 04A21B3C"));
    EXPECT_EQ(folder.StatusMarkup(),
              L"přiložena karta číslo: <b><font color=\"red\">04A21B3C</font></b>");
    // Along the bottom of the window, 15 pixels high.
    HWND status = GetDlgItem(main, idChipID);
    RECT client;
    GetClientRect(main, &client);
    const RECT r = ScreenRect(status);
    POINT topLeft{r.left, r.top};
    ScreenToClient(main, &topLeft);
    EXPECT_EQ(topLeft.x, 0);
    EXPECT_EQ(topLeft.y, client.bottom - 15);
    EXPECT_EQ(r.right - r.left, client.right);
    EXPECT_EQ(r.bottom - r.top, 15);
    // The number is painted in red.
    ASSERT_TRUE(BringToForeground(main));
    EXPECT_TRUE(WaitFor([&] { return RedPixels(ScreenRect(status)) > 20; }));
    EXPECT_TRUE(folder.Exit());
}

TEST(MainCommands, HelpLinkShowsTheHandAndOpensTheHelpPage) {
    ProgramFolder folder;
    // Made after the folder, so gone before it: the page's window runs in the folder.
    WebAddressCatcher catcher;
    folder.Script({});
    folder.Settings(SettingsIni("", 2, true));
    folder.Launch();
    HWND main = folder.MainWindow();
    ASSERT_TRUE(main);
    std::wstring markup;
    ASSERT_TRUE(WaitFor([&] { return !(markup = folder.ControlText(idHelp)).empty(); }));
    const size_t from = markup.find(L"href=\"") + 6;
    const std::wstring address = markup.substr(from, markup.find(L'"', from) - from);
    EXPECT_EQ(markup, L"Nápovědu k programu naleznete na: <b><a href=\"" + address + L"\">" +
                          address + L"</a></b>");
    EXPECT_EQ(address.rfind(L"https://", 0), 0u) << WideToUtf8(address);
    EXPECT_TRUE(address.ends_with(L"/wiki/Zuvero/ČtečkaKaret")) << WideToUtf8(address);

    ASSERT_TRUE(BringToForeground(main));
    // The help line has taken the size of its text, centred in the window.
    HWND help = ControlById(main, idHelp);
    RECT r;
    ASSERT_TRUE(WaitFor([&] {
        r = ScreenRect(help);
        return r.right - r.left < 504 && r.right - r.left > 100;
    }));
    RECT window = ScreenRect(main);
    EXPECT_LE(std::abs((r.left - window.left) - (window.right - r.right)), 8);
    const int y = (r.top + r.bottom) / 2;
    // Cursor handles are the program's own: its hand is the one its logo shows.
    realinput::MoveMouseTo(r.left + 3, y);  // on the words before the address
    HCURSOR words = nullptr, hand = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (words = CursorShown()) != nullptr; }));
    const RECT logo = ScreenRect(ControlById(main, idLogo));
    realinput::MoveMouseTo((logo.left + logo.right) / 2, (logo.top + logo.bottom) / 2);
    ASSERT_TRUE(WaitFor([&] { return (hand = CursorShown()) != words; }));
    auto pointerShows = [&](int x, HCURSOR cursor) {
        realinput::MoveMouseTo(x, y);
        return WaitFor([&] { return CursorShown() == cursor; });
    };
    ASSERT_TRUE(pointerShows(r.left + 3, words));
    EXPECT_TRUE(pointerShows(r.right - 4, hand));  // on the address
    EXPECT_TRUE(pointerShows(r.left + 3, words));
    ASSERT_TRUE(pointerShows(r.right - 4, hand));
    realinput::MouseButton(MOUSEEVENTF_LEFTDOWN);
    realinput::MouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(WaitFor([&] { return FindTopWindow(L"VuzedoTypeTarget", address) != nullptr; }))
        << "the help page was not opened";
    EXPECT_TRUE(folder.Exit());
}

TEST_F(MainExit, ThroughTheTrayMenuRestoresTheMachine) {
    // A user change, then the close box: hidden into the tray with the settings saved.
    Click(folder.Control(idCRLF));
    PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(main); }));
    ASSERT_TRUE(WaitFor([] { return TrayIcon() != nullptr; }));
    EXPECT_TRUE(WaitFor([&] {
        return ReadFileBytes(folder.Path(L"nastaveni.ini")).find("crlf=1") != std::string::npos;
    }));

    // The tray menu's last item, "Ukončit", ends the program.
    HWND menu = OpenTrayMenu(folder.Program().id);
    ASSERT_TRUE(menu);
    PostMessageW(menu, WM_KEYDOWN, VK_UP, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(folder.Program().ExitCode(), 0);

    const std::string ini = ReadFileBytes(folder.Path(L"nastaveni.ini"));
    EXPECT_NE(ini.find("crlf=1"), std::string::npos) << ini;
    EXPECT_NE(ini.find("format=3"), std::string::npos) << ini;
    ExpectMachineRestored();
}

TEST_F(MainExit, RestoresTheMachineEvenWhenTheSettingsCannotBeSaved) {
    PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(main); }));

    // A folder where the settings file was: the save at exit fails.
    const std::wstring ini = folder.Path(L"nastaveni.ini");
    ASSERT_TRUE(DeleteFileW(ini.c_str()));
    ASSERT_TRUE(CreateDirectoryW(ini.c_str(), nullptr));
    PostMessageW(main, WM_CLOSE, 0, 0);

    // The failure reaches the user, and by then the machine is as it was.
    HWND box = nullptr;
    ASSERT_TRUE(
        WaitFor([&] { return (box = ShownWindowOf(L"#32770", folder.Program().id)) != nullptr; }));
    EXPECT_NE(WindowText(GetDlgItem(box, 0xFFFF)).find(L"nastaveni.ini"), std::wstring::npos)
        << WideToUtf8(WindowText(GetDlgItem(box, 0xFFFF)));
    ExpectMachineRestored();
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(folder.Program().ExitCode(), 0);
}

TEST(MainCommands, RefreshTheReaderList) {
    ProgramFolder folder;
    folder.Script({kReader0, kReader1});
    folder.Settings(SettingsIni("Sim Reader 1", 2, true));
    folder.Launch();
    ASSERT_TRUE(folder.MainWindow());
    ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
    HWND combo = folder.Control(idVyberCtecku);

    // The chosen reader unplugged: its name stays in the box, but no reader is chosen.
    folder.Script({kReader0});
    ASSERT_TRUE(folder.WaitStatus(L"čtečka není připojena ..."));
    Click(folder.Control(idObnovSeznamKaret));
    EXPECT_TRUE(folder.WaitStatus(L"vyberte čtečku ..."));
    EXPECT_EQ(WindowText(combo), L"Sim Reader 1");
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);

    // An empty box and one reader: the first reader is chosen.
    SetWindowTextW(combo, L"");
    Click(folder.Control(idObnovSeznamKaret));
    EXPECT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
    EXPECT_EQ(WindowText(combo), L"Sim Reader 0");

    // No reader at all: the box is disabled and the choice stays.
    folder.Script({});
    Click(folder.Control(idObnovSeznamKaret));
    EXPECT_TRUE(WaitFor([&] { return !IsWindowEnabled(combo); }));
    EXPECT_TRUE(folder.WaitStatus(L"čtečka není připojena ..."));
    EXPECT_TRUE(folder.Exit());
    EXPECT_NE(ReadFileBytes(folder.Path(L"nastaveni.ini")).find("vuzedo=Sim Reader 0"),
              std::string::npos);
}

// The reader chosen as a user does: a click into the chooser, Alt+Down, Down, Enter; then the
// list opened by the mouse and the other reader clicked.
TEST(MainCommands, ReaderChosenWithTheKeyboardAndTheMouse) {
    ProgramFolder folder;
    folder.Script({kReader0, kReader1});
    folder.Settings(SettingsIni("", 2, true));
    folder.Launch();
    ASSERT_TRUE(folder.MainWindow());
    ASSERT_TRUE(folder.WaitStatus(L"vyberte čtečku ..."));
    ASSERT_TRUE(BringToForeground(folder.MainWindow()));
    HWND combo = folder.Control(idVyberCtecku);
    RECT field{};
    GetWindowRect(combo, &field);
    realinput::ClickAt(field.left + 40, field.bottom - 6);
    ASSERT_TRUE(WaitFor(
        [&] { return GetFocus() == combo || GetForegroundWindow() == folder.MainWindow(); }));
    realinput::KeyChord({VK_MENU}, VK_DOWN);
    ASSERT_TRUE(WaitFor([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }));
    realinput::Key(VK_DOWN, false);
    realinput::Key(VK_DOWN, true);
    realinput::Key(VK_RETURN, false);
    realinput::Key(VK_RETURN, true);
    EXPECT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
    EXPECT_EQ(WindowText(combo), L"Sim Reader 0");

    // The open button, then a click on the second row.
    realinput::ClickAt(field.right - 10, field.bottom - 8);
    ASSERT_TRUE(WaitFor([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }));
    // The list has slid out: its window covers the second row's place and has kept its size for
    // a few polls (a loaded machine may show the animation's frames slowly).
    const POINT row{field.left + 40, field.bottom + 1 + 17 + 8};
    RECT last{};
    int steady = 0;
    ASSERT_TRUE(WaitFor([&] {
        HWND under = WindowFromPoint(row);
        HWND list = under ? GetAncestor(under, GA_ROOT) : nullptr;
        RECT r{};
        if (list && list != folder.MainWindow()) GetWindowRect(list, &r);
        steady = !IsRectEmpty(&r) && EqualRect(&r, &last) ? steady + 1 : 0;
        last = r;
        return steady >= 5;
    })) << "the list did not come out under the pointer: "
        << Describe(last);
    realinput::ClickAt(row.x, row.y);
    EXPECT_TRUE(WaitFor([&] { return WindowText(combo) == L"Sim Reader 1"; }));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(folder.Exit());
    EXPECT_NE(ReadFileBytes(folder.Path(L"nastaveni.ini")).find("vuzedo=Sim Reader 1"),
              std::string::npos);
}

TEST(MainCommands, SoundBoxEnablesTheSuppressionBox) {
    ProgramFolder folder;
    folder.Script({kReader0});
    folder.Settings(SettingsIni("Sim Reader 0", 2, true, true, false, true));
    folder.Launch();
    ASSERT_TRUE(folder.MainWindow());
    HWND sound = folder.Control(idUpozorneni);
    HWND suppress = folder.Control(idDisableSystemSounds);
    // At start both come from the settings and the suppression box is enabled regardless.
    EXPECT_FALSE(Checked(sound));
    EXPECT_TRUE(Checked(suppress));
    EXPECT_TRUE(IsWindowEnabled(suppress));

    Click(sound);
    EXPECT_TRUE(Checked(sound));
    EXPECT_TRUE(IsWindowEnabled(suppress));
    Click(sound);
    EXPECT_FALSE(Checked(sound));
    EXPECT_FALSE(IsWindowEnabled(suppress));
    EXPECT_TRUE(Checked(suppress));  // the check mark stays
    Click(sound);
    EXPECT_TRUE(IsWindowEnabled(suppress));
    Click(suppress);
    EXPECT_FALSE(Checked(suppress));
    EXPECT_TRUE(folder.Exit());
    const std::string ini = ReadFileBytes(folder.Path(L"nastaveni.ini"));
    EXPECT_NE(ini.find("zvuk=1"), std::string::npos) << ini;
    EXPECT_NE(ini.find("system=0"), std::string::npos) << ini;
}

TEST(MainCommands, FormatGroupChangesTheNextRead) {
    ProgramFolder folder;
    folder.Script({kReader0, "card=Sim Reader 0|9C4F210A"});
    folder.Settings(SettingsIni("Sim Reader 0", 2, true));
    folder.Launch();
    ASSERT_TRUE(folder.MainWindow());
    ASSERT_TRUE(folder.WaitStatus(L"přiložena karta číslo: 9C4F210A"));
    // The same card read in another format is a new number.
    Click(folder.Inner(idFormat, 2));  // "dekadický"
    EXPECT_TRUE(folder.WaitStatus(L"přiložena karta číslo: 2622431498"));
    Click(folder.Inner(idFormat, 3));  // "knihovny HKZ"
    EXPECT_TRUE(folder.WaitStatus(L"přiložena karta číslo: -1672535798"));
    Click(folder.Inner(idFormat, 0));  // "binární"
    EXPECT_TRUE(folder.WaitStatus(L"přiložena karta číslo: 10011100010011110010000100001010"));
    EXPECT_TRUE(folder.Exit());
    EXPECT_NE(ReadFileBytes(folder.Path(L"nastaveni.ini")).find("format=1"), std::string::npos);
}

TEST(MainCommands, LogoShowsTheHandPointer) {
    ProgramFolder folder;
    folder.Script({});
    folder.Settings(SettingsIni("", 2, true));
    folder.Launch();
    HWND main = folder.MainWindow();
    ASSERT_TRUE(main);
    ASSERT_TRUE(BringToForeground(main));
    RECT logo;
    GetWindowRect(ControlById(main, idLogo), &logo);
    RECT window;
    GetWindowRect(main, &window);
    // The pointer the window shows where the logo is not, then the hand over the logo (another
    // process's pointers cannot be compared by picture: it is a different one), then back again.
    // A pointer counts once it stays: moves show passing pointers, and leaving is noticed late.
    const POINT away{window.left + 10, window.bottom - 10};
    const POINT onLogo{(logo.left + logo.right) / 2, (logo.top + logo.bottom) / 2};
    HCURSOR plain = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        SetCursorPos(away.x, away.y);
        return (plain = SteadyCursor()) != nullptr;
    }));
    for (int pass = 0; pass < 2; ++pass) {  // entering a second time shows the hand again
        SCOPED_TRACE(pass);
        HCURSOR hand = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            SetCursorPos(onLogo.x + pass, onLogo.y + pass);
            return (hand = SteadyCursor()) != nullptr && hand != plain;
        }));
        ASSERT_TRUE(WaitFor([&] {
            SetCursorPos(away.x, away.y);
            return SteadyCursor() == plain;
        }));
    }
    EXPECT_TRUE(folder.Exit());
}

TEST(MainCommands, DoubleClickOnTheTrayIconShowsTheWindow) {
    ProgramFolder folder;
    folder.Script({kReader0});
    folder.Settings(SettingsIni("Sim Reader 0", 2, true));
    folder.Launch();
    HWND main = folder.MainWindow();
    ASSERT_TRUE(main);
    EXPECT_EQ(TrayIcon(), nullptr);  // no icon while the window is shown
    PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(main); }));
    ASSERT_TRUE(WaitFor([] { return TrayIcon() != nullptr; }));
    PostMessageW(TrayIcon(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(4, 4));
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }));
    EXPECT_TRUE(WaitFor([] { return TrayIcon() == nullptr; }));
    // Shown again, the close box hides it once more rather than ending the program.
    EXPECT_TRUE(folder.Exit());
}
