#include <windows.h>

#include "toolkit/controls/ZuBevel.h"

namespace zu {

TZuCustomBevel::TZuCustomBevel(platform::Component* owner, platform::Window* parent,
                               std::u16string className)
    : TZuGraphicControl(owner, parent, std::move(className)) {
    SetDesignBounds(0, 0, 50, 50);
}

void TZuCustomBevel::SetShape(TZuBevelShape value) {
    if (value == FShape) return;
    FShape = value;
    Invalidate();
}

void TZuCustomBevel::SetStyle(TZuBevelStyle value) {
    if (value == FStyle) return;
    FStyle = value;
    Invalidate();
}

TZuBevelColors TZuCustomBevel::Colors() const {
    auto* parent = dynamic_cast<platform::Control*>(Parent());
    // A form has no brush colour of its own here: it paints with the button face.
    const platform::Color parentColor = parent ? parent->BackgroundColor() : platform::clBtnFace;
    return BevelColors(FStyle, Parent() != nullptr, parentColor);
}

void TZuCustomBevel::PaintDesignOutline(platform::Canvas& canvas) {
    canvas.SetPen(platform::clBlack, 1, platform::PenStyle::Dot);
    canvas.SetBrush(platform::clNone, platform::BrushStyle::Clear);
    canvas.Rectangle(ClientRect());
}

void TZuCustomBevel::Paint(platform::Canvas& canvas) {
    if (Designing() && FShape == bsSpacer) {
        PaintDesignOutline(canvas);
        return;
    }
    const TZuBevelColors colors = Colors();
    const platform::Rect client = ClientRect();
    for (const TZuBevelLine& line : BevelLines(FShape, client.Width(), client.Height())) {
        const platform::Color color = line.Color == 1 ? colors.C1 : colors.C2;
        if (color != platform::clNone) canvas.Line(line.From, line.To, color);
    }
}

TZuBevel::TZuBevel(platform::Component* owner, platform::Window* parent, std::u16string className)
    : TZuCustomBevel(owner, parent, std::move(className)) {}

}  // namespace zu
