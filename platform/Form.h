#pragma once
// Top-level forms: creation, show, hide, close (with OnClose able to refuse) and destruction
// events, window state, and the main form's link to the application (closing it terminates).
// Events, in order of a form's life: OnCreate, OnShow, OnClose, OnHide, OnDestroy.

#include <functional>

#include "platform/Color.h"
#include "platform/Window.h"

namespace platform {

class Canvas;
class MainMenu;

enum class CloseAction { None, Hide, Free, Minimize };
enum class WindowState { Normal, Minimized, Maximized };
enum class BorderStyle { None, Single, Sizeable, Dialog, ToolWindow };
enum class FormPosition { Designed, ScreenCenter };

struct BorderIcons {
    bool SystemMenu = true;
    bool Minimize = true;
    bool Maximize = true;
};

using CloseEvent = std::function<void(Component* sender, CloseAction& action)>;
using CloseQueryEvent = std::function<void(Component* sender, bool& canClose)>;
using PaintEvent = std::function<void(Component* sender, Canvas& canvas)>;

class Form : public Window {
public:
    // The class name is the window class registered for the form ("TfrmHlavni" for the main form).
    explicit Form(Component* owner, std::u16string className = u"TForm");
    ~Form() override;

    NotifyEvent OnCreate;
    NotifyEvent OnShow;
    NotifyEvent OnHide;
    CloseQueryEvent OnCloseQuery;
    CloseEvent OnClose;
    NotifyEvent OnDestroy;
    PaintEvent OnPaint;

    // Runs OnCreate; Application::CreateForm calls it once the form is fully constructed.
    virtual void DoCreate();

    void Show();  // visible and brought to the front
    void Hide();
    // A close request: OnCloseQuery, then OnClose with the default action (Hide); the main form
    // terminates the application for any action but None.
    void Close();
    // Frees the form once its messages are done (posted, so it may be called from its handlers).
    void Release();

    WindowState State() const;
    void SetState(WindowState state);
    void SetBorderStyle(BorderStyle style);
    void SetBorderIcons(BorderIcons icons);
    void SetPosition(FormPosition position) { position_ = position; }
    void SetClientSize(int width, int height);
    void BringToFront();
    // The result a button of the form gives it (0: none); a modal loop ends when it is set.
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int value) { modalResult_ = value; }
    // The form's face: its background and that of the controls that take their parent's colour.
    Color GetColor() const { return color_; }
    void SetColor(Color color);
    // The form's menu bar (not owned; forgotten when it is freed).
    MainMenu* Menu() const { return menu_; }
    void SetMenu(MainMenu* menu);

protected:
    void Notification(Component* component, Operation operation) override;
    void WndProc(Message& message) override;
    void BeforeDestruction() override;
    void CreateParams(Params& params) override;

private:
    void ApplyStyle();
    // The form's place (centred, or the default place) before it is shown the first time.
    void PlaceOnFirstShow();
    void DoShowWindow(bool visible);

    BorderStyle borderStyle_ = BorderStyle::Sizeable;
    BorderIcons borderIcons_;
    FormPosition position_ = FormPosition::Designed;
    bool positioned_ = false;
    bool closing_ = false;
    int modalResult_ = 0;
    Color color_ = clBtnFace;
    MainMenu* menu_ = nullptr;
};

}  // namespace platform
