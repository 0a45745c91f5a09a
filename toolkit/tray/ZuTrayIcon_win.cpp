#include <windows.h>

#include <shellapi.h>

#include <cstddef>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Menu.h"
#include "platform/WinText.h"
#include "platform/Window.h"
#include "toolkit/base/ZuImageList.h"
#include "toolkit/tray/ZuTrayIcon.h"

namespace zu {

using platform::App;
using platform::Message;
using platform::MouseButton;
using platform::Point;

namespace {

// The shell sends this number as the message and puts the mouse or NIN_ event into LParam, so it
// does not clash with NIN_KEYSELECT, which has the same value.
constexpr UINT kCallbackMessage = WM_USER + 1;
constexpr UINT_PTR kRetryTimer = 1;
constexpr UINT_PTR kDoubleClickTimer = 2;

// The wide record's size at each level: the layouts of the shell generations, cut at the first
// field the level does not know. On 32-bit Windows these are 152, 936, 952 and 956 bytes.
constexpr DWORD kSizeV1 = offsetof(NOTIFYICONDATAW, szTip) + 64 * sizeof(WCHAR);
constexpr DWORD kSizeV2 = offsetof(NOTIFYICONDATAW, guidItem);
constexpr DWORD kSizeV3 = offsetof(NOTIFYICONDATAW, hBalloonIcon);
constexpr DWORD kSizeV4 = sizeof(NOTIFYICONDATAW);
#if !defined(_WIN64)
static_assert(kSizeV1 == 152 && kSizeV2 == 936 && kSizeV3 == 952 && kSizeV4 == 956);
#endif

DWORD RecordSize(int level) {
    switch (level) {
        case 1:
            return kSizeV1;
        case 2:
            return kSizeV2;
        case 3:
        case 4:
            return kSizeV3;
        default:
            return kSizeV4;
    }
}

struct TProcessValues {
    int shellLevel = 5;
    UINT taskbarCreated = 0;
    TShellNotifyFunction notify;
    TProcessValues() {
        // Platforms that are not NT-based are not served, so the wide call and record are used.
        OSVERSIONINFOW os{};
        os.dwOSVersionInfoSize = sizeof os;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        GetVersionExW(&os);
#pragma GCC diagnostic pop
        int major = 0, minor = 0, build = 0, revision = 0;
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(L"shell32.dll", &ignored);
        if (size) {
            std::vector<BYTE> data(size);
            VS_FIXEDFILEINFO* info = nullptr;
            UINT length = 0;
            if (GetFileVersionInfoW(L"shell32.dll", 0, size, data.data()) &&
                VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) &&
                info) {
                major = HIWORD(info->dwFileVersionMS);
                minor = LOWORD(info->dwFileVersionMS);
                build = HIWORD(info->dwFileVersionLS);
                revision = LOWORD(info->dwFileVersionLS);
            }
        }
        shellLevel =
            DetectShellLevel(static_cast<int>(os.dwMajorVersion), major, minor, build, revision);
        taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    }
};

TProcessValues& Process() {
    static TProcessValues values;
    return values;
}

bool CallShell(uint32_t message, NOTIFYICONDATAW& record) {
    if (const TShellNotifyFunction& notify = Process().notify) return notify(message, &record);
    return Shell_NotifyIconW(message, &record) != FALSE;
}

// capacity counts the closing zero and must be at least 1, since capacity - 1 would wrap round at
// 0. With 64, up to 63 characters are copied.
void CopyText(WCHAR* field, size_t capacity, const std::u16string& text) {
    const size_t n = std::min(text.size(), capacity - 1);
    std::copy_n(platform::W(text), n, field);
    field[n] = 0;
}

uint32_t ShiftNow() {
    uint32_t shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= platform::ssShift;
    if (GetKeyState(VK_MENU) < 0) shift |= platform::ssAlt;
    if (GetKeyState(VK_CONTROL) < 0) shift |= platform::ssCtrl;
    if (GetKeyState(VK_LBUTTON) < 0) shift |= platform::ssLeft;
    if (GetKeyState(VK_RBUTTON) < 0) shift |= platform::ssRight;
    if (GetKeyState(VK_MBUTTON) < 0) shift |= platform::ssMiddle;
    return shift;
}

bool NotificationAreaRect(RECT& rect) {
    HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
    HWND notify = tray ? FindWindowExW(tray, nullptr, L"TrayNotifyWnd", nullptr) : nullptr;
    return notify && GetWindowRect(notify, &rect);
}

// The caption flight between the main window and the notification area; none without the latter.
void Animate(HWND window, bool toTray) {
    RECT trayRect, windowRect;
    if (!NotificationAreaRect(trayRect) || !GetWindowRect(window, &windowRect)) return;
    if (toTray)
        DrawAnimatedRects(window, IDANI_CAPTION, &windowRect, &trayRect);
    else
        DrawAnimatedRects(window, IDANI_CAPTION, &trayRect, &windowRect);
}

// The minimize animation is a setting of the whole system, so it is switched off only if it was on
// and put back right after the command.
void ShowWindowNoAnimation(HWND window, int command) {
    ANIMATIONINFO info{sizeof info, 0};
    const bool animated =
        SystemParametersInfoW(SPI_GETANIMATION, sizeof info, &info, 0) && info.iMinAnimate;
    if (animated) {
        ANIMATIONINFO off{sizeof off, 0};
        SystemParametersInfoW(SPI_SETANIMATION, sizeof off, &off, 0);
    }
    ShowWindow(window, command);
    if (animated) SystemParametersInfoW(SPI_SETANIMATION, sizeof info, &info, 0);
}

}  // namespace

