// The assistive-tool helper (AccessibleClient_win.h) against a window of the test's own that
// answers WM_GETOBJECT with a known object, on a thread of its own so that every call is
// marshalled as a tool's would be: what the helper reads is what the object says.

#include "tests/platform/AccessibleClient_win.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using accessible::kIidAccessible;

// A fixed description: a checked push button "Stisk" with the value "42" at (10, 20), 30 x 40.
class KnownObject final : public IAccessible {
public:
    explicit KnownObject(HWND window) : window_(window) {}
    std::atomic<int> actions{0};

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
            IsEqualIID(riid, kIidAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return n;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        *n = 0;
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
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** p) override {
        *p = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** p) override {
        *p = nullptr;
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT, BSTR* s) override { return Give(L"Stisk", s); }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* s) override { return Give(L"42", s); }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* s) override {
        *s = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT, VARIANT* v) override {
        return Number(ROLE_SYSTEM_PUSHBUTTON, v);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT, VARIANT* v) override {
        return Number(STATE_SYSTEM_CHECKED | STATE_SYSTEM_FOCUSABLE, v);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* s) override {
        *s = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* s, VARIANT, LONG* t) override {
        *s = nullptr;
        *t = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* s) override {
        return Give(L"Alt+S", s);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* v) override {
        VariantInit(v);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* v) override {
        VariantInit(v);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* s) override {
        return Give(L"Stisknout", s);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* x, LONG* y, LONG* w, LONG* h, VARIANT) override {
        *x = 10;
        *y = 20;
        *w = 30;
        *h = 40;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG, VARIANT, VARIANT* v) override {
        VariantInit(v);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG, LONG, VARIANT* v) override {
        VariantInit(v);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override {
        ++actions;
        NotifyWinEvent(EVENT_OBJECT_STATECHANGE, window_, OBJID_CLIENT, CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    static HRESULT Give(const wchar_t* text, BSTR* s) {
        *s = SysAllocString(text);
        return S_OK;
    }
    static HRESULT Number(LONG n, VARIANT* v) {
        VariantInit(v);
        v->vt = VT_I4;
        v->lVal = n;
        return S_OK;
    }
    HWND window_;
    LONG refs_ = 1;
};

// The window and its object live on a thread of their own, in an apartment of their own.
class KnownWindow {
public:
    KnownWindow() {
        thread_ = std::thread([this] { Run(); });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!window_.load() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~KnownWindow() {
        if (HWND w = window_.load()) PostMessageW(w, WM_CLOSE, 0, 0);
        thread_.join();
    }
    HWND Window() const { return window_.load(); }
    int Actions() const { return object_ ? object_->actions.load() : -1; }

private:
    static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
        auto* self = reinterpret_cast<KnownWindow*>(GetWindowLongPtrW(w, GWLP_USERDATA));
        if (msg == WM_GETOBJECT && self && static_cast<LONG>(lp) == OBJID_CLIENT)
            return LresultFromObject(kIidAccessible, wp, self->object_);
        if (msg == WM_DESTROY) PostQuitMessage(0);
        return DefWindowProcW(w, msg, wp, lp);
    }
    void Run() {
        accessible::ComApartment apartment;
        wchar_t name[64];
        swprintf(name, 64, L"AccessibleKnown%lu", GetCurrentThreadId());
        WNDCLASSW wc{};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = name;
        RegisterClassW(&wc);
        HWND w = CreateWindowW(name, L"known", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                               nullptr, nullptr, wc.hInstance, nullptr);
        object_ = new KnownObject(w);
        SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        window_ = w;
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        object_->Release();
        object_ = nullptr;
        UnregisterClassW(name, wc.hInstance);
    }

    std::atomic<HWND> window_{nullptr};
    KnownObject* object_ = nullptr;
    std::thread thread_;
};

bool PumpUntil(const std::function<bool()>& done, int seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

TEST(AccessibleClient, ReadsWhatTheWindowsObjectSays) {
    accessible::ComApartment apartment;
    KnownWindow known;
    ASSERT_TRUE(known.Window());
    accessible::Object object(known.Window());
    ASSERT_TRUE(object) << "AccessibleObjectFromWindow: 0x" << std::hex << object.Result();
    const accessible::Reading r = object.Read();
    EXPECT_EQ(r.Result, S_OK) << accessible::Describe(r);
    EXPECT_EQ(r.Role, ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(r.State, STATE_SYSTEM_CHECKED | STATE_SYSTEM_FOCUSABLE);
    EXPECT_EQ(r.Name, L"Stisk");
    EXPECT_EQ(r.Value, L"42");
    EXPECT_EQ(r.Description, L"");
    EXPECT_EQ(r.DefaultAction, L"Stisknout");
    EXPECT_EQ(r.Shortcut, L"Alt+S");
    EXPECT_EQ(r.Location.left, 10);
    EXPECT_EQ(r.Location.top, 20);
    EXPECT_EQ(r.Location.right, 40);
    EXPECT_EQ(r.Location.bottom, 60);
}

TEST(AccessibleClient, DoesTheDefaultActionAndSeesItsEvent) {
    accessible::ComApartment apartment;
    KnownWindow known;
    ASSERT_TRUE(known.Window());
    accessible::EventRecorder events;
    ASSERT_TRUE(events.Hooked());
    accessible::Object object(known.Window());
    ASSERT_TRUE(object);
    EXPECT_EQ(object.DoDefaultAction(), S_OK);
    EXPECT_EQ(known.Actions(), 1);
    EXPECT_TRUE(PumpUntil([&] { return events.Seen(EVENT_OBJECT_STATECHANGE, known.Window()); }))
        << events.Describe();
}

}  // namespace
