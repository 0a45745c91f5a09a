/*
 * Runs the toolkit's hint window on Win32. ActivateHint measures the hint with CalcHintRect, then
 * ActivateHintRect places, animates and shows the window, and Impl::Proc paints it through
 * PaintTo. They share the text object: CalcHintRect loads it and PaintTo draws whatever it holds,
 * so measuring has to come before showing. The window is created at the first showing and is only
 * hidden between hints. InitializeZuHint hands the platform a factory for this class.
 */
#include <windows.h>

#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/ScopeExit.h"
#include "platform/ScopedWin.h"
#include "toolkit/base/ZuCore.h"
#include "toolkit/controls/ZuHint.h"
#include "toolkit/core/ZuTextEnvironment.h"
#include "toolkit/core/ZuWinControl.h"
#include "toolkit/core/ZuWinControlCaption.h"
#include "toolkit/htmltext/HTMLTextString.h"

namespace zu {

namespace {

bool gInstalled = false;

constexpr wchar_t kClassName[] = L"TZuHintWindow";

// The screen's hint font as the toolkit repairs every font.
platform::FontSpec HintFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    platform::FontSpec font;
    // When the call fails, the font keeps its default name and height and still gets the colour
    // and the repair.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        font.Name = reinterpret_cast<const char16_t*>(metrics.lfStatusFont.lfFaceName);
        font.Height = metrics.lfStatusFont.lfHeight;
    }
    font.FontColor = platform::SystemColor(COLOR_INFOTEXT);
    GetCore().RepairFont(font);
    return font;
}

using AnimateWindowFn = BOOL(WINAPI*)(HWND, DWORD, DWORD);

// The system's window animation, where it has one.
AnimateWindowFn WindowAnimation() {
    // Looked up once and kept. The result is null where user32.dll has no such function, so a
    // caller has to check it before use.
    static const auto animate = reinterpret_cast<AnimateWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AnimateWindow")));
    return animate;
}

bool TooltipAnimationOn(bool& fade) {
    // Both start as FALSE, so a setting the system can't report counts as off.
    BOOL tooltip = FALSE, fading = FALSE;
    SystemParametersInfoW(SPI_GETTOOLTIPANIMATION, 0, &tooltip, 0);
    SystemParametersInfoW(SPI_GETTOOLTIPFADE, 0, &fading, 0);
    fade = fading != FALSE;
    return tooltip != FALSE;
}

}  // namespace

struct TZuHintWindow::Impl {
    platform::ScopedWindow window;
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        // Null until WM_NCCREATE has stored the pointer below, and windows get messages even
        // before that one; hence the tests of self further down.
        auto* self = reinterpret_cast<TZuHintWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (msg == WM_NCCREATE) {
            const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        }
        // Lets the mouse through to the window of the same thread underneath, so the hint doesn't
        // get in the way of the control it describes.
        if (msg == WM_NCHITTEST) return HTTRANSPARENT;
        // ActivateHintRect sets the text too, but with FActivating on, and has its own rectangle;
        // only a text set from elsewhere makes the window resize itself.
        if (msg == WM_SETTEXT && self && !self->FActivating) {
            const LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
            platform::Guarded(
                [&] { self->TextChanged(reinterpret_cast<const char16_t*>(lParam)); });
            return result;
        }
        if (msg == WM_PAINT && self) {
            platform::Guarded([&] {
                const platform::ScopedPaint paint(hwnd);
                platform::Canvas canvas(paint.Get());
                self->PaintTo(canvas);
            });
            return 0;
        }
        // PaintTo fills the whole client area, so erasing it first would only add flicker.
        if (msg == WM_ERASEBKGND) return 1;
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
};

TZuHintWindow::TZuHintWindow() : FImpl(std::make_unique<Impl>()) {
    FList1 = std::make_unique<TZuTextImageList>();
    FList2 = std::make_unique<TZuTextImageList>();
    UseMode(false);
}

TZuHintWindow::~TZuHintWindow() = default;