void SetShellNotifyFunction(TShellNotifyFunction function) {
    Process().notify = std::move(function);
}
int ShellLevel() {
    return Process().shellLevel;
}
// Levels out of range are clamped, so 0 becomes 1 and 9 becomes 5. A record already filled keeps
// its size until InitIconData runs again, as it does before an add.
void SetShellLevel(int level) {
    Process().shellLevel = std::clamp(level, 1, 5);
}
uint32_t WM_TASKBARCREATED() {
    return Process().taskbarCreated;
}

struct TZuTrayIcon::Impl {
    NOTIFYICONDATAW record{};
};

// ---- life

TZuTrayIcon::TZuTrayIcon(platform::Component* owner)
    : Component(owner), FIconData(std::make_unique<Impl>()) {
    Process();
    FHandle =
        std::make_unique<platform::UtilWindow>([this](Message& m) { return HandleMessage(m); });
}

// Order matters: the hook holds a pointer to this object, so it goes early, and the window goes
// last because the timers and the deletion of the icon still need its handle.
TZuTrayIcon::~TZuTrayIcon() {
    StopTimer(kRetryTimer);
    StopTimer(kDoubleClickTimer);
    RemoveHook();
    if (FVisibleInIconTray && FEnabled) {
        FMessage = NIM_DELETE;
        NotifyShell(0);
        StopTimer(kRetryTimer);
    }
    ApplyTaskList(true);
    if (FImageListForControl) FImageListForControl->RemoveChangeLink(FImageChangeLinkForControl);
    FHandle.reset();
}

platform::WindowHandle TZuTrayIcon::Handle() const {
    return FHandle->Handle();
}

// Applies what the setters only stored while loading. A disabled component waits for SetEnabled,
// which applies the wishes without the initial show parameters.
void TZuTrayIcon::Loaded() {
    Component::Loaded();
    if (FEnabled) ApplyVisibility(true);
}

// Clears the pointers to a component that goes away so that they do not dangle; without an image
// list the icon falls back to the application's.
void TZuTrayIcon::Notification(platform::Component* component, platform::Operation operation) {
    Component::Notification(component, operation);
    if (operation != platform::Operation::Remove) return;
    if (FImageListForControl && component == FImageListForControl) {
        FImageListForControl = nullptr;
        if (CanCallShell()) Refresh(NIF_ICON);
    }
    if (FPopupMenu && component == FPopupMenu) FPopupMenu = nullptr;
}

bool TZuTrayIcon::CanCallShell() const {
    return !Loading() && !Designing() && FEnabled;
}

