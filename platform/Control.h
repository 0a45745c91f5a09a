#pragma once
// Child controls: a window inside a parent window with what every control of the toolkit shares on
// the platform's side: alignment in the parent, enabled state, colour and the parent's colour,
// pointer shape, a hint with the application's hint machinery, mouse and focus notifications
// (mouse enter and leave included), and flicker-free painting through an off-screen canvas.
// A control fills its background from its parent (PaintChildBackground) unless it is opaque, so
// "transparent" controls show what the parent paints below them.

#include <functional>
#include <memory>
#include <string>

#include "platform/Canvas.h"
#include "platform/Window.h"

namespace platform {

// Custom: placed by the parent's CustomAlignPosition, after the other alignments (a window that
// is not a control leaves it where it is).
enum class Align { None, Top, Bottom, Left, Right, Client, Custom };
enum class Cursor { Default, Arrow, HandPoint, IBeam };

using MouseEvent =
    std::function<void(Component* sender, MouseButton button, uint32_t shift, int x, int y)>;
using MouseMoveEvent = std::function<void(Component* sender, uint32_t shift, int x, int y)>;
// The context menu was asked for at a client point ({-1, -1}: from the keyboard); a handler that
// shows its own sets `handled`.
using ContextPopupEvent = std::function<void(Component* sender, Point mousePos, bool& handled)>;

class PopupMenu;

// What the hint machinery shows for a control at a pointer position.
struct HintInfo {
    std::u16string Text;  // empty: no hint
    Point ScreenPos;      // where the hint's top-left corner goes
    int HidePause = 0;    // milliseconds; 0: the application's HintHidePause
    Window* Control = nullptr;
};

// The window the hint machinery shows. The application's is a plain text window; a toolkit may
// install its own (SetHintWindowClass).
class HintWindow {
public:
    virtual ~HintWindow() = default;
    virtual void ActivateHint(const HintInfo& info) = 0;
    virtual void ReleaseHint() = 0;
    virtual bool Showing() const = 0;
    // The system window of the hint (nullptr while none exists).
    virtual WindowHandle Handle() const = 0;
};
using HintWindowClass = std::function<std::unique_ptr<HintWindow>()>;
// An empty class restores the platform's own.
void SetHintWindowClass(HintWindowClass windowClass);
bool CustomHintWindowInstalled();
// Hides a hint that is showing and starts over (a control whose hint text changed calls it).
void CancelHint();
// Shows the hint of the control again when it is the one showing (its hint text changed).
class Control;
void RefreshHint(Control& control);
// The hint window of the moment (nullptr while no hint was ever shown).
HintWindow* CurrentHintWindow();

// Tells the controls of a window that take its colour (ParentColor), and theirs, that it changed.
void NotifyParentColorChildren(Window& window);

// The client-area mouse messages a control turns into its mouse events (moves, presses, releases
// and the left double click).
bool IsControlMouseMessage(uint32_t msg);

class Control : public Window {
public:
    Control(Component* owner, Window* parent, std::u16string className);
    ~Control() override;

    Window* Parent() const { return parent_; }
    // The control of a window of this process (nullptr for other windows).
    static Control* FromHandle(WindowHandle handle);
    static Window* WindowFromHandle(WindowHandle handle);

    Align GetAlign() const { return align_; }
    void SetAlign(Align align);
    // Lays out the aligned children of a window in its client area (top, bottom, left, right,
    // then client), as a parent does whenever its size or a child's alignment changes.
    static void AlignChildren(Window& parent);
    // Offers a character typed with Alt to the controls of a window and their children, in
    // creation order, until one takes it (the message loop does this before the focused window
    // gets the character). Returns whether one took it.
    static bool DispatchDialogChar(Window& root, char16_t ch, uint32_t shift);
    // Offers a dialog key (Enter or Escape that the focused window does not want) to the controls
    // of a window and their children, in creation order, until one takes it.
    static bool DispatchDialogKey(Window& root, uint16_t key, uint32_t shift);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    Color GetColor() const { return color_; }
    void SetColor(Color color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);
    // The colour the control's background has (its own, or its parent's with ParentColor).
    Color BackgroundColor() const;
    Cursor GetCursor() const { return cursor_; }
    void SetCursor(Cursor cursor);
    // The whole hint text ("short|long" in the platform's convention); shown when ShowHint.
    const std::u16string& HintText() const { return hint_; }
    void SetHintText(const std::u16string& hint);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool value) { showHint_ = value; }
    // Whether the pointer is over the control (between mouse enter and mouse leave).
    bool MouseInside() const { return mouseInside_; }
    // Visible and enabled with a window; a control that never takes the focus says no.
    virtual bool CanFocus() const;

