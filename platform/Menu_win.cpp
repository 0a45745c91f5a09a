#include <windows.h>

#include "platform/Menu.h"
#include "platform/ScopedWin.h"
#include "platform/WinText.h"

namespace platform {

namespace {

// Shows the items as a popup menu and waits: the chosen item's index + 1, or 0 for none.
UINT TrackItems(const std::vector<MenuItem>& items, WindowHandle owner, Point position) {
    const ScopedMenu menu(CreatePopupMenu());
    if (!menu) return 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        if (!item.Visible) continue;
        if (item.Caption == u"-") {
            AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const UINT flags = MF_STRING | (item.Enabled ? MF_ENABLED : MF_GRAYED);
        AppendMenuW(menu.get(), flags, i + 1, W(item.Caption));
        if (item.Default) SetMenuDefaultItem(menu.get(), static_cast<UINT>(i + 1), FALSE);
    }
    return static_cast<UINT>(TrackPopupMenuEx(menu.get(),
                                              TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                              position.X, position.Y, owner, nullptr));
}

}  // namespace

void PopupMenu::Popup(WindowHandle owner, Point position) {
    const UINT chosen = TrackItems(Items, owner, position);
    if (chosen == 0 || chosen > Items.size()) return;
    // A copy: the handler may change the items.
    NotifyEvent handler = Items[chosen - 1].OnClick;
    if (handler) handler(this);
}

}  // namespace platform
