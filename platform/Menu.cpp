#include "platform/Menu.h"

namespace platform {

bool PopupMenu::ClickDefaultItem() {
    for (MenuItem& item : Items) {
        if (!item.Visible || !item.Default) continue;
        if (item.Enabled && item.OnClick) {
            NotifyEvent handler = item.OnClick;
            handler(this);
        }
        return true;
    }
    return false;
}

}  // namespace platform
