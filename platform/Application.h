#pragma once
// The application object: the message loop of the one user-interface thread, the main form, the
// title, and the exception handler that every dispatch from the loop goes through, so that no
// exception ever crosses the system's message dispatching. The loop itself is Windows only.

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Messages.h"

namespace platform {

class Form;

class Application : public Component {
public:
    Application();
    ~Application() override;

    // Creates the application window once; called by the first form or explicitly at start.
    void Initialize();
    // Runs the message loop until Terminate; the main form is shown first unless ShowMainForm is
    // false. Returns at once when Terminate was called before.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Handles every waiting message, then returns.
    void ProcessMessages();
    // Waits for one message and handles it (timers, input, posted messages).
    void HandleMessage();
    // Runs the action from Run's own loop, between two of its messages: never inside a modal loop
    // that a handler runs (a menu's, a message box's, a dialog's), so nothing modal is open then.
    // Actions still waiting when the application terminates are dropped.
    void RunFromMainLoop(std::function<void()> action);

    const std::u16string& Title() const { return title_; }
    void SetTitle(std::u16string title);
    // The main form has its own task-bar button; the application window stays hidden.
    bool MainFormOnTaskBar() const { return mainFormOnTaskBar_; }
    void SetMainFormOnTaskBar(bool value) { mainFormOnTaskBar_ = value; }
    // Whether Run shows the main form (and Restore shows it again).
    bool ShowMainForm() const { return showMainForm_; }
    void SetShowMainForm(bool value) { showMainForm_ = value; }
    // How long a hint stays shown, in milliseconds.
    int HintHidePause() const { return hintHidePause_; }
    void SetHintHidePause(int ms) { hintHidePause_ = ms; }

    // The first form created through CreateForm; when it closes, the application terminates.
    Form* MainForm() const { return mainForm_; }
    // Takes a form created with this application as owner: runs its creation event and makes the
    // first one the main form.
    void CreateForm(Form* form);

    // The hidden application window (it carries the task-bar button when MainFormOnTaskBar is off).
    WindowHandle Handle() const { return handle_; }
    // The application's icon: the executable's "MAINICON" or the system's application icon.
    HICON__* Icon() const;

    // The platform's application-level minimise and restore.
    void Minimize();
    void Restore();
    bool Minimized() const;
    // Brings the application's active or main window to the front.
    void BringToFront();
    // Lets topmost windows of the application fall behind (before the application is hidden or
    // a dialog comes up); RestoreTopMosts puts back on top the ones it moved.
    void NormalizeTopMosts();
    void RestoreTopMosts();

    // Hooks on the application window's messages, run before its own handling. Returns an id.
    int HookMainWindow(MessageHook hook);
    void UnhookMainWindow(int id);
    // Passes a message through the application window's hooks and handling (the main form sends
    // its minimise command here).
    void WndProc(Message& message);

    // The default exception handler: OnException when assigned, else ShowException.
    void HandleException(std::exception_ptr error) noexcept;
    std::function<void(const std::u16string& message)> OnException;
    // Shows the text in a message box (on Windows) titled with the application title.
    void ShowException(const std::u16string& message) noexcept;

    NotifyEvent OnMinimize;
    NotifyEvent OnRestore;

protected:
    void Notification(Component* component, Operation operation) override;

private:
    void CreateHandle();
    void DestroyHandle();
    void RunMainLoopActions();

    WindowHandle handle_ = nullptr;
    Form* mainForm_ = nullptr;
    std::u16string title_;
    bool terminated_ = false;
    bool mainFormOnTaskBar_ = true;
    bool showMainForm_ = true;
    int hintHidePause_ = 2500;
    std::vector<std::pair<int, MessageHook>> hooks_;
    std::vector<WindowHandle> normalizedTopMosts_;
    int nextHookId_ = 1;
    std::vector<std::function<void()>> mainLoopActions_;
};

// The one application object of the process.
Application& App();

// Text of an exception for the user: the platform exceptions' own UTF-16 message, what() of other
// standard exceptions, a fixed text for anything else.
std::u16string ExceptionMessage(std::exception_ptr error);

// Runs `action`, handing any exception to the application's handler. Every callback that the
// system calls (window procedures, timers) runs through this.
template <class F>
void Guarded(F&& action) noexcept {
    try {
        action();
    } catch (...) {
        App().HandleException(std::current_exception());
    }
}

}  // namespace platform