// Keeps the text object when it is already of the right kind. Otherwise the old one passes its
// state to the new one through AssignTo, which has to happen before it is replaced. The hot link
// is dropped either way, as it belongs to the previous hint.
void TZuHintWindow::UseMode(bool html) {
    FHotURL.clear();
    const bool isHtml =
        FOldCaptionText && dynamic_cast<htmltext::THTMLString*>(FOldCaptionText.get());
    if (FOldCaptionText && isHtml == html) return;
    const htmltext::THTMLTextArgs args{.wordWrap = true, .rippleColor = platform::clNone};
    std::unique_ptr<htmltext::THTMLTextString> text;
    if (html)
        text = std::make_unique<htmltext::THTMLString>(args);
    else
        text = std::make_unique<htmltext::TTextString>(args);
    if (FOldCaptionText) FOldCaptionText->AssignTo(*text);
    FOldCaptionText = std::move(text);
}

platform::Rect TZuHintWindow::CalcHintRect(int MaxWidth, const std::u16string& aHint) {
    uint64_t identity = 0;
    // A hint of 8 characters or fewer is taken as it stands: identity stays 0, there is no owner,
    // and the text is shown plain without image lists.
    const std::u16string visible = aHint.size() > 8 ? SplitHintOwnerTag(aHint, identity) : aHint;
    TZuBaseControl* owner = identity ? TZuBaseControl::FromHintOwnerTag(aHint) : nullptr;
    UseMode(owner && owner->ShowHintInHTMLMode());
    FList1->SetList(owner ? owner->ShowHintWithImageList1() : nullptr);
    FList2->SetList(owner ? owner->ShowHintWithImageList2() : nullptr);
    htmltext::THTMLTextString& text = *FOldCaptionText;
    text.SetImageList(owner ? FList1.get() : nullptr);
    text.SetImageList2(owner ? FList2.get() : nullptr);
    text.SetValue(visible);
    const platform::FontSpec font = HintFont();
    SetInitialFont(text, font.Name, font.Height, font.FontColor, font.Style);
    // At most 80 average characters wide: at 6 pixels each that is 480, which a MaxWidth of 400
    // cuts to 400 and a negative one leaves alone.
    int limit = 80 * std::max(1, text.InitStyle()->TextMetric().AveCharWidth);
    if (MaxWidth >= 0) limit = std::min(limit, MaxWidth);
    text.SetPaintRect({2, 2, limit + 2, 2});
    platform::Rect needed = text.NeededRect();
    // The second pass lays the text out again in just the width the first one needed, and the
    // result becomes the rectangle it is painted in.
    text.SetPaintRect({needed.left, needed.top, needed.right, needed.top});
    needed = text.NeededRect();
    text.SetPaintRect(needed);
    return {0, 0, needed.right + 4, needed.bottom};
}

void TZuHintWindow::CreateWindowOnce() {
    if (FImpl->window) return;
    // The window class is registered once for the process, however many hint windows are made.
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_SAVEBITS | CS_DROPSHADOW;
        wc.lpfnWndProc = &Impl::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    // Passing this lets WM_NCCREATE tie the window to its object. WS_EX_NOACTIVATE keeps a hint
    // from taking activation from the window in use.
    FImpl->window.Reset(CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE,
                                        kClassName, L"", WS_POPUP | WS_BORDER, 0, 0, 0, 0, nullptr,
                                        nullptr, GetModuleHandleW(nullptr), this));
}

