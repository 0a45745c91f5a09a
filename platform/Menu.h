#pragma once
// A popup menu: items with a caption, an image index and a click handler, opened at a screen
// position. A caption of "-" is a separator. The menu is built afresh for every opening, so items
// may change at any time.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Messages.h"

namespace platform {

struct MenuItem {
    std::u16string Caption;
    int ImageIndex = -1;
    bool Default = false;  // shown bold; run by a double click on a tray icon
    bool Enabled = true;
    bool Visible = true;
    NotifyEvent OnClick;
    std::u16string Name;
};

class PopupMenu : public Component {
public:
    using Component::Component;
    std::vector<MenuItem> Items;

    // Opens the menu at the screen position, for `owner` (which should be the foreground window),
    // and runs the chosen item's click after the menu has closed. Returns when the menu closes.
    void Popup(WindowHandle owner, Point position);
    // Runs the click of the first visible top-level item marked as default; false when none.
    bool ClickDefaultItem();
};

}  // namespace platform