void TZuTrayIcon::StopTimer(int id) {
    if (FHandle) KillTimer(FHandle->Handle(), static_cast<UINT_PTR>(id));
    if (id == static_cast<int>(kRetryTimer)) FTimerActiveOperationTimeoutSolver = false;
    if (id == static_cast<int>(kDoubleClickTimer)) FDoubleClickTimerRunning = false;
}

// ---- the shell

void TZuTrayIcon::InitIconData() {
    // Runs before each add as well as on first use. The add needs it because uTimeout and uVersion
    // share storage, so an earlier balloon's delay would otherwise be sent as the version.
    const int level = ShellLevel();
    NOTIFYICONDATAW& r = FIconData->record;
    r = NOTIFYICONDATAW{};
    r.cbSize = RecordSize(level);
    FTipWSize = ShellLevelInfo(level).TipSizeW;
    r.hWnd = FHandle->Handle();
    r.uID = 1;
    r.uFlags = 0;
    r.uCallbackMessage = kCallbackMessage;
    if (level >= 2) r.uVersion = ShellLevelInfo(level).Version;
}

bool TZuTrayIcon::NotifyShell(uint32_t flags, const std::u16string& title,
                              const std::u16string& text) {
    if (!CanCallShell()) return false;
    NOTIFYICONDATAW& r = FIconData->record;
    if (r.cbSize == 0) InitIconData();
    const int level = ShellLevel();
    if (level == 5 && (flags & NIF_TIP)) flags |= NIF_SHOWTIP;
    if (flags & NIF_ICON) {
        FIcon = {};
        if (FImageListForControl && FIconIndex >= 0 && FIconIndex < FImageListForControl->Count())
            FIcon = FImageListForControl->GetIcon(FIconIndex);
        r.hIcon = FIcon ? FIcon.Get() : App().Icon();
    }
    if (flags & NIF_TIP) CopyText(r.szTip, FTipWSize / 2, TipText(FHint, FTipWSize / 2));
    if (flags & NIF_INFO) {
        CopyText(r.szInfoTitle, std::size(r.szInfoTitle), BalloonTitle(title));
        CopyText(r.szInfo, std::size(r.szInfo), BalloonText(text));
    }
    if (!FTimerActiveOperationTimeoutSolver) r.uFlags = 0;
    r.uFlags |= flags;
    SetLastError(0);
    const bool ok = CallShell(FMessage, r);
    if (ok) {
        AfterNotify();
    } else {
        const DWORD error = GetLastError();
        if (error == 0 ||
            (error == ERROR_TIMEOUT && (FMessage == NIM_ADD || FMessage == NIM_DELETE))) {
            SetTimer(FHandle->Handle(), kRetryTimer, 1000, nullptr);
            FTimerActiveOperationTimeoutSolver = true;
        }
    }
    return ok;
}

// Books what the shell accepted: the icon's presence from FMessage, and the hint. FWantedHint thus
// holds the hint last sent, which SetHint compares to avoid a needless call.
void TZuTrayIcon::AfterNotify() {
    NOTIFYICONDATAW& r = FIconData->record;
    // Taken before a NIM_SETVERSION below sends the record again with no flags.
    const bool tipSent = r.uFlags & NIF_TIP;
    if (FMessage == NIM_ADD || FMessage == NIM_DELETE) {
        const bool added = FMessage == NIM_ADD;
        const bool changed = FVisibleInIconTray != added;
        FVisibleInIconTray = added;
        // The version has to be requested after each add. The nested NotifyShell comes back here
        // with NIM_SETVERSION, which is neither add nor delete, so it goes one level deep only.
        if (added && changed && ShellLevel() >= 2) {
            FMessage = NIM_SETVERSION;
            NotifyShell(0);
        }
    }
    if (tipSent) FWantedHint = FHint;
}

void TZuTrayIcon::AddOrDelete(bool add) {
    if (add) {
        InitIconData();
        FMessage = NIM_ADD;
        NotifyShell(NIF_MESSAGE | NIF_ICON | NIF_TIP);
    } else {
        FMessage = NIM_DELETE;
        NotifyShell(0);
    }
}

