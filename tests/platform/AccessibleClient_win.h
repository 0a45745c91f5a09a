#pragma once
// Test helper: reads a window as an assistive tool does (MSAA), from outside the window's own
// code: the accessible object of its client area with role, name, value, state, location and
// default action, and the win events an out-of-context hook receives. Link oleacc, oleaut32,
// ole32.

#include <windows.h>
// windows.h first
#include <oleacc.h>

#include <memory>
#include <string>
#include <vector>

namespace accessible {

// mingw's import library gives a wrong address for IID_IAccessible.
inline constexpr IID kIidAccessible = {
    0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// The calling thread's apartment, for as long as the test needs it.
class ComApartment {
public:
    ComApartment() : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (ok_) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool ok_;
};

// What a tool reads of one object. Result is the first failure (S_OK when all reads succeeded).
struct Reading {
    HRESULT Result = E_FAIL;
    LONG Role = 0;
    LONG State = 0;
    std::wstring Name;
    std::wstring Value;
    std::wstring Description;
    std::wstring DefaultAction;
    std::wstring Shortcut;
    RECT Location{};
};

// The accessible object of a window's client area (nullptr when there is none).
class Object {
public:
    explicit Object(HWND window) {
        void* p = nullptr;
        result_ = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                             kIidAccessible, &p);
        if (SUCCEEDED(result_)) object_ = static_cast<IAccessible*>(p);
    }
    // An object a tool was handed (by get_accChild or accNavigate); the reference is taken over.
    explicit Object(IDispatch* handed) {
        if (!handed) return;
        void* p = nullptr;
        result_ = handed->QueryInterface(kIidAccessible, &p);
        if (SUCCEEDED(result_)) object_ = static_cast<IAccessible*>(p);
        handed->Release();
    }
    Object() = default;
    ~Object() {
        if (object_) object_->Release();
    }
    Object(Object&& other) noexcept : result_(other.result_), object_(other.object_) {
        other.object_ = nullptr;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    explicit operator bool() const { return object_ != nullptr; }
    HRESULT Result() const { return result_; }
    IAccessible* Get() const { return object_; }

    // The object itself, or one of its simple children (1, 2, ...).
    Reading Read(LONG child = CHILDID_SELF) const {
        Reading r;
        if (!object_) {
            r.Result = result_;
            return r;
        }
        r.Result = S_OK;
        VARIANT self = ChildId(child);
        VARIANT v;
        VariantInit(&v);
        Note(r, object_->get_accRole(self, &v));
        if (v.vt == VT_I4) r.Role = v.lVal;
        VariantClear(&v);
        Note(r, object_->get_accState(self, &v));
        if (v.vt == VT_I4) r.State = v.lVal;
        VariantClear(&v);
        Note(r, Text(&IAccessible::get_accName, self, r.Name));
        Note(r, Text(&IAccessible::get_accValue, self, r.Value));
        Note(r, Text(&IAccessible::get_accDescription, self, r.Description));
        Note(r, Text(&IAccessible::get_accDefaultAction, self, r.DefaultAction));
        Note(r, Text(&IAccessible::get_accKeyboardShortcut, self, r.Shortcut));
        LONG x = 0, y = 0, w = 0, h = 0;
        Note(r, object_->accLocation(&x, &y, &w, &h, self));
        r.Location = {x, y, x + w, y + h};
        return r;
    }
    HRESULT DoDefaultAction(LONG child = CHILDID_SELF) const {
        return object_ ? object_->accDoDefaultAction(ChildId(child)) : result_;
    }
    LONG ChildCount() const {
        LONG n = -1;
        if (object_) object_->get_accChildCount(&n);
        return n;
    }
    // A child as an object of its own (get_accChild); an empty object whose Result is S_FALSE
    // for a simple element.
    Object Child(LONG child) const {
        IDispatch* handed = nullptr;
        const HRESULT hr = object_ ? object_->get_accChild(ChildId(child), &handed) : result_;
        if (handed) return Object(handed);
        Object simple;
        simple.result_ = hr;
        return simple;
    }
    // Where accNavigate (or accHitTest) leads: Result, and a simple child's id or an object.
    struct Step {
        HRESULT Result = E_FAIL;
        LONG Child = CHILDID_SELF;       // for a simple element
        std::unique_ptr<Object> Target;  // for an object of its own
    };
    Step Navigate(LONG direction, LONG start = CHILDID_SELF) const {
        VARIANT to;
        VariantInit(&to);
        const HRESULT hr = object_ ? object_->accNavigate(direction, ChildId(start), &to) : result_;
        return Arrived(hr, to);
    }
    // What lies at a point of the screen (accHitTest).
    Step HitTest(LONG x, LONG y) const {
        VARIANT at;
        VariantInit(&at);
        const HRESULT hr = object_ ? object_->accHitTest(x, y, &at) : result_;
        return Arrived(hr, at);
    }

private:
    static VARIANT ChildId(LONG child) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = child;
        return v;
    }
    static Step Arrived(HRESULT hr, VARIANT& v) {
        Step step;
        step.Result = hr;
        if (v.vt == VT_I4) step.Child = v.lVal;
        if (v.vt == VT_DISPATCH && v.pdispVal)
            step.Target = std::make_unique<Object>(v.pdispVal);  // takes the reference
        else
            VariantClear(&v);
        return step;
    }
    // S_FALSE (nothing to say) is an answer, not a failure.
    static void Note(Reading& r, HRESULT hr) {
        if (FAILED(hr) && SUCCEEDED(r.Result)) r.Result = hr;
    }
    HRESULT Text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*), VARIANT child,
                 std::wstring& out) const {
        BSTR s = nullptr;
        const HRESULT hr = (object_->*get)(child, &s);
        out = s ? std::wstring(s, SysStringLen(s)) : std::wstring();
        SysFreeString(s);
        return hr;
    }

    HRESULT result_ = E_FAIL;
    IAccessible* object_ = nullptr;
};

