// The running program as an assistive tool sees it from another process: each control's accessible
// object (role, name, state, default action), the default action changing the program's setting,
// and the win events an out-of-context hook receives.

#include "../platform/AccessibleClient_win.h"
#include "../toolkit/Golden.h"
#include "../toolkit/RealInput_win.h"
#include "ProgramHarness.h"
#include "ScreenPictures.h"

using namespace harness;

namespace {

// The window that has the keyboard focus in the thread of `window` (nullptr when none).
HWND GetFocusedOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// The program with a reader, ENTER off, balloons on and the hexadecimal format.
class MainAccess : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Script({"reader=Sim Reader 0"});
        folder.Settings(SettingsIni("Sim Reader 0", 2, false, true, true, true));
        folder.Launch();
        main = folder.MainWindow();
        ASSERT_TRUE(main);
        ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
    }
    accessible::Reading Read(HWND window) { return accessible::Object(window).Read(); }
    // The radio button of the format group with the caption.
    HWND FormatButton(const std::wstring& caption) {
        for (HWND c = GetWindow(folder.Control(idFormat), GW_CHILD); c;
             c = GetWindow(c, GW_HWNDNEXT))
            if (Read(c).Name == caption) return c;
        return nullptr;
    }
    // The close box hides the program, which saves its settings: true when the saved file says
    // every line. The file is read once it has been replaced: under Wine a file that is open
    // (even for reading, sharing everything) cannot be replaced, so reading it while the
    // program saves would make the save fail.
    bool ClosedSavingSettings(std::initializer_list<std::string> lines) {
        const ULONGLONG before = SettingsWritten();
        PostMessageW(main, WM_CLOSE, 0, 0);
        if (!WaitFor([&] { return SettingsWritten() != before; })) return false;
        const std::string ini = ReadFileBytes(folder.Path(L"nastaveni.ini"));
        for (const std::string& line : lines)
            if (ini.find(line) == std::string::npos) return false;
        return true;
    }
    ULONGLONG SettingsWritten() {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        GetFileAttributesExW(folder.Path(L"nastaveni.ini").c_str(), GetFileExInfoStandard, &data);
        return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) |
               data.ftLastWriteTime.dwLowDateTime;
    }
    // What the file and the program's windows show, when the settings were not saved.
    std::string SettingsSeen() {
        return ReadFileBytes(folder.Path(L"nastaveni.ini")) +
               "shown windows: " + WindowsOf(folder.Program().id);
    }

    accessible::ComApartment apartment;
    ProgramFolder folder;
    HWND main = nullptr;
};

struct Expected {
    const char* what;
    int id;
    LONG role;
    std::wstring name;  // the whole name, or its start when `prefix`
    bool prefix;
    LONG stateOn;
    LONG stateOff;
    std::wstring action;
};

