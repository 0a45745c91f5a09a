#pragma once
// Test helpers for controls in real windows: a toolkit hint window that records what the hint
// machinery asks it to show, and a control that paints itself whole (frame and client area) off
// screen.

#include <windows.h>

#include <string>
#include <vector>

#include "platform/Bitmap32.h"
#include "platform/Canvas.h"
#include "platform/Control.h"

class TRecordingHintWindow : public platform::HintWindow {
public:
    static inline std::vector<std::u16string> Shown;
    void ActivateHint(const platform::HintInfo& info) override {
        Shown.push_back(info.Text);
        showing_ = true;
    }
    void ReleaseHint() override { showing_ = false; }
    bool Showing() const override { return showing_; }
    platform::WindowHandle Handle() const override { return nullptr; }

private:
    bool showing_ = false;
};

// A toolkit windowed control (Base) with PaintWhole: the frame as the control paints it in its
// non-client area, the client area as it paints there.
template <class Base>
class TPaintedWhole : public Base {
public:
    using Base::Base;
    platform::Bitmap32 PaintWhole() {
        const platform::Rect b = this->BoundsRect();
        platform::MemoryCanvas canvas(b.Width(), b.Height());
        this->PaintFrame(canvas, {0, 0, b.Width(), b.Height()});
        const platform::Rect c = this->ClientRect();
        const platform::Point o = this->ClientOrigin();
        if (!c.IsEmpty()) {
            platform::MemoryCanvas client(c.Width(), c.Height());
            this->PaintBackground(client, c);
            this->Paint(client);
            BitBlt(canvas.Handle(), o.X, o.Y, c.Width(), c.Height(), client.Handle(), 0, 0,
                   SRCCOPY);
        }
        platform::Bitmap32 picture(b.Width(), b.Height());
        picture.CopyFrom(canvas.Handle(), 0, 0);
        return picture;
    }
};
