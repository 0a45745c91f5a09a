// Typing for real: key strokes through keybd_event into an edit window of another process, read
// back from that window, and the events themselves as a low-level keyboard hook sees them.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/uTypeChipId.h"
#include "platform/ScopedWin.h"
#include "platform/Text.h"

using namespace app;

namespace {

const wchar_t* W(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}

// Polls until the condition holds; generous, since the machine may be loaded.
bool WaitFor(const std::function<bool()>& condition, int seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(20);
    }
    return true;
}

std::u16string TextOf(HWND window) {
    wchar_t buffer[1024] = {};
    DWORD_PTR n = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer),
                             SMTO_ABORTIFHUNG, 5000, &n))
        return u"<no answer>";
    return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

// The typing target's path, given by CMake as a Unix path; Wine maps "/" to drive Z:.
std::u16string TargetProgram() {
    std::u16string path = u"Z:" + platform::Utf8ToUtf16(TYPETARGET_EXE);
    std::replace(path.begin(), path.end(), u'/', u'\\');
    return path;
}

// The target window in its own process (tests/main's typetarget.exe).
class TTarget {
public:
    explicit TTarget(const std::u16string& layout = {}) {
        static int serial = 0;
        title_ = u"vuzedo key target ";
        title_ += platform::AsciiToUtf16(std::to_string(++serial));
        std::u16string command = u"\"" + TargetProgram() + u"\" \"" + title_ + u"\"";
        if (!layout.empty()) command += u" /layout=" + layout;
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi{};
        if (!CreateProcessW(nullptr, reinterpret_cast<wchar_t*>(command.data()), nullptr, nullptr,
                            FALSE, 0, nullptr, nullptr, &si, &pi))
            return;
        process_.reset(pi.hProcess);
        const platform::ScopedKernelHandle thread(pi.hThread);
        // The window can be found while it is still being created: wait for its edit field too.
        WaitFor([&] {
            window_ = FindWindowW(L"VuzedoTypeTarget", W(title_));
            if (window_) edit_ = FindWindowExW(window_, nullptr, L"Edit", nullptr);
            return edit_ != nullptr || WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0;
        });
        if (window_) thread_ = GetWindowThreadProcessId(window_, nullptr);
    }
    ~TTarget() {
        if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
        if (process_ && WaitForSingleObject(process_.get(), 10000) != WAIT_OBJECT_0)
            TerminateProcess(process_.get(), 1);
    }
    TTarget(const TTarget&) = delete;
    TTarget& operator=(const TTarget&) = delete;

    bool Ready() const { return edit_ != nullptr; }
    HWND Window() const { return window_; }
    DWORD Thread() const { return thread_; }
    // Brings the window forward with its edit field focused, its text emptied.
    bool Focus() {
        SendMessageW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        return WaitFor([&] {
            if (GetForegroundWindow() != window_) SetForegroundWindow(window_);
            GUITHREADINFO info{};
            info.cbSize = sizeof(info);
            return GetForegroundWindow() == window_ && GetGUIThreadInfo(thread_, &info) &&
                   info.hwndFocus == edit_;
        });
    }
    std::u16string Text() const { return TextOf(edit_); }
    // Waits until the field shows `expected` (or the bound passes) and returns what it shows.
    std::u16string WaitForText(const std::u16string& expected) const {
        std::u16string text;
        WaitFor([&] { return (text = Text()) == expected; }, 20);
        return text;
    }

private:
    std::u16string title_;
    platform::ScopedKernelHandle process_;
    HWND window_ = nullptr, edit_ = nullptr;
    DWORD thread_ = 0;
};

// What a low-level keyboard hook sees of the injected events.
struct TSeen {
    DWORD Key;
    bool Up;
    bool operator==(const TSeen&) const = default;
};

void PrintTo(const TSeen& e, std::ostream* os) {
    *os << (e.Up ? "up 0x" : "down 0x") << std::hex << e.Key;
}

