#include "toolkit/controls/ZuLabel.h"

namespace zu {

TZuLabel::TZuLabel(platform::Component* owner, platform::Window* parent, std::u16string className)
    : TZuGraphicControlWithCaption(owner, parent, std::move(className),
                                   &CreateCaptionOf<TZuCaptionedComponentCaptionWWfAlAVt>) {
    SetColor(platform::clNone);
    SetAutoSize(true);
}

platform::Color TZuLabel::LabelColor() const {
    return ParentColor() ? BackgroundColor() : GetColor();
}

bool TZuLabel::Transparent() const {
    return LabelColor() == platform::clNone;
}

void TZuLabel::SetTransparent(bool value) {
    SetColor(value ? platform::clNone : platform::clBtnFace);
}

void TZuLabel::ApplyStyleColors(platform::Color color, platform::Color fontColor) {
    (void)fontColor;
    if (!Transparent()) SetColor(color);
}

void TZuLabel::ColorChanged() {
    if (!Loading()) Invalidate();
}

platform::Color TZuLabel::BackColor() const {
    if (!Transparent()) return LabelColor();
    if (auto* parent = dynamic_cast<platform::Control*>(Parent())) return parent->BackgroundColor();
    return platform::clBtnFace;  // a form's face
}

void TZuLabel::Paint(platform::Canvas& canvas) {
    DoAutosize();
    const platform::Point mouse = MousePos();
    const platform::Color back = BackColor();
    platform::Color light, shadow;
    DeriveLightShadow(back, 50, light, shadow);
    const platform::Rect client = ClientRect();
    // The canvas is the control's off-screen 32-bit buffer: a transparent label paints over what
    // its parent painted there, an opaque one fills it with its colour first.
    if (!Transparent()) {
        if (client.IsEmpty()) return;
        canvas.SetBrush(back);
        canvas.FillRect(client);
    }
    CaptionInfo().PaintTo(canvas, client, Enabled(), light, shadow, mouse);
}

}  // namespace zu
