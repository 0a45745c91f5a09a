#pragma once
// TZuLabel: a label showing its caption through the text engine, plain or marked up (links,
// colours, images of the shared lists), transparent over its parent or on a colour of its own.
// Its window text is the caption as set, markup included.

#include "toolkit/core/ZuWinControlCaption.h"

namespace zu {

class TZuLabel : public TZuGraphicControlWithCaption {
public:
    TZuLabel(platform::Component* owner, platform::Window* parent,
             std::u16string className = u"TZuLabel");

    // Transparent exactly when Color is clNone; setting it picks clNone or the button face.
    bool Transparent() const;
    void SetTransparent(bool value);
    // A transparent label stays transparent.
    void ApplyStyleColors(platform::Color color, platform::Color fontColor) override;

protected:
    void Paint(platform::Canvas& canvas) override;
    bool Opaque() const override { return !Transparent(); }
    void ColorChanged() override;

private:
    // The colour behind the text: the parent's for a transparent label, else its own.
    platform::Color BackColor() const;
    platform::Color LabelColor() const;
};

}  // namespace zu