class THookRecorder {
public:
    THookRecorder() {
        thread_ = std::thread([this] {
            instance_ = this;
            hook_ = SetWindowsHookExW(WH_KEYBOARD_LL, Hook, GetModuleHandleW(nullptr), 0);
            threadId_ = GetCurrentThreadId();
            ready_ = true;
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
            if (hook_) UnhookWindowsHookEx(hook_);
        });
        WaitFor([&] { return ready_.load(); });
    }
    ~THookRecorder() {
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
        instance_ = nullptr;
    }
    bool Installed() const { return hook_ != nullptr; }
    std::vector<TSeen> Seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    std::vector<DWORD> Scans() {
        std::lock_guard lock(mutex_);
        return scans_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        seen_.clear();
        scans_.clear();
    }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HC_ACTION && instance_) {
            const auto* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
            std::lock_guard lock(instance_->mutex_);
            instance_->seen_.push_back({k->vkCode, (k->flags & LLKHF_UP) != 0});
            instance_->scans_.push_back(k->scanCode);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline THookRecorder* instance_ = nullptr;
    std::thread thread_;
    std::atomic<bool> ready_{false};
    HHOOK hook_ = nullptr;
    DWORD threadId_ = 0;
    std::mutex mutex_;
    std::vector<TSeen> seen_;
    std::vector<DWORD> scans_;
};

std::vector<TSeen> Stroke(DWORD key) {
    return {{key, false}, {key, true}};
}
std::vector<TSeen> ShiftStroke(DWORD key) {
    return {{VK_SHIFT, false}, {key, false}, {key, true}, {VK_SHIFT, true}};
}

// The expected hook events of a text typed by TypeChipId.
std::vector<TSeen> Expected(const std::u16string& text, bool enter) {
    std::vector<TSeen> all;
    if (text.empty()) return all;
    for (char16_t c : text) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
        const auto part = IsNumPadChar(c) ? Stroke(NumPadKeyOf(c)) : ShiftStroke(c);
        all.insert(all.end(), part.begin(), part.end());
    }
    if (enter) {
        const auto part = Stroke(VK_RETURN);
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

struct TCase {
    const char16_t* Text;
    bool Enter;
    const char16_t* Shown;  // what the edit field shows afterwards
};

const TCase kCases[] = {
    {u"04A21B3C", true, u"04A21B3C\r\n"},
    {u"-1672535798", false, u"-1672535798"},
    {u"0000010010100010", false, u"0000010010100010"},
    {u"04a21b3c", false, u"04A21B3C"},
    {u"+DEF789", true, u"+DEF789\r\n"},
};

// Types every case into a fresh target with the given layout (empty: the display's own).
void TypeAllCases(const std::u16string& layout) {
    TTarget target(layout);
    ASSERT_TRUE(target.Ready());
    for (const TCase& c : kCases) {
        ASSERT_TRUE(target.Focus()) << "target did not take the foreground";
        TypeChipId(c.Text, c.Enter);
        EXPECT_EQ(target.WaitForText(c.Shown), c.Shown)
            << "typed " << platform::Utf16ToUtf8(c.Text);
    }
}

}  // namespace

TEST(Typing, KeyEventsAsTheSystemSeesThem) {
    THookRecorder hook;
    ASSERT_TRUE(hook.Installed());
    TTarget target;
    ASSERT_TRUE(target.Ready());
    for (const TCase& c : kCases) {
        ASSERT_TRUE(target.Focus());
        hook.Clear();
        TypeChipId(c.Text, c.Enter);
        const auto expected = Expected(c.Text, c.Enter);
        WaitFor([&] { return hook.Seen().size() >= expected.size(); });
        EXPECT_EQ(hook.Seen(), expected) << platform::Utf16ToUtf8(c.Text);
        // Every event carries the scan code the system maps from its key.
        const auto seen = hook.Seen();
        const auto scans = hook.Scans();
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_EQ(scans[i], MapVirtualKeyW(seen[i].Key, MAPVK_VK_TO_VSC)) << i;
        target.WaitForText(c.Shown);
    }
}

TEST(Typing, EmptyTextSendsNothing) {
    THookRecorder hook;
    ASSERT_TRUE(hook.Installed());
    TTarget target;
    ASSERT_TRUE(target.Ready());
    ASSERT_TRUE(target.Focus());
    TypeChipId(u"", true);
    // A marker typed afterwards arrives alone: nothing went before it.
    TypeChipId(u"7", false);
    EXPECT_EQ(target.WaitForText(u"7"), u"7");
    WaitFor([&] { return hook.Seen().size() >= 2; });
    EXPECT_EQ(hook.Seen(), Stroke(VK_NUMPAD7));
}

TEST(Typing, IntoAnotherProcessWithTheDisplaysLayout) {
    TypeAllCases({});
}

// Keyboard layouts loaded for the target's thread.
TEST(Typing, IntoAnotherProcessWithUsLayout) {
    TypeAllCases(u"00000409");
}
TEST(Typing, IntoAnotherProcessWithCzechLayout) {
    TypeAllCases(u"00000405");
}
TEST(Typing, IntoAnotherProcessWithFrenchLayout) {
    TypeAllCases(u"0000040C");
}
