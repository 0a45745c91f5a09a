#pragma once
// TZuTrayIcon: an icon in the notification area with hint, balloons, mouse events and a popup
// menu, and the hiding of the whole application into the notification area and back. Every shell
// generation is served: the shell level, detected once per process, decides the record size and
// the features used. The rules that need no window live in ZuTrayIconRules (portable); the
// component itself is Windows only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Bitmap32.h"
#include "platform/Component.h"
#include "platform/Messages.h"
#include "platform/ScopedWin.h"  // the icons it owns
#include "toolkit/base/ZuUDef.h"
#include "toolkit/tray/ZuTrayIconRules.h"

namespace platform {
class PopupMenu;
class UtilWindow;
}  // namespace platform

namespace zu {

class TZuImageList;

enum TZuClickWaitState { acwNone, acwClicked, acwWaitingForDoubleClick };
enum TAppVisibilityState { avsHiddenButNotMinimized, avsVisibleTaskBar, avsHiddenTaskBar };
enum TAppShowParameter { assTaskBar, aasIconTray, aasTaskList };
// A set of TAppShowParameter: bit n for the parameter of ordinal n.
using TAppShowParameters = uint8_t;
constexpr TAppShowParameters ShowSet(std::initializer_list<TAppShowParameter> items) {
    TAppShowParameters set = 0;
    for (TAppShowParameter p : items) set |= static_cast<TAppShowParameters>(1u << p);
    return set;
}
constexpr bool InSet(TAppShowParameters set, TAppShowParameter p) {
    return set & (1u << p);
}
enum TAppShowHideAnimateStyle { shasNoAnimation, shasTaskBar, shasIconTray };

using TMouseEvent = std::function<void(platform::Component* sender, platform::MouseButton button,
                                       uint32_t shift, int x, int y)>;
using TMouseMoveEvent =
    std::function<void(platform::Component* sender, uint32_t shift, int x, int y)>;
using TContextPopupEvent =
    std::function<void(platform::Component* sender, platform::Point position, bool& handled)>;

// The shell's notify call (Shell_NotifyIconW): operation and the wide record. Replaceable, so that
// the records can be examined; a replacement sets the last error as the shell would.
using TShellNotifyFunction = std::function<bool(uint32_t message, const void* record)>;
void SetShellNotifyFunction(TShellNotifyFunction function);  // empty: the shell's own

// The process-wide shell level (1 to 5), detected at start-up; settable for tests and for
// platforms that report wrongly.
int ShellLevel();
void SetShellLevel(int level);
// The registered message "TaskbarCreated".
uint32_t WM_TASKBARCREATED();

// What a balloon shows.
struct TZuBalloonHintArgs {
    std::u16string Title{};  // {}: leaving it out is then no missing initializer to GCC
    std::u16string Text{};
    TZuBalloonIconType IconType = abtNone;
    // The icon where the shell cannot show IconType (a custom icon or the tray's own).
    TZuBalloonIconType BackupIconType = abtNone;
    uint32_t Delay = 5000;  // ms; the shell keeps its own bounds
    bool CancelPrevious = false;
    bool NoSound = false;
    bool LargeIcons = false;
    // The custom icon: CustomIcon, or else image CustomIconIndex of the image list.
    HICON__* CustomIcon = nullptr;
    int CustomIconIndex = -1;
};

class TZuTrayIcon : public platform::Component {
public:
    explicit TZuTrayIcon(platform::Component* owner);
    ~TZuTrayIcon() override;

    // Properties (the visibility ones read back the wanted value).
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool VisibleInIconTray() const { return FWantedVisibleInIconTray; }
    void SetVisibleInIconTray(bool value);
    bool VisibleInTaskList() const { return FWantedVisibleInTaskList; }
    void SetVisibleInTaskList(bool value);
    bool VisibleInTaskBar() const { return FWantedVisibleInTaskBar; }
    void SetVisibleInTaskBar(bool value);
    const std::u16string& Hint() const { return FHint; }
    void SetHint(const std::u16string& value);
    TCoreImageListType ImageListForControlType() const { return FImageListForControlType; }
    void SetImageListForControlType(TCoreImageListType value);
    TZuImageList* ImageListForControl() const { return FImageListForControl; }
    void SetImageListForControl(TZuImageList* value);
    int IconIndex() const { return FIconIndex; }
    void SetIconIndex(int value);
    platform::PopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(platform::PopupMenu* value);
    bool DoubleClickActivation = true;
    bool AutoMinimize = true;
    bool AutoRestore = true;
    bool AutoSelectDefaultPopupAction = false;
    bool InitiallyMinimized = false;
    TAppShowParameters ShowParametersMinimized = ShowSet({aasIconTray, aasTaskList});
    TAppShowParameters ShowParametersRestored = ShowSet({assTaskBar, aasIconTray, aasTaskList});
    TAppShowHideAnimateStyle AnimationStyleMinimize = shasIconTray;
    TAppShowHideAnimateStyle AnimationStyleRestore = shasIconTray;

