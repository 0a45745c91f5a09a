/*
 * Builds each control as a host window of one shared class with system controls as its children.
 * The host procedure finds the C++ object through the window's user data and passes messages to
 * it; notifications from the children arrive there as WM_COMMAND, update the object's own state
 * and then run its events. Setters change that state and the child directly and call no event
 * themselves. Window creation can fail, so handles are tested before use and the state is kept
 * even without a window.
 */
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <memory>

#include "platform/ScopedWin.h"
#include "platform/StdControls.h"

namespace platform {

namespace {

// Both character types are 16 bits wide on Windows, so the units pass unchanged. The pointer is
// good only while the string lives and is not modified.
const wchar_t* W(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}
HWND H(void* handle) {
    return static_cast<HWND>(handle);
}
constexpr wchar_t kHostClass[] = L"VuzedoStdControl";

std::u16string WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    // GetWindowTextW also writes a terminating null, hence one unit more than the length; the
    // resize then cuts the string to what was really copied.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    const int got = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), length + 1);
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

// The screen's DPI, read once: the program declares itself aware of the system DPI.
int ScreenDpi() {
    static const int dpi = [] {
        const ScopedGetDC screen(nullptr);
        const int got = screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
        // Without a screen context or a usable value, design pixels are taken one to one.
        return got > 0 ? got : 96;
    }();
    return dpi;
}

// Pixels at 96 dpi as pixels of the screen.
int Px(int design) {
    // At 144 dpi a design width of 100 becomes 150.
    return MulDiv(design, ScreenDpi(), 96);
}

// The caller owns the font. A negative height asks for the character height instead of the cell
// height: 9 points at 96 dpi give -12.
HFONT MakeFont(const wchar_t* face, int points) {
    LOGFONTW lf{};
    lf.lfHeight = -MulDiv(points, ScreenDpi(), 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectW(&lf);
}

// The window's font, Tahoma 8 point, and the format group's Segoe UI 9 point; made once.
HFONT WindowFont() {
    static const ScopedFont font(MakeFont(L"Tahoma", 8));
    return font.get();
}
HFONT GroupFont() {
    static const ScopedFont font(MakeFont(L"Segoe UI", 9));
    return font.get();
}

// Messages reach the control only once its constructor has stored FHost. Those sent while
// CreateWindowExW is still running go to DefWindowProcW, so no virtual call is made into a
// half-built object. WM_NCDESTROY, and whatever comes after the destructor has cleared the user
// data, takes the same default path.
LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // The constructor passes its StdControl pointer as the creation parameter, so the cast
        // back below yields the same type.
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* control = reinterpret_cast<StdControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (control && control->Handle() == window && message != WM_NCDESTROY)
        return control->HandleMessage(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterHostClass() {
    // The static initializer runs once per process, however many controls are created.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        WNDCLASSW wc{};
        wc.lpfnWndProc = HostProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        // A class background may be a system colour index plus one in place of a brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kHostClass;
        return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
}

// A system control inside a host, placed in pixels at 96 dpi.
HWND Child(HWND host, const wchar_t* cls, const std::u16string& text, DWORD style, int x, int y,
           int w, int h, HFONT font) {
    // The children get no control id, so the handlers tell them apart by the window handle in
    // lParam.
    HWND child = CreateWindowExW(0, cls, W(text), WS_CHILD | WS_VISIBLE | style, Px(x), Px(y),
                                 Px(w), Px(h), host, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The child only borrows the font, which must outlive it; WindowFont and GroupFont keep theirs
    // in statics for that reason.
    if (child) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

// Ordinal comparison does not depend on the user's locale, and the explicit lengths make strings
// of different length unequal even after an embedded null.
bool SameNoCase(const std::u16string& a, const std::u16string& b) {
    return CompareStringOrdinal(W(a), static_cast<int>(a.size()), W(b), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

void Fire(const NotifyEvent& event, Component* sender) {
    if (event) event(sender);
}

}  // namespace

// ---- StdControl

StdControl::StdControl(Component* owner, void* parent, int id, const StdBounds& b)
    : Component(owner) {
    // The class must exist before the first host can be created.
    RegisterHostClass();
    // WS_EX_CONTROLPARENT lets Tab navigation go through the host to the control inside. For a
    // child window the menu argument carries the control id, and the last argument hands this
    // object to HostProc.
    FHost = CreateWindowExW(WS_EX_CONTROLPARENT, kHostClass, L"",
                            WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, Px(b.Left),
                            Px(b.Top), Px(b.Width), Px(b.Height), H(parent),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleW(nullptr), this);
}

StdControl::~StdControl() {
    if (FTooltip) DestroyWindow(H(FTooltip));
    if (FHost) {
        // Cleared first, so that messages sent during DestroyWindow no longer reach an object
        // whose derived part is already gone. Destroying the host also destroys the system
        // controls inside it.
        SetWindowLongPtrW(H(FHost), GWLP_USERDATA, 0);
        DestroyWindow(H(FHost));
    }
}

// The host window itself stays enabled; EnabledChanged passes the state to the system controls
// inside. Setting the same value again does nothing.
void StdControl::SetEnabled(bool value) {
    if (FEnabled == value) return;
    FEnabled = value;
    EnabledChanged();
}

// The tooltip window is made at the first hint and reused; later calls only replace the text of
// its tools.
void StdControl::SetHint(const std::u16string& hint) {
    if (!FHost) return;
    if (!FTooltip) {
        FTooltip =
            CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, H(FHost),
                            nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!FTooltip) return;
        // A maximum width makes the tip wrap long text and honour line breaks.
        SendMessageW(H(FTooltip), TTM_SETMAXTIPWIDTH, 0, 400);
        SendMessageW(H(FTooltip), TTM_SETDELAYTIME, TTDT_AUTOPOP, 6000);
    }
    // One tool for the host and one for each system control inside it.
    std::vector<HWND> windows{H(FHost)};
    // Lists direct children only, not windows nested deeper, such as the edit field of a combo
    // box.
    for (HWND c = GetWindow(H(FHost), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        windows.push_back(c);
    // The tool structure wants a writable pointer, so the hint is copied.
    std::u16string text = hint;
    for (HWND w : windows) {
        TTTOOLINFOW ti{};
        ti.cbSize = sizeof ti;
        // The tool is identified by its window handle, and the tooltip subclasses that window to
        // see the mouse itself, so nobody has to relay messages.
        ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        ti.hwnd = H(FHost);
        ti.uId = reinterpret_cast<UINT_PTR>(w);
        ti.lpszText = reinterpret_cast<wchar_t*>(text.data());
        // Removing the tool before adding it avoids a duplicate when the hint changes; at the
        // first call there is nothing to remove.
        SendMessageW(H(FTooltip), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
        SendMessageW(H(FTooltip), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
}

std::intptr_t StdControl::HandleMessage(unsigned message, std::uintptr_t wParam,
                                        std::intptr_t lParam) {
    // A child's default handling offers WM_SETCURSOR to its parent first, so this covers the
    // controls inside too. Returning TRUE stops the processing that would set their own cursor
    // again.
    if (message == WM_SETCURSOR && ScreenCursor() != TScreenCursor::crDefault) {
        ApplyScreenCursor(ScreenCursor());
        return TRUE;
    }
    if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
        // The system controls inside take the window's face colour.
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        // This is a system brush, owned by the system, so nobody deletes it.
        return reinterpret_cast<std::intptr_t>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return DefWindowProcW(H(FHost), message, wParam, lParam);
}

// ---- StdComboBox

StdComboBox::StdComboBox(Component* owner, void* parent, int id, const StdBounds& b,
                         const std::u16string& caption)
    : StdControl(owner, parent, id, b) {
    if (!FHost) return;
    SetWindowTextW(H(FHost), W(caption));
    FLabel =
        Child(H(FHost), L"Static", caption, SS_LEFT | SS_NOPREFIX, 0, 0, b.Width, 15, WindowFont());
    // For a drop-down combo box the height of 200 includes the opened list, not just the field.
    FCombo =
        Child(H(FHost), L"ComboBox", u"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
              0, 16, b.Width, 200, WindowFont());
}

// CR LF counts as one break: "a", CR LF, "b", LF, LF, "c" gives the items a, b, an empty one and
// c. A break at the very end adds no empty item.
void StdComboBox::SetItemsText(const std::u16string& text) {
    FItems.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos) end = text.size();
        FItems.push_back(text.substr(start, end - start));
        if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() &&
            text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    FItemIndex = -1;
    if (!FCombo) return;
    // Read before the reset, which clears the edit field along with the list.
    const std::u16string shown = Text();
    SendMessageW(H(FCombo), CB_RESETCONTENT, 0, 0);
    for (const auto& item : FItems)
        SendMessageW(H(FCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(item)));
    SetWindowTextW(H(FCombo), W(shown));
}

// With duplicates the first match wins.
int StdComboBox::IndexOf(const std::u16string& text) const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (SameNoCase(FItems[i], text)) return static_cast<int>(i);
    return -1;
}

void StdComboBox::SetItemIndex(int index) {
    FItemIndex = index >= 0 && index < ItemCount() ? index : -1;
    // An index of -1 makes the system drop the selection and empty the field.
    if (FCombo) SendMessageW(H(FCombo), CB_SETCURSEL, static_cast<WPARAM>(FItemIndex), 0);
}

std::u16string StdComboBox::Text() const {
    return FCombo ? WindowText(H(FCombo)) : u"";
}

void StdComboBox::SetText(const std::u16string& text) {
    FItemIndex = IndexOf(text);
    if (!FCombo) return;
    // Selecting writes the item's own spelling into the field, or empties it for -1, so the text
    // must be set afterwards. With an item "MP4", the text "mp4" selects that item and still shows
    // "mp4".
    SendMessageW(H(FCombo), CB_SETCURSEL, static_cast<WPARAM>(FItemIndex), 0);
    SetWindowTextW(H(FCombo), W(text));
}

void StdComboBox::EnabledChanged() {
    if (FCombo) EnableWindow(H(FCombo), FEnabled);
    if (FLabel) EnableWindow(H(FLabel), FEnabled);
}

std::intptr_t StdComboBox::HandleMessage(unsigned message, std::uintptr_t wParam,
                                         std::intptr_t lParam) {
    if (message == WM_COMMAND && FCombo && reinterpret_cast<HWND>(lParam) == H(FCombo)) {
        const unsigned code = HIWORD(wParam);
        if (code == CBN_SELCHANGE) {
            // The field may still hold the former text when CBN_SELCHANGE arrives, so the
            // selection is asked from the list and not looked up by Text().
            const LRESULT sel = SendMessageW(H(FCombo), CB_GETCURSEL, 0, 0);
            FItemIndex = sel >= 0 && sel < ItemCount() ? static_cast<int>(sel) : -1;
        } else if (code == CBN_EDITCHANGE) {
            // Typing an item's full text selects it in FItemIndex; anything else gives -1.
            FItemIndex = IndexOf(Text());
        } else {
            // Other notifications, such as focus changes or the list opening, run no event.
            return 0;
        }
        // FItemIndex is already up to date here, so handlers can rely on ItemIndex().
        Fire(OnEditChange, this);
        Fire(OnChange, this);
        return 0;
    }
    return StdControl::HandleMessage(message, wParam, lParam);
}

// ---- StdButton

StdButton::StdButton(Component* owner, void* parent, int id, const StdBounds& b,
                     const std::u16string& caption)
    : StdControl(owner, parent, id, b) {
    if (!FHost) return;
    SetWindowTextW(H(FHost), W(caption));
    FButton = Child(H(FHost), L"Button", caption, WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE, 0, 0,
                    b.Width, b.Height, WindowFont());
}

void StdButton::Press() {
    // Clicks and calls from code both come through here, so a disabled button runs nothing either
    // way.
    if (FEnabled) Fire(OnPress, this);
}

void StdButton::EnabledChanged() {
    if (FButton) EnableWindow(H(FButton), FEnabled);
}

std::intptr_t StdButton::HandleMessage(unsigned message, std::uintptr_t wParam,
                                       std::intptr_t lParam) {
    if (message == WM_COMMAND && FButton && reinterpret_cast<HWND>(lParam) == H(FButton)) {
        if (HIWORD(wParam) == BN_CLICKED) Press();
        return 0;
    }
    return StdControl::HandleMessage(message, wParam, lParam);
}

// ---- StdCheckBox

StdCheckBox::StdCheckBox(Component* owner, void* parent, int id, const StdBounds& b,
                         const std::u16string& caption)
    : StdControl(owner, parent, id, b) {
    if (!FHost) return;
    SetWindowTextW(H(FHost), W(caption));
    // BS_CHECKBOX does not toggle by itself: the mark changes only through SetChecked, which keeps
    // it equal to FChecked.
    FBox = Child(H(FHost), L"Button", caption, WS_TABSTOP | BS_CHECKBOX, 0, 0, b.Width, b.Height,
                 WindowFont());
}

void StdCheckBox::SetChecked(bool value) {
    FChecked = value;
    if (FBox) SendMessageW(H(FBox), BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
}

void StdCheckBox::EnabledChanged() {
    if (FBox) EnableWindow(H(FBox), FEnabled);
}

std::intptr_t StdCheckBox::HandleMessage(unsigned message, std::uintptr_t wParam,
                                         std::intptr_t lParam) {
    if (message == WM_COMMAND && FBox && reinterpret_cast<HWND>(lParam) == H(FBox)) {
        if (HIWORD(wParam) == BN_CLICKED && FEnabled) {
            // The state changes before the events, so handlers read the new value from Checked().
            // SetChecked itself runs no event.
            SetChecked(!FChecked);
            Fire(OnClick, this);
            Fire(OnChange, this);
        }
        return 0;
    }
    return StdControl::HandleMessage(message, wParam, lParam);
}

// ---- StdRadioGroup

StdRadioGroup::StdRadioGroup(Component* owner, void* parent, int id, const StdBounds& b,
                             const std::u16string& caption,
                             const std::vector<std::u16string>& items, bool segoeUi9)
    : StdControl(owner, parent, id, b) {
    if (!FHost) return;
    SetWindowTextW(H(FHost), W(caption));
    // The group box paints no background of its own: the host must paint under it.
    SetWindowLongPtrW(
        H(FHost), GWL_STYLE,
        GetWindowLongPtrW(H(FHost), GWL_STYLE) & ~static_cast<LONG_PTR>(WS_CLIPCHILDREN));
    HFONT font = segoeUi9 ? GroupFont() : WindowFont();
    FGroup = Child(H(FHost), L"Button", caption, BS_GROUPBOX, 0, 0, b.Width, b.Height, font);
    const int top = 18;
    // Rows share what is left below the heading and above a margin of 4: a height of 100 with four
    // items gives (100 - 18 - 4) / 4 = 19, with tops at 18, 37, 56 and 75. The test for no items
    // avoids a division by zero.
    const int row = items.empty() ? 0 : (b.Height - top - 4) / static_cast<int>(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        // A button that could not be created is stored as null, so positions in FButtons still
        // match the items. BS_RADIOBUTTON leaves the checking to SetItemIndex.
        FButtons.push_back(Child(H(FHost), L"Button", items[i], WS_TABSTOP | BS_RADIOBUTTON, 10,
                                 top + static_cast<int>(i) * row, b.Width - 20, row, font));
    }
}

void StdRadioGroup::SetItemIndex(int index) {
    FItemIndex = index >= 0 && index < ItemCount() ? index : -1;
    // Each button is set, not just the new one, because these buttons do not clear one another.
    for (size_t i = 0; i < FButtons.size(); ++i)
        if (FButtons[i])
            SendMessageW(H(FButtons[i]), BM_SETCHECK,
                         static_cast<int>(i) == FItemIndex ? BST_CHECKED : BST_UNCHECKED, 0);
}

void StdRadioGroup::EnabledChanged() {
    if (FGroup) EnableWindow(H(FGroup), FEnabled);
    for (void* b : FButtons)
        if (b) EnableWindow(H(b), FEnabled);
}

std::intptr_t StdRadioGroup::HandleMessage(unsigned message, std::uintptr_t wParam,
                                           std::intptr_t lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        for (size_t i = 0; i < FButtons.size(); ++i) {
            if (FButtons[i] != reinterpret_cast<void*>(lParam) || !FEnabled) continue;
            // Compared before SetItemIndex overwrites the old index. Clicking the item already
            // chosen therefore runs OnClick but not OnChange.
            const bool changed = static_cast<int>(i) != FItemIndex;
            SetItemIndex(static_cast<int>(i));
            Fire(OnClick, this);
            if (changed) Fire(OnChange, this);
            return 0;
        }
    }
    return StdControl::HandleMessage(message, wParam, lParam);
}

// ---- StdLabel

StdLabel::StdLabel(Component* owner, void* parent, int id, const StdBounds& b,
                   StdAlignment alignment)
    : StdControl(owner, parent, id, b) {
    if (!FHost) return;
    const DWORD align = alignment == StdAlignment::Center ? SS_CENTER : SS_LEFT;
    // SS_NOTIFY is what makes a static control report clicks; SS_NOPREFIX shows an ampersand as it
    // is instead of underlining the next letter.
    FStatic = Child(H(FHost), L"Static", u"", align | SS_NOTIFY | SS_NOPREFIX | SS_ENDELLIPSIS, 0,
                    0, b.Width, b.Height, WindowFont());
}

std::u16string StdLabel::PlainText() const {
    return MarkupToPlainText(FCaption);
}

void StdLabel::SetCaption(const std::u16string& caption) {
    FCaption = caption;
    // The link is taken from the marked-up caption, since the plain text no longer contains it. It
    // is empty when there is none, which turns off both the click and the hand pointer.
    FLink = FirstLinkOfMarkup(caption);
    const std::u16string plain = PlainText();
    // The host carries the shown text too, so it can be read through the label's control id.
    if (FHost) SetWindowTextW(H(FHost), W(plain));
    if (FStatic) SetWindowTextW(H(FStatic), W(plain));
}

std::intptr_t StdLabel::HandleMessage(unsigned message, std::uintptr_t wParam,
                                      std::intptr_t lParam) {
    if (message == WM_COMMAND && FStatic && reinterpret_cast<HWND>(lParam) == H(FStatic)) {
        if (HIWORD(wParam) == STN_CLICKED && !FLink.empty())
            ShellExecuteW(nullptr, L"open", W(FLink), nullptr, nullptr, SW_SHOWNORMAL);
        return 0;
    }
    // The hand appears over a label with a link only while no application-wide cursor is set;
    // otherwise the base class applies that one.
    if (message == WM_SETCURSOR && !FLink.empty() && ScreenCursor() == TScreenCursor::crDefault) {
        ApplyScreenCursor(TScreenCursor::crHandPoint);
        return TRUE;
    }
    return StdControl::HandleMessage(message, wParam, lParam);
}

}  // namespace platform
