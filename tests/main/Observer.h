#pragma once
// Watches the program from outside its process, on a thread of its own:
// - what it hands to the notification area: a window of the shell's tray class "Shell_TrayWnd",
//   made after the real one, comes first in the system's window search, so the shell library of
//   the program talks to it. Wine's shell library sends each notify call as WM_COPYDATA in its own
//   record format (below); the spy notes the record and passes the message on to the real tray,
//   so icons and balloons still appear.
// - the keys that any program synthesises: a low-level keyboard hook notes injected key presses.
// Its own thread keeps both answering while the test thread waits for a process to end.

#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace harness {

// One notify call: the message (NIM_*), its flags (NIF_*) and what they carried.
struct TrayRecord {
    DWORD process = 0;
    DWORD message = 0;
    UINT flags = 0;
    std::wstring tip;
    std::wstring info;
    std::wstring infoTitle;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 32-bit BGRA, top row first (with NIF_ICON)
};

class Observer {
public:
    static Observer& Get() {
        if (!instance_) new Observer;  // lives as long as the test program
        return *instance_;
    }

    // Whether the notify calls of other processes reach the spy and keys are watched.
    bool Watching() const {
        return hook_ && spy_ && FindWindowExW(nullptr, nullptr, L"Shell_TrayWnd", nullptr) == spy_;
    }

    std::vector<TrayRecord> Records(DWORD process) const {
        Lock lock(&lock_);
        std::vector<TrayRecord> out;
        for (const auto& r : records_)
            if (r.process == process) out.push_back(r);
        return out;
    }
    // Every injected key press since the observer started, as the text it types.
    std::wstring Keys() const {
        Lock lock(&lock_);
        return keys_;
    }

private:
    struct Lock {
        SRWLOCK* lock;
        explicit Lock(SRWLOCK* l) : lock(l) { AcquireSRWLockExclusive(lock); }
        ~Lock() { ReleaseSRWLockExclusive(lock); }
    };

    // Wine's shell library record (dlls/shell32 systray): fixed fields, then the icon's mask and
    // colour bits when it carries an icon.
    struct WineNotifyData {
        LONG hWnd;
        UINT uID;
        UINT uFlags;
        UINT uCallbackMessage;
        WCHAR szTip[128];
        DWORD dwState;
        DWORD dwStateMask;
        WCHAR szInfo[256];
        UINT uTimeoutOrVersion;
        WCHAR szInfoTitle[64];
        DWORD dwInfoFlags;
        GUID guidItem;
        UINT width;
        UINT height;
        UINT planes;
        UINT bpp;
    };
    static_assert(sizeof(WineNotifyData) == 960);

    Observer() {
        instance_ = this;
        ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        HANDLE thread = CreateThread(nullptr, 0, &Observer::Thread, nullptr, 0, nullptr);
        if (thread) {
            WaitForSingleObject(ready_, 10000);
            CloseHandle(thread);
        }
    }

    static DWORD WINAPI Thread(void*) {
        instance_->Run();
        return 0;
    }

    void Run() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &Observer::SpyProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"Shell_TrayWnd";
        RegisterClassW(&wc);
        spy_ = CreateWindowExW(0, L"Shell_TrayWnd", nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               wc.hInstance, nullptr);
        hook_ = SetWindowsHookExW(WH_KEYBOARD_LL, &Observer::KeyProc, wc.hInstance, 0);
        SetEvent(ready_);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    }

    // The tray of the shell itself: a window of the class in another process.
    static HWND RealTray() {
        for (HWND w = FindWindowExW(nullptr, nullptr, L"Shell_TrayWnd", nullptr); w;
             w = FindWindowExW(nullptr, w, L"Shell_TrayWnd", nullptr)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid != GetCurrentProcessId()) return w;
        }
        return nullptr;
    }

    static LRESULT CALLBACK SpyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_COPYDATA) return DefWindowProcW(window, message, wParam, lParam);
        instance_->Note(reinterpret_cast<HWND>(wParam),
                        *reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        HWND tray = RealTray();
        return tray ? SendMessageW(tray, message, wParam, lParam) : FALSE;
    }

    void Note(HWND sender, const COPYDATASTRUCT& data) {
        if (data.cbData < sizeof(WineNotifyData)) return;
        const auto* d = static_cast<const WineNotifyData*>(data.lpData);
        TrayRecord r;
        GetWindowThreadProcessId(sender, &r.process);
        r.message = static_cast<DWORD>(data.dwData);
        r.flags = d->uFlags;
        r.tip.assign(d->szTip, wcsnlen(d->szTip, 128));
        r.info.assign(d->szInfo, wcsnlen(d->szInfo, 256));
        r.infoTitle.assign(d->szInfoTitle, wcsnlen(d->szInfoTitle, 64));
        if ((d->uFlags & NIF_ICON) && d->bpp == 32 && d->planes == 1) {
            const size_t count = size_t{d->width} * d->height;
            const size_t mask = (count + 15) / 16 * 2;
            if (data.cbData >= sizeof(WineNotifyData) + mask + count * 4) {
                r.width = static_cast<int>(d->width);
                r.height = static_cast<int>(d->height);
                r.pixels.resize(count);
                std::memcpy(r.pixels.data(),
                            static_cast<const BYTE*>(data.lpData) + sizeof(WineNotifyData) + mask,
                            count * 4);
            }
        }
        Lock lock(&lock_);
        records_.push_back(std::move(r));
    }

    static LRESULT CALLBACK KeyProc(int code, WPARAM wParam, LPARAM lParam) {
        const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        if (code == HC_ACTION && (key->flags & LLKHF_INJECTED))
            instance_->NoteKey(wParam, key->vkCode);
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    void NoteKey(WPARAM event, DWORD vk) {
        const bool down = event == WM_KEYDOWN || event == WM_SYSKEYDOWN;
        if (vk == VK_SHIFT || vk == VK_LSHIFT || vk == VK_RSHIFT) {
            shift_ = down;
            return;
        }
        if (!down || vk == VK_CONTROL || vk == VK_LCONTROL || vk == VK_RCONTROL || vk == VK_MENU ||
            vk == VK_LMENU || vk == VK_RMENU)
            return;
        std::wstring text = L"?";
        if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
            text = static_cast<wchar_t>(L'0' + (vk - VK_NUMPAD0));
        else if (vk >= '0' && vk <= '9')
            text = static_cast<wchar_t>(vk);
        else if (vk >= 'A' && vk <= 'Z')
            text = static_cast<wchar_t>(shift_ ? vk : vk - 'A' + L'a');
        else if (vk == VK_SUBTRACT)
            text = L"-";
        else if (vk == VK_ADD)
            text = L"+";
        else if (vk == VK_RETURN)
            text = L"\r\n";
        Lock lock(&lock_);
        keys_ += text;
    }

    static inline Observer* instance_ = nullptr;
    HANDLE ready_ = nullptr;
    HWND spy_ = nullptr;
    HHOOK hook_ = nullptr;
    bool shift_ = false;
    mutable SRWLOCK lock_ = SRWLOCK_INIT;
    std::vector<TrayRecord> records_;
    std::wstring keys_;
};

}  // namespace harness
