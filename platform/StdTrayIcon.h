#pragma once
// A plain notification-area icon and popup menu over the system's own, with the operations and
// events the main window uses of the toolkit's tray icon: picture by index, hint, balloons, and the
// hiding of the application into the notification area and back. The icon is shown while the
// application is hidden and removed while it is shown.

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace platform {

class Form;
class UtilWindow;

enum class TBalloonIconType { abtNone, abtError, abtInfo, abtWarning, abtSameAsTray, abtCustom };

class StdPopupMenu : public Component {
public:
    explicit StdPopupMenu(Component* owner);
    void Add(const std::u16string& caption, NotifyEvent onClick);
    void AddSeparator();
    int ItemCount() const { return static_cast<int>(FItems.size()); }
    // Runs the item's click as if the user had chosen it.
    void Click(int index);
    // Opens the menu at a screen position for the window (an HWND) and runs the chosen item.
    void Popup(int x, int y, void* window);

private:
    struct Item {
        std::u16string Caption;
        NotifyEvent OnClick;
    };
    std::vector<Item> FItems;
};

class StdTrayIcon : public Component {
public:
    // The form is the application's main window that the icon hides and shows.
    StdTrayIcon(Component* owner, Form* form);
    ~StdTrayIcon() override;

    int IconIndex() const { return FIconIndex; }
    // 0: no reader, 1: waiting for a card, 2: a card read.
    void SetIconIndex(int index);
    const std::u16string& Hint() const { return FHint; }
    void SetHint(const std::u16string& hint);
    void SetPopupMenu(StdPopupMenu* menu) { FPopupMenu = menu; }
    bool VisibleInIconTray() const { return FAdded; }

    void ShowBalloonHint(const std::u16string& title, const std::u16string& text,
                         TBalloonIconType iconType, TBalloonIconType backupType, unsigned delay,
                         bool cancelPrevious, bool noSound, bool largeIcons, int customIconIndex);

    bool ApplicationVisible() const;
    // Hides the main window into the notification area (the hide event only when it was visible).
    void ApplicationMinimize();
    // Shows the main window again and removes the icon (the show event only when it was hidden).
    void ApplicationRestore();

    NotifyEvent OnShowApplication;
    NotifyEvent OnHideApplication;
    NotifyEvent OnClick;
    NotifyEvent OnDblClick;

private:
    bool Notify(unsigned operation, unsigned flags, const std::u16string& title = {},
                const std::u16string& text = {}, unsigned infoFlags = 0, unsigned timeout = 0);
    void SetVisibleInIconTray(bool visible);
    bool HandleMessage(struct Message& message);

    Form* FForm;
    std::unique_ptr<UtilWindow> FWindow;
    std::vector<void*> FIcons;  // HICONs, one per index
    int FIconIndex = -1;
    std::u16string FHint;
    bool FAdded = false;
    bool FWanted = false;
    bool FVersion4 = false;
    StdPopupMenu* FPopupMenu = nullptr;
    unsigned FTaskbarCreated = 0;
};

}  // namespace platform