TEST_F(MainAccess, EveryControlSaysWhatItIs) {
    constexpr LONG kChecked = STATE_SYSTEM_CHECKED;
    constexpr LONG kFocusable = STATE_SYSTEM_FOCUSABLE;
    constexpr LONG kUnavailable = STATE_SYSTEM_UNAVAILABLE;
    const Expected cases[] = {
        {"refresh button", idObnovSeznamKaret, ROLE_SYSTEM_PUSHBUTTON, L"Obnov seznam", false,
         kFocusable, kUnavailable | kChecked, L"Stisknout"},
        {"unchecked box", idCRLF, ROLE_SYSTEM_CHECKBUTTON, L"přidat za načtený kód karty ENTER",
         false, kFocusable, kChecked | kUnavailable, L"Zaškrtnout"},
        {"checked box", idBallon, ROLE_SYSTEM_CHECKBUTTON, L"zobrazovat bublinu s informacemi",
         false, kFocusable | kChecked, kUnavailable, L"Zrušit zaškrtnutí"},
        {"format group", idFormat, ROLE_SYSTEM_GROUPING, L"Formát čísla karty", false, 0,
         kUnavailable, L""},
        {"help line", idHelp, ROLE_SYSTEM_LINK, L"Nápovědu k programu naleznete na:", true,
         STATE_SYSTEM_LINKED, 0, L"Přejít"},
        {"status line", idChipID, ROLE_SYSTEM_STATICTEXT, L"přiložte kartu ...", false,
         STATE_SYSTEM_READONLY, kFocusable, L""},
        {"logo", idLogo, ROLE_SYSTEM_GRAPHIC, L"Oddělení vývoje software HKZ", true, 0, kFocusable,
         L"Stisknout"},
        {"option picture", idImgSound, ROLE_SYSTEM_GRAPHIC, L"", false, 0, kFocusable, L""},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.what);
        const accessible::Reading r = Read(folder.Control(c.id));
        ASSERT_TRUE(SUCCEEDED(r.Result)) << accessible::Describe(r);
        EXPECT_EQ(r.Role, c.role) << accessible::Describe(r);
        if (c.prefix)
            EXPECT_EQ(r.Name.substr(0, c.name.size()), c.name) << accessible::Describe(r);
        else
            EXPECT_EQ(r.Name, c.name) << accessible::Describe(r);
        EXPECT_EQ(r.State & c.stateOn, c.stateOn) << accessible::Describe(r);
        EXPECT_EQ(r.State & c.stateOff, 0) << accessible::Describe(r);
        EXPECT_EQ(r.DefaultAction, c.action) << accessible::Describe(r);
        RECT place{};
        GetWindowRect(folder.Control(c.id), &place);
        EXPECT_TRUE(r.Location.right > r.Location.left && r.Location.left >= place.left &&
                    r.Location.right <= place.right && r.Location.top >= place.top)
            << Describe(r.Location) << " outside " << Describe(place);
    }
}

TEST_F(MainAccess, TheFormatGroupsButtonsAreRadioButtonsWithTheChosenOneChecked) {
    const std::pair<std::wstring, bool> items[] = {{L"binární", false},
                                                   {L"hexadecimální", true},
                                                   {L"dekadický", false},
                                                   {L"knihovny HKZ", false}};
    for (const auto& [caption, checked] : items) {
        SCOPED_TRACE(WideToUtf8(caption));
        HWND button = FormatButton(caption);
        ASSERT_TRUE(button);
        const accessible::Reading r = Read(button);
        EXPECT_EQ(r.Role, ROLE_SYSTEM_RADIOBUTTON) << accessible::Describe(r);
        EXPECT_EQ((r.State & STATE_SYSTEM_CHECKED) != 0, checked) << accessible::Describe(r);
        EXPECT_EQ(r.DefaultAction, L"Zaškrtnout");
    }
}

TEST_F(MainAccess, TheDefaultActionChangesTheSettingAndIsAnnounced) {
    accessible::EventRecorder events;
    ASSERT_TRUE(events.Hooked());
    HWND crlf = folder.Control(idCRLF);
    EXPECT_EQ(accessible::Object(crlf).DoDefaultAction(), S_OK);
    EXPECT_TRUE(WaitFor([&] { return (Read(crlf).State & STATE_SYSTEM_CHECKED) != 0; }))
        << accessible::Describe(Read(crlf));
    EXPECT_EQ(Read(crlf).DefaultAction, L"Zrušit zaškrtnutí");
    EXPECT_TRUE(WaitFor([&] { return events.Seen(EVENT_OBJECT_STATECHANGE, crlf); }))
        << events.Describe();

    HWND decimal = FormatButton(L"dekadický");
    ASSERT_TRUE(decimal);
    EXPECT_EQ(accessible::Object(decimal).DoDefaultAction(), S_OK);
    EXPECT_TRUE(WaitFor([&] { return events.Seen(EVENT_OBJECT_STATECHANGE, decimal); }))
        << events.Describe();
    EXPECT_EQ(Read(FormatButton(L"hexadecimální")).State & STATE_SYSTEM_CHECKED, 0);

    // The program took both as the user's.
    EXPECT_TRUE(ClosedSavingSettings({"crlf=1", "format=3"})) << SettingsSeen();
}