// If the icon's presence differs from the wish, an add or delete takes the place of the
// modification and flags is not used; flags of 0 only brings the presence in line.
void TZuTrayIcon::Refresh(uint32_t flags) {
    if (FWantedVisibleInIconTray != FVisibleInIconTray) {
        AddOrDelete(FWantedVisibleInIconTray);
    } else if (flags) {
        FMessage = NIM_MODIFY;
        NotifyShell(flags);
    }
}

// ---- properties

void TZuTrayIcon::SetVisibleInIconTray(bool value) {
    FWantedVisibleInIconTray = value;
    // Compared with the actual state, not the earlier wish, so setting true again repeats an add
    // that failed.
    if (CanCallShell() && value != FVisibleInIconTray) AddOrDelete(value);
}

void TZuTrayIcon::SetHint(const std::u16string& value) {
    FHint = value;
    if (CanCallShell() && FHint != FWantedHint) Refresh(NIF_TIP);
}

void TZuTrayIcon::SetIconIndex(int value) {
    if (value == FIconIndex) return;
    FIconIndex = value;
    if (CanCallShell()) Refresh(NIF_ICON);
}

void TZuTrayIcon::SetImageListForControlType(TCoreImageListType value) {
    if (value == FImageListForControlType) return;
    FImageListForControlType = value;
    if (CanCallShell()) Refresh(NIF_ICON);
}

void TZuTrayIcon::SetImageListForControl(TZuImageList* value) {
    if (value == FImageListForControl) return;
    if (FImageListForControl) {
        FImageListForControl->RemoveChangeLink(FImageChangeLinkForControl);
        RemoveFreeNotification(FImageListForControl);
    }
    FImageListForControl = value;
    if (value) {
        FImageChangeLinkForControl = value->AddChangeLink([this] { ImageListChanged(); });
        FreeNotification(value);
    }
    if (CanCallShell()) Refresh(NIF_ICON);
}

void TZuTrayIcon::ImageListChanged() {
    if (CanCallShell()) Refresh(NIF_ICON);
}

void TZuTrayIcon::SetPopupMenu(platform::PopupMenu* value) {
    if (value == FPopupMenu) return;
    if (FPopupMenu) RemoveFreeNotification(FPopupMenu);
    FPopupMenu = value;
    if (value) FreeNotification(value);
}

// Enabling applies the stored wishes. Disabling takes back the hook, the icon, the task list
// change and a hidden application but leaves those wishes as they are, so the next enabling can
// restore them.
void TZuTrayIcon::SetEnabled(bool value) {
    if (value == FEnabled) return;
    FWantedEnabled = value;
    if (value) {
        FEnabled = true;
        ApplyVisibility(false);
        return;
    }
    // Still enabled for its own calls while it takes everything back.
    RemoveHook();
    if (FWantedVisibleInIconTray) AddOrDelete(false);
    ApplyTaskList(true);
    if (!ApplicationVisible()) {
        // The wish is put back whatever an OnShowApplication handler sets, so that enabling again
        // hides an application that was meant to be hidden.
        const bool wanted = FWantedVisibleInTaskBar;
        ApplicationShow();
        FWantedVisibleInTaskBar = wanted;
    }
    // A failed delete may have started the timer just now.
    StopTimer(kRetryTimer);
    FEnabled = false;
}

// ---- balloons

void TZuTrayIcon::ShowBalloonHint(const TZuBalloonHintArgs& args) {
    if (!BalloonsCanBeShowed() || !FEnabled) return;
    if (args.CancelPrevious) CancelBalloonHints();
    NOTIFYICONDATAW& r = FIconData->record;
    if (r.cbSize == 0) InitIconData();
    const int level = ShellLevel();
    r.uTimeout = args.Delay;
    const TZuBalloonIconType t = ChooseBalloonIcon(args.IconType, args.BackupIconType, level);
    r.dwInfoFlags = BalloonFlags(t, args.NoSound, args.LargeIcons, level);
    HICON balloonIcon = nullptr;
    if (t == abtCustom) {
        FCustomIcon = {};
        if (args.CustomIcon) {
            FCustomIcon = platform::IconHandle(CopyIcon(args.CustomIcon));
        } else if (FImageListForControl && args.CustomIconIndex >= 0 &&
                   args.CustomIconIndex < FImageListForControl->Count()) {
            FCustomIcon = FImageListForControl->GetIcon(args.CustomIconIndex);
        }
        balloonIcon = FCustomIcon.Get();
    }
    if (level >= 5) r.hBalloonIcon = balloonIcon;
    FMessage = NIM_MODIFY;
    if (NotifyShell(NIF_INFO, args.Title, args.Text)) {
        if (!args.Title.empty() || !args.Text.empty())
            ++FBalloonCount;
        else if (FBalloonCount > 0)
            --FBalloonCount;
    }
}

