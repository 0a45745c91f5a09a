// The popup menu styler under Wine: rows of every kind painted by the styler against reference
// images (golden/menu_rows_<dpi>.png) at 96, 120, 144, 168 and 192 DPI, and a toolkit popup menu
// opened for a window and driven with the real mouse and keyboard: the row under the pointer is
// chosen, its handler runs once the menu has closed, and the menu remembers where it was opened;
// the drawn items' names as assistive technology reads them.

#include <gtest/gtest.h>
#include <windows.h>
// windows.h first
#include <oleacc.h>  // the record an owner-drawn item names itself by

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include <commctrl.h>

#include "platform/Application.h"
#include "platform/Bitmap32.h"
#include "platform/Canvas.h"
#include "platform/Form.h"
#include "tests/platform/WinPump.h"
#include "tests/toolkit/Golden.h"
#include "tests/toolkit/RealInput_win.h"
#include "tests/toolkit/ShippedSheets_win.h"
#include "toolkit/base/ZuCore.h"
#include "toolkit/base/ZuSharedImageLists.h"
#include "toolkit/controls/ZuMenu.h"
#include "toolkit/controls/ZuStartup.h"
#include "toolkit/core/ZuTextEnvironment.h"
#include "toolkit/htmltext/HTMLTextString.h"

using namespace zu;
using platform::MenuItem;

namespace {

void StartAt(int dpi) {
    ToolkitStartup();
    GetCore().OverrideDPI(dpi);
    InstallTextEnvironment();
    golden::ShippedSheets::LoadAtCoreDpi();
}

struct Row {
    const char* what;
    const char16_t* caption;
    int image;
    platform::OwnerDrawState state;
    bool checked = false;
    bool radio = false;
    bool isDefault = false;
    const char16_t* shortCut = u"";
};

// Every kind of row, one under the other, as wide as the widest.
const Row kRows[] = {
    {"title", u"*Čtečka", -1, 0},
    {"item", u"Zobrazit", 161, 0},
    {"separator", u"-", -1, 0},
    {"selected", u"Nápověda", 8, platform::odSelected, false, false, false, u"F1"},
    {"default", u"Zobrazit", 161, 0, false, false, true},
    {"ampersand, checked", u"Tisk & kopie", -1, 0, true},
    {"radio, checked", u"<i>Hexadecimální</i>", -1, 0, true, true},
    {"checked with its image", u"Zvuk", 238, 0, true},
    {"disabled", u"Ukončit", 95, platform::odDisabled | platform::odGrayed},
    {"disabled, selected", u"Ukončit", 95,
     platform::odDisabled | platform::odGrayed | platform::odSelected},
};

platform::Bitmap32 PaintRows(TZuMenuStyler& styler) {
    platform::MemoryCanvas measuring(1, 1);
    std::vector<MenuItem> items;
    std::vector<platform::Size> sizes;
    int width = 0, height = 0;
    for (const Row& r : kRows) {
        MenuItem item;
        item.Caption = r.caption;
        item.ImageIndex = r.image;
        item.Checked = r.checked;
        item.RadioItem = r.radio;
        item.Default = r.isDefault;
        item.ShortCut = r.shortCut;
        int w = 0, h = 0;
        styler.DoMeasureMenuItem(item, measuring, w, h);
        sizes.push_back({w, h});
        width = std::max(width, w);
        height += h;
        items.push_back(std::move(item));
    }
    platform::MemoryCanvas canvas(width, height);
    int y = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        styler.DoDrawMenuItem(items[i], canvas, {0, y, width, y + sizes[i].Cy}, kRows[i].state);
        y += sizes[i].Cy;
    }
    platform::Bitmap32 picture(width, height);
    picture.CopyFrom(canvas.Handle(), 0, 0);
    return picture;
}

class MenuGolden : public ::testing::TestWithParam<int> {};

bool WaitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 500; ++i) {
        if (condition()) return true;
        Sleep(20);
    }
    return false;
}

