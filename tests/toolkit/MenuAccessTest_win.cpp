// The owner-drawn popup menu as assistive technology finds it: each drawn item carries the record
// by which the system's accessibility layer reads its name, the text as the row shows it. (The
// opening and closing are the system's to announce; Wine 8 announces neither.)

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <oleacc.h>

#include "../platform/WinPump.h"
#include "platform/Form.h"
#include "toolkit/controls/ZuMenu.h"
#include "toolkit/controls/ZuStartup.h"
#include "toolkit/controls/ZuTextEnvironment.h"
#include "toolkit/core/ZuCore.h"

using namespace zu;

namespace {

HWND ShownMenu() {
    for (HWND w = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); w;
         w = FindWindowExW(nullptr, w, L"#32768", nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == GetCurrentProcessId() && IsWindowVisible(w)) return w;
    }
    return nullptr;
}

bool WaitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 1500; ++i) {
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

TEST(MenuAccess, DrawnItemsAreNamedByTheirCaptionsAsShown) {
    ToolkitStartup();
    GetCore().OverrideDPI(96);
    InstallTextEnvironment();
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
        if (!WaitFor([&] { return (window = ShownMenu()) != nullptr; })) return;
        shown = true;
        auto* handle = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
        names = AccessibleNames(handle);
        PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    menu.Popup(form->Handle(), {150, 150});
    tool.join();
    ASSERT_TRUE(shown) << "the menu did not open";
    // Markup is interpreted; an item shows its ampersands as they are.
    const std::vector<std::wstring> expected = {L"Čtečka", L"Zobrazit", L"", L"&Nápověda",
                                                L"Tom & Jerry"};
    EXPECT_EQ(names, expected);
    platform::Component::Free(form);
    Pump();
}

}  // namespace