void TZuTrayIcon::CancelBalloonHints() {
    while (FBalloonCount > 0 && FEnabled) {
        const int before = FBalloonCount;
        ShowBalloonHint({});
        if (FBalloonCount >= before) break;
    }
}

// ---- messages

bool TZuTrayIcon::HandleMessage(Message& m) {
    switch (m.Msg) {
        case WM_QUERYENDSESSION:
            m.Result = 1;
            return true;
        case WM_ENDSESSION:
            // WParam tells whether the session really ends. If it does, everything is taken back
            // and FWantedEnabled is set to true again, so that a later message with WParam 0
            // enables the component once more.
            if (m.WParam) {
                if (FEnabled) {
                    SetEnabled(false);
                    FWantedEnabled = true;
                }
            } else if (!FEnabled && FWantedEnabled) {
                SetEnabled(true);
            }
            return true;
        case WM_TIMER:
            if (m.WParam == kRetryTimer) {
                StopTimer(kRetryTimer);
                NOTIFYICONDATAW& r = FIconData->record;
                // An add reported as timed out may have succeeded. A modification that works shows
                // the icon is there, and AfterNotify books the add while FMessage is still
                // NIM_ADD; otherwise Refresh adds the icon anew if it is still wanted.
                SetLastError(0);
                if (CanCallShell() && CallShell(NIM_MODIFY, r))
                    AfterNotify();
                else if (CanCallShell())
                    Refresh(0);
                return true;
            }
            if (m.WParam == kDoubleClickTimer) {
                StopTimer(kDoubleClickTimer);
                // No double click came in time, so this was a single click, reported with the
                // button and position saved at its release.
                if (FClickWaitState == acwWaitingForDoubleClick) {
                    FClickWaitState = acwNone;
                    if (OnClick && !Loading() && !Designing())
                        OnClick(this, FClickedButton, FClickedShift, FClickedX, FClickedY);
                }
                return true;
            }
            return false;
        case kCallbackMessage:
            if (!Designing()) ShellCallback(m);
            return true;
    }
    // If registering the message failed its number is 0, which equals WM_NULL. ContextPopup posts
    // WM_NULL to this window, so without the test for 0 each menu would then be taken for a new
    // task bar.
    if (m.Msg == WM_TASKBARCREATED() && m.Msg != 0) {
        if (FEnabled) {
            FVisibleInIconTray = false;  // it went with the old task bar
            ApplyVisibility(false);
        }
        return true;
    }
    return false;
}