TEST_F(MainAccess, TheReaderChoiceIsAComboBoxThatOpensAndClosesItsList) {
    accessible::EventRecorder events;
    ASSERT_TRUE(events.Hooked());
    HWND combo = folder.Control(idVyberCtecku);
    accessible::Reading r = Read(combo);
    EXPECT_EQ(r.Role, ROLE_SYSTEM_COMBOBOX) << accessible::Describe(r);
    EXPECT_EQ(r.Name, L"Výběr čtečky karet") << accessible::Describe(r);
    EXPECT_EQ(r.Value, L"Sim Reader 0") << accessible::Describe(r);
    EXPECT_EQ(r.Description, L"Z vybrané čtečky karet se budou číst data");
    EXPECT_EQ(r.State & (STATE_SYSTEM_COLLAPSED | STATE_SYSTEM_EXPANDED), STATE_SYSTEM_COLLAPSED);
    EXPECT_EQ(r.DefaultAction, L"Otevřít");
    // Its drop-down button is named by what it does.
    std::vector<HWND> inside;
    EnumChildWindows(combo, &CollectWindow, reinterpret_cast<LPARAM>(&inside));
    HWND button = nullptr;
    for (HWND c : inside)
        if (!button && Read(c).Role == ROLE_SYSTEM_PUSHBUTTON) button = c;
    ASSERT_TRUE(button) << "the combo box has no button among " << inside.size() << " windows";
    EXPECT_EQ(Read(button).Name, L"Otevřít");

    EXPECT_EQ(accessible::Object(combo).DoDefaultAction(), S_OK);
    EXPECT_TRUE(WaitFor([&] { return (Read(combo).State & STATE_SYSTEM_EXPANDED) != 0; }))
        << accessible::Describe(Read(combo));
    EXPECT_EQ(Read(combo).DefaultAction, L"Zavřít");
    // As the system's combo box tells of its list: a state change of the box (Wine adds no
    // EVENT_OBJECT_SHOW of the list's window of its own).
    EXPECT_TRUE(WaitFor([&] { return events.Seen(EVENT_OBJECT_STATECHANGE, combo); }))
        << events.Describe();

    events.Clear();
    EXPECT_EQ(accessible::Object(combo).DoDefaultAction(), S_OK);
    EXPECT_TRUE(WaitFor([&] { return (Read(combo).State & STATE_SYSTEM_COLLAPSED) != 0; }))
        << accessible::Describe(Read(combo));
    EXPECT_TRUE(WaitFor([&] { return events.Seen(EVENT_OBJECT_STATECHANGE, combo); }))
        << events.Describe();
    EXPECT_EQ(Read(combo).Value, L"Sim Reader 0");
}

// Two readers, the first chosen: the open list shows both as items, and choosing the second
// through its default action makes it the program's reader.
class MainAccessList : public MainAccess {
protected:
    void SetUp() override {
        folder.Script({"reader=Sim Reader 0", "reader=Sim Reader 1"});
        folder.Settings(SettingsIni("Sim Reader 0", 2, false, true, true, true));
        folder.Launch();
        main = folder.MainWindow();
        ASSERT_TRUE(main);
        ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
    }
};

