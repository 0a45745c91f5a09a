// A card laid on the simulated reader is typed into another program's window.

#include "../toolkit/RealInput_win.h"
#include "ProgramHarness.h"

using namespace harness;

namespace {

const std::string kReader = "Sim Reader 0";
const std::string kCardA = "card=Sim Reader 0|04A21B3C";
const std::string kCardB = "card=Sim Reader 0|9C4F210A";
const std::string kReaderLine = "reader=" + kReader;

// Opens the tray icon's menu of a hidden program and selects its last item, "Ukončit"; the menu.
HWND OpenTrayMenuOnExit(ProgramFolder& folder) {
    PostMessageW(folder.MainWindow(), WM_CLOSE, 0, 0);
    HWND menu = OpenTrayMenu(folder.Program().id);
    if (menu) PostMessageW(menu, WM_KEYDOWN, VK_UP, 0);
    return menu;
}

// Opens the reader list with a click on its button; the chooser.
HWND OpenReaderList(ProgramFolder& folder) {
    HWND combo = folder.Control(idVyberCtecku);
    if (!BringToForeground(folder.MainWindow())) return nullptr;
    // The open button is a window of its own at the field's right end; clicked once it stands
    // there (a window just brought forward may still be moving).
    RECT field{};
    GetWindowRect(combo, &field);
    HWND button = nullptr;
    if (!WaitFor([&] {
            button = WindowFromPoint({field.right - 10, field.bottom - 8});
            return button && (button == combo || IsChild(combo, button));
        }) ||
        !realinput::ClickOn(button))
        return nullptr;
    return WaitFor([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }) ? combo
                                                                                       : nullptr;
}

// Hides the window with a settings file that cannot be written: the failure's message box.
HWND OpenFailureBox(ProgramFolder& folder) {
    const std::wstring ini = folder.Path(L"nastaveni.ini");
    DeleteFileW(ini.c_str());
    CreateDirectoryW(ini.c_str(), nullptr);
    PostMessageW(folder.MainWindow(), WM_CLOSE, 0, 0);
    HWND box = nullptr;
    WaitFor([&] { return (box = ShownWindowOf(L"#32770", folder.Program().id)) != nullptr; });
    return box && BringToForeground(box) ? box : nullptr;
}

}  // namespace

TEST(MainTyping, CardIsTypedOnceWhileHeldAndAgainWhenLaidAgain) {
    ProgramFolder folder;
    folder.Script({kReaderLine});
    folder.Settings(SettingsIni(kReader, 2, true));
    folder.Launch();
    ASSERT_TRUE(folder.MainWindow()) << "the program did not start";
    ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
    HWND target = folder.OpenTarget();
    ASSERT_TRUE(target);

    folder.Script({kReaderLine, kCardA});
    ASSERT_TRUE(WaitFor([&] { return folder.Typed(target) == L"04A21B3C\r\n"; }))
        << WideToUtf8(folder.Typed(target));
    EXPECT_EQ(folder.Status(), L"přiložena karta číslo: 04A21B3C");

    // Held for a few more ticks: nothing more is typed.
    ASSERT_TRUE(folder.WaitReads(3));
    EXPECT_EQ(folder.Typed(target), L"04A21B3C\r\n");

    // Lifted and laid again: typed again.
    folder.Script({kReaderLine});
    ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
    folder.Script({kReaderLine, kCardA});
    ASSERT_TRUE(WaitFor([&] { return folder.Typed(target) == L"04A21B3C\r\n04A21B3C\r\n"; }))
        << WideToUtf8(folder.Typed(target));

    // Another card without a tick in between that saw none: typed too.
    folder.Script({kReaderLine, kCardB});
    ASSERT_TRUE(WaitFor([&] {
        return folder.Typed(target) == L"04A21B3C\r\n04A21B3C\r\n9C4F210A\r\n";
    })) << WideToUtf8(folder.Typed(target));
    ASSERT_TRUE(folder.WaitReads(2));
    EXPECT_EQ(folder.Typed(target), L"04A21B3C\r\n04A21B3C\r\n9C4F210A\r\n");
    // Every key the program synthesised arrived there; no others.
    EXPECT_EQ(folder.KeysTyped(), folder.Typed(target));
    EXPECT_TRUE(folder.Exit());
}

