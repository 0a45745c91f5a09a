// The main window as laid out: each control's class, place and text read back from the running
// window; the window's frame and its place on the screen; pictures of the whole window and of the
// open tray menu at 96, 120, 144, 168 and 192 DPI against reference images (tests/main/golden);
// and the tray menu, owner-drawn by the toolkit, driven with the real mouse.

#include <cstdlib>

#include "../toolkit/Golden.h"
#include "../toolkit/RealInput_win.h"
#include "ScreenPictures.h"

using namespace harness;

namespace {

// A control as the window shows it at 96 DPI, in the window's client coordinates.
struct Place {
    const char* name;
    int id;
    const wchar_t* cls;
    RECT rect;  // left, top, right, bottom
    const wchar_t* text;
    // A box sized to its caption: as high as its one line needs (up to the designed height),
    // and wider than designed exactly when its caption needs it.
    bool box = false;
};

// The logo's box as designed; it starts further right when an option's caption needs the room.
constexpr int kLogoLeft = 327, kLogoRight = 497;

constexpr RECT At(int x, int y, int w, int h) {
    return {x, y, x + w, y + h};
}

// Option rows start at y = 52 (the options panel) plus their place in it.
const Place kPlaces[] = {
    {"reader bar", idPanelVyberCtecky, L"TZuPanel", At(0, 0, 504, 44), L""},
    {"reader picture", idVuzedo, L"TZuImage", At(4, 4, 34, 40), L""},
    {"reader choice", idVyberCtecku, L"TZuComboBox", At(42, 6, 378, 38), L""},
    {"refresh button", idObnovSeznamKaret, L"TZuImBtn", At(425, 4, 75, 40), L"Obnov seznam"},
    {"upper bevel", idBevel1, L"TZuBevel", At(0, 44, 504, 8), L""},
    {"options panel", idPanelZvuk, L"TZuPanel", At(0, 52, 504, 218), L""},
    {"autostart image", idImgAutostart, L"TZuImage", At(4, 56, 16, 16), L""},
    {"autostart box", idWindows, L"TZuCheckBox", At(24, 56, 298, 19),
     L"spouštět automaticky po startu systému Windows", true},
    {"sound image", idImgSound, L"TZuImage", At(4, 74, 16, 16), L""},
    {"sound box", idUpozorneni, L"TZuCheckBox", At(24, 74, 298, 19),
     L"po přečtení kódu karty přehraj upozornění", true},
    {"system sounds box", idDisableSystemSounds, L"TZuCheckBox", At(42, 92, 245, 19),
     L"potlačit systémové zvuky", true},
    {"ENTER image", idImgCRLF, L"TZuImage", At(4, 110, 16, 16), L""},
    {"ENTER box", idCRLF, L"TZuCheckBox", At(24, 110, 298, 19),
     L"přidat za načtený kód karty ENTER", true},
    {"balloon image", idImgBaloon, L"TZuImage", At(4, 128, 16, 16), L""},
    {"balloon box", idBallon, L"TZuCheckBox", At(24, 128, 298, 19),
     L"zobrazovat bublinu s informacemi", true},
    {"format group", idFormat, L"TZuRadioGroup", At(24, 152, 298, 99), L"Formát čísla karty"},
    {"format image", idImgFormat, L"TZuImage", At(4, 200, 16, 16), L""},
    {"logo", idLogo, L"TZuImage", {kLogoLeft, 77, kLogoRight, 77 + 156}, L""},
    {"lower bevel", idBevel2, L"TZuBevel", At(0, 270, 504, 8), L""},
    {"status line", idChipID, L"TZuLabel", At(0, 278, 504, 15), L"vyberte čtečku ..."},
};

std::wstring ClassOf(HWND window) {
    wchar_t name[256];
    const int n = GetClassNameW(window, name, 256);
    return std::wstring(name, static_cast<size_t>(n > 0 ? n : 0));
}

// The program without a reader: nothing on its window changes while it is looked at.
class MainWindowShown {
public:
    explicit MainWindowShown(DWORD dpi = 96)
        : logPixels_(L"Control Panel\\Desktop", L"LogPixels", REG_DWORD, &dpi, sizeof dpi) {
        SeeWindowsAsTheyAre();
        DeleteRunKeyValue();  // the autostart box unchecked
        folder_.Script({});
        folder_.Settings(SettingsIni("", 2, true));
        folder_.Launch();
        main_ = folder_.MainWindow();
        if (main_) {
            EXPECT_TRUE(folder_.WaitStatus(L"vyberte čtečku ..."));
        }
    }
    ~MainWindowShown() { EXPECT_TRUE(folder_.Exit()); }
    MainWindowShown(const MainWindowShown&) = delete;
    MainWindowShown& operator=(const MainWindowShown&) = delete;