TEST_F(MainAccessList, TheOpenListsItemsAreReadAndChosen) {
    HWND combo = folder.Control(idVyberCtecku);
    ASSERT_EQ(accessible::Object(combo).DoDefaultAction(), S_OK);
    HWND list = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        return (list = ShownWindowOf(L"TCustomZuComboPanel", folder.Program().id)) != nullptr;
    })) << "no list opened";
    accessible::Object object(list);
    ASSERT_TRUE(object) << std::hex << object.Result();
    const accessible::Reading whole = object.Read();
    EXPECT_EQ(whole.Role, ROLE_SYSTEM_LIST) << accessible::Describe(whole);
    EXPECT_EQ(whole.Name, L"Výběr čtečky karet");
    ASSERT_EQ(object.ChildCount(), 2);
    const std::wstring names[] = {L"Sim Reader 0", L"Sim Reader 1"};
    for (LONG child = 1; child <= 2; ++child) {
        SCOPED_TRACE(child);
        const accessible::Reading item = object.Read(child);
        EXPECT_EQ(item.Result, S_OK) << accessible::Describe(item);
        EXPECT_EQ(item.Role, ROLE_SYSTEM_LISTITEM) << accessible::Describe(item);
        EXPECT_EQ(item.Name, names[child - 1]);
        // The chooser opens with no row highlighted (it does not focus the chosen item).
        EXPECT_EQ(item.State & STATE_SYSTEM_SELECTED, 0) << accessible::Describe(item);
        EXPECT_TRUE(item.Location.bottom > item.Location.top &&
                    item.Location.top >= whole.Location.top &&
                    item.Location.bottom <= whole.Location.bottom)
            << Describe(item.Location) << " outside " << Describe(whole.Location);
    }
    EXPECT_EQ(object.Read(3).Result, E_INVALIDARG);

    EXPECT_EQ(object.DoDefaultAction(2), S_OK);
    EXPECT_TRUE(WaitFor([&] { return Read(combo).Value == L"Sim Reader 1"; }))
        << accessible::Describe(Read(combo));
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(list); }));
    EXPECT_NE(Read(combo).State & STATE_SYSTEM_COLLAPSED, 0);
    // The window is closed (and the settings saved) once the choice has landed: the field may
    // show the row while the list is still being put away.
    EXPECT_TRUE(WaitFor([&] { return SendMessageW(combo, CB_GETCURSEL, 0, 0) == 1; }));
    EXPECT_TRUE(ClosedSavingSettings({"vuzedo=Sim Reader 1"})) << SettingsSeen();
}