// The names the open menu's items give the accessibility layer ("?" for an item without the
// record, "-" for a system separator).
std::vector<std::wstring> AccessibleNames(HMENU menu) {
    std::vector<std::wstring> names;
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        const auto* record = reinterpret_cast<const MSAAMENUINFO*>(info.dwItemData);
        if (info.fType & MFT_SEPARATOR)
            names.push_back(L"-");
        else if (!(info.fType & MFT_OWNERDRAW) || !record ||
                 record->dwMSAASignature != MSAA_MENU_SIG)
            names.push_back(L"?");
        else
            names.emplace_back(record->pszWText, record->cchWText);
    }
    return names;
}

// The form shown at (100, 100) as the foreground window, which a popup menu needs for its owner.
bool ShownInFront(platform::Form& form) {
    form.SetBounds(100, 100, 300, 200);
    form.Show();
    return PumpUntil([&] {
        SetForegroundWindow(form.Handle());
        return GetForegroundWindow() == form.Handle();
    });
}

// Sent to the menu's owner while the menu is open: the menu's items' heights, asked in its thread.
constexpr UINT kAskHeights = WM_APP + 7;
struct HeightsAsked {
    TZuPopupMenu* menu;
    std::vector<int> heights;
};

LRESULT CALLBACK AskHeights(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    if (msg != kAskHeights) return DefSubclassProc(w, msg, wp, lp);
    auto* asked = reinterpret_cast<HeightsAsked*>(data);
    for (const MenuItem& item : asked->menu->Items)
        asked->heights.push_back(asked->menu->GetItemHeight(item));
    return 1;
}

}  // namespace

TEST_P(MenuGolden, RowsOfEveryKind) {
    StartAt(GetParam());
    TZuMenuStyler styler(nullptr);
    EXPECT_EQ(styler.Metrics().MarginLeft, 4 * GetParam() / 96);
    golden::ExpectMatches("menu_rows_" + std::to_string(GetParam()), PaintRows(styler));
    GetCore().OverrideDPI(96);
}

INSTANTIATE_TEST_SUITE_P(AtDpi, MenuGolden, ::testing::ValuesIn(golden::kScreenDpis),
                         [](const auto& info) { return std::to_string(info.param); });

TEST(Menu, FastItemsTitlesAndSeparators) {
    StartAt(96);
    TZuPopupMenu menu(nullptr);
    menu.ItemFastAdd(u"Zobrazit", 161);
    menu.ItemFastAddSeparator();
    menu.ItemFastAdd(u"Ukončit", 95);
    menu.ItemFastInsertTitle(0, u"Čtečka");
    menu.ItemFastInsert(2, u"Nápověda", 8);
    ASSERT_EQ(menu.Items.size(), 5u);
    EXPECT_EQ(menu.Items[0].Caption, u"*Čtečka");
    EXPECT_EQ(menu.Items[0].Tag, -1);
    EXPECT_EQ(menu.Items[0].ImageIndex, -1);
    EXPECT_EQ(menu.Items[2].Caption, u"Nápověda");
    EXPECT_EQ(menu.Items[3].Caption, u"-");
    for (const MenuItem& item : menu.Items) EXPECT_TRUE(item.OwnerDrawn()) << item.Caption.size();
    // Closed, the menu tells its ItemHeight for any item.
    menu.SetItemHeight(33);
    EXPECT_EQ(menu.GetItemHeight(menu.Items[1]), 33);
    EXPECT_EQ(menu.GetItemHeight(menu.Items[3]), 33);
    menu.SetItemHeight(20);
    menu.ScaleBy(144, 96);
    EXPECT_EQ(menu.ItemHeight(), 30);
    // Items added by hand get the styler when the menu refreshes (at every depth).
    MenuItem sub;
    sub.Caption = u"Formát";
    sub.Items.push_back(MenuItem{});
    menu.Items.push_back(sub);
    menu.RefreshMenu();
    EXPECT_TRUE(menu.Items.back().OwnerDrawn());
    EXPECT_TRUE(menu.Items.back().Items[0].OwnerDrawn());
    menu.Clear();
    EXPECT_TRUE(menu.Items.empty());
}

// Every ampersand of a caption is shown as it is written, entity references too.
TEST(Menu, CaptionsShowTheirAmpersands) {
    StartAt(96);
    for (const char16_t* caption : {u"Tisk & kopie", u"Tom &amp; Jerry", u"&Soubor", u"a&&b",
                                    u"&#269;&lt;b&gt;", u"konec&"}) {
        htmltext::THTMLString text(
            {.value = MenuItemMarkup(caption, false), .showAccelChar = true});
        EXPECT_EQ(text.PlainText(), caption);
    }
}

