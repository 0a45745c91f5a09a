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
#include "tests/app/KeyboardLayouts.h"
#include "tests/platform/StartProcess_win.h"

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
        PROCESS_INFORMATION pi{};
        DWORD error = 0;
        if (!StartTestProcess(nullptr, std::wstring(command.begin(), command.end()), nullptr, pi,
                              error))
            return;
        process_.Reset(pi.hProcess);
        const platform::ScopedKernelHandle thread(pi.hThread);
        // The window can be found while it is still being created: wait for its edit field too.
        WaitFor([&] {
            window_ = FindWindowW(L"VuzedoTypeTarget", W(title_));
            if (window_) edit_ = FindWindowExW(window_, nullptr, L"Edit", nullptr);
            return edit_ != nullptr || WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0;
        });
        if (window_) thread_ = GetWindowThreadProcessId(window_, nullptr);
    }
    ~TTarget() {
        if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
        if (process_ && WaitForSingleObject(process_.Get(), 10000) != WAIT_OBJECT_0)
            TerminateProcess(process_.Get(), 1);
    }
    TTarget(const TTarget&) = delete;
    TTarget& operator=(const TTarget&) = delete;

    bool Ready() const { return edit_ != nullptr; }
    HWND Window() const { return window_; }
    DWORD Thread() const { return thread_; }
    // Brings the window forward with its edit field focused, its text emptied, and its thread
    // seeing the locks as they are.
    // A bound that runs out says which of the three was missing.
    testing::AssertionResult Focus() {
        SendMessageW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        bool foreground = false, focused = false, locks = false;
        if (WaitFor([&] {
                if (GetForegroundWindow() != window_) SetForegroundWindow(window_);
                GUITHREADINFO info{};
                info.cbSize = sizeof(info);
                foreground = GetForegroundWindow() == window_;
                focused = GetGUIThreadInfo(thread_, &info) && info.hwndFocus == edit_;
                locks = LocksAgree();
                return foreground && focused && locks;
            }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "foreground " << foreground << ", edit focused "
                                           << focused << ", locks agree " << locks;
    }
    // Under Wine each thread has a view of the locks of its own, brought up to date when it asks
    // (typetarget answers WM_APP + 1 with its view): a target whose view lags behind a lock just
    // switched would translate the letters with the old state. Num Lock is left out: the target
    // keeps its own on.
    bool LocksAgree() const {
        DWORD_PTR theirs = 0;
        if (!SendMessageTimeoutW(window_, WM_APP + 1, 0, 0, SMTO_ABORTIFHUNG, 5000, &theirs))
            return false;
        constexpr DWORD_PTR kCapsAndScroll = 1 | 4;
        const DWORD_PTR mine = (GetKeyState(VK_CAPITAL) & 1) | (GetKeyState(VK_SCROLL) & 1) << 2;
        return (theirs & kCapsAndScroll) == mine;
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
            // Wine marks the release of a character sent as itself by the message alone.
            const bool up = (k->flags & LLKHF_UP) || wParam == WM_KEYUP || wParam == WM_SYSKEYUP;
            instance_->seen_.push_back({k->vkCode, up});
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

// How the letters of a number are typed.
enum class TLetters { Shifted, Plain, Characters };

// The expected hook events of a text typed by TypeChipId.
std::vector<TSeen> Expected(const std::u16string& text, bool enter,
                            TLetters letters = TLetters::Shifted) {
    std::vector<TSeen> all;
    if (text.empty()) return all;
    for (char16_t c : text) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
        const auto part = IsNumPadChar(c)                   ? Stroke(NumPadKeyOf(c))
                          : letters == TLetters::Plain      ? Stroke(c)
                          : letters == TLetters::Characters ? Stroke(VK_PACKET)
                                                            : ShiftStroke(c);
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

namespace {

void PressAndRelease(WORD key) {
    const auto scan = static_cast<BYTE>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    keybd_event(static_cast<BYTE>(key), scan, 0, 0);
    keybd_event(static_cast<BYTE>(key), scan, KEYEVENTF_KEYUP, 0);
}

// A lock (Caps Lock, Num Lock) switched on by a real key press for the whole desktop, and back as
// it was when the scope ends, also when a test fails. Wine types keypad digits only while the
// target's thread has Num Lock on, and a thread takes the desktop's locks as they change: the
// tests that press keys of their own keep Num Lock on first.
class TLockOn {
public:
    explicit TLockOn(WORD key) : key_(key), was_(On()) { Switch(true); }
    ~TLockOn() { Switch(was_); }
    TLockOn(const TLockOn&) = delete;
    TLockOn& operator=(const TLockOn&) = delete;
    bool On() const { return SystemKeyboard().Toggled(key_); }

private:
    void Switch(bool on) {
        if (On() != on) PressAndRelease(key_);
        if (!WaitFor([&] { return On() == on; }))
            ADD_FAILURE() << "lock 0x" << std::hex << key_ << " did not turn "
                          << (on ? "on" : "off");
    }
    WORD key_;
    bool was_;
};

// A modifier held down by a real key event; let go of at the latest when the scope ends.
class THeldKey {
public:
    explicit THeldKey(WORD key) : key_(key) { Event(0); }
    ~THeldKey() { Release(); }
    THeldKey(const THeldKey&) = delete;
    THeldKey& operator=(const THeldKey&) = delete;
    void Release() {
        if (released_.exchange(true)) return;
        Event(KEYEVENTF_KEYUP);
    }

private:
    void Event(DWORD flags) {
        keybd_event(static_cast<BYTE>(key_),
                    static_cast<BYTE>(MapVirtualKeyW(key_, MAPVK_VK_TO_VSC)), flags, 0);
    }
    WORD key_;
    std::atomic<bool> released_{false};
};

// The system's keyboard with the answers of another layout (the layout itself cannot be switched
// under Wine).
class TLayoutKeyboard final : public TKeyboard {
public:
    explicit TLayoutKeyboard(const keyboards::TLayout& layout) : layout_(layout) {}
    std::optional<TKeyStroke> KeyOf(char16_t c) override { return layout_.KeyOf(c); }
    bool Toggled(uint16_t key) override { return SystemKeyboard().Toggled(key); }
    bool IsDown(uint16_t key) override { return SystemKeyboard().IsDown(key); }
    void Pause(uint32_t ms) override { SystemKeyboard().Pause(ms); }

private:
    const keyboards::TLayout& layout_;
};

// Types every case and checks both what arrived and the events the hook saw.
void TypeAndSee(TTarget& target, THookRecorder& hook, TLetters letters,
                const std::function<void(const TCase&)>& type) {
    for (const TCase& c : kCases) {
        ASSERT_TRUE(target.Focus()) << "target did not take the foreground";
        hook.Clear();
        type(c);
        EXPECT_EQ(target.WaitForText(c.Shown), c.Shown)
            << "typed " << platform::Utf16ToUtf8(c.Text);
        const auto expected = Expected(c.Text, c.Enter, letters);
        WaitFor([&] { return hook.Seen().size() >= expected.size(); });
        EXPECT_EQ(hook.Seen(), expected) << platform::Utf16ToUtf8(c.Text);
        // A character sent as itself rides in the scan code; keys carry their mapped one.
        const auto seen = hook.Seen();
        const auto scans = hook.Scans();
        std::u16string sent;
        for (size_t i = 0; i < seen.size(); ++i) {
            if (seen[i].Key != VK_PACKET)
                EXPECT_EQ(scans[i], MapVirtualKeyW(seen[i].Key, MAPVK_VK_TO_VSC)) << i;
            else if (!seen[i].Up)
                sent += static_cast<char16_t>(scans[i]);
        }
        if (letters == TLetters::Characters) {
            std::u16string asThemselves;
            for (char16_t ch : std::u16string(c.Text))
                if (!IsNumPadChar(ch)) asThemselves += static_cast<char16_t>(ch & ~0x20);
            EXPECT_EQ(sent, asThemselves);
        }
    }
}

// A hook and a target for the tests that press keys of their own, with Num Lock kept on.
class TypingKeyboardState : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(hook.Installed());
        ASSERT_TRUE(target.Ready());
    }
    const TLockOn numLock{VK_NUMLOCK};
    THookRecorder hook;
    TTarget target;
};

}  // namespace

TEST_F(TypingKeyboardState, CapsLockOnTypesLetterKeysWithoutShift) {
    const TLockOn caps(VK_CAPITAL);
    ASSERT_TRUE(caps.On());
    TypeAndSee(target, hook, TLetters::Plain, [](const TCase& c) { TypeChipId(c.Text, c.Enter); });
    // The locks are left as they were.
    EXPECT_TRUE(caps.On());
    EXPECT_TRUE(numLock.On());
}

TEST_F(TypingKeyboardState, LettersALayoutLacksArriveAsCharacters) {
    for (const keyboards::TLayout* layout :
         {&keyboards::Russian(), &keyboards::Ukrainian(), &keyboards::Greek()}) {
        SCOPED_TRACE(layout->Name);
        TLayoutKeyboard keyboard(*layout);
        TypeAndSee(target, hook, TLetters::Characters,
                   [&](const TCase& c) { TypeChipId(c.Text, c.Enter, SystemKeySink(), keyboard); });
    }
    // Caps Lock does nothing to characters sent as themselves.
    const TLockOn caps(VK_CAPITAL);
    TLayoutKeyboard keyboard(keyboards::Russian());
    TypeAndSee(target, hook, TLetters::Characters,
               [&](const TCase& c) { TypeChipId(c.Text, c.Enter, SystemKeySink(), keyboard); });
}

namespace {

struct THeldCase {
    WORD Key;
    bool LetGoOf;  // the user lets go of the key while typing waits; else held past the wait
};

const THeldCase kHeldCases[] = {
    {VK_LSHIFT, true},  {VK_LCONTROL, true},  {VK_LMENU, true},
    {VK_LSHIFT, false}, {VK_LCONTROL, false}, {VK_LMENU, false},
};

bool IsMask(const TSeen& e) {
    return e.Key == VK_MASK_KEY;
}

}  // namespace

TEST_F(TypingKeyboardState, HeldModifierIsLetGoOfBeforeTheNumber) {
    // Wine matches its key states to the X server's when the target first handles keys after
    // taking the focus, which would let go of a key held by an injected event: a first number
    // gets that done.
    ASSERT_TRUE(target.Focus());
    TypeChipId(u"1", false);
    ASSERT_EQ(target.WaitForText(u"1"), u"1");
    const TCase& c = kCases[0];
    for (const THeldCase& held : kHeldCases) {
        SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << held.Key
                                        << (held.LetGoOf ? " let go of" : " held"));
        ASSERT_TRUE(target.Focus());
        hook.Clear();
        THeldKey key(held.Key);
        ASSERT_TRUE(WaitFor([&] { return SystemKeyboard().IsDown(held.Key); }));
        std::thread user;
        if (held.LetGoOf)
            user = std::thread([&] {
                Sleep(200);
                key.Release();
            });
        const auto start = std::chrono::steady_clock::now();
        TypeChipId(c.Text, c.Enter);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        if (user.joinable()) user.join();
        SCOPED_TRACE(testing::Message() << "typing took " << took.count() << " ms");
        EXPECT_FALSE(SystemKeyboard().IsDown(held.Key));
        EXPECT_EQ(target.WaitForText(c.Shown), c.Shown);
        // The hook sees the key go down, masking strokes, the key go up (by the user or by the
        // typing), then the number's own events and nothing else: no modifier pressed again.
        const auto expected = Expected(c.Text, c.Enter);
        WaitFor([&] { return hook.Seen().size() >= expected.size() + 2; });
        auto seen = hook.Seen();
        // On a loaded machine the user's release may come only after typing gave up waiting.
        if (held.LetGoOf && seen.back() == TSeen{held.Key, true}) seen.pop_back();
        ASSERT_GE(seen.size(), expected.size() + 2);
        EXPECT_EQ((TSeen{held.Key, false}), seen.front());
        const std::vector<TSeen> own(seen.end() - static_cast<ptrdiff_t>(expected.size()),
                                     seen.end());
        EXPECT_EQ(own, expected);
        seen.resize(seen.size() - expected.size());
        EXPECT_EQ((TSeen{held.Key, true}), seen.back());
        for (size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_TRUE(IsMask(seen[i])) << i;
        if (held.Key == VK_LMENU) {
            EXPECT_GE(seen.size(), 4u) << "no masking stroke";
        }
    }
}
