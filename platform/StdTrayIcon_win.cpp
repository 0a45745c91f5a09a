/*
 * Puts the application's picture into the notification area through Shell_NotifyIconW and opens a
 * popup menu there. Minimizing hides the main form and adds the icon; restoring shows the form and
 * removes the icon. Both end in SetVisibleInIconTray, which keeps the wish in FWanted and the
 * shell's state in FAdded. The shell reports mouse events on the icon to a hidden UtilWindow, and
 * HandleMessage turns them into events or the menu. When the taskbar is created anew, the same
 * handler adds the icon again if FWanted says so.
 */
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <cstring>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/StdTrayIcon.h"
#include "platform/Window.h"

namespace platform {

namespace {

const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
constexpr UINT kCallback = WM_USER + 1;
constexpr UINT kIconId = 1;

// Copies at most capacity - 1 units and ends the field with a zero: a hint of 200 units in the
// 128-unit szTip keeps its first 127. The capacity must be at least 1, or the subtraction wraps.
void CopyCut(wchar_t* field, size_t capacity, const std::u16string& text) {
    const size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    for (size_t i = 0; i < n; ++i) field[i] = static_cast<wchar_t>(text[i]);
    field[n] = L'\0';
}

// The three 16 x 16 pictures: a card above a reader; grey, coloured, coloured with a green light.
HICON MakeTrayIcon(int index) {
    uint32_t pixels[16 * 16] = {};
    // Both corners are inclusive and the top byte makes each pixel opaque: the card covers columns
    // 4 to 11 and rows 1 to 8, starting at pixels[20].
    auto fill = [&](int x0, int y0, int x1, int y1, uint32_t rgb) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) pixels[y * 16 + x] = 0xFF000000u | rgb;
    };
    const bool grey = index == 0;
    fill(4, 1, 11, 8, grey ? 0xB0B0B0 : 0xF0C020);     // card
    fill(5, 3, 7, 5, grey ? 0x909090 : 0xC08010);      // its chip
    fill(1, 9, 14, 14, grey ? 0x707070 : 0x2050A0);    // reader
    fill(11, 11, 12, 12, index == 2 ? 0x20E020 : (grey ? 0x505050 : 0x102040));  // light

    BITMAPV5HEADER bi{};
    bi.bV5Size = sizeof bi;
    bi.bV5Width = 16;
    // A negative height makes the bitmap top-down, so row 0 of pixels is the top row and one
    // memcpy fits.
    bi.bV5Height = -16;
    bi.bV5Planes = 1;
    bi.bV5BitCount = 32;
    bi.bV5Compression = BI_BITFIELDS;
    bi.bV5RedMask = 0x00FF0000;
    bi.bV5GreenMask = 0x0000FF00;
    bi.bV5BlueMask = 0x000000FF;
    bi.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP color = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS,
                                     &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!color) return nullptr;
    std::memcpy(bits, pixels, sizeof pixels);
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
    ICONINFO ii{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&ii);
    // CreateIconIndirect copies both bitmaps, so they are deleted whether or not it succeeded.
    DeleteObject(mask);
    DeleteObject(color);
    return icon;
}

}  // namespace

// ---- StdPopupMenu

StdPopupMenu::StdPopupMenu(Component* owner) : Component(owner) {}

void StdPopupMenu::Add(const std::u16string& caption, NotifyEvent onClick) {
    FItems.push_back(Item{caption, std::move(onClick)});
}

void StdPopupMenu::AddSeparator() { FItems.push_back(Item{u"-", nullptr}); }

void StdPopupMenu::Click(int index) {
    if (index < 0 || index >= ItemCount()) return;
    if (FItems[static_cast<size_t>(index)].OnClick) FItems[static_cast<size_t>(index)].OnClick(this);
}

