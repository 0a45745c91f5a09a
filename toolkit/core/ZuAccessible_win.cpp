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
    static const UINT message = RegisterWindowMessageW(L"ZuAccessibleDefaultAction");
    return message;
}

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
    }
    return ROLE_SYSTEM_CLIENT;
}

LONG StateOf(TZuAccStates s) {
    struct Bit {
        TZuAccStateBit Own;
        LONG System;
    };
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

HRESULT GiveText(const std::u16string& text, BSTR* out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (text.empty()) return S_FALSE;
    *out = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                             static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

class TZuAccessibleObject final : public IAccessible {
public:
    explicit TZuAccessibleObject(HWND window) : FWindow(window) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
            IsEqualIID(riid, kIidAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&FRefs); }
    ULONG STDMETHODCALLTYPE Release() override {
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
        if (!parent) return E_INVALIDARG;
        *parent = nullptr;
        if (!Control()) return RPC_E_DISCONNECTED;
        return CreateStdAccessibleObject(FWindow, OBJID_WINDOW, IID_IDispatch,
                                         reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!count) return E_INVALIDARG;
        *count = 0;
        if (!Control()) return RPC_E_DISCONNECTED;
        for (HWND c = GetWindow(FWindow, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++*count;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        if (!Control()) return RPC_E_DISCONNECTED;
        if (child.vt != VT_I4 || child.lVal < 1) return E_INVALIDARG;
        HWND c = GetWindow(FWindow, GW_CHILD);
        for (LONG i = 1; c && i < child.lVal; ++i) c = GetWindow(c, GW_HWNDNEXT);
        if (!c) return E_INVALIDARG;
        return AccessibleObjectFromWindow(c, OBJID_WINDOW, IID_IDispatch,
                                          reinterpret_cast<void**>(out));
    }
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
        if (!Control()) return RPC_E_DISCONNECTED;
        if (GetFocus() != FWindow) return S_FALSE;
        out->vt = VT_I4;
        out->lVal = CHILDID_SELF;
        return S_OK;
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
        if (!Control()) return RPC_E_DISCONNECTED;
        if (!IsSelf(child)) return E_INVALIDARG;
        RECT r{};
        GetClientRect(FWindow, &r);
        MapWindowPoints(FWindow, nullptr, reinterpret_cast<POINT*>(&r), 2);
        *left = r.left;
        *top = r.top;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG, VARIANT, VARIANT* out) override {
        if (out) VariantInit(out);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* out) override {
        if (!out) return E_INVALIDARG;
        VariantInit(out);
        if (!Control()) return RPC_E_DISCONNECTED;
        RECT r{};
        GetClientRect(FWindow, &r);
        MapWindowPoints(FWindow, nullptr, reinterpret_cast<POINT*>(&r), 2);
        if (!PtInRect(&r, POINT{x, y})) return S_FALSE;
        out->vt = VT_I4;
        out->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        TZuBaseControl* control = Control();
        if (!control) return RPC_E_DISCONNECTED;
        if (!IsSelf(child)) return E_INVALIDARG;
        if (Describe(*control).DefaultAction.empty()) return DISP_E_MEMBERNOTFOUND;
        return PostMessageW(FWindow, DefaultActionMessage(), 0, 0) ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    TZuBaseControl* Control() const {
        if (!IsWindow(FWindow)) return nullptr;
        return dynamic_cast<TZuBaseControl*>(platform::Window::FromHandle(FWindow));
    }
    static TZuAccessibleInfo Describe(const TZuBaseControl& control) {
        TZuAccessibleInfo info;
        control.DescribeAccessible(info);
        return info;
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
    HRESULT Text(const VARIANT& child, BSTR* out, std::u16string TZuAccessibleInfo::*field) {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        return Safely([&]() -> HRESULT {
            TZuBaseControl* control = Control();
            if (!control) return RPC_E_DISCONNECTED;
            if (!IsSelf(child)) return E_INVALIDARG;
            return GiveText(Describe(*control).*field, out);
        });
    }
    template <class F>
    HRESULT Number(const VARIANT& child, VARIANT* out, F&& pick) {
        if (!out) return E_INVALIDARG;
        VariantInit(out);
        return Safely([&]() -> HRESULT {
            TZuBaseControl* control = Control();
            if (!control) return RPC_E_DISCONNECTED;
            if (!IsSelf(child)) return E_INVALIDARG;
            out->vt = VT_I4;
            out->lVal = pick(Describe(*control));
            return S_OK;
        });
    }

    HWND FWindow;
    LONG FRefs = 1;
};

// The object is marshalled through COM, which the program otherwise does not need: the thread
// joins a single-threaded apartment on the first request, so calls arrive through its messages.
bool ComReady() {
    thread_local const bool ready = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    return ready;
}

intptr_t AnswerGetObject(HWND window, const platform::Message& m) {
    if (static_cast<LONG>(m.LParam) != OBJID_CLIENT || !ComReady()) return 0;
    auto* object = new TZuAccessibleObject(window);
    const LRESULT result = LresultFromObject(kIidAccessible, m.WParam, object);
    object->Release();
    return result;
}

}  // namespace

void TZuBaseControl::WndProc(platform::Message& m) {
    if (m.Msg == WM_GETOBJECT && HandleAllocated()) {
        AnnounceAccessibleChanges();  // a tool that asks first is told of later changes
        m.Result = AnswerGetObject(ExistingHandle(), m);
        if (m.Result) return;
    } else if (m.Msg == DefaultActionMessage()) {
        if (!Quiet()) DoAccessibleDefaultAction();
        AnnounceAccessibleChanges();
        m.Result = 0;
        return;
    } else if (m.Msg == WM_PAINT) {
        // What a user sees change is repainted: the moment to tell the tools.
        AnnounceAccessibleChanges();
    }
    platform::Control::WndProc(m);
}

void TZuBaseControl::DescribeAccessible(TZuAccessibleInfo& info) const {
    info.Role = TZuAccRole::Client;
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
    if (!HandleAllocated() || Destroying()) return;
    TZuAccessibleInfo now;
    DescribeAccessible(now);
    if (!FAccAnnounced) {
        FAccAnnounced = std::make_unique<TZuAccessibleInfo>(std::move(now));
        return;
    }
    if (!Loading()) {
        HWND window = ExistingHandle();
        const auto announce = [window](DWORD event) {
            NotifyWinEvent(event, window, OBJID_CLIENT, CHILDID_SELF);
        };
        if (now.State != FAccAnnounced->State) announce(EVENT_OBJECT_STATECHANGE);
        if (now.Name != FAccAnnounced->Name) announce(EVENT_OBJECT_NAMECHANGE);
        if (now.Value != FAccAnnounced->Value) announce(EVENT_OBJECT_VALUECHANGE);
    }
    *FAccAnnounced = std::move(now);
}

// Labels: static text, or a link when the text holds one (its default action follows the first
// link, as a click on it does).
void TZuGraphicControlWithCaption::DescribeAccessible(TZuAccessibleInfo& info) const {
    TZuGraphicControl::DescribeAccessible(info);
    const bool accelerators = FCaptionInfo->ShowAccelChar();
    info.Name = AccessibleText(Caption(), HTMLEnabled(), accelerators);
    if (FFocusControl && accelerators) info.KeyboardShortcut = AccessibleShortcut(Caption());
    info.State |= assReadOnly;
    const bool link = HTMLEnabled() && !AccessibleFirstLink(Caption()).empty();
    info.Role = link ? TZuAccRole::Link : TZuAccRole::StaticText;
    if (!link) return;
    info.State |= assLinked;
    info.DefaultAction = kAccActionJump;
}

void TZuGraphicControlWithCaption::DoAccessibleDefaultAction() {
    const std::u16string url = HTMLEnabled() ? AccessibleFirstLink(Caption()) : std::u16string();
    if (url.empty()) return;
    if (OnAnchorClick)
        OnAnchorClick(this, url);
    else
        TZuCaptionedComponentCaption::ExecuteAnchor(url);
}

}  // namespace zu