inline std::string Describe(const Reading& r) {
    const auto narrow = [](const std::wstring& w) {
        std::string s;
        for (wchar_t c : w) s += c < 128 ? static_cast<char>(c) : '?';
        return s;
    };
    char head[160];
    snprintf(head, sizeof head, "hr=0x%08lX role=%ld state=0x%lX ", static_cast<long>(r.Result),
             static_cast<long>(r.Role), static_cast<long>(r.State));
    return head + ("name='" + narrow(r.Name) + "' value='" + narrow(r.Value) + "' action='" +
                   narrow(r.DefaultAction) + "' shortcut='" + narrow(r.Shortcut) + "'");
}

// One win event as a hook receives it.
struct Event {
    DWORD Type = 0;
    HWND Window = nullptr;
    LONG Object = 0;
    LONG Child = 0;
};

// Records the win events of the whole desktop while it lives, out of context (delivered through
// the calling thread's messages: the thread must pump them, as WaitFor and PumpUntil do).
class EventRecorder {
public:
    EventRecorder() {
        Events().clear();
        hook_ =
            SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, &Received, 0, 0, WINEVENT_OUTOFCONTEXT);
    }
    ~EventRecorder() {
        if (hook_) UnhookWinEvent(hook_);
        Events().clear();
    }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    bool Hooked() const { return hook_ != nullptr; }
    void Clear() { Events().clear(); }
    // Whether an event of the type came for the window (any window when nullptr) and object.
    bool Seen(DWORD type, HWND window, LONG object = OBJID_CLIENT) const {
        for (const Event& e : Events())
            if (e.Type == type && (!window || e.Window == window) && e.Object == object)
                return true;
        return false;
    }
    // The events received, those of `only` when given (with the number of all of them).
    std::string Describe(HWND only = nullptr) const {
        std::string out;
        if (only) out = std::to_string(Events().size()) + " events in all; of this window:\n";
        for (const Event& e : Events()) {
            if (only && e.Window != only) continue;
            char line[96];
            snprintf(line, sizeof line, "0x%04lX hwnd=%p obj=%ld child=%ld\n",
                     static_cast<unsigned long>(e.Type), static_cast<void*>(e.Window),
                     static_cast<long>(e.Object), static_cast<long>(e.Child));
            out += line;
        }
        return out.empty() ? "(no events)" : out;
    }

private:
    static std::vector<Event>& Events() {
        static std::vector<Event> events;
        return events;
    }
    static void CALLBACK Received(HWINEVENTHOOK, DWORD type, HWND window, LONG object, LONG child,
                                  DWORD, DWORD) {
        if (Events().size() < 100000) Events().push_back({type, window, object, child});
    }

    HWINEVENTHOOK hook_ = nullptr;
};

}  // namespace accessible
