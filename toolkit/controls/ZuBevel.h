#pragma once
// TZuBevel: a sunken or raised line, box or frame in colours derived from its parent's colour
// (the main window's double lines under the reader bar and above the status line), or an empty
// spacer.

#include <vector>

#include "toolkit/core/ZuWinControl.h"

namespace zu {

enum TZuBevelStyle { bsLowered, bsRaised, bsFlatDark, bsFlatLight };
enum TZuBevelShape {
    bsBox,
    bsFrame,
    bsTopLine,
    bsBottomLine,
    bsLeftLine,
    bsRightLine,
    bsSpacer,
    bsVerticalLine,
    bsHorizontalLine
};

// ---- Rules of the bevel that need no window.

// The two colours of a bevel; a line in clNone is not drawn.
struct TZuBevelColors {
    platform::Color C1 = platform::clNone;
    platform::Color C2 = platform::clNone;
    friend bool operator==(const TZuBevelColors&, const TZuBevelColors&) = default;
};
// The system's button shadow and highlight, or, with a parent, its colour plus and minus 50 per
// channel; the flat styles leave one colour out.
TZuBevelColors BevelColors(TZuBevelStyle style, bool hasParent, platform::Color parentColor);

// One line from `From` to `To` (end point excluded) in colour 1 or 2, in drawing order.
struct TZuBevelLine {
    platform::Point From;
    platform::Point To;
    int Color = 1;
    friend bool operator==(const TZuBevelLine&, const TZuBevelLine&) = default;
};
std::vector<TZuBevelLine> BevelLines(TZuBevelShape shape, int width, int height);

class TZuCustomBevel : public TZuGraphicControl {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }

    TZuBevelShape Shape() const { return FShape; }
    void SetShape(TZuBevelShape value);
    // The bevel's style (it stands for the toolkit's style name in bevels).
    TZuBevelStyle Style() const { return FStyle; }
    void SetStyle(TZuBevelStyle value);

protected:
    TZuCustomBevel(platform::Component* owner, platform::Window* parent, std::u16string className);
    void Paint(platform::Canvas& canvas) override;

private:
    TZuBevelColors Colors() const;
    void PaintDesignOutline(platform::Canvas& canvas);

    TZuBevelStyle FStyle = bsLowered;
    TZuBevelShape FShape = bsBox;
};

class TZuBevel : public TZuCustomBevel {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TZuBevel(platform::Component* owner, platform::Window* parent,
             std::u16string className = u"TZuBevel");
};

}  // namespace zu
