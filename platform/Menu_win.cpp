#include <windows.h>

#include "platform/Menu.h"
#include "platform/WinText.h"

namespace platform {

void PopupMenu::Popup(WindowHandle owner, Point position) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    for (size_t i = 0; i < Items.size(); ++i) {
        const MenuItem& item = Items[i];
        if (!item.Visible) continue;
        if (item.Caption == u"-") {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const UINT flags = MF_STRING | (item.Enabled ? MF_ENABLED : MF_GRAYED);
        AppendMenuW(menu, flags, i + 1, W(item.Caption));
        if (item.Default) SetMenuDefaultItem(menu, static_cast<UINT>(i + 1), FALSE);
    }
    const UINT chosen =
        static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                           position.X, position.Y, owner, nullptr));
    DestroyMenu(menu);
    if (chosen == 0 || chosen > Items.size()) return;
    // A copy: the handler may change the items.
    NotifyEvent handler = Items[chosen - 1].OnClick;
    if (handler) handler(this);
}

}  // namespace platform