void TZuTrayIcon::ShellCallback(Message& m) {
    const uint16_t event = platform::LoWord(static_cast<uintptr_t>(m.LParam));
    const uint32_t shift = ShiftNow();
    Point p;
    // Level 5 packs the position into WParam as signed words, since monitors left of or above the
    // main one have negative coordinates. At other levels WParam holds the icon's id, so the
    // cursor is asked.
    if (ShellLevel() == 5) {
        p = {platform::SignedLoWord(m.WParam), platform::SignedHiWord(m.WParam)};
    } else {
        POINT cursor{};
        GetCursorPos(&cursor);
        p = {cursor.x, cursor.y};
    }
    const bool events = !Loading() && !Designing();
    m.Result = 0;
    switch (event) {
        case WM_CONTEXTMENU:
            ContextPopup(p);
            break;
        case WM_MOUSEMOVE:
            if (OnMouseMove && events) OnMouseMove(this, shift, p.X, p.Y);
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            const MouseButton button = event == WM_LBUTTONDOWN   ? MouseButton::Left
                                       : event == WM_RBUTTONDOWN ? MouseButton::Right
                                                                 : MouseButton::Middle;
            // A press of the left button starts a click; the right one opens the menu instead.
            if (button == MouseButton::Left && FClickWaitState == acwNone)
                FClickWaitState = acwClicked;
            if (OnMouseDown && events) OnMouseDown(this, button, shift, p.X, p.Y);
            break;
        }
        case WM_LBUTTONUP:
            ButtonRelease(MouseButton::Left, shift, p);
            break;
        case WM_RBUTTONUP:
            ButtonRelease(MouseButton::Right, shift, p);
            break;
        case WM_MBUTTONUP:
            ButtonRelease(MouseButton::Middle, shift, p);
            break;
        case WM_LBUTTONDBLCLK:
            DoubleClick(MouseButton::Left, shift, p);
            break;
        case WM_RBUTTONDBLCLK:
            DoubleClick(MouseButton::Right, shift, p);
            break;
        case WM_MBUTTONDBLCLK:
            DoubleClick(MouseButton::Middle, shift, p);
            break;
        case NIN_BALLOONUSERCLICK:
            if (OnBalloonClick && events) OnBalloonClick(this);
            CancelBalloonHints();
            m.Result = 1;
            break;
        case NIN_SELECT:
        case NIN_KEYSELECT:
        case NIN_BALLOONSHOW:
        case NIN_BALLOONHIDE:
        case NIN_BALLOONTIMEOUT:
        case NIN_POPUPOPEN:
        case NIN_POPUPCLOSE:
            m.Result = 1;
            break;
    }
}

// Ends a click begun by a left press. With DoubleClickActivation a double click arrives as down,
// up, double click, up: the first release starts the wait, the double click ends it, and the last
// release finds acwNone and raises OnMouseUp alone.
void TZuTrayIcon::ButtonRelease(MouseButton button, uint32_t shift, Point p) {
    const bool events = !Loading() && !Designing();
    if (FClickWaitState == acwClicked) {
        if (DoubleClickActivation) {
            FClickedButton = button;
            FClickedShift = shift;
            FClickedX = p.X;
            FClickedY = p.Y;
            FClickWaitState = acwWaitingForDoubleClick;
            SetTimer(FHandle->Handle(), kDoubleClickTimer, GetDoubleClickTime(), nullptr);
            FDoubleClickTimerRunning = true;
        } else {
            FClickWaitState = acwNone;
            ToggleApplication();
            if (OnClick && events) OnClick(this, button, shift, p.X, p.Y);
        }
    }
    if (OnMouseUp && events) OnMouseUp(this, button, shift, p.X, p.Y);
    // At level 1 the shell sends no WM_CONTEXTMENU, so the release opens the menu.
    if (button == MouseButton::Right && ShellLevel() == 1) ContextPopup(p);
}

void TZuTrayIcon::DoubleClick(MouseButton button, uint32_t shift, Point p) {
    if (FClickWaitState == acwWaitingForDoubleClick) {
        FClickWaitState = acwNone;
        StopTimer(kDoubleClickTimer);
    }
    // A handler replaces the built-in action; without one, only the left button toggles the
    // application and may run the menu's default item.
    if (OnDblClick) {
        if (!Loading() && !Designing()) OnDblClick(this, button, shift, p.X, p.Y);
        return;
    }
    if (button != MouseButton::Left) return;
    ToggleApplication();
    if (FPopupMenu && AutoSelectDefaultPopupAction) FPopupMenu->ClickDefaultItem();
}

void TZuTrayIcon::ToggleApplication() {
    if (ApplicationVisible()) {
        if (AutoMinimize) ApplicationMinimize();
    } else if (AutoRestore) {
        ApplicationRestore();
    }
}

void TZuTrayIcon::ContextPopup(Point p) {
    bool handled = false;
    if (OnContextPopup && !Loading() && !Designing()) OnContextPopup(this, p, handled);
    if (handled || !FPopupMenu) return;
    HWND window = FHandle->Handle();
    // The window must be in the foreground, or the menu would stay open when the user clicks
    // elsewhere. The empty message posted after the menu keeps the next one from closing at once.
    SetForegroundWindow(window);
    FPopupMenu->Popup(window, p);
    PostMessageW(window, WM_NULL, 0, 0);
}

// ---- application show and hide