    ProgramFolder& Folder() { return folder_; }
    HWND Main() const { return main_; }

private:
    ScopedUserValue logPixels_;  // read by the program as it starts
    ProgramFolder folder_;
    HWND main_ = nullptr;
};

// Wine's popup menus: a line and two pixels of margin around the rows.
constexpr int kMenuFrame = 3;

// A point of the screen where the control itself is under the pointer (none of its children),
// from its bottom up (the caption of a labelled control stands above its box).
bool PointOnItself(HWND control, POINT& at) {
    RECT r{};
    GetWindowRect(control, &r);
    for (int y = r.bottom - 3; y > r.top + 1; y -= 3)
        for (int x = r.left + 2; x < r.right - 2; x += 3)
            if (WindowFromPoint({x, y}) == control) {
                at = {x, y};
                return true;
            }
    return false;
}

}  // namespace

// The rightmost column of a box where its caption's text shows (darker than the face), in the
// window's client coordinates; -1 when none.
int CaptionInkRight(HWND main, const RECT& box) {
    const RECT client = ClientOnScreen(main);
    const RECT onScreen{client.left + box.left, client.top + box.top, client.left + box.right,
                        client.top + box.bottom};
    const platform::Bitmap32 picture = SteadyPicture([&] { return onScreen; });
    for (int x = picture.Width() - 1; x >= 0; --x)
        for (int y = 0; y < picture.Height(); ++y)
            if (platform::GreenOf(picture.Pixel(x, y)) < 128) return box.left + x;
    return -1;
}

TEST(MainLayout, ControlsInTheirPlaces) {
    MainWindowShown shown;
    HWND main = shown.Main();
    ASSERT_TRUE(main);
    PointerAway();
    // Widest option: where the logo's box starts.
    int widest = kLogoLeft;
    for (const Place& p : kPlaces)
        if (p.box) widest = std::max<int>(widest, PlaceOf(main, ControlById(main, p.id)).right);
    for (const Place& p : kPlaces) {
        SCOPED_TRACE(p.name);
        HWND control = ControlById(main, p.id);
        ASSERT_TRUE(control);
        EXPECT_EQ(ClassOf(control), p.cls);
        const RECT r = PlaceOf(main, control);
        RECT want = p.rect;
        if (p.id == idLogo) want.left = widest;
        if (p.box) {
            if (r.bottom < want.bottom && r.bottom - r.top >= 13) want.bottom = r.bottom;
            if (r.right > want.right) {
                // Wider only as far as its caption needs: the text ends at its right edge,
                // inside the focus frame's margin (a box a word wider would fail).
                const int ink = CaptionInkRight(main, r);
                EXPECT_GE(ink, r.right - 6) << "text ends at " << ink << ", box at " << r.right;
                want.right = r.right;
            }
        }
        EXPECT_EQ(Describe(r), Describe(want));
        EXPECT_EQ(WideToUtf8(PlainText(WindowText(control))), WideToUtf8(p.text));
    }
    // The help line: its text's size, centred, at the bottom of the options panel.
    const RECT help = PlaceOf(main, ControlById(main, idHelp));
    EXPECT_EQ(help.bottom, 270);
    EXPECT_LE(std::abs(help.left - (504 - help.right)), 1) << Describe(help);
    // No option box reaches into the next row (18 pixels down) or into the logo's box.
    const RECT logo = PlaceOf(main, ControlById(main, idLogo));
    for (int id : {idWindows, idUpozorneni, idDisableSystemSounds, idCRLF, idBallon}) {
        const RECT box = PlaceOf(main, ControlById(main, id));
        EXPECT_LE(box.bottom - box.top, 19) << id;
        EXPECT_LE(box.right, logo.left) << id;
    }
}

// The hints of the window as the platform's hint window shows them, plain, under the real
// pointer; each stays up for 6 seconds.
TEST(MainLayout, HintsOfTheControls) {
    SeeWindowsAsTheyAre();
    ProgramFolder folder;
    folder.Script({"reader=Sim Reader 0"});
    folder.Settings(SettingsIni("Sim Reader 0", 2, true));
    folder.Launch();
    HWND main = folder.MainWindow();
    ASSERT_TRUE(main);
    ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
    ASSERT_TRUE(BringToForeground(main));
    const DWORD program = folder.Program().id;
    const struct {
        int id;
        const wchar_t* hint;
    } cases[] = {
        {idVyberCtecku, L"Z vybrané čtečky karet se budou číst data\r\n[Sim Reader 0]"},
        {idObnovSeznamKaret, L"Obnoví seznam všech připojených čteček karet"},
        {idWindows, L"Čtečka se po startu systému automaticky spustí a skryje do stavové lišty"},
        {idUpozorneni, L"Po načtení čísla karty se přehraje zvukové upozornění"},
        {idDisableSystemSounds,
         L"Po přiložení karty Windows přehraje zvuk jako při připojení FLASH disku."},
        {idCRLF,
         L"Po odeslání kódu karty do aktivní aplikace se data potvrdí \"stiskem\" klávesy ENTER"},
        {idBallon, L"U ikony v systémové liště se budou zobrazovat informace o činnosti čtečky"},
        {idFormat, L"Umožňuje zvolit v jakém formátu bude identifikátor čipové karty předán"},
    };
    auto hintShown = [&] { return ShownWindowOf(L"THintWindow", program); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        PointerAway();
        ASSERT_TRUE(WaitFor([&] { return hintShown() == nullptr; }));
        POINT p{};
        ASSERT_TRUE(PointOnItself(ControlById(main, c.id), p));

        realinput::MoveMouseTo(p.x - 2, p.y);
        realinput::MoveMouseTo(p.x, p.y);
        std::wstring seen;
        EXPECT_TRUE(WaitFor(
            [&] {
                HWND hint = hintShown();
                seen = hint ? WindowText(hint) : L"";
                return seen == c.hint;
            },
            15))
            << "shown: \"" << WideToUtf8(seen) << "\"";
    }
    // The last one stays up its 6 seconds, then goes (seen from when it was first seen, so a
    // slow start only shortens what is measured).
    const auto since = std::chrono::steady_clock::now();
    ASSERT_TRUE(hintShown());
    ASSERT_TRUE(WaitFor([&] { return hintShown() == nullptr; }, 30)) << "the hint never went";
    const auto shownFor = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - since);
    EXPECT_GE(shownFor.count(), 5000) << "the hint went after " << shownFor.count() << " ms";
    PointerAway();
    EXPECT_TRUE(folder.Exit());
}