void StdPopupMenu::Popup(int x, int y, void* window) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    // Command ids are the index plus one, because TrackPopupMenu with TPM_RETURNCMD returns 0 when
    // nothing is chosen. Separators count too: with items A, separator, B, choosing B returns 3
    // and clicks index 2.
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (FItems[i].Caption == u"-")
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuW(menu, MF_STRING, i + 1, W(FItems[i].Caption));
    }
    const int chosen =
        static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, x, y,
                                        0, static_cast<HWND>(window), nullptr));
    DestroyMenu(menu);
    if (chosen > 0) Click(chosen - 1);
}

// ---- StdTrayIcon

StdTrayIcon::StdTrayIcon(Component* owner, Form* form) : Component(owner), FForm(form) {
    // Pictures and message number come before the window, since the handler can be called while
    // the window is being created.
    for (int i = 0; i < 3; ++i) FIcons.push_back(MakeTrayIcon(i));
    FTaskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    FWindow = std::make_unique<UtilWindow>([this](Message& m) { return HandleMessage(m); });
}

// The icon is removed first because Notify needs the window's handle; the pictures go last, when
// no message can ask for them any more.
StdTrayIcon::~StdTrayIcon() {
    SetVisibleInIconTray(false);
    FWindow.reset();
    for (void* icon : FIcons)
        if (icon) DestroyIcon(static_cast<HICON>(icon));
}

// Fills one NOTIFYICONDATAW for the operation; the window and kIconId together tell the shell
// which icon is meant. Returns false without a window or when the shell refuses.
bool StdTrayIcon::Notify(unsigned operation, unsigned flags, const std::u16string& title,
                         const std::u16string& text, unsigned infoFlags, unsigned timeout) {
    if (!FWindow || !FWindow->Handle()) return false;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = FWindow->Handle();
    data.uID = kIconId;
    data.uFlags = flags;
    data.uCallbackMessage = kCallback;
    if (flags & NIF_ICON) {
        // An index without a picture, including the initial -1, falls back to the application's
        // icon.
        data.hIcon = FIconIndex >= 0 && FIconIndex < static_cast<int>(FIcons.size())
                         ? static_cast<HICON>(FIcons[static_cast<size_t>(FIconIndex)])
                         : static_cast<HICON>(App().Icon());
    }
    if (flags & NIF_TIP) {
        // Only the part before the first bar is shown: "Reader|Details" gives "Reader". Without a
        // bar find returns npos and substr takes the whole hint.
        const size_t bar = FHint.find(u'|');
        CopyCut(data.szTip, 128, FHint.substr(0, bar));
        // Under interface version 4 the shell shows the standard tip only with this flag.
        data.uFlags |= NIF_SHOWTIP;
    }
    if (flags & NIF_INFO) {
        CopyCut(data.szInfoTitle, 64, title);
        CopyCut(data.szInfo, 256, text);
        data.dwInfoFlags = infoFlags;
        data.uTimeout = timeout;
    }
    return Shell_NotifyIconW(operation, &data) != FALSE;
}

void StdTrayIcon::SetVisibleInIconTray(bool visible) {
    // Recorded even when nothing changes or adding fails, so that a new taskbar can bring the icon
    // back.
    FWanted = visible;
    if (visible == FAdded) return;
    if (visible) {
        if (Notify(NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP)) {
            FAdded = true;
            // The version can be set only on an icon already added, and again after each adding.
            // Its outcome decides which mouse message opens the menu.
            NOTIFYICONDATAW data{};
            data.cbSize = sizeof data;
            data.hWnd = FWindow->Handle();
            data.uID = kIconId;
            data.uVersion = NOTIFYICON_VERSION_4;
            FVersion4 = Shell_NotifyIconW(NIM_SETVERSION, &data) != FALSE;
        }
    } else {
        Notify(NIM_DELETE, 0);
        FAdded = false;
    }
}

void StdTrayIcon::SetIconIndex(int index) {
    if (index == FIconIndex) return;
    FIconIndex = index;
    if (FAdded) Notify(NIM_MODIFY, NIF_ICON);
}

