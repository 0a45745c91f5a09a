// The foreground tests against real windows: captions, desktop-like windows, a hung window.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "app/uForeground.h"
#include "platform/ScopedWin.h"

using namespace app;

namespace {

// Checks the condition first, then pumps this thread's messages and sleeps 20 ms between tries. A
// window only handles messages on the thread that made it, so waiting without the pump could keep
// the awaited change from happening. After about 30 seconds it gives up and returns false.
bool WaitFor(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(20);
    }
    return true;
}

void RegisterClassNamed(const wchar_t* name) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = name;
    RegisterClassW(&wc);  // a second registration fails harmlessly
}

// The returned owner destroys the window at the end of the caller's scope. That has to happen on
// the creating thread, since Windows refuses DestroyWindow from another one. The result is empty
// if creation failed.
platform::ScopedWindow TopLevel(const wchar_t* caption,
                                const wchar_t* className = L"VuzedoForegroundTest") {
    RegisterClassNamed(className);
    return platform::ScopedWindow(
        CreateWindowExW(0, className, caption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
}

// Returns a bare handle because Windows destroys child windows along with their parent. Calls can
// be nested: the inner call's window becomes the parent of the outer one.
HWND Child(HWND parent, const wchar_t* className) {
    RegisterClassNamed(className);
    return CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// Windows may refuse or delay a foreground change, so the request is repeated until
// GetForegroundWindow confirms it.
bool MakeForeground(HWND window) {
    return WaitFor([&] {
        if (GetForegroundWindow() != window) SetForegroundWindow(window);
        return GetForegroundWindow() == window;
    });
}

// Stops before the version number, so it matches a caption with "2012.5.3" or another version
// after it.
const std::u16string kClient = u"Zuvero - Informační centrum HKZ (ver.:";
// Includes the whole version, so "Dedovo zadav" alone does not match.
const std::u16string kTitle = u"Dedovo zadav ver.: 2013.1.10";

}  // namespace

TEST(Foreground, CaptionContainsTextAnywhere) {
    const struct {
        const wchar_t* Caption;
        const std::u16string& Text;
        bool Contains;
    } cases[] = {
        {L"Zuvero - Informační centrum HKZ (ver.: 2012.5.3)", kClient, true},
        {L"Výpůjčky: Zuvero - Informační centrum HKZ (ver.: 2012.5.3) - pult 2", kClient, true},
        {L"zuvero - informační centrum hkz (ver.: 2012.5.3)", kClient, false},
        {L"Zuvero - Informacni centrum HKZ (ver.: 2012.5.3)", kClient, false},
        {L"Dedovo zadav ver.: 2013.1.10", kTitle, true},
        {L"Dedovo zadav", kTitle, false},
        {L"Poznámkový blok", kTitle, false},
        {L"", kClient, false},
    };
    for (const auto& c : cases) {
        platform::ScopedWindow window = TopLevel(c.Caption);
        ASSERT_TRUE(window);
        ASSERT_TRUE(MakeForeground(window.Get()));
        EXPECT_EQ(ForegroundCaptionContains(c.Text), c.Contains);
    }
}

TEST(Foreground, EmptyTextIsNeverContained) {
    platform::ScopedWindow window = TopLevel(L"anything");
    ASSERT_TRUE(MakeForeground(window.Get()));
    EXPECT_FALSE(ForegroundCaptionContains(u""));
}

TEST(Foreground, LongCaptionIsReadUpToItsLimit) {
    std::wstring caption(5000, L'x');
    caption.replace(4000, 6, L"needle");
    caption.replace(4094, 6, L"beyond");  // only 4095 characters are asked for
    platform::ScopedWindow window = TopLevel(caption.c_str());
    ASSERT_TRUE(MakeForeground(window.Get()));
    EXPECT_TRUE(ForegroundCaptionContains(u"needle"));
    EXPECT_FALSE(ForegroundCaptionContains(u"beyond"));
}

TEST(Foreground, DesktopViewDirectlyOrThroughWorkerWindows) {
    struct TCase {
        const char* Name;
        std::function<void(HWND)> Build;
        bool Desktop;
    };
    const TCase cases[] = {
        {"view child", [](HWND t) { Child(t, L"SHELLDLL_DefView"); }, true},
        {"through WorkerW", [](HWND t) { Child(Child(t, L"WorkerW"), L"SHELLDLL_DefView"); }, true},
        {"through two WorkerW",
         [](HWND t) { Child(Child(Child(t, L"WorkerW"), L"WorkerW"), L"SHELLDLL_DefView"); }, true},
        {"view deeper under another class",
         [](HWND t) { Child(Child(t, L"VuzedoPanel"), L"SHELLDLL_DefView"); }, false},
        {"only the first WorkerW is followed",
         [](HWND t) {
             Child(t, L"WorkerW");
             Child(Child(t, L"WorkerW"), L"SHELLDLL_DefView");
         },
         false},
        {"no children", [](HWND) {}, false},
    };
    for (const auto& c : cases) {
        platform::ScopedWindow window = TopLevel(L"Program Manager", L"VuzedoProgman");
        ASSERT_TRUE(window);
        c.Build(window.Get());
        EXPECT_EQ(HasDesktopView(window.Get()), c.Desktop) << c.Name;
        ASSERT_TRUE(MakeForeground(window.Get()));
        EXPECT_EQ(IsDesktopForeground(), c.Desktop) << c.Name;
    }
    EXPECT_FALSE(HasDesktopView(nullptr));
}

TEST(Foreground, HungWindowCountsAsEmptyCaption) {
    const platform::ScopedKernelHandle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const platform::ScopedKernelHandle hung(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HWND window = nullptr;
    std::thread owner([&] {
        platform::ScopedWindow own = TopLevel(L"Zuvero - Informační centrum HKZ (ver.: hung)");
        window = own.Get();
        MakeForeground(own.Get());
        SetEvent(hung.Get());
        // Stops answering messages until the test is done.
        WaitForSingleObject(release.Get(), INFINITE);
    });
    WaitForSingleObject(hung.Get(), INFINITE);
    EXPECT_EQ(GetForegroundWindow(), window);
    // Returns (after the short bounded wait) instead of waiting for the window.
    EXPECT_FALSE(ForegroundCaptionContains(kClient));
    EXPECT_FALSE(ForegroundCaptionContains(kTitle));
    SetEvent(release.Get());
    owner.join();
}