// An item with a picture of its own: the row is wider by the picture and as tall as it, and the
// picture stands in the icon column, also when the item is checked.
TEST(Menu, ItemsWithTheirOwnBitmap) {
    StartAt(96);
    TZuMenuStyler styler(nullptr);
    platform::MemoryCanvas measuring(1, 1);
    MenuItem plain;
    plain.Caption = u"Obrázek";
    MenuItem own = plain;
    own.Bitmap = std::make_shared<platform::Bitmap32>(24, 30, platform::MakeColor32(255, 0, 0));
    int plainWidth = 0, plainHeight = 0, width = 0, height = 0;
    styler.DoMeasureMenuItem(plain, measuring, plainWidth, plainHeight);
    styler.DoMeasureMenuItem(own, measuring, width, height);
    EXPECT_EQ(width, plainWidth + 24);
    EXPECT_EQ(height, 30);
    for (bool checked : {false, true}) {
        SCOPED_TRACE(checked);
        own.Checked = checked;
        platform::MemoryCanvas canvas(width, height);
        styler.DoDrawMenuItem(own, canvas, {0, 0, width, height}, 0);
        platform::Bitmap32 picture(width, height);
        picture.CopyFrom(canvas.Handle(), 0, 0);
        for (const platform::Point p : {platform::Point{4, 0}, {4 + 23, 29}, {4 + 12, 15}})
            EXPECT_EQ(picture.Pixel(p.X, p.Y) & 0xFFFFFF, 0xFF0000u) << p.X << "," << p.Y;
        EXPECT_NE(picture.Pixel(4 + 24 + 1, 15) & 0xFFFFFF, 0xFF0000u);
    }
}

// Heights of an open menu as the system reports them, and the main form's menu bar: its
// top-level items are bar items for every styler.
TEST(Menu, ItemHeightsOnScreenAndTheMainFormsMenuBar) {
    StartAt(96);
    auto* form = new platform::Form(&platform::App(), u"TMenuMainForm");
    platform::App().CreateForm(form);
    ASSERT_EQ(platform::App().MainForm(), form);
    ASSERT_TRUE(ShownInFront(*form));
    TZuPopupMenu menu(nullptr);
    menu.ItemFastAdd(u"Zobrazit", 161);
    menu.ItemFastAddSeparator();
    menu.ItemFastAdd(u"Ukončit", 95);
    menu.SetItemHeight(33);

    TZuMainMenu bar(nullptr);
    bar.Items.resize(1);
    bar.Items[0].Caption = u"Soubor";
    bar.Items[0].Items.resize(1);
    form->SetMenu(&bar);
    EXPECT_TRUE(menu.Styler().ISMainMenuItem(bar.Items[0]));
    EXPECT_FALSE(menu.Styler().ISMainMenuItem(bar.Items[0].Items[0]));
    EXPECT_FALSE(menu.Styler().ISMainMenuItem(menu.Items[0]));
    form->SetMenu(nullptr);
    EXPECT_FALSE(menu.Styler().ISMainMenuItem(bar.Items[0]));

    // Asked from the form's own thread while the menu is open there.
    HeightsAsked asked{&menu, {}};
    HWND hwnd = static_cast<HWND>(form->Handle());
    ASSERT_TRUE(SetWindowSubclass(hwnd, &AskHeights, 1, reinterpret_cast<DWORD_PTR>(&asked)));
    std::thread user([&] {
        if (!WaitFor([] { return realinput::ShownMenu() != nullptr; })) return;
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(hwnd, kAskHeights, 0, 0, SMTO_NORMAL, 10000, &answer);
        realinput::KeyChord({}, VK_ESCAPE);
    });
    menu.Popup(form->Handle(), {200, 150});
    user.join();
    RemoveWindowSubclass(hwnd, &AskHeights, 1);
    EXPECT_EQ(asked.heights, (std::vector<int>{20, 6, 20}));
    EXPECT_EQ(menu.GetItemHeight(menu.Items[0]), 33);
    platform::Component::Free(form);
    Pump();
    EXPECT_EQ(platform::App().MainForm(), nullptr);
}

