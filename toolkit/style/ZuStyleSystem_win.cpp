/*
 * Carries pixels between the painters' buffers and device contexts, draws captions by taking the
 * buffer through a memory canvas and back, and passes colours to controls.
 */
#include <windows.h>

#include "platform/Canvas.h"
#include "platform/Control.h"
#include "toolkit/core/ZuWinControlCaption.h"
#include "toolkit/style/ZuStyleSystem.h"

namespace zu::style_sys {

void CopyFromCanvas(platform::Canvas& canvas, platform::Bitmap32& buffer, platform::Point at) {
    buffer.CopyFrom(canvas.Handle(), at.X, at.Y);
}

void CopyToCanvas(platform::Canvas& canvas, const platform::Bitmap32& buffer, platform::Point at) {
    buffer.CopyTo(canvas.Handle(), at.X, at.Y);
}

void PaintCaptionTexts(platform::Bitmap32& target, const TCaptionJob* jobs, int count, bool enabled,
                       platform::Point mousePos) {
    // GDI text needs a device context: the buffer goes onto a memory canvas and back.
    platform::MemoryCanvas canvas(target.Width(), target.Height());
    target.CopyTo(canvas.Handle(), 0, 0);
    // Later jobs paint over earlier ones, and each needs a non-null Caption; with a count of 0 the
    // buffer just makes the round trip.
    for (int i = 0; i < count; ++i)
        jobs[i].Caption->PaintTo(canvas, jobs[i].Rect, enabled, platform::clBtnHighlight,
                                 platform::clBtnShadow, mousePos);
    target.CopyFrom(canvas.Handle(), 0, 0);
}

void SetControlColor(TZuStyledObject& control, platform::Color color) {
    // Objects that are not platform controls are left alone.
    if (auto* c = dynamic_cast<platform::Control*>(&control)) c->SetColor(color);
}

}  // namespace zu::style_sys