// The combo box's parts as the system's combo box shows them to tools: the edit field, the open
// button and the list, reached by their number, by counting and by navigating.
TEST_F(MainAccessList, TheComboBoxsPartsAreItsChildren) {
    HWND combo = folder.Control(idVyberCtecku);
    accessible::Object object(combo);
    ASSERT_TRUE(object) << std::hex << object.Result();
    ASSERT_EQ(object.ChildCount(), 3);
    RECT place{};
    GetWindowRect(combo, &place);
    const auto inside = [&place](const RECT& r) {
        return r.right > r.left && r.bottom > r.top && r.left >= place.left &&
               r.right <= place.right && r.top >= place.top && r.bottom <= place.bottom;
    };

    const accessible::Reading edit = object.Read(1);
    EXPECT_EQ(edit.Result, S_OK) << accessible::Describe(edit);
    EXPECT_EQ(edit.Role, ROLE_SYSTEM_TEXT) << accessible::Describe(edit);
    EXPECT_EQ(edit.Name, L"Výběr čtečky karet");
    EXPECT_EQ(edit.Value, L"Sim Reader 0");
    EXPECT_NE(edit.State & STATE_SYSTEM_FOCUSABLE, 0) << accessible::Describe(edit);
    EXPECT_TRUE(inside(edit.Location)) << Describe(edit.Location) << " outside " << Describe(place);
    EXPECT_EQ(object.Child(1).Result(), S_FALSE);  // a part of the box, no object of its own

    accessible::Object button = object.Child(2);
    ASSERT_TRUE(button) << std::hex << button.Result();
    accessible::Reading b = button.Read();
    EXPECT_EQ(b.Role, ROLE_SYSTEM_PUSHBUTTON) << accessible::Describe(b);
    EXPECT_EQ(b.Name, L"Otevřít");
    EXPECT_EQ(b.DefaultAction, L"Stisknout");
    EXPECT_TRUE(inside(b.Location)) << Describe(b.Location) << " outside " << Describe(place);
    EXPECT_GE(b.Location.left, edit.Location.right);  // right of the field
    // What a tool finds under the pointer.
    const auto middle = [](const RECT& r) {
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    const POINT onButton = middle(b.Location), onEdit = middle(edit.Location);
    const auto hitButton = object.HitTest(onButton.x, onButton.y);
    ASSERT_TRUE(hitButton.Target) << std::hex << hitButton.Result;
    EXPECT_EQ(hitButton.Target->Read().Role, ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(object.HitTest(onEdit.x, onEdit.y).Child, 1);

    // The list while closed: an invisible part.
    const accessible::Reading closed = object.Read(3);
    EXPECT_EQ(closed.Role, ROLE_SYSTEM_LIST) << accessible::Describe(closed);
    EXPECT_EQ(closed.Name, L"Výběr čtečky karet");
    EXPECT_NE(closed.State & STATE_SYSTEM_INVISIBLE, 0) << accessible::Describe(closed);
    EXPECT_EQ(object.Child(3).Result(), S_FALSE);

    // First, next, next, last and back.
    const auto first = object.Navigate(NAVDIR_FIRSTCHILD);
    EXPECT_EQ(first.Result, S_OK);
    EXPECT_EQ(first.Child, 1);
    EXPECT_FALSE(first.Target);
    const auto second = object.Navigate(NAVDIR_NEXT, 1);
    ASSERT_TRUE(second.Target) << std::hex << second.Result;
    EXPECT_EQ(second.Target->Read().Role, ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(object.Navigate(NAVDIR_NEXT, 2).Child, 3);
    EXPECT_EQ(object.Navigate(NAVDIR_NEXT, 3).Result, S_FALSE);
    EXPECT_EQ(object.Navigate(NAVDIR_LASTCHILD).Child, 3);
    EXPECT_TRUE(object.Navigate(NAVDIR_PREVIOUS, 3).Target);
    EXPECT_EQ(object.Navigate(NAVDIR_PREVIOUS, 1).Result, S_FALSE);

    // The button pressed as a tool presses it opens the list: then an object of its own, below
    // the box, with the readers as its items, and the button now closes it.
    EXPECT_EQ(button.DoDefaultAction(), S_OK);
    EXPECT_TRUE(WaitFor([&] { return (object.Read(3).State & STATE_SYSTEM_INVISIBLE) == 0; }))
        << accessible::Describe(object.Read(3));
    accessible::Object list = object.Child(3);
    ASSERT_TRUE(list) << std::hex << list.Result();
    const accessible::Reading open = list.Read();
    EXPECT_EQ(open.Role, ROLE_SYSTEM_LIST) << accessible::Describe(open);
    EXPECT_GE(open.Location.top, edit.Location.bottom) << Describe(open.Location);
    ASSERT_EQ(list.ChildCount(), 2);
    EXPECT_EQ(list.Read(2).Name, L"Sim Reader 1");
    const auto last = object.Navigate(NAVDIR_LASTCHILD);
    ASSERT_TRUE(last.Target) << std::hex << last.Result;
    EXPECT_EQ(last.Target->ChildCount(), 2);
    EXPECT_TRUE(WaitFor([&] { return button.Read().Name == L"Zavřít"; }))
        << accessible::Describe(button.Read());

    EXPECT_EQ(object.DoDefaultAction(2), S_OK);  // the button as the box's part
    EXPECT_TRUE(WaitFor([&] { return (object.Read(3).State & STATE_SYSTEM_INVISIBLE) != 0; }))
        << accessible::Describe(object.Read(3));
    EXPECT_EQ(object.Read(1).Value, L"Sim Reader 0");
}

TEST_F(MainAccessList, TheKeyboardsWayThroughTheListIsAnnounced) {
    HWND combo = folder.Control(idVyberCtecku);
    ASSERT_TRUE(realinput::ClickOn(combo));
    ASSERT_TRUE(WaitFor([&] { return GetFocusedOf(main) == combo; }));
    accessible::EventRecorder events;
    ASSERT_TRUE(events.Hooked());
    realinput::KeyChord({}, VK_F4);
    HWND list = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        return (list = ShownWindowOf(L"TCustomZuComboPanel", folder.Program().id)) != nullptr;
    })) << "no list opened";
    EXPECT_TRUE(WaitFor([&] { return events.Seen(EVENT_OBJECT_STATECHANGE, combo); }))
        << events.Describe();
    realinput::KeyChord({}, VK_DOWN);
    // The list opened with no highlight, so Down highlights the first row; it is told as the
    // list's selected and focused item.
    const auto seenOnItem = [&](DWORD type, LONG child) {
        return events.Seen(type, list) &&
               accessible::Object(list).Read(child).State & STATE_SYSTEM_FOCUSED;
    };
    EXPECT_TRUE(WaitFor([&] { return seenOnItem(EVENT_OBJECT_FOCUS, 1); })) << events.Describe();
    EXPECT_TRUE(WaitFor([&] { return events.Seen(EVENT_OBJECT_SELECTION, list); }))
        << events.Describe();
    realinput::KeyChord({}, VK_ESCAPE);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(list); }));
}