    // The control's own context menu (not owned; nullptr: none).
    PopupMenu* GetPopupMenu() const { return popupMenu_; }
    void SetPopupMenu(PopupMenu* menu);

    void Repaint();          // paints at once
    Point MousePos() const;  // the pointer in client coordinates

    NotifyEvent OnClick;
    NotifyEvent OnDblClick;
    MouseEvent OnMouseDown;
    MouseEvent OnMouseUp;
    MouseMoveEvent OnMouseMove;
    ContextPopupEvent OnContextPopup;

protected:
    void CreateParams(Params& params) override;
    void WndProc(Message& message) override;

    // Painting: the background (the parent's, unless the control is opaque), then Paint, all on
    // an off-screen canvas copied to the window at once.
    virtual void Paint(Canvas& canvas) { (void)canvas; }
    virtual bool Opaque() const { return false; }
    // Paints this control's background below a child (rect in the child's client coordinates).
    virtual void PaintChildBackground(Control& child, Canvas& canvas, const Rect& rect);
    void PaintBackground(Canvas& canvas, const Rect& rect);

    virtual void MouseDown(MouseButton button, uint32_t shift, int x, int y);
    virtual void MouseUp(MouseButton button, uint32_t shift, int x, int y);
    virtual void MouseMove(uint32_t shift, int x, int y);
    virtual void Click();
    virtual void DblClick();
    // The platform's mouse-enter and mouse-leave notifications.
    virtual void MouseEnterNotify() {}
    virtual void MouseLeaveNotify() {}
    virtual void FocusNotify(bool focused) { (void)focused; }
    // The focus came into this control or one of its children from outside (entered), or went
    // from there to outside.
    virtual void FocusWithinChanged(bool entered) { (void)entered; }
    // Places a child aligned Custom: `bounds` comes as the child has it, `area` is what the other
    // alignments left of the client area.
    virtual void CustomAlignPosition(Control& child, Rect& bounds, const Rect& area) {
        (void)child;
        (void)bounds;
        (void)area;
    }
    // A dialog character (see DispatchDialogChar); true when the control acted on it.
    virtual bool DialogChar(char16_t ch, uint32_t shift) {
        (void)ch;
        (void)shift;
        return false;
    }
    // A dialog key (see DispatchDialogKey); true when the control acted on it.
    virtual bool DialogKey(uint16_t key, uint32_t shift) {
        (void)key;
        (void)shift;
        return false;
    }
    // The context menu asked for at a screen point ({-1, -1}: from the keyboard): OnContextPopup,
    // then the own popup menu; `handled` when one of them took it.
    virtual void ContextPopup(Point screenPos, bool& handled);
    void Notification(Component* component, Operation operation) override;
    virtual void EnabledChanged() { Invalidate(); }
    virtual void ColorChanged() { Invalidate(); }
    // The parent's background colour changed while this control takes it (ParentColor); the
    // children that take this one's hear of it next.
    virtual void ParentColorChanged() { Invalidate(); }
    // Whether the control hears of its parent's colour changes (ParentColor unless it keeps a
    // colour of its own elsewhere).
    virtual bool FollowsParentColor() const { return parentColor_; }
    // The hint for the pointer at a client position; the default shows HintText below the
    // pointer, or the parent's hint when the control has none. Return false for no hint.
    virtual bool GetHintInfo(Point clientPos, HintInfo& info);

private:
    friend struct ControlAccess;
    void HandleMouseMessage(Message& message);
    void AskForContextMenu(const Message& message);
    void HandlePaint();
    void PointerLeft();

    Window* parent_;
    Align align_ = Align::None;
    bool enabled_ = true;
    Color color_ = clBtnFace;
    bool parentColor_ = true;
    Cursor cursor_ = Cursor::Default;
    std::u16string hint_;
    bool showHint_ = false;
    bool mouseInside_ = false;
    bool pressed_ = false;
    PopupMenu* popupMenu_ = nullptr;
};

}  // namespace platform
