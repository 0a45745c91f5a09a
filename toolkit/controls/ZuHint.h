#pragma once
// TZuHintWindow: the toolkit's hint window. It shows a control's hint marked up or plain (as the
// control's hint mode says, told by the owner tag in front of the hint) with the control's image
// lists for inline images, sized by the text engine and kept on one monitor. It takes effect only
// once installed (InitializeZuHint); the program's main window keeps the platform's hint window.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Control.h"
#include "platform/Geometry.h"

namespace htmltext {
class THTMLTextString;
}

namespace zu {

class TZuTextImageList;

// ---- Rules that need no window.

// Where a hint rectangle goes: cut to the monitor's size, moved up to end at the cursor when it
// would reach below the monitor and left to end at the cursor when it would reach past its right
// edge, then kept right of the monitor's left edge, with its bottom at or below the monitor's top.
platform::Rect PlaceHintRect(platform::Rect rect, const platform::Rect& monitor,
                             platform::Point cursor);
// Whether a hint is animated in: enough time since the last one, short, and the system's
// animations on.
bool HintAnimates(uint32_t msSinceLast, size_t hintLength, bool animationOn);

// ---- The window.

class TZuHintWindow : public platform::HintWindow {
public:
    TZuHintWindow();
    ~TZuHintWindow() override;

    // The size the hint needs (MaxWidth < 0: no limit), at (0, 0).
    platform::Rect CalcHintRect(int MaxWidth, const std::u16string& aHint);
    // Shows the hint in the rectangle (screen coordinates).
    void ActivateHintRect(platform::Rect Rect, const std::u16string& aHint);

    // platform::HintWindow
    void ActivateHint(const platform::HintInfo& info) override;
    void ReleaseHint() override;
    bool Showing() const override;
    platform::WindowHandle Handle() const override;

    const std::u16string& HotURL() const { return FHotURL; }
    // The text object of the last hint (marked-up or plain).
    htmltext::THTMLTextString* TextObject() const { return FOldCaptionText.get(); }
    // Paints the hint as the window shows it, for tests.
    void PaintTo(platform::Canvas& canvas);
    // How the last hint came in (the system's animation flags; 0: shown at once), for tests.
    uint32_t LastAnimation() const { return FLastAnimation; }

private:
    struct Impl;
    void UseMode(bool html);
    void CreateWindowOnce();
    // The window's text changed from outside: it takes the size the new text needs.
    void TextChanged(const std::u16string& text);

    bool FActivating = false;
    uint32_t FLastActive = 0;
    uint32_t FLastAnimation = 0;
    std::unique_ptr<htmltext::THTMLTextString> FOldCaptionText;
    std::u16string FHotURL;
    std::unique_ptr<TZuTextImageList> FList1, FList2;
    std::unique_ptr<Impl> FImpl;
};

// Makes TZuHintWindow the application's hint window.
void InitializeZuHint();
// Gives the platform's hint window back (when installed).
void RestoreOriginalHint();
bool IsZuHintInitialized();

}  // namespace zu
