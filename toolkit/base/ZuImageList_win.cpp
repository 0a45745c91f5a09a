/*
 * Draws one image of a list onto a canvas, or makes an icon of it, by way of a 32-bit bitmap.
 */
#include "platform/Canvas.h"
#include "platform/ScopedWin.h"
#include "toolkit/base/ZuImageList.h"
#include "toolkit/base/ZuSharedImageLists.h"

namespace zu {

void TZuImageList::DrawBetter(platform::Canvas& canvas, int x, int y, int index, bool enabled,
                              bool hot, bool gray, int cx, int cy) const {
    if (index < 0 || index >= FCount || (FSheet.Empty() && !FPng)) return;
    // Each zero size is replaced on its own: cx 32 and cy 0 on a 16 x 16 list give 32 x 16.
    if (cx == 0) cx = FWidth;
    if (cy == 0) cy = FHeight;
    // Composed off screen with its alpha, then blended onto the canvas in one step.
    platform::Bitmap32 image(cx, cy, platform::kTransparentBlack);
    DrawBetter(image, 0, 0, index, enabled, hot, gray, cx, cy);
    image.DrawTo(canvas.Handle(), x, y);
}

platform::IconHandle TZuImageList::GetIcon(int index) const {
    const platform::Bitmap32 image = GetImage(index);
    if (image.Empty()) return {};
    return image.CreateIconHandle();
}

void DrawListImage(const TZuImageList* list, platform::Canvas& canvas, int x, int y, int index,
                   bool enabled, bool hot, bool gray) {
    if (index < 0) return;
    // The shared list comes back as nullptr while it is empty, so the result is tested again and
    // nothing is drawn.
    if (!list) list = SharedImageListOrNull(ilt16);
    if (list) list->DrawBetter(canvas, x, y, index, enabled, hot, gray);
}

}  // namespace zu