void TZuHintWindow::ActivateHintRect(platform::Rect Rect, const std::u16string& aHint) {
    FActivating = true;
    // Runs on every way out, even when no window could be made. The time is taken at the end, so
    // the next call measures the pause since this one finished.
    const platform::ScopeExit done([this] {
        FLastActive = GetTickCount();
        FActivating = false;
    });
    CreateWindowOnce();
    HWND hwnd = FImpl->window.Get();
    if (!hwnd) return;
    SetWindowTextW(hwnd, reinterpret_cast<const wchar_t*>(aHint.c_str()));
    // Room for the border and a margin below the text: text from 2 to 17 gets a window 21 high, 19
    // inside one-pixel borders.
    Rect.bottom += 4;
    POINT cursor{};
    GetCursorPos(&cursor);
    // One pixel at the top left corner picks the monitor, so a hint reaching across two monitors
    // goes by where it starts.
    const RECT asked{Rect.left, Rect.top, Rect.left + 1, Rect.top + 1};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromRect(&asked, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& m = monitor.rcMonitor;
        Rect = PlaceHintRect(Rect, {m.left, m.top, m.right, m.bottom}, {cursor.x, cursor.y});
    } else {
        Rect = {Rect.left - 1, Rect.top - 1, Rect.right - 1, Rect.bottom - 1};
    }
    SetWindowPos(hwnd, HWND_TOPMOST, Rect.left, Rect.top, Rect.Width(), Rect.Height(),
                 SWP_NOACTIVATE);
    bool fade = false;
    const AnimateWindowFn animation = WindowAnimation();
    FLastAnimation = 0;
    // The unsigned difference stays right when the tick count wraps around. The length is that of
    // the whole hint, with any owner tag.
    if (HintAnimates(GetTickCount() - FLastActive, aHint.size(),
                     animation && TooltipAnimationOn(fade))) {
        // Fading wins over sliding. Otherwise the hint slides up when the cursor is below its top
        // edge, and down when it isn't.
        FLastAnimation =
            fade ? AW_BLEND : (cursor.y > Rect.top ? AW_VER_NEGATIVE : AW_VER_POSITIVE) | AW_SLIDE;
        animation(hwnd, 100, FLastAnimation);
    }
    // Owned by the application's window, so that it goes with the application.
    platform::App().Initialize();
    SetWindowLongPtrW(hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(platform::App().Handle()));
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
}

void TZuHintWindow::TextChanged(const std::u16string& text) {
    HWND hwnd = FImpl->window.Get();
    if (!hwnd) return;
    // Called for more than the size: it also loads the new text into the text object, which the
    // repaint then draws.
    const platform::Rect r = CalcHintRect(-1, text);
    SetWindowPos(hwnd, nullptr, 0, 0, r.Width(), r.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void TZuHintWindow::ActivateHint(const platform::HintInfo& info) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    platform::Rect r = CalcHintRect(work.right - work.left, info.Text);
    // CalcHintRect answers at (0, 0), so only its size is used: 106 by 17 at position (300, 200)
    // becomes 300, 200, 406, 217.
    r = {info.ScreenPos.X, info.ScreenPos.Y, info.ScreenPos.X + r.Width(),
         info.ScreenPos.Y + r.Height()};
    ActivateHintRect(r, info.Text);
}

void TZuHintWindow::ReleaseHint() {
    if (FImpl->window) ShowWindow(FImpl->window.Get(), SW_HIDE);
}

bool TZuHintWindow::Showing() const {
    return FImpl->window && IsWindowVisible(FImpl->window.Get());
}

platform::WindowHandle TZuHintWindow::Handle() const {
    return FImpl->window.Get();
}

void TZuHintWindow::PaintTo(platform::Canvas& canvas) {
    RECT client{};
    if (FImpl->window) GetClientRect(FImpl->window.Get(), &client);
    const platform::Rect all{client.left, client.top, client.right, client.bottom};
    canvas.SetBrush(platform::SystemColor(COLOR_INFOBK));
    canvas.FillRect(all);
    if (!FOldCaptionText) return;
    TZuTextCanvas text(canvas);
    FOldCaptionText->Paint(text, true, platform::clNone, platform::clNone, platform::clNone,
                           platform::clNone, shmNone, TShiftOutline(), {-1, -1}, FHotURL);
}

void InitializeZuHint() {
    gInstalled = true;
    platform::SetHintWindowClass([] { return std::make_unique<TZuHintWindow>(); });
}

void RestoreOriginalHint() {
    // Without this check, a call before any installation would clear a hint window class set by
    // other code.
    if (!gInstalled) return;
    gInstalled = false;
    platform::SetHintWindowClass({});
}

bool IsZuHintInitialized() {
    return gInstalled;
}

}  // namespace zu
