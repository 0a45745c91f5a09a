// The accessible object of a toolkit control: an IAccessible (MSAA, which screen readers and UI
// Automation's bridge read) handed out for WM_GETOBJECT. It keeps only the control's window and
// looks the control up on every call, so a tool that holds it past the control's end is told the
// object is gone instead of reaching a dead control.

#include <windows.h>
// windows.h first
#include <oleacc.h>

#include <memory>

#include "toolkit/core/ZuAccessible.h"
#include "toolkit/core/ZuWinControl.h"
#include "toolkit/core/ZuWinControlCaption.h"

namespace zu {

namespace {

// mingw's import library gives a wrong address for IID_IAccessible, so it is spelled out here.
constexpr IID kIidAccessible = {
    0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// The message a control posts itself to do its default action outside the tool's call.
UINT DefaultActionMessage() {
    // A registered message has the same number for this name throughout the session and lies
    // outside the WM_USER and WM_APP ranges, so it cannot collide with a control's private
    // messages. The static asks the system once.
    static const UINT message = RegisterWindowMessageW(L"ZuAccessibleDefaultAction");
    return message;
}

// The message a window posts itself to announce its changes later.
UINT AnnounceMessage() {
    static const UINT message = RegisterWindowMessageW(L"ZuAccessibleAnnounce");
    return message;
}

// The switch has no default case, so a compiler can warn when a new role lacks its line; the
// return at the end covers values outside the enumeration.
LONG RoleOf(TZuAccRole role) {
    switch (role) {
        case TZuAccRole::Client:
            return ROLE_SYSTEM_CLIENT;
        case TZuAccRole::Pane:
            return ROLE_SYSTEM_PANE;
        case TZuAccRole::PushButton:
            return ROLE_SYSTEM_PUSHBUTTON;
        case TZuAccRole::CheckButton:
            return ROLE_SYSTEM_CHECKBUTTON;
        case TZuAccRole::RadioButton:
            return ROLE_SYSTEM_RADIOBUTTON;
        case TZuAccRole::ComboBox:
            return ROLE_SYSTEM_COMBOBOX;
        case TZuAccRole::List:
            return ROLE_SYSTEM_LIST;
        case TZuAccRole::ListItem:
            return ROLE_SYSTEM_LISTITEM;
        case TZuAccRole::StaticText:
            return ROLE_SYSTEM_STATICTEXT;
        case TZuAccRole::Link:
            return ROLE_SYSTEM_LINK;
        case TZuAccRole::Grouping:
            return ROLE_SYSTEM_GROUPING;
        case TZuAccRole::Graphic:
            return ROLE_SYSTEM_GRAPHIC;
        case TZuAccRole::MenuPopup:
            return ROLE_SYSTEM_MENUPOPUP;
        case TZuAccRole::MenuItem:
            return ROLE_SYSTEM_MENUITEM;
        case TZuAccRole::Separator:
            return ROLE_SYSTEM_SEPARATOR;
        case TZuAccRole::Text:
            return ROLE_SYSTEM_TEXT;
    }
    return ROLE_SYSTEM_CLIENT;
}

// Translates the toolkit's bits one by one, since the two sets number them differently: assFocused
// | assFocusable (2 | 4) becomes STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE. No bits give 0,
// the normal state.
LONG StateOf(TZuAccStates s) {
    struct Bit {
        TZuAccStateBit Own;
        LONG System;
    };
    // A bit added to TZuAccStateBit needs a row here, or it is dropped without notice.
    static constexpr Bit kBits[] = {{assUnavailable, STATE_SYSTEM_UNAVAILABLE},
                                    {assFocused, STATE_SYSTEM_FOCUSED},
                                    {assFocusable, STATE_SYSTEM_FOCUSABLE},
                                    {assChecked, STATE_SYSTEM_CHECKED},
                                    {assMixed, STATE_SYSTEM_MIXED},
                                    {assReadOnly, STATE_SYSTEM_READONLY},
                                    {assHot, STATE_SYSTEM_HOTTRACKED},
                                    {assExpanded, STATE_SYSTEM_EXPANDED},
                                    {assCollapsed, STATE_SYSTEM_COLLAPSED},
                                    {assInvisible, STATE_SYSTEM_INVISIBLE},
                                    {assSelected, STATE_SYSTEM_SELECTED},
                                    {assSelectable, STATE_SYSTEM_SELECTABLE},
                                    {assPressed, STATE_SYSTEM_PRESSED},
                                    {assHasPopup, STATE_SYSTEM_HASPOPUP},
                                    {assLinked, STATE_SYSTEM_LINKED},
                                    {assDefault, STATE_SYSTEM_DEFAULT}};
    LONG out = 0;
    for (const Bit& bit : kBits)
        if (s & bit.Own) out |= bit.System;
    return out;
}

// Hands out a newly allocated BSTR that the caller must free. An empty text gives a null string
// with S_FALSE, the usual MSAA answer for a property without a value.
HRESULT GiveText(const std::u16string& text, BSTR* out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (text.empty()) return S_FALSE;
    *out = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                             static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Answers a tool's questions about one window. The property methods share a path: check and reset
// the output, find the source anew, turn the child number into an item with ItemOf, and fill a
// fresh TZuAccessibleInfo through Describe. Child numbers are one higher than item indexes,
// because 0 (CHILDID_SELF) means the object itself: item 0 is child 1. Nothing is cached between
// calls, so the answers follow the control's present state.
class TZuAccessibleObject final : public IAccessible {
public:
    explicit TZuAccessibleObject(HWND window) : FWindow(window) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
            IsEqualIID(riid, kIidAccessible)) {
            *out = static_cast<IAccessible*>(this);
            // The pointer handed out carries a reference of its own, which the caller releases.
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&FRefs); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local, because FRefs is gone once the object has deleted itself.
        const LONG refs = InterlockedDecrement(&FRefs);
        if (refs == 0) delete this;
        return refs;
    }

    // IDispatch: assistive tools use the vtable; there is no type library.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        // The parent of the client object is the system's standard object for the same window, its
        // frame, not the parent control.
        if (!parent) return E_INVALIDARG;
        *parent = nullptr;
        if (!Source()) return RPC_E_DISCONNECTED;
        return CreateStdAccessibleObject(FWindow, OBJID_WINDOW, IID_IDispatch,
                                         reinterpret_cast<void**>(parent));
    }
    // Children: the items of the source, or else the child windows.
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!count) return E_INVALIDARG;
        *count = 0;
        return Safely([&]() -> HRESULT {
            TZuAccessibleSource* source = Source();
            if (!source) return RPC_E_DISCONNECTED;
            *count = ChildCount(*source);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        return Safely([&]() -> HRESULT {
            TZuAccessibleSource* source = Source();
            if (!source) return RPC_E_DISCONNECTED;
            // Only numbered children are accepted: 0 would be the object itself, which is no child
            // of its own.
            if (child.vt != VT_I4 || child.lVal < 1) return E_INVALIDARG;
            return ChildObject(*source, child.lVal, out);
        });
    }
    // The text properties differ only in the field they read, so each passes Text a pointer to
    // that member.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        return Text(child, out, &TZuAccessibleInfo::Name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        return Text(child, out, &TZuAccessibleInfo::Value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        return Text(child, out, &TZuAccessibleInfo::Description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        // The lambda picks the value out of the description; Number does the checks and fills the
        // VARIANT.
        return Number(child, out, [](const TZuAccessibleInfo& i) { return RoleOf(i.Role); });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        return Number(child, out, [](const TZuAccessibleInfo& i) { return StateOf(i.State); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* out) override {
        if (out) *out = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
        if (file) *file = nullptr;
        if (topic) *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        return Text(child, out, &TZuAccessibleInfo::KeyboardShortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
        if (!out) return E_INVALIDARG;
        VariantInit(out);
        return Safely([&]() -> HRESULT {
            TZuAccessibleSource* source = Source();
            if (!source) return RPC_E_DISCONNECTED;
            // A focused item is reported even when the keyboard focus is in another window.
            // Without one the object answers for itself if its window has the focus, and otherwise
            // leaves the VARIANT empty with S_FALSE.
            const int item = source->AccessibleFocusedItem();
            if (item < 0 && GetFocus() != FWindow) return S_FALSE;
            out->vt = VT_I4;
            // Item 2 is reported as child 3.
            out->lVal = item >= 0 ? item + 1 : CHILDID_SELF;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
        if (out) VariantInit(out);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        return Text(child, out, &TZuAccessibleInfo::DefaultAction);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        if (!left || !top || !width || !height) return E_INVALIDARG;
        *left = *top = *width = *height = 0;
        return Safely([&]() -> HRESULT {
            TZuAccessibleSource* source = Source();
            if (!source) return RPC_E_DISCONNECTED;
            const int item = ItemOf(*source, child);
            if (item == kBadChild) return E_INVALIDARG;
            // MSAA wants a position and a size in screen coordinates, so the rectangle's right and
            // bottom edges are turned into width and height below.
            const platform::Rect r =
                item >= 0 ? source->AccessibleItemBounds(item) : ClientOnScreen();
            *left = r.left;
            *top = r.top;
            *width = r.right - r.left;
            *height = r.bottom - r.top;
            return S_OK;
        });
    }
    // The logical directions among the children: the first and last from the object itself,
    // the next and previous from a child.
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* out) override {
        if (!out) return E_INVALIDARG;
        VariantInit(out);
        return Safely([&]() -> HRESULT {
            TZuAccessibleSource* source = Source();
            if (!source) return RPC_E_DISCONNECTED;
            if (start.vt != VT_I4 || start.lVal < 0) return E_INVALIDARG;
            const LONG count = ChildCount(*source);
            if (start.lVal > count) return E_INVALIDARG;
            const LONG to = NavigationTarget(direction, start.lVal, count);
            // Stepping off either end is no error, just no result: with 3 children, next from 3
            // gives 4 and previous from 1 gives 0, and both end here. So do directions that
            // NavigationTarget does not know.
            if (to < 1 || to > count) return S_FALSE;
            return GiveChild(*source, to, out);
        });
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* out) override {
        if (!out) return E_INVALIDARG;
        VariantInit(out);
        return Safely([&]() -> HRESULT {
            TZuAccessibleSource* source = Source();
            if (!source) return RPC_E_DISCONNECTED;
            const platform::Rect r = ClientOnScreen();
            // The right and bottom edges lie outside, so adjoining rectangles never both claim a
            // point.
            if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) return S_FALSE;
            // Stays at the object itself unless an item holds the point. The loop does not stop at
            // the first match, so of overlapping items the last one is reported.
            LONG hit = CHILDID_SELF;
            for (int i = 0, n = source->AccessibleItemCount(); i < n; ++i) {
                const platform::Rect b = source->AccessibleItemBounds(i);
                if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) hit = i + 1;
            }
            return GiveChild(*source, hit, out);
        });
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return Safely([&]() -> HRESULT {
            TZuAccessibleSource* source = Source();
            if (!source) return RPC_E_DISCONNECTED;
            const int item = ItemOf(*source, child);
            if (item == kBadChild) return E_INVALIDARG;
            // Asked before posting, so that a tool learns at once that there is nothing to do.
            // S_OK below means only that the action was posted, not that it has run.
            if (Describe(*source, item).DefaultAction.empty()) return DISP_E_MEMBERNOTFOUND;
            // WPARAM carries the child number, 0 for the control itself and 1 for item 0;
            // AnswerAccessibleMessage subtracts the 1 again.
            return PostMessageW(FWindow, DefaultActionMessage(), static_cast<WPARAM>(item + 1), 0)
                       ? S_OK
                       : E_FAIL;
        });
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Must differ from -1, which ItemOf returns for the object itself.
    static constexpr int kBadChild = -2;

    // Looks the control up from its window at each call. The result is null when the window is
    // gone or its object is no accessible source, and callers then answer RPC_E_DISCONNECTED. The
    // pointer must not be kept beyond the call.
    TZuAccessibleSource* Source() const {
        if (!IsWindow(FWindow)) return nullptr;
        return dynamic_cast<TZuAccessibleSource*>(platform::Window::FromHandle(FWindow));
    }
    // The items of the source, or else the child windows.
    LONG ChildCount(const TZuAccessibleSource& source) const {
        LONG count = source.AccessibleItemCount();
        // Child windows count only when the source has no items, and ChildObject makes the same
        // choice, so that a child number means the same thing in both.
        if (count == 0)
            for (HWND c = GetWindow(FWindow, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++count;
        return count;
    }
    // Child `child` (1, 2, ...) as an object of its own: S_FALSE for an item that is a simple
    // element of this object.
    HRESULT ChildObject(const TZuAccessibleSource& source, LONG child, IDispatch** out) const {
        if (source.AccessibleItemCount() > 0) {
            if (child > source.AccessibleItemCount()) return E_INVALIDARG;
            const HWND window = source.AccessibleItemWindow(static_cast<int>(child - 1));
            // An item without a window, or whose window is hidden, stays a simple element: S_FALSE
            // tells the tool to go on asking this object with the child number.
            if (!window || !IsWindowVisible(window)) return S_FALSE;
            return AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                              IID_IDispatch, reinterpret_cast<void**>(out));
        }
        HWND c = GetWindow(FWindow, GW_CHILD);
        // Takes child - 1 steps along the siblings, so child 1 is the first window. Running out of
        // windows leaves c null, which the next line reports as a bad number.
        for (LONG i = 1; c && i < child; ++i) c = GetWindow(c, GW_HWNDNEXT);
        if (!c) return E_INVALIDARG;
        return AccessibleObjectFromWindow(c, OBJID_WINDOW, IID_IDispatch,
                                          reinterpret_cast<void**>(out));
    }
    // A child as a tool is given it: its own object, or its number when it has none.
    HRESULT GiveChild(const TZuAccessibleSource& source, LONG child, VARIANT* out) const {
        IDispatch* object = nullptr;
        // S_FALSE is a success code, so the object itself and simple elements pass the FAILED test
        // and are given as numbers.
        const HRESULT hr = child == CHILDID_SELF ? S_FALSE : ChildObject(source, child, &object);
        if (FAILED(hr)) return hr;
        // The reference obtained from ChildObject passes into the VARIANT, and the receiver
        // releases it by clearing that.
        if (object) {
            out->vt = VT_DISPATCH;
            out->pdispVal = object;
        } else {
            out->vt = VT_I4;
            out->lVal = child;
        }
        return S_OK;
    }
    // The child a logical direction leads to from `from` (CHILDID_SELF or a child), 0 for none.
    static LONG NavigationTarget(LONG direction, LONG from, LONG count) {
        // First and last child make sense only from the object itself. An empty object yields 0
        // for both, which accNavigate turns into S_FALSE.
        if (from == CHILDID_SELF) {
            if (direction == NAVDIR_FIRSTCHILD) return count > 0 ? 1 : 0;
            if (direction == NAVDIR_LASTCHILD) return count;
            return 0;
        }
        if (direction == NAVDIR_NEXT) return from + 1;
        if (direction == NAVDIR_PREVIOUS) return from - 1;
        return 0;
    }
    // -1 for the object itself, the item's index, or kBadChild.
    static int ItemOf(const TZuAccessibleSource& source, const VARIANT& child) {
        // With 5 items, child 0 gives -1, child 5 gives item 4 and child 6 gives kBadChild. Child
        // windows have no item index, so their numbers are refused here; a tool asks the object it
        // got for them.
        if (child.vt != VT_I4 || child.lVal < 0) return kBadChild;
        if (child.lVal == CHILDID_SELF) return -1;
        return child.lVal <= source.AccessibleItemCount() ? child.lVal - 1 : kBadChild;
    }
    // Starts from a default TZuAccessibleInfo, so fields the source leaves alone come out empty.
    // The item must come from ItemOf and not be kBadChild, which would pass for the control
    // itself.
    static TZuAccessibleInfo Describe(const TZuAccessibleSource& source, int item) {
        TZuAccessibleInfo info;
        if (item >= 0)
            source.DescribeAccessibleItem(item, info);
        else
            source.DescribeAccessible(info);
        return info;
    }
    platform::Rect ClientOnScreen() const {
        RECT r{};
        GetClientRect(FWindow, &r);
        // The RECT is mapped as its two corner points; a null target window stands for the screen.
        MapWindowPoints(FWindow, nullptr, reinterpret_cast<POINT*>(&r), 2);
        return {r.left, r.top, r.right, r.bottom};
    }
    // Calls from tools arrive outside the window procedure's guard: nothing may escape.
    template <class F>
    static HRESULT Safely(F&& f) {
        try {
            return f();
        } catch (...) {
            return E_FAIL;
        }
    }
    // The output is null before anything can fail, so a tool never finds a stale pointer behind an
    // error code.
    HRESULT Text(const VARIANT& child, BSTR* out, std::u16string TZuAccessibleInfo::*field) {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        return Safely([&]() -> HRESULT {
            TZuAccessibleSource* source = Source();
            if (!source) return RPC_E_DISCONNECTED;
            const int item = ItemOf(*source, child);
            if (item == kBadChild) return E_INVALIDARG;
            return GiveText(Describe(*source, item).*field, out);
        });
    }
    template <class F>
    HRESULT Number(const VARIANT& child, VARIANT* out, F&& pick) {
        if (!out) return E_INVALIDARG;
        // Leaves the VARIANT as VT_EMPTY on the failure paths; the type is set only once the item
        // is known to be valid.
        VariantInit(out);
        return Safely([&]() -> HRESULT {
            TZuAccessibleSource* source = Source();
            if (!source) return RPC_E_DISCONNECTED;
            const int item = ItemOf(*source, child);
            if (item == kBadChild) return E_INVALIDARG;
            out->vt = VT_I4;
            out->lVal = pick(Describe(*source, item));
            return S_OK;
        });
    }

    HWND FWindow;
    // The first reference belongs to the creator, AnswerGetObject, which gives it up after handing
    // the object to COM.
    LONG FRefs = 1;
};

// The object is marshalled through COM, which the program otherwise does not need: the thread
// joins a single-threaded apartment on the first request, so calls arrive through its messages.
bool ComReady() {
    // Runs once per thread. A thread already in a single-threaded apartment gets S_FALSE, which
    // counts as success; one in a multithreaded apartment gets an error, and its requests for an
    // object are then left unanswered.
    thread_local const bool ready = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    return ready;
}

// The messages of CreateWindowEx before the window is complete.
bool IsCreationMessage(UINT message) {
    // AnswerAccessibleMessage takes no first snapshot during these, as the control cannot yet be
    // relied on to describe itself.
    return message == WM_NCCREATE || message == WM_NCCALCSIZE || message == WM_CREATE;
}

intptr_t AnswerGetObject(HWND window, const platform::Message& m) {
    // Object ids are 32-bit values, OBJID_CLIENT being negative, so only the low half of a 64-bit
    // LParam is compared. 0 means not answered.
    if (static_cast<LONG>(m.LParam) != OBJID_CLIENT || !ComReady()) return 0;
    auto* object = new TZuAccessibleObject(window);
    const LRESULT result = LresultFromObject(kIidAccessible, m.WParam, object);
    // LresultFromObject holds the references it needs, so the creator's own is dropped here; if it
    // took none, this destroys the object.
    object->Release();
    return result;
}

}  // namespace

// Returns true only when the message is finished; the caller must pass it on otherwise. Windows
// whose source is to be announced need to route their messages through here, as
// TZuBaseControl::WndProc does.
bool AnswerAccessibleMessage(platform::Window& window, TZuAccessibleSource& source,
                             platform::Message& m) {
    if (!window.HandleAllocated()) return false;
    // A tool may read the window from its first message on, so a change made before its first
    // paint or request (a status text set twice on a busy start) is announced as well.
    if (!source.FAccAnnounced && !IsCreationMessage(m.Msg))
        AnnounceAccessibleChanges(window, source);
    if (m.Msg == WM_GETOBJECT) {
        AnnounceAccessibleChanges(window, source);  // a tool that asks first hears of changes
        m.Result = AnswerGetObject(static_cast<HWND>(window.ExistingHandle()), m);
        // Without an object the message goes on to the window's normal handling, which can supply
        // the system's standard answer.
        return m.Result != 0;
    }
    if (m.Msg == DefaultActionMessage()) {
        // Noted before the action runs, because the window may have lost its handle or be
        // destroyed by the time it returns.
        const platform::WindowHandle handle = window.ExistingHandle();
        if (!window.Destroying()) {
            // WPARAM 0 becomes -1, the control itself, and 1 becomes item 0. The index is compared
            // with the count again below, since the items may have changed while the message
            // waited.
            const int item = static_cast<int>(m.WParam) - 1;
            if (item < 0)
                source.DoAccessibleDefaultAction();
            else if (item < source.AccessibleItemCount())
                source.DoAccessibleItemDefaultAction(item);
        }
        // The action may have ended the window (a list closes when an item is chosen).
        if (platform::Window::FromHandle(handle) == &window)
            AnnounceAccessibleChanges(window, source);
        m.Result = 0;
        return true;
    }
    if (m.Msg == AnnounceMessage()) {
        // Cleared first, so a change scheduled while this announcement runs can post a new
        // message.
        source.FAccAnnouncementPosted = false;
        AnnounceAccessibleChanges(window, source);
        m.Result = 0;
        return true;
    }
    // What a user sees change is repainted: the moment to tell the tools.
    if (m.Msg == WM_PAINT) AnnounceAccessibleChanges(window, source);
    return false;
}

void ScheduleAccessibleAnnouncement(platform::Window& window, TZuAccessibleSource& source) {
    if (source.FAccAnnouncementPosted || !window.HandleAllocated() || window.Destroying()) return;
    // The flag records whether the post succeeded; after a failed one it stays false and the next
    // call tries again.
    source.FAccAnnouncementPosted =
        PostMessageW(static_cast<HWND>(window.ExistingHandle()), AnnounceMessage(), 0, 0) != FALSE;
}

// Takes a new snapshot, compares it with the last one and raises a WinEvent for each difference in
// state, name, value or focused item. Calls without a change raise nothing, which is why it can
// run at each repaint. The first snapshot, and those taken while loading, are stored without
// events.
void AnnounceAccessibleChanges(platform::Window& window, TZuAccessibleSource& source) {
    if (!window.HandleAllocated() || window.Destroying()) return;
    TZuAccessibleSource::TAnnounced now;
    source.DescribeAccessible(now.Info);
    now.FocusedItem = source.AccessibleFocusedItem();
    auto& last = source.FAccAnnounced;
    if (last && !window.Loading()) {
        HWND handle = static_cast<HWND>(window.ExistingHandle());
        const auto announce = [handle](DWORD event, LONG child) {
            NotifyWinEvent(event, handle, OBJID_CLIENT, child);
        };
        if (now.Info.State != last->Info.State) announce(EVENT_OBJECT_STATECHANGE, CHILDID_SELF);
        if (now.Info.Name != last->Info.Name) announce(EVENT_OBJECT_NAMECHANGE, CHILDID_SELF);
        if (now.Info.Value != last->Info.Value) announce(EVENT_OBJECT_VALUECHANGE, CHILDID_SELF);
        // Losing the focused item (-1) is stored but not announced. Moving from item 2 to item 4
        // raises a selection and a focus event for child 5.
        if (now.FocusedItem != last->FocusedItem && now.FocusedItem >= 0) {
            announce(EVENT_OBJECT_SELECTION, now.FocusedItem + 1);
            announce(EVENT_OBJECT_FOCUS, now.FocusedItem + 1);
        }
    }
    // Replaced even when nothing was announced, so changes made during loading are not reported
    // late.
    if (last)
        *last = std::move(now);
    else
        last = std::make_unique<TZuAccessibleSource::TAnnounced>(std::move(now));
}

void TZuBaseControl::WndProc(platform::Message& m) {
    // The control is both the window and its own source. Messages not finished there, a repaint
    // among them, go on to the normal handling.
    if (AnswerAccessibleMessage(*this, *this, m)) return;
    platform::Control::WndProc(m);
}

void TZuBaseControl::DescribeAccessible(TZuAccessibleInfo& info) const {
    info.Role = TZuAccRole::Client;
    // The caption is read as plain text with its accelerator's ampersand removed; controls with
    // markup override this.
    info.Name = AccessibleText(Caption(), false, true);
    // Graphic controls never take the focus, whatever the platform would allow them.
    const bool focusable = CanFocus() && dynamic_cast<const TZuWinControl*>(this) != nullptr;
    info.State = AccessibleCommonState({.Enabled = Enabled(),
                                        .Visible = Visible(),
                                        .CanFocus = focusable,
                                        .Focused = Focused(),
                                        .Hot = MouseInside()});
}

void TZuBaseControl::AnnounceAccessibleChanges() {
    // The qualified name is needed: inside the class, the plain one would find this member instead
    // of the free function.
    zu::AnnounceAccessibleChanges(*this, *this);
}

// Labels: static text, or a link when the text holds one (its default action follows the first
// link, as a click on it does).
void TZuGraphicControlWithCaption::DescribeAccessible(TZuAccessibleInfo& info) const {
    // The base goes first, because it assigns Role, Name and State outright; the bits added below
    // would be lost the other way round.
    TZuGraphicControl::DescribeAccessible(info);
    const bool accelerators = FCaptionInfo->ShowAccelChar();
    info.Name = AccessibleText(Caption(), HTMLEnabled(), accelerators);
    // A label's accelerator is reported only when there is a control for it to move the focus to.
    if (FFocusControl && accelerators) info.KeyboardShortcut = AccessibleShortcut(Caption());
    info.State |= assReadOnly;
    // The label counts as a link only if an address can be found, the same test that
    // DoAccessibleDefaultAction makes before it acts.
    const bool link = HTMLEnabled() && !AccessibleFirstLink(Caption()).empty();
    info.Role = link ? TZuAccRole::Link : TZuAccRole::StaticText;
    if (!link) return;
    info.State |= assLinked;
    info.DefaultAction = kAccActionJump;
}

void TZuGraphicControlWithCaption::DoAccessibleDefaultAction() {
    // The address is read again rather than remembered, since the action arrives by a posted
    // message and the caption may have changed meanwhile; without a link nothing happens.
    const std::u16string url = HTMLEnabled() ? AccessibleFirstLink(Caption()) : std::u16string();
    if (url.empty()) return;
    // A handler replaces the built-in way of following the link instead of adding to it.
    if (OnAnchorClick)
        OnAnchorClick(this, url);
    else
        TZuCaptionedComponentCaption::ExecuteAnchor(url);
}

}  // namespace zu
