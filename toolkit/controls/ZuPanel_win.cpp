#include <windows.h>

#include "platform/Messages.h"
#include "toolkit/controls/ZuPanel.h"

namespace zu {

namespace {

platform::Rect Shrunk(const platform::Rect& r, int by) {
    // The rectangle 0, 0, 100, 50 shrunk by 3 becomes 3, 3, 97, 47. Nothing is clamped: a margin
    // above half the width or height turns the edges around.
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

}  // namespace

TCustomZuPanel::TCustomZuPanel(platform::Component* owner, platform::Window* parent,
                               std::u16string className)
    : TCustomZuPanelStyleCtrl(owner, parent, std::move(className)),
      FBlink([this] { CaptionInfo().DoUpdateFont(true); }) {
    // No cut, so the soft kind draws nothing until a cut is chosen.
    SetBevelInner(bvNone);
    SetBevelOuter(bvNone);
    SetBevelKind(bkSoft);
}

void TCustomZuPanel::SetMarginSize(int value) {
    if (value == FMarginSize) return;
    FMarginSize = value;
    Invalidate();
}

void TCustomZuPanel::ChangeScale(int m, int d) {
    TCustomZuPanelStyleCtrl::ChangeScale(m, d);
    FMarginSize = MulDiv(FMarginSize, m, d);
    Invalidate();
}

void TCustomZuPanel::UpdateCaptionFont(platform::FontSpec& font) {
    FBlink.ApplyTo(font.FontColor);
}

// ---- Painting

void TCustomZuPanel::EraseBackground(platform::Canvas& canvas) {
    // Without a handler the erase is the platform's: the parent's background below a panel with
    // ParentBackground, nothing below an opaque one (the paint covers it).
    bool usedBackGround = false;
    if (OnPaintBackGround) OnPaintBackGround(this, canvas, usedBackGround);
}

void TCustomZuPanel::Paint(platform::Canvas& canvas) {
    EraseBackground(canvas);
    const TZuPanelColors colors =
        PanelColors(ParentBackground(), ParentBrushColor(), BackgroundColor());
    canvas.SetBrush(colors.Back);
    const platform::Rect client = ClientRect();
    bool usedBackGround = false, usedAll = false;
    // With usedAll set the handler has drawn everything, caption included. With only
    // usedBackGround set the fill is skipped and the caption still goes on top. A quiet control
    // skips the handler, so both stay false.
    if (OnPaint && !Quiet()) OnPaint(this, canvas, client, usedBackGround, usedAll);
    if (usedAll) return;
    if (!usedBackGround) {
        // The canvas is the window's off-screen 32-bit buffer: filled with C, then the caption.
        if (client.IsEmpty()) return;
        canvas.SetBrush(colors.Back);  // the owner may have changed it
        canvas.FillRect(client);
    }
    CaptionInfo().PaintTo(canvas, Shrunk(client, FMarginSize), Enabled(), colors.Light,
                          colors.Shadow, MousePos());
}

void TCustomZuPanel::InvalidateForOwnerPaint() {
    // Pointer and focus changes matter to the picture only if the owner's handler draws them, so
    // without one no repaint is spent.
    if (OnPaint) Invalidate();
}

// ---- Blinking

void TCustomZuPanel::SetBlinkColor(platform::Color value) {
    if (value == FBlink.Color()) return;
    FBlink.SetColor(value);
    Invalidate();
}

// ---- Pointer: drags

void TCustomZuPanel::MouseDown(platform::MouseButton button, uint32_t shift, int x, int y) {
    FMoveStartPositionX = x;
    FMoveStartPositionY = y;
    FMoveStart = true;
    TCustomZuPanelStyleCtrl::MouseDown(button, shift, x, y);
}

void TCustomZuPanel::MouseMove(uint32_t shift, int x, int y) {
    TCustomZuPanelStyleCtrl::MouseMove(shift, x, y);
    // The offset counts from the press, not from the previous move: a press at 10, 10 followed by
    // moves to 14, 12 and 20, 12 reports 4, 2 and then 10, 2.
    if (FMoveStart && OnMove) OnMove(this, x - FMoveStartPositionX, y - FMoveStartPositionY);
}

void TCustomZuPanel::MouseUp(platform::MouseButton button, uint32_t shift, int x, int y) {
    FMoveStart = false;
    TCustomZuPanelStyleCtrl::MouseUp(button, shift, x, y);
}

void TCustomZuPanel::MouseEntered() {
    TCustomZuPanelStyleCtrl::MouseEntered();
    InvalidateForOwnerPaint();
}

void TCustomZuPanel::MouseLeft() {
    TCustomZuPanelStyleCtrl::MouseLeft();
    InvalidateForOwnerPaint();
}

// ---- Focus and keys

void TCustomZuPanel::FocusEntered() {
    TCustomZuPanelStyleCtrl::FocusEntered();
    InvalidateForOwnerPaint();
}

void TCustomZuPanel::FocusLeft() {
    TCustomZuPanelStyleCtrl::FocusLeft();
    InvalidateForOwnerPaint();
}

void TCustomZuPanel::FocusWithinChanged(bool entered) {
    // Entering or leaving the panel counts also through a child; moves inside it do not.
    TCustomZuPanelStyleCtrl::FocusWithinChanged(entered);
    if (OnFocusChanged) OnFocusChanged(this);
}

void TCustomZuPanel::WndProc(platform::Message& m) {
    TCustomZuPanelStyleCtrl::WndProc(m);
    if (m.Msg == WM_KEYDOWN || m.Msg == WM_SYSKEYDOWN) KeyDown(m);
}

void TCustomZuPanel::KeyDown(platform::Message& m) {
    if (!OnKeyDown || Quiet()) return;
    uint16_t key = static_cast<uint16_t>(m.WParam);
    OnKeyDown(this, key, platform::KeyboardShiftState());
}

// ---- TZuPanel

TZuPanel::TZuPanel(platform::Component* owner, platform::Window* parent, std::u16string className)
    : TCustomZuPanel(owner, parent, std::move(className)) {}

}  // namespace zu