void StdTrayIcon::SetHint(const std::u16string& hint) {
    if (hint == FHint) return;
    FHint = hint;
    if (FAdded) Notify(NIM_MODIFY, NIF_TIP);
}

void StdTrayIcon::ShowBalloonHint(const std::u16string& title, const std::u16string& text,
                                  TBalloonIconType iconType, TBalloonIconType backupType,
                                  unsigned delay, bool cancelPrevious, bool noSound, bool largeIcons,
                                  int) {
    (void)cancelPrevious;
    TBalloonIconType t = iconType;
    // The custom picture is replaced by the backup type; if that is custom too, the balloon has no
    // picture.
    if (t == TBalloonIconType::abtCustom) t = backupType;
    unsigned flags = 0;
    switch (t) {
        case TBalloonIconType::abtError: flags = NIIF_ERROR; break;
        case TBalloonIconType::abtInfo: flags = NIIF_INFO; break;
        case TBalloonIconType::abtWarning: flags = NIIF_WARNING; break;
        case TBalloonIconType::abtSameAsTray: flags = NIIF_USER; break;
        default: flags = NIIF_NONE; break;
    }
    if (noSound) flags |= NIIF_NOSOUND;
    if (largeIcons) flags |= NIIF_LARGE_ICON;
    // A balloon needs the icon; while the window is shown the icon is not in the area, so there
    // is nothing to show the balloon at.
    if (FAdded) Notify(NIM_MODIFY, NIF_INFO, title, text, flags, delay);
}

bool StdTrayIcon::ApplicationVisible() const { return FForm && FForm->Visible(); }

void StdTrayIcon::ApplicationMinimize() {
    if (ApplicationVisible()) {
        FForm->Hide();
        App().SetShowMainForm(false);
        if (OnHideApplication) OnHideApplication(this);
    }
    SetVisibleInIconTray(true);
}

void StdTrayIcon::ApplicationRestore() {
    if (!ApplicationVisible() && FForm) {
        App().SetShowMainForm(true);
        FForm->Show();
        if (OnShowApplication) OnShowApplication(this);
    }
    SetVisibleInIconTray(false);
}

bool StdTrayIcon::HandleMessage(Message& m) {
    if (m.Msg == kCallback) {
        // In version 4 the high word carries the icon's id, so only the low word is compared.
        const unsigned event = LoWord(static_cast<uintptr_t>(m.LParam));
        switch (event) {
            case WM_LBUTTONDBLCLK:
            case WM_RBUTTONDBLCLK:
            case WM_MBUTTONDBLCLK:
                if (OnDblClick) OnDblClick(this);
                break;
            case WM_CONTEXTMENU:
            case WM_RBUTTONUP:
                // A shell of the fourth interface version sends both; the menu opens once.
                if (FPopupMenu && (event == WM_CONTEXTMENU) == FVersion4) {
                    POINT p;
                    GetCursorPos(&p);
                    // A menu whose window is not in the foreground stays open when the user clicks
                    // elsewhere; the WM_NULL posted afterwards belongs to the same remedy.
                    SetForegroundWindow(FWindow->Handle());
                    FPopupMenu->Popup(p.x, p.y, FWindow->Handle());
                    PostMessageW(FWindow->Handle(), WM_NULL, 0, 0);
                }
                break;
            default:
                break;
        }
        m.Result = 0;
        return true;
    }
    // A failed registration leaves 0, which equals WM_NULL, the message the menu branch posts to
    // this window; hence the first test.
    if (FTaskbarCreated && m.Msg == FTaskbarCreated) {
        // The new taskbar has no icon of ours. Without this reset SetVisibleInIconTray would see
        // no change and add nothing.
        FAdded = false;
        SetVisibleInIconTray(FWanted);
        return true;
    }
    return false;
}

}  // namespace platform
