#pragma once
// A popup menu: items with a caption, an image index and a click handler, opened at a screen
// position. A caption of "-" is a separator; an item with items of its own opens a submenu. The
// menu is built afresh for every opening, so items may change at any time. Items with a measure
// and a draw handler are owner-drawn: the menu asks them for their size and lets them paint.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Geometry.h"
#include "platform/Messages.h"

namespace platform {

class Bitmap32;
class Canvas;
struct MenuItem;

// What an owner-drawn item is to look like (a set of bits).
enum OwnerDrawStateBit : uint32_t {
    odSelected = 0x01,
    odGrayed = 0x02,
    odDisabled = 0x04,
    odChecked = 0x08,
    odFocused = 0x10,
    odDefault = 0x20,
    odNoAccel = 0x100,
};
using OwnerDrawState = uint32_t;

// The item's size: width and height come in as the platform would take them (0) and go out as
// the item wants them.
using MenuMeasureItemEvent =
    std::function<void(const MenuItem& item, Canvas& canvas, int& width, int& height)>;
using MenuDrawItemEvent = std::function<void(const MenuItem& item, Canvas& canvas, const Rect& rect,
                                             OwnerDrawState state)>;

struct MenuItem {
    std::u16string Caption;
    int ImageIndex = -1;
    bool Default = false;  // shown bold; run by a double click on a tray icon
    bool Enabled = true;
    bool Visible = true;
    NotifyEvent OnClick;
    std::u16string Name;
    bool Checked = false;
    bool RadioItem = false;
    // The key that runs the item, as shown at its right ("Ctrl+O"); empty when none.
    std::u16string ShortCut;
    int Tag = 0;
    // A picture of the item's own, shown instead of an image of a list (none when empty).
    std::shared_ptr<const Bitmap32> Bitmap;
    std::vector<MenuItem> Items;  // a submenu
    MenuMeasureItemEvent OnMeasureItem;
    MenuDrawItemEvent OnAdvancedDrawItem;
    // The name assistive technology reads for an owner-drawn item (the caption when not set).
    std::function<std::u16string(const MenuItem& item)> OnAccessibleName;

    bool OwnerDrawn() const { return OnMeasureItem && OnAdvancedDrawItem; }
};

class PopupMenu : public Component {
public:
    using Component::Component;
    std::vector<MenuItem> Items;

    // Opens the menu at the screen position, for `owner` (which should be the foreground window),
    // and runs the chosen item's click after the menu has closed. Returns when the menu closes.
    virtual void Popup(WindowHandle owner, Point position);
    // Runs the click of the first visible top-level item marked as default; false when none.
    bool ClickDefaultItem();
    // The height of the item as the open menu shows it, told by the system for `window`; none
    // while the menu is closed or the item is not in it.
    std::optional<int> ShownItemHeight(const MenuItem& item, WindowHandle window) const;

private:
    friend struct MenuOpening;
    // Where each item of the open menu stands: its system menu and position there.
    struct ShownItem {
        const MenuItem* Item;
        void* Menu;
        unsigned Position;
    };
    std::vector<ShownItem> shown_;
};

// A form's menu bar: its top-level items (the items of each one's drop-down below them).
class MainMenu : public Component {
public:
    using Component::Component;
    std::vector<MenuItem> Items;
};

// Runs `visit` for every item at every depth, parents before their items.
void ForEachMenuItem(std::vector<MenuItem>& items, const std::function<void(MenuItem&)>& visit);

}  // namespace platform
