#pragma once
// Test helpers for golden images of controls: a parent with a colour of its own, and a control
// painted the way it paints into its window's off-screen buffer (the parent's background below a
// transparent control, then the control), into a bitmap.

#include "platform/Bitmap32.h"
#include "platform/Canvas.h"
#include "platform/Control.h"

namespace golden {

// A parent with a colour of its own, which it also paints below transparent children.
class TColouredParent : public platform::Control {
public:
    using platform::Control::Control;

protected:
    bool Opaque() const override { return true; }
    void Paint(platform::Canvas& canvas) override {
        canvas.SetBrush(BackgroundColor());
        canvas.FillRect(ClientRect());
    }
};

template <class Base>
class TPainted : public Base {
public:
    using Base::Base;
    platform::Bitmap32 PaintOffScreen() {
        const platform::Rect client = this->ClientRect();
        platform::MemoryCanvas canvas(client.Width(), client.Height());
        this->PaintBackground(canvas, client);
        this->Paint(canvas);
        platform::Bitmap32 picture(client.Width(), client.Height());
        picture.CopyFrom(canvas.Handle(), 0, 0);
        return picture;
    }
};

}  // namespace golden