// Tab goes round every control a user works, each saying it has the focus when it has it.
TEST_F(MainAccess, TabReachesEveryControlInTurn) {
    HWND start = folder.Control(idVyberCtecku);
    ASSERT_TRUE(realinput::ClickOn(start));
    ASSERT_TRUE(WaitFor([&] { return GetFocusedOf(main) == start; }));
    std::vector<HWND> order{start};
    for (int i = 0; i < 20; ++i) {
        realinput::KeyChord({}, VK_TAB);
        HWND now = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            now = GetFocusedOf(main);
            return now && now != order.back();
        })) << "Tab did not move on from control "
            << GetDlgCtrlID(order.back());
        if (now == start) break;
        EXPECT_NE(Read(now).State & STATE_SYSTEM_FOCUSED, 0) << accessible::Describe(Read(now));
        order.push_back(now);
    }
    std::string ids;
    for (HWND w : order) ids += std::to_string(GetDlgCtrlID(w)) + " ";
    for (int id : {idVyberCtecku, idObnovSeznamKaret, idWindows, idUpozorneni,
                   idDisableSystemSounds, idCRLF, idBallon}) {
        EXPECT_NE(std::find(order.begin(), order.end(), folder.Control(id)), order.end())
            << "control " << id << " not reached; reached: " << ids;
    }
    // One of the format group's buttons (the checked one) takes the group's turn.
    EXPECT_NE(std::find(order.begin(), order.end(), FormatButton(L"hexadecimální")), order.end())
        << ids;
}

// What one Tab stop looks like with the focus and without it.
struct TabStopLook {
    HWND window;
    std::string name;
    platform::Bitmap32 focused;
    platform::Bitmap32 unfocused;
};

platform::Bitmap32 PictureOf(HWND window) {
    return SteadyPicture([window] {
        RECT r{};
        GetWindowRect(window, &r);
        return r;
    });
}