TEST(MainLayout, FixedSingleBorderWithTheSystemMenuCentredOnTheScreen) {
    MainWindowShown shown;
    HWND main = shown.Main();
    ASSERT_TRUE(main);
    RECT client{};
    GetClientRect(main, &client);
    EXPECT_EQ(Describe(client), "0,0 504x293");
    const LONG_PTR style = GetWindowLongPtrW(main, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_BORDER);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    RECT window{}, work{};
    GetWindowRect(main, &window);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int dx = (window.left - work.left) - (work.right - window.right);
    const int dy = (window.top - work.top) - (work.bottom - window.bottom);
    EXPECT_LE(std::abs(dx), 1) << Describe(window);
    EXPECT_LE(std::abs(dy), 1) << Describe(window);
}

// At the DPI of the screen the program starts on.
class MainAtDpi : public ::testing::TestWithParam<int> {};

TEST_P(MainAtDpi, WindowAsItsPicture) {
    const int dpi = GetParam();
    MainWindowShown shown(static_cast<DWORD>(dpi));
    HWND main = shown.Main();
    ASSERT_TRUE(main);
    ASSERT_TRUE(BringToForeground(main));
    PointerAway();
    golden::ExpectMatches("main_window_" + std::to_string(dpi),
                          SteadyPicture([&] { return ClientOnScreen(main); }));
}

// The tray menu: three rows with their images and two separators, drawn by the toolkit; the real
// mouse lights a row up, and a click on "Zobrazit" shows the window again.
TEST_P(MainAtDpi, TrayMenuOwnerDrawnAndDrivenByTheMouse) {
    const int dpi = GetParam();
    MainWindowShown shown(static_cast<DWORD>(dpi));
    HWND main = shown.Main();
    ASSERT_TRUE(main);
    PostMessageW(main, WM_CLOSE, 0, 0);  // into the notification area
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(main); }));
    ASSERT_TRUE(WaitFor([] { return TrayIcon() != nullptr; }));
    PointerAway();

    const DWORD program = shown.Folder().Program().id;
    HWND menu = OpenTrayMenu(program);
    ASSERT_TRUE(menu);
    auto menuRect = [&] {
        RECT r{};
        GetWindowRect(menu, &r);
        return r;
    };
    const std::string suffix = "_" + std::to_string(dpi);
    golden::ExpectMatches("main_traymenu" + suffix, SteadyPicture(menuRect));

    // The rows as the styler measured them, stacked inside the menu's frame: 20 high with a
    // 16-pixel image, separators 6 high (at 96 DPI).
    const int row = MulDiv(16, dpi, 96) + 2 * (2 * dpi / 96), spacer = 6 * dpi / 96;
    const RECT frame = menuRect();
    EXPECT_EQ(frame.bottom - frame.top, 3 * row + 2 * spacer + 2 * kMenuFrame);
    auto rowCentre = [&](int index) {
        const int top = frame.top + kMenuFrame + index * (row + spacer);
        return POINT{(frame.left + frame.right) / 2, top + row / 2};
    };

    // The pointer on "Nápověda" lights it up.
    const platform::Bitmap32 closed = ScreenPicture(frame);
    const POINT help = rowCentre(1);
    realinput::MoveMouseTo(help.x, help.y);
    ASSERT_TRUE(WaitFor([&] {
        return golden::CountDifferences(ScreenPicture(frame), closed, 0) > 0;
    })) << "the row under the pointer is not selected";
    golden::ExpectMatches("main_traymenu_selected" + suffix, SteadyPicture(menuRect));

    // A click on "Zobrazit" closes the menu and shows the window.
    const POINT show = rowCentre(0);
    realinput::ClickAt(show.x, show.y);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }));
    EXPECT_TRUE(WaitFor([&] { return ShownWindowOf(L"#32768", program) == nullptr; }));
    PointerAway();
}

INSTANTIATE_TEST_SUITE_P(Screen, MainAtDpi, ::testing::ValuesIn(golden::kScreenDpis),
                         [](const auto& info) { return std::to_string(info.param); });