// The menu opened for a window at a point; the real mouse moves onto the third row and clicks it.
TEST(Menu, ChosenWithTheRealMouseAndKeyboard) {
    StartAt(96);
    auto* form = new platform::Form(nullptr, u"TMenuTestForm");
    ASSERT_TRUE(ShownInFront(*form));
    TZuPopupMenu menu(nullptr);
    std::vector<std::u16string> clicked;
    auto add = [&](const char16_t* caption, int image) {
        MenuItem& item = menu.ItemFastAdd(caption, image);
        if (caption != std::u16string(u"-"))
            item.OnClick = [&clicked, caption](platform::Component*) {
                clicked.push_back(caption);
            };
    };
    add(u"Zobrazit", 161);
    add(u"-", -1);
    add(u"Nápověda", 8);
    add(u"-", -1);
    add(u"Ukončit", 95);

    const platform::Point at{200, 150};
    std::atomic<bool> painted{false};
    std::thread user([&] {
        HWND shown = nullptr;
        if (!WaitFor([&] { return (shown = realinput::ShownMenu()) != nullptr; })) return;
        RECT r{};
        GetWindowRect(shown, &r);
        painted = r.left == at.X && r.top == at.Y;
        // Frame 3, rows 20, separators 6: "Nápověda" is the third row.
        realinput::MoveMouseTo((r.left + r.right) / 2, r.top + 3 + 20 + 6 + 10);
        Sleep(200);
        realinput::MouseButton(MOUSEEVENTF_LEFTDOWN);
        realinput::MouseButton(MOUSEEVENTF_LEFTUP);
    });
    menu.Popup(form->Handle(), at);
    user.join();
    EXPECT_TRUE(painted) << "the menu did not open at the point";
    EXPECT_EQ(menu.LastPopupPos().X, at.X);
    EXPECT_EQ(menu.LastPopupPos().Y, at.Y);
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], u"Nápověda");

    // Again at the last place, chosen with the keyboard: Up from nothing is the last row.
    std::thread keys([&] {
        if (!WaitFor([] { return realinput::ShownMenu() != nullptr; })) return;
        realinput::KeyChord({}, VK_UP);
        realinput::KeyChord({}, VK_RETURN);
    });
    menu.PopupOnLastPosition(form->Handle());
    keys.join();
    ASSERT_EQ(clicked.size(), 2u);
    EXPECT_EQ(clicked[1], u"Ukončit");
    realinput::MoveMouseTo(5, 5);
    platform::Component::Free(form);
    Pump();
}

// Each drawn item carries the record by which the system's accessibility layer reads its name,
// the text as the row shows it. (The opening and closing are the system's to announce; Wine 8
// announces neither.)
TEST(Menu, DrawnItemsAreNamedForAssistiveTechnologyAsShown) {
    StartAt(96);
    auto* form = new platform::Form(nullptr, u"TMenuAccessTestForm");
    form->SetBounds(100, 100, 300, 200);
    form->Show();
    TZuPopupMenu menu(nullptr);
    menu.ItemFastAddTitle(u"Čtečka");
    menu.ItemFastAdd(u"<b>Zobrazit</b>", -1);
    menu.ItemFastAddSeparator();
    menu.ItemFastAdd(u"&Nápověda", -1);
    menu.ItemFastAdd(u"Tom &amp; Jerry", -1);

    std::vector<std::wstring> names;
    std::atomic<bool> shown{false};
    std::thread tool([&] {
        HWND window = nullptr;
        if (!WaitFor([&] { return (window = realinput::ShownMenu()) != nullptr; })) return;
        shown = true;
        auto* handle = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
        names = AccessibleNames(handle);
        PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    menu.Popup(form->Handle(), {150, 150});
    tool.join();
    ASSERT_TRUE(shown) << "the menu did not open";
    // Markup is interpreted; an item shows its ampersands as they are, an entity reference too.
    const std::vector<std::wstring> expected = {L"Čtečka", L"Zobrazit", L"", L"&Nápověda",
                                                L"Tom &amp; Jerry"};
    EXPECT_EQ(names, expected);
    platform::Component::Free(form);
    Pump();
}