    platform::NotifyEvent OnBalloonClick;
    platform::NotifyEvent OnShowApplication;
    platform::NotifyEvent OnHideApplication;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseEvent OnClick;
    TMouseEvent OnDblClick;
    TContextPopupEvent OnContextPopup;

    bool BalloonsCanBeShowed() const { return ShellLevel() > 1; }
    bool ApplicationVisible() const;
    void SetApplicationVisible(bool value);

    // Shows a balloon at the icon; one with an empty title and text removes the latest.
    void ShowBalloonHint(const TZuBalloonHintArgs& args);
    void CancelBalloonHints();

    void ApplicationShow();
    void ApplicationHide();
    void ApplicationMinimize();
    void ApplicationRestore();

    // State, for the owner and for tests.
    bool IconAdded() const { return FVisibleInIconTray; }
    int BalloonCount() const { return FBalloonCount; }
    TZuClickWaitState ClickWaitState() const { return FClickWaitState; }
    TAppVisibilityState AppVisibilityState() const { return FAppVisibilityState; }
    platform::WindowHandle Handle() const;
    bool RetryTimerRunning() const { return FTimerActiveOperationTimeoutSolver; }

protected:
    void Loaded() override;
    void Notification(platform::Component* component, platform::Operation operation) override;

private:
    struct Impl;
    bool CanCallShell() const;
    void InitIconData();
    bool NotifyShell(uint32_t flags, const std::u16string& title = {},
                     const std::u16string& text = {});
    void AfterNotify();
    void AddOrDelete(bool add);
    void Refresh(uint32_t flags);
    void ImageListChanged();
    bool HandleMessage(platform::Message& message);
    void ShellCallback(platform::Message& message);
    void ButtonRelease(platform::MouseButton button, uint32_t shift, platform::Point p);
    void DoubleClick(platform::MouseButton button, uint32_t shift, platform::Point p);
    void ToggleApplication();
    void ContextPopup(platform::Point p);
    void DoHide();
    void DoShow();
    void ApplyVisibility(bool initial);
    void ApplyTaskList(bool visible);
    void HideApplicationWindow();
    void InstallHook();
    void RemoveHook();
    void StopTimer(int id);

    std::unique_ptr<platform::UtilWindow> FHandle;
    bool FWantedVisibleInIconTray = false;
    bool FVisibleInIconTray = false;
    bool FWantedVisibleInTaskList = true;
    bool FVisibleInTaskList = true;
    bool FWantedVisibleInTaskBar = true;
    std::u16string FHint;
    std::u16string FWantedHint;
    TCoreImageListType FImageListForControlType = ilt16;
    TZuImageList* FImageListForControl = nullptr;
    int FImageChangeLinkForControl = 0;
    int FIconIndex = -1;
    platform::PopupMenu* FPopupMenu = nullptr;
    bool FEnabled = true;
    bool FWantedEnabled = true;
    bool FCountsAsEnabled = true;  // for its own calls, while the disabling runs
    platform::IconHandle FIcon;
    platform::IconHandle FCustomIcon;
    std::unique_ptr<Impl> FIconData;  // the wide record
    int FTipWSize = 0;
    uint32_t FMessage = 0;
    bool FTimerActiveOperationTimeoutSolver = false;
    bool FDoubleClickTimerRunning = false;
    int FBalloonCount = 0;
    TZuClickWaitState FClickWaitState = acwNone;
    TAppVisibilityState FAppVisibilityState = avsVisibleTaskBar;
    bool FHooked = false;
    int FHookId = 0;
    platform::MouseButton FClickedButton = platform::MouseButton::Left;
    uint32_t FClickedShift = 0;
    int FClickedX = 0;
    int FClickedY = 0;
};

}  // namespace zu