// The window opened and first worked with the mouse, as Windows leaves it with keyboard cues
// off (focus frames hidden), then Tab from stop to stop with real key presses: each stop looks
// different while it has the focus, and its focused look is the golden picture. The combo box's
// look with the focus holds a blinking caret, so it is compared but has no picture.
TEST_F(MainAccess, EveryTabStopShowsItsFocus) {
    HWND start = folder.Control(idVyberCtecku);
    ASSERT_TRUE(realinput::ClickOn(start));
    ASSERT_TRUE(WaitFor([&] { return GetFocusedOf(main) == start; }));
    // What Windows does to a window worked with the mouse while keyboard cues are off (Wine 8
    // keeps no such state); the toolkit's controls show the focus whatever it says.
    SendMessageW(main, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    PointerAway();  // nothing lit up under the pointer
    const std::pair<int, const char*> named[] = {{idVyberCtecku, "reader"},
                                                 {idObnovSeznamKaret, "refresh"},
                                                 {idWindows, "autostart"},
                                                 {idUpozorneni, "sound"},
                                                 {idDisableSystemSounds, "systemsounds"},
                                                 {idCRLF, "enter"},
                                                 {idBallon, "balloon"}};
    const auto nameOf = [&](HWND window) -> std::string {
        for (const auto& [id, name] : named)
            if (folder.Control(id) == window) return name;
        int n = 1;
        for (HWND c = GetWindow(GetParent(window), GW_CHILD); c && c != window;
             c = GetWindow(c, GW_HWNDNEXT))
            ++n;
        return "format_" + std::to_string(n);
    };
    std::vector<TabStopLook> stops{{start, "reader", {}, {}}};
    for (int i = 0; i < 20; ++i) {
        realinput::KeyChord({}, VK_TAB);
        HWND now = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            now = GetFocusedOf(main);
            return now && now != stops.back().window;
        })) << "Tab did not move on from "
            << stops.back().name;
        stops.back().unfocused = PictureOf(stops.back().window);
        if (now == start) {
            stops.front().focused = PictureOf(start);
            break;
        }
        stops.push_back({now, nameOf(now), PictureOf(now), {}});
    }
    std::string names;
    for (const TabStopLook& stop : stops) names += stop.name + " ";
    ASSERT_EQ(GetFocusedOf(main), start) << "Tab did not come round; stops: " << names;
    ASSERT_GE(stops.size(), 8u) << names;
    for (const TabStopLook& stop : stops) {
        SCOPED_TRACE(stop.name);
        ASSERT_FALSE(stop.focused.Empty());
        ASSERT_FALSE(stop.unfocused.Empty());
        EXPECT_GT(golden::CountDifferences(stop.focused, stop.unfocused, 0), 0)
            << "the control looks the same with the focus and without it";
        if (stop.window != start)
            golden::ExpectMatches("main_focus_" + stop.name + "_96", stop.focused);
    }
}

TEST_F(MainAccess, AGroupWithoutADefaultActionRefusesIt) {
    EXPECT_EQ(accessible::Object(folder.Control(idFormat)).DoDefaultAction(),
              DISP_E_MEMBERNOTFOUND);
}

TEST_F(MainAccess, TheStatusLinesNewTextIsAnnounced) {
    accessible::EventRecorder events;
    ASSERT_TRUE(events.Hooked());
    HWND status = folder.Control(idChipID);
    folder.Script({});
    ASSERT_TRUE(WaitFor([&] { return Read(status).Name == L"čtečka není připojena ..."; }))
        << accessible::Describe(Read(status));
    EXPECT_TRUE(WaitFor([&] { return events.Seen(EVENT_OBJECT_NAMECHANGE, status); }))
        << events.Describe(status);
}

TEST_F(MainAccess, TheFocusMovedByTheKeyboardIsAnnouncedAndRead) {
    accessible::EventRecorder events;
    ASSERT_TRUE(events.Hooked());
    HWND button = folder.Control(idObnovSeznamKaret);
    ASSERT_TRUE(realinput::ClickOn(button));
    ASSERT_TRUE(WaitFor([&] { return (Read(button).State & STATE_SYSTEM_FOCUSED) != 0; }))
        << accessible::Describe(Read(button));
    // Out-of-context events come when the hook's thread gets to them, after the read, maybe.
    EXPECT_TRUE(WaitFor([&] { return events.Seen(EVENT_OBJECT_FOCUS, button); }))
        << events.Describe();
    events.Clear();
    realinput::KeyChord({}, VK_TAB);
    // The next control in the Tab order tells of its focus, and says it has it when read.
    EXPECT_TRUE(WaitFor([&] {
        HWND focused = GetFocusedOf(main);
        return focused && focused != button && events.Seen(EVENT_OBJECT_FOCUS, focused) &&
               (Read(focused).State & STATE_SYSTEM_FOCUSED) != 0;
    })) << events.Describe();
    EXPECT_EQ(Read(button).State & STATE_SYSTEM_FOCUSED, 0);
}

}  // namespace
