#pragma once
// Windows of the platform layer. `Window` is the base of forms and controls: a component with a
// system window, message hooks and a virtual window procedure. `UtilWindow` is a hidden top-level
// window for components that need one only to receive messages (timers, the tray icon's shell
// callbacks); being top-level it also gets broadcasts such as "TaskbarCreated" and WM_ENDSESSION.
// Every message is dispatched through Guarded: an exception goes to the application's handler.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Messages.h"

namespace platform {

// What a window procedure answers for a message whose handler raised (the exception has gone to
// the application's handler): the system's default, except for a close request, whose default
// would destroy the window under its owner; the close is refused instead.
intptr_t AnswerAfterFailure(WindowHandle window, const Message& message);

class UtilWindow {
public:
    // The handler returns true for the messages it answered; the rest get the default handling.
    // It is called from the window's creation on, so it must not rely on its owner being complete.
    explicit UtilWindow(MessageHook handler);
    ~UtilWindow();
    UtilWindow(const UtilWindow&) = delete;
    UtilWindow& operator=(const UtilWindow&) = delete;

    WindowHandle Handle() const { return handle_; }

private:
    friend struct UtilWindowAccess;
    WindowHandle handle_ = nullptr;
    MessageHook handler_;
};

class Window : public Component {
public:
    struct Params {
        std::u16string ClassName = u"TWindow";
        uint32_t Style = 0;
        uint32_t ExStyle = 0;
        WindowHandle Parent = nullptr;
        // A system class (such as u"EDIT") this class is built on: the new class takes over its
        // behaviour, and the messages this layer leaves unanswered go to that class's procedure.
        std::u16string BaseClass;
    };

    Window(Component* owner, Params params);
    ~Window() override;

    WindowHandle Handle();  // creates the window on first use
    bool HandleAllocated() const { return handle_ != nullptr; }
    // The window without creating it (nullptr while it does not exist).
    WindowHandle ExistingHandle() const { return handle_; }
    // The Window object of a system window made by this layer (nullptr for any other window).
    static Window* FromHandle(WindowHandle handle);
    void DestroyHandle();

    // Hooks for single message numbers (WM_USER messages and the like); a hook that returns true
    // ends the handling. Setting an empty hook removes it.
    void SetMessageHandler(uint32_t msg, MessageHook hook);
    // Sends a message through the hooks and WndProc without the system (as Perform does).
    intptr_t Perform(uint32_t msg, uintptr_t wParam = 0, intptr_t lParam = 0);

    const std::u16string& ClassName() const { return params_.ClassName; }
    std::u16string Caption() const;
    void SetCaption(const std::u16string& caption);

    Rect BoundsRect() const;  // in the parent's client coordinates (screen for top-level windows)
    void SetBounds(int left, int top, int width, int height);
    Rect ClientRect() const;
    // The part of the client area that aligned children share (a frame or caption may keep the
    // rest).
    virtual void AdjustClientRect(Rect& rect) const { (void)rect; }
    Point ScreenToClient(Point p) const;
    Point ClientToScreen(Point p) const;

    bool Visible() const;
    void SetVisible(bool visible);
    virtual void Invalidate();
    bool Focused() const;
    void SetFocus();

    // The child controls placed on this window, in the order they were created.
    const std::vector<Window*>& Children() const { return children_; }
    void AddChild(Window* child);
    void RemoveChild(Window* child);

protected:
    // The window procedure of the class; the default passes the message to DefaultHandler.
    virtual void WndProc(Message& message);
    // The system's default handling (DefWindowProc).
    virtual void DefaultHandler(Message& message);
    virtual void CreateParams(Params& params) { (void)params; }
    virtual void CreateWnd();
    // Right after the system window exists (the handle is valid).
    virtual void HandleCreated() {}
    const Params& WindowParams() const { return params_; }
    void SetStyle(uint32_t style, uint32_t exStyle);

private:
    friend struct WindowAccess;
    void Deliver(Message& message);
    // Takes the bounds from the system window.
    void ReadBounds();
    // Passes a child's notification on to the child (kCnBase); true when it answered it.
    bool ReflectToChild(Message& message);

    Params params_;
    WindowHandle handle_ = nullptr;
    std::u16string caption_;
    Rect bounds_{0, 0, 100, 100};
    void* baseProc_ = nullptr;  // the procedure of Params::BaseClass
    std::map<uint32_t, MessageHook> handlers_;
    std::vector<Window*> children_;
};

}  // namespace platform
