#pragma once
// What the painters need from the window system: the canvas pixels behind a control, captions
// drawn by the text engine, the copy to the screen and the colour handed to a control
// (ZuStyleSystem_win.cpp; elsewhere there is no canvas and nothing to draw on).

#include "platform/Bitmap32.h"
#include "platform/Geometry.h"
#include "toolkit/base/ZuCore.h"

namespace platform {
class Canvas;
}

namespace zu {

class TZuCaptionedComponentCaption;

namespace style_sys {

void CopyFromCanvas(platform::Canvas& canvas, platform::Bitmap32& buffer, platform::Point at);
void CopyToCanvas(platform::Canvas& canvas, const platform::Bitmap32& buffer, platform::Point at);

struct TCaptionJob {
    TZuCaptionedComponentCaption* Caption = nullptr;
    platform::Rect Rect;
};
// Paints the captions into the buffer through one canvas on it.
void PaintCaptionTexts(platform::Bitmap32& target, const TCaptionJob* jobs, int count, bool enabled,
                       platform::Point mousePos);

void SetControlColor(TZuStyledObject& control, platform::Color color);

}  // namespace style_sys

}  // namespace zu