TEST(MainTyping, EachFormatOfTheSettingsFile) {
    const struct {
        int format;
        bool crlf;
        const wchar_t* typed;
    } cases[] = {
        {1, false, L"10011100010011110010000100001010"},
        {2, true, L"9C4F210A\r\n"},
        {3, false, L"2622431498"},
        {4, true, L"-1672535798\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        ProgramFolder folder;
        folder.Script({kReaderLine});
        folder.Settings(SettingsIni(kReader, c.format, c.crlf));
        folder.Launch();
        ASSERT_TRUE(folder.MainWindow());
        ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
        HWND target = folder.OpenTarget();
        ASSERT_TRUE(target);
        folder.Script({kReaderLine, kCardB});
        ASSERT_TRUE(WaitFor([&] { return folder.Typed(target) == c.typed; }))
            << WideToUtf8(folder.Typed(target));
        EXPECT_TRUE(folder.Exit());
    }
}

TEST(MainTyping, NotTypedIntoTheMakersClientTheProgramOrTheDesktop) {
    struct Foreground {
        const wchar_t* title;  // nullptr: the program's own window
        const wchar_t* extra;
    } cases[] = {
        {L"Moje knihovna - Zuvero - Informační centrum HKZ (ver.: 3.1)", L""},
        {nullptr, L""},
        {L"Plocha", L" /desktop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title ? WideToUtf8(c.title) : "own window");
        ProgramFolder folder;
        folder.Script({kReaderLine});
        folder.Settings(SettingsIni(kReader, 2, true));
        folder.Launch();
        HWND main = folder.MainWindow();
        ASSERT_TRUE(main);
        ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
        HWND target = nullptr;
        if (c.title) {
            target = folder.OpenTarget(c.title, c.extra);
            ASSERT_TRUE(target);
        } else {
            ASSERT_TRUE(BringToForeground(main));
        }
        folder.Script({kReaderLine, kCardA});
        // Shown, announced and remembered, only not typed: no key is synthesised at all.
        ASSERT_TRUE(folder.WaitStatus(L"přiložena karta číslo: 04A21B3C"));
        ASSERT_TRUE(folder.WaitReads(2));
        EXPECT_EQ(WideToUtf8(folder.KeysTyped()), "");
        if (target) {
            EXPECT_EQ(folder.Typed(target), L"");
        }
        // The tray icon, there once the window is hidden, shows the card as read; still held,
        // the card is not handled again now that another window may have the foreground.
        PostMessageW(main, WM_CLOSE, 0, 0);
        ASSERT_TRUE(WaitFor([&] { return folder.TrayIconAdded(); }));
        EXPECT_EQ(folder.TrayPicture(), 2);
        EXPECT_EQ(folder.TrayHint(), L"přiložena karta číslo: 04A21B3C");
        ASSERT_TRUE(folder.WaitReads(2));
        EXPECT_EQ(WideToUtf8(folder.KeysTyped()), "");
    }
}

// A card laid while a window of the program's own has the foreground, ENTER after the number on:
// nothing is typed (the ENTER would choose "Ukončit" in the menu, a reader in the list, OK in the
// box), the program runs on and the window stays open; the card is shown as any other.
TEST(MainTyping, NotTypedIntoTheProgramsMenuListOrMessageBox) {
    const struct {
        const char* what;
        HWND (*open)(ProgramFolder&);
        bool (*stillOpen)(ProgramFolder&, HWND);
        void (*close)(ProgramFolder&, HWND);
    } cases[] = {
        {"the tray menu", OpenTrayMenuOnExit,
         [](ProgramFolder& f, HWND w) { return ShownWindowOf(L"#32768", f.Program().id) == w; },
         [](ProgramFolder&, HWND w) { PostMessageW(w, WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"the reader list", OpenReaderList,
         [](ProgramFolder&, HWND w) { return SendMessageW(w, CB_GETDROPPEDSTATE, 0, 0) != 0; },
         [](ProgramFolder&, HWND w) { SendMessageW(w, CB_SHOWDROPDOWN, FALSE, 0); }},
        {"a message box", OpenFailureBox,
         [](ProgramFolder& f, HWND w) { return ShownWindowOf(L"#32770", f.Program().id) == w; },
         [](ProgramFolder& f, HWND w) {
             RemoveDirectoryW(f.Path(L"nastaveni.ini").c_str());
             PostMessageW(w, WM_COMMAND, IDOK, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        folder.Script({kReaderLine});
        folder.Settings(SettingsIni(kReader, 2, true));
        folder.Launch();
        ASSERT_TRUE(folder.MainWindow());
        ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
        HWND open = c.open(folder);
        ASSERT_TRUE(open);
        folder.Script({kReaderLine, kCardA});
        ASSERT_TRUE(folder.WaitStatus(L"přiložena karta číslo: 04A21B3C"));
        ASSERT_TRUE(folder.WaitReads(2));
        EXPECT_EQ(WideToUtf8(folder.KeysTyped()), "");
        EXPECT_TRUE(folder.Program().Running());
        EXPECT_TRUE(c.stillOpen(folder, open));
        c.close(folder, open);
        EXPECT_TRUE(WaitFor([&] { return !c.stillOpen(folder, open); }));
        // Ended as from the tray: hidden first where it is shown.
        HWND main = folder.MainWindow(5);
        if (IsWindowVisible(main)) {
            PostMessageW(main, WM_CLOSE, 0, 0);
            EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(main); }));
        }
        PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(folder.Program().ExitCode(), 0);
    }
}