bool TZuTrayIcon::ApplicationVisible() const {
    // With the form on the task bar its own visibility counts. Otherwise a window hidden without
    // minimizing is told by the state, and one hidden by DoHide only by being iconic, as
    // avsHiddenTaskBar is not tested here.
    if (App().MainFormOnTaskBar()) {
        platform::Form* form = App().MainForm();
        return form && form->Visible();
    }
    return FAppVisibilityState != avsHiddenButNotMinimized &&
           !(App().Handle() && IsIconic(App().Handle()));
}

void TZuTrayIcon::SetApplicationVisible(bool value) {
    FWantedVisibleInTaskBar = value;
    if (value)
        ApplicationShow();
    else
        ApplicationHide();
}

void TZuTrayIcon::ApplicationShow() {
    if (FEnabled) DoShow();
}

void TZuTrayIcon::ApplicationHide() {
    if (FEnabled) DoHide();
}

void TZuTrayIcon::ApplicationMinimize() {
    if (!FEnabled) return;
    // A copy, so that a handler run by DoHide or DoShow cannot mix two sets. The default set is
    // bits 1 and 2, value 6, and lacks assTaskBar: a visible application hides, and the icon is
    // added if absent.
    const TAppShowParameters p = ShowParametersMinimized;
    if (!InSet(p, assTaskBar) && ApplicationVisible())
        DoHide();
    else if (InSet(p, assTaskBar) && !ApplicationVisible())
        DoShow();
    SetVisibleInIconTray(InSet(p, aasIconTray));
    SetVisibleInTaskList(InSet(p, aasTaskList));
}

void TZuTrayIcon::ApplicationRestore() {
    if (!FEnabled) return;
    const TAppShowParameters p = ShowParametersRestored;
    if (!InSet(p, assTaskBar) && ApplicationVisible())
        DoHide();
    else if (InSet(p, assTaskBar) && !ApplicationVisible())
        DoShow();
    SetVisibleInIconTray(InSet(p, aasIconTray));
    SetVisibleInTaskList(InSet(p, aasTaskList));
}

void TZuTrayIcon::DoHide() {
    App().Initialize();
    if (ApplicationVisible()) {
        if (AnimationStyleMinimize == shasNoAnimation || AnimationStyleMinimize == shasIconTray) {
            if (platform::Form* form = App().MainForm()) {
                if (AnimationStyleMinimize == shasIconTray && form->HandleAllocated())
                    Animate(form->Handle(), true);
                form->Hide();
            }
            App().SetShowMainForm(false);
        }
        App().Minimize();
    }
    ShowWindow(App().Handle(), SW_HIDE);
    FAppVisibilityState = avsHiddenTaskBar;
    if (OnHideApplication && !Designing()) OnHideApplication(this);
}

void TZuTrayIcon::DoShow() {
    App().Initialize();
    const bool ownButton = App().MainFormOnTaskBar();
    if (FAppVisibilityState == avsHiddenButNotMinimized) {
        // HideApplicationWindow left the window hidden but not minimized. Minimizing it first
        // makes ApplicationVisible return false below, so the branch that restores the application
        // runs; otherwise it would be skipped.
        if (!ownButton) ShowWindowNoAnimation(App().Handle(), SW_MINIMIZE);
        if (AnimationStyleRestore == shasTaskBar) App().SetShowMainForm(true);
    }
    FAppVisibilityState = avsVisibleTaskBar;
    if (!ownButton) ShowWindow(App().Handle(), SW_SHOW);
    if (!ApplicationVisible()) {
        platform::Form* form = App().MainForm();
        if (AnimationStyleRestore == shasIconTray && form && form->HandleAllocated())
            Animate(form->Handle(), false);
        if (ownButton) {
            if (form) {
                form->SetVisible(true);
                if (form->State() == platform::WindowState::Minimized)
                    form->SetState(platform::WindowState::Normal);
            }
            ShowWindow(App().Handle(), SW_HIDE);
            App().BringToFront();
            if (form) form->SetFocus();
        } else {
            App().Restore();
        }
    }
    if (OnShowApplication && !Designing()) OnShowApplication(this);
}

