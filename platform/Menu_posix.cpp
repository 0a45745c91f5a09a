#include "platform/Menu.h"

namespace platform {

// No windows here: a menu never opens, so nothing is chosen.
void PopupMenu::Popup(WindowHandle, Point) {}

std::optional<int> PopupMenu::ShownItemHeight(const MenuItem&, WindowHandle) const {
    return std::nullopt;
}

}  // namespace platform
