/*
 * Runs a menu's default item without opening the menu, and walks item trees depth first.
 */
#include "platform/Menu.h"

namespace platform {

bool PopupMenu::ClickDefaultItem() {
    for (MenuItem& item : Items) {
        if (!item.Visible || !item.Default) continue;
        if (item.Enabled && item.OnClick) {
            // The copy survives a handler that changes Items.
            NotifyEvent handler = item.OnClick;
            handler(this);
        }
        // A disabled default still counts as found.
        return true;
    }
    return false;
}

void ForEachMenuItem(std::vector<MenuItem>& items, const std::function<void(MenuItem&)>& visit) {
    for (MenuItem& item : items) {
        visit(item);
        ForEachMenuItem(item.Items, visit);
    }
}

}  // namespace platform
