#pragma once
// TZuPanel: a plain area of colour with a centred caption (marked up or plain) kept MarginSize
// pixels from its edges, that can blink its caption, let its owner paint it (OnPaint,
// OnPaintBackGround) and report drags with the mouse (OnMove). The main window's reader bar and
// options area are panels with an empty caption.

#include <cstdint>
#include <functional>

#include "toolkit/controls/ZuPanelStyleCtrl.h"

namespace zu {

// The owner paints the panel: with `usedAll` nothing else is painted, with `usedBackGround` only
// the caption is painted over what the owner painted.
using TPaintEvent =
    std::function<void(platform::Component* sender, platform::Canvas& controlCanvas,
                       const platform::Rect& clientRect, bool& usedBackGround, bool& usedAll)>;
using TPaintEventBackGround = std::function<void(
    platform::Component* sender, platform::Canvas& controlCanvas, bool& usedBackGround)>;
// How far the pointer has moved since the button went down on the panel.
using TMovePanelEvent = std::function<void(platform::Component* sender, int moveX, int moveY)>;
using TKeyEvent = std::function<void(platform::Component* sender, uint16_t& key, uint32_t shift)>;

// The panel's colours: C behind the caption, L and S = C plus and minus 50 per channel.
struct TZuPanelColors {
    platform::Color Back = platform::clBtnFace;
    platform::Color Light = platform::clWhite;
    platform::Color Shadow = platform::clBlack;
};
TZuPanelColors PanelColors(bool parentBackground, platform::Color parentColor,
                           platform::Color ownColor);

class TCustomZuPanel : public TCustomZuPanelStyleCtrl {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }

    // Pixels between the edges and the caption.
    int MarginSize() const { return FMarginSize; }
    void SetMarginSize(int value);
    bool Blink() const { return FBlink.Blink(); }
    void SetBlink(bool value) { FBlink.SetBlink(value, Designing()); }
    int BlinkInterval() const { return FBlink.Interval(); }
    void SetBlinkInterval(int value) { FBlink.SetInterval(value); }
    platform::Color BlinkColor() const { return FBlink.Color(); }
    void SetBlinkColor(platform::Color value);
    // 0 or 1; the caption takes BlinkColor in phase 1.
    int BlinkState() const { return FBlink.State(); }
    // The form scales by m/d: the margin scales with it.
    void ChangeScale(int m, int d) override;

    TPaintEvent OnPaint;
    TPaintEventBackGround OnPaintBackGround;
    TMovePanelEvent OnMove;
    // Runs after the panel's own key handling.
    TKeyEvent OnKeyDown;
    // Runs when the focus comes into the panel or a child of it, and when it leaves them.
    platform::NotifyEvent OnFocusChanged;

protected:
    TCustomZuPanel(platform::Component* owner, platform::Window* parent, std::u16string className);

    // Blinking replaces the hot colour: BlinkColor in blink phase 1.
    void UpdateCaptionFont(platform::FontSpec& font) override;
    void Paint(platform::Canvas& canvas) override;
    void MouseDown(platform::MouseButton button, uint32_t shift, int x, int y) override;
    void MouseMove(uint32_t shift, int x, int y) override;
    void MouseUp(platform::MouseButton button, uint32_t shift, int x, int y) override;
    void MouseEntered() override;
    void MouseLeft() override;
    void FocusEntered() override;
    void FocusLeft() override;
    void FocusWithinChanged(bool entered) override;
    void WndProc(platform::Message& message) override;

private:
    // The erase step: the owner may paint the background.
    void EraseBackground(platform::Canvas& canvas);
    void InvalidateForOwnerPaint();
    void KeyDown(platform::Message& message);

    int FMarginSize = 1;
    TZuCaptionBlink FBlink;
    int FMoveStartPositionX = 0;
    int FMoveStartPositionY = 0;
    bool FMoveStart = false;
};

class TZuPanel : public TCustomZuPanel {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TZuPanel(platform::Component* owner, platform::Window* parent,
             std::u16string className = u"TZuPanel");
};

}  // namespace zu