// Puts the application out of sight without Minimize and without raising OnHideApplication. The
// state set at the end tells DoShow to minimize the window before it restores it.
void TZuTrayIcon::HideApplicationWindow() {
    App().Initialize();
    App().SetShowMainForm(false);
    App().NormalizeTopMosts();
    if (!App().MainFormOnTaskBar()) SetActiveWindow(App().Handle());
    ShowWindowNoAnimation(App().Handle(), SW_HIDE);
    FAppVisibilityState = avsHiddenButNotMinimized;
}

void TZuTrayIcon::SetVisibleInTaskBar(bool value) {
    FWantedVisibleInTaskBar = value;
    if (Loading() || Designing()) return;
    if (ApplicationVisible() != value && FEnabled) SetApplicationVisible(value);
}

void TZuTrayIcon::SetVisibleInTaskList(bool value) {
    FWantedVisibleInTaskList = value;
    if (Loading() || Designing()) return;
    if (value != FVisibleInTaskList && FEnabled) ApplyTaskList(value);
}

void TZuTrayIcon::ApplyTaskList(bool visible) {
    if (visible == FVisibleInTaskList) return;
    FVisibleInTaskList = visible;
    if (Designing() || !FEnabled) return;
    // Only the old non-NT systems have it; on NT-based systems nothing else happens.
    using RegisterServiceProcessFn = DWORD(WINAPI*)(DWORD, DWORD);
    // Looked up once per process; where kernel32.dll lacks the function the pointer is null and
    // only the flag changes. 1 takes the process off the list, 0 puts it back.
    static const RegisterServiceProcessFn registerServiceProcess = [] {
        HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
        return kernel ? reinterpret_cast<RegisterServiceProcessFn>(reinterpret_cast<void*>(
                            GetProcAddress(kernel, "RegisterServiceProcess")))
                      : nullptr;
    }();
    if (registerServiceProcess) registerServiceProcess(GetCurrentProcessId(), visible ? 0 : 1);
}

// Brings the actual state in line with the wishes; only the call from Loaded passes initial as
// true, which adds the start-up show parameters.
void TZuTrayIcon::ApplyVisibility(bool initial) {
    if (Designing()) return;
    if (FWantedVisibleInIconTray != FVisibleInIconTray) AddOrDelete(FWantedVisibleInIconTray);
    if (FWantedVisibleInTaskList != FVisibleInTaskList) ApplyTaskList(FWantedVisibleInTaskList);
    if (!FWantedVisibleInTaskBar) HideApplicationWindow();
    if (initial) {
        // With the defaults p holds every parameter, so a tray icon is added even if
        // VisibleInIconTray was left false. With InitiallyMinimized set, the default p lacks
        // assTaskBar and the application starts hidden. If the matching Auto property is off, the
        // wishes stay as stored.
        TAppShowParameters p = 0;
        bool apply = true;
        if (InitiallyMinimized && AutoMinimize)
            p = ShowParametersMinimized;
        else if (!InitiallyMinimized && AutoRestore)
            p = ShowParametersRestored;
        else
            apply = false;
        if (apply) {
            if (InSet(p, aasIconTray) && !FWantedVisibleInIconTray) SetVisibleInIconTray(true);
            if (!InSet(p, assTaskBar) && FWantedVisibleInTaskBar) {
                FWantedVisibleInTaskBar = false;
                HideApplicationWindow();
            }
            if (!InSet(p, aasTaskList) && FWantedVisibleInTaskBar) {
                FWantedVisibleInTaskList = false;
                ApplyTaskList(false);
            }
        }
    }
    InstallHook();
}

void TZuTrayIcon::InstallHook() {
    if (FHooked) return;
    // The handler holds a pointer to this object, so RemoveHook must run before the object dies.
    // FHookId is valid only while FHooked is true, which also prevents a second hook.
    FHookId = App().HookMainWindow([this](Message& m) {
        if (m.Msg == WM_SYSCOMMAND && m.WParam == SC_MINIMIZE && AutoMinimize)
            ApplicationMinimize();
        return false;  // the message always goes on to its normal handling
    });
    FHooked = true;
}

void TZuTrayIcon::RemoveHook() {
    if (!FHooked) return;
    App().UnhookMainWindow(FHookId);
    FHooked = false;
}

}  // namespace zu
