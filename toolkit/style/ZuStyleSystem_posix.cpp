#include "toolkit/style/ZuStyleSystem.h"

namespace zu::style_sys {

// Without a window system painters only lay out and draw their sprite sheets into the buffer.

void CopyFromCanvas(platform::Canvas&, platform::Bitmap32&, platform::Point) {}

void CopyToCanvas(platform::Canvas&, const platform::Bitmap32&, platform::Point) {}

void PaintCaptionTexts(platform::Bitmap32&, const TCaptionJob*, int, bool, platform::Point) {}

void SetControlColor(TZuStyledObject&, platform::Color) {}

}  // namespace zu::style_sys
